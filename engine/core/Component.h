// Components live on game objects; behaviours add the lifecycle steps, routines and delayed calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class RectTransform;
class Routine;
class Behaviour;
struct Coroutine;
namespace detail {
struct Lifecycle;
}

class Component : public Object {
public:
    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Cheap kind tests for the engine's hot paths (no dynamic_cast).
    virtual Behaviour* AsBehaviour() { return nullptr; }
    virtual RectTransform* AsRectTransform() { return nullptr; }
    // A tag the canvas drawing reads instead of casting (UiDrawKind; 0 for every other kind), set
    // by the constructor of each kind it deals with.
    uint8_t drawKind() const { return m_drawKind; }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

protected:
    Component() = default;
    void SetDrawKind(uint8_t kind) { m_drawKind = kind; }

private:
    friend class GameObject;
    friend struct detail::Lifecycle;
    GameObject* m_gameObject = nullptr;
    uint8_t m_drawKind = 0;
};

namespace detail {
struct Lifecycle;
}

class Behaviour : public Component {
public:
    ~Behaviour() override;
    Behaviour* AsBehaviour() final { return this; }

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and past its creation step.
    bool isActiveAndEnabled() const { return m_enableState; }

    // Lifecycle steps the engine calls; empty by default. Overrides should not call the base
    // Update/FixedUpdate/LateUpdate: those take the behaviour off the per-frame lists.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Routines run until they end, are stopped, or their object is deactivated or destroyed.
    // The body runs at once up to its first suspension.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(const Coroutine& handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    // Delayed calls by name (scaled time); they belong to this behaviour and die with it.
    void Invoke(const std::string& name, double delaySeconds, std::function<void()> call);
    void InvokeRepeating(const std::string& name, double delaySeconds, double repeatSeconds,
                         std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    bool started() const { return m_started; }

private:
    friend struct detail::Lifecycle;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableState = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyed = false;  // OnDestroy has run
    int m_listIndex[3] = {-1, -1, -1};  // update, fixed update, late update
    bool m_wantsList[3] = {true, true, true};
};

}  // namespace engine
