// The singleton base and the popup holder.
#include <gtest/gtest.h>

#include "Quillvane/QVAutoLoader.h"
#include "Quillvane/QVSingleton.h"
#include "engine/core/Scene.h"
#include "engine/loop/Player.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;

// Runs the singleton base and the popup holder in a headless world and checks which object a
// caller ends up with. The manager tests read Instance() with nothing in the scene, with a placed
// instance, with a registered prefab and after a quit, and count components to show that no
// duplicate remains. The holder tests build an inactive holder, enable it and look at its child.
// Destroy takes effect at the end of a frame, so a test that expects a removal runs a frame first.
class SoloManager : public QVSingleton<SoloManager> {
public:
    int awakes = 0;
    int fromTemplate = 0;
    void Awake() override {
        // The override replaces the base step, so the base runs only through this call.
        QVSingleton<SoloManager>::Awake();
        ++awakes;
    }
};

class TemplatedManager : public QVSingleton<TemplatedManager> {
public:
    // Zero unless a prefab builder sets it, which tells a clone from a freshly made object.
    int value = 0;
};

class Unrelated : public Behaviour {};

namespace {

class SingletonTest : public WorldTest {};

TEST_F(SingletonTest, CreatedOnFirstReadOnceAndKeptAcrossLoads) {
    EXPECT_TRUE(SoloManager::IsNull());
    SoloManager* a = SoloManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(SoloManager::IsNull());
    EXPECT_EQ(a->gameObject()->name(), "SoloManager");
    EXPECT_EQ(SoloManager::Instance(), a);
    // The second read neither built nor woke anything: the count is still 1.
    EXPECT_EQ(a->awakes, 1);
    EXPECT_EQ(a->gameObject()->scene(), SceneManager::KeptScene());
    SceneManager::Register("Other", [](Scene&) {});
    SceneManager::LoadScene("Other");
    EXPECT_EQ(SoloManager::Instance(), a);
    EXPECT_EQ(FindObjectsOfType<SoloManager>().size(), 1u);
}

TEST_F(SingletonTest, AnInstanceStandingInTheSceneIsAdoptedAndALaterDuplicateRemovesItself) {
    SceneManager::Register("WithManager", [](Scene&) { GameObject::Create("Placed")->AddComponent<SoloManager>(); });
    SceneManager::LoadScene("WithManager");
    SoloManager* first = SoloManager::Instance();
    EXPECT_EQ(first->gameObject()->name(), "Placed");
    EXPECT_EQ(FindObjectsOfType<SoloManager>().size(), 1u);
    // A second scene holding one too: the newcomer destroys its own object at creation.
    SceneManager::LoadScene("WithManager");
    world->Frames(1);
    // `first` dates from the first load, so an adopted instance is also kept when its scene is
    // replaced.
    EXPECT_EQ(SoloManager::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<SoloManager>().size(), 1u);
}

// Reads the manager from its own creation step, before the manager's creation step has run.
class EarlyReader : public Behaviour {
public:
    SoloManager* seen = nullptr;
    void Awake() override { seen = SoloManager::Instance(); }
};

TEST_F(SingletonTest, FoundBeforeItsCreationStepRanStaysTheOne) {
    SceneManager::Register("ReaderFirst", [](Scene&) {
        // The reader goes in first so that its Awake comes before the manager's, yet it must still
        // find the placed object rather than make one.
        GameObject::Create("Reader")->AddComponent<EarlyReader>();
        GameObject::Create("Placed")->AddComponent<SoloManager>();
    });
    SceneManager::LoadScene("ReaderFirst");
    world->Frames(1);
    SoloManager* m = SoloManager::Instance();
    EXPECT_EQ(m->gameObject()->name(), "Placed");
    EXPECT_EQ(FindObjectOfType<EarlyReader>()->seen, m);
    // Being found early must not make the manager's own later Awake treat it as a duplicate, nor
    // run that step twice.
    EXPECT_EQ(m->awakes, 1);
    EXPECT_EQ(FindObjectsOfType<SoloManager>().size(), 1u);
}

TEST_F(SingletonTest, TemplateIsClonedWhenPresentAndIgnoredWithoutTheComponent) {
    Resources::RegisterPrefab("QVSingleton/TemplatedManager", [](GameObject& root) {
        root.AddComponent<TemplatedManager>()->value = 42;
    });
    EXPECT_EQ(TemplatedManager::Instance()->value, 42);
    Resources::Unregister("QVSingleton/TemplatedManager");
}

TEST_F(SingletonTest, TemplateWithoutTheComponentIsLeftAloneAndAFreshObjectIsMade) {
    Resources::RegisterPrefab("QVSingleton/SoloManager", [](GameObject& root) { root.AddComponent<Unrelated>(); });
    SoloManager* s = SoloManager::Instance();
    // The clone offers no manager, so the read falls back to a new object named after the class.
    EXPECT_EQ(s->gameObject()->name(), "SoloManager");
    EXPECT_NE(FindObjectOfType<Unrelated>(), nullptr);  // the clone stays in the scene
    Resources::Unregister("QVSingleton/SoloManager");
}

TEST_F(SingletonTest, QuitClearsTheInstanceAndALaterReadBuildsAnother) {
    SoloManager* a = SoloManager::Instance();
    Ref<SoloManager> old(a);
    Player::NotifyQuit();
    EXPECT_TRUE(SoloManager::IsNull());
    EXPECT_TRUE(old);  // only the reference was cleared
    // Shutdown takes the objects down afterwards; a read during it builds a new instance.
    DestroyImmediate(a->gameObject());
    SoloManager* b = SoloManager::Instance();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(SoloManager::IsNull());
    EXPECT_EQ(b->awakes, 1);
}

TEST_F(SingletonTest, IsNullWhenTheObjectWasDestroyed) {
    SoloManager* a = SoloManager::Instance();
    Destroy(a->gameObject());
    // Destroy only marks the object; until the frame ends it still counts as present.
    EXPECT_FALSE(SoloManager::IsNull());
    world->Frames(1);
    EXPECT_TRUE(SoloManager::IsNull());
}

// --- the popup holder ---

class HolderTest : public WorldTest {
protected:
    // Starts with values the holder has to change: half scale, and vertical offsets 30 and -40
    // that shrink the popup inside its parent.
    Prefab uiPopup{"Popup", [](GameObject& root) {
                       RectTransform* rt = root.rectTransform();
                       rt->SetAnchors({0, 0}, {1, 1});
                       rt->SetOffsetMin({12, 30});
                       rt->SetOffsetMax({-12, -40});
                       root.transform()->SetLocalScale({0.5f, 0.5f, 1});
                   },
                   true};
    Prefab plain{"Plain", [](GameObject& root) {
                     root.transform()->SetLocalPosition({3, 4, 5});
                     root.transform()->SetLocalRotation(30);
                 }};
    QVAutoLoader* MakeHolder(const Prefab* prefab) {
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->rectTransform()->SetSizeDelta({750, 1334});
        GameObject* go = GameObject::CreateUI("Holder", canvas->transform());
        go->rectTransform()->SetAnchors({0, 0}, {1, 1});
        go->rectTransform()->SetSizeDelta({0, 0});
        // Inactive before the component is added, so enabling does not happen until
        // templateForLoad is set. On an active object the holder would be enabled with no
        // template.
        go->SetActive(false);
        auto* h = go->AddComponent<QVAutoLoader>();
        h->templateForLoad = const_cast<Prefab*>(prefab);
        return h;
    }
};

TEST_F(HolderTest, EachEnablingBuildsAFreshPopupAndDisablingDropsItAtTheFrameEnd) {
    QVAutoLoader* h = MakeHolder(&uiPopup);
    h->gameObject()->SetActive(true);
    Ref<GameObject> first = h->child;
    ASSERT_TRUE(first);  // ready when the enabling call returns
    EXPECT_EQ(first->parent(), h->gameObject());
    h->gameObject()->SetActive(true);  // already enabled: same popup
    EXPECT_EQ(h->child, first);
    h->gameObject()->SetActive(false);
    EXPECT_TRUE(first);
    // Enabled again within the same frame: the old popup is still waiting for removal, so the
    // holder must build a new one and not reuse it.
    h->gameObject()->SetActive(true);
    Ref<GameObject> second = h->child;
    EXPECT_NE(second, first);
    world->Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST_F(HolderTest, UiPopupFillsItsAnchorsVerticallyAndKeepsItsHorizontalOffsets) {
    QVAutoLoader* h = MakeHolder(&uiPopup);
    h->gameObject()->SetActive(true);
    RectTransform* rt = h->child->rectTransform();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->localScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(rt->offsetMin().y, 0);
    EXPECT_FLOAT_EQ(rt->offsetMax().y, 0);
    // With the prefab's own offsets the height would be 1334 - 30 - 40 = 1264; with both vertical
    // offsets at zero it is the full 1334.
    EXPECT_FLOAT_EQ(rt->rect().height, 1334);
    EXPECT_FLOAT_EQ(rt->localRotation(), 0);
}

TEST_F(HolderTest, PlainTemplateIsPlacedByScalePositionAndRotation) {
    QVAutoLoader* h = MakeHolder(&plain);
    h->gameObject()->SetActive(true);
    Transform* t = h->child->transform();
    EXPECT_EQ(t->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(t->localRotation(), 0);
    EXPECT_EQ(t->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(HolderTest, WithoutATemplateNothingIsBuilt) {
    QVAutoLoader* h = MakeHolder(nullptr);
    h->gameObject()->SetActive(true);
    // A null template is accepted: enabling goes through and child stays empty.
    EXPECT_FALSE(h->child);
}

}  // namespace
