// Colour, alpha and sprite tracks reaching the engine's own images, texts, canvas groups and sprites.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "support/HeadlessWorld.h"

#if __has_include("engine/ui/Image.h") && __has_include("engine/ui/Text.h") && \
    __has_include("engine/ui/CanvasGroup.h")
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#define QP_TEST_UI 1
#endif
#if __has_include("engine/render/SpriteRenderer.h")
#include "engine/render/SpriteRenderer.h"
#define QP_TEST_SPRITES 1
#endif

using namespace engine;
using testing_support::WorldTest;

namespace {

// Holds two sprites that differ in identity alone, since both cut the same rectangle from one 1x1
// texture. The tests therefore compare sprite addresses rather than anything drawn.
class BuiltinBindingsTest : public WorldTest {
protected:
    // Declared before the sprites, which keep its address, so it is destroyed after them.
    Texture tex{"t", 1, 1, {0xffffffffu}};
    Sprite open{"open", &tex, {0, 0, 1, 1}};
    Sprite shut{"shut", &tex, {0, 0, 1, 1}};

    // At 0.5 s: colour halfway from red to blue, alpha 0.5 and the second sprite.
    std::shared_ptr<AnimatorController> Controller(const std::string& path) {
        auto clip = std::make_shared<AnimationClip>("Look", 1.0f, false);
        clip->AddTrack(path, AnimProperty::Color).Key(0, Color{1, 0, 0, 1}).Key(1, Color{0, 0, 1, 1});
        clip->AddTrack(path, AnimProperty::Alpha).Key(0, 1.0f).Key(1, 0.0f);
        // The second key sits exactly where the tests sample, at 0.5 s, so a key must take effect
        // on its own time and not a frame later.
        clip->AddTrack(path, AnimProperty::Sprite).Key(0, Ref<Sprite>(&open)).Key(0.5f, Ref<Sprite>(&shut));
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddState("Look", clip);
        return ctrl;
    }
};

#ifdef QP_TEST_UI
TEST_F(BuiltinBindingsTest, ImagesTextsAndCanvasGroups) {
    GameObject* root = GameObject::CreateUI("Popup");
    Image* image = GameObject::CreateUI("Icon", root->transform())->AddComponent<Image>();
    Text* text = GameObject::CreateUI("Label", root->transform())->AddComponent<Text>();
    GameObject* panel = GameObject::CreateUI("Panel", root->transform());
    Image* panelImage = panel->AddComponent<Image>();
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();

    auto ctrl = Controller("Icon");
    // FindClip hands back the clip the controller plays, so tracks added here count. They go in
    // before the Animator receives the controller.
    auto clip = ctrl->FindClip("Look");
    clip->AddTrack("Label", AnimProperty::Color).Key(0, Color{0, 1, 0, 1});
    clip->AddTrack("Panel", AnimProperty::Alpha).Key(0, 0.25f);
    root->AddComponent<Animator>()->SetRuntimeAnimatorController(ctrl);
    // Thirty frames make 0.5 s. Red runs 1 to 0 and blue 0 to 1, so both read 0.5. The colour keys
    // hold alpha at 1, so an alpha of 0.5 can come from the Alpha track alone.
    world->Frames(30);

    EXPECT_NEAR(image->color.r, 0.5f, 1e-3);
    EXPECT_NEAR(image->color.b, 0.5f, 1e-3);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3);  // no group on the icon: alpha goes to its colour
    EXPECT_EQ(image->sprite.get(), &shut);
    EXPECT_EQ(text->color, (Color{0, 1, 0, 1}));
    // A group fades its object through itself alone.
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    // The panel has both an image and a group. The group takes the alpha, and the image's own
    // colour must stay opaque or the fade would apply twice.
    EXPECT_FLOAT_EQ(panelImage->color.a, 1);
}
#endif

#ifdef QP_TEST_SPRITES
TEST_F(BuiltinBindingsTest, SpriteRenderers) {
    GameObject* cat = GameObject::Create("Cat");
    auto* r = GameObject::Create("Body", cat->transform())->AddComponent<SpriteRenderer>();
    cat->AddComponent<Animator>()->SetRuntimeAnimatorController(Controller("Body"));
    // No frame has run yet: setting the controller already applies the pose at time 0.
    EXPECT_EQ(r->sprite.get(), &open);
    world->Frames(30);
    EXPECT_EQ(r->sprite.get(), &shut);
    EXPECT_NEAR(r->color.r, 0.5f, 1e-3);
    EXPECT_NEAR(r->color.a, 0.5f, 1e-3);
}
#endif

}  // namespace
