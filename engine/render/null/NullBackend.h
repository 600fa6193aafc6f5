// The back end that draws nothing: logic runs without pixels.
#pragma once

#include <memory>

#include "engine/render/DrawList.h"

namespace engine {

std::unique_ptr<RenderBackend> CreateNullBackend(int width, int height);

}  // namespace engine
