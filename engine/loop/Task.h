// Asynchronous results: completed from any thread; continuations run on the main thread.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/MainThread.h"

namespace engine {

// One shared State, guarded by its mutex, links a TaskCompletionSource, which writes the outcome,
// to the Task copies that read it. The first completion, from whichever thread, stores the value
// or error, takes the waiting continuations out under the lock and posts them to the main-thread
// queue after releasing it. A continuation added after that finds the task done and is posted by
// ContinueWith itself, so each one is posted once, whichever side gets the lock first.
template <class T>
class TaskCompletionSource;

template <class T>
class Task {
public:
    // A Task made directly has a state that no source holds, so it never completes; usable ones
    // come from task() or FromResult.
    Task() : m_state(std::make_shared<State>()) {}

    bool IsCompleted() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->done;
    }
    bool IsFaulted() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->done && !m_state->error.empty();
    }
    std::string Error() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->error;
    }
    // The result of a completed, successful task; throws otherwise.
    T Result() const {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->done) throw std::logic_error("task not completed");
        if (!m_state->error.empty()) throw std::runtime_error(m_state->error);
        // The copy is made while the lock is still held.
        return *m_state->value;
    }
    // Runs on the main thread once the task completes (posted to the main-thread queue, also
    // when the task is complete already).
    void ContinueWith(std::function<void(const Task<T>&)> continuation) const {
        std::unique_lock lock(m_state->mutex);
        if (m_state->done) {
            // Unlocked before posting, so that the mutex is not held during the call into the
            // queue.
            lock.unlock();
            Task self = *this;
            MainThread::Post([self, continuation] { continuation(self); });
            return;
        }
        m_state->continuations.push_back(std::move(continuation));
    }

    static Task FromResult(T value) {
        TaskCompletionSource<T> source;
        source.SetResult(std::move(value));
        return source.task();
    }

private:
    friend class TaskCompletionSource<T>;
    struct State {
        mutable std::mutex mutex;
        bool done = false;
        std::optional<T> value;
        std::string error;
        std::vector<std::function<void(const Task<T>&)>> continuations;
    };
    std::shared_ptr<State> m_state;
};

template <class T>
class TaskCompletionSource {
public:
    Task<T> task() const { return m_task; }
    // Completes once; later calls are ignored and return false.
    bool SetResult(T value) { return Complete(std::move(value), ""); }
    // An empty message would read as success: IsFaulted would be false and Result would
    // dereference an empty optional.
    bool SetError(std::string error) { return Complete(std::nullopt, error.empty() ? "error" : std::move(error)); }

private:
    bool Complete(std::optional<T> value, std::string error) {
        std::vector<std::function<void(const Task<T>&)>> run;
        {
            std::lock_guard lock(m_task.m_state->mutex);
            if (m_task.m_state->done) return false;
            m_task.m_state->done = true;
            m_task.m_state->value = std::move(value);
            m_task.m_state->error = std::move(error);
            // Swapped out in the same locked section that sets done, so no continuation can slip
            // in between and be lost.
            run.swap(m_task.m_state->continuations);
        }
        for (auto& c : run) {
            Task<T> self = m_task;
            MainThread::Post([self, c] { c(self); });
        }
        return true;
    }
    Task<T> m_task;
};

}  // namespace engine
