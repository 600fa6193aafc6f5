// Batching of quads and meshes into draw commands, joining across commands where it is safe;
// each drawn item's digest and bounds.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

bool g_joinAcross = true;

// How far back a quad looks for a command to join, and how many quads it may pass on the way:
// enough for a screen of labelled buttons, little enough that a frame never pays much.
constexpr size_t kJoinLookBack = 8;
constexpr size_t kJoinMaxShift = 2048;
// A command whose box overlaps a quad's has its quads asked one by one up to this many.
constexpr uint32_t kJoinLookInside = 256;
constexpr uint32_t kNoQuad = std::numeric_limits<uint32_t>::max();

constexpr size_t kNone = std::numeric_limits<size_t>::max();
constexpr float kFar = 1e8f;

// Whole pixels below and above v, v within +-kFar (no libm call: this runs for every quad).
inline int Down(float v) {
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}
inline int Up(float v) {
    const int i = static_cast<int>(v);
    return static_cast<float>(i) < v ? i + 1 : i;
}

// Every pixel whose centre a box from (x0, y0) to (x1, y1) may cover on either back end,
// hairlines included; far-off or broken coordinates count as the whole of a huge area.
PixelRect Covered(float x0, float y0, float x1, float y1) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // NaN fails every comparison, so it lands on the far side too.
    if (!(x0 >= -kFar && x1 <= kFar && y0 >= -kFar && y1 <= kFar)) x0 = y0 = -kFar, x1 = y1 = kFar;
    const int ix0 = Down(x0), iy0 = Down(y0);
    return {ix0, iy0, std::max(1, Up(x1) - ix0), std::max(1, Up(y1) - iy0)};
}

bool Overlap(const PixelRect& a, const PixelRect& b) { return !a.Intersect(b).empty(); }

}  // namespace

void DrawList::SetJoinAcross(bool on) { g_joinAcross = on; }

void DrawKey::Matrix(const Affine2D& m) {
    Bits(m.a, m.b);
    Bits(m.c, m.d);
    Bits(m.tx, m.ty);
}

void DrawKey::Tex(const Texture* t) {
    Ptr(t);
    if (!t) return;
    Add(t->version());
    Add((static_cast<uint64_t>(static_cast<uint32_t>(t->width())) << 32) | static_cast<uint32_t>(t->height()));
}

void DrawList::Reset(int width, int height) {
    m_width = width;
    m_height = height;
    m_clip = {0, 0, width, height};
    m_commands.clear();
    m_boxes.clear();
    m_head.clear();
    m_tail.clear();
    m_next.clear();
    m_quadBoxes.clear();
    m_joined = false;
    m_floor = 0;
    m_quads.clear();
    m_vertices.clear();
    m_indices.clear();
    m_items.clear();
    m_rec = nullptr;
    m_hold = false;
    m_recorded.clear();
    BeginItem(nullptr);
}

void DrawList::BeginItem(const void* id) {
    if (m_hold) return;
    // The cut: nothing from here on goes into a command before this item's first.
    if (id && id == m_cut) m_floor = m_commands.size();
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
            if (m_rec) RecordItem(id);
            return;
        }
    }
    m_items.push_back(it);
    if (m_rec) RecordItem(id);
}

void DrawList::RecordItem(const void* id) {
    DrawRecording::Op op;
    op.kind = DrawRecording::Op::Kind::Item;
    op.id = id;
    op.item = static_cast<uint32_t>(m_items.size() - 1);
    m_rec->ops.push_back(op);
}

namespace {

// The recording's last op when it is a run of this kind and texture, else a new one from `first`.
DrawRecording::Op& OpenRun(DrawRecording& r, DrawRecording::Op::Kind kind, Texture* texture, size_t first) {
    if (r.ops.empty() || r.ops.back().kind != kind || r.ops.back().texture != texture) {
        DrawRecording::Op op;
        op.kind = kind;
        op.texture = texture;
        op.first = static_cast<uint32_t>(first);
        r.ops.push_back(op);
    }
    return r.ops.back();
}

}  // namespace

void DrawList::RecordQuads(Texture* texture, const DrawQuad* q, const PixelRect* boxes, uint32_t n) {
    DrawRecording& r = *m_rec;
    DrawRecording::Op& op = OpenRun(r, DrawRecording::Op::Kind::Quads, texture, r.quads.size());
    op.count += n;
    for (uint32_t i = 0; i < n; ++i) op.box = op.box.Union(boxes[i]);
    r.quads.insert(r.quads.end(), q, q + n);
    r.boxes.insert(r.boxes.end(), boxes, boxes + n);
}

void DrawList::StartRecording(DrawRecording* r) {
    r->Clear();
    m_rec = r;
    m_recBroken = false;
    m_recClipped = false;
}

void DrawList::StopRecording() {
    DrawRecording* r = m_rec;
    if (!r) return;
    m_rec = nullptr;
    // Meshes were filled in after they were added: their contents are taken now.
    for (DrawRecording::Op& op : r->ops) {
        if (op.kind != DrawRecording::Op::Kind::Mesh) continue;
        op.first = static_cast<uint32_t>(r->vertices.size());
        r->vertices.insert(r->vertices.end(), m_vertices.begin() + op.listFirst, m_vertices.begin() + op.listFirst + op.count);
        op.firstIndex = static_cast<uint32_t>(r->indices.size());
        r->indices.insert(r->indices.end(), m_indices.begin() + op.listFirstIndex,
                          m_indices.begin() + op.listFirstIndex + op.indexCount);
    }
    r->endQuad = static_cast<uint32_t>(m_quads.size());
    r->endVertex = static_cast<uint32_t>(m_vertices.size());
    r->valid = !m_recBroken;
    m_recorded.push_back(r);
}

void DrawList::Replay(const DrawRecording& r) {
    for (const DrawRecording::Op& op : r.ops) {
        switch (op.kind) {
            case DrawRecording::Op::Kind::Item:
                BeginItem(op.id);
                if (op.hasDigest) {
                    DrawItem& it = m_items.back();
                    it.known = true;
                    it.digest = op.digest;
                    it.bounds = op.bounds;
                }
                break;
            case DrawRecording::Op::Kind::Clip:
                SetClip(op.clip);
                break;
            case DrawRecording::Op::Kind::Quads:
                AddQuadRun(op.texture, r.quads.data() + op.first, r.boxes.data() + op.first, op.count, op.box);
                break;
            case DrawRecording::Op::Kind::Mesh: {
                MeshSpan span = AddMesh(op.texture, op.count, op.indexCount);
                std::copy_n(r.vertices.begin() + op.first, op.count, span.vertices);
                for (uint32_t i = 0; i < op.indexCount; ++i) span.indices[i] = r.indices[op.firstIndex + i] - op.base + span.base;
                break;
            }
            case DrawRecording::Op::Kind::Turned:
                for (uint32_t i = 0; i + 4 <= op.count; i += 4) {
                    const DrawVertex corners[4] = {r.vertices[op.first + i], r.vertices[op.first + i + 1],
                                                   r.vertices[op.first + i + 2], r.vertices[op.first + i + 3]};
                    AddTurned(op.texture, corners);
                }
                break;
        }
    }
}

void DrawList::KeepDigests(DrawRecording& r) const {
    const auto nq = static_cast<uint32_t>(m_quads.size()), nv = static_cast<uint32_t>(m_vertices.size());
    for (DrawRecording::Op& op : r.ops) {
        if (op.kind != DrawRecording::Op::Kind::Item) continue;
        op.hasDigest = false;
        if (op.item >= m_items.size() || m_items[op.item].id != op.id) continue;  // drew nothing: replaced
        const DrawItem& it = m_items[op.item];
        const bool last = op.item + 1 == m_items.size();
        const uint32_t q1 = last ? nq : m_items[op.item + 1].firstQuad, v1 = last ? nv : m_items[op.item + 1].firstVertex;
        // Only an item drawn wholly inside the recording (nothing added to it after it stopped).
        if (q1 > r.endQuad || v1 > r.endVertex || (q1 == it.firstQuad && v1 == it.firstVertex)) continue;
        op.hasDigest = true;
        op.digest = it.digest;
        op.bounds = it.bounds;
    }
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
    if (n < 64) {
        // A graphic's one or two quads: one chain, no lanes to fold.
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0xff51afd7ed558ccdull;
            h ^= h >> 29;
        }
        uint64_t tail = 0;
        if (i < n) std::memcpy(&tail, p + i, n - i);
        return Mix(h ^ tail, n);
    }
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
    // The command each quad went to, from the commands' chains (a joined quad sits in an
    // earlier command than the ones its item opened).
    m_owner.resize(m_quads.size());
    for (uint32_t i = 0; i < m_commands.size(); ++i)
        if (m_commands[i].kind == DrawCommand::Kind::Quads)
            for (uint32_t k = m_head[i]; k != kNoQuad; k = m_next[k]) m_owner[k] = i;
    const auto nq = static_cast<uint32_t>(m_quads.size()), nv = static_cast<uint32_t>(m_vertices.size());
    const auto ni = static_cast<uint32_t>(m_indices.size()), nc = static_cast<uint32_t>(m_commands.size());
    for (size_t k = 0; k < m_items.size(); ++k) {
        DrawItem& it = m_items[k];
        const bool last = k + 1 == m_items.size();
        const uint32_t q1 = last ? nq : m_items[k + 1].firstQuad, v1 = last ? nv : m_items[k + 1].firstVertex;
        const uint32_t i1 = last ? ni : m_items[k + 1].firstIndex, c1 = last ? nc : m_items[k + 1].firstCommand;
        uint64_t h = 0x51ed27a1u;
        PixelRect bounds;
        it.command = std::numeric_limits<uint32_t>::max();  // the first command with its draws
        // Its quads, in the order they were added, a run per command they went to.
        for (uint32_t a = it.firstQuad; a < q1;) {
            const uint32_t ci = m_owner[a];
            uint32_t b = a + 1;
            while (b < q1 && m_owner[b] == ci) ++b;
            DrawCommand& c = m_commands[ci];
            it.command = std::min(it.command, ci);
            if (it.known) {
                c.bounds = c.bounds.Union(it.bounds);  // all of the item's, as much as the part's
                a = b;
                continue;
            }
            Extents e;
            for (uint32_t i = a; i < b; ++i) {
                e.Add(m_quads[i].x0, m_quads[i].y0);
                e.Add(m_quads[i].x1, m_quads[i].y1);
            }
            const PixelRect part = e.Within(c.clip);
            h = HashBytes(h, m_quads.data() + a, static_cast<size_t>(b - a) * sizeof(DrawQuad));
            h = HashRect(Mix(h, static_cast<uint64_t>(c.kind)), c.clip);
            h = Mix(Mix(h, reinterpret_cast<uintptr_t>(c.texture)), c.texture ? c.texture->version() : 0);
            c.bounds = c.bounds.Union(part);
            bounds = bounds.Union(part);
            a = b;
        }
        // The item's other draws may have joined the command open when it began.
        for (uint32_t ci = it.firstCommand > 0 ? it.firstCommand - 1 : 0; ci < c1; ++ci) {
            DrawCommand& c = m_commands[ci];
            PixelRect part;
            if (c.kind == DrawCommand::Kind::Clear) {
                if (ci < it.firstCommand) continue;
                h = Mix(HashRect(h, c.clip), (static_cast<uint64_t>(c.clearColor.r) << 16) |
                                                 (static_cast<uint64_t>(c.clearColor.g) << 8) | c.clearColor.b);
                part = c.clip;
            } else if (c.kind == DrawCommand::Kind::Quads) {
                continue;  // above
            } else {
                // Vertices (and for a mesh its indices, taken relative to the item's first vertex).
                const uint32_t a = std::max(c.first, it.firstVertex), b = std::min(c.first + c.count, v1);
                if (a >= b) continue;
                if (it.known) {
                    it.command = std::min(it.command, ci);
                    c.bounds = c.bounds.Union(it.bounds);
                    continue;
                }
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
            it.command = std::min(it.command, ci);
            h = HashRect(Mix(h, static_cast<uint64_t>(c.kind)), c.clip);
            h = Mix(Mix(h, reinterpret_cast<uintptr_t>(c.texture)), c.texture ? c.texture->version() : 0);
            c.bounds = c.bounds.Union(part);
            bounds = bounds.Union(part);
        }
        if (!it.known) {
            it.digest = h;
            it.bounds = bounds;
        }
    }
    for (DrawRecording* r : m_recorded) KeepDigests(*r);
    m_recorded.clear();
    // An item begins a command of its own when its first command opened with it and no item after
    // it has joined quads to a command before that one: every command from there on is drawn by it
    // and the items after it, none before (what a split of the frame into layers needs).
    uint32_t reach = std::numeric_limits<uint32_t>::max();
    for (size_t k = m_items.size(); k-- > 0;) {
        DrawItem& it = m_items[k];
        const bool drew = it.command != std::numeric_limits<uint32_t>::max();
        if (!drew) it.command = it.firstCommand;
        reach = drew ? std::min(reach, it.command) : reach;
        it.ownCommand = drew && it.command >= it.firstCommand && reach >= it.command;
    }
    if (!m_joined) return;
    m_joined = false;
    // Each quad command's chain becomes one run, in order.
    m_scratch.resize(m_quads.size());
    m_scratchBoxes.resize(m_quads.size());
    uint32_t at = 0;
    for (size_t i = 0; i < m_commands.size(); ++i) {
        if (m_commands[i].kind != DrawCommand::Kind::Quads) continue;
        m_commands[i].first = at;
        uint32_t k = m_head[i];
        m_head[i] = at;
        for (; k != kNoQuad; k = m_next[k], ++at) {
            m_scratch[at] = m_quads[k];
            m_scratchBoxes[at] = m_quadBoxes[k];
        }
        m_tail[i] = at - 1;
    }
    m_quads.swap(m_scratch);
    m_quadBoxes.swap(m_scratchBoxes);
    for (uint32_t k = 0; k < m_next.size(); ++k) m_next[k] = k + 1;
    for (size_t i = 0; i < m_commands.size(); ++i)
        if (m_commands[i].kind == DrawCommand::Kind::Quads && m_commands[i].count) m_next[m_tail[i]] = kNoQuad;
}

void DrawList::NewCommand(DrawCommand::Kind kind, Texture* texture, uint32_t first, uint32_t firstIndex,
                          const PixelRect& box) {
    DrawCommand c;
    c.kind = kind;
    c.texture = texture;
    c.clip = m_clip;
    c.first = first;
    c.firstIndex = firstIndex;
    m_commands.push_back(c);
    m_boxes.push_back(box);
    m_head.push_back(kNoQuad);
    m_tail.push_back(kNoQuad);
}

void DrawList::Clear(PixelRect rect, Color32 color) {
    m_recBroken = m_recBroken || m_rec;  // not replayable: clears are the frame's own
    rect = rect.Intersect({0, 0, m_width, m_height});
    if (rect.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.clip = rect;
    c.clearColor = color;
    m_commands.push_back(c);
    m_boxes.push_back(rect);
    m_head.push_back(kNoQuad);
    m_tail.push_back(kNoQuad);
}

void DrawList::SetClip(PixelRect clip) {
    m_clip = clip.Intersect({0, 0, m_width, m_height});
    // Within a recording the same clip again changes nothing: kept once.
    if (m_rec && !(m_recClipped && m_recClip == clip)) {
        m_recClipped = true;
        m_recClip = clip;
        DrawRecording::Op op;
        op.kind = DrawRecording::Op::Kind::Clip;
        op.clip = clip;
        m_rec->ops.push_back(op);
    }
}

size_t DrawList::JoinTarget(Texture* texture, const PixelRect& box) const {
    if (!g_joinAcross) return kNone;
    // Walking back over the commands the quad would be moved in front of: each must leave its
    // pixels alone. Meshes are not looked into (their box is the whole screen).
    size_t shifted = 0;
    for (size_t k = 0; k < kJoinLookBack && k + m_floor < m_commands.size(); ++k) {
        const size_t i = m_commands.size() - 1 - k;
        const DrawCommand& c = m_commands[i];
        if (c.kind == DrawCommand::Kind::Quads && c.texture == texture && c.clip == m_clip) return i;
        if (c.kind == DrawCommand::Kind::Quads) shifted += c.count;
        if (shifted > kJoinMaxShift) return kNone;
        if (!Overlap(m_boxes[i], box)) continue;
        // The command's box is the union of its quads': a row of labels spans the buttons
        // between them, so its quads are asked one by one.
        if (c.kind != DrawCommand::Kind::Quads || c.count > kJoinLookInside) return kNone;
        for (uint32_t k = m_head[i]; k != kNoQuad; k = m_next[k])
            if (Overlap(m_quadBoxes[k], box)) return kNone;
    }
    return kNone;
}

void DrawList::AddQuad(Texture* texture, const DrawQuad& q) {
    if (m_clip.empty()) return;
    const PixelRect box = Covered(q.x0, q.y0, q.x1, q.y1);
    if (m_rec) RecordQuads(texture, &q, &box, 1);
    AddQuadBoxed(texture, q, box);
}

void DrawList::AddQuadRun(Texture* texture, const DrawQuad* q, const PixelRect* boxes, uint32_t n,
                          const PixelRect& all) {
    if (m_clip.empty() || n == 0) return;
    if (m_rec) RecordQuads(texture, q, boxes, n);
    const size_t target = AddQuadBoxed(texture, q[0], boxes[0]);
    if (target + 1 != m_commands.size()) {
        // It joined an earlier command: each of the rest finds its own place, as when drawn.
        for (uint32_t i = 1; i < n; ++i) AddQuadBoxed(texture, q[i], boxes[i]);
        return;
    }
    // In the open command: the rest follow it there, as one by one they would.
    if (n == 1) return;
    const auto k0 = static_cast<uint32_t>(m_quads.size());
    m_quads.insert(m_quads.end(), q + 1, q + n);
    m_quadBoxes.insert(m_quadBoxes.end(), boxes + 1, boxes + n);
    // The chain runs on through the new quads, one after another.
    m_next[m_tail[target]] = k0;
    m_next.resize(m_next.size() + n - 1);
    for (uint32_t k = k0; k + 1 < k0 + n - 1; ++k) m_next[k] = k + 1;
    m_next.back() = kNoQuad;
    m_tail[target] = k0 + n - 2;
    m_commands[target].count += n - 1;
    m_boxes[target] = m_boxes[target].Union(all);
}

size_t DrawList::AddQuadBoxed(Texture* texture, const DrawQuad& q, const PixelRect& box) {
    size_t target = m_commands.size() - 1;
    if (!Open() || m_commands.back().kind != DrawCommand::Kind::Quads ||
        m_commands.back().texture != texture || !(m_commands.back().clip == m_clip)) {
        target = JoinTarget(texture, box);
        if (target == kNone) {
            NewCommand(DrawCommand::Kind::Quads, texture, static_cast<uint32_t>(m_quads.size()), 0, {});
            target = m_commands.size() - 1;
        } else {
            m_joined = true;  // its quads leave the order they were added in: Finish sorts them
        }
    }
    // Each command's quads are a chain through m_next, in the order they were added.
    const uint32_t k = static_cast<uint32_t>(m_quads.size());
    m_quads.push_back(q);
    m_quadBoxes.push_back(box);
    m_next.push_back(kNoQuad);
    if (m_tail[target] == kNoQuad) m_head[target] = k;
    else m_next[m_tail[target]] = k;
    m_tail[target] = k;
    ++m_commands[target].count;
    m_boxes[target] = m_boxes[target].Union(box);
    return target;
}

DrawList::MeshSpan DrawList::AddMesh(Texture* texture, uint32_t vertexCount, uint32_t indexCount) {
    bool merge = Open() && m_commands.back().kind == DrawCommand::Kind::Mesh &&
                 m_commands.back().texture == texture && m_commands.back().clip == m_clip;
    if (!merge)
        NewCommand(DrawCommand::Kind::Mesh, texture, static_cast<uint32_t>(m_vertices.size()),
                   static_cast<uint32_t>(m_indices.size()), {0, 0, m_width, m_height});
    DrawCommand& c = m_commands.back();
    uint32_t base = c.count;  // index offset of this mesh within the command
    size_t v0 = m_vertices.size(), i0 = m_indices.size();
    if (m_rec) {
        DrawRecording::Op op;
        op.kind = DrawRecording::Op::Kind::Mesh;
        op.texture = texture;
        op.count = vertexCount;
        op.indexCount = indexCount;
        op.base = base;
        op.listFirst = static_cast<uint32_t>(v0);
        op.listFirstIndex = static_cast<uint32_t>(i0);
        m_rec->ops.push_back(op);
    }
    m_vertices.resize(v0 + vertexCount);
    m_indices.resize(i0 + indexCount);
    c.count += vertexCount;
    c.indexCount += indexCount;
    return {m_vertices.data() + v0, m_indices.data() + i0, base};
}

void DrawList::AddTurned(Texture* texture, const DrawVertex (&corners)[4]) {
    if (m_clip.empty()) return;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const DrawVertex& v : corners) {
        x0 = std::min(x0, v.x); x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y); y1 = std::max(y1, v.y);
    }
    const PixelRect box = Covered(x0, y0, x1, y1);
    if (m_rec) {
        DrawRecording& r = *m_rec;
        OpenRun(r, DrawRecording::Op::Kind::Turned, texture, r.vertices.size()).count += 4;
        r.vertices.insert(r.vertices.end(), corners, corners + 4);
    }
    if (!Open() || m_commands.back().kind != DrawCommand::Kind::Turned ||
        m_commands.back().texture != texture || !(m_commands.back().clip == m_clip))
        NewCommand(DrawCommand::Kind::Turned, texture, static_cast<uint32_t>(m_vertices.size()), 0, {});
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
    m_commands.back().count += 4;
    m_boxes.back() = m_boxes.back().Union(box);
}

}  // namespace engine
