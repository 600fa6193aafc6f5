// The kit's number count-up and its game-center holder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillvane/QVAnimation.h"
#include "Quillvane/QVGameCenter.h"
#include "engine/core/Scene.h"
#include "engine/loop/Routine.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::GameObject;
using testing_support::WorldTest;

// Runs counts in a headless world whose frames the test advances by hand, so the text shown after
// a given frame can be compared exactly. The tests read QVAnimation's running and kill lists
// directly to learn when a count has ended.
class CountTest : public WorldTest {
protected:
    // The default "start" is a text that no count writes, so a label still showing it was never
    // touched.
    engine::Text* NewText(const std::string& start = "start") {
        auto* t = GameObject::CreateUI("Count")->AddComponent<engine::Text>();
        t->text = start;
        return t;
    }
    // The texts shown frame by frame until the count ends (at most `limit` frames).
    std::vector<std::string> Run(engine::Text* t, int limit = 400) {
        // The running list is shared by all texts, so this waits for the other counts too, not
        // just the one on t. The limit keeps a count that never ends from hanging the test.
        std::vector<std::string> shown;
        for (int i = 0; i < limit && !QVAnimation::Instance()->_runningObjects.empty(); ++i) {
            world->Frames(1);
            shown.push_back(t->text);
        }
        return shown;
    }
};

TEST_F(CountTest, OneStepAFrameWithTheLastValueShownTwiceWhenAStepLandsOnIt) {
    engine::Text* t = NewText();
    QVAnimation::Instance()->AnimateNumberUIText(t, 0, 100, 1.0f);
    EXPECT_EQ(t->text, "start");  // the first value comes a frame later
    const auto shown = Run(t);
    // 100 frames show 1 to 100 in steps of 1, then one more frame shows the target again and ends
    // the count.
    ASSERT_EQ(shown.size(), 101u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(shown[i], std::to_string(i + 1));
    EXPECT_EQ(shown[100], "100");
}

TEST_F(CountTest, StepsAreTheQuotientTruncatedAndTheFormatGroupsDigits) {
    // The expected values fit 60 steps a second: 1000 / 60 = 16.67 gives 16, and -100 / 30 = -3.33
    // gives -3, cut toward zero.
    EXPECT_EQ(QVAnimation::StepFor(0, 1000, 1.0f), 16);
    EXPECT_EQ(QVAnimation::StepFor(100, 0, 0.5f), -3);
    // 10 / 60 would truncate to 0 and the count would never arrive, so the step is at least 1
    // toward the target.
    EXPECT_EQ(QVAnimation::StepFor(0, 10, 1.0f), 1);
    EXPECT_EQ(QVAnimation::StepFor(10, 0, 1.0f), -1);
    // No overflow at the ends of the range, however short the count.
    EXPECT_EQ(QVAnimation::StepFor(INT32_MIN, INT32_MAX, 1e-30f), INT32_MAX);
    EXPECT_EQ(QVAnimation::StepFor(INT32_MAX, INT32_MIN, 1e-30f), INT32_MIN);

    engine::Text* t = NewText();
    QVAnimation::Instance()->AnimateNumberRichText(t, 0, 1000, 1.0f);
    const auto shown = Run(t);
    // 62 steps of 16 reach 992. The next would give 1008, so frame 63 shows the target instead of
    // passing it.
    ASSERT_EQ(shown.size(), 63u);
    EXPECT_EQ(shown[0], "16");
    EXPECT_EQ(shown[61], "992");
    EXPECT_EQ(shown[62], "1,000");

    engine::Text* wide = NewText();
    // The distance here is 2^32 - 1, more than an int32_t holds, so a sum that wrapped would show
    // in the last text. "D" drops the digit grouping.
    QVAnimation::Instance()->AnimateNumberUIText(wide, INT32_MIN, INT32_MAX, 0.01f, "D");
    EXPECT_EQ(Run(wide).back(), "2147483647");
}

TEST_F(CountTest, EqualValuesDoNothingAndABadDurationShowsTheTargetAtOnce) {
    engine::Text* t = NewText();
    QVAnimation* anim = QVAnimation::Instance();
    anim->AnimateNumberUIText(t, 5, 5, 1.0f);
    world->Frames(2);
    EXPECT_EQ(t->text, "start");
    EXPECT_TRUE(anim->_runningObjects.empty());

    // NaN fails every ordered comparison, so a plain "not above zero" check would not catch it.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        anim->AnimateNumberUIText(t, 0, 1234, bad);
        EXPECT_EQ(t->text, "1,234") << bad;
        EXPECT_TRUE(anim->_runningObjects.empty());
        // Puts the marker back, so the next duration has to write the target itself.
        t->text = "start";
    }
    // It also stops a count already running on that text.
    anim->AnimateNumberUIText(t, 0, 1000, 1.0f);
    world->Frames(2);
    anim->AnimateNumberUIText(t, 0, 7, 0.0f);
    // Frames pass after the 7 is shown, so an older count that was still alive would overwrite it.
    world->Frames(3);
    EXPECT_EQ(t->text, "7");
    EXPECT_TRUE(anim->_runningObjects.empty());
    EXPECT_TRUE(anim->_killObjects.empty());
}

TEST_F(CountTest, ANewCountStopsTheOlderOneOnTheSameText) {
    engine::Text* t = NewText();
    engine::Text* other = NewText();
    QVAnimation* anim = QVAnimation::Instance();
    anim->AnimateNumberUIText(t, 0, 1000, 1.0f);
    anim->AnimateNumberUIText(other, 0, 30, 0.5f);
    world->Frames(5);
    anim->AnimateNumberUIText(t, 0, 50, 1.0f);
    // The stopped count stays listed until its next turn: two entries for t and one for other.
    EXPECT_EQ(anim->_runningObjects.size(), 3u);
    world->Frames(1);
    EXPECT_EQ(t->text, "1");  // the newer count's first step; the older one stopped untouched
    EXPECT_EQ(anim->_runningObjects.size(), 2u);
    Run(t);
    EXPECT_EQ(t->text, "50");
    EXPECT_EQ(other->text, "30");
    EXPECT_TRUE(anim->_killObjects.empty());
}

TEST_F(CountTest, ADestroyedTextEndsItsCount) {
    engine::Text* t = NewText();
    QVAnimation::Instance()->AnimateNumberUIText(t, 0, 1000, 1.0f);
    world->Frames(2);
    // Taken before the text is destroyed, so the check shows that exactly the one count routine
    // ended.
    const size_t routines = engine::Routines::Count();
    engine::DestroyImmediate(t->gameObject());
    world->Frames(1);
    EXPECT_EQ(engine::Routines::Count(), routines - 1);
}

TEST_F(CountTest, ALaterPlacedCopyStaysAndTheFirstRemainsTheInstance) {
    // Must come before the scene loads, so that this instance exists before the placed one.
    QVAnimation* first = QVAnimation::Instance();
    engine::SceneManager::Register("WithCounter", [](engine::Scene&) { GameObject::Create("Placed")->AddComponent<QVAnimation>(); });
    engine::SceneManager::LoadScene("WithCounter");
    world->Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<QVAnimation>().size(), 2u);
    EXPECT_EQ(QVAnimation::Instance(), first);

    EXPECT_EQ(QVGameCenter::Instance()->gameObject()->name(), "QVGameCenter");
}

}  // namespace
