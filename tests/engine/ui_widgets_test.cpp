// Button listeners, toggles and toggle groups.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

using WidgetTest = WorldTest;

// Covers both kinds of listener on one onClick event: persistent ones, which survive
// RemoveAllListeners(), and run-time ones, which do not.
TEST_F(WidgetTest, RemovingRunTimeListenersKeepsTheOnesTheSceneWired) {
    Button* b = GameObject::CreateUI("Yes")->AddComponent<Button>();
    std::vector<std::string> calls;
    b->onClick.AddPersistentListener([&] { calls.push_back("scene"); });
    b->onClick.AddListener([&] { calls.push_back("code 1"); });
    // AddListener() returns an id, kept here because RemoveListener() takes that id to drop this
    // one callback and leave "code 1" in place.
    int second = b->onClick.AddListener([&] { calls.push_back("code 2"); });
    b->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code 1", "code 2"}));

    calls.clear();
    b->onClick.RemoveListener(second);
    b->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code 1"}));

    // What the consent popup does to its YES button: replace the code's listener, keep the scene's.
    calls.clear();
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { calls.push_back("replaced"); });
    b->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "replaced"}));
    // Only the persistent listener is counted: "replaced" is attached as well, yet the count is 1.
    EXPECT_EQ(b->onClick.GetPersistentEventCount(), 1);
}

TEST_F(WidgetTest, ButtonIgnoresPressesWhileNotInteractableAndListenersThatThrowAreContained) {
    GameObject* panel = GameObject::CreateUI("Panel");
    GameObject* go = GameObject::CreateUI("Ok", panel->transform());
    auto* image = go->AddComponent<Image>();
    Button* b = go->AddComponent<Button>();
    EXPECT_EQ(b->targetGraphic.get(), image);
    int clicks = 0;
    // The throwing listener goes first, so clicks reaching 1 proves that its exception neither
    // leaves Press() nor stops the listeners after it.
    b->onClick.AddListener([] { throw std::runtime_error("boom"); });
    b->onClick.AddListener([&] { ++clicks; });
    b->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "boom"));

    b->SetInteractable(false);
    b->Press();
    EXPECT_EQ(image->tintColor, b->colors.disabledColor);
    b->SetInteractable(true);
    // The button's own flag is on again, so this press is refused because of the CanvasGroup on
    // its parent alone.
    panel->AddComponent<CanvasGroup>()->interactable = false;
    b->Press();
    b->SetEnabled(false);
    b->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ToggleNotifiesOnlyRealChanges) {
    GameObject* go = GameObject::CreateUI("Sound");
    Toggle* t = go->AddComponent<Toggle>();
    GameObject* mark = GameObject::CreateUI("Checkmark", go->transform());
    t->graphic = Ref<Graphic>(mark->AddComponent<Image>());
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    t->SetIsOnWithoutNotify(true);  // how a popup shows the stored value before wiring
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(t->graphic->rendererAlpha, 1);
    // The toggle is already on, so this records nothing. The next call is the first real change,
    // and the repeated SetIsOn(false) adds nothing either.
    t->SetIsOn(true);
    t->SetIsOn(false);
    t->SetIsOn(false);
    PointerEventData tap;
    // A tap flips the current state, here from off to on, which gives the closing true in seen and
    // brings the checkmark's alpha back to 1.
    t->OnPointerClick(tap);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(t->graphic->rendererAlpha, 1);
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    GameObject* root = GameObject::CreateUI("Tabs");
    auto* group = root->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        Toggle* t = GameObject::CreateUI("Tab", root->transform())->AddComponent<Toggle>();
        // The index is copied, since the loop variable is gone by the time a listener runs; the
        // log is shared by reference so that the order across tabs is kept.
        t->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t->SetGroup(group);
        tabs.push_back(t);
    }
    tabs[0]->SetIsOn(true);
    tabs[2]->SetIsOn(true);
    EXPECT_FALSE(tabs[0]->isOn());
    // Turning tab 2 on switches tab 0 off first, so "0-" comes before "2+". Tab 1 never changes
    // and joining the group logs nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
    tabs[2]->SetIsOn(false);  // the last one on cannot be switched off
    EXPECT_TRUE(tabs[2]->isOn());
    // With this set, the same call that was refused above goes through, and the group may be left
    // with no toggle on.
    group->allowSwitchOff = true;
    tabs[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
