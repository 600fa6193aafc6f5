// Scene objects: a name, a tag, activity, a transform, components and owned children.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
// Runs the creation and enabling steps of a component just added (unless a build is under way).
void OnComponentAdded(GameObject& go, Component& c);
}

class GameObject final : public Object {
public:
    // Creates an object at the root of the active scene, or under `parent`. With `ui` it carries a
    // RectTransform. The scene or the parent owns it.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr, bool ui = false);
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr) { return Create(std::move(name), parent, true); }
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Runs OnEnable/OnDisable of every component whose effective activity changes, before it returns.
    void SetActive(bool active);

    Transform* transform() const { return m_transform; }
    RectTransform* rectTransform() const { return m_transform->AsRectTransform(); }
    Scene* scene() const { return m_scene; }
    GameObject* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    GameObject* child(size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    std::vector<GameObject*> children() const;
    // Finds a descendant by a '/'-separated path of names.
    GameObject* Find(const std::string& path) const;
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves on whenever any object anywhere is added, removed, reparented, reordered among its
    // siblings or destroyed: what is derived from the hierarchy stays valid while it holds.
    static uint64_t hierarchyVersion();
    // Moves on whenever one of this object's children is activated or deactivated: while it and
    // hierarchyVersion() hold, every child's activeSelf() is as it was.
    uint64_t childActivityVersion() const { return m_childActivity; }
    bool IsDestroyPending() const { return m_destroyPending; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (std::is_same_v<T, RectTransform>) {
            return MakeRectTransform();
        } else {
            static_assert(!std::is_same_v<T, Transform>, "every object has its transform already");
            auto owned = std::make_unique<T>(std::forward<Args>(args)...);
            T* c = owned.get();
            c->m_gameObject = this;
            m_components.push_back(std::move(owned));
            detail::OnComponentAdded(*this, *c);
            return c;
        }
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : m_children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->m_parent)
            if (g->m_activeInHierarchy || g == this)
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend struct detail::Lifecycle;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    explicit GameObject(std::string name);
    RectTransform* MakeRectTransform();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : m_children) ch->CollectInChildren<T>(out, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    uint64_t m_childActivity = 0;
    bool m_activeInHierarchy = false;  // set once the object is placed in an active parent or scene
    bool m_destroyPending = false;
    bool m_destroying = false;
    Transform* m_transform = nullptr;  // also m_components[0]
    Scene* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
};

template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return m_gameObject->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return m_gameObject->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return m_gameObject->GetComponentsInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return m_gameObject->GetComponentInParent<T>(); }

// Destruction at the end of the frame (the object stays usable until then), or at once.
void Destroy(GameObject* object, double delaySeconds = 0);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
template <class T>
void Destroy(const Ref<T>& ref) {
    if (T* p = ref.get()) Destroy(p);
}

}  // namespace engine
