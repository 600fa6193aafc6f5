// The main-thread queue.
#include "engine/loop/MainThread.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Passes functions from any thread to the frame loop through one shared list under a mutex. Post
// appends, and Drain takes the whole list and runs it on the calling thread, logging a standard
// exception so that the rest still run.
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
    std::atomic<std::thread::id> main{std::this_thread::get_id()};
};

Queue& Q() {
    static Queue q;
    return q;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(Q().mutex);
    Q().work.push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // Held only for the swap: work that calls Post would otherwise lock a mutex its own thread
        // already holds.
        std::lock_guard lock(Q().mutex);
        batch.swap(Q().work);
    }
    for (auto& w : batch) {
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in main-thread work: ") + e.what());
        }
    }
}

size_t MainThread::Pending() {
    std::lock_guard lock(Q().mutex);
    return Q().work.size();
}

void MainThread::MarkCurrent() { Q().main.store(std::this_thread::get_id()); }
bool MainThread::IsCurrent() { return Q().main.load() == std::this_thread::get_id(); }
void MainThread::Clear() {
    std::lock_guard lock(Q().mutex);
    Q().work.clear();
}

}  // namespace engine
