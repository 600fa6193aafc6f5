// Remote configuration: defaults, a fetched value taking effect in the next run, failed fetches.
#include <gtest/gtest.h>

#include <fstream>

#include "_Scripts/_Global/ConfigManager.h"
#include "engine/loop/Player.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Files.h"
#include "engine/services/RemoteConfig.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using engine::RemoteConfig;
using testing_support::WorldTest;

// Exercises ConfigManager on top of RemoteConfig by imitating successive process runs that share
// one disk. Serve writes the document the service will fetch, StartRun awaits the manager's
// start-up and lets the fetch answer, and EndRun drops what is in memory while the files remain. A
// fetched value shows up one run later than the run that fetched it, so tests that look for it go
// through Serve, StartRun, EndRun and StartRun in that order. The same fixture also hosts checks
// of the analytics log and of the times read back from the service's state file.
class ConfigTest : public WorldTest {
protected:
    // The stream is a temporary, so it is flushed and closed when the statement ends and a later
    // fetch reads the whole document. Opening truncates the file: a second call replaces the
    // earlier document and does not merge with it.
    void Serve(const std::string& json) { std::ofstream(RemoteConfig::ServerFilePath()) << json; }

    // One start-up: InitAsync awaited as the splash does, then a few frames for the fetch's answer.
    engine::Task<std::monostate> StartRun() {
        engine::Task<std::monostate> task = ConfigManager::Instance()->InitAsync();
        // A faulted task counts as completed too, which is why the task is returned for the caller
        // to inspect. An ASSERT macro would not compile here, as it returns nothing from a
        // function that has a result.
        EXPECT_TRUE(world->RunUntil([&] { return task.IsCompleted(); }, 1.0));
        // The fetch can still be under way when InitAsync completes. If the run ended without
        // these frames, its answer could be lost and the next run would have nothing new to
        // activate.
        world->Frames(3);
        return task;
    }
    // The process ends: every object, queued work and the service's memory go; the disk stays.
    void EndRun() {
        engine::Player::Reset();
        // With the log emptied, a later Contains check speaks for the run that follows and cannot
        // be met by a line of this one.
        world->log().Clear();
    }
    // The time limit is a parameter because it is the one value some tests serve; passing 30
    // checks that it changed and that the others did not.
    static void ExpectBuiltInDefaults(const ConfigManager& c, int32_t timeLimit = 0) {
        EXPECT_EQ(c.ADS_LAUNCH_TIME_LIMIT(), 0);
        EXPECT_EQ(c.ADS_TIME_LIMIT(), timeLimit);
        EXPECT_EQ(c.ADS_PLAY_COUNT_LIMIT(), 3);
        EXPECT_EQ(c.ADS_MAIN_COUNT_LIMIT(), 1);
        EXPECT_TRUE(c.ADS_BANNER_ENABLED());
        EXPECT_TRUE(c.ADS_GAME_INTERSTITIAL_ENABLED());
        EXPECT_TRUE(c.ADS_MAIN_INTERSTITIAL_ENABLED());
        EXPECT_TRUE(c.ADS_BACK_INTERSTITIAL_ENABLED());
        EXPECT_TRUE(c.ADS_FORCE_FIRST_STAGE_ENABLED());
        EXPECT_EQ(c.REVIEW_POPUP_PLAY_COUNT, 20);
        EXPECT_EQ(c.REVIEW_POPUP_ID, 1);
        EXPECT_EQ(c.PRIVACY_POLICY_URL, "https://example.com/privacy-policy-placeholder");
    }
};

TEST_F(ConfigTest, BeforeAnyFetchEveryValueIsItsDefaultRegisteredUnderItsOwnKey) {
    ExpectBuiltInDefaults(*ConfigManager::Instance());
    const auto task = StartRun();
    EXPECT_FALSE(task.IsFaulted());
    ExpectBuiltInDefaults(*ConfigManager::Instance());
    // On a first run there is no earlier fetch result to report, so the status logged is the
    // pending one.
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "Latest Fetch call still pending."));
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "Remote config fetched."));
    const auto& service = RemoteConfig::DefaultInstance();
    // A source of DefaultValue shows that the key reached the service as a registered default. The
    // failing key is printed, since the loop shares one expectation.
    for (const char* key : {"ADS_LAUNCH_TIME_LIMIT", "ADS_TIME_LIMIT", "ADS_PLAY_COUNT_LIMIT", "ADS_MAIN_COUNT_LIMIT",
                            "ADS_BANNER_ENABLED", "ADS_GAME_INTERSTITIAL_ENABLED", "ADS_MAIN_INTERSTITIAL_ENABLED",
                            "ADS_BACK_INTERSTITIAL_ENABLED", "ADS_FORCE_FIRST_STAGE_ENABLED", "REVIEW_POPUP_ID",
                            "REVIEW_POPUP_PLAY_COUNT", "PRIVACY_POLICY_URL"})
        EXPECT_EQ(service.GetValue(key).source(), engine::ValueSource::DefaultValue) << key;
    EXPECT_EQ(service.GetValue("ADS_PLAY_COUNT_LIMIT").LongValue(), 3);
    EXPECT_EQ(service.GetValue("ADS_BANNER_ENABLED").BooleanValue(), true);
}

TEST_F(ConfigTest, AFetchedValueTakesEffectFromTheNextRun) {
    Serve(R"({"ADS_TIME_LIMIT":30})");
    StartRun();
    ExpectBuiltInDefaults(*ConfigManager::Instance());  // fetched now, activated next run
    EndRun();

    const auto task = StartRun();
    EXPECT_FALSE(task.IsFaulted());
    ExpectBuiltInDefaults(*ConfigManager::Instance(), 30);
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "Remote data loaded and ready (last fetch time "));

    // Other value forms the server may use; the 64-bit reading is cut to 32 bits.
    Serve(R"({"REVIEW_POPUP_ID":"2","ADS_BANNER_ENABLED":"false","ADS_PLAY_COUNT_LIMIT":4294967301})");
    world->Frames(1);
    EndRun();
    // This run fetches the document just served and the one after it activates it, hence two
    // start-ups before the values are read.
    StartRun();
    EndRun();
    StartRun();
    const ConfigManager& c = *ConfigManager::Instance();
    EXPECT_EQ(c.REVIEW_POPUP_ID, 2);
    EXPECT_FALSE(c.ADS_BANNER_ENABLED());
    // 4294967301 is 2^32 + 5, so keeping the low 32 bits leaves 5.
    EXPECT_EQ(c.ADS_PLAY_COUNT_LIMIT(), 5);
    EXPECT_EQ(c.ADS_TIME_LIMIT(), 0);  // the newer fetch no longer defines it
}

TEST_F(ConfigTest, AFailedFetchKeepsWhatWasActiveBefore) {
    Serve("{ not json");
    StartRun();
    EndRun();
    StartRun();
    ExpectBuiltInDefaults(*ConfigManager::Instance());
    // EndRun cleared the log, so this line was written by the second start-up.
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "Fetch failed for unknown reason"));
    EndRun();

    Serve(R"({"ADS_TIME_LIMIT":30})");
    StartRun();
    EndRun();
    StartRun();  // activates 30; this run's fetch fails
    Serve("[]");
    EndRun();
    StartRun();  // fails again: nothing new to activate, the active values stand
    EndRun();
    StartRun();
    // The limit is still 30 and has not dropped back to the default 0: a failed fetch does not
    // undo what was activated.
    ExpectBuiltInDefaults(*ConfigManager::Instance(), 30);
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "Fetch failed for unknown reason"));
}

TEST_F(ConfigTest, ThrottledAndMissingFetchInformation) {
    // The end of the throttling is in milliseconds since 1970: 1893456000 seconds is the
    // 2030-01-01 00:00:00 UTC expected in the log below.
    RemoteConfig::DefaultInstance().ScriptFetchFailure(engine::FetchFailureReason::Throttled, 1893456000000);
    StartRun();
    EndRun();
    StartRun();
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "Fetch throttled until 2030-01-01 00:00:00"));
    EndRun();

    // Without fetch information the task fails and no value is copied.
    RemoteConfig::DefaultInstance().SimulateMissingInfo(true);
    // 99 differs from the default 0 and from the 30 served elsewhere, so finding it afterwards
    // shows that start-up wrote nothing over it.
    ConfigManager::Instance()->SetADS_TIME_LIMIT(99);
    const auto task = StartRun();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(ConfigManager::Instance()->ADS_TIME_LIMIT(), 99);
    EXPECT_FALSE(world->log().Contains(LogLevel::Error, "Remote config fetched."));
}

TEST_F(ConfigTest, AnalyticsEventsAreJsonLinesWhileCollectionIsOn) {
    using engine::Analytics;
    Analytics::Reset();
    Analytics::LogEvent("Scene", "Scene", "Splash");
    Analytics::LogEvent("ad_impression", {{"value", 0.25}, {"ad_platform", std::string("local")}, {"count", int64_t{3}}});
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::LogEvent("Dropped");
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("RVComplete");
    const std::string log = engine::files::ReadAll(Analytics::LogFilePath()).value_or("");
    std::vector<nlohmann::json> lines;
    // A line counts once its newline is found; text after the last newline would be left out.
    for (size_t b = 0, e; (e = log.find('\n', b)) != std::string::npos; b = e + 1)
        lines.push_back(nlohmann::json::parse(log.substr(b, e - b)));
    // Four events were logged and the one sent while collection was off is missing. The assertion
    // stops the test before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "Scene");
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"Scene", "Splash"}}));
    EXPECT_EQ(lines[1]["params"]["count"], 3);
    EXPECT_EQ(lines[1]["params"]["value"], 0.25);
    EXPECT_EQ(lines[2]["event"], "RVComplete");
    EXPECT_TRUE(lines[2]["params"].empty());

    auto status = Analytics::CheckAndFixDependenciesAsync();
    EXPECT_EQ(status.Result(), engine::DependencyStatus::Available);
    Analytics::SetDependencyStatus(engine::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(Analytics::CheckAndFixDependenciesAsync().Result(), engine::DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(engine::ToString(engine::DependencyStatus::UnavailableMissing), "UnavailableMissing");
    Analytics::Reset();
}

}  // namespace

namespace {

// Times in the kept state that are no 64-bit number (an edited file) read as none, never
// through an out-of-range conversion.
TEST_F(ConfigTest, KeptStateTimesOutside64BitsReadAsNone) {
    struct Case {
        const char* text;
        int64_t fetchTime;
    };
    // 9223372036854775808 is one past INT64_MAX and reads as 0, while -9223372036854775808 is
    // exactly INT64_MIN and is kept. 1500.9 loses its fraction, and the quoted 12 is a string, so
    // it is not taken as a number.
    const Case cases[] = {
        {"1e30", 0}, {"-1e300", 0}, {"9223372036854775808", 0}, {"18446744073709551615", 0},
        {"9.3e18", 0}, {"\"12\"", 0}, {"1500.9", 1500}, {"-9223372036854775808", INT64_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(RemoteConfig::StateFilePath())
            << R"({"fetchTimeMs":)" << c.text << R"(,"throttledEndTimeMs":)" << c.text
            << R"(,"lastFetchStatus":"success"})";
        // The instance in memory has to go first, so that the next DefaultInstance call builds its
        // state from the file just written.
        RemoteConfig::ResetDefaultInstance();
        const std::optional<engine::ConfigInfo> info = RemoteConfig::DefaultInstance().Info();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->fetchTimeMs, c.fetchTime);
        EXPECT_EQ(info->throttledEndTimeMs, c.fetchTime);
        // An unusable time does not discard the rest of the record: the status beside it is still
        // read.
        EXPECT_EQ(info->lastFetchStatus, engine::LastFetchStatus::Success);
    }
}

}  // namespace
