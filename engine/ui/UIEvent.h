// Callback lists for widgets: persistent listeners (wired by scene builders, like editor bindings)
// and run-time listeners (added by code), invoked persistent first, each in the order added.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Run-time listeners; the id removes one.
    int AddListener(Listener fn) { return Add(m_runtime, std::move(fn)); }
    void RemoveListener(int id) { Remove(m_runtime, id); }
    // Removes the run-time listeners only: what the scene wired stays.
    void RemoveAllListeners() { m_runtime.clear(); }

    // Listeners that belong to the scene or template data.
    int AddPersistentListener(Listener fn) { return Add(m_persistent, std::move(fn)); }
    void RemovePersistentListener(int id) { Remove(m_persistent, id); }
    int GetPersistentEventCount() const { return static_cast<int>(m_persistent.size()); }
    int GetRuntimeListenerCount() const { return static_cast<int>(m_runtime.size()); }

    // Runs over a copy, so listeners may add or remove listeners. A listener that throws is
    // logged and the others still run.
    void Invoke(Args... args) const {
        std::vector<Listener> run;
        run.reserve(m_persistent.size() + m_runtime.size());
        for (auto& e : m_persistent) run.push_back(e.fn);
        for (auto& e : m_runtime) run.push_back(e.fn);
        for (auto& fn : run) {
            try {
                fn(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("exception in a UI event listener: ") + e.what());
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    int Add(std::vector<Entry>& v, Listener fn) {
        int id = ++m_nextId;
        if (fn) v.push_back({id, std::move(fn)});
        return id;
    }
    static void Remove(std::vector<Entry>& v, int id) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->id == id) {
                v.erase(it);
                return;
            }
    }
    std::vector<Entry> m_persistent, m_runtime;
    int m_nextId = 0;
};

}  // namespace engine
