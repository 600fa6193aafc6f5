// The input script: times that overflow or lie past the longest run are errors naming their
// line, and "progress" waits for the stored record to be read instead of writing over it.
#include <gtest/gtest.h>

#include <sstream>

#include "_Scripts/Static.h"
#include "devtools/ScriptPlayer.h"
#include "devtools/ScriptReader.h"
#include "engine/core/Scene.h"
#include "engine/storage/Prefs.h"
#include "scenes/Scenes.h"
#include "screens_fixture.h"

namespace {

using engine::LogLevel;

bool Parse(const std::string& text, std::vector<ScriptCommand>& out) {
    std::istringstream in(text);
    return ParseScript(in, "s.txt", out);
}

TEST(ScriptReader, TimesBeyondTheLongestRunAreErrorsNamingTheLine) {
    struct Case {
        const char* script;
        const char* where;
    };
    const Case cases[] = {
        {"tap 1 1\nat 1e300\n", "s.txt:2:"},
        {"wait 1e308\nwait 1e308\ntap 1 1\n", "s.txt:1:"},  // the sum would be infinite
        {"# late\n\nwait 100000\nwait 100000\n", "s.txt:4:"},
        {"at 166000\ndrag 1 1 2 2 1000\n", "s.txt:2:"},
        {"at 1e20 tap 1 1\n", "s.txt:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine::LogCapture log;
        std::vector<ScriptCommand> commands;
        EXPECT_FALSE(Parse(c.script, commands));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.where) + " the time lies past the longest run"));
    }
    // The last moment of the longest run is still fine.
    std::vector<ScriptCommand> commands;
    ASSERT_TRUE(Parse("at 166666 tap 1 1\nwait 0.5\nquit\n", commands));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_DOUBLE_EQ(commands[1].time, 166666.5);
}

class ScriptProgress : public screens_test::GameWorld {};

// Run from the first frame, before the game scene has read the stored record: the stored
// clears of other chapters stay, and the scripted one is added to them.
TEST_F(ScriptProgress, WaitsForTheStoredRecordInsteadOfErasingIt) {
    Static::s_mode1LastLevel = {50, 20, 0, 0, 0};
    Static::s_mode2LastLevel[0] = 9;
    ASSERT_TRUE(Static::SaveUserData());
    Static::ResetToInitialValues();
    ASSERT_FALSE(Static::IsUserDataLoaded());

    std::vector<ScriptCommand> commands;
    ASSERT_TRUE(Parse("progress dark 1 10\n", commands));
    ScriptPlayer player(std::move(commands));
    engine::SceneManager::LoadScene(scenes::kSplash);
    ASSERT_TRUE(world->RunUntil(
        [&] {
            player.Poll();
            return player.finished();
        },
        30));
    EXPECT_TRUE(world->log().Contains(LogLevel::Info, "script line 1: progress saved"));
    Static::ResetToInitialValues();
    Static::LoadUserData();
    EXPECT_EQ(Static::s_mode1LastLevel[0], 50);
    EXPECT_EQ(Static::s_mode1LastLevel[1], 20);
    EXPECT_EQ(Static::s_mode2LastLevel[0], 10);
}

// With no game scene to read the record (the editor), it gives up with an error and saves nothing.
TEST_F(ScriptProgress, GivesUpWhenTheRecordIsNeverRead) {
    Static::s_mode1LastLevel[0] = 50;
    ASSERT_TRUE(Static::SaveUserData());
    const std::string stored = engine::PlayerPrefs::GetString(Static::kUserDataKey);
    Static::ResetToInitialValues();
    std::vector<ScriptCommand> commands;
    ASSERT_TRUE(Parse("progress normal 1 3\n", commands));
    ScriptPlayer player(std::move(commands));
    ASSERT_TRUE(world->RunUntil(
        [&] {
            player.Poll();
            return player.finished();
        },
        ScriptPlayer::kProgressWaitSeconds + 2));
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "script line 1: 'progress' before the game has read"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(Static::kUserDataKey), stored);
}

}  // namespace
