// Stored settings and counters: every key with its default, the scrambled counters, the review
// answer tied to the remote id and the EU consent.
#include <gtest/gtest.h>

#include "Quillvane/QVCipher.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Global/GameData.h"
#include "engine/core/Application.h"
#include "engine/services/AndroidBridge.h"
#include "engine/storage/Prefs.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using testing_support::WorldTest;

// Checks GameData from both sides: through its getters and setters, and through the raw
// PlayerPrefs entries behind them. Tests write odd raw values into the store to see how the
// getters read them, and read the store after a setter to fix the stored form. The review answer
// also depends on ConfigManager's popup id, and the consent answer on the country that the
// platform bridge reports. Those last settings are process-wide, so the fixture puts them back
// after each test.
class GameDataTest : public WorldTest {
protected:
    // Locale, platform and bridge are global and outlive the test's world; left as they were, a
    // later test would run as an Android device with a made-up country.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Application::ResetLocale();
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        engine::AndroidBridge::SetCurrent(nullptr);
    }
    GameData& data() { return *GameData::Instance(); }
};

// Pairs a preference key with pointers to its getter and setter, so one loop can run the same
// checks over each flag; fresh is the value expected when the key is absent.
struct FlagCase {
    const char* key;
    bool (GameData::*get)() const;
    void (GameData::*set)(bool);
    bool fresh;
};

// IsReviewed fits the one-or-zero table because its setter stores the remote popup id, which is 1
// by default.
const FlagCase kFlags[] = {
    {"isNotificationOn", &GameData::IsNotificationOn, &GameData::SetIsNotificationOn, false},
    {"IsSound", &GameData::IsSound, &GameData::SetIsSound, true},
    {"IsEffect", &GameData::IsEffect, &GameData::SetIsEffect, true},
    {"IsJoyPad", &GameData::IsJoyPad, &GameData::SetIsJoyPad, false},
    {"IsFootPrint", &GameData::IsFootPrint, &GameData::SetIsFootPrint, false},
    {"IsFirstTime", &GameData::IsFirstTime, &GameData::SetIsFirstTime, true},
    {"IsDoneTutorial1", &GameData::IsDoneTutorial1, &GameData::SetIsDoneTutorial1, false},
    {"IsDoneTutorial2", &GameData::IsDoneTutorial2, &GameData::SetIsDoneTutorial2, false},
    {"IsReviewed", &GameData::IsReviewed, &GameData::SetIsReviewed, false},
};

TEST_F(GameDataTest, AFreshInstallReadsTheDefaults) {
    for (const FlagCase& f : kFlags) EXPECT_EQ((data().*f.get)(), f.fresh) << f.key;
    EXPECT_EQ(data().ReviewPlayCount(), 0);
    EXPECT_EQ(data().DailyWatchAdCount(), 0);
    EXPECT_EQ(data().DailyWatchAdTime(), "0");
    EXPECT_EQ(data().DailyWatchAdMaxCount(), 5);
    EXPECT_FALSE(data().protectedFocusAds);
    // Reading stores nothing.
    for (const FlagCase& f : kFlags) EXPECT_FALSE(PlayerPrefs::HasKey(f.key)) << f.key;
}

TEST_F(GameDataTest, StoredBooleansAreOneOrZeroAndReadTrueOnlyForOne) {
    for (const FlagCase& f : kFlags) {
        (data().*f.set)(true);
        // The fallback -7 is a value no setter writes, so a key that was never stored cannot pass
        // for 0 or 1.
        EXPECT_EQ(PlayerPrefs::GetInt(f.key, -7), 1) << f.key;
        EXPECT_TRUE((data().*f.get)()) << f.key;
        (data().*f.set)(false);
        EXPECT_EQ(PlayerPrefs::GetInt(f.key, -7), 0) << f.key;
        EXPECT_FALSE((data().*f.get)()) << f.key;
        // 2 and -1 would both be true under a non-zero test; the getters compare with 1 exactly.
        PlayerPrefs::SetInt(f.key, 2);
        EXPECT_FALSE((data().*f.get)()) << f.key;
        PlayerPrefs::SetInt(f.key, -1);
        EXPECT_FALSE((data().*f.get)()) << f.key;
    }
    data().SetReviewPlayCount(17);
    EXPECT_EQ(PlayerPrefs::GetInt("ReviewPlayCount"), 17);
    EXPECT_EQ(data().ReviewPlayCount(), 17);
}

TEST_F(GameDataTest, TheLadderCountersAreStoredScrambled) {
    data().SetDailyWatchAdCount(3);
    EXPECT_EQ(PlayerPrefs::GetString("DailyWatchAdCount"), QVCipher::EncryptXOR("3"));
    EXPECT_NE(PlayerPrefs::GetString("DailyWatchAdCount"), "3");
    EXPECT_EQ(data().DailyWatchAdCount(), 3);
    data().SetDailyWatchAdTime("312345678");
    EXPECT_EQ(PlayerPrefs::GetString("DailyWatchAdTime"), QVCipher::EncryptXOR("312345678"));
    EXPECT_EQ(data().DailyWatchAdTime(), "312345678");

    // The raw text -1 reads as "0" and, going by the error count at the end of this test, without
    // an error being logged.
    PlayerPrefs::SetString("DailyWatchAdTime", "-1");
    EXPECT_EQ(data().DailyWatchAdTime(), "0");
    PlayerPrefs::SetString("DailyWatchAdCount", QVCipher::EncryptXOR("three"));
    EXPECT_EQ(data().DailyWatchAdCount(), 0);
    // 99999999999 unscrambles well but is beyond the 32-bit maximum 2147483647, so the count falls
    // back to 0 and is not cut to its low bits.
    PlayerPrefs::SetString("DailyWatchAdCount", QVCipher::EncryptXOR("99999999999"));
    EXPECT_EQ(data().DailyWatchAdCount(), 0);
    // Not Base64: read as the default, with an error in the log.
    PlayerPrefs::SetString("DailyWatchAdCount", "%%%");
    PlayerPrefs::SetString("DailyWatchAdTime", "%%%");
    EXPECT_EQ(data().DailyWatchAdCount(), 0);
    EXPECT_EQ(data().DailyWatchAdTime(), "0");
    // Two errors, one for each read of the text that is not Base64. The unparsable numbers above
    // add none.
    EXPECT_EQ(world->log().Count(LogLevel::Error), 2u);
}

TEST_F(GameDataTest, TheReviewAnswerBelongsToTheRemoteId) {
    data().SetIsReviewed(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IsReviewed"), 1);
    EXPECT_TRUE(data().IsReviewed());
    // The stored answer is still 1 while the id is now 2. They no longer match, so the player
    // counts as not having answered and a raised id asks again.
    ConfigManager::Instance()->REVIEW_POPUP_ID = 2;
    EXPECT_FALSE(data().IsReviewed());
    data().SetIsReviewed(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IsReviewed"), 2);
    data().SetIsReviewed(false);
    EXPECT_EQ(PlayerPrefs::GetInt("IsReviewed"), 0);
}

TEST_F(GameDataTest, ConsentIsAskedOnlyInTheEu) {
    // The system may give the code in lower case (an Android locale does): it is upper-cased.
    auto bridge = std::make_shared<engine::RecordingAndroidBridge>();
    bridge->useLocaleOverride = true;
    engine::AndroidBridge::SetCurrent(bridge);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // Matching is on the full two-letter code: FRA is refused although it begins with FR, and an
    // empty country counts as outside the EU.
    const std::pair<const char*, bool> codes[] = {{"fr", true}, {"GR", true}, {"HU", true}, {"gb", true},
                                                  {"US", false}, {"KR", false}, {"", false}, {"FRA", false}};
    for (auto [code, eu] : codes) {
        // The bridge is shared with AndroidBridge through the pointer, so changing the field here
        // is enough and it need not be set again.
        bridge->localeCountryOverride = code;
        EXPECT_EQ(data().IsLocaleEU(), eu) << code;
    }
    bridge->localeCountryOverride = "fr";
    EXPECT_FALSE(data().IsAcceptedStipulationEU());
    // As with the flags, a stored value other than 1 is not consent.
    PlayerPrefs::SetInt("StipulationAllowedEU", 2);
    EXPECT_FALSE(data().IsAcceptedStipulationEU());
    data().SetIsAcceptedStipulationEU(true);
    EXPECT_EQ(PlayerPrefs::GetInt("StipulationAllowedEU"), 1);
    EXPECT_TRUE(data().IsAcceptedStipulationEU());

    bridge->localeCountryOverride = "US";
    data().SetIsAcceptedStipulationEU(false);
    // Outside the EU the stored refusal is not consulted: the getter answers true even right after
    // false was set.
    EXPECT_TRUE(data().IsAcceptedStipulationEU());
}

}  // namespace
