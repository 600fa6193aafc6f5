// Reference-picture comparison for render tests.
#include "render_support.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace render_test {

namespace fs = std::filesystem;

// Standing at z = -10 keeps things drawn at z = 0 and beyond in front of the camera. The component
// belongs to the new object; the pointer is returned only for further settings.
engine::Camera* MakeCamera(float orthographicSize, engine::Color background) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = orthographicSize;
    cam->backgroundColor = background;
    return cam;
}

// The world comes first because the renderer starts inside it. A failed Init is fatal, and
// googletest then skips the test body.
void RenderTest::SetUp() {
    world = std::make_unique<testing_support::HeadlessWorld>();
    ASSERT_TRUE(engine::Renderer::Init(engine::Renderer::Mode::Headless, kWidth, kHeight));
}

// Undoes SetUp in reverse, so the renderer shuts down while the world still exists. The screen
// size is set through a static call and outlives the fixture, so it is put back for whichever test
// runs next.
void RenderTest::TearDown() {
    engine::Renderer::Shutdown();
    world.reset();
    engine::Application::SetScreenSize(750, 1334);
}

namespace {
// Returns false with `out` untouched if the file can't be decoded or converted. RGBA32 fixes the
// byte order in memory as R, G, B, A, whatever format the PNG was stored in.
bool Load(const fs::path& p, engine::Renderer::Pixels& out) {
    SDL_Surface* raw = IMG_Load(p.string().c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h);
    // Copied row by row because a surface's pitch may be larger than its width times 4; one block
    // copy would then shift every row after the first.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * s->w, static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}
}  // namespace

::testing::AssertionResult MatchesReference(const engine::Renderer::Pixels& actual, const std::string& name) {
    if (actual.empty()) return ::testing::AssertionFailure() << "no frame was drawn";
    fs::path ref = fs::path(QP_TEST_DIR) / "fixtures" / "render" / (name + ".png");
    // Fails even though the picture was just written, so a new reference can't pass unseen. The
    // next run finds the file and compares with it.
    if (!fs::exists(ref)) {
        fs::create_directories(ref.parent_path());
        engine::Renderer::SavePNG(actual, ref.string());
        return ::testing::AssertionFailure() << "reference created: " << ref.string()
                                             << " (look at it, then commit it)";
    }
    engine::Renderer::Pixels expected;
    if (!Load(ref, expected)) return ::testing::AssertionFailure() << "reference unreadable: " << ref.string();
    size_t bad = 0;
    int worst = 0;
    // Pixels are compared by index, so with different sizes the loop would pair unrelated pixels
    // or read past the end of `expected`.
    bool sized = expected.width == actual.width && expected.height == actual.height;
    if (sized) {
        // A pixel is judged by its worst channel, alpha included: 120 against 128 gives 8 and
        // passes, 120 against 129 gives 9 and counts as bad.
        for (size_t i = 0; i < actual.rgba.size(); ++i) {
            uint32_t a = actual.rgba[i], e = expected.rgba[i];
            int d = 0;
            for (int k = 0; k < 32; k += 8)
                d = std::max(d, std::abs(static_cast<int>((a >> k) & 255) - static_cast<int>((e >> k) & 255)));
            worst = std::max(worst, d);
            if (d > 8) ++bad;
        }
        // Whole-number form of the 0.5% limit: a 240 x 320 frame has 76,800 pixels, so 384 bad
        // ones pass and 385 fail.
        if (bad * 200 <= actual.rgba.size()) return ::testing::AssertionSuccess();
    }
    fs::path out = fs::current_path() / "render-failures";
    fs::create_directories(out);
    fs::path got = out / (name + ".actual.png"), want = out / (name + ".expected.png");
    engine::Renderer::SavePNG(actual, got.string());
    // Without overwrite_existing the copy would throw when an earlier failure had left a file of
    // this name.
    fs::copy_file(ref, want, fs::copy_options::overwrite_existing);
    auto r = ::testing::AssertionFailure();
    if (!sized)
        r << "size " << actual.width << "x" << actual.height << " differs from the reference's " << expected.width
          << "x" << expected.height;
    else
        r << bad << " of " << actual.rgba.size() << " pixels differ by more than 8 (worst " << worst << ")";
    return r << "; actual: " << got.string() << ", expected: " << want.string();
}

}  // namespace render_test
