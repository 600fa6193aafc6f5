// One frame's drawing, ready for a back end: clears, batches of axis-aligned quads and meshes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color32.h"

namespace engine {

class Texture;
struct Affine2D;


// Whole pixels; x, y from the top-left of the game screen.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    PixelRect Intersect(const PixelRect& o) const {
        int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    PixelRect Union(const PixelRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    bool operator==(const PixelRect&) const = default;
};

// Screen pixels from the top-left; u, v in 0..1 of the texture (u0 > u1 flips). A transposed
// quad runs u down the screen (y0 to y1) and v across it (x0 to x1): a vertical band of a
// texture drawn along its width, such as an upright wall line.
struct DrawQuad {
    static constexpr uint32_t kTransposed = 1;
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    Color32 color;
    uint32_t flags = 0;  // a whole word, so a quad has no padding bytes (frames are hashed)
};

struct DrawVertex {
    float x, y;
    Color32 color;
    float u, v;
};

struct DrawCommand {
    // Turned: parallelograms of four vertices each (corners in order round it, one colour, the
    // texture mapped affinely), the turned images; vertices as for a mesh, no indices.
    enum class Kind : uint8_t { Clear, Quads, Mesh, Turned };
    Kind kind = Kind::Quads;
    Texture* texture = nullptr;  // none: plain colour
    PixelRect clip;              // always set: the camera's viewport at least
    Color32 clearColor;
    uint32_t first = 0, count = 0;            // quads, or vertices for a mesh
    uint32_t firstIndex = 0, indexCount = 0;  // mesh indices (relative to `first`)
    PixelRect bounds;  // the pixels it may touch (within clip), set by DrawList::Finish
};

// What one drawn thing (a graphic, a world renderer) put into a frame: who drew it, a digest of
// everything it emitted (geometry, colours, textures and their versions, clips) and the pixels
// it may touch. Two frames whose items match in order, digest and bounds look the same.
struct DrawItem {
    const void* id = nullptr;  // none: draws outside any item (the clears)
    uint64_t digest = 0;
    PixelRect bounds;
    uint32_t firstCommand = 0, firstQuad = 0, firstVertex = 0, firstIndex = 0;
    uint32_t command = 0;     // the first command holding its draws (set by Finish)
    bool ownCommand = false;  // that command begins with it (holds nothing drawn before it)
    bool known = false;       // digest and bounds came with its draws (a replay): not hashed again
};

// The inputs of some drawing, as words: a recording of it is replayed while they are the same
// as when it was recorded (compared whole, so no two inputs can pass for each other).
struct DrawKey {
    void Clear() { m_count = 0; }
    void Add(uint64_t v) {
        if (m_count == m_words.size()) m_words.resize(m_words.empty() ? 1024 : 2 * m_words.size());
        m_words[m_count++] = v;
    }
    void Bits(float a, float b = 0) {
        uint32_t x, y;
        std::memcpy(&x, &a, 4);
        std::memcpy(&y, &b, 4);
        Add((static_cast<uint64_t>(x) << 32) | y);
    }
    void Vec(Vec2 v) { Bits(v.x, v.y); }
    void Col(const Color& c) {
        Bits(c.r, c.g);
        Bits(c.b, c.a);
    }
    void Box(const Rect& r) {
        Bits(r.x, r.y);
        Bits(r.width, r.height);
    }
    void Pixels(const PixelRect& r) {
        Add((static_cast<uint64_t>(static_cast<uint32_t>(r.x)) << 32) | static_cast<uint32_t>(r.y));
        Add((static_cast<uint64_t>(static_cast<uint32_t>(r.w)) << 32) | static_cast<uint32_t>(r.h));
    }
    void Matrix(const Affine2D& m);
    void Ptr(const void* p) { Add(reinterpret_cast<uintptr_t>(p)); }
    void Tex(const Texture* t);  // which texture, its version and size
    // Whether `kept` holds the same words; when not, they become the kept ones.
    bool Same(std::vector<uint64_t>& kept) const {
        if (kept.size() == m_count && std::equal(kept.begin(), kept.end(), m_words.begin())) return true;
        kept.assign(m_words.begin(), m_words.begin() + static_cast<std::ptrdiff_t>(m_count));
        return false;
    }

private:
    std::vector<uint64_t> m_words;
    size_t m_count = 0;
};

// A run of draws kept as they were made, to be made again in a later frame by Replay: the same
// items with the same geometry go through the same batching as when they were first drawn, so a
// replayed run looks exactly as drawing it afresh would, without computing it again. The items'
// digests and bounds are kept too, once the frame is finished. A recording must outlive the
// Finish of the frame it was made in.
struct DrawRecording {
    struct Op {
        enum class Kind : uint8_t { Item, Clip, Quads, Mesh, Turned };
        Kind kind = Kind::Item;
        const void* id = nullptr;  // Item
        Texture* texture = nullptr;
        PixelRect clip;             // Clip
        uint32_t first = 0, count = 0;            // quads (with their boxes) or vertices
        uint32_t firstIndex = 0, indexCount = 0;  // mesh indices, as written
        uint32_t base = 0;                        // mesh: the index base they were written for
        PixelRect box;                            // quads: the union of their boxes
        uint32_t listFirst = 0, listFirstIndex = 0;  // mesh: where in the list, until copied
        // Item: its place in the list it was recorded in; then (KeepDigests) what Finish found.
        uint32_t item = 0;
        bool hasDigest = false;
        uint64_t digest = 0;
        PixelRect bounds;
    };
    std::vector<Op> ops;
    std::vector<DrawQuad> quads;
    std::vector<PixelRect> boxes;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    bool valid = false;  // a whole run, replayable
    uint32_t endQuad = 0, endVertex = 0;  // the list's counts when the recording stopped
    void Clear() {
        ops.clear();
        quads.clear();
        boxes.clear();
        vertices.clear();
        indices.clear();
        valid = false;
    }
};

// Which parts of a frame to draw again over the frame drawn last. With `split`, the commands
// before it (the lower layer: the board under a popup) are also kept as a frame of their own,
// drawn again only where something below the split changed (`lower`, within `regions`); each
// region is then the kept lower layer with the upper commands drawn over it.
struct RedrawPlan {
    std::vector<PixelRect> regions;
    std::vector<PixelRect> lower;
    uint32_t split = 0;         // none when 0
    bool rebuildLower = false;  // the kept lower layer is not this split's: draw the frame whole
};

// Consecutive draws with the same texture and clip merge into one command, so a board of cells
// with one sprite is one batch. A quad also joins an earlier command of its texture and clip when
// nothing drawn since then touches its pixels (it would be drawn over nothing it now covers), so
// labels on buttons, or any run of items alternating their pictures side by side, stay a few
// commands.
class DrawList {
public:
    // Joining across commands on or off (on by default; off only to compare frames).
    static void SetJoinAcross(bool on);

    void Reset(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Fills `rect` (clipped to the screen) with an opaque colour, ignoring the current clip.
    void Clear(PixelRect rect, Color32 color);
    // The clip of the draws that follow; always within the screen.
    void SetClip(PixelRect clip);
    PixelRect clip() const { return m_clip; }

    void AddQuad(Texture* texture, const DrawQuad& q);
    // Reserves a mesh of `vertexCount` vertices and `indexCount` indices; the caller fills both
    // through the returned pointers before the next call, writing each index as `base + i` for
    // the mesh's own vertex i.
    struct MeshSpan {
        DrawVertex* vertices;
        uint32_t* indices;
        uint32_t base;
    };
    MeshSpan AddMesh(Texture* texture, uint32_t vertexCount, uint32_t indexCount);
    // A parallelogram from its four corners in order round it; drawn in the first corner's colour,
    // the texture mapped affinely from the first, second and fourth corners.
    void AddTurned(Texture* texture, const DrawVertex (&corners)[4]);

    // What follows is drawn by `id` (until the next item starts), so a frame can be compared
    // with the last one thing by thing.
    void BeginItem(const void* id);
    // While held, items do not begin: everything drawn belongs to the item open when the hold
    // began (a run of a board's cells compared as one thing).
    void HoldItem(bool on) { m_hold = on; }
    bool held() const { return m_hold; }
    // The item (by identity, kept over frames) whose draws begin a command of their own, with
    // nothing after it joined to a command before it: where a frame can be cut into layers.
    void SetCut(const void* id) { m_cut = id; }
    // Closes the list: the digests and bounds of its items and the bounds of its commands, and
    // every command's quads in one run (joined quads were added at the end).
    void Finish();
    const std::vector<DrawItem>& items() const { return m_items; }

    // Everything drawn from here to StopRecording is kept in `r` (cleared first) as well; not
    // nested. A Clear while recording leaves the recording invalid.
    void StartRecording(DrawRecording* r);
    void StopRecording();
    bool recording() const { return m_rec != nullptr; }
    // Draws a valid recording again, as its draws were first made (into this frame's batching).
    void Replay(const DrawRecording& r);
    // Whether drawers may replay their recordings (on by default; off, everything is drawn
    // afresh and the recordings are left as they are: frames drawn whole to compare with).
    void SetReplays(bool on) { m_replays = on; }
    bool replays() const { return m_replays; }

    const std::vector<DrawCommand>& commands() const { return m_commands; }
    const std::vector<DrawQuad>& quads() const { return m_quads; }
    const std::vector<DrawVertex>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    size_t quadCount() const { return m_quads.size(); }

private:
    // Quads of one texture in a row, with their boxes and the union of those, as AddQuad one by
    // one would add them.
    void AddQuadRun(Texture* texture, const DrawQuad* q, const PixelRect* boxes, uint32_t n, const PixelRect& all);
    void RecordItem(const void* id);
    // The digests and bounds of the items `r` recorded in this list (once they are known).
    void KeepDigests(DrawRecording& r) const;
    void RecordQuads(Texture* texture, const DrawQuad* q, const PixelRect* boxes, uint32_t n);
    // Adds one quad covering `box`; returns the command it went to.
    size_t AddQuadBoxed(Texture* texture, const DrawQuad& q, const PixelRect& box);
    // The command a quad covering `box` may join, or none.
    size_t JoinTarget(Texture* texture, const PixelRect& box) const;
    void NewCommand(DrawCommand::Kind kind, Texture* texture, uint32_t first, uint32_t firstIndex, const PixelRect& box);

    int m_width = 0, m_height = 0;
    PixelRect m_clip;
    std::vector<DrawCommand> m_commands;
    std::vector<DrawQuad> m_quads;
    std::vector<DrawVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<DrawItem> m_items;
    // Joining: per command the pixels it may touch (bounding box) and its chain of quads (first,
    // last; per quad the next and its box); while a join has moved quads out of their order.
    std::vector<PixelRect> m_boxes;
    std::vector<uint32_t> m_head, m_tail, m_next, m_owner;
    std::vector<PixelRect> m_quadBoxes;
    std::vector<DrawQuad> m_scratch;
    std::vector<PixelRect> m_scratchBoxes;
    bool m_joined = false;
    const void* m_cut = nullptr;
    DrawRecording* m_rec = nullptr;
    bool m_recBroken = false;
    bool m_recClipped = false;  // a clip set in the recording: m_recClip
    PixelRect m_recClip;
    bool m_replays = true;
    bool m_hold = false;
    std::vector<DrawRecording*> m_recorded;  // stopped in this frame: their digests come at Finish
    size_t m_floor = 0;  // commands before this take no more draws
    bool Open() const { return !m_commands.empty() && m_commands.size() > m_floor; }
};

// What a back end does with a frame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The size of the game screen in pixels (the letterboxed area of a window).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void Execute(const DrawList& list) = 0;
    // Draws only the parts of the list within the plan's regions over the frame drawn last, which
    // stays as it was elsewhere. A back end that keeps no frame draws it all.
    virtual void ExecuteRegions(const DrawList& list, const RedrawPlan& plan) {
        (void)plan;
        Execute(list);
    }
    virtual void Present() {}
    // The last frame drawn, RGBA bytes per pixel from the top row; false when there is none.
    virtual bool ReadPixels(std::vector<uint32_t>& rgba, int& width, int& height) = 0;
    // Drops uploaded copies (textures keep their pixels).
    virtual void ForgetTextures() {}
    // After every frame the renderer builds, drawn or not: the textures of `list` are on screen.
    virtual void Listed(const DrawList& list) { (void)list; }
};

}  // namespace engine
