// Delayed calls by name, owned by a behaviour; the frame loop runs them when due (scaled time).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Behaviour;

class DelayedCalls {
public:
    static void Add(Behaviour* owner, const std::string& name, double delay, double repeat, std::function<void()> call);
    static void Cancel(const Behaviour* owner);
    static void Cancel(const Behaviour* owner, const std::string& name);
    static bool IsPending(const Behaviour* owner, const std::string& name);
    static bool IsPending(const Behaviour* owner);
    static void Run();
    static void Clear();
    static size_t Count();
};

}  // namespace engine
