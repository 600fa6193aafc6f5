// Order of the lifecycle steps, activity, deferred destruction and weak references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Every Probe appends to this one list in call order, so a test can compare the order of steps
// across objects as well as within one. AddComponent builds probes without arguments, which is why
// they reach the list as a global. It outlives each test: SetUp empties it, and Take() empties it
// on reading, so an expectation covers only what happened since the previous Take().
std::vector<std::string> g_events;

// Records every step it receives as "<name>.<Step>".
class Probe : public Behaviour {
public:
    // Fallback for Label(), used when the probe has no game object to take a name from.
    std::string label = "?";
    void Awake() override { g_events.push_back(Label() + ".Awake"); }
    void OnEnable() override { g_events.push_back(Label() + ".OnEnable"); }
    void Start() override { g_events.push_back(Label() + ".Start"); }
    void Update() override { g_events.push_back(Label() + ".Update"); }
    void OnDisable() override { g_events.push_back(Label() + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(Label() + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { g_events.push_back(Label() + (f ? ".Focus" : ".Blur")); }
    // Reads the name at each step instead of storing it, so the prefix is the object's name at the
    // moment the step ran.
    std::string Label() const { return gameObject() ? gameObject()->name() : label; }
};

class LifecycleTest : public WorldTest {
protected:
    // The base runs first because it prepares the world; clearing afterwards also drops steps left
    // by an earlier test.
    void SetUp() override {
        WorldTest::SetUp();
        g_events.clear();
    }
    // Copies before clearing. Several tests call it and ignore the result, just to discard the
    // steps caused by their own setup.
    std::vector<std::string> Take() {
        auto e = g_events;
        g_events.clear();
        return e;
    }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, AddComponentRunsCreationAndEnablingInsideTheCallThenStartNextFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    // Start comes right before the first Update, in the same frame. The frame after that shows
    // Update alone, so Start runs once.
    world->Frames(1);
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update"}));
    world->Frames(1);
    EXPECT_EQ(Take(), (V{"a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForItsFirstActivation) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    // Frames pass while the object is inactive, to show that waiting alone does not wake the
    // component; only the activation below does.
    world->Frames(2);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (V{"a.OnDisable"}));
    go->SetActive(true);  // no second Awake
    EXPECT_EQ(Take(), (V{"a.OnEnable"}));
}

TEST_F(LifecycleTest, SetActiveRunsOnlyWhereEffectiveActivityChanges) {
    GameObject* p = GameObject::Create("p");
    GameObject* c1 = GameObject::Create("c1", p->transform());
    GameObject* c2 = GameObject::Create("c2", p->transform());
    // c2 is switched off by itself, so its effective activity is false whether p is on or off.
    // Toggling p therefore gives c2 no step, and even its Awake waits until c2 itself is activated
    // under an active p.
    c2->SetActive(false);
    p->AddComponent<Probe>();
    c1->AddComponent<Probe>();
    c2->AddComponent<Probe>();
    Take();
    p->SetActive(false);
    // The parent's step comes before the child's, for disabling as well as for enabling below.
    EXPECT_EQ(Take(), (V{"p.OnDisable", "c1.OnDisable"}));
    // activeInHierarchy includes the ancestors, while activeSelf is the object's own switch and is
    // untouched by p. That retained switch is what brings c1 back when p returns.
    EXPECT_FALSE(c1->activeInHierarchy());
    EXPECT_TRUE(c1->activeSelf());
    p->SetActive(true);
    EXPECT_EQ(Take(), (V{"p.OnEnable", "c1.OnEnable"}));
    c2->SetActive(true);
    EXPECT_EQ(Take(), (V{"c2.Awake", "c2.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrStart) {
    GameObject* go = GameObject::Create("g");
    go->SetActive(false);
    Probe* p = go->AddComponent<Probe>();
    // Disabled before the first activation, which separates the two conditions: Awake needs only
    // an active object, while OnEnable, Start and Update also need an enabled component.
    p->SetEnabled(false);
    go->SetActive(true);
    world->Frames(1);
    EXPECT_EQ(Take(), (V{"g.Awake"}));
    p->SetEnabled(true);
    world->Frames(1);
    // Covers both the SetEnabled call and the frame after it. Start was still owed from the
    // earlier frame and is delivered now, before Update.
    EXPECT_EQ(Take(), (V{"g.OnEnable", "g.Start", "g.Update"}));
}

TEST_F(LifecycleTest, StartIsSkippedWhenDestroyedBeforeTheFirstFrame) {
    GameObject* go = GameObject::Create("g");
    go->AddComponent<Probe>();
    DestroyImmediate(go);
    // Start is due in this frame, so running it proves that the pending Start went away with the
    // object. OnDisable still precedes OnDestroy, as the probe had been enabled.
    world->Frames(1);
    EXPECT_EQ(Take(), (V{"g.Awake", "g.OnEnable", "g.OnDisable", "g.OnDestroy"}));
}

TEST_F(LifecycleTest, TemplateIsBuiltWholeBeforeAnyCreationStep) {
    Prefab prefab("t", [](GameObject& root) {
        root.AddComponent<Probe>();
        GameObject* child = GameObject::Create("kid", root.transform());
        child->AddComponent<Probe>();
        // The tree is complete when the steps run, so a lookup from the root sees the child.
        EXPECT_TRUE(g_events.empty());
    });
    GameObject* clone = Instantiate(prefab);
    // Steps go object by object: the root gets Awake and OnEnable before the child gets its Awake.
    // The root carries the prefab's name, "t".
    EXPECT_EQ(Take(), (V{"t.Awake", "t.OnEnable", "kid.Awake", "kid.OnEnable"}));
    EXPECT_NE(clone->Find("kid"), nullptr);
}

TEST_F(LifecycleTest, TemplateUnderAnInactiveParentStaysAsleep) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    Prefab prefab("t", [](GameObject& root) { root.AddComponent<Probe>(); });
    // The clone is built under a parent that is already inactive, so it is never effectively
    // active and its steps wait for the parent's activation.
    Instantiate(prefab, parent->transform());
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"t.Awake", "t.OnEnable"}));
}

TEST_F(LifecycleTest, SceneLoadCreatesEveryObjectBeforeAnyAwake) {
    SceneManager::Register("Two", [](Scene&) {
        // Compares sizes instead of expecting an empty list, because this builder runs again on
        // the second load, when steps of the old objects may already be recorded.
        size_t before = g_events.size();
        GameObject* a = GameObject::Create("A");
        a->AddComponent<Probe>();
        GameObject* b = GameObject::Create("B");
        b->AddComponent<Probe>();
        EXPECT_EQ(g_events.size(), before);
    });
    SceneManager::LoadScene("Two");
    EXPECT_EQ(Take(), (V{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");
    // Loading again replaces the scene: the old objects disable and go.
    SceneManager::LoadScene("Two");
    // Each old object finishes OnDisable and OnDestroy before the next one begins, and all of them
    // are gone before the first new Awake.
    EXPECT_EQ(Take(), (V{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "A.Awake", "A.OnEnable",
                         "B.Awake", "B.OnEnable"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneLoads) {
    SceneManager::Register("Empty", [](Scene&) {});
    GameObject* keep = GameObject::Create("keep");
    keep->AddComponent<Probe>();
    GameObject* drop = GameObject::Create("drop");
    SceneManager::DontDestroyOnLoad(keep);
    // Both objects are watched through Ref because the raw drop pointer dangles after the load,
    // while a Ref then tests false.
    Ref<GameObject> keepRef(keep), dropRef(drop);
    SceneManager::LoadScene("Empty");
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    // A kept object belongs to a scene of its own that loads do not replace, and lookup by name
    // still reaches it there.
    EXPECT_EQ(keep->scene(), SceneManager::KeptScene());
    EXPECT_EQ(FindGameObject("keep"), keep);
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressAndActivatesAtTheEndOfAFrame) {
    bool built = false;
    SceneManager::Register("Big", [&](Scene&) { built = true; });
    auto op = SceneManager::LoadSceneAsync("Big");
    ASSERT_TRUE(op);
    float last = 0;
    int frames = 0;
    // The limit of 100 frames ends the loop even if the load never completes; the isDone check
    // after it then fails the test instead of hanging it.
    while (!op->isDone() && frames < 100) {
        world->Frames(1);
        ++frames;
        // While the load is pending, progress may not fall and may not pass 0.9. The value 1.0 is
        // reserved for the finished load, and is checked after the loop.
        if (!op->isDone()) {
            EXPECT_LE(op->progress(), 0.9f);
            EXPECT_GE(op->progress(), last);
            last = op->progress();
        }
    }
    EXPECT_TRUE(built);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    // At least two frames are needed, so the load may not complete within the first one.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Big");
}

TEST_F(LifecycleTest, AsyncLoadWaitsWhileActivationIsHeldBack) {
    SceneManager::Register("Held", [](Scene&) {});
    auto op = SceneManager::LoadSceneAsync("Held");
    // Set before any frame runs, so the load cannot activate first. Progress then stops at 0.9,
    // and one frame after the flag is released is enough to finish.
    op->allowSceneActivation = false;
    world->Frames(30);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    world->Frames(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("g");
    GameObject* child = GameObject::Create("c", go->transform());
    go->AddComponent<Probe>();
    Ref<GameObject> ref(go), childRef(child);
    world->Frames(1);
    Take();
    Destroy(go);
    EXPECT_TRUE(ref);  // still usable until the frame ends
    EXPECT_EQ(go->name(), "g");
    world->Frames(1);
    // The doomed object still gets its Update in this frame; the destruction steps follow it.
    EXPECT_EQ(Take(), (V{"g.Update", "g.OnDisable", "g.OnDestroy"}));
    EXPECT_FALSE(ref);
    // The child was never passed to Destroy itself and goes with its parent.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.get(), nullptr);
    // An absent Ref offers two ways to react: get() returns null, while access through the arrow
    // throws.
    EXPECT_THROW(ref->name(), MissingReferenceError);
    Destroy(ref);  // destroying an absent handle does nothing
    world->Frames(1);
}

TEST_F(LifecycleTest, DestroyWithADelayWaitsThatLong) {
    GameObject* go = GameObject::Create("g");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5);
    world->Seconds(0.4);
    EXPECT_TRUE(ref);
    // The two waits bracket the 0.5 s delay: 0.4 s in total is too early, 0.6 s is past it.
    world->Seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentDestroyRemovesOnlyThatComponent) {
    GameObject* go = GameObject::Create("g");
    Probe* p = go->AddComponent<Probe>();
    Ref<Probe> ref(p);
    Destroy(p);
    world->Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

// A behaviour whose destruction step destroys another object, and one that destroys its parent.
class Chain : public Behaviour {
public:
    // Held as a Ref, so get() yields null instead of a stale pointer if the target has already
    // gone.
    Ref<GameObject> other;
    void OnDestroy() override { DestroyImmediate(other.get()); }
};

TEST_F(LifecycleTest, DestructionStepsMayDestroyOtherObjectsSafely) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c", a->transform());
    a->AddComponent<Chain>()->other = b;
    c->AddComponent<Chain>()->other = a;  // the child destroys its own parent while it goes
    Ref<GameObject> ra(a), rb(b), rc(c);
    // Destroying a also takes its child c. The Chain on a destroys the unrelated b, and the Chain
    // on c asks for a again while a is already being destroyed. That nested request must neither
    // recurse endlessly nor destroy a twice, and all three Refs must end up empty.
    DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
}

TEST_F(LifecycleTest, RefsNeverConfuseANewObjectWithADestroyedOne) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    // Read before the destruction, since a may not be dereferenced afterwards. The id stays usable
    // as a plain number for the IsAlive check.
    uint64_t id = a->GetInstanceID();
    DestroyImmediate(a);
    GameObject* b = GameObject::Create("b");  // may reuse the memory and the slot
    EXPECT_FALSE(ra);
    EXPECT_NE(b->GetInstanceID(), id);
    EXPECT_FALSE(Object::IsAlive(id));
}

TEST_F(LifecycleTest, FocusGoesToActiveEnabledBehavioursOnly) {
    GameObject* on = GameObject::Create("on");
    on->AddComponent<Probe>();
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Probe>();
    off->SetActive(false);
    // Lets Start and the first Update pass, so that Take() discards them together with the
    // creation steps and the OnDisable of "off".
    world->Frames(1);
    Take();
    world->FocusLost();
    world->Frames(1);
    auto e = Take();
    ASSERT_FALSE(e.empty());
    // Being first in the list, the focus step comes before any other step of that frame, including
    // Update.
    EXPECT_EQ(e[0], "on.Blur");
    EXPECT_EQ(std::count(e.begin(), e.end(), "off.Blur"), 0);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateWaitForTheNextFrame) {
    struct Spawner : Behaviour {
        // Update runs every frame, so without this flag a new "late" object would appear in each
        // one and the second expectation would see extra steps.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            GameObject::Create("late")->AddComponent<Probe>();
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    world->Frames(1);  // Spawner starts and spawns; the new probe awakes but does not update yet
    EXPECT_EQ(Take(), (V{"late.Awake", "late.OnEnable"}));
    world->Frames(1);
    EXPECT_EQ(Take(), (V{"late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, HierarchyLookupsAndReparenting) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    leaf->AddComponent<Probe>();
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
    // The search goes below direct children: leaf is a grandchild of root.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), leaf->GetComponent<Probe>());
    // The upward search begins at the object itself, so leaf finds its own Transform before that
    // of mid.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
    EXPECT_EQ(FindObjectOfType<Probe>(), leaf->GetComponent<Probe>());
    mid->SetActive(false);
    // Searches skip inactive objects by default; passing true includes them. Leaf is inactive here
    // only through mid.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);

    root->transform()->SetLocalPosition({10, 0, 0});
    mid->transform()->SetLocalPosition({1, 2, 0});
    // The world position of leaf is 10 + 1 = 11 in x and 2 in y. Under root at (10, 0, 0), the
    // local position that preserves it is (1, 2, 0). An inactive mid still contributes its
    // transform.
    leaf->SetParent(root, true);  // keeps its world placement
    EXPECT_EQ(leaf->transform()->localPosition(), (Vec3{1, 2, 0}));
    // The local (1, 2, 0) is now read without a parent, so the world position jumps from (11, 2,
    // 0) to (1, 2, 0).
    leaf->SetParent(nullptr, false);  // keeps its local values
    EXPECT_EQ(leaf->transform()->position(), (Vec3{1, 2, 0}));
}

}  // namespace
