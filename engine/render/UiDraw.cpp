// Canvas drawing: images (simple, sliced, tiled, filled), raw images, text, shadows; group alpha
// and rectangular masks carried down the hierarchy in one walk.
#include "engine/render/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/ShadowHoles.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawKind.h"

namespace engine::uidraw {
namespace {

// Marks text runs that take the graphic's own colour (no colour tag).
constexpr Color kBaseColor{-1, -1, -1, -1};

// One text's last layout with the inputs it was made from. DrawText compares them and lays out
// again when one differs. It returns early for an empty text, so a new entry, whose text is empty,
// differs at its first use.
struct TextCache {
    std::string text, fontName;
    int fontSize = 0;
    FontStyle style{};
    TextAnchor alignment{};
    HorizontalWrapMode horizontal{};
    VerticalWrapMode vertical{};
    bool rich = false, bestFit = false;
    int bestMin = 0, bestMax = 0;
    float lineSpacing = 0, width = -1, height = -1, pxScale = 0;
    TextLayout layout;
    // One colour per run in the order given to LayoutText, so LaidGlyph::run indexes it. Untagged
    // runs hold kBaseColor and are resolved at draw time, so a graphic that fades or changes
    // colour keeps its layout.
    std::vector<Color> runColors;
    // Caches::frame at the last draw; EndFrame drops entries by it.
    uint64_t lastFrame = 0;
};

// A texture of the cover where shadow holes overlap, kept while the same cut is drawn.
struct OverlapCut {
    Ref<Texture> texture;
    // The part's x0, y0, x1, y1, the softness, then centre and radius of each hole, in screen
    // pixels. Compared exactly, so a hole that moves by a fraction of a pixel gets a new cover.
    std::vector<float> key;
};

// A run of siblings under a parent of many children (the board's cells), kept as drawn with
// the signature of everything its drawing read; drawn again from the recording while that holds.
struct Chunk {
    std::vector<uint64_t> signature;  // the words of its inputs
    DrawRecording recording;
    // What the recorded walk added to the counters, added again at each replay so that the totals
    // match a fresh walk.
    int graphics = 0, culled = 0;
    // Which of its children were inactive when it was last checked, valid while the hierarchy
    // and the parent's child activity hold: those are not looked at again (a board's pool of
    // thousands of cells has most of them inactive on a small board).
    bool activityKnown = false;
    // Bit i stands for the run's child i, counted from the run's first child, not the parent's.
    uint32_t inactive = 0;
    // GameObject::hierarchyVersion() and the parent's childActivityVersion() when the mask was
    // taken; the mask counts only while both are unchanged.
    uint64_t hierarchy = 0, activity = 0;
};
struct Chunks {
    // Held by pointer because the draw list is given the address of a chunk and of its recording;
    // growing the vector must not move them.
    std::vector<std::unique_ptr<Chunk>> parts;
    uint64_t lastFrame = 0;
};

struct Caches {
    std::unordered_map<uint64_t, TextCache> texts;
    // Counts EndFrame calls; it is the clock for both lastFrame fields.
    uint64_t frame = 0;
    std::vector<OverlapCut> overlaps;
    // Slots are given out in drawing order, so the nth overlap of a frame looks at the nth slot,
    // where an unchanged scene finds its own cover again. EndFrame sets it back to 0.
    size_t overlapsUsed = 0;  // this frame
    std::unordered_map<const GameObject*, Chunks> chunks;
    DrawKey key;  // the run being checked (its storage reused)
};

// Children a parent needs before its children are kept in runs, and the run's length: long
// enough that a run costs little to check, short enough that one changed child (the cat on its
// cell) draws few others again.
constexpr size_t kChunkMin = 32;
// 50 children make runs of 24, 24 and 2.
constexpr size_t kChunkSize = 24;
static_assert(kChunkSize <= 32, "a run's inactive children are a 32-bit mask");

// What Sign adds for an inactive object: nothing of it is drawn.
void SignInactive(const GameObject* go, DrawKey& s) {
    // A 0 follows the pointer here, where an active object has a 1 or a 2, so switching an object
    // on or off changes the signature.
    s.Ptr(go);
    s.Add(0);
}

// Adds to `s` everything the walk reads to draw `go` and what lies under it, given what comes
// from above; false where that is more than it can tell (text, shadow holes), so the run is
// drawn afresh each frame.
bool Sign(GameObject* go, DrawKey& s) {
    if (!go->activeSelf()) {
        SignInactive(go, s);
        return true;
    }
    s.Ptr(go);
    Transform* t = go->transform();
    // The leading 1 or 2 tells the two kinds of transform apart, so values of one cannot be taken
    // for the other's. These are the fields Walk computes the matrix and rectangle from; a field
    // newly read there has to be added here, or a stale recording would be replayed.
    if (auto* rt = t->AsRectTransform()) {
        s.Add(1);
        s.Vec(rt->anchorMin());
        s.Vec(rt->anchorMax());
        s.Vec(rt->pivot());
        s.Vec(rt->sizeDelta());
        s.Vec(rt->anchoredPosition());
        s.Bits(rt->localRotation(), 1);
        s.Vec(rt->localScale().xy());
    } else {
        const Vec3 p = t->localPosition(), k = t->localScale();
        s.Add(2);
        s.Bits(p.x, p.y);
        s.Bits(p.z, t->localRotation());
        s.Bits(k.x, k.y);
        s.Bits(k.z, 2);
    }
    for (const auto& cp : go->components()) {
        Component* c = cp.get();
        const auto kind = static_cast<UiDrawKind>(c->drawKind());
        if (kind == UiDrawKind::None) continue;
        // Tested before the enabled state, so even a disabled text keeps its run from being
        // recorded.
        if (kind == UiDrawKind::Text || kind == UiDrawKind::ShadowHoles) return false;
        auto* b = static_cast<Behaviour*>(c);
        s.Ptr(c);
        // The low bit is the enabled state and the kind sits above it: a kind of value 3 gives 7
        // when enabled and 6 when not.
        s.Add(static_cast<uint64_t>(kind) << 1 | (b->isActiveAndEnabled() ? 1u : 0u));
        if (kind == UiDrawKind::Canvas) {
            // A nested canvas that sorts on its own is drawn by itself, not by this walk.
            const bool own = b->isActiveAndEnabled() && static_cast<Canvas*>(c)->overrideSorting;
            s.Add(own);
            // Walk leaves the object at the same point without drawing it or its children, so
            // nothing further down can affect this run.
            if (own) return true;
        }
        switch (kind) {
            case UiDrawKind::Graphic:
            case UiDrawKind::Image:
            case UiDrawKind::RawImage: {
                auto* g = static_cast<Graphic*>(c);
                s.Col(g->color);
                s.Col(g->tintColor);
                s.Bits(g->rendererAlpha);
                if (kind == UiDrawKind::RawImage) {
                    auto* raw = static_cast<RawImage*>(c);
                    s.Tex(raw->texture.get());
                    s.Box(raw->uvRect);
                } else if (kind == UiDrawKind::Image) {
                    auto* img = static_cast<Image*>(c);
                    // The pointer alone is not enough: SetGeometry cuts the same sprite anew in
                    // place, so its rectangle, borders and scale are added too.
                    const Sprite* sp = img->sprite.get();
                    s.Ptr(sp);
                    if (sp) {
                        s.Tex(sp->texture());
                        s.Box(sp->rect());
                        s.Box(sp->border());
                        s.Bits(sp->pixelsPerUnit());
                    }
                    // Packed into one word: type in bits 0 to 7, fill method in 8 to 15, origin in
                    // 16 to 47, then one bit each for the three flags. The origin goes through
                    // uint32_t first, since a negative one would otherwise extend its sign over
                    // the flags.
                    s.Add(static_cast<uint64_t>(img->type) | static_cast<uint64_t>(img->fillMethod) << 8 |
                          static_cast<uint64_t>(static_cast<uint32_t>(img->fillOrigin)) << 16 |
                          static_cast<uint64_t>(img->fillClockwise) << 48 | static_cast<uint64_t>(img->fillCenter) << 49 |
                          static_cast<uint64_t>(img->preserveAspect) << 50);
                    s.Bits(img->fillAmount, img->pixelsPerUnitMultiplier);
                    // Only the sliced and tiled drawing reads this value.
                    if (img->type == Image::Type::Sliced || img->type == Image::Type::Tiled) s.Bits(img->pixelsPerUnit());
                }
                break;
            }
            case UiDrawKind::CanvasGroup: {
                auto* grp = static_cast<CanvasGroup*>(c);
                s.Bits(grp->alpha, grp->ignoreParentGroups ? 1 : 0);
                break;
            }
            case UiDrawKind::Mask:
                s.Add(static_cast<Mask*>(c)->showMaskGraphic);
                break;
            case UiDrawKind::RectMask2D:
                s.Box(static_cast<RectMask2D*>(c)->padding);
                break;
            case UiDrawKind::Shadow:
            case UiDrawKind::Outline: {
                auto* sh = static_cast<Shadow*>(c);
                s.Col(sh->effectColor);
                s.Vec(sh->effectDistance);
                s.Add(sh->useGraphicAlpha);
                break;
            }
            // A canvas that does not sort on its own ends here; its words were added above.
            default:
                break;
        }
    }
    // The count comes before the children, so that a child moved to another level cannot leave the
    // same row of words.
    const size_t n = go->childCount();
    s.Add(n);
    for (size_t i = 0; i < n; ++i)
        if (!Sign(go->child(i), s)) return false;
    return true;
}

Caches& C() {
    static Caches c;
    return c;
}

// The sprite's rectangle is measured from the texture's top, so v grows downwards and the top v is
// the smaller. A 64 x 32 sprite at (64, 0) in a 256 x 128 texture gets u 0.25 to 0.5 and v 0 to
// 0.25. Without a usable texture the result is the default UVRect, which also avoids a division by
// zero.
UVRect SpriteUV(const Sprite& s) {
    Texture* t = s.texture();
    if (!t || t->width() <= 0 || t->height() <= 0) return {};
    Rect r = s.rect();
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

Affine2D Translate(Vec2 d) { return {1, 0, 0, 1, d.x, d.y}; }

Rect BoxOf(const Affine2D& m, const Rect& r) { return m.BoundingBox(r); }

// Where a ray from c along angle t leaves the rectangle r (c inside or on its edge).
Vec2 RayExit(Vec2 c, float t, const Rect& r) {
    float dx = std::cos(t), dy = std::sin(t);
    // cos of a quarter turn comes out as a tiny number instead of 0. With c on the left edge and
    // that number negative, the x limit would be 0 and the ray would end where it starts.
    if (std::fabs(dx) < 1e-6f) dx = 0;
    if (std::fabs(dy) < 1e-6f) dy = 0;
    // How far the ray can go before it meets a vertical edge, and below a horizontal one; a ray
    // parallel to the edges gets 1e30, so the other limit decides. From (0, 0) at 45 degrees in a
    // 4 x 2 rectangle the limits are 5.66 and 2.83, so it leaves at (2, 2).
    float tx = dx > 0 ? (r.xMax() - c.x) / dx : dx < 0 ? (r.xMin() - c.x) / dx : 1e30f;
    float ty = dy > 0 ? (r.yMax() - c.y) / dy : dy < 0 ? (r.yMin() - c.y) / dy : 1e30f;
    // Rounding can put c just outside an edge; a negative distance would send the point backwards.
    float k = std::max(0.0f, std::min(tx, ty));
    return {c.x + dx * k, c.y + dy * k};
}

// The state of one DrawCanvas call. `graphics` and `shadows` are shared by the whole recursion:
// each Walk appends its object's components, draws from them and cuts the lists back before it
// goes down, so no object needs vectors of its own.
struct Walker {
    DrawContext& ctx;
    Counters& counters;
    DrawList& list;
    std::vector<Graphic*> graphics;
    std::vector<Shadow*> shadows;

    // Rounds each edge by itself, not the width, so rectangles that share an edge in the world
    // also share it in pixels. An x range of 10.4 to 20.6 becomes 10 to 21, a width of 11. The
    // result never reaches outside the viewport.
    PixelRect ToPixels(const Rect& world) const {
        Rect b = BoxOf(ctx.toScreen, world);
        int x0 = static_cast<int>(std::floor(b.xMin() + 0.5f)), y0 = static_cast<int>(std::floor(b.yMin() + 0.5f));
        int x1 = static_cast<int>(std::floor(b.xMax() + 0.5f)), y1 = static_cast<int>(std::floor(b.yMax() + 0.5f));
        return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(ctx.viewport);
    }

    // Draws one object and then its children, so children lie over their parent and later siblings
    // over earlier ones. Matrix, rectangle, alpha and clip come down as arguments and nothing goes
    // back up, so one sibling cannot affect the next. rootM and rootRect are read only for the
    // root; other calls pass null.
    void Walk(GameObject* go, const Affine2D& parentM, const Rect& parentRect, bool parentIsRect, float alpha,
              PixelRect clip, bool root, const Affine2D* rootM, const Rect* rootRect) {
        // The root's activity, with that of its parents, was checked by DrawCanvas.
        if (!root && !go->activeSelf()) return;
        Transform* t = go->transform();
        Affine2D m;
        Rect rect;
        bool isRect = false;
        if (root) {
            m = *rootM;
            rect = *rootRect;
            isRect = go->rectTransform() != nullptr;
        } else if (auto* rt = t->AsRectTransform()) {
            // The rectangle model of RectTransform::rect() and localPosition(), top-down.
            Rect pr = parentIsRect ? parentRect : Rect{};
            Vec2 aMin = rt->anchorMin(), aMax = rt->anchorMax(), pivot = rt->pivot();
            // The part between the anchors grows with the parent, sizeDelta is added to it. With x
            // anchors 0 and 1, a parent 200 wide and a sizeDelta of -20, the width is 180.
            Vec2 size = (aMax - aMin) * pr.size() + rt->sizeDelta();
            // The pivot is the local origin, so rotation and scale turn about it: a width of 180
            // with pivot 0.5 runs from -90 to 90.
            rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
            Vec2 lo = pr.min() + pr.size() * aMin, hi = pr.min() + pr.size() * aMax;
            // The pivot's place in the parent: the same fraction of the way between the anchors,
            // moved by anchoredPosition.
            Vec2 local = lo + (hi - lo) * pivot + rt->anchoredPosition();
            Vec3 s = rt->localScale();
            m = parentM * Affine2D::TRS(local, rt->localRotation(), s.xy());
            isRect = true;
        } else {
            // The rectangle stays empty and isRect false: masks on this object are ignored, and
            // RectTransform children are laid out against an empty parent rectangle.
            m = parentM * t->LocalMatrix();
        }

        // One pass over the components: groups, masks, effects, graphics; a nested canvas that
        // sorts on its own is drawn by itself.
        size_t g0 = graphics.size(), s0 = shadows.size();
        float own = 1;
        bool ignoreParents = false;
        bool masks = false;
        Rect maskBox{};
        bool hideMaskGraphic = false;
        ShadowHoles* holes = nullptr;
        for (const auto& cp : go->components()) {
            Component* c = cp.get();
            switch (static_cast<UiDrawKind>(c->drawKind())) {
                case UiDrawKind::None:
                    break;
                case UiDrawKind::Graphic:
                case UiDrawKind::Image:
                case UiDrawKind::RawImage:
                case UiDrawKind::Text:
                    graphics.push_back(static_cast<Graphic*>(c));
                    break;
                case UiDrawKind::CanvasGroup: {
                    auto* grp = static_cast<CanvasGroup*>(c);
                    if (grp->isActiveAndEnabled()) {
                        own *= grp->alpha;
                        // Several groups on one object multiply their alphas, and one that ignores
                        // its parents is enough to cut them all off.
                        ignoreParents = ignoreParents || grp->ignoreParentGroups;
                    }
                    break;
                }
                case UiDrawKind::Canvas: {
                    auto* cv = static_cast<Canvas*>(c);
                    if (!root && cv->isActiveAndEnabled() && cv->overrideSorting) {
                        // Graphics and shadows listed before the canvas component are already
                        // collected and must be taken off again.
                        graphics.resize(g0);
                        shadows.resize(s0);
                        return;
                    }
                    break;
                }
                case UiDrawKind::Mask: {
                    auto* mk = static_cast<Mask*>(c);
                    if (mk->isActiveAndEnabled() && isRect) {
                        // The clip is an upright box in world space, so a turned mask clips to the
                        // box around it. Several masks on one object intersect.
                        Rect box = BoxOf(m, rect);
                        maskBox = masks ? Intersect(maskBox, box) : box;
                        masks = true;
                        // One mask that hides its graphic hides all graphics of this object; the
                        // clip for the children still applies.
                        hideMaskGraphic = hideMaskGraphic || !mk->showMaskGraphic;
                    }
                    break;
                }
                case UiDrawKind::RectMask2D: {
                    auto* rm = static_cast<RectMask2D*>(c);
                    if (rm->isActiveAndEnabled() && isRect) {
                        Rect p = rm->padding;
                        // The padding's x, y, width and height are the left, bottom, right and top
                        // insets. A 100 x 50 rectangle at the origin padded by 10, 5, 20, 5 leaves
                        // 70 x 40 at (10, 5).
                        Rect inner{rect.x + p.x, rect.y + p.y, rect.width - p.x - p.width, rect.height - p.y - p.height};
                        Rect box = BoxOf(m, inner);
                        maskBox = masks ? Intersect(maskBox, box) : box;
                        masks = true;
                    }
                    break;
                }
                case UiDrawKind::Shadow:
                case UiDrawKind::Outline: {
                    auto* sh = static_cast<Shadow*>(c);
                    if (sh->isActiveAndEnabled()) shadows.push_back(sh);
                    break;
                }
                case UiDrawKind::ShadowHoles: {
                    auto* ho = static_cast<ShadowHoles*>(c);
                    // With several enabled ones, the last in component order is used.
                    if (ho->isActiveAndEnabled()) holes = ho;
                    break;
                }
            }
        }
        // An inherited 0.5 and a group of 0.8 give 0.4, or 0.8 if the group ignores its parents.
        alpha = ignoreParents ? own : alpha * own;

        // Drawn after the pass over all components, since a group, shadow, mask or set of holes
        // that applies to a graphic may stand after it in the list.
        if (!clip.empty())
            for (size_t i = g0; i < graphics.size(); ++i) {
                Graphic* g = graphics[i];
                if (!g->isActiveAndEnabled()) continue;
                if (hideMaskGraphic) continue;
                DrawGraphic(*g, m, rect, alpha, clip, s0, holes);
            }
        graphics.resize(g0);
        shadows.resize(s0);

        // A mask narrows the clip of the children alone; the object's own graphics were drawn with
        // the clip from above.
        PixelRect childClip = masks ? clip.Intersect(ToPixels(maskBox)) : clip;
        if (childClip.empty()) return;
        size_t n = go->childCount();
        // Runs are not nested inside a recorded or held one: there even a parent of many children
        // is walked plainly and becomes part of the run around it.
        if (n >= kChunkMin && !list.recording() && !list.held()) {
            WalkChunks(go, m, rect, isRect, alpha, childClip);
            return;
        }
        for (size_t i = 0; i < n; ++i)
            Walk(go->child(i), m, rect, isRect, alpha, childClip, false, nullptr, nullptr);
    }

    // The cells of a board lie all over the heap: what the signatures of the next few children
    // read is asked for ahead, so that their loads overlap instead of waiting one after another.
    // `skip`: children (bits from the run's first, `a`) known to be inactive, not looked at.
    static void Prefetch(const GameObject* parent, size_t i, size_t a, size_t end, uint32_t skip) {
        // k is checked against `end` first, which keeps the shift below kChunkSize and so within
        // the 32 bits of the mask.
        auto wanted = [&](size_t k) { return k < end && !((skip >> (k - a)) & 1u); };
        // Three steps, each reading what an earlier one asked for: the object three ahead, the
        // transform and component array of the one two ahead, and the components themselves of the
        // next.
        if (wanted(i + 3)) __builtin_prefetch(parent->child(i + 3));
        if (wanted(i + 2)) {
            const GameObject* g = parent->child(i + 2);
            __builtin_prefetch(g->transform());
            __builtin_prefetch(g->components().data());
        }
        if (wanted(i + 1))
            for (const auto& c : parent->child(i + 1)->components()) __builtin_prefetch(c.get());
    }

    // The children in runs: a run whose signature holds is drawn from its recording, any other
    // is walked (and recorded when it can be).
    void WalkChunks(GameObject* go, const Affine2D& m, const Rect& rect, bool isRect, float alpha, PixelRect clip) {
        Caches& cc = C();
        // A nested parent of many children may add to this map during the walks below;
        // unordered_map does not move its elements, so the reference holds.
        Chunks& chunks = cc.chunks[go];
        chunks.lastFrame = cc.frame;
        // Rounded up, so the last run may be short.
        const size_t n = go->childCount(), runs = (n + kChunkSize - 1) / kChunkSize;
        if (chunks.parts.size() != runs) {
            chunks.parts.resize(runs);
            for (auto& p : chunks.parts)
                if (!p) p = std::make_unique<Chunk>();
        }
        for (size_t k = 0; k < runs; ++k) {
            const size_t a = k * kChunkSize, b = std::min(n, a + kChunkSize);
            // One key serves every run, and a nested WalkChunks fills it too. So nothing below may
            // read it once the children have been walked.
            DrawKey& s = cc.key;
            s.Clear();
            // First what comes from above and is common to the run: a change of view, matrix,
            // alpha or clip makes every run of this parent differ, even if no child changed.
            s.Matrix(ctx.toScreen);
            s.Pixels(ctx.viewport);
            s.Ptr(ctx.camera);
            s.Matrix(m);
            s.Box(rect);
            s.Bits(alpha, isRect ? 1 : 0);
            s.Pixels(clip);
            s.Add(a);
            Chunk& ch = *chunks.parts[k];
            const bool activityHolds = ch.activityKnown && ch.hierarchy == GameObject::hierarchyVersion() &&
                                       ch.activity == go->childActivityVersion();
            const uint32_t skip = activityHolds ? ch.inactive : 0;
            uint32_t inactive = 0;
            bool ok = true;
            for (size_t i = a; i < b && ok; ++i) {
                GameObject* child = go->child(i);
                const uint32_t bit = 1u << (i - a);
                // A known inactive child is not looked into, but its pointer still goes into the
                // signature, so another object in its place shows.
                if ((skip & bit) || !child->activeSelf()) {
                    inactive |= bit;
                    SignInactive(child, s);
                    continue;
                }
                Prefetch(go, i, a, b, skip);
                // The loop ends at the first child that cannot be signed, so then both the key and
                // the inactive mask cover only part of the run.
                ok = Sign(child, s);
            }
            // A mask from a loop that stopped early must not be used next time.
            ch.activityKnown = ok;
            ch.inactive = inactive;
            ch.hierarchy = GameObject::hierarchyVersion();
            ch.activity = go->childActivityVersion();
            if (!list.replays()) {
                // Drawn afresh, as the same items, the recording left as it is.
                if (ok) list.BeginItem(&ch);
                // A run that can be signed is held together as one item; otherwise its graphics
                // begin items of their own, as they do in the replaying path.
                list.HoldItem(ok);
                for (size_t i = a; i < b; ++i) Walk(go->child(i), m, rect, isRect, alpha, clip, false, nullptr, nullptr);
                list.HoldItem(false);
                continue;
            }
            // Kept as this frame's inputs whatever happens: a run that cannot be recorded is
            // drawn afresh until its inputs can be.
            const bool same = s.Same(ch.signature);
            // All three are needed. Without `ok` the key stops at the first text or set of holes,
            // and two equal beginnings say nothing about what follows.
            if (ok && ch.recording.valid && same) {
                list.Replay(ch.recording);
                counters.graphics += ch.graphics;
                counters.culled += ch.culled;
                ++counters.replayed;
                continue;
            }
            const Counters before = counters;
            if (!ok) {
                // The signature now belongs to other inputs than the recording, so the recording
                // must not be replayed even if the signature matches next frame.
                ch.recording.valid = false;
                for (size_t i = a; i < b; ++i) Walk(go->child(i), m, rect, isRect, alpha, clip, false, nullptr, nullptr);
                continue;
            }
            // A recorded run is one item of the frame: compared, and redrawn when it changes, as
            // a whole.
            list.StartRecording(&ch.recording);
            list.BeginItem(&ch);
            list.HoldItem(true);
            for (size_t i = a; i < b; ++i) Walk(go->child(i), m, rect, isRect, alpha, clip, false, nullptr, nullptr);
            list.HoldItem(false);
            list.StopRecording();
            // The difference over this run alone, since the counters run on through the whole
            // canvas.
            ch.graphics = counters.graphics - before.graphics;
            ch.culled = counters.culled - before.culled;
        }
    }

    // Draws the object's shadows and outlines first, in component order, then the graphic over
    // them, all as one item. `s0` is where this object's effects begin in `shadows`.
    void DrawGraphic(Graphic& g, const Affine2D& m, const Rect& rect, float alpha, PixelRect clip, size_t s0,
                     ShadowHoles* holes) {
        Color base = g.color * g.tintColor;
        base.a *= g.rendererAlpha * alpha;
        // Below this the alpha is about an eighth of one step of an 8-bit channel. The effects are
        // left out too, even those that do not use the graphic's alpha.
        if (base.a <= 0.0005f) return;
        Text* text = g.drawKind() == static_cast<uint8_t>(UiDrawKind::Text) ? static_cast<Text*>(&g) : nullptr;
        Affine2D S = ctx.toScreen * m;
        if (!text) {
            // Off the clip: nothing to draw (text may overflow its box, so it is not culled here).
            Rect b = BoxOf(S, rect);
            // Strict comparisons: a box that just touches the clip is still drawn. Effects are not
            // counted in, so a graphic outside the clip takes its shadow with it.
            if (b.xMax() < clip.x || b.xMin() > clip.x + clip.w || b.yMax() < clip.y || b.yMin() > clip.y + clip.h) {
                ++counters.culled;
                return;
            }
        }
        list.BeginItem(&g);
        list.SetClip(clip);
        for (size_t i = s0; i < shadows.size(); ++i) {
            Shadow* sh = shadows[i];
            Color ec = sh->effectColor;
            if (sh->useGraphicAlpha) ec.a *= base.a;
            Vec2 d = sh->effectDistance;
            bool outline = sh->drawKind() == static_cast<uint8_t>(UiDrawKind::Outline);
            // An outline is four copies at the corners of a box around the graphic, a shadow the
            // first offset alone.
            Vec2 offsets[4] = {d, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
            for (int k = 0; k < (outline ? 4 : 1); ++k) {
                // The offset is applied before the matrix, so it is in canvas units and scales and
                // turns with the graphic.
                Affine2D so = ctx.toScreen * m * Translate(offsets[k]);
                DrawOne(g, text, so, rect, ec, true, nullptr);
            }
        }
        // Holes are cut from the graphic itself; its effects above are drawn whole.
        DrawOne(g, text, S, rect, base, false, holes);
        // One per graphic, however many copies its effects made.
        ++counters.graphics;
    }

    void DrawOne(Graphic& g, Text* text, const Affine2D& S, const Rect& rect, Color color, bool effect,
                 ShadowHoles* holes) {
        // Text takes the unconverted colour, because tagged runs work out their own from it.
        if (text) {
            DrawText(*text, S, rect, color, effect);
            return;
        }
        Color32 col = Color32::From(color);
        if (g.drawKind() == static_cast<uint8_t>(UiDrawKind::RawImage)) {
            auto* raw = static_cast<RawImage*>(&g);
            Rect uv = raw->uvRect;
            Texture* tex = raw->texture.get();
            // uvRect counts v from the bottom of the texture.
            EmitRect(list, S, rect, tex, {uv.x, 1 - uv.yMax(), uv.xMax(), 1 - uv.y}, col);
            return;
        }
        // A plain Graphic has nothing of its own to draw.
        if (g.drawKind() != static_cast<uint8_t>(UiDrawKind::Image)) return;
        auto* img = static_cast<Image*>(&g);
        // Holes apply to images without a sprite that are not filled. When DrawHoled returns false
        // it has drawn nothing, and the image is drawn whole below.
        if (holes && !img->sprite && img->type != Image::Type::Filled && DrawHoled(S, rect, col, *holes)) return;
        DrawImage(*img, S, rect, col);
    }

    // The texture of one hole's cover: white, alpha rising from 0 in the middle to 1 at the rim
    // and beyond (the corners of its square).
    static Texture* HoleTexture(float softness) {
        static Ref<Texture> tex;
        static float madeFor = -1;
        constexpr int kSide = 256;
        if (!tex || madeFor != softness) {
            std::vector<uint32_t> px(static_cast<size_t>(kSide) * kSide);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    // Texel centres mapped to -1 to 1, so the rim of the hole is at distance 1:
                    // texel 0 lies at -0.996, texel 255 at 0.996.
                    float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                    float a = ShadowHoles::Cover(std::sqrt(dx * dx + dy * dy), softness);
                    // White in the colour bytes and the cover in alpha, so the quad's colour tints
                    // it to the shadow's own.
                    px[static_cast<size_t>(y) * kSide + x] = 0x00FFFFFFu | (static_cast<uint32_t>(std::lround(a * 255)) << 24);
                }
            if (tex) tex->Reset(kSide, kSide, std::move(px));
            else tex = Textures::FromPixels("shadow_hole", kSide, kSide, std::move(px));
            madeFor = softness;
        }
        return tex.get();
    }

    // The shadow cut on screen: split along the edges of the holes' squares, the parts outside
    // every square plain, the parts inside one square that hole's cover, the parts where squares
    // overlap a cover made for them (the covers multiplied). False when it cannot cut (turned).
    bool DrawHoled(const Affine2D& S, const Rect& rect, Color32 col, const ShadowHoles& holes) {
        if (std::fabs(S.b) > 1e-5f || std::fabs(S.c) > 1e-5f) return false;
        const Rect box = BoxOf(S, rect);
        struct Circle {
            float cx, cy, r;
        };
        std::vector<Circle> circles;
        for (const Ref<RectTransform>& ref : holes.holes) {
            RectTransform* rt = ref.get();
            // A missing or inactive hole leaves the shadow whole at its place.
            if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
            // Taken from the hole's full world matrix, since it need not lie under the shadow.
            // Like the box, it is in screen pixels.
            Rect hb = BoxOf(ctx.toScreen * rt->LocalToWorld(), rt->rect());
            // A circle inside the hole's rectangle, so the shorter side sets it.
            float r = std::min(hb.width, hb.height) / 2;
            // Written as a negation so that a NaN radius is skipped as well.
            if (!(r >= 0.5f)) continue;
            Circle c{hb.center().x, hb.center().y, r};
            if (c.cx + r <= box.xMin() || c.cx - r >= box.xMax() || c.cy + r <= box.yMin() || c.cy - r >= box.yMax())
                continue;
            circles.push_back(c);
        }
        if (circles.empty()) return false;
        std::vector<float> xs{box.xMin(), box.xMax()}, ys{box.yMin(), box.yMax()};
        for (const Circle& c : circles) {
            // Cuts are clamped to the box, so the parts fill it exactly. For a box from 0 to 100
            // and a hole at 90 with radius 20, the cuts are 0, 70 and 100.
            xs.push_back(std::clamp(c.cx - c.r, box.xMin(), box.xMax()));
            xs.push_back(std::clamp(c.cx + c.r, box.xMin(), box.xMax()));
            ys.push_back(std::clamp(c.cy - c.r, box.yMin(), box.yMax()));
            ys.push_back(std::clamp(c.cy + c.r, box.yMin(), box.yMax()));
        }
        std::sort(xs.begin(), xs.end());
        // Equal cuts would give parts of no width.
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        Texture* cover = HoleTexture(holes.softness);
        std::vector<const Circle*> inside;
        for (size_t yi = 0; yi + 1 < ys.size(); ++yi)
            for (size_t xi = 0; xi + 1 < xs.size(); ++xi) {
                const float x0 = xs[xi], x1 = xs[xi + 1], y0 = ys[yi], y1 = ys[yi + 1];
                // The cuts follow every square's edges, so a part lies wholly inside or outside
                // each square and its middle decides which, without a test on an edge.
                const float mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
                inside.clear();
                for (const Circle& c : circles)
                    if (std::fabs(mx - c.cx) < c.r && std::fabs(my - c.cy) < c.r) inside.push_back(&c);
                if (inside.empty()) {
                    list.AddQuad(nullptr, {x0, y0, x1, y1, 0, 0, 1, 1, col});
                } else if (inside.size() == 1) {
                    const Circle& c = *inside[0];
                    // Places the part within the hole's square, so that parts of one hole join
                    // without a seam: with centre 50 and radius 20, x = 30 gives 0 and x = 40
                    // gives 0.25.
                    auto u = [&](float x) { return (x - (c.cx - c.r)) / (2 * c.r); };
                    auto v = [&](float y) { return (y - (c.cy - c.r)) / (2 * c.r); };
                    list.AddQuad(cover, {x0, y0, x1, y1, u(x0), v(y0), u(x1), v(y1), col});
                } else {
                    list.AddQuad(OverlapCover(x0, y0, x1, y1, inside, holes.softness), {x0, y0, x1, y1, 0, 0, 1, 1, col});
                }
            }
        return true;
    }

    // A cover for a part of the shadow inside several holes, one texel per screen pixel (fewer
    // past 256 a side), reused while the same part and holes are drawn.
    template <class CirclePtrs>
    Texture* OverlapCover(float x0, float y0, float x1, float y1, const CirclePtrs& inside, float softness) {
        Caches& cc = C();
        std::vector<float> key{x0, y0, x1, y1, softness};
        for (const auto* c : inside) key.insert(key.end(), {c->cx, c->cy, c->r});
        // The list grows to the most overlaps seen in one frame and its textures are kept for
        // later frames.
        if (cc.overlapsUsed == cc.overlaps.size()) cc.overlaps.emplace_back();
        OverlapCut& cut = cc.overlaps[cc.overlapsUsed++];
        if (cut.texture && cut.key == key) return cut.texture.get();
        // At least one texel, for parts narrower than a pixel.
        const int w = std::clamp(static_cast<int>(std::ceil(x1 - x0)), 1, 256);
        const int h = std::clamp(static_cast<int>(std::ceil(y1 - y0)), 1, 256);
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The screen point under the texel's centre. A part 512 pixels wide gets 256
                // texels, and the first samples one pixel in from x0.
                const float sx = x0 + (x + 0.5f) * (x1 - x0) / w, sy = y0 + (y + 0.5f) * (y1 - y0) / h;
                float a = 1;
                for (const auto* c : inside) {
                    const float dx = sx - c->cx, dy = sy - c->cy;
                    // The product lets each hole clear its own share: where one hole's cover is 0
                    // the shadow is gone, whatever the others say.
                    a *= ShadowHoles::Cover(std::sqrt(dx * dx + dy * dy) / c->r, softness);
                }
                px[static_cast<size_t>(y) * w + x] = 0x00FFFFFFu | (static_cast<uint32_t>(std::lround(a * 255)) << 24);
            }
        // The slot's texture is refilled in place; Reset bumps its version, which tells a back end
        // to upload it again.
        if (cut.texture) cut.texture->Reset(w, h, std::move(px));
        else
            cut.texture = Textures::FromPixels("shadow_hole_overlap_" + std::to_string(cc.overlapsUsed), w, h,
                                               std::move(px));
        cut.key = std::move(key);
        return cut.texture.get();
    }

    void DrawImage(Image& img, const Affine2D& S, Rect rect, Color32 col) {
        Sprite* sp = img.sprite.get();
        Texture* tex = sp ? sp->texture() : nullptr;
        // Without a sprite the image is a plain coloured rectangle; of the types only Filled still
        // matters, as it changes the shape.
        if (!sp || !tex) {
            if (img.type == Image::Type::Filled) DrawFilled(img, S, rect, nullptr, {}, col);
            else EmitRect(list, S, rect, nullptr, {}, col);
            return;
        }
        UVRect uv = SpriteUV(*sp);
        switch (img.type) {
            case Image::Type::Simple:
                if (img.preserveAspect) rect = FitAspect(rect, *sp);
                EmitRect(list, S, rect, tex, uv, col);
                break;
            case Image::Type::Sliced:
                DrawSliced(img, *sp, S, rect, tex, uv, col);
                break;
            case Image::Type::Tiled:
                DrawTiled(img, *sp, S, rect, tex, uv, col);
                break;
            case Image::Type::Filled:
                if (img.preserveAspect) rect = FitAspect(rect, *sp);
                DrawFilled(img, S, rect, tex, uv, col);
                break;
        }
    }

    // The largest rectangle of the sprite's proportions that fits, centred. A square sprite in 200
    // x 100 becomes 100 x 100, moved 50 to the right. Sizes of 0 or less come back unchanged,
    // before they can divide.
    static Rect FitAspect(Rect r, const Sprite& sp) {
        Rect sr = sp.rect();
        if (sr.width <= 0 || sr.height <= 0 || r.width <= 0 || r.height <= 0) return r;
        float aspect = sr.width / sr.height;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            return {r.x + (r.width - w) / 2, r.y, w, r.height};
        }
        float h = r.width / aspect;
        return {r.x, r.y + (r.height - h) / 2, r.width, h};
    }

    void DrawSliced(Image& img, const Sprite& sp, const Affine2D& S, Rect r, Texture* tex, UVRect uv, Color32 col) {
        Rect b = sp.border();  // texture pixels: x left, y bottom, width right, height top
        if (b.x <= 0 && b.y <= 0 && b.width <= 0 && b.height <= 0) {
            EmitRect(list, S, r, tex, uv, col);
            return;
        }
        float ppu = img.pixelsPerUnit();
        // Also catches NaN, which a test for <= 0 would let through.
        if (!(ppu > 0)) ppu = 1;
        // Borders in canvas units: 20 texture pixels at 2 pixels per unit are 10 wide.
        float l = b.x / ppu, bo = b.y / ppu, ri = b.width / ppu, to = b.height / ppu;
        // Borders wider than the rectangle shrink together.
        if (l + ri > r.width && l + ri > 0) {
            // Borders of 30 and 30 in a width of 40 become 20 each; the middle column then has no
            // width and is skipped below.
            float k = r.width / (l + ri);
            l *= k;
            ri *= k;
        }
        if (bo + to > r.height && bo + to > 0) {
            float k = r.height / (bo + to);
            bo *= k;
            to *= k;
        }
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - to, r.yMax()};
        // The cuts in the texture are not shrunk with the borders, so a squeezed border still
        // shows whole. v runs against y: the bottom row starts at vBottom and subtracts.
        float us[4] = {uv.uMin, uv.uMin + b.x / tw, uv.uMax - b.width / tw, uv.uMax};
        float vs[4] = {uv.vBottom, uv.vBottom - b.y / th, uv.vTop + b.height / th, uv.vTop};
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi) {
                // Leaves the middle open, as for a frame.
                if (xi == 1 && yi == 1 && !img.fillCenter) continue;
                Rect cell{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
                if (cell.width <= 0 || cell.height <= 0) continue;
                // The cell's upper edge is yi + 1, and the top v comes first.
                EmitRect(list, S, cell, tex, {us[xi], vs[yi + 1], us[xi + 1], vs[yi]}, col);
            }
    }

    void DrawTiled(Image& img, const Sprite& sp, const Affine2D& S, Rect r, Texture* tex, UVRect uv, Color32 col) {
        float ppu = img.pixelsPerUnit();
        if (!(ppu > 0)) ppu = 1;
        float tw = sp.rect().width / ppu, th = sp.rect().height / ppu;
        if (tw <= 0 || th <= 0) return;
        // A pathological tile size would flood the frame; past this many the sprite is stretched.
        if ((r.width / tw) * (r.height / th) > 20000.0f) {
            EmitRect(list, S, r, tex, uv, col);
            return;
        }
        // Tiles start at the bottom left. A width of 100 with tiles of 30 gives three whole ones
        // and one of 10. The small margin stops rounding from adding a sliver at the far edge.
        for (float y = r.yMin(); y < r.yMax() - 1e-4f; y += th) {
            float h = std::min(th, r.yMax() - y);
            for (float x = r.xMin(); x < r.xMax() - 1e-4f; x += tw) {
                float w = std::min(tw, r.xMax() - x);
                // A tile cut short keeps the left and bottom part of the sprite at its normal
                // scale: 10 of 30 shows a third of the u range.
                UVRect part{uv.uMin, uv.vBottom + (uv.vTop - uv.vBottom) * (h / th),
                            uv.uMin + (uv.uMax - uv.uMin) * (w / tw), uv.vBottom};
                EmitRect(list, S, {x, y, w, h}, tex, part, col);
            }
        }
    }

    void DrawFilled(Image& img, const Affine2D& S, Rect r, Texture* tex, UVRect uv, Color32 col) {
        float amount = Clamp01(img.fillAmount);
        if (amount <= 0) return;
        // Maps a point of the rectangle to the sprite's uv, so a partly filled image uncovers its
        // picture instead of squeezing it. A side of no length maps to its start, without dividing
        // by 0.
        auto uvAt = [&](Vec2 p) {
            float fx = r.width > 0 ? (p.x - r.x) / r.width : 0, fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
            return Vec2{uv.uMin + (uv.uMax - uv.uMin) * fx, uv.vBottom + (uv.vTop - uv.vBottom) * fy};
        };
        // The lower corner gives the bottom v and the upper one the top v, hence the crossed order
        // in the UVRect.
        auto part = [&](Rect p) {
            Vec2 a = uvAt(p.min()), b = uvAt(p.max());
            EmitRect(list, S, p, tex, {a.x, b.y, b.x, a.y}, col);
        };
        switch (img.fillMethod) {
            case Image::FillMethod::Horizontal: {
                float w = r.width * amount;
                part(img.fillOrigin == Image::OriginRight ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height});
                return;
            }
            case Image::FillMethod::Vertical: {
                float h = r.height * amount;
                part(img.fillOrigin == Image::OriginTop ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h});
                return;
            }
            default:
                break;
        }
        // A full radial fill is the plain rectangle, so the fan below always has less than its
        // whole range to cover.
        if (amount >= 1) {
            part(r);
            return;
        }
        // Radial fills: a fan from the centre of the sweep over the rectangle's edge, through the
        // corners the sweep passes. Clockwise sweeps run towards smaller angles.
        constexpr float kPi = 3.14159265358979f;
        Vec2 c;
        float start, range;
        int o = img.fillOrigin;
        switch (img.fillMethod) {
            case Image::FillMethod::Radial90: {
                // Origins 0 to 3 are bottom left, top left, top right and bottom right; others are
                // clamped. From bottom left, a clockwise sweep starts pointing up at 90 degrees
                // and ends pointing right at 0.
                Vec2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
                float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};  // from the edge that a clockwise sweep leaves first
                c = corners[std::clamp(o, 0, 3)];
                start = starts[std::clamp(o, 0, 3)];
                range = kPi / 2;
                break;
            }
            case Image::FillMethod::Radial180: {
                // The middles of the bottom, left, top and right edges, each with the half turn
                // that lies inside the rectangle.
                Vec2 mids[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                {r.xMax(), r.center().y}};
                float starts[4] = {kPi, kPi / 2, 0, -kPi / 2};
                c = mids[std::clamp(o, 0, 3)];
                start = starts[std::clamp(o, 0, 3)];
                range = kPi;
                break;
            }
            default: {
                // The sweep starts towards the bottom, right, top or left.
                float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
                c = r.center();
                start = starts[std::clamp(o, 0, 3)];
                range = 2 * kPi;
                break;
            }
        }
        float sweep = range * amount;
        // Counter-clockwise fills the same range from its other end.
        float dir = img.fillClockwise ? -1.0f : 1.0f;
        // For Radial90 from the bottom left at amount 0.5, clockwise covers 90 down to 45 degrees,
        // counter-clockwise 0 up to 45.
        float a0 = img.fillClockwise ? start : start - range;
        std::vector<float> angles{0.0f};
        Vec2 cs[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        for (Vec2 k : cs) {
            Vec2 d = k - c;
            // The corner the sweep turns about has no direction.
            if (d.Length() < 1e-5f) continue;
            float t = std::atan2(d.y, d.x);
            // The corner's angle counted along the sweep from its start, brought into 0 to 2 pi so
            // it can be compared with `sweep`.
            float s = dir * (t - a0);
            s = std::fmod(s, 2 * kPi);
            if (s < 0) s += 2 * kPi;
            // Corners at the very ends are left out, since 0 and `sweep` are in the list already.
            // Without the corners between, the fan would cut straight across them.
            if (s > 1e-5f && s < sweep - 1e-5f) angles.push_back(s);
        }
        angles.push_back(sweep);
        // The corners were added in rectangle order; the fan needs its points in sweep order.
        std::sort(angles.begin(), angles.end());
        // The centre is the fan's first point. Radial90 from the bottom left of a square at 0.75
        // clockwise has angles 0, 45 and 67.5 degrees, the middle one being the far corner: four
        // points in all.
        std::vector<Vec2> pts{c}, uvs{uvAt(c)};
        for (float s : angles) {
            Vec2 p = RayExit(c, a0 + dir * s, r);
            pts.push_back(p);
            uvs.push_back(uvAt(p));
        }
        EmitFan(list, S, pts.data(), uvs.data(), static_cast<int>(pts.size()), tex, col);
    }

    void DrawText(Text& t, const Affine2D& S, const Rect& rect, Color base, bool effect) {
        // The lengths of the two mapped axes, which are screen pixels per canvas unit whatever the
        // rotation.
        float sx = std::sqrt(S.a * S.a + S.b * S.b), sy = std::sqrt(S.c * S.c + S.d * S.d);
        if (sx <= 1e-4f || sy <= 1e-4f || t.text.empty()) return;
        // An effect's offset does not change the scale or the box, so the shadow copies of a text
        // share one entry and one layout with the text itself.
        TextCache& e = C().texts[t.GetInstanceID()];
        e.lastFrame = C().frame;
        float w = rect.width * sx, h = rect.height * sy;
        // Small tolerances on box and scale keep float noise from laying the text out anew each
        // frame. Any new field that affects the layout has to be compared here and stored below.
        if (e.text != t.text || e.fontName != t.fontName || e.fontSize != t.fontSize || e.style != t.fontStyle ||
            e.alignment != t.alignment || e.horizontal != t.horizontalOverflow || e.vertical != t.verticalOverflow ||
            e.rich != t.supportRichText || e.bestFit != t.resizeTextForBestFit || e.bestMin != t.resizeTextMinSize ||
            e.bestMax != t.resizeTextMaxSize || e.lineSpacing != t.lineSpacing || std::fabs(e.width - w) > 0.01f ||
            std::fabs(e.height - h) > 0.01f || std::fabs(e.pxScale - sx) > 1e-4f) {
            e.text = t.text;
            e.fontName = t.fontName;
            e.fontSize = t.fontSize;
            e.style = t.fontStyle;
            e.alignment = t.alignment;
            e.horizontal = t.horizontalOverflow;
            e.vertical = t.verticalOverflow;
            e.rich = t.supportRichText;
            e.bestFit = t.resizeTextForBestFit;
            e.bestMin = t.resizeTextMinSize;
            e.bestMax = t.resizeTextMaxSize;
            e.lineSpacing = t.lineSpacing;
            e.width = w;
            e.height = h;
            e.pxScale = sx;
            std::vector<TextRun> runs = t.supportRichText ? Text::ParseRichText(t.text, kBaseColor, t.fontSize)
                                                          : std::vector<TextRun>{{t.text, kBaseColor, t.fontSize}};
            e.runColors.clear();
            for (TextRun& r : runs) {
                e.runColors.push_back(r.color);
                // Sizes become whole pixels, at least 1: 14 at a scale of 1.5 is laid out at 21.
                r.size = std::max(1, static_cast<int>(std::lround(r.size * sx)));
            }
            TextLayoutSettings s;
            s.fontName = t.fontName;
            s.size = std::max(1, static_cast<int>(std::lround(t.fontSize * sx)));
            s.style = t.fontStyle;
            s.alignment = t.alignment;
            s.horizontal = t.horizontalOverflow;
            s.vertical = t.verticalOverflow;
            s.lineSpacing = t.lineSpacing;
            s.width = w;
            s.height = h;
            s.bestFit = t.resizeTextForBestFit;
            s.bestFitMin = std::max(1, static_cast<int>(std::lround(t.resizeTextMinSize * sx)));
            s.bestFitMax = std::max(1, static_cast<int>(std::lround(t.resizeTextMaxSize * sx)));
            LayoutText(runs, s, e.layout);
        }
        // Colours per run: untagged runs take the graphic's colour; tagged ones keep theirs under
        // the tint and the alpha of the graphic and its groups.
        Color tintFactor = t.tintColor;
        // base.a holds the graphic's alpha, its tint's, the renderer's and the groups'. Dividing
        // by the first two leaves renderer times groups, which tagged runs need on its own.
        float alphaFactor = t.color.a > 0 ? base.a / (t.color.a * t.tintColor.a) : 0;
        // A tint alpha of 0 divides by zero.
        if (!std::isfinite(alphaFactor)) alphaFactor = 0;
        auto colorOf = [&](int run) {
            // Shadows and outlines are one colour throughout, tags or not.
            if (effect) return Color32::From(base);
            Color rc = run >= 0 && run < static_cast<int>(e.runColors.size()) ? e.runColors[static_cast<size_t>(run)]
                                                                             : kBaseColor;
            if (rc == kBaseColor) return Color32::From(base);
            Color c = rc * tintFactor;
            c.a *= t.color.a * alphaFactor;
            return Color32::From(c);
        };
        // Upright and equally scaled both ways. S.d is negative because y goes up in the canvas
        // and down on the screen.
        bool aligned = std::fabs(S.b) < 1e-5f && std::fabs(S.c) < 1e-5f && S.a > 0 && S.d < 0 &&
                       std::fabs(S.a + S.d) < 1e-4f * S.a;
        if (aligned) {
            Vec2 o = S.Apply({rect.xMin(), rect.yMax()});
            // Glyphs lie on whole pixels from the box's corner, so rounding the corner once puts
            // them all on screen pixels and keeps their spacing, where rounding each would make it
            // uneven.
            float ox = std::round(o.x), oy = std::round(o.y);
            for (const LaidGlyph& g : e.layout.glyphs)
                list.AddQuad(g.page, {ox + g.x0, oy + g.y0, ox + g.x1, oy + g.y1, g.u0, g.v0, g.u1, g.v1, colorOf(g.run)});
            return;
        }
        // Rotated or stretched: through the full mapping, layout pixels back to canvas units.
        Affine2D L = S * Translate({rect.xMin(), rect.yMax()}) * Affine2D{1 / sx, 0, 0, -1 / sy, 0, 0};
        for (const LaidGlyph& g : e.layout.glyphs) {
            const Vec2 pts[4] = {{g.x0, g.y0}, {g.x1, g.y0}, {g.x1, g.y1}, {g.x0, g.y1}};
            const Vec2 uvs[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
            const Color32 col = colorOf(g.run);
            DrawVertex corners[4];
            for (int i = 0; i < 4; ++i) {
                Vec2 s = L.Apply(pts[i]);
                corners[i] = {s.x, s.y, col, uvs[i].x, uvs[i].y};
            }
            list.AddTurned(g.page, corners);
        }
    }
};

}  // namespace

// Draws one canvas and what lies under it, apart from nested canvases that sort on their own; each
// of those needs its own call. Does nothing without a draw list or when the object is inactive in
// the hierarchy.
void DrawCanvas(Canvas& canvas, DrawContext& ctx, Counters& counters) {
    GameObject* go = canvas.gameObject();
    if (!go || !go->activeInHierarchy() || !ctx.list) return;
    RectTransform* rt = go->rectTransform();
    Affine2D m = go->transform()->LocalToWorld();
    // A canvas without a RectTransform gives its children an empty parent rectangle.
    Rect rect = rt ? rt->rect() : Rect{};
    float alpha = 1;
    PixelRect clip = ctx.viewport;
    Walker w{ctx, counters, *ctx.list, {}, {}};
    if (GameObject* parent = go->parent()) {
        // A nested canvas drawn on its own still takes the groups and masks above it.
        alpha = CanvasGroup::EffectiveAlpha(*parent->transform());
        Rect box;
        // `box` is read only when ClipRect reports a mask; otherwise the viewport stays the clip.
        if (Mask::ClipRect(canvas, box)) clip = clip.Intersect(w.ToPixels(box));
    }
    w.Walk(go, {}, {}, false, alpha, clip, true, &m, &rect);
}

// The size the text takes at its own font size, in canvas units and apart from any screen scale,
// so drawn text, laid out in whole pixels, can differ slightly. Best fit is not taken into
// account. The colour passed has no part in the result.
Vec2 MeasureText(const Text& text, float wrapWidth) {
    std::vector<TextRun> runs = text.supportRichText ? Text::ParseRichText(text.text, Color::White(), text.fontSize)
                                                     : std::vector<TextRun>{{text.text, Color::White(), text.fontSize}};
    TextLayoutSettings s;
    s.fontName = text.fontName;
    s.size = std::max(1, text.fontSize);
    s.style = text.fontStyle;
    // A width of 0 or less means no wrapping.
    s.horizontal = wrapWidth > 0 ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    // Lines past the box are kept, as the box has no height here and the full height is wanted.
    s.vertical = VerticalWrapMode::Overflow;
    s.lineSpacing = text.lineSpacing;
    s.width = wrapWidth;
    s.render = false;
    TextLayout out;
    LayoutText(runs, s, out);
    return {out.width, out.height};
}

// To be called once a frame, after the drawing: it moves the clock the caches age by and frees the
// overlap slots for the next frame.
void EndFrame() {
    Caches& c = C();
    ++c.frame;
    c.overlapsUsed = 0;
    // Old entries are looked for only every 300th frame, so most frames do not pay for the search.
    if (c.frame % 300 != 0) return;
    for (auto it = c.texts.begin(); it != c.texts.end();) {
        // At frame 600 an entry last drawn in frame 200 goes, and one from frame 300 stays until
        // the next search at 900.
        if (it->second.lastFrame + 300 < c.frame) it = c.texts.erase(it);
        else ++it;
    }
    for (auto it = c.chunks.begin(); it != c.chunks.end();) {
        if (it->second.lastFrame + 300 < c.frame) it = c.chunks.erase(it);
        else ++it;
    }
}

// Drops the text layouts and the recorded runs; the overlap covers and the frame count stay. Not
// for use during a walk, as WalkChunks holds references into these maps.
void ClearCaches() {
    C().texts.clear();
    C().chunks.clear();
}

}  // namespace engine::uidraw
