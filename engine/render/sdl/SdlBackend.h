// SDL2 back ends: a window (accelerated renderer where one exists, else software) and a
// headless software renderer drawing onto a surface with no display at all.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"

struct SDL_Window;

namespace engine::sdl {

// Drawing onto an SDL_Surface: the back end's own quad fill for axis-aligned quads, SDL's
// software renderer for meshes. With a window it presents by copying into the window surface.
std::unique_ptr<RenderBackend> CreateSoftware(int width, int height, SDL_Window* window = nullptr);

// The window's accelerated drawing onto a target texture in a hidden window, read back like the
// software frame; needs a video driver with an accelerated renderer (the offscreen one does).
std::unique_ptr<RenderBackend> CreateAcceleratedOffscreen(int width, int height);

// A resizable portrait window keeping the phone's aspect with letterboxing.
class Window {
public:
    // Opens the window at `width` x `height` pixels of game screen (shrunk to fit the display).
    // Null with the reason in `error` when it cannot.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
    ~Window();
    SDL_Window* handle() const { return m_window; }
    RenderBackend& backend() { return *m_backend; }
    bool accelerated() const { return m_accelerated; }
    // The letterboxed game area in window pixels.
    PixelRect area() const { return m_area; }
    // Recomputes the area after a size change; true when the game screen size changed.
    bool Relayout();
    // Window points to game-screen pixels, origin at the bottom-left.
    void ToScreen(int wx, int wy, float& sx, float& sy) const;

private:
    Window() = default;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<RenderBackend> m_backend;
    bool m_accelerated = false;
    PixelRect m_area;
    float m_aspect = 750.0f / 1334.0f;
};

// Uploaded-copy bookkeeping shared by the SDL back ends.
void InvalidateTextureCopies();

}  // namespace engine::sdl
