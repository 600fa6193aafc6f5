// SDL2 back ends: software surface (headless, or a window without acceleration) and accelerated
// window renderer; letterboxing of the phone aspect.
#include "engine/render/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/ArtCache.h"
#include "engine/render/sdl/SoftRaster.h"

namespace engine::sdl {
namespace {

// Bumped whenever an SDL renderer goes away (taking its textures with it), so stale copies are
// never freed twice.
uint64_t g_generation = 1;

struct TexData : Texture::BackendData, ArtCache::Entry {
    SDL_Texture* tex = nullptr;
    SDL_Renderer* owner = nullptr;
    uint64_t generation = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    soft::Mips mips;
    uint64_t mipsVersion = 0;
    ~TexData() override { Drop(); }
    void Drop() {
        if (tex && generation == g_generation) SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    size_t bytes() const override {
        size_t n = tex ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
        for (const soft::Mips::Level& l : mips.levels) n += l.pixels.size();
        for (const soft::Mips::Tinted& t : mips.tinted) n += t.pixels.size();
        return n * 4;
    }
    void DropCopy() override {
        Drop();
        version = 0;
        mips = soft::Mips{};
        mipsVersion = 0;
    }
};

TexData& DataFor(Texture& t) {
    auto* d = dynamic_cast<TexData*>(t.backend.get());
    if (!d) {
        auto owned = std::make_unique<TexData>();
        d = owned.get();
        t.backend = std::move(owned);
    }
    return *d;
}

SDL_Texture* Upload(SDL_Renderer* r, Texture& t, bool linear) {
    if (t.width() <= 0 || t.height() <= 0) return nullptr;
    TexData& d = DataFor(t);
    if (d.tex && (d.generation != g_generation || d.owner != r || d.width != t.width() || d.height != t.height()))
        d.Drop();
    if (!d.tex) {
        d.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
        if (!d.tex) return nullptr;
        SDL_SetTextureBlendMode(d.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(d.tex, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        d.owner = r;
        d.generation = g_generation;
        d.width = t.width();
        d.height = t.height();
        d.version = 0;
    }
    if (d.version != t.version()) {
        SDL_UpdateTexture(d.tex, nullptr, t.pixels().data(), t.width() * 4);
        d.version = t.version();
        t.ReleasePixels();  // art keeps no second copy: it is rasterised again if ever needed
    }
    return d.tex;
}

soft::Mips* MipsFor(Texture& t) {
    if (t.width() <= 0 || t.height() <= 0) return nullptr;
    TexData& d = DataFor(t);
    if (d.mipsVersion != t.version()) {
        d.mips.Build(t.pixels().data(), t.width(), t.height());
        d.mipsVersion = t.version();
        t.ReleasePixels();
    }
    return &d.mips;
}

SDL_Rect ToSdl(PixelRect r) { return {r.x, r.y, r.w, r.h}; }

// SDL refuses a whole draw when one texture coordinate strays outside 0..1, as float rounding
// at a rectangle's edge can make it do.
inline SDL_FPoint UV(float u, float v) { return {std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)}; }

void ConvertMesh(const DrawList& list, const DrawCommand& c, std::vector<SDL_Vertex>& verts, std::vector<int>& idx) {
    verts.resize(c.count);
    const DrawVertex* src = list.vertices().data() + c.first;
    for (uint32_t i = 0; i < c.count; ++i)
        verts[i] = {{src[i].x, src[i].y}, {src[i].color.r, src[i].color.g, src[i].color.b, src[i].color.a},
                    UV(src[i].u, src[i].v)};
    idx.resize(c.indexCount);
    const uint32_t* si = list.indices().data() + c.firstIndex;
    for (uint32_t i = 0; i < c.indexCount; ++i) idx[i] = static_cast<int>(si[i]);
}

void ConvertQuads(const DrawList& list, const DrawCommand& c, std::vector<SDL_Vertex>& verts, std::vector<int>& idx) {
    verts.resize(static_cast<size_t>(c.count) * 4);
    idx.resize(static_cast<size_t>(c.count) * 6);
    const DrawQuad* q = list.quads().data() + c.first;
    for (uint32_t i = 0; i < c.count; ++i) {
        SDL_Color col{q[i].color.r, q[i].color.g, q[i].color.b, q[i].color.a};
        SDL_Vertex* v = &verts[static_cast<size_t>(i) * 4];
        const bool turned = (q[i].flags & DrawQuad::kTransposed) != 0;
        v[0] = {{q[i].x0, q[i].y0}, col, UV(q[i].u0, q[i].v0)};
        v[1] = {{q[i].x1, q[i].y0}, col, turned ? UV(q[i].u0, q[i].v1) : UV(q[i].u1, q[i].v0)};
        v[2] = {{q[i].x1, q[i].y1}, col, UV(q[i].u1, q[i].v1)};
        v[3] = {{q[i].x0, q[i].y1}, col, turned ? UV(q[i].u1, q[i].v0) : UV(q[i].u0, q[i].v1)};
        int b = static_cast<int>(i * 4);
        int* o = &idx[static_cast<size_t>(i) * 6];
        o[0] = b; o[1] = b + 1; o[2] = b + 2; o[3] = b; o[4] = b + 2; o[5] = b + 3;
    }
}

// Parallelograms as four triangles round the centre each: SDL 2.26 turns a two-triangle mesh over
// an axis-aligned rectangle (a quarter turn) into a plain copy that loses the turned mapping.
void ConvertTurned(const DrawList& list, const DrawCommand& c, std::vector<SDL_Vertex>& verts, std::vector<int>& idx) {
    const uint32_t quads = c.count / 4;
    verts.resize(static_cast<size_t>(quads) * 5);
    idx.resize(static_cast<size_t>(quads) * 12);
    const DrawVertex* src = list.vertices().data() + c.first;
    for (uint32_t i = 0; i < quads; ++i) {
        const DrawVertex* q = src + 4 * i;
        SDL_Color col{q[0].color.r, q[0].color.g, q[0].color.b, q[0].color.a};
        SDL_Vertex* v = &verts[static_cast<size_t>(i) * 5];
        for (int k = 0; k < 4; ++k) v[k] = {{q[k].x, q[k].y}, col, UV(q[k].u, q[k].v)};
        v[4] = {{(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2}, col, UV((q[0].u + q[2].u) / 2, (q[0].v + q[2].v) / 2)};
        const int b = static_cast<int>(i * 5);
        int* o = &idx[static_cast<size_t>(i) * 12];
        for (int k = 0; k < 4; ++k) {
            o[3 * k] = b + 4;
            o[3 * k + 1] = b + k;
            o[3 * k + 2] = b + (k + 1) % 4;
        }
    }
}

class SdlBackendBase : public RenderBackend {
public:
    virtual bool Resize(int width, int height) = 0;
    virtual void SetArea(PixelRect) {}
    void Listed(const DrawList& list) override { ArtCache::Listed(list); }
};

// Regions to draw, on the software path grown so that each holds every mesh it touches whole:
// SDL's software geometry samples a clipped draw a little differently from the same draw
// unclipped (a clip moves where its stepping starts).
void Grow(const DrawList& list, std::vector<PixelRect>& rs, bool wholeMeshes) {
    for (bool grown = true; grown;) {
        grown = false;
        if (wholeMeshes)
            for (PixelRect& r : rs)
                for (const DrawCommand& c : list.commands()) {
                    if (c.kind != DrawCommand::Kind::Mesh || c.bounds.Intersect(r).empty()) continue;
                    const PixelRect u = r.Union(c.bounds);
                    if (u == r) continue;
                    r = u;
                    grown = true;
                }
        // Regions that meet are drawn once.
        for (size_t a = 0; a < rs.size(); ++a)
            for (size_t b = a + 1; b < rs.size(); ++b)
                if (!rs[a].Intersect(rs[b]).empty()) {
                    rs[a] = rs[a].Union(rs[b]);
                    rs[b] = rs.back();
                    rs.pop_back();
                    grown = true;
                    b = a;
                }
    }
}

class SoftwareBackend : public SdlBackendBase {
public:
    SoftwareBackend(SDL_Window* window) : m_window(window) {}
    ~SoftwareBackend() override { Free(); }

    bool Resize(int width, int height) override {
        width = std::max(1, width);
        height = std::max(1, height);
        if (m_surface && width == m_w && height == m_h) return true;
        Free();
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!m_surface) {
            Log::Error(std::string("software frame: ") + SDL_GetError());
            return false;
        }
        SDL_SetSurfaceBlendMode(m_surface, SDL_BLENDMODE_NONE);
        m_sw = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_sw) Log::Warning(std::string("software renderer: ") + SDL_GetError() + "; meshes will not draw");
        if (m_sw) SDL_SetRenderDrawBlendMode(m_sw, SDL_BLENDMODE_BLEND);
        m_w = width;
        m_h = height;
        SDL_FillRect(m_surface, nullptr, 0xFF000000u);
        return true;
    }
    void SetArea(PixelRect area) override { m_area = area; }
    int width() const override { return m_w; }
    int height() const override { return m_h; }

    void Execute(const DrawList& list) override {
        if (!m_surface) return;
        Draw(list, {0, 0, m_w, m_h}, 0, static_cast<uint32_t>(list.commands().size()));
        m_hasFrame = true;
        m_lowerKept = false;
        m_presentAll = true;
        m_pending.clear();
    }

    void ExecuteRegions(const DrawList& list, const RedrawPlan& plan) override {
        if (!m_surface) return;
        const auto end = static_cast<uint32_t>(list.commands().size());
        const uint32_t split = std::min(plan.split, end);
        const PixelRect all{0, 0, m_w, m_h};
        if (!m_hasFrame || (split > 0 && (!m_lowerKept || plan.rebuildLower))) {
            // The whole frame, keeping its lower layer on the way.
            Draw(list, all, 0, split);
            if (split > 0) Keep(all, true);
            Draw(list, all, split, end);
            m_hasFrame = true;
            m_presentAll = true;
            m_pending.clear();
            return;
        }
        if (split == 0) m_lowerKept = false;
        m_lowerParts.assign(plan.lower.begin(), plan.lower.end());
        m_parts.assign(plan.regions.begin(), plan.regions.end());
        if (split > 0) {
            // The lower layer again where it changed (in the frame, then kept); the frame's
            // regions hold those places too, so the upper layer is drawn over them below.
            Grow(list, m_lowerParts, true);
            for (const PixelRect& r : m_lowerParts) {
                Draw(list, r, 0, split);
                Keep(r, true);
            }
            m_parts.insert(m_parts.end(), m_lowerParts.begin(), m_lowerParts.end());
        }
        Grow(list, m_parts, true);
        for (const PixelRect& r : m_parts) {
            if (split > 0) Keep(r, false);
            Draw(list, r, split, end);
            if (!m_presentAll) m_pending.push_back(r);
        }
    }

    void Present() override {
        if (!m_window || !m_surface) return;
        SDL_Surface* ws = SDL_GetWindowSurface(m_window);
        if (!ws) return;
        SDL_Rect dst = ToSdl(m_area);
        const bool same = dst.w == m_w && dst.h == m_h;
        if (m_presentAll || !same) {
            SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
            if (same) SDL_BlitSurface(m_surface, nullptr, ws, &dst);
            else SDL_BlitScaled(m_surface, nullptr, ws, &dst);
            SDL_UpdateWindowSurface(m_window);
        } else if (!m_pending.empty()) {
            // Only what was redrawn goes to the window.
            m_rects.clear();
            for (const PixelRect& p : m_pending) {
                SDL_Rect src = ToSdl(p), to{m_area.x + p.x, m_area.y + p.y, p.w, p.h};
                SDL_BlitSurface(m_surface, &src, ws, &to);
                m_rects.push_back({m_area.x + p.x, m_area.y + p.y, p.w, p.h});
            }
            SDL_UpdateWindowSurfaceRects(m_window, m_rects.data(), static_cast<int>(m_rects.size()));
        }
        m_presentAll = false;
        m_pending.clear();
    }

    bool ReadPixels(std::vector<uint32_t>& rgba, int& width, int& height) override {
        if (!m_surface || !m_hasFrame) return false;
        width = m_w;
        height = m_h;
        rgba.resize(static_cast<size_t>(m_w) * m_h);
        SDL_LockSurface(m_surface);
        for (int y = 0; y < m_h; ++y)
            std::memcpy(rgba.data() + static_cast<size_t>(y) * m_w,
                        static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch,
                        static_cast<size_t>(m_w) * 4);
        SDL_UnlockSurface(m_surface);
        return true;
    }

private:
    // Copies `r` from the frame into the kept lower layer (`save`) or back.
    void Keep(const PixelRect& r, bool save) {
        if (save && m_lower.size() != static_cast<size_t>(m_w) * m_h) m_lower.assign(static_cast<size_t>(m_w) * m_h, 0);
        const PixelRect c = r.Intersect({0, 0, m_w, m_h});
        auto* frame = static_cast<uint32_t*>(m_surface->pixels);
        const int pitch = m_surface->pitch / 4;
        for (int y = c.y; y < c.y + c.h; ++y) {
            uint32_t* f = frame + static_cast<size_t>(y) * pitch + c.x;
            uint32_t* l = m_lower.data() + static_cast<size_t>(y) * m_w + c.x;
            if (save) std::memcpy(l, f, static_cast<size_t>(c.w) * 4);
            else std::memcpy(f, l, static_cast<size_t>(c.w) * 4);
        }
        if (save && c == PixelRect{0, 0, m_w, m_h}) m_lowerKept = true;
    }

    // The list's commands [from, to) that meet `region`, each clipped to it.
    void Draw(const DrawList& list, const PixelRect& region, uint32_t from, uint32_t to) {
        // The frame surface is never RLE, so it needs no lock (SDL's own blits refuse locked ones).
        soft::Target target{static_cast<uint32_t*>(m_surface->pixels), m_w, m_h, m_surface->pitch / 4};
        bool pending = false;
        auto flush = [&] {
            if (pending && m_sw) SDL_RenderFlush(m_sw);
            pending = false;
        };
        for (uint32_t ci = from; ci < to; ++ci) {
            const DrawCommand& c = list.commands()[ci];
            const PixelRect clip = c.clip.Intersect(region);
            if (clip.empty() || c.bounds.Intersect(region).empty()) continue;
            switch (c.kind) {
                case DrawCommand::Kind::Clear:
                    flush();
                    soft::Fill(target, clip, c.clearColor);
                    break;
                case DrawCommand::Kind::Quads: {
                    flush();
                    soft::Mips* mips = c.texture ? MipsFor(*c.texture) : nullptr;
                    if (c.texture && !mips) break;
                    soft::DrawQuads(target, list.quads().data() + c.first, c.count, clip, mips);
                    break;
                }
                case DrawCommand::Kind::Turned: {
                    flush();
                    soft::Mips* mips = c.texture ? MipsFor(*c.texture) : nullptr;
                    if (c.texture && !mips) break;
                    soft::DrawTurned(target, list.vertices().data() + c.first, c.count / 4, clip, mips);
                    break;
                }
                case DrawCommand::Kind::Mesh: {
                    if (!m_sw) break;
                    SDL_Texture* tx = c.texture ? Upload(m_sw, *c.texture, false) : nullptr;
                    if (c.texture && !tx) break;
                    if (tx) SDL_SetTextureBlendMode(tx, SDL_BLENDMODE_BLEND);
                    else SDL_SetRenderDrawBlendMode(m_sw, SDL_BLENDMODE_BLEND);
                    SDL_Rect sclip = ToSdl(clip);
                    SDL_RenderSetClipRect(m_sw, &sclip);
                    ConvertMesh(list, c, m_verts, m_idx);
                    SDL_RenderGeometry(m_sw, tx, m_verts.data(), static_cast<int>(m_verts.size()), m_idx.data(),
                                       static_cast<int>(m_idx.size()));
                    pending = true;
                    break;
                }
            }
        }
        flush();
    }

    void Free() {
        if (m_sw) {
            SDL_DestroyRenderer(m_sw);
            ++g_generation;
        }
        m_sw = nullptr;
        if (m_surface) SDL_FreeSurface(m_surface);
        m_surface = nullptr;
        m_hasFrame = false;
        m_lowerKept = false;
    }
    SDL_Window* m_window;
    bool m_presentAll = true;
    // The frame's lower layer as last drawn (see RedrawPlan), when kept.
    std::vector<uint32_t> m_lower;
    bool m_lowerKept = false;
    std::vector<PixelRect> m_parts, m_lowerParts;
    std::vector<PixelRect> m_pending;  // redrawn since the last present
    std::vector<SDL_Rect> m_rects;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sw = nullptr;
    int m_w = 0, m_h = 0;
    bool m_hasFrame = false;
    PixelRect m_area;
    std::vector<SDL_Vertex> m_verts;
    std::vector<int> m_idx;
};

class AcceleratedBackend : public SdlBackendBase {
public:
    // Draws onto a target texture of the game screen's size that keeps the frame between
    // frames; a window copies it into its letterboxed area at each present. `ownWindow`: a
    // hidden window the back end owns (offscreen), which is never presented.
    AcceleratedBackend(SDL_Renderer* r, SDL_Window* ownWindow = nullptr) : m_r(r), m_ownWindow(ownWindow) {}
    ~AcceleratedBackend() override {
        if (m_target) SDL_DestroyTexture(m_target);
        if (m_lower) SDL_DestroyTexture(m_lower);
        SDL_DestroyRenderer(m_r);
        ++g_generation;
        if (m_ownWindow) SDL_DestroyWindow(m_ownWindow);
    }
    bool Resize(int width, int height) override {
        if (m_target && width == m_w && height == m_h) return true;
        m_w = width;
        m_h = height;
        m_hasFrame = false;
        m_lowerKept = false;
        if (m_lower) SDL_DestroyTexture(m_lower);
        m_lower = nullptr;
        if (m_target) SDL_DestroyTexture(m_target);
        m_target = SDL_CreateTexture(m_r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, std::max(1, width),
                                     std::max(1, height));
        if (m_target) {
            SDL_SetTextureBlendMode(m_target, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(m_target, SDL_ScaleModeNearest);
        } else if (m_ownWindow) {
            Log::Error(std::string("offscreen frame: ") + SDL_GetError());
        } else {
            // Without a kept frame every frame is drawn whole straight into the window.
            Log::Warning(std::string("no frame texture, drawing whole frames: ") + SDL_GetError());
        }
        if (m_ownWindow) m_area = {0, 0, width, height};
        return m_target != nullptr || !m_ownWindow;
    }
    void SetArea(PixelRect area) override {
        if (!m_ownWindow) m_area = area;
    }
    int width() const override { return m_w; }
    int height() const override { return m_h; }

    void Execute(const DrawList& list) override {
        if (m_ownWindow && !m_target) return;
        SDL_SetRenderTarget(m_r, m_target);
        SDL_RenderSetViewport(m_r, nullptr);
        SDL_RenderSetClipRect(m_r, nullptr);
        SDL_SetRenderDrawBlendMode(m_r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_r, 0, 0, 0, 255);
        SDL_RenderClear(m_r);
        if (!m_target) {
            SDL_Rect vp = ToSdl(m_area);
            SDL_RenderSetViewport(m_r, &vp);
        }
        Draw(list, {0, 0, m_w, m_h}, 0, static_cast<uint32_t>(list.commands().size()));
        m_hasFrame = true;
        m_lowerKept = false;
    }
    void ExecuteRegions(const DrawList& list, const RedrawPlan& plan) override {
        const auto end = static_cast<uint32_t>(list.commands().size());
        const uint32_t split = std::min(plan.split, end);
        if (!m_target || !m_hasFrame) {
            Execute(list);
            return;
        }
        const PixelRect all{0, 0, m_w, m_h};
        if (split > 0 && !m_lower) {
            m_lower = SDL_CreateTexture(m_r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, std::max(1, m_w),
                                        std::max(1, m_h));
            if (m_lower) {
                SDL_SetTextureBlendMode(m_lower, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(m_lower, SDL_ScaleModeNearest);
            }
            m_lowerKept = false;
        }
        if (split > 0 && !m_lower) {
            // No room for a second frame: only the regions, from the bottom.
            SDL_SetRenderTarget(m_r, m_target);
            SDL_RenderSetViewport(m_r, nullptr);
            for (const PixelRect& r : plan.regions) Draw(list, r, 0, end);
            for (const PixelRect& r : plan.lower) Draw(list, r, 0, end);
            return;
        }
        SDL_SetRenderTarget(m_r, m_target);
        SDL_RenderSetViewport(m_r, nullptr);
        if (split > 0 && (!m_lowerKept || plan.rebuildLower)) {
            Draw(list, all, 0, split);
            Keep(all, true);
            Draw(list, all, split, end);
            return;
        }
        if (split == 0) m_lowerKept = false;
        m_parts.assign(plan.regions.begin(), plan.regions.end());
        if (split > 0) {
            for (const PixelRect& r : plan.lower) {
                Draw(list, r, 0, split);
                Keep(r, true);
            }
            m_parts.insert(m_parts.end(), plan.lower.begin(), plan.lower.end());
        }
        Grow(list, m_parts, false);
        for (const PixelRect& r : m_parts) {
            if (split > 0) Keep(r, false);
            Draw(list, r, split, end);
        }
    }
    void Present() override {
        if (m_ownWindow) return;
        if (m_target) {
            SDL_SetRenderTarget(m_r, nullptr);
            SDL_RenderSetViewport(m_r, nullptr);
            SDL_RenderSetClipRect(m_r, nullptr);
            SDL_SetRenderDrawBlendMode(m_r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_r, 0, 0, 0, 255);
            SDL_RenderClear(m_r);
            SDL_Rect dst = ToSdl(m_area);
            SDL_RenderCopy(m_r, m_target, nullptr, &dst);
        }
        SDL_RenderPresent(m_r);
    }
    bool ReadPixels(std::vector<uint32_t>& rgba, int& width, int& height) override {
        // The kept frame; without one, the frame just drawn and not yet presented (the renderer
        // asks before presenting).
        if (m_ownWindow && (!m_target || !m_hasFrame)) return false;
        if (m_target) SDL_SetRenderTarget(m_r, m_target);
        width = m_w;
        height = m_h;
        rgba.resize(static_cast<size_t>(m_w) * m_h);
        return SDL_RenderReadPixels(m_r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), m_w * 4) == 0;
    }

private:
    // Copies `r` from the frame texture into the kept lower layer (`save`) or back; leaves the
    // frame texture the target.
    void Keep(const PixelRect& r, bool save) {
        SDL_Rect rect = ToSdl(r);
        SDL_SetRenderTarget(m_r, save ? m_lower : m_target);
        SDL_RenderSetViewport(m_r, nullptr);
        SDL_RenderSetClipRect(m_r, nullptr);
        SDL_RenderCopy(m_r, save ? m_target : m_lower, &rect, &rect);
        if (save) {
            SDL_SetRenderTarget(m_r, m_target);
            SDL_RenderSetViewport(m_r, nullptr);
            if (r == PixelRect{0, 0, m_w, m_h}) m_lowerKept = true;
        }
    }

    // The list's commands [from, to) that meet `region` (game-screen pixels), each clipped to it.
    void Draw(const DrawList& list, const PixelRect& region, uint32_t from, uint32_t to) {
        for (uint32_t ci = from; ci < to; ++ci) {
            const DrawCommand& c = list.commands()[ci];
            const PixelRect cut = c.clip.Intersect(region);
            if (cut.empty() || c.bounds.Intersect(region).empty()) continue;
            SDL_Rect clip = ToSdl(cut);
            SDL_RenderSetClipRect(m_r, &clip);
            // Each draw sets the blend mode it needs: a plain-colour draw takes the renderer's,
            // a textured one its texture's, and a clear must not blend.
            if (c.kind == DrawCommand::Kind::Clear) {
                SDL_SetRenderDrawBlendMode(m_r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(m_r, c.clearColor.r, c.clearColor.g, c.clearColor.b, 255);
                SDL_RenderFillRect(m_r, &clip);
                continue;
            }
            SDL_Texture* tx = c.texture ? Upload(m_r, *c.texture, true) : nullptr;
            if (c.texture && !tx) continue;
            if (tx) SDL_SetTextureBlendMode(tx, SDL_BLENDMODE_BLEND);
            else SDL_SetRenderDrawBlendMode(m_r, SDL_BLENDMODE_BLEND);
            if (c.kind == DrawCommand::Kind::Quads) ConvertQuads(list, c, m_verts, m_idx);
            else if (c.kind == DrawCommand::Kind::Turned) ConvertTurned(list, c, m_verts, m_idx);
            else ConvertMesh(list, c, m_verts, m_idx);
            SDL_RenderGeometry(m_r, tx, m_verts.data(), static_cast<int>(m_verts.size()), m_idx.data(),
                               static_cast<int>(m_idx.size()));
        }
    }

    SDL_Renderer* m_r;
    SDL_Window* m_ownWindow;
    SDL_Texture* m_target = nullptr;
    SDL_Texture* m_lower = nullptr;  // the frame's lower layer as last drawn (see RedrawPlan)
    bool m_lowerKept = false;
    std::vector<PixelRect> m_parts;
    bool m_hasFrame = false;
    int m_w = 0, m_h = 0;
    PixelRect m_area;
    std::vector<SDL_Vertex> m_verts;
    std::vector<int> m_idx;
};

}  // namespace

void InvalidateTextureCopies() { ++g_generation; }

std::unique_ptr<RenderBackend> CreateSoftware(int width, int height, SDL_Window* window) {
    auto b = std::make_unique<SoftwareBackend>(window);
    if (!b->Resize(width, height)) return nullptr;
    b->SetArea({0, 0, width, height});
    return b;
}

std::unique_ptr<RenderBackend> CreateAcceleratedOffscreen(int width, int height) {
    SDL_Window* w = SDL_CreateWindow("offscreen", 0, 0, std::max(1, width), std::max(1, height), SDL_WINDOW_HIDDEN);
    if (!w) {
        Log::Error(std::string("offscreen window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info;
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
        Log::Error(std::string("no accelerated renderer offscreen: ") + (r ? "software only" : SDL_GetError()));
        if (r) SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
        return nullptr;
    }
    auto b = std::make_unique<AcceleratedBackend>(r, w);
    if (!b->Resize(width, height)) return nullptr;
    return b;
}

namespace {

// The GL renderer's own name (GL_RENDERER), from the context current now; empty without one.
std::string GLRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Whether an SDL renderer draws through GL that runs on the processor (Mesa's llvmpipe or softpipe).
bool SoftwareGL(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    const std::string name = GLRendererName();
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

// A device GL could draw with: a DRI node (Mesa's drivers) or NVIDIA's own.
bool HasGraphicsDevice() {
    std::error_code ec;
    for (const char* dev : {"/dev/dri", "/dev/nvidiactl", "/dev/nvidia0"})
        if (std::filesystem::exists(dev, ec)) return true;
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    std::unique_ptr<Window> w(new Window());
    if (width > 0 && height > 0) w->m_aspect = static_cast<float>(width) / static_cast<float>(height);
    // Shrink to fit the display, keeping the aspect.
    int ww = std::max(1, width), wh = std::max(1, height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        float fit = std::min(1.0f, std::min(0.92f * usable.h / wh, 0.92f * usable.w / ww));
        ww = std::max(1, static_cast<int>(ww * fit));
        wh = std::max(1, static_cast<int>(wh * fit));
    }
    auto create = [&] {
        w->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w->m_window) {
            error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        SDL_SetWindowMinimumSize(w->m_window, 90, 160);
        return true;
    };
    if (!create()) return nullptr;
    // A software window draws into the window's own pixels (not a texture SDL would copy whole at
    // each update), so a present sends only the rectangles that changed. Only a window surface
    // reads this, which the accelerated renderer never makes.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A renderer named by SDL_RENDER_DRIVER is used as asked; otherwise a machine without any
    // graphics device gets the game's own frame straight away, without loading GL at all.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = asked && *asked;
    SDL_Renderer* made = chosen || HasGraphicsDevice() ? SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (SDL_Renderer* r = made) {
        SDL_RendererInfo info;
        bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        if (!software && !chosen && SoftwareGL(info)) {
            // GL drawn by the processor (a desktop without a graphics driver): the game's own
            // frame draws this game faster, and a window made afresh without GL lets go of the
            // GL libraries (some 90 MB with their compiler).
            Log::Info(std::string("the window's GL is a software rasteriser (") + GLRendererName() + ")");
            SDL_DestroyRenderer(r);
            ++g_generation;
            SDL_DestroyWindow(w->m_window);
            if (!create()) return nullptr;
            r = nullptr;
        }
        if (r && !software) {
            w->m_backend = std::make_unique<AcceleratedBackend>(r);
            w->m_accelerated = true;
            Log::Info(std::string("window renderer: ") + info.name);
        } else if (r) {
            SDL_DestroyRenderer(r);
            ++g_generation;
        }
    }
    if (!w->m_backend) {
        w->m_backend = std::make_unique<SoftwareBackend>(w->m_window);
        Log::Info("window renderer: the game's software frame");
    }
    w->Relayout();
    return w;
}

Window::~Window() {
    m_backend.reset();
    if (m_window) SDL_DestroyWindow(m_window);
}

bool Window::Relayout() {
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(m_window, &pw, &ph);
    if (pw <= 0 || ph <= 0) return false;
    int w = pw, h = static_cast<int>(std::lround(pw / m_aspect));
    if (h > ph) {
        h = ph;
        w = static_cast<int>(std::lround(ph * m_aspect));
    }
    w = std::max(1, w);
    h = std::max(1, h);
    PixelRect area{(pw - w) / 2, (ph - h) / 2, w, h};
    auto* b = static_cast<SdlBackendBase*>(m_backend.get());
    bool changed = w != b->width() || h != b->height();
    m_area = area;
    b->Resize(w, h);
    b->SetArea(area);
    return changed;
}

void Window::ToScreen(int wx, int wy, float& sx, float& sy) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetWindowSizeInPixels(m_window, &pw, &ph);
    float px = (wx + 0.5f) * pw / std::max(1, ww) - m_area.x;
    float py = (wy + 0.5f) * ph / std::max(1, wh) - m_area.y;
    sx = px;
    sy = static_cast<float>(m_area.h) - py;
}

}  // namespace engine::sdl
