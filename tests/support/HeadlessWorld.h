// A headless world for whole-game tests: the simulated clock, a temporary data folder, the log
// captured, and helpers to advance time and inject platform events.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class HeadlessWorld {
public:
    explicit HeadlessWorld(double frameSeconds = 1.0 / 60.0);
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    double frameSeconds() const { return m_step; }
    // Runs whole frames.
    void Frames(int n);
    // Runs as many frames as fit in `seconds` (rounded to the nearest frame).
    void Seconds(double seconds);
    // Runs frames until the condition holds or `maxSeconds` of game time pass; returns whether it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 10.0);

    void FocusLost();
    void FocusGained();

    const std::filesystem::path& dataFolder() const { return m_data; }
    engine::LogCapture& log() { return *m_log; }
    // The links the game asked the desktop to open, in order.
    const std::vector<std::string>& openedUrls() const { return m_opened; }

    // Hooks that other modules' test helpers install (input, rendering).
    static void AddSetUpHook(std::function<void()> hook);

private:
    double m_step;
    std::filesystem::path m_data;
    std::unique_ptr<engine::LogCapture> m_log;
    std::vector<std::string> m_opened;
};

// A gtest fixture with a fresh world per test.
class WorldTest : public ::testing::Test {
protected:
    std::unique_ptr<HeadlessWorld> world;
    void SetUp() override { world = std::make_unique<HeadlessWorld>(); }
    void TearDown() override { world.reset(); }
};

}  // namespace testing_support
