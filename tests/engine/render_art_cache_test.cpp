// Art is rasterised when first drawn, not when loaded; a back end's copy lets the pixels go, and
// they come back the same when needed again.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/ArtCache.h"
#include "render_support.h"

using namespace engine;

namespace {

class ArtCache : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->SetPosition({0, 0, -10});
        go->SetTag("MainCamera");
        go->AddComponent<Camera>()->orthographicSize = 5;
    }
};

TEST_F(ArtCache, ArtIsRasterisedOnItsFirstDrawAndLetGoOnceUploaded) {
    const uint64_t before = Texture::sourcedMakes();
    Sprite* panel = Sprites::Load("panel_light");
    ASSERT_NE(panel, nullptr);
    Texture* t = panel->texture();
    EXPECT_FALSE(t->pixelsMade()) << "loading cuts the sprite only";
    EXPECT_EQ(Texture::sourcedMakes(), before);
    EXPECT_GT(t->width(), 0);
    EXPECT_EQ(panel->rect().width, static_cast<float>(t->width()));

    // Drawn: rasterised once, and no second copy kept beside the back end's.
    GameObject* go = GameObject::Create("Panel");
    go->AddComponent<SpriteRenderer>()->sprite = panel;
    Renderer::SetDrawEveryFrame(true);
    world->Frames(2);
    EXPECT_EQ(Texture::sourcedMakes(), before + 1) << "the second frame reuses the upload";
    EXPECT_FALSE(t->pixelsMade());
    const Renderer::Pixels first = Renderer::CapturePixels();

    // Made again on demand: the same pixels, and no new version (the upload stays valid).
    const uint64_t version = t->version();
    const std::vector<uint32_t> again = t->pixels();
    ASSERT_EQ(again.size(), static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()));
    t->ReleasePixels();
    EXPECT_EQ(t->pixels(), again);
    EXPECT_EQ(t->version(), version);
    world->Frames(1);
    EXPECT_EQ(Renderer::CapturePixels().rgba, first.rgba);
}

TEST_F(ArtCache, EditedPixelsAreKeptAndTexturesWithoutASourceKeepTheirs) {
    Sprite* cat = Sprites::Load("cat_idle");
    ASSERT_NE(cat, nullptr);
    Texture* t = cat->texture();
    t->mutablePixels()[0] = 0xFF0000FFu;
    t->ReleasePixels();
    EXPECT_TRUE(t->pixelsMade()) << "an edit is the texture's own now";
    EXPECT_EQ(t->pixels()[0], 0xFF0000FFu);
    EXPECT_FALSE(t->hasSource());

    Texture* plain = Textures::FromPixels("art-cache-plain", 2, 1, {1u, 2u});
    plain->ReleasePixels();
    EXPECT_EQ(plain->pixels(), (std::vector<uint32_t>{1u, 2u}));
}

// A back end's copy of art not drawn for a while goes once the copies pass their budget, and the
// art comes back the same when drawn again; art on screen stays, however far over the budget.
TEST_F(ArtCache, CopiesOfArtNotDrawnForAWhileGoUnderTheBudget) {
    struct KeepBudget {
        size_t was = sdl::ArtCache::budget();
        ~KeepBudget() { sdl::ArtCache::SetBudget(was); }
    } keep;
    auto place = [](const char* art, float x) {
        GameObject* go = GameObject::Create(art);
        go->transform()->SetPosition({x, 0, 0});
        go->AddComponent<SpriteRenderer>()->sprite = Sprites::Load(art);
        return go;
    };
    GameObject* burst = place("coin_burst", -2);
    place("panel_light", 2);
    auto copyBytes = [](const char* art) {
        auto* e = dynamic_cast<sdl::ArtCache::Entry*>(Sprites::Load(art)->texture()->backend.get());
        return e ? e->bytes() : 0;
    };
    Renderer::SetDrawEveryFrame(true);
    world->Frames(2);
    const Renderer::Pixels first = Renderer::CapturePixels();
    ASSERT_GT(copyBytes("coin_burst"), 0u);

    sdl::ArtCache::SetBudget(0);
    burst->SetActive(false);
    const uint64_t makes = Texture::sourcedMakes();
    world->Frames(static_cast<int>(sdl::ArtCache::kIdleFrames) / 2);
    EXPECT_GT(copyBytes("coin_burst"), 0u) << "not idle long enough yet";
    world->Frames(static_cast<int>(sdl::ArtCache::kIdleFrames));
    EXPECT_EQ(copyBytes("coin_burst"), 0u) << "idle and over the budget: let go";
    EXPECT_GT(copyBytes("panel_light"), 0u) << "on screen: kept";
    EXPECT_EQ(Texture::sourcedMakes(), makes) << "nothing on screen was made again";

    burst->SetActive(true);
    world->Frames(1);
    EXPECT_EQ(Texture::sourcedMakes(), makes + 1) << "the burst rasterised again when drawn";
    EXPECT_EQ(Renderer::CapturePixels().rgba, first.rgba);
}

}  // namespace
