// Game-wide state: the progress record, the game clock, the daily-bonus due test and the shuffle.
#include <gtest/gtest.h>

#include <algorithm>

#include "Quillvane/QVMisc.h"
#include "_Scripts/Static.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Base64.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using testing_support::WorldTest;

// Drives the static members of Static through their save format, clock and shuffle. SaveUserData
// turns the fields into JSON text and stores it as Base64 under one preference key, and
// LoadUserData reverses this, leaving a field alone when its entry is missing or unusable. Since
// the fields outlive any one test, the fixture resets them before and after, and tests that check
// a load reset them or set known values first. The text below is the exact record expected from
// untouched fields, including key order and the absence of spaces.
constexpr const char* kDefaultRecord =
    R"({"DailyBonusTime":"0","Mode1LastLevel":[0,0,0,0,0],"Mode2LastLevel":[0,0,0,0,0],"Mode3LastLevel":[0,0,0,0,0],)"
    R"("Mode4LastLevel":0,"IsOpenMode1LastChapter":false,"IsOpenMode2LastChapter":false,"IsOpenMode3LastChapter":false,)"
    R"("HintCount":0,"ShownAdsCount1":0,"ShownAdsCount2":0,"ShownAdsCount3":0})";

class StaticTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Static::ResetToInitialValues();
    }
    // An empty clock function brings back the real time, so a fixed clock set by one test does not
    // reach the next.
    void TearDown() override {
        Static::ResetToInitialValues();
        Static::SetUtcClock({});
        WorldTest::TearDown();
    }
    // Wraps the text the way SaveUserData does, so a test can hand LoadUserData a record that the
    // game itself would not write.
    static void StoreJson(const std::string& json) { PlayerPrefs::SetString("UserData", engine::Base64Encode(json)); }
};

TEST_F(StaticTest, FirstRunKeepsTheInitialStateAndTheBonusIsDue) {
    Static::LoadUserData();
    EXPECT_EQ(Static::s_gameMode, GameMode::Normal);
    EXPECT_EQ(Static::s_selectedChapter, 0);
    EXPECT_EQ(Static::s_selectdLevel, 0);
    EXPECT_EQ(Static::s_selectedTile, TileType::None);
    EXPECT_TRUE(Static::s_isTitle);
    EXPECT_EQ(Static::s_mode1LastLevel, (std::array<int32_t, 5>{}));
    EXPECT_EQ(Static::s_hintCount, 0);
    // The initial due time is "0" and the real clock is far past it, so a new player can claim at
    // once.
    EXPECT_TRUE(Static::IsDailyBonusDue());
    EXPECT_EQ(world->log().Count(LogLevel::Error), 0u);
}

TEST_F(StaticTest, TheDefaultRecordIsExactlyThisTextInBase64) {
    EXPECT_EQ(Static::UserDataJson(), kDefaultRecord);
    Static::SaveUserData();
    // A second Base64 encoder produces the expected text, so the stored form is not checked only
    // against the one that wrote it.
    EXPECT_EQ(PlayerPrefs::GetString("UserData"), QVMisc::EncodeBase64(kDefaultRecord));
}

TEST_F(StaticTest, SaveThenLoadBringsEveryValueBack) {
    Static::s_dailyBonusTime = "312345678";
    Static::s_mode1LastLevel = {100, 100, 37, 0, 1};
    Static::s_mode2LastLevel = {5, 4, 3, 2, 1};
    Static::s_mode3LastLevel = {0, 0, 0, 0, 99};
    Static::s_mode4LastLevel = 500;
    // The flag of the second mode stays false, so a load that set the three flags alike would be
    // noticed.
    Static::s_isOpenMode1LastChapter = true;
    Static::s_isOpenMode3LastChapter = true;
    // 16777217 is 2^24 + 1; passing through a float would turn it into 16777216.
    Static::s_hintCount = 16777217;  // past what a float holds exactly
    Static::s_shownAdsCount1 = -2;
    Static::s_shownAdsCount2 = 7;
    Static::s_shownAdsCount3 = INT32_MAX;
    Static::SaveUserData();
    const std::string saved = Static::UserDataJson();
    const int32_t* const chapters = Static::s_mode1LastLevel.data();

    // Without this reset the fields would still hold the saved values, and the comparison would
    // pass even if the load did nothing.
    Static::ResetToInitialValues();
    Static::LoadUserData();
    EXPECT_EQ(Static::UserDataJson(), saved);
    EXPECT_EQ(Static::s_mode1LastLevel.data(), chapters);  // filled in place
    EXPECT_EQ(Static::s_hintCount, 16777217);
    EXPECT_EQ(world->log().Count(LogLevel::Error), 0u);
}

TEST_F(StaticTest, MissingKeysAndShortArraysLeaveTheirFieldsAlone) {
    Static::s_mode1LastLevel = {9, 9, 9, 9, 9};
    Static::s_hintCount = 12;
    // The three entries given replace the first three nines and the last two stay. A null counts
    // as a missing entry, and the unknown key is ignored; none of this is logged as an error.
    StoreJson(R"({"Mode1LastLevel":[1,2,3],"Mode4LastLevel":null,"ShownAdsCount1":4,"ShownAdsCount2":5.9,"ShownAdsCount3":-5.9,"Extra":1})");
    Static::LoadUserData();
    EXPECT_EQ(Static::s_mode1LastLevel, (std::array<int32_t, 5>{1, 2, 3, 9, 9}));
    EXPECT_EQ(Static::s_hintCount, 12);
    EXPECT_EQ(Static::s_mode4LastLevel, 0);
    EXPECT_EQ(Static::s_shownAdsCount1, 4);
    EXPECT_EQ(Static::s_shownAdsCount2, 5);  // truncated toward zero
    EXPECT_EQ(Static::s_shownAdsCount3, -5);
    EXPECT_EQ(world->log().Count(LogLevel::Error), 0u);
}

TEST_F(StaticTest, DamagedRecordsLoadAsMissingWithoutThrowing) {
    // Placed after the damaged entry in the records below, so reading 7 shows that the load went
    // on past the bad field.
    const std::string good = R"("HintCount":7)";
    struct Case {
        const char* what;
        std::string stored;  // as kept in the preferences store
        int32_t hints;       // s_hintCount after the load (7 when the rest of the record is read)
    };
    // Damage comes at two levels. When the text cannot be decoded or is not an object, nothing is
    // read and the hints stay 0. When a single entry has the wrong type, length or range, that
    // entry alone is skipped and the hints become 7. An array is taken whole or not at all:
    // [1,"2"] does not leave its valid 1 behind.
    const Case cases[] = {
        {"not Base64", "%%not base64%%", 0},
        {"not UTF-8", engine::Base64Encode("{\"DailyBonusTime\":\"\xFF\"}"), 0},
        {"not JSON", engine::Base64Encode("{\"HintCount\":"), 0},
        {"an array", engine::Base64Encode("[1,2,3]"), 0},
        {"a number", engine::Base64Encode("42"), 0},
        {"six chapters", engine::Base64Encode(R"({"Mode1LastLevel":[1,1,1,1,1,1],)" + good + "}"), 7},
        {"a chapter that is text", engine::Base64Encode(R"({"Mode1LastLevel":[1,"2"],)" + good + "}"), 7},
        {"chapters as an object", engine::Base64Encode(R"({"Mode2LastLevel":{"0":1},)" + good + "}"), 7},
        {"time as a number", engine::Base64Encode(R"({"DailyBonusTime":123,)" + good + "}"), 7},
        {"a count as text", engine::Base64Encode(R"({"Mode4LastLevel":"5",)" + good + "}"), 7},
        {"a count past 32 bits", engine::Base64Encode(R"({"ShownAdsCount1":4294967296,)" + good + "}"), 7},
        {"a huge float", engine::Base64Encode(R"({"ShownAdsCount2":1e300,)" + good + "}"), 7},
        {"a flag as a number", engine::Base64Encode(R"({"IsOpenMode1LastChapter":1,)" + good + "}"), 7},
        {"hints as a boolean", engine::Base64Encode(R"({"HintCount":true})"), 0},
    };
    for (const Case& c : cases) {
        // Each case starts from the initial state and an empty log; otherwise a 7 or an error from
        // the case before would count for this one.
        Static::ResetToInitialValues();
        world->log().Clear();
        PlayerPrefs::SetString("UserData", c.stored);
        EXPECT_NO_THROW(Static::LoadUserData()) << c.what;
        EXPECT_EQ(Static::s_hintCount, c.hints) << c.what;
        EXPECT_EQ(Static::s_mode1LastLevel, (std::array<int32_t, 5>{})) << c.what;
        EXPECT_EQ(Static::s_mode2LastLevel, (std::array<int32_t, 5>{})) << c.what;
        EXPECT_EQ(Static::s_mode4LastLevel, 0) << c.what;
        EXPECT_EQ(Static::s_shownAdsCount1, 0) << c.what;
        EXPECT_EQ(Static::s_shownAdsCount2, 0) << c.what;
        EXPECT_FALSE(Static::s_isOpenMode1LastChapter) << c.what;
        EXPECT_EQ(Static::s_dailyBonusTime, "0") << c.what;
        // One error per damaged record. It also covers 4294967296, which is 2^32: cut to 32 bits
        // it would be 0, the same as the skipped field, and the log tells the two apart.
        EXPECT_EQ(world->log().Count(LogLevel::Error), 1u) << c.what;
    }
}

TEST_F(StaticTest, TheTimeTextIsWrittenAsAnEscapedJsonString) {
    // The quote and the backslash would break the record if written raw; each gets a backslash in
    // the JSON and comes back unchanged.
    Static::s_dailyBonusTime = "a\"b\\c";
    EXPECT_NE(Static::UserDataJson().find(R"("DailyBonusTime":"a\"b\\c")"), std::string::npos);
    Static::SaveUserData();
    Static::s_dailyBonusTime = "0";
    Static::LoadUserData();
    EXPECT_EQ(Static::s_dailyBonusTime, "a\"b\\c");
}

TEST_F(StaticTest, TheDailyBonusIsDueOnceTheClockReachesTheStoredSecond) {
    const int64_t claimedAt = 300000000;
    // The field holds the second at which the next bonus is due, not the second of the last claim:
    // 300000000 + 86400 = 300086400.
    Static::s_dailyBonusTime = std::to_string(claimedAt + Static::kDailyBonusInterval);
    EXPECT_FALSE(Static::IsDailyBonusDue(claimedAt + 86399));
    EXPECT_TRUE(Static::IsDailyBonusDue(claimedAt + 86400));
    // Extremes that a subtraction would overflow on.
    Static::s_dailyBonusTime = "-9223372036854775808";
    EXPECT_TRUE(Static::IsDailyBonusDue(INT64_MAX));
    Static::s_dailyBonusTime = "9223372036854775807";
    EXPECT_FALSE(Static::IsDailyBonusDue(INT64_MIN));
    // Equality counts as due, even at the largest value the clock can have.
    EXPECT_TRUE(Static::IsDailyBonusDue(INT64_MAX));
    // Text that is no decimal integer counts as 0.
    for (const char* text : {"", "soon", "12x", "99999999999999999999"}) {
        Static::s_dailyBonusTime = text;
        EXPECT_TRUE(Static::IsDailyBonusDue(0)) << text;
        EXPECT_FALSE(Static::IsDailyBonusDue(-1)) << text;
    }
}

TEST_F(StaticTest, TheGameClockCountsFrom2015Utc) {
    using namespace std::chrono;
    const sys_seconds epoch = sys_days{year{2015} / January / 1};
    EXPECT_EQ(Static::GameClockSeconds(epoch), 0);
    EXPECT_EQ(Static::GameClockSeconds(epoch + days{1} + milliseconds{999}), 86400);
    // -1.5 seconds becomes -1, where rounding down would give -2.
    EXPECT_EQ(Static::GameClockSeconds(epoch - milliseconds{1500}), -1);  // toward zero
    EXPECT_EQ(Static::GameClockSeconds(sys_days{year{2014} / December / 31}), -86400);
    // The epoch is captured by value because Static keeps the function beyond this statement.
    Static::SetUtcClock([epoch] { return epoch + seconds{42}; });
    EXPECT_EQ(Static::NowTime(), 42);
    Static::SetUtcClock({});
    // 300000000 seconds are a little over 3472 days, which reaches July 2024; the check relies on
    // the machine's clock being set.
    EXPECT_GT(Static::NowTime(), 300000000);  // some time after 2024
}

TEST_F(StaticTest, ShuffleListDrawsEveryItemAndEmptiesTheInput) {
    std::vector<int> empty;
    EXPECT_TRUE(Static::ShuffleList(empty).empty());
    std::vector<int> input{1, 2, 2, 3, 4, 5, 6, 7};
    // The copy has to be taken before the call, which empties its argument.
    const std::vector<int> original = input;
    const std::vector<int> out = Static::ShuffleList(input);
    EXPECT_TRUE(input.empty());
    // The order is random, so the contents are compared instead. Both ends of both ranges are
    // given, which makes a lost or doubled item fail, including one of the two 2s.
    EXPECT_TRUE(std::is_permutation(out.begin(), out.end(), original.begin(), original.end()));
}

}  // namespace
