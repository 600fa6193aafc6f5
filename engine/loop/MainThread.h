// Work handed to the main thread from any thread, run at the end of each frame in post order.
#pragma once

#include <functional>

namespace engine {

class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs what was posted before this call; work posted meanwhile waits for the next drain.
    static void Drain();
    static size_t Pending();
    // The thread that called MarkCurrent (the frame loop's) is the main thread.
    static void MarkCurrent();
    static bool IsCurrent();
    static void Clear();
};

}  // namespace engine
