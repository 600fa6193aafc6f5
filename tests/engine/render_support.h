// Render tests' helpers: a fresh world drawing headless at a small size, and comparison of a
// frame with a stored reference picture in tests/fixtures/render/.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessWorld.h"

namespace engine {
class Camera;
}

namespace render_test {

// The scene's main camera, looking at the origin from the front, clearing to `background`.
engine::Camera* MakeCamera(float orthographicSize, engine::Color background);

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;
    std::unique_ptr<testing_support::HeadlessWorld> world;
    void SetUp() override;
    void TearDown() override;
};

// Within 8/255 per channel on all but 0.5% of the pixels. A missing reference is written from
// `actual` and the check fails saying so; on a mismatch both pictures are kept under
// render-failures/ in the working folder and their paths printed.
::testing::AssertionResult MatchesReference(const engine::Renderer::Pixels& actual, const std::string& name);

}  // namespace render_test
