// The headless world fixture.
#include "support/HeadlessWorld.h"

#include <unistd.h>

#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/storage/Prefs.h"

namespace testing_support {
namespace {
// Builds a simulated game environment on construction and takes its process-wide parts down on
// destruction. The player, clock, platform settings, preferences and ad network are reached
// through static calls, so two worlds alive at once would overwrite each other's state. Order
// matters in the constructor: the data folder exists before the preferences open in it, and the
// hooks run last, on a world already set up. The hook list is a function-local static, so a helper
// can register during static initialisation, whichever source file is initialised first.
std::vector<std::function<void()>>& SetUpHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void HeadlessWorld::AddSetUpHook(std::function<void()> hook) { SetUpHooks().push_back(std::move(hook)); }

HeadlessWorld::HeadlessWorld(double frameSeconds) : m_step(frameSeconds) {
    m_log = std::make_unique<engine::LogCapture>(true);
    engine::Player::Reset();
    engine::Player::SetClock(std::make_unique<engine::SimulatedClock>(frameSeconds));
    static int counter = 0;
    // The process id separates test programs running in parallel, the counter separates worlds
    // within one: the third world of process 4711 gets qp-test-4711-2.
    m_data = std::filesystem::temp_directory_path() /
             ("qp-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_data);
    std::filesystem::create_directories(m_data);
    engine::Application::SetPersistentDataPath(m_data);
    engine::Application::ResetQuit();
    // Every test starts on the reference phone screen of the desktop platform.
    engine::Application::SetPlatform(engine::Application::RuntimePlatform::LinuxPlayer);
    engine::Application::SetScreenSize(750, 1334);
    engine::Application::SetDpi(326);
    engine::Application::ResetSafeArea();
    engine::Application::SetInternetReachable(true);
    // An English phone outside the EU, whatever the machine's locale; links are recorded, never
    // handed to the desktop.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    engine::Application::SetLocaleCountry("US");
    // The handler captures `this`, so the destructor has to clear it before m_opened goes away.
    engine::Application::SetOpenURLHandler([this](const std::string& url) { m_opened.push_back(url); });
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(m_data / "prefs.db");
    // Tests that do not look at ads meet a network that never fills.
    engine::SimulatedAdNetwork::SetFallbackSettings(engine::AdNetworkSettings::Quiet());
    engine::SimulatedAdNetwork::Instance().ResetFromFile();
    for (auto& h : SetUpHooks()) h();
}

HeadlessWorld::~HeadlessWorld() {
    engine::Player::Reset();
    engine::PlayerPrefs::Close();
    engine::Application::ResetQuit();
    engine::Application::ResetLocale();
    engine::Application::SetOpenURLHandler({});
    engine::Application::SetPersistentDataPath({});
    std::error_code ec;
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the test program.
    std::filesystem::remove_all(m_data, ec);
}

void HeadlessWorld::Frames(int n) { engine::Player::RunFrames(n); }

void HeadlessWorld::Seconds(double seconds) {
    // At the default step 0.5 s gives 30 frames, while 0.005 s is 0.3 of a frame and runs none.
    Frames(static_cast<int>(std::llround(seconds / m_step)));
}

bool HeadlessWorld::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    double end = engine::Time::timeAsDouble() + maxSeconds;
    // The condition is tested before the time limit, so one that already holds costs no frame and
    // one met on the last frame still counts.
    while (!condition()) {
        if (engine::Time::timeAsDouble() >= end) return false;
        engine::Player::Step();
    }
    return true;
}

void HeadlessWorld::FocusLost() { engine::Player::InjectFocus(false); }
void HeadlessWorld::FocusGained() { engine::Player::InjectFocus(true); }

}  // namespace testing_support
