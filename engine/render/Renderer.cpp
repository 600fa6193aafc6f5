// The renderer: back-end choice, frame assembly (cameras, sorted world items, canvases),
// captures and the window's event pump.
#include "engine/render/Renderer.h"

#include <cstdlib>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/LayerSplit.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprites.h"
#include "engine/render/UiDraw.h"
#include "engine/render/null/NullBackend.h"
#include "engine/render/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The state shared by the static Renderer functions. In Window mode the window owns the back end
// that draws; in the other modes it is held in backend directly, and Backend() picks between them.
struct State {
    bool init = false;
    Renderer::Mode mode = Renderer::Mode::Null;
    std::unique_ptr<sdl::Window> window;
    std::unique_ptr<RenderBackend> backend;
    int eventHook = -1, renderHook = -1;
    bool resetHandler = false;
    bool everyFrame = false;
    bool videoInit = false;
    bool videoProbe = false;  // DisplayAvailable's hold on the video subsystem
    std::string initError;
    DrawList list;
    Renderer::Stats stats;
    // Paths asked for inside a frame before its drawing. DrawFrame writes them, and a non-empty
    // list makes the render hook draw in modes that would otherwise skip the frame.
    std::vector<std::string> pendingCaptures;
    uint64_t drawnFrame = 0;  // Time::frameCount() of the last frame drawn inside the loop
    bool drawnOutside = false;
    std::vector<uint32_t> scratch;
    // Only what changed since the frame on screen is drawn, and a frame identical to it not at
    // all, so an idle screen costs almost nothing; any window event forces a whole frame out.
    FrameDamage damage;
    FrameDamage::Result damaged;
    LayerSplit split;
    RedrawPlan plan;
    bool fullFrames = false;  // every frame drawn and presented whole
    bool windowDirty = true;
    bool hidden = false;  // minimised or hidden, and its pause sent
};

// The function-local static is constructed on first use, so callers don't depend on the
// initialisation order of globals.
State& St() {
    static State s;
    return s;
}

// Gives back the hold DisplayAvailable may have left. SDL counts these holds, so clearing the flag
// first keeps a second call from releasing one that belongs to someone else.
void ReleaseVideoProbe() {
    if (!St().videoProbe) return;
    St().videoProbe = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Null before Init, after Shutdown and after a window failed to open, hence the checks in
// DrawFrame and CapturePixels.
RenderBackend* Backend() {
    State& s = St();
    if (s.window) return &s.window->backend();
    return s.backend.get();
}

// Brings the hooks in line with the state: removes what is installed, then adds what the mode
// needs. With init false it only removes, which is how Shutdown uses it.
void InstallHooks() {
    State& s = St();
    if (s.eventHook >= 0) Player::RemoveHook(s.eventHook);
    if (s.renderHook >= 0) Player::RemoveHook(s.renderHook);
    s.eventHook = s.renderHook = -1;
    if (!s.init) return;
    if (s.mode == Renderer::Mode::Window) s.eventHook = Player::AddHook(FramePhase::PlatformEvents, [] { Renderer::PumpEvents(); });
    s.renderHook = Player::AddHook(FramePhase::Render, [] {
        State& st = St();
        if (st.mode == Renderer::Mode::Null) return;
        if (st.mode == Renderer::Mode::Window || st.everyFrame || !st.pendingCaptures.empty()) Renderer::RenderFrame();
    });
}

// Camera world to screen pixels (y down from the top-left of the game screen).
Affine2D CameraToScreen(const Camera& cam, int H) {
    Rect p = cam.pixelRect();
    Vec3 c = cam.transform()->position();
    // orthographicSize is half the view's height in world units. The tiny floor keeps the
    // divisions below finite when the size or aspect is zero.
    float hh = std::max(1e-6f, cam.orthographicSize), hw = std::max(1e-6f, cam.orthographicSize * cam.aspect());
    // Pixels per world unit; d is negative because world y goes up and screen y down. A 750 x 1334
    // viewport with size 5 and aspect 750/1334 gives a = 133.4 and d = -133.4.
    float a = p.width / (2 * hw), d = -p.height / (2 * hh);
    // The offsets put the camera's position at the centre of its viewport. With the numbers above,
    // H = 1334 and the camera at y = 1, the vertical offset is 1334 - 667 + 133.4 = 800.4, so
    // world y 1 lands at 800.4 - 133.4 = 667, mid-screen.
    return {a, 0, 0, d, p.x + p.width / 2 - c.x * a, static_cast<float>(H) - p.y - p.height / 2 - c.y * d};
}

PixelRect CameraViewport(const Camera& cam, int H) {
    Rect p = cam.pixelRect();
    // Edges are rounded rather than sizes, so viewports that share an edge neither overlap nor
    // leave a gap: one ending at 375.5 and one starting there both use pixel 376.
    int x0 = static_cast<int>(std::lround(p.x)), x1 = static_cast<int>(std::lround(p.x + p.width));
    int y0 = H - static_cast<int>(std::lround(p.y + p.height)), y1 = H - static_cast<int>(std::lround(p.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

// One thing to draw for a camera. Exactly one of renderer and canvas is set, and path stays empty
// unless SortItems finds a tie.
struct Item {
    int layer;
    int order;
    Renderer2D* renderer;
    Canvas* canvas;
    std::vector<int> path;  // hierarchy place, for ties
};

// Sibling positions from the scene root down. Each parent's children are indexed once, as one
// array sorted by object, and kept while the hierarchy holds (a parent such as the board's pool
// holds thousands of children: indexing them every frame cost more than the rest of an idle frame).
class HierarchyIndex {
public:
    // Starts a sort: forgets the indexes when any object was added, removed, moved or reordered.
    void Begin() {
        m_scenes = SceneManager::LoadedScenes();
        // The indexes are keyed by raw object pointers, so they must go as soon as the hierarchy
        // version moves; an old entry could name a destroyed object or a former place.
        if (m_version != GameObject::hierarchyVersion()) {
            m_children.clear();
            m_version = GameObject::hierarchyVersion();
        }
    }

    // Collects indexes from the object up to its root, adds the scene's, then reverses. A child at
    // index 2 under a root at index 1 in scene 0 gets {0, 1, 2}. A parent's path is a prefix of
    // its children's, so it sorts, and is drawn, before them.
    void PathOf(GameObject* go, std::vector<int>& path) {
        path.clear();
        for (GameObject* g = go; g; g = g->parent()) path.push_back(IndexIn(g));
        Scene* sc = go->scene();
        int sceneIndex = 0;
        for (size_t i = 0; i < m_scenes.size(); ++i)
            if (m_scenes[i] == sc) sceneIndex = static_cast<int>(i);
        path.push_back(sceneIndex);
        std::reverse(path.begin(), path.end());
    }

private:
    using Entry = std::pair<GameObject*, int>;
    // std::less gives a total order over unrelated pointers, which the built-in comparison doesn't
    // promise.
    static bool ByObject(const Entry& a, const Entry& b) { return std::less<GameObject*>()(a.first, b.first); }

    int IndexIn(GameObject* g) {
        GameObject* p = g->parent();
        if (!p) return g->siblingIndex();
        std::vector<Entry>& idx = m_children[p];
        // An empty entry means the parent isn't indexed yet, since a parent reached through g has
        // at least one child. Later lookups are binary searches instead of scans over the
        // siblings.
        if (idx.empty()) {
            idx.reserve(p->childCount());
            for (size_t i = 0; i < p->childCount(); ++i) idx.push_back({p->child(i), static_cast<int>(i)});
            std::sort(idx.begin(), idx.end(), ByObject);
        }
        // The 0 is a filler, as ByObject compares only the object. A child not found in its
        // parent's list counts as index 0.
        auto it = std::lower_bound(idx.begin(), idx.end(), Entry{g, 0}, ByObject);
        return it != idx.end() && it->first == g ? it->second : 0;
    }
    uint64_t m_version = 0;
    std::vector<Scene*> m_scenes;
    std::unordered_map<GameObject*, std::vector<Entry>> m_children;
};

void SortItems(std::vector<Item>& items) {
    // Ties on layer and order fall back to the hierarchy, computed only for tied items.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.order < b.order;
    });
    // Static so that the child indexes last from one camera and frame to the next.
    static HierarchyIndex index;
    bool begun = false;
    // Each pass handles one run [i, j) of equal layer and order. For orders 0, 0, 1 on one layer,
    // the run [0, 2) gets paths and is sorted again, while the last item stands alone and is left
    // as it is.
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && items[j].layer == items[i].layer && items[j].order == items[i].order) ++j;
        if (j - i > 1) {
            if (!begun) index.Begin();
            begun = true;
            for (size_t k = i; k < j; ++k) {
                Component* c = items[k].renderer ? static_cast<Component*>(items[k].renderer) : items[k].canvas;
                index.PathOf(c->gameObject(), items[k].path);
            }
            // Paths are equal when one object carries several drawn components. The stable sort
            // then keeps the order they were gathered in, renderers before canvases.
            std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(i), items.begin() + static_cast<std::ptrdiff_t>(j),
                             [](const Item& a, const Item& b) { return a.path < b.path; });
        }
        i = j;
    }
}

bool CameraSees(const Camera& cam, const Component& c) {
    int layer = c.gameObject()->layer();
    // Bit n of the mask lets layer n through: a mask of 5 shows layers 0 and 2. Layers outside 0
    // to 31 are tested first, because shifting by them would be undefined, and count as seen.
    return layer < 0 || layer > 31 || (cam.cullingMask >> layer) & 1u;
}

KeyCode MapKey(SDL_Keycode k) {
    // These keys pass through by value, so KeyCode has to keep SDL's numbers for them. The others
    // are mapped one by one, and None makes PumpEvents drop the key.
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9') || k == SDLK_ESCAPE || k == SDLK_RETURN || k == SDLK_SPACE ||
        k == SDLK_BACKSPACE || k == SDLK_TAB || k == SDLK_DELETE)
        return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_AC_BACK: return KeyCode::Escape;
        default: break;
    }
    // Relies on both enumerations numbering F1 to F12 consecutively: SDLK_F1 + 2 becomes
    // KeyCode::F1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

void ScreenChanged(int w, int h) {
    Application::SetScreenSize(w, h);
    Sprites::RefreshForScreen();
}

}  // namespace

Color32 Renderer::Pixels::At(int x, int y) const {
    // A point outside the frame gives a default colour instead of a read past the buffer. An empty
    // Pixels has size 0 x 0, so it is covered too.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Red is the lowest byte and alpha the highest: 0xFF0000FF is opaque red. The row offset is
    // widened before multiplying so that it can't overflow an int.
    uint32_t p = rgba[static_cast<size_t>(y) * width + x];
    return {static_cast<uint8_t>(p & 255), static_cast<uint8_t>((p >> 8) & 255), static_cast<uint8_t>((p >> 16) & 255),
            static_cast<uint8_t>(p >> 24)};
}

bool Renderer::Init(Mode mode, int width, int height, const std::string& title) {
    // A restart tears the old renderer down first, so the steps below begin without a window, a
    // back end or hooks.
    if (St().init) Shutdown();
    State& s = St();
    width = std::max(1, width);
    height = std::max(1, height);
    s.mode = mode;
    s.initError.clear();
    if (mode == Mode::Window) {
        // No quiet fall-back to headless: a window run without a window would play unseen.
        s.window = sdl::Window::Open(title, width, height, s.initError);
        if (!s.window) {
            Log::Error("the window could not open: " + s.initError);
            s.mode = Mode::Null;
            // Released here because init stays false, and Shutdown would return before reaching
            // its own release.
            ReleaseVideoProbe();
            return false;
        }
        s.videoInit = true;
        // The area obtained may differ from the size asked for; the screen size set below follows
        // the area.
        PixelRect a = s.window->area();
        width = a.w;
        height = a.h;
    }
    if (mode == Mode::Offscreen) {
        // SDL picks its driver when the video subsystem starts, so one that already runs is used
        // as it is and the hint would have no effect.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            // The driver that has accelerated renderers without a display, whatever the
            // environment asks for.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            s.videoInit = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
            // Undone at once, so the forced driver doesn't carry over to a later start of the
            // video subsystem.
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        }
        if (SDL_WasInit(SDL_INIT_VIDEO)) s.backend = sdl::CreateAcceleratedOffscreen(width, height);
        if (!s.backend) {
            Log::Error("no accelerated offscreen frame; drawing headless instead");
            s.mode = Mode::Headless;
        }
    }
    // Tests s.mode rather than the argument, since the branch above may just have fallen back to
    // Headless. A failure here falls through to Null in the same way.
    if (s.mode == Mode::Headless) {
        s.backend = sdl::CreateSoftware(width, height);
        if (!s.backend) {
            Log::Error("the headless frame could not be made; drawing nothing");
            s.mode = Mode::Null;
        }
    }
    if (s.mode == Mode::Null) s.backend = CreateNullBackend(width, height);
    IMG_Init(IMG_INIT_PNG);
    s.init = true;
    // The new back end holds no earlier frame. Without forgetting the old one, the first frame
    // could compare as unchanged and never be drawn.
    s.damage.Forget();
    s.split.Forget();
    s.windowDirty = true;
    const char* full = std::getenv("QP_FULL_FRAMES");
    s.fullFrames = full && std::string(full) == "1";
    s.drawnOutside = false;
    s.drawnFrame = 0;
    ScreenChanged(width, height);
    if (fonts::Available()) Text::SetMeasurer([](const Text& t, float wrap) { return uidraw::MeasureText(t, wrap); });
    InstallHooks();
    // Registered once for the life of the process, since Init can run many times and Shutdown
    // leaves the handler in place. After a Shutdown it adds no hooks, because InstallHooks stops
    // when init is false.
    if (!s.resetHandler) {
        s.resetHandler = true;
        Player::AddResetHandler([] {
            St().pendingCaptures.clear();
            InstallHooks();
        });
    }
    // False after a fall-back, even though the renderer is then initialised and running in the
    // lesser mode; mode() tells which.
    return s.mode == mode;
}

void Renderer::Shutdown() {
    State& s = St();
    if (!s.init) return;
    // Must be cleared before InstallHooks, which would otherwise put the hooks straight back.
    s.init = false;
    InstallHooks();  // removes them
    // The back end and window go before the video subsystem they were made on is quit below.
    s.backend.reset();
    s.window.reset();
    s.pendingCaptures.clear();
    s.list.Reset(0, 0);
    Text::SetMeasurer({});  // back to the estimate that runs without the renderer
    if (s.videoInit) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        s.videoInit = false;
    }
    ReleaseVideoProbe();
    s.mode = Mode::Null;
}

bool Renderer::initialized() { return St().init; }
const std::string& Renderer::initError() { return St().initError; }

bool Renderer::DisplayAvailable() {
    if (St().window) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Not even asking SDL without any display named: its probes print their own complaints.
    auto named = [](const char* variable) {
        const char* v = std::getenv(variable);
        return v && *v;
    };
    if (!named("SDL_VIDEODRIVER") && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) return false;
    // An X display alone: only X is tried (the window then opens the same way).
    if (!named("SDL_VIDEODRIVER") && !named("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (St().videoProbe) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The check for null matters: a std::string can't be built from a null pointer.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // If SDL settles on dummy by itself, asked is null and the answer is false; with
    // SDL_VIDEODRIVER=dummy the names match and the answer is true.
    if ((driver != "offscreen" && driver != "dummy") || (asked && driver == asked)) {
        // Kept open for the window: an X server that resets when its last client leaves (a
        // bare Xvfb) would refuse a connection made straight after this one closed.
        St().videoProbe = true;
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

bool Renderer::SetWindowIcon(const std::string& file) {
    State& s = St();
    if (!s.window) return false;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    constexpr int kIconPixels = 128;
    // The length test comes first because size() - 4 would wrap round for shorter names. The match
    // is case-sensitive, so a name ending in .SVG takes the general loader.
    const bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    // An SVG is drawn at the fixed icon size, while other images keep their own. The 0 leaves the
    // stream open, so the one SDL_RWclose below serves both loaders.
    SDL_Surface* icon = svg ? IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!icon) return false;
    SDL_SetWindowIcon(s.window->handle(), icon);
    SDL_FreeSurface(icon);
    return true;
}
Renderer::Mode Renderer::mode() { return St().mode; }
void Renderer::SetDrawEveryFrame(bool on) { St().everyFrame = on; }
void Renderer::SetFullFrames(bool on) { St().fullFrames = on; }
bool Renderer::fullFrames() { return St().fullFrames; }
const Renderer::Stats& Renderer::stats() { return St().stats; }
const DrawList& Renderer::lastDrawList() { return St().list; }

void Renderer::RenderFrame() { DrawFrame(true); }

// Records the whole scene into the draw list, compares it with the previous frame, then has the
// back end draw all, part or none of it. With present false the caller shows the frame itself,
// after reading its pixels.
void Renderer::DrawFrame(bool present) {
    State& s = St();
    RenderBackend* backend = Backend();
    if (!s.init || !backend || s.mode == Mode::Null) return;
    Canvas::ForceUpdateCanvases();
    const int W = backend->width(), H = backend->height();
    DrawList& list = s.list;
    list.Reset(W, H);
    list.SetReplays(!s.fullFrames);
    list.SetCut(s.split.cut());
    Stats st;
    uidraw::Counters counters;

    std::vector<Canvas*> canvases = Canvas::DrawOrder();
    std::vector<Camera*> cameras = Camera::allCameras();
    // Black where no camera clears (a full-screen camera clear makes it redundant).
    bool covered = false;
    // One clearing camera has to cover the screen by itself. Two that clear half each don't count,
    // and the black is then drawn beneath them.
    for (Camera* cam : cameras)
        covered = covered || (cam->clearColor && CameraViewport(*cam, H).Intersect({0, 0, W, H}) == PixelRect{0, 0, W, H});
    if (!covered) list.Clear({0, 0, W, H}, Color32{0, 0, 0, 255});
    std::vector<Canvas*> overlay;
    for (Canvas* c : canvases) {
        Canvas* root = c->rootCanvas();
        // A world-space canvas never goes to the overlay list, so one whose event camera isn't
        // among the cameras is not drawn this frame.
        bool cameraBound = root->renderMode == RenderMode::WorldSpace ||
                           (root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera.get());
        if (!cameraBound) overlay.push_back(c);
    }
    const auto& renderers = Renderer2D::Enabled();
    std::vector<Item> items;
    for (Camera* cam : cameras) {
        PixelRect vp = CameraViewport(*cam, H).Intersect({0, 0, W, H});
        if (vp.empty()) continue;
        ++st.cameras;
        list.BeginItem(cam);
        // Alpha is forced to 1, whatever the camera's background colour says, so the clear is
        // opaque.
        if (cam->clearColor) list.Clear(vp, Color32::From(Color{cam->backgroundColor.r, cam->backgroundColor.g,
                                                                  cam->backgroundColor.b, 1}));
        DrawContext world;
        world.list = &list;
        world.toScreen = CameraToScreen(*cam, H);
        world.viewport = vp;
        // The viewport mapped back into world space; renderers whose bounds miss this box are
        // culled.
        world.visible = world.ScreenToSpaceBox(vp);
        world.camera = cam;
        DrawContext pixels;
        pixels.list = &list;
        // Screen-space canvases bypass the camera's mapping and only have y flipped: y = 100 on a
        // 1334-pixel screen lands at 1334 - 100 = 1234.
        pixels.toScreen = {1, 0, 0, -1, 0, static_cast<float>(H)};
        pixels.viewport = vp;
        pixels.visible = pixels.ScreenToSpaceBox(vp);
        pixels.camera = cam;

        items.clear();
        for (const Ref<Renderer2D>& ref : renderers) {
            Renderer2D* r = ref.get();
            if (!r || !r->isActiveAndEnabled() || !CameraSees(*cam, *r)) continue;
            Rect b;
            // b holds bounds only when WorldBounds returns true, so that call must come first.
            // Having no bounds and being out of view both count as culled.
            if (!r->WorldBounds(b) || !world.Visible(b)) {
                ++st.culled;
                continue;
            }
            items.push_back({r->sortingLayerName.value(), r->sortingOrder, r, nullptr, {}});
        }
        for (Canvas* c : canvases) {
            Canvas* root = c->rootCanvas();
            bool sees = false;
            if (root->renderMode == RenderMode::WorldSpace) sees = root->eventCamera() == cam;
            else if (root->renderMode == RenderMode::ScreenSpaceCamera) sees = root->worldCamera.get() == cam;
            if (sees && CameraSees(*cam, *c))
                items.push_back({c->sortingLayerName.value(), c->sortingOrder, nullptr, c, {}});
        }
        SortItems(items);
        for (Item& it : items) {
            // Set again for each item, so that a clip left by the one before can't cut into this
            // one.
            list.SetClip(vp);
            if (it.renderer) {
                list.BeginItem(it.renderer);
                it.renderer->Draw(world);
                ++st.worldRenderers;
            } else {
                bool screenSpace = it.canvas->rootCanvas()->renderMode == RenderMode::ScreenSpaceCamera;
                uidraw::DrawCanvas(*it.canvas, screenSpace ? pixels : world, counters);
                ++st.canvases;
            }
        }
    }
    DrawContext screen;
    screen.list = &list;
    screen.toScreen = {1, 0, 0, -1, 0, static_cast<float>(H)};
    screen.viewport = {0, 0, W, H};
    screen.visible = {0, 0, static_cast<float>(W), static_cast<float>(H)};
    for (Canvas* c : overlay) {
        list.BeginItem(c);
        list.SetClip(screen.viewport);
        uidraw::DrawCanvas(*c, screen, counters);
        ++st.canvases;
    }
    uidraw::EndFrame();

    list.Finish();

    // Only what changed since the frame on hand is drawn again.
    FrameDamage::Result& damage = s.damaged;
    const uint32_t splitAt = s.split.Locate(list);
    s.damage.Update(list, damage, splitAt);
    bool whole = damage.fresh || s.fullFrames || (s.mode == Mode::Window && s.windowDirty);
    // A frame forced whole never counts as unchanged, so it is drawn and presented even if its
    // list is identical. Plan is asked only when something did change, and its refusal also makes
    // the frame whole.
    const bool unchanged = !whole && damage.unchanged();
    if (!whole && !unchanged) whole = !s.split.Plan(list, damage, splitAt, s.plan);
    s.windowDirty = false;
    st.graphics = counters.graphics;
    st.culled += counters.culled;
    st.replayedRuns = counters.replayed;
    st.quads = list.quads().size();
    st.meshVertices = list.vertices().size();
    st.commands = list.commands().size();
    if (whole && splitAt > 0) {
        // Whole, keeping the lower layer for the frames after.
        s.plan.regions.assign(1, PixelRect{0, 0, W, H});
        s.plan.lower.clear();
        // splitAt counts items while the plan counts commands, so the item's first command is
        // looked up here.
        s.plan.split = list.items()[splitAt].command;
        s.plan.rebuildLower = true;
        backend->ExecuteRegions(list, s.plan);
        st.redrawnPixels = static_cast<long long>(W) * H;
    } else if (whole) {
        backend->Execute(list);
        st.redrawnPixels = static_cast<long long>(W) * H;
    } else if (!unchanged) {
        backend->ExecuteRegions(list, s.plan);
        st.redrawnRegions = static_cast<int>(s.plan.regions.size());
        for (const PixelRect& r : s.plan.regions) st.redrawnPixels += r.area();
        st.split = s.plan.split > 0;
    }
    backend->Listed(list);
    s.stats = st;
    // Only a frame drawn inside the loop is stamped with its number. The capture functions compare
    // that stamp with the current frame to tell whether the pixels on hand are up to date.
    if (Player::inFrame()) {
        s.drawnFrame = Time::frameCount();
        s.drawnOutside = false;
    } else {
        s.drawnOutside = true;
    }
    if (!s.pendingCaptures.empty()) {
        std::vector<std::string> paths;
        // Taking the list first leaves it empty whatever follows, so a failed read logs one
        // warning and isn't tried again next frame.
        paths.swap(s.pendingCaptures);
        Pixels px;
        if (backend->ReadPixels(px.rgba, px.width, px.height))
            for (const std::string& p : paths) SavePNG(px, p);
        else
            Log::Warning("capture: no frame to read");
    }
    // An unchanged frame is already on screen, so presenting it is skipped too.
    if (present && !unchanged) backend->Present();
}

Renderer::Pixels Renderer::CapturePixels() {
    State& s = St();
    Pixels px;
    RenderBackend* backend = Backend();
    if (!s.init || !backend || s.mode == Mode::Null) return px;
    if (s.mode == Mode::Window) {
        // A window's frame is gone once presented: draw it again, read it, then present.
        DrawFrame(false);
        // A failed read may have filled in part of px; resetting it lets callers rely on empty().
        if (!backend->ReadPixels(px.rgba, px.width, px.height)) px = {};
        backend->Present();
        return px;
    }
    // Inside a frame after its drawing, the frame on hand is the right one; otherwise the
    // current state is drawn first.
    if (!(Player::inFrame() && s.drawnFrame == Time::frameCount())) DrawFrame(true);
    if (!backend->ReadPixels(px.rgba, px.width, px.height)) px = {};
    return px;
}

bool Renderer::SavePNG(const Pixels& px, const std::string& path) {
    if (px.empty() || path.empty()) return false;
    // The surface borrows the pixels without copying them, so px must outlive it. The cast only
    // satisfies SDL's signature, as saving just reads them. A row is width * 4 bytes.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.rgba.data()), px.width, px.height,
                                                           32, px.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return false;
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path tmp = target;
    // The temporary lies beside the target, so the rename stays within one directory and readers
    // don't meet a half-written file. The process id keeps two processes writing the same path
    // apart: shot.png becomes shot.png.tmp-1234.
    tmp += ".tmp-" + std::to_string(::getpid());
    bool ok = IMG_SavePNG(surf, tmp.string().c_str()) == 0;
    SDL_FreeSurface(surf);
    if (!ok) {
        Log::Warning("capture could not be written: " + path + ": " + IMG_GetError());
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        // Logged before the clean-up, because remove overwrites ec.
        Log::Warning("capture could not be moved into place: " + path + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool Renderer::CaptureToPNG(const std::string& path) {
    State& s = St();
    if (!s.init || s.mode == Mode::Null) return false;
    // This frame isn't drawn yet, so the path waits for DrawFrame. True then means queued, and a
    // later failure to write shows only in the log.
    if (Player::inFrame() && s.drawnFrame != Time::frameCount()) {
        s.pendingCaptures.push_back(path);
        return true;
    }
    return SavePNG(CapturePixels(), path);
}

void Renderer::PumpEvents() {
    State& s = St();
    if (!s.window) return;
    SDL_Event e;
    // Empties the queue on each call, so input that has arrived isn't held over to the next frame.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The kept frame's pixels are gone.
                s.windowDirty = true;
                break;
            case SDL_WINDOWEVENT:
                s.windowDirty = true;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // One resize can raise both events, so this may run twice; the screen size
                        // and sprites follow only when Relayout returns true.
                        if (s.window->Relayout()) ScreenChanged(s.window->area().w, s.window->area().h);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Player::InjectFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Releases that happen while another window has the focus don't arrive
                        // here, so whatever is held is let go first; otherwise it would still seem
                        // held on return.
                        Input::InjectReleaseAll();
                        Player::InjectFocus(false);
                        break;
                    // Minimised or hidden is the phone's background; shown again, its return.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        // The flag pairs the pauses. Minimising may raise both events, and a
                        // window may report being shown without having been hidden; only a real
                        // change of state is passed on.
                        if (!s.hidden) Player::InjectPause(true);
                        s.hidden = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (s.hidden) Player::InjectPause(false);
                        s.hidden = false;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        Application::Quit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    float x, y;
                    // Events come in window coordinates, while Input takes game-screen ones, which
                    // differ when the window is letterboxed.
                    s.window->ToScreen(e.button.x, e.button.y, x, y);
                    Input::InjectPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, {x, y});
                }
                break;
            case SDL_MOUSEMOTION: {
                float x, y;
                s.window->ToScreen(e.motion.x, e.motion.y, x, y);
                Input::InjectPointer(PointerPhase::Move, {x, y});
                break;
            }
            case SDL_MOUSEWHEEL:
                Input::InjectScroll({e.wheel.preciseX, e.wheel.preciseY});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeated presses are dropped, so a held key gives one down and one up.
                if (e.key.repeat == 0)
                    if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::InjectKey(k, e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
