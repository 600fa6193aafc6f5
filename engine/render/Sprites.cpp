// Art rasterised through SDL2_image when first drawn, cached for the run.
#include "engine/render/Sprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/text/NumberRead.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Finds named SVG or PNG art, reads just its size, and registers a Texture and a Sprite cut to
// that size with Resources. The texture carries a source function that decodes the file when its
// pixels are asked for, and Fit forces the result to the promised size. One SpriteState, filled on
// first use, holds the loaded art, the slice insets and the SDL_image flag. RefreshForScreen walks
// the same cache and gives SVG art a new source and geometry together. Textures does the
// registering for pixels already in memory.
struct ArtEntry {
    Ref<Sprite> sprite;
    Ref<Texture> texture;
    bool svg = false;
    fs::path path;
    float svgWidth = 0, svgHeight = 0;
    float scale = 1;  // the raster scale it was made at
    Vec2 pivot{0.5f, 0.5f};
};

struct SpriteState {
    // Keyed by the name given to Load, without extension. An entry can outlast its sprite, so its
    // references are tested before use.
    std::map<std::string, ArtEntry> art;
    bool slicesLoaded = false;
    std::map<std::string, Rect> slices;  // by file name
    bool imgInit = false;
};

SpriteState& S() {
    static SpriteState s;
    return s;
}

// The name is joined to the art folder, where a leading slash would replace the folder and ".."
// could climb out of it. Inner slashes pass, so art may sit in subfolders, while "a..b" is refused
// along with real parent steps.
bool SafeName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.')) return false;
    return true;
}

// The <svg> element's width, height and viewBox origin, in SVG units.
bool ReadSvgBox(const std::string& text, float& w, float& h, Vec2& pivot) {
    size_t start = text.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = text.find('>', start);
    std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto attr = [&](const char* name, std::string& out) {
        // The leading space keeps "width" from matching inside "stroke-width".
        std::string key = std::string(" ") + name + "=\"";
        size_t p = tag.find(key);
        if (p == std::string::npos) return false;
        p += key.size();
        size_t q = tag.find('"', p);
        if (q == std::string::npos) return false;
        out = tag.substr(p, q - p);
        return true;
    };
    std::string ws, hs, vb;
    float vx = 0, vy = 0, vw = 0, vh = 0;
    bool hasVb = attr("viewBox", vb);
    if (hasVb) {
        // A viewBox may separate its numbers with commas, which the stream below would stop at.
        for (char& c : vb)
            if (c == ',') c = ' ';
        std::istringstream in(vb);
        in >> vx >> vy >> vw >> vh;
        // A viewBox without a positive size counts as absent, which also keeps the pivot division
        // below away from zero.
        hasVb = !in.fail() && vw > 0 && vh > 0;
    }
    // strtof stops at the unit, so "64px" reads as 64. A missing attribute gives 0 and falls
    // through to the viewBox.
    w = attr("width", ws) ? std::strtof(ws.c_str(), nullptr) : 0;
    h = attr("height", hs) ? std::strtof(hs.c_str(), nullptr) : 0;
    // If either side is missing both are replaced, so width and height come from the same source.
    if ((w <= 0 || h <= 0) && hasVb) {
        w = vw;
        h = vh;
    }
    if (w <= 0 || h <= 0) return false;
    pivot = {0.5f, 0.5f};
    // The pivot is the SVG origin as a fraction of the box, y counted up from the bottom. A
    // viewBox of "-50 -80 100 100" gives x 50 / 100 = 0.5 and y (-80 + 100) / 100 = 0.2. An origin
    // outside the box is clamped to its edge.
    if (hasVb && (vx != 0 || vy != 0)) pivot = {Clamp01(-vx / vw), Clamp01((vy + vh) / vh)};
    return true;
}

void EnsureImg() {
    if (!S().imgInit) {
        IMG_Init(IMG_INIT_PNG);
        S().imgInit = true;
    }
}

// Takes over src and frees it on success and failure alike, so a loader's result can be passed
// straight in, null included.
bool SurfaceToPixels(SDL_Surface* src, int& w, int& h, std::vector<uint32_t>& out) {
    if (!src) return false;
    // RGBA32 names a byte order, R, G, B, A in memory on any machine, which is the layout textures
    // expect.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(src);
    if (!s) return false;
    w = s->w;
    h = s->h;
    out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    SDL_LockSurface(s);
    // Rows are copied one at a time because a surface's pitch can be wider than w * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * w, static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

// The pixel size of SVG art at a raster scale.
void SvgPixels(const ArtEntry& e, float scale, int& w, int& h) {
    // Rounded, and at least one pixel: 10.4 units at scale 1.5 is 15.6, so 16 pixels.
    w = std::max(1, static_cast<int>(std::lround(e.svgWidth * scale)));
    h = std::max(1, static_cast<int>(std::lround(e.svgHeight * scale)));
}

// Copies a decoded image into exactly w x h pixels (clipped or padded clear), as the sprite that
// was cut before the art was decoded expects.
bool Fit(SDL_Surface* surface, int w, int h, std::vector<uint32_t>& out) {
    int sw = 0, sh = 0;
    std::vector<uint32_t> px;
    if (!SurfaceToPixels(surface, sw, sh, px)) return false;
    if (sw == w && sh == h) {
        out = std::move(px);
        return true;
    }
    out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // Each side steps by its own row length, w in the target and sw in the decoded image. A 101
    // pixel wide image fitted to 100 loses its last column.
    for (int y = 0; y < std::min(h, sh); ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * w, px.data() + static_cast<size_t>(y) * sw,
                    static_cast<size_t>(std::min(w, sw)) * 4);
    return true;
}

// The texture's source for SVG art at `scale`: rasterised on demand, each time the pixels are
// needed again after a back end let them go.
Texture::Source SvgSource(const ArtEntry& e, float scale) {
    int w = 0, h = 0;
    SvgPixels(e, scale, w, h);
    // Path and size are captured by value, because the ArtEntry passed in can be gone by the time
    // the pixels are wanted.
    return [path = e.path, w, h](std::vector<uint32_t>& out) {
        SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
        if (!rw) return false;
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
        // The sized SVG loader leaves the stream open, so it is closed here whether or not a
        // surface came back.
        SDL_RWclose(rw);
        // A failed load arrives as a null surface, which Fit reports as false.
        if (Fit(surface, w, h, out)) return true;
        Log::Warning("art could not be rasterised: " + path.string() + ": " + IMG_GetError());
        return false;
    };
}

Texture::Source PngSource(const fs::path& path, int w, int h) {
    return [path, w, h](std::vector<uint32_t>& out) {
        if (Fit(IMG_Load(path.string().c_str()), w, h, out)) return true;
        Log::Warning("art could not be read: " + path.string() + ": " + IMG_GetError());
        return false;
    };
}

// Width and height from a PNG's header, without decoding it.
bool PngSize(const fs::path& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of "IHDR", then 4 each
    // of width and height.
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the high byte first: 00 00 02 80 reads as 640.
    auto be = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) | head[at + 3];
    };
    const uint32_t pw = be(16), ph = be(20);
    // The upper limit is tested while the values are unsigned, so the casts to int below cannot
    // overflow.
    if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

void LoadSlices() {
    if (S().slicesLoaded) return;
    // Set before the read, so a missing or broken file is tried once and warned about at most
    // once.
    S().slicesLoaded = true;
    std::ifstream in(fs::path(Application::dataPath()) / "art" / "slices.json");
    if (!in) return;
    // With exceptions turned off a syntax error yields a discarded value, which the object test
    // below catches.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("art/slices.json is not a JSON object; sliced art draws without insets");
        return;
    }
    for (const auto& item : j.items()) {
        const nlohmann::json& v = item.value();
        if (!v.is_object()) continue;
        auto num = [&v](const char* k) { return v.contains(k) ? JsonFloat(v[k]).value_or(0.0f) : 0.0f; };
        // The Rect serves as four insets, not a box: left in x, bottom in y, right in width, top
        // in height.
        S().slices[item.key()] = {num("left"), num("bottom"), num("right"), num("top")};
    }
}

Rect Scaled(Rect r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

}  // namespace

float Sprites::rasterScale() {
    // The larger of the two ratios to the 750 x 1334 reference, so art is never enlarged on screen
    // whichever way a canvas scaler matches.
    int w = Application::screenWidth(), h = Application::screenHeight();
    // A 1500 x 1334 screen gives max(2, 1) = 2. A screen size of zero falls back to 1 below.
    float s = std::max(static_cast<float>(w) / 750.0f, static_cast<float>(h) / 1334.0f);
    return s > 0 ? s : 1.0f;
}

Rect Sprites::SliceInsets(const std::string& name) {
    LoadSlices();
    // The SVG key comes first, as in Load. The empty ending lets a caller pass a full file name.
    for (const char* ext : {".svg", ".png", ""}) {
        auto it = S().slices.find(name + ext);
        if (it != S().slices.end()) return it->second;
    }
    return {};
}

Sprite* Sprites::Load(const std::string& name) {
    auto& art = S().art;
    if (auto it = art.find(name); it != art.end()) {
        // A cached entry whose sprite has been destroyed is dropped, and the art is loaded afresh.
        if (Sprite* s = it->second.sprite.get()) return s;
        art.erase(it);
    }
    if (!SafeName(name)) {
        Log::Warning("art name refused: " + name);
        return nullptr;
    }
    EnsureImg();
    fs::path folder = fs::path(Application::dataPath()) / "art";
    ArtEntry e;
    int w = 0, h = 0;
    Rect border;
    float ppu = 100;
    Texture::Source source;
    // The sprite is cut from the art's size now; its pixels wait until it is first drawn.
    if (fs::path p = folder / (name + ".svg"); fs::is_regular_file(p)) {
        std::ifstream in(p, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        e.svg = true;
        e.path = p;
        if (!ReadSvgBox(text, e.svgWidth, e.svgHeight, e.pivot)) {
            Log::Warning("art without a size: " + p.string());
            return nullptr;
        }
        e.scale = rasterScale();
        SvgPixels(e, e.scale, w, h);
        source = SvgSource(e, e.scale);
        // Pixels and pixels per unit grow together: 200 SVG units at scale 2 are 400 pixels at 200
        // per unit, 2 world units, the same as 200 at 100 for scale 1.
        ppu = 100 * e.scale;
        border = Scaled(SliceInsets(name), e.scale);
    } else if (fs::path p2 = folder / (name + ".png"); fs::is_regular_file(p2)) {
        e.path = p2;
        if (!PngSize(p2, w, h)) {
            Log::Warning("art could not be read: " + p2.string());
            return nullptr;
        }
        source = PngSource(p2, w, h);
        border = SliceInsets(name);
    } else {
        Log::Warning("art not found: " + name);
        return nullptr;
    }
    // The texture starts empty; SetSource then gives it a size and a way to make its pixels.
    auto tex = std::make_unique<Texture>(name, 0, 0, std::vector<uint32_t>{});
    tex->SetSource(w, h, std::move(source));
    Texture* t = static_cast<Texture*>(Resources::Register("art/" + name + "#texture", std::move(tex)));
    auto spr = std::make_unique<Sprite>(name, Ref<Texture>(t), Rect{0, 0, float(w), float(h)}, e.pivot, ppu, border);
    Sprite* s = static_cast<Sprite*>(Resources::Register("art/" + name, std::move(spr)));
    e.sprite = s;
    e.texture = t;
    // Stored only after success, so art that failed is looked up on disk again at the next Load.
    art[name] = e;
    return s;
}

void Sprites::RefreshForScreen() {
    // Only the sizes change now; each art is rasterised at the new scale when next drawn.
    float scale = rasterScale();
    for (auto& [name, e] : S().art) {
        Sprite* s = e.sprite.get();
        Texture* t = e.texture.get();
        // PNG art keeps its size, and a change under 1% is not worth a new raster: art made at
        // 2.00 stays at 2.01 but is redone at 2.05.
        if (!e.svg || !s || !t || std::fabs(e.scale - scale) < 0.01f * e.scale) continue;
        int w = 0, h = 0;
        SvgPixels(e, scale, w, h);
        t->SetSource(w, h, SvgSource(e, scale));
        // The sprite's rectangle must match the size just given to the texture. The pivot is a
        // fraction, so it needs no change.
        s->SetGeometry({0, 0, float(w), float(h)}, 100 * scale, Scaled(SliceInsets(name), scale));
        e.scale = scale;
    }
}

Texture* Textures::FromPixels(const std::string& name, int width, int height, std::vector<uint32_t> rgba) {
    auto tex = std::make_unique<Texture>(name, width, height, std::move(rgba));
    return static_cast<Texture*>(Resources::Register("textures/" + name, std::move(tex)));
}

Sprite* Textures::SpriteFor(Texture* texture, float pixelsPerUnit, Rect border) {
    if (!texture) return nullptr;
    auto spr = std::make_unique<Sprite>(texture->name(), Ref<Texture>(texture),
                                        Rect{0, 0, float(texture->width()), float(texture->height())},
                                        Vec2{0.5f, 0.5f}, pixelsPerUnit, border);
    // The key comes from the texture's name, so a second call for the same texture registers under
    // the same key, whatever its border.
    return static_cast<Sprite*>(Resources::Register("textures/" + texture->name() + "#sprite", std::move(spr)));
}

Texture* Textures::White() {
    static Ref<Texture> white;
    // The reference is tested on each call, so the texture is made again if it was destroyed.
    if (!white) white = FromPixels("white", 1, 1, {0xFFFFFFFFu});
    return white.get();
}

}  // namespace engine
