// Scenes own their root objects; the scene manager builds registered scenes by name, at once or
// over a few frames, and keeps the objects marked to survive loads in a kept scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return m_roots.size(); }

private:
    friend class GameObject;
    friend class SceneManager;
    friend struct detail::Lifecycle;
    std::string m_name;
    bool m_loaded = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

// Progress of an asynchronous scene load. Progress stays at or below 0.9 until the load is done.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation = true;
    std::function<void()> completed;

private:
    friend class SceneManager;
    std::string m_scene;
    float m_progress = 0;
    bool m_done = false;
    int m_framesLoading = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // A builder creates the scene's objects; their creation steps run after it returns.
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    // Replaces every loaded scene (the kept scene stays). Inside a frame the switch happens at
    // the end of that frame; outside a frame, at once. Returns false for an unknown name.
    static bool LoadScene(const std::string& name);
    // Loads over several frames; the old scenes stay until the new one is activated.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static Scene* KeptScene();
    static std::vector<Scene*> LoadedScenes();  // the active scene first, the kept scene last
    static void DontDestroyOnLoad(GameObject* object);

    // Called by the frame loop.
    static void ProcessPending();
    static void AdvanceAsync();
    // Destroys every scene, the kept one included (between tests and at shutdown).
    static void UnloadAll();

private:
    static void DoLoad(const std::string& name);
};

// Lookups over the loaded scenes and the kept scene (active objects only unless asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            auto v = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
    return out;
}
// The first object with this name among the active objects of the loaded scenes.
GameObject* FindGameObject(const std::string& name);
GameObject* FindGameObjectWithTag(const std::string& tag);

}  // namespace engine
