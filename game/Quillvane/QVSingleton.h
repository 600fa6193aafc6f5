// Base of the long-lived managers: one instance per class, found, built from its template or
// created on first use, and kept across scene loads.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace qv_detail {
// The class's full name as the resources know it ("GameData", "ns::Type").
template <class T>
const std::string& TypeName() {
    static const std::string name = [] {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                 std::free);
        std::string n = (status == 0 && d) ? d.get() : typeid(T).name();
        // Resource paths use '.' between namespaces.
        for (size_t p; (p = n.find("::")) != std::string::npos;) n.replace(p, 2, ".");
        return n;
    }();
    return name;
}
}  // namespace qv_detail

template <class T>
class QVSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* t = _instance.get()) return t;
        // An instance standing in a loaded scene already.
        _instance = engine::FindObjectOfType<T>();
        if (T* t = _instance.get()) {
            engine::SceneManager::DontDestroyOnLoad(t->gameObject());
            return t;
        }
        // A template in the resources.
        const std::string& name = qv_detail::TypeName<T>();
        if (auto* prefab = engine::Resources::Load<engine::Prefab>("QVSingleton/" + name)) {
            engine::GameObject* clone = engine::Instantiate(*prefab);
            if (clone)
                if (T* t = clone->GetComponent<T>()) {
                    _instance = t;
                    engine::SceneManager::DontDestroyOnLoad(clone);
                }
        }
        if (T* t = _instance.get()) return t;
        // A fresh object carrying the component.
        engine::GameObject* go = engine::GameObject::Create(name);
        T* t = go->AddComponent<T>();
        _instance = t;
        engine::SceneManager::DontDestroyOnLoad(go);
        return t;
    }

    // True when there is no instance or its object is gone; never creates one.
    static bool IsNull() {
        T* t = _instance.get();
        return t == nullptr || t->gameObject() == nullptr;
    }

    // Does nothing: reading Instance and calling this forces creation at a chosen moment.
    void Touch() {}

    // The creation step; overrides call it first (unless they mean to replace it).
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_instance) {
            _instance = self;
            engine::SceneManager::DontDestroyOnLoad(gameObject());
        } else if (_instance.get() != self) {
            // A later duplicate removes itself with its whole object.
            engine::Destroy(gameObject());
        }
    }

protected:
    QVSingleton() = default;
    void OnApplicationQuit() override { _instance = nullptr; }

private:
    static inline engine::Ref<T> _instance;
};
