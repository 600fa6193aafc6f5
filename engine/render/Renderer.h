// The renderer: opens the window (or a headless frame, or nothing), draws every frame at the
// frame loop's render phase, and captures what was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/DrawList.h"

namespace engine {

// What a frame draws, in order:
//  1. each enabled camera by depth: its viewport cleared to backgroundColor (when clearColor),
//     then the world renderers it sees (SpriteRenderer, LineRenderer, DiscreteLines; object layer
//     in its cullingMask) together with the world-space canvases it sees (worldCamera, else the
//     main camera) and the screen-space-camera canvases bound to it, sorted by sorting layer
//     (SortingLayer.h), sorting order, then hierarchy order;
//  2. screen-space overlay canvases (and screen-space-camera ones without a camera) by
//     Canvas::DrawOrder().
// Inside a canvas the hierarchy is drawn parent first, later siblings on top; inactive objects
// and disabled graphics are skipped; CanvasGroup alpha multiplies down; Mask and RectMask2D clip
// to their rectangle's bounding box.
class Renderer {
public:
    enum class Mode {
        Window,    // a window with SDL's accelerated renderer (software where there is none)
        Headless,  // SDL's software renderer onto a surface, no display needed
        Null,      // draws nothing
        // The window's accelerated renderer drawing onto a texture in a hidden window of the
        // offscreen video driver, headless like Headless: for comparing the two back ends.
        Offscreen,
    };

    struct Stats {
        int cameras = 0;
        int canvases = 0;
        int worldRenderers = 0;
        int graphics = 0;
        int culled = 0;
        int replayedRuns = 0;  // runs of a parent's many children drawn as recorded, unchanged
        size_t quads = 0;
        size_t meshVertices = 0;
        size_t commands = 0;
        // What the last frame drew again over the one before: the pixels (the whole screen for a
        // whole frame, none when nothing changed) and how many rectangles (none when whole).
        long long redrawnPixels = 0;
        int redrawnRegions = 0;
        bool split = false;  // over a kept lower layer (the board under a popup)
    };

    // Starts the renderer with a game screen of width x height pixels (the window's letterboxed
    // area keeps that aspect) and hooks it into the frame loop: window events at the platform
    // phase, drawing at the render phase. Sets Application's screen size. A window that cannot
    // open leaves the renderer uninitialised and returns false (initError() says why); a
    // headless frame that cannot be made draws nothing. Init again restarts.
    static bool Init(Mode mode, int width = 750, int height = 1334, const std::string& title = "Quorrel Pipkin");
    static const std::string& initError();
    // Whether a window can reach a real display: one named by DISPLAY, WAYLAND_DISPLAY or
    // SDL_VIDEODRIVER that SDL can open. SDL's stand-in drivers (offscreen, dummy) count only
    // when SDL_VIDEODRIVER asks for them by name.
    static bool DisplayAvailable();
    // The window's icon from an image file (SVG or PNG); false when it cannot be read.
    static bool SetWindowIcon(const std::string& file);
    static void Shutdown();
    static bool initialized();
    static Mode mode();

    // Headless runs draw a frame only when asked (a capture, or every frame once this is on);
    // a window draws every frame.
    static void SetDrawEveryFrame(bool on);
    // Each frame drawn and presented whole, changed or not, instead of only what changed since
    // the frame on screen (on at Init when the environment has QP_FULL_FRAMES=1).
    static void SetFullFrames(bool on);
    static bool fullFrames();
    // Draws the current scene now (the render phase calls it).
    static void RenderFrame();

    // The last frame drawn (drawn now when there is none yet or the scene may have changed
    // since: outside a frame, captures draw the current state first). Empty in Null mode.
    struct Pixels {
        int width = 0, height = 0;
        std::vector<uint32_t> rgba;  // bytes R, G, B, A; top row first
        bool empty() const { return rgba.empty(); }
        Color32 At(int x, int y) const;
    };
    static Pixels CapturePixels();
    // Writes the frame as PNG (to a temporary file renamed into place). Inside a frame the
    // capture is taken right after that frame's drawing; returns false when it cannot be written
    // or in Null mode.
    static bool CaptureToPNG(const std::string& path);
    static bool SavePNG(const Pixels& pixels, const std::string& path);

    static const Stats& stats();
    static const DrawList& lastDrawList();

    // Window events: close quits, resizes re-letterbox (and update the screen size), focus goes
    // to the frame loop, mouse and keys to Input. The platform phase calls it.
    static void PumpEvents();

private:
    static void DrawFrame(bool present);
};

}  // namespace engine
