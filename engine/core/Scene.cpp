// Scene registry, loading (at once and over frames) and the kept scene.
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/loop/Player.h"

namespace engine {
namespace {

// Builds scenes from builders registered by name, and owns the loaded scenes plus one kept scene
// that loads leave alone. A load destroys the old scenes' objects, runs the builder, then
// refreshes activity over the new tree. Requests made inside a frame, and asynchronous ones, are
// only recorded; ProcessPending carries them out, and AdvanceAsync has to raise an operation's
// progress to 0.9 before that happens. UnloadAll empties everything except the builders, so scenes
// can be loaded again afterwards.
struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> loaded;  // loaded[0] is active
    std::unique_ptr<Scene> kept;
    std::unique_ptr<Scene> building;             // the scene whose builder runs now
    std::string pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> async;
};

SceneState& S() {
    static SceneState s;
    return s;
}

void DestroyRoots(Scene& scene) {
    // The loop walks a copy of the root list, so roots may leave the scene while it runs.
    for (GameObject* root : scene.GetRootGameObjects()) DestroyImmediate(root);
}

}  // namespace

Scene::~Scene() {
    // Objects left at teardown go without callbacks.
    m_roots.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (auto& r : m_roots) out.push_back(r.get());
    return out;
}

void SceneManager::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return S().builders.count(name) != 0; }

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("scene '" + name + "' is not registered");
        return false;
    }
    // Only one name is held: a second call in the same frame replaces the first. True therefore
    // means the request was accepted, not that the scene is loaded or was built without errors.
    if (Player::inFrame()) S().pendingLoad = name;
    else DoLoad(name);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("scene '" + name + "' is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_scene = name;
    S().async.push_back(op);
    return op;
}

void SceneManager::DoLoad(const std::string& name) {
    SceneState& s = S();
    // A copy, so registering the same name again while the builder runs does not destroy the
    // function being executed. at() throws for an unknown name; both public load calls check the
    // name first.
    auto builder = s.builders.at(name);
    // The old scenes go first, with their disabling and destruction steps; they stay owned here
    // until their objects are gone.
    std::vector<std::unique_ptr<Scene>> old;
    // The list is empty while the old objects are destroyed, so a destruction step that asks for
    // the active scene gets a fresh "Untitled" one.
    old.swap(s.loaded);
    for (auto& sc : old) {
        DestroyRoots(*sc);
        sc->m_loaded = false;
    }
    // Build with the scene not yet loaded, so every object exists before any creation step.
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    // Placed at the front before the builder runs, so the scene is already the active one and
    // templates cloned without a parent land in it. A scene created during the destruction above
    // moves back to second place.
    s.loaded.insert(s.loaded.begin(), std::move(scene));
    try {
        builder(*raw);
    } catch (const std::exception& e) {
        // A failed build is logged and the load goes on with the objects made so far.
        Log::Error("scene '" + name + "' failed to build: " + e.what());
    }
    raw->m_loaded = true;
    detail::Lifecycle::RefreshActivity(raw->GetRootGameObjects());
}

Scene* SceneManager::GetActiveScene() {
    SceneState& s = S();
    if (s.loaded.empty()) {
        auto scene = std::make_unique<Scene>("Untitled");
        scene->m_loaded = true;
        s.loaded.push_back(std::move(scene));
    }
    return s.loaded[0].get();
}

// Created on first use and held outside the loaded list, which is why DoLoad never destroys it.
Scene* SceneManager::KeptScene() {
    SceneState& s = S();
    if (!s.kept) {
        s.kept = std::make_unique<Scene>("DontDestroyOnLoad");
        s.kept->m_loaded = true;
    }
    return s.kept.get();
}

// The active scene comes first and the kept one last, so the Find functions prefer objects of the
// active scene.
std::vector<Scene*> SceneManager::LoadedScenes() {
    SceneState& s = S();
    std::vector<Scene*> out;
    for (auto& sc : s.loaded) out.push_back(sc.get());
    if (s.kept) out.push_back(s.kept.get());
    return out;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only roots are owned by a scene, so passing a child moves its whole tree.
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    Scene* kept = KeptScene();
    if (root->scene() == kept) return;
    auto owned = detail::Lifecycle::Detach(*root);
    if (!owned) return;
    root->SetSceneRecursive(kept);
    kept->m_roots.push_back(std::move(owned));
}

void SceneManager::AdvanceAsync() {
    SceneState& s = S();
    for (auto& op : s.async) {
        if (op->m_done) continue;
        op->m_framesLoading++;
        // Progress counts calls, not work done: 0.18, 0.36, 0.54, 0.72, then 0.9 on the fifth
        // call, where it stays until activation.
        op->m_progress = std::min(0.9f, 0.18f * static_cast<float>(op->m_framesLoading));
    }
}

void SceneManager::ProcessPending() {
    SceneState& s = S();
    if (!s.pendingLoad.empty()) {
        std::string name;
        // Emptied before the load, so a request made while it runs is kept for the next call
        // instead of being wiped.
        name.swap(s.pendingLoad);
        DoLoad(name);
    }
    // An asynchronous load activates once its progress has reached 0.9 and activation is allowed.
    for (size_t i = 0; i < s.async.size(); ++i) {
        // A copied pointer and an index, because the load or the callback may start another
        // asynchronous load and so reallocate the vector.
        auto op = s.async[i];
        if (op->m_done || op->m_progress < 0.9f || !op->allowSceneActivation) continue;
        DoLoad(op->m_scene);
        // Progress and the done flag are final before the callback, so it sees a finished
        // operation.
        op->m_progress = 1.0f;
        op->m_done = true;
        if (op->completed) op->completed();
    }
    // Removed after the loop so that no index shifts during it; callers holding the operation can
    // still read it.
    s.async.erase(std::remove_if(s.async.begin(), s.async.end(), [](auto& op) { return op->m_done; }),
                  s.async.end());
}

void SceneManager::UnloadAll() {
    SceneState& s = S();
    // Destruction steps may create scenes again, through GetActiveScene or KeptScene, so the sweep
    // repeats. Four rounds bound it; anything left after that is dropped below without callbacks.
    for (int round = 0; round < 4 && (!s.loaded.empty() || s.kept); ++round) {
        std::vector<std::unique_ptr<Scene>> old;
        old.swap(s.loaded);
        if (s.kept) old.push_back(std::move(s.kept));
        for (auto& sc : old) DestroyRoots(*sc);
    }
    s.loaded.clear();
    s.kept.reset();
    s.pendingLoad.clear();
    s.async.clear();
}

namespace {
// The first active object of the loaded scenes, in tree order, that satisfies `match`.
template <class Match>
GameObject* FindActive(Match match) {
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                // Skipping an inactive object skips everything beneath it too.
                if (!g->activeInHierarchy()) continue;
                if (match(*g)) return g;
                // Pushed in reverse so the first child is popped first: with children A and B, A
                // and its whole subtree are searched before B.
                for (size_t i = g->childCount(); i-- > 0;) stack.push_back(g->child(i));
            }
        }
    return nullptr;
}
}  // namespace

GameObject* FindGameObject(const std::string& name) {
    return FindActive([&](const GameObject& g) { return g.name() == name; });
}

GameObject* FindGameObjectWithTag(const std::string& tag) {
    return FindActive([&](const GameObject& g) { return g.CompareTag(tag); });
}

}  // namespace engine
