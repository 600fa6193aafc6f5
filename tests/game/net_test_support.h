// Helpers for the network tests: frames pumped against the real clock, and one blocking POST.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Quillvane/QVWWW.h"
#include "support/HeadlessWorld.h"

namespace net_test {

// Network answers arrive in real time, so frames are run until `done` holds or `seconds` of
// wall time pass.
inline bool PumpUntil(testing_support::HeadlessWorld& world, const std::function<bool()>& done, double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Lets every worker finish, so no callback outlives the test that made it.
inline bool Settle(testing_support::HeadlessWorld& world) {
    const bool idle = PumpUntil(world, [] { return QVWWW::InFlight() == 0; });
    world.Frames(3);
    return idle;
}

struct Outcome {
    int calls = 0;
    std::optional<std::string> body;
};

// One POST through QVWWW, waited for on the frame loop.
inline Outcome Post(testing_support::HeadlessWorld& world, const std::string& url, const nlohmann::ordered_json& form) {
    auto outcome = std::make_shared<Outcome>();
    QVWWW::Instance()->POST(url, form, [outcome](std::optional<std::string> body) {
        ++outcome->calls;
        outcome->body = std::move(body);
    });
    PumpUntil(world, [&] { return outcome->calls > 0; });
    Settle(world);
    return *outcome;
}

}  // namespace net_test
