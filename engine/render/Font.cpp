// Font files, faces and the glyph atlas.
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"

namespace engine::fonts {

// Turns a font name and style into a short list of files, opens each file per pixel size on
// demand, and rasterises glyphs into shared white atlas pages whose alpha holds the coverage. One
// function-local state owns it: files own their faces by size, families point into the files, and
// faces own their glyph records. FaceFor picks a face for a character, and that face is then
// passed to Advance, Kerning and Glyph. Advances are read when a record is first made, while
// pixels wait for the first Glyph call. Shutdown frees the faces, so face pointers must not be
// used after it.
struct GlyphRec {
    bool provided = false;
    bool rendered = false;
    float advance = 0;
    GlyphImage image;
};

struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
    Metrics metrics;
    std::unordered_map<char32_t, GlyphRec> glyphs;
    // Finds or makes the record for a character, asking the font only the first time. A character
    // without metrics keeps advance 0 and is cached as well. Map nodes do not move on a rehash, so
    // a returned reference survives later insertions.
    GlyphRec& Rec(char32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        GlyphRec r;
        r.provided = TTF_GlyphIsProvided32(font, cp) != 0;
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) r.advance = static_cast<float>(adv);
        return glyphs.emplace(cp, r).first->second;
    }
};

namespace {

namespace fs = std::filesystem;

constexpr int kPage = 1024;

struct FileFaces {
    std::string path;
    std::map<int, std::unique_ptr<Face>> sizes;
    bool failed = false;
};

struct Atlas {
    std::vector<Ref<Texture>> pages;
    // The next free corner on the last page, and the height taken so far by the current row.
    int x = 0, y = 0, shelf = 0;
};

struct State {
    bool init = false, ok = false;
    std::map<std::string, std::unique_ptr<FileFaces>> files;  // by path
    std::map<std::string, std::vector<FileFaces*>> families;  // by name|bold|italic
    Atlas atlas;
};

State& St() {
    static State s;
    return s;
}

// Looks for a font file by name in the usual folders.
std::string Locate(const std::vector<std::string>& candidates) {
    static const char* dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/nanum",
                                 "/usr/share/fonts", "/usr/local/share/fonts"};
    // The outer loop runs over names, so an earlier candidate in any of the folders beats a later
    // one in the first folder.
    for (const std::string& c : candidates)
        for (const char* d : dirs)
            if (fs::is_regular_file(fs::path(d) / c)) return (fs::path(d) / c).string();
    // A wider search of the font tree, by file name.
    std::error_code ec;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!fs::is_directory(root, ec)) continue;
        // Here the order of the walk decides: the first file that matches any candidate is
        // returned.
        for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            std::string name = it->path().filename().string();
            for (const std::string& c : candidates)
                if (name == c) return it->path().string();
        }
    }
    return {};
}

std::string LatinFile(bool bold, bool italic) {
    if (bold && italic) return Locate({"DejaVuSans-BoldOblique.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "LiberationSans-BoldItalic.ttf", "FreeSansBoldOblique.ttf"});
    if (bold) return Locate({"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "LiberationSans-Bold.ttf", "FreeSansBold.ttf"});
    if (italic) return Locate({"DejaVuSans-Oblique.ttf", "DejaVuSans.ttf", "LiberationSans-Italic.ttf", "FreeSansOblique.ttf"});
    return Locate({"DejaVuSans.ttf", "LiberationSans-Regular.ttf", "FreeSans.ttf"});
}

std::string KoreanFile(bool bold) {
    if (bold) return Locate({"NanumGothicBold.ttf", "NanumBarunGothicBold.ttf", "NanumGothic.ttf", "NotoSansCJK-Bold.ttc", "UnDotumBold.ttf", "NotoSansCJK-Regular.ttc", "UnDotum.ttf", "baekmuk-gulim.ttf"});
    return Locate({"NanumGothic.ttf", "NanumBarunGothic.ttf", "NotoSansCJK-Regular.ttc", "UnDotum.ttf", "baekmuk-gulim.ttf", "gulim.ttf"});
}

// Returns the one record for a path, made on first use, so families that resolve to the same file
// share its open faces. An empty path, meaning nothing was located, gives null.
FileFaces* File(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& f = St().files[path];
    if (!f) {
        f = std::make_unique<FileFaces>();
        f->path = path;
    }
    return f.get();
}

// Bold italic "Arial" has the key Arial|bi, and the regular cut Arial|. An empty family is cached
// too, so the search and the error message are not repeated for that key until Shutdown.
const std::vector<FileFaces*>& Family(const std::string& name, bool bold, bool italic) {
    std::string key = name + (bold ? "|b" : "|") + (italic ? "i" : "");
    auto it = St().families.find(key);
    if (it != St().families.end()) return it->second;
    std::vector<FileFaces*> fam;
    FileFaces* latin = File(LatinFile(bold, italic));
    FileFaces* korean = File(KoreanFile(bold));
    bool koreanFirst = name.find("Nanum") != std::string::npos;
    for (FileFaces* f : koreanFirst ? std::array<FileFaces*, 2>{korean, latin} : std::array<FileFaces*, 2>{latin, korean})
        if (f) fam.push_back(f);
    if (fam.empty()) Log::Error("no font files found (DejaVu Sans, NanumGothic): text will not draw");
    return St().families.emplace(key, std::move(fam)).first->second;
}

// Sizes already open are returned before the failed flag is checked, so they keep working after
// another size fails to open.
Face* Open(FileFaces& f, int size, bool italicSynth) {
    auto it = f.sizes.find(size);
    if (it != f.sizes.end()) return it->second.get();
    if (f.failed) return nullptr;
    TTF_Font* font = TTF_OpenFont(f.path.c_str(), size);
    if (!font) {
        Log::Warning("font could not be opened: " + f.path + ": " + TTF_GetError());
        f.failed = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (italicSynth) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    auto face = std::make_unique<Face>();
    face->font = font;
    face->size = size;
    // SDL_ttf reports the descent as a negative number, so -5 is stored as 5.
    face->metrics = {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
    return f.sizes.emplace(size, std::move(face)).first->second.get();
}

// Places a glyph image of w x h in the atlas; returns its page and corner.
Texture* Place(int w, int h, int& ox, int& oy) {
    Atlas& a = St().atlas;
    // A glyph too big for an empty page with its margins is refused, and Glyph then leaves its
    // image blank.
    if (w + 2 > kPage || h + 2 > kPage) return nullptr;
    if (a.pages.empty() || !a.pages.back()) a.pages.clear();
    auto newPage = [&] {
        std::string name = "glyphs-" + std::to_string(a.pages.size());
        a.pages.emplace_back(Textures::FromPixels(name, kPage, kPage, {}));
        a.x = a.y = a.shelf = 0;
    };
    if (a.pages.empty()) newPage();
    // Rows fill from left to right. A 10 x 12 glyph on an empty page lands at 1,1 and moves x to
    // 11, so its neighbour starts at 12 and column 11 stays clear, which keeps texture filtering
    // from mixing the two. That row is 13 high, so the next begins at y = 14.
    if (a.x + w + 1 > kPage) {
        a.x = 0;
        a.y += a.shelf + 1;
        a.shelf = 0;
    }
    if (a.y + h + 1 > kPage) newPage();
    ox = a.x + 1;
    oy = a.y + 1;
    a.x += w + 1;
    a.shelf = std::max(a.shelf, h + 1);
    return a.pages.back().get();
}

}  // namespace

bool Available() {
    State& s = St();
    if (!s.init) {
        // Set before the attempt, so a failed start is logged once and not tried again until
        // Shutdown clears the flag.
        s.init = true;
        s.ok = TTF_WasInit() || TTF_Init() == 0;
        if (!s.ok) Log::Error(std::string("SDL_ttf: ") + TTF_GetError());
    }
    return s.ok;
}

Face* FaceFor(const std::string& fontName, bool bold, bool italic, int pixelSize, char32_t cp) {
    if (!Available()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    Face* first = nullptr;
    bool firstFile = true;
    for (FileFaces* f : Family(fontName, bold, italic)) {
        // Only the Latin file has real oblique cuts; the Korean one slants when italic.
        bool synth = italic && !firstFile;
        firstFile = false;
        Face* face = Open(*f, pixelSize, synth);
        if (!face) continue;
        if (!first) first = face;
        if (cp < 0x20 || face->Rec(cp).provided) return face;
    }
    return first;
}

Metrics MetricsOf(Face* face) { return face ? face->metrics : Metrics{}; }

float Advance(Face* face, char32_t cp) { return face ? face->Rec(cp).advance : 0; }

int Kerning(Face* face, char32_t previous, char32_t cp) {
    return face && previous ? TTF_GetFontKerningSizeGlyphs32(face->font, previous, cp) : 0;
}

const GlyphImage& Glyph(Face* face, char32_t cp) {
    static const GlyphImage blank;
    if (!face) return blank;
    GlyphRec& r = face->Rec(cp);
    if (r.rendered) return r.image;
    // Marked before the work, so a glyph that fails or has no ink stays blank and is not
    // rasterised again on every call.
    r.rendered = true;
    int minx = 0, maxx, miny, maxy, adv;
    TTF_GlyphMetrics32(face->font, cp, &minx, &maxx, &miny, &maxy, &adv);
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(face->font, cp, SDL_Color{255, 255, 255, 255});
    if (!raw) return r.image;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return r.image;
    // Crop to the ink; the surface has the pen at x = max(0, -minx) and the line top at y = 0.
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        // RGBA32 is defined by byte order, so alpha is the fourth byte on any machine. Rows are
        // stepped by pitch, which may be more than width times 4.
        return static_cast<const uint8_t*>(s->pixels)[static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * 4 + 3];
    };
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    // With no inked pixel x1 and y1 are still -1, so a space takes no atlas room.
    if (x1 >= x0 && y1 >= y0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1, ox = 0, oy = 0;
        if (Texture* page = Place(w, h, ox, oy)) {
            auto& px = page->mutablePixels();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    px[static_cast<size_t>(oy + y) * kPage + (ox + x)] =
                        0x00FFFFFFu | (static_cast<uint32_t>(alphaAt(x0 + x, y0 + y)) << 24);
            r.image.page = page;
            r.image.u0 = static_cast<float>(ox) / kPage;
            r.image.v0 = static_cast<float>(oy) / kPage;
            r.image.u1 = static_cast<float>(ox + w) / kPage;
            r.image.v1 = static_cast<float>(oy + h) / kPage;
            r.image.width = w;
            r.image.height = h;
            // With minx = -2 the surface starts 2 pixels left of the pen, so ink in column 0 gets
            // x = -2. With an ascent of 20, ink starting at row 5 gets y = -15, above the
            // baseline.
            r.image.x = x0 - std::max(0, -minx);
            r.image.y = y0 - face->metrics.ascent;
        }
    }
    SDL_FreeSurface(s);
    return r.image;
}

int AtlasPageCount() { return static_cast<int>(St().atlas.pages.size()); }

void Shutdown() {
    State& s = St();
    // Fonts are closed by hand before the maps are cleared, because Face holds a raw pointer and
    // has no destructor, and before TTF_Quit.
    for (auto& [path, f] : s.files)
        for (auto& [size, face] : f->sizes)
            if (face->font) TTF_CloseFont(face->font);
    s.files.clear();
    s.families.clear();
    // Pages stay registered; new glyphs go on new shelves after a restart.
    if (s.ok && TTF_WasInit()) TTF_Quit();
    s.init = s.ok = false;
}

}  // namespace engine::fonts
