// Animator playback on the simulated clock: timing, restarts, state names, targets and bindings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Stands in for a drawing component: the bindings test writes to it.
class Tint : public Behaviour {
public:
    Color color = Color::White();
};

// Tolerance for values that build up over many frames of floating-point time.
constexpr float kEps = 1e-3f;

// A clip moving its own object from x = 0 to x = 10 over `length` seconds.
std::shared_ptr<AnimationClip> Slide(const std::string& name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    // The empty path means the animated object itself. With length 1, x is ten times the seconds
    // played: 0.25 s gives 2.5.
    clip->AddTrack("", AnimProperty::LocalPosition).Key(0, Vec2{0, 0}).Key(length, Vec2{10, 0});
    return clip;
}

class AnimatorTest : public WorldTest {
protected:
    GameObject* go = nullptr;
    Animator* anim = nullptr;
    // The tests that use Make add their states here first, so the animator gets a filled
    // controller. Googletest makes a new fixture for each test, so states do not carry over.
    std::shared_ptr<AnimatorController> ctrl = std::make_shared<AnimatorController>("Test");

    // The object starts away from every key, so a pose that was never written shows.
    Animator* Make(bool active = true) {
        go = GameObject::Create("Animated");
        go->transform()->SetLocalPosition({99, 99, 3});
        if (!active) go->SetActive(false);
        anim = go->AddComponent<Animator>();
        anim->SetRuntimeAnimatorController(ctrl);
        return anim;
    }
    float X() const { return go->transform()->localPosition().x; }
    // A snapshot of layer 0; call it again after frames or a Play to see the change.
    AnimatorStateInfo Info() const { return anim->GetCurrentAnimatorStateInfo(0); }
};

TEST_F(AnimatorTest, OneSecondClipSampledOnTheClockHoldsOrLoops) {
    struct Case {
        bool loop;
        int frames;  // at 60 per second
        float x;
        float normalizedTime;
    };
    // Normalized time keeps counting past the end in both modes; only the pose differs. After 90
    // frames without looping it is 1.5 while x holds at 10; after 75 frames with looping it is
    // 1.25, and the fraction 0.25 puts x at 2.5. The rows with 0 frames show that the first pose
    // is written without waiting for a frame, as x would otherwise still be 99.
    const Case cases[] = {
        {false, 0, 0, 0},  {false, 30, 5, 0.5f}, {false, 60, 10, 1.0f}, {false, 90, 10, 1.5f},
        {true, 0, 0, 0},   {true, 30, 5, 0.5f},  {true, 75, 2.5f, 1.25f}, {true, 150, 5, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " frames " << c.frames);
        // Every case needs the state "Slide" with its own loop flag, so each gets a new
        // controller.
        ctrl = std::make_shared<AnimatorController>();
        ctrl->AddState("Slide", Slide("Slide", 1.0f, c.loop));
        Make();
        world->Frames(c.frames);
        EXPECT_NEAR(X(), c.x, kEps);
        EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 3);  // z is not animated
        EXPECT_NEAR(Info().normalizedTime, c.normalizedTime, kEps);
        EXPECT_FLOAT_EQ(Info().length, 1.0f);
        EXPECT_EQ(Info().loop, c.loop);
        // Make overwrites go, so the object is destroyed while the pointer still names it.
        Destroy(go);
        world->Frames(1);
    }
}

TEST_F(AnimatorTest, PlayRestartsTheStateEvenWhilePlayingAndShowsItAtOnce) {
    ctrl->AddState("Idle", Slide("Idle", 1.0f, true));
    ctrl->AddState("Slide", Slide("Slide", 1.0f, false));
    Make();
    // Idle has moved x to 5 by now, so the 0 expected after Play can only come from the new
    // state's first pose.
    world->Frames(30);
    ASSERT_TRUE(anim->Play("Slide"));
    // Seen before any frame runs: the new state and its first pose.
    EXPECT_TRUE(Info().IsName("Slide"));
    EXPECT_NEAR(X(), 0, kEps);
    world->Frames(45);
    EXPECT_NEAR(X(), 7.5f, kEps);

    ASSERT_TRUE(anim->Play("Slide"));  // same state again: from its start
    EXPECT_NEAR(Info().normalizedTime, 0, kEps);
    EXPECT_NEAR(X(), 0, kEps);
    // 15 frames are 0.25 s. Had the second Play not restarted the state, the time would be 0.75 +
    // 0.25 = 1.
    world->Frames(15);
    EXPECT_NEAR(Info().normalizedTime, 0.25f, kEps);

    // The third argument is a normalized start time: half of the one-second slide, so x is 5 at
    // once.
    ASSERT_TRUE(anim->Play("Base Layer.Slide", 0, 0.5f));
    EXPECT_NEAR(X(), 5, kEps);

    // Created before the call whose warning it has to catch.
    LogCapture log;
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(Info().IsName("Slide"));  // an unknown name changes nothing
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nope"));
}

TEST_F(AnimatorTest, StateNamesShortAndFullPathHashesAndLength) {
    ctrl->AddState("Idle", Slide("Idle", 1.0f, true));
    ctrl->AddState("PopUp R", Slide("PopUp R", 0.5f, false), 2.0f);  // twice as fast: lasts 0.25 s
    // The returned index says which layer the next state goes to; the checks below rely on it
    // being 1, after the base layer 0.
    int extra = ctrl->AddLayer("Overlay");
    ctrl->AddState("Blink", Slide("Blink", 1.0f, true), 1, extra);
    Make();

    EXPECT_TRUE(Info().IsName("Idle"));  // the default state after enabling
    anim->Play("PopUp R");
    // Taken once, right after Play, so the name, hash and length checks all look at the same
    // moment.
    AnimatorStateInfo info = Info();
    struct Case {
        const char* name;
        bool matches;
    };
    // A name matches as the bare state name or as the full path with its own layer. A prefix such
    // as "PopUp", the path of another layer and the empty string must not match.
    for (const Case& c : {Case{"PopUp R", true}, Case{"Base Layer.PopUp R", true}, Case{"Idle", false},
                          Case{"Base Layer.Idle", false}, Case{"Overlay.PopUp R", false}, Case{"PopUp", false},
                          Case{"", false}})
        EXPECT_EQ(info.IsName(c.name), c.matches) << c.name;
    EXPECT_EQ(info.fullPath, "Base Layer.PopUp R");
    EXPECT_EQ(info.fullPathHash, AnimatorStringToHash("Base Layer.PopUp R"));
    EXPECT_EQ(info.shortNameHash, AnimatorStringToHash("PopUp R"));
    EXPECT_NE(info.shortNameHash, info.fullPathHash);
    EXPECT_FLOAT_EQ(info.length, 0.25f);
    world->Frames(6);  // 0.1 s at double speed: 0.2 s into a 0.5 s clip
    // 0.2 s of a 0.5 s clip is 0.4, the same as 0.1 s of the 0.25 s that the state lasts at double
    // speed.
    EXPECT_NEAR(Info().normalizedTime, 0.4f, kEps);

    EXPECT_TRUE(anim->HasState("Base Layer.PopUp R", 0));
    // Without a layer the search covers all of them, so Blink is found on layer 1; the next check
    // asks for layer 0 alone and must fail.
    EXPECT_TRUE(anim->HasState("Blink"));
    EXPECT_FALSE(anim->HasState("Blink", 0));
    EXPECT_TRUE(anim->HasState("Overlay.Blink", 1));
    // The overload for hashes takes the layer first, the reverse of the one for names.
    EXPECT_TRUE(anim->HasState(0, Animator::StringToHash("Base Layer.PopUp R")));
    EXPECT_TRUE(anim->HasState(0, Animator::StringToHash("PopUp R")));
    EXPECT_FALSE(anim->HasState(1, Animator::StringToHash("PopUp R")));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(1).IsName("Overlay.Blink"));
    EXPECT_EQ(anim->GetLayerName(1), "Overlay");
    // Layer -1 plays on the first layer that has the state.
    anim->Play("Blink");
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(1).IsName("Blink"));
    // Playing on the overlay leaves the base layer in its own state.
    EXPECT_TRUE(Info().IsName("PopUp R"));

    // A layer index out of range, above or below, gives an empty info instead of failing.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(5).name.empty());
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(-1).length, 0);
}

TEST_F(AnimatorTest, ClipsAreFoundByNameInStateOrder) {
    auto shared = Slide("Switch", 0.8f, false);
    ctrl->AddState("Switch", shared);
    ctrl->AddState("SwitchAgain", shared);  // one clip, listed once
    ctrl->AddState("Splash", Slide("Splash", 1.5f, false));
    ctrl->AddState("Empty", nullptr);
    Make();
    // Four states give two clips: the shared one counts once and the null one not at all.
    ASSERT_EQ(ctrl->animationClips().size(), 2u);
    EXPECT_EQ(ctrl->animationClips()[0]->name(), "Switch");
    // An assertion, because the next line dereferences the result.
    ASSERT_TRUE(anim->FindClip("Splash"));
    EXPECT_FLOAT_EQ(anim->FindClip("Splash")->length(), 1.5f);
    EXPECT_FALSE(anim->FindClip("Missing"));
    // A state without a clip lasts no time and counts as over.
    anim->Play("Empty");
    EXPECT_EQ(Info().length, 0);
    EXPECT_EQ(Info().normalizedTime, 1);
}

TEST_F(AnimatorTest, TracksOnMissingChildrenAreSkippedAndChildrenAddedLaterAreFound) {
    auto clip = std::make_shared<AnimationClip>("Wave", 1.0f, true);
    // This path never gets an object. The scale of 2 would show on the root if the track were
    // applied there by mistake.
    clip->AddTrack("Missing/Child", AnimProperty::LocalScale).Key(0, Vec2{2, 2});
    clip->AddTrack("Arm", AnimProperty::LocalRotation).Key(0, 0.0f).Key(1, 90.0f);
    clip->AddTrack("Arm/Hand", AnimProperty::LocalScale).Key(0, Vec2{3, 3});
    ctrl->AddState("Wave", clip);
    // The animator starts before any of the children exist, so no track can find its target yet.
    Make();
    GameObject* arm = GameObject::Create("Arm", go->transform());
    world->Frames(30);
    // 30 frames are half of the one-second turn from 0 to 90 degrees.
    EXPECT_NEAR(arm->transform()->localRotation(), 45, 0.01);
    // Added under Arm in the middle of playback; the track must find it within the next frame,
    // without a new Play.
    GameObject* hand = GameObject::Create("Hand", arm->transform());
    world->Frames(1);
    EXPECT_FLOAT_EQ(hand->transform()->localScale().x, 3);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1);  // the missing path never fell back to the root
}

TEST_F(AnimatorTest, ActiveFlagStepsInsteadOfInterpolating) {
    auto clip = std::make_shared<AnimationClip>("Flash", 1.0f, true);
    clip->AddTrack("Glow", AnimProperty::Active).KeyActive(0, true).KeyActive(0.5f, false);
    ctrl->AddState("Flash", clip);
    GameObject* glow = nullptr;
    Make();
    glow = GameObject::Create("Glow", go->transform());
    // Switched off by hand, so that the flag seen after the first frame must come from the track.
    glow->SetActive(false);
    world->Frames(1);
    EXPECT_TRUE(glow->activeSelf());
    world->Frames(23);  // 0.4 s: an interpolated flag would be 0.2 and read off
    EXPECT_TRUE(glow->activeSelf());
    world->Frames(12);  // 0.6 s
    EXPECT_FALSE(glow->activeSelf());
    // The frame counts add up: 1 + 23 + 12 + 30 = 66 frames, or 1.1 s, which is 0.1 s into the
    // second round.
    world->Frames(30);  // 1.1 s: looped back to the first key
    EXPECT_TRUE(glow->activeSelf());
}

TEST_F(AnimatorTest, ColourAlphaAndSpriteReachRegisteredComponents) {
    // The bindings are registered per component type, outside the fixture, so they would outlast
    // this test. A destructor removes them even when the test leaves early, which matters because
    // the sprite setter holds a reference to a local variable.
    struct Unregister {
        ~Unregister() { AnimationBindings::Unregister(typeid(Tint)); }
    } unregister;
    AnimationBindings::RegisterColor<Tint>([](Tint& t, const Color& c) { t.color = c; });
    AnimationBindings::RegisterAlpha<Tint>([](Tint& t, float a) { t.color.a = a; });
    Ref<Sprite> seen;
    // Tint has no sprite field, so the setter records the last sprite it was given.
    AnimationBindings::RegisterSprite<Tint>([&seen](Tint&, const Ref<Sprite>& s) { seen = s; });

    Texture tex("t", 1, 1, {0xffffffffu});
    Sprite a("a", &tex, {0, 0, 1, 1}), b("b", &tex, {0, 0, 1, 1});
    auto clip = std::make_shared<AnimationClip>("Fade", 1.0f, false);
    // From red to blue, so halfway both channels are 0.5.
    clip->AddTrack("", AnimProperty::Color).Key(0, Color{1, 0, 0, 1}).Key(1, Color{0, 0, 1, 1});
    clip->AddTrack("Label", AnimProperty::Alpha).Key(0, 1.0f, KeyEase::EaseIn).Key(1, 0.0f);
    // Sprites cannot be blended: the first stays until the key at 0.75 s, so it is still shown at
    // 0.5 s and replaced by 1 s.
    clip->AddTrack("", AnimProperty::Sprite).Key(0, Ref<Sprite>(&a)).Key(0.75f, Ref<Sprite>(&b));
    ctrl->AddState("Fade", clip);

    // Built by hand instead of with Make, because the Tint components and the child must be in
    // place before the controller is set. The first sprite is expected right then, before any
    // frame.
    go = GameObject::Create("Animated");
    Tint* tint = go->AddComponent<Tint>();
    Tint* label = GameObject::Create("Label", go->transform())->AddComponent<Tint>();
    anim = go->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(ctrl);
    EXPECT_EQ(seen.get(), &a);
    world->Frames(30);
    EXPECT_NEAR(tint->color.r, 0.5f, kEps);
    EXPECT_NEAR(tint->color.b, 0.5f, kEps);
    EXPECT_NEAR(label->color.a, 0.75f, kEps);  // ease-in: 1 - 0.5^2
    EXPECT_EQ(seen.get(), &a);
    world->Frames(30);
    EXPECT_EQ(seen.get(), &b);
    EXPECT_NEAR(label->color.a, 0, kEps);
}

TEST_F(AnimatorTest, UpdateModeAndSpeedDecideHowFastTimeRuns) {
    struct Case {
        AnimatorUpdateMode mode;
        float timeScale;
        float speed;
        float x;  // after 30 frames of a 1 s slide
    };
    // 30 frames are 0.5 s of real time. Normal mode multiplies that by the time scale and the
    // speed, unscaled mode by the speed alone: in the last row 0.5 s at speed 2 plays the full
    // second and reaches 10, although the time scale is 0.5.
    const Case cases[] = {
        {AnimatorUpdateMode::Normal, 0, 1, 0},
        {AnimatorUpdateMode::UnscaledTime, 0, 1, 5},
        {AnimatorUpdateMode::Normal, 0.5f, 1, 2.5f},
        {AnimatorUpdateMode::Normal, 1, 0.5f, 2.5f},
        {AnimatorUpdateMode::UnscaledTime, 0.5f, 2, 10},
    };
    ctrl->AddState("Slide", Slide("Slide", 1.0f, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " scale " << c.timeScale << " speed " << c.speed);
        Make();
        anim->SetUpdateMode(c.mode);
        anim->SetSpeed(c.speed);
        Time::SetTimeScale(c.timeScale);
        world->Frames(30);
        EXPECT_NEAR(X(), c.x, kEps);
        // The time scale is global, so it is put back before the frame below and the next case.
        // The check above does not leave the loop on failure, so this line is still reached.
        Time::SetTimeScale(1);
        Destroy(go);
        world->Frames(1);
    }
}

TEST_F(AnimatorTest, EnablingStartsOverInTheDefaultStateUnlessPlayWasAskedMeanwhile) {
    ctrl->AddState("Idle", Slide("Idle", 1.0f, true));
    ctrl->AddState("Slide", Slide("Slide", 1.0f, false));
    Make();
    anim->Play("Slide");
    world->Frames(30);
    // Slide is halfway through here; enabling again must drop that and begin Idle at 0.
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_NEAR(Info().normalizedTime, 0, kEps);

    // Asked while the object is inactive: taken up when it becomes active.
    go->SetActive(false);
    EXPECT_TRUE(anim->Play("Slide", -1, 0.5f));
    // Time must not pass for the request while the object is inactive: x is expected at exactly
    // the asked half, 5, afterwards. The request also has to win over the default state, Idle.
    world->Frames(10);
    go->SetActive(true);
    EXPECT_TRUE(Info().IsName("Slide"));
    EXPECT_NEAR(X(), 5, kEps);

    // Kept across a disable when asked to.
    anim->SetKeepAnimatorStateOnDisable(true);
    // Moves Slide from 0.5 to 0.75. If the 30 disabled frames below counted, the time would end at
    // 1.25 instead.
    world->Frames(15);
    anim->SetEnabled(false);
    world->Frames(30);  // a disabled animator does not run
    anim->SetEnabled(true);
    EXPECT_TRUE(Info().IsName("Slide"));
    EXPECT_NEAR(Info().normalizedTime, 0.75f, kEps);
}

TEST_F(AnimatorTest, NonLoopingStateMovesOnToItsNextStateCarryingTheOverflow) {
    // The next state is given by name, so it may be one that is added only afterwards.
    ctrl->AddState("Open", Slide("Open", 0.5f, false)).next = "Idle";
    ctrl->AddState("Idle", Slide("Idle", 1.0f, true));
    Make();
    world->Frames(36);  // 0.6 s
    EXPECT_TRUE(Info().IsName("Idle"));
    // Open ends at 0.5 s, and the 0.1 s left over goes into the one-second Idle. If the overflow
    // were dropped, Idle would lag behind the clock.
    EXPECT_NEAR(Info().normalizedTime, 0.1f, kEps);
}

}  // namespace
