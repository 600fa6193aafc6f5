// Batching of quads and meshes into draw commands.
#include "engine/render/DrawList.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/Texture.h"

namespace engine {

void DrawList::Reset(int width, int height) {
    m_width = width;
    m_height = height;
    m_clip = {0, 0, width, height};
    m_commands.clear();
    m_quads.clear();
    m_vertices.clear();
    m_indices.clear();
    m_items.clear();
    BeginItem(nullptr);
}

void DrawList::BeginItem(const void* id) {
    DrawItem it;
    it.id = id;
    it.firstCommand = static_cast<uint32_t>(m_commands.size());
    it.firstQuad = static_cast<uint32_t>(m_quads.size());
    it.firstVertex = static_cast<uint32_t>(m_vertices.size());
    it.firstIndex = static_cast<uint32_t>(m_indices.size());
    // An item that drew nothing leaves no trace.
    if (!m_items.empty()) {
        const DrawItem& last = m_items.back();
        if (last.firstCommand == it.firstCommand && last.firstQuad == it.firstQuad &&
            last.firstVertex == it.firstVertex && last.firstIndex == it.firstIndex) {
            m_items.back() = it;
            return;
        }
    }
    m_items.push_back(it);
}

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

// Four independent lanes, so long runs of geometry hash at memory speed rather than one
// multiply after another.
uint64_t HashBytes(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t l[4] = {h, h ^ 0x632be59bd9b4e019ull, h + 0x8cb92ba72f3d8dd7ull, ~h};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            l[k] = (l[k] ^ w) * 0xff51afd7ed558ccdull;
            l[k] ^= l[k] >> 29;
        }
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        l[0] = Mix(l[0], w);
    }
    uint64_t tail = 0;
    if (i < n) std::memcpy(&tail, p + i, n - i);
    return Mix(Mix(Mix(Mix(Mix(l[0], l[1]), l[2]), l[3]), tail), n);
}

uint64_t HashRect(uint64_t h, const PixelRect& r) {
    return Mix(Mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(r.x)) << 32) | static_cast<uint32_t>(r.y)),
               (static_cast<uint64_t>(static_cast<uint32_t>(r.w)) << 32) | static_cast<uint32_t>(r.h));
}

// Float extents to whole pixels, rounded out by one more pixel for the rasterisers' rounding;
// NaNs are left out and huge values held to a range an int keeps.
struct Extents {
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0;
    float x1 = -std::numeric_limits<float>::infinity(), y1 = x1;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    PixelRect Within(const PixelRect& clip) const {
        if (!(x0 <= x1) || !(y0 <= y1)) return {};
        auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v) - 1.0f, -1e9f, 1e9f)); };
        auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v) + 1.0f, -1e9f, 1e9f)); };
        int ix0 = lo(x0), iy0 = lo(y0);
        return PixelRect{ix0, iy0, hi(x1) - ix0, hi(y1) - iy0}.Intersect(clip);
    }
};

}  // namespace

void DrawList::Finish() {
    for (DrawCommand& c : m_commands) c.bounds = {};
    const auto nq = static_cast<uint32_t>(m_quads.size()), nv = static_cast<uint32_t>(m_vertices.size());
    const auto ni = static_cast<uint32_t>(m_indices.size()), nc = static_cast<uint32_t>(m_commands.size());
    for (size_t k = 0; k < m_items.size(); ++k) {
        DrawItem& it = m_items[k];
        const bool last = k + 1 == m_items.size();
        const uint32_t q1 = last ? nq : m_items[k + 1].firstQuad, v1 = last ? nv : m_items[k + 1].firstVertex;
        const uint32_t i1 = last ? ni : m_items[k + 1].firstIndex, c1 = last ? nc : m_items[k + 1].firstCommand;
        uint64_t h = 0x51ed27a1u;
        PixelRect bounds;
        bool first = true;
        it.command = it.firstCommand;
        it.ownCommand = false;
        // The item's draws may have joined the command open when it began.
        for (uint32_t ci = it.firstCommand > 0 ? it.firstCommand - 1 : 0; ci < c1; ++ci) {
            DrawCommand& c = m_commands[ci];
            PixelRect part;
            if (c.kind == DrawCommand::Kind::Clear) {
                if (ci < it.firstCommand) continue;
                h = Mix(HashRect(h, c.clip), (static_cast<uint64_t>(c.clearColor.r) << 16) |
                                                 (static_cast<uint64_t>(c.clearColor.g) << 8) | c.clearColor.b);
                part = c.clip;
            } else if (c.kind == DrawCommand::Kind::Quads) {
                const uint32_t a = std::max(c.first, it.firstQuad), b = std::min(c.first + c.count, q1);
                if (a >= b) continue;
                Extents e;
                for (uint32_t i = a; i < b; ++i) {
                    e.Add(m_quads[i].x0, m_quads[i].y0);
                    e.Add(m_quads[i].x1, m_quads[i].y1);
                }
                part = e.Within(c.clip);
                h = HashBytes(h, m_quads.data() + a, static_cast<size_t>(b - a) * sizeof(DrawQuad));
            } else {
                // Vertices (and for a mesh its indices, taken relative to the item's first vertex).
                const uint32_t a = std::max(c.first, it.firstVertex), b = std::min(c.first + c.count, v1);
                if (a >= b) continue;
                Extents e;
                for (uint32_t i = a; i < b; ++i) e.Add(m_vertices[i].x, m_vertices[i].y);
                part = e.Within(c.clip);
                h = HashBytes(h, m_vertices.data() + a, static_cast<size_t>(b - a) * sizeof(DrawVertex));
                const uint32_t ia = std::max(c.firstIndex, it.firstIndex), ib = std::min(c.firstIndex + c.indexCount, i1);
                const uint32_t base = a - c.first;
                if (base == 0 && ia < ib) {
                    h = HashBytes(h, m_indices.data() + ia, static_cast<size_t>(ib - ia) * sizeof(uint32_t));
                } else {
                    for (uint32_t i = ia; i < ib; ++i) h = Mix(h, static_cast<uint64_t>(m_indices[i] - base));
                }
            }
            if (first) {
                first = false;
                it.command = ci;
                it.ownCommand = ci >= it.firstCommand;
            }
            h = HashRect(Mix(h, static_cast<uint64_t>(c.kind)), c.clip);
            h = Mix(Mix(h, reinterpret_cast<uintptr_t>(c.texture)), c.texture ? c.texture->version() : 0);
            c.bounds = c.bounds.Union(part);
            bounds = bounds.Union(part);
        }
        it.digest = h;
        it.bounds = bounds;
    }
}

void DrawList::Clear(PixelRect rect, Color32 color) {
    rect = rect.Intersect({0, 0, m_width, m_height});
    if (rect.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.clip = rect;
    c.clearColor = color;
    m_commands.push_back(c);
}

void DrawList::SetClip(PixelRect clip) { m_clip = clip.Intersect({0, 0, m_width, m_height}); }

void DrawList::AddQuad(Texture* texture, const DrawQuad& q) {
    if (m_clip.empty()) return;
    if (m_commands.empty() || m_commands.back().kind != DrawCommand::Kind::Quads ||
        m_commands.back().texture != texture || !(m_commands.back().clip == m_clip)) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Quads;
        c.texture = texture;
        c.clip = m_clip;
        c.first = static_cast<uint32_t>(m_quads.size());
        m_commands.push_back(c);
    }
    m_quads.push_back(q);
    ++m_commands.back().count;
}

DrawList::MeshSpan DrawList::AddMesh(Texture* texture, uint32_t vertexCount, uint32_t indexCount) {
    bool merge = !m_commands.empty() && m_commands.back().kind == DrawCommand::Kind::Mesh &&
                 m_commands.back().texture == texture && m_commands.back().clip == m_clip;
    if (!merge) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Mesh;
        c.texture = texture;
        c.clip = m_clip;
        c.first = static_cast<uint32_t>(m_vertices.size());
        c.firstIndex = static_cast<uint32_t>(m_indices.size());
        m_commands.push_back(c);
    }
    DrawCommand& c = m_commands.back();
    uint32_t base = c.count;  // index offset of this mesh within the command
    size_t v0 = m_vertices.size(), i0 = m_indices.size();
    m_vertices.resize(v0 + vertexCount);
    m_indices.resize(i0 + indexCount);
    c.count += vertexCount;
    c.indexCount += indexCount;
    return {m_vertices.data() + v0, m_indices.data() + i0, base};
}

void DrawList::AddTurned(Texture* texture, const DrawVertex (&corners)[4]) {
    if (m_clip.empty()) return;
    if (m_commands.empty() || m_commands.back().kind != DrawCommand::Kind::Turned ||
        m_commands.back().texture != texture || !(m_commands.back().clip == m_clip)) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Turned;
        c.texture = texture;
        c.clip = m_clip;
        c.first = static_cast<uint32_t>(m_vertices.size());
        m_commands.push_back(c);
    }
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
    m_commands.back().count += 4;
}

}  // namespace engine
