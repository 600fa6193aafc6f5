// A hidden window is the phone's background: the pause reaches the game, then no frame runs and
// no game time passes until the window shows again; a focus loss alone keeps the frames going.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "support/HeadlessWorld.h"

namespace {

using namespace engine;

class Watcher : public Behaviour {
public:
    int updates = 0;
    std::vector<bool> pauses;
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class Suspend : public testing_support::WorldTest {};

TEST_F(Suspend, NoFrameRunsWhileHiddenAndTheTimeAwayIsNotCounted) {
    auto* w = GameObject::Create("Watcher")->AddComponent<Watcher>();
    world->Frames(2);
    const int before = w->updates;
    Player::InjectPause(true);
    EXPECT_TRUE(Player::StepUnlessSuspended()) << "the frame that delivers the pause runs";
    EXPECT_EQ(w->pauses, std::vector<bool>{true});
    EXPECT_TRUE(Player::suspended());
    const float time = Time::time();
    const int updates = w->updates;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(Player::StepUnlessSuspended());
    EXPECT_EQ(w->updates, updates);
    EXPECT_FLOAT_EQ(Time::time(), time);

    Player::InjectPause(false);
    EXPECT_TRUE(Player::StepUnlessSuspended());
    EXPECT_EQ(w->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(w->updates, updates + 1);
    EXPECT_LE(Time::time() - time, 0.05f) << "one frame's time, not the hundred frames away";
    EXPECT_GT(w->updates, before);
}

TEST_F(Suspend, AFocusLossAloneKeepsTheFramesGoing) {
    auto* w = GameObject::Create("Watcher")->AddComponent<Watcher>();
    world->Frames(1);
    Player::InjectFocus(false);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Player::StepUnlessSuspended());
    EXPECT_FALSE(Player::suspended());
    EXPECT_TRUE(w->pauses.empty());
}

}  // namespace
