// The map editor's screen.
#include "_Scripts/_ForEditor/CanvasMain.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "Quillvane/QVMisc.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_ForEditor/MapFormat.h"
#include "_Scripts/_ForEditor/MapServerProtocol.h"
#include "_Scripts/_Utils/Zipper.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/Files.h"
#include "engine/text/Format.h"

using namespace engine;
using nlohmann::json;

// Runs the editor screen: width buttons, brush, saving a board to the map server and exporting
// stored maps as level files. Server traffic goes through Send, which raises the loading panel,
// counts the request, and hands the reply to a callback that holds a Ref, since the screen may be
// gone by then. Exports take the full map list, let GroupByWidth drop unusable rows and sort the
// rest by width, number them, and pass the plan to WriteAll. Start already sends two requests, one
// for the map count and one for the X files.
const std::array<int, CanvasMain::kQuotaWidths> CanvasMain::kNormalQuota = {
    0, 0, 0, 0, 3, 3, 3, 7, 9, 10, 10, 15, 15, 15, 20, 20, 20, 20, 25, 25, 25, 25, 25, 25, 30, 30, 30, 30, 30, 30};
// The same numbers as kNormalQuota, which must stay defined above so that it is filled in before
// this copy is made.
const std::array<int, CanvasMain::kQuotaWidths> CanvasMain::kTimeQuota = kNormalQuota;
// The zeros at the end mean that widths 23 to 30 give no D files, however many maps are stored.
const std::array<int, CanvasMain::kQuotaWidths> CanvasMain::kDarkQuota = {
    0, 0, 0, 0, 4, 4, 4, 6, 12, 20, 20, 30, 30, 30, 30, 30, 30, 50, 50, 50, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

// A whole decimal number, or nothing (no sign, no spaces, no fraction).
std::optional<int64_t> ParseId(const std::string& text) {
    // from_chars reports overflow through ec and stops at the first character that does not
    // belong, so "12a" leaves p short of end and is refused instead of being read as 12.
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return value;
}

// Sets how many width slots an export has; wider maps are skipped. Without a board in the scene
// the limit is 50.
int MaxBoardSize() {
    TileManager* board = TileManager::Instance();
    return board ? board->m_maxBoardSize : 50;
}

}  // namespace

void CanvasMain::Awake() {
    // The first screen to wake keeps the shared instance; a later one does not replace it.
    if (!_instance) _instance = this;
    m_serverUrl = MapServerProtocol::BaseUrl();
    m_dataPath = Application::dataPath();
}

void CanvasMain::Start() {
    // The listeners hold a Ref, not a bare this, and look the screen up at each click, so a click
    // after it has gone does nothing.
    Ref<CanvasMain> self(this);
    if (Button* prev = m_btnPrev.get())
        prev->onClick.AddListener([self] {
            if (CanvasMain* c = self.get()) c->OnPrevBoardSize();
        });
    if (Button* next = m_btnNext.get())
        next->onClick.AddListener([self] {
            if (CanvasMain* c = self.get()) c->OnNextBoardSize();
        });
    LoadMapCount();
    // Every start of the editor rewrites the Christmas level files once the server answers.
    SaveFileXMas();
}

void CanvasMain::ShowLoading(bool shown) {
    if (GameObject* panel = m_panelLoading.get()) panel->SetActive(shown);
}

void CanvasMain::OnPrevBoardSize() {
    ShowLoading(true);
    // Without a board m_boardSize keeps its old value, and the label and the count request still
    // go out with that.
    if (TileManager* board = TileManager::Instance()) m_boardSize = board->PrevBoardSize();
    if (Text* t = m_textBoardSize.get()) t->SetText(Format("Horizontal {0}", m_boardSize));
    ShowLoading(false);
    // Comes after the panel is lowered, because LoadMapCount raises it again for its own request.
    LoadMapCount();
}

void CanvasMain::OnNextBoardSize() {
    ShowLoading(true);
    if (TileManager* board = TileManager::Instance()) m_boardSize = board->NextBoardSize();
    if (Text* t = m_textBoardSize.get()) t->SetText(Format("Horizontal {0}", m_boardSize));
    ShowLoading(false);
    LoadMapCount();
}

void CanvasMain::Send(const char* endpoint, const std::string& request,
                      std::function<void(std::optional<json>)> done) {
    ShowLoading(true);
    // Counted before the request leaves, because an offline reply may run the callback before
    // MapServerProtocol::Send returns.
    ++m_requestsOut;
    Ref<CanvasMain> self(this);
    MapServerProtocol::Send(m_serverUrl, endpoint, request, [self, done = std::move(done)](std::optional<json> reply) {
        CanvasMain* c = self.get();
        if (!c) return;  // the editor has gone: nobody to show the answer to
        // Taken off before done runs, so the count is right even when done throws.
        --c->m_requestsOut;
        try {
            done(std::move(reply));
        } catch (const std::exception& e) {
            // Caught here so that a reply of an unexpected shape ends in the log and the panel
            // below still comes down.
            Log::Error(std::string("CanvasMain: ") + e.what());
        }
        c->ShowLoading(false);
    });
}

void CanvasMain::ShowCount(const std::optional<json>& reply) {
    // A failed request leaves the old count on the label.
    if (!reply) return;
    const std::optional<std::string> count = MapServerProtocol::Text(*reply, "map_count");
    if (!count) return;
    Text* label = m_textMapCount.get();
    if (!label) return;
    // Padded to three digits, so 7 shows as 007; a count that is no whole number is shown as the
    // server sent it.
    if (const auto n = ParseId(*count)) label->SetText(Format("{0:000}", *n));
    else label->SetText(*count);
}

void CanvasMain::LoadMapCount() {
    TileManager* board = TileManager::Instance();
    // The board's own width wins over m_boardSize, so the count belongs to the board on screen.
    const int32_t width = board ? board->m_boardSize : m_boardSize;
    Ref<CanvasMain> self(this);
    Send(MapServerProtocol::kLoadMapCount, MapServerProtocol::MapCountRequest(width), [self](std::optional<json> reply) {
        if (CanvasMain* c = self.get()) c->ShowCount(reply);
    });
}

void CanvasMain::SelectTile(int type) {
    // Checked before the cast, so that a button's number outside 0 to 3 becomes None instead of a
    // TileType with no name.
    Static::s_selectedTile = type >= 0 && type <= 3 ? static_cast<TileType>(type) : TileType::None;
}

void CanvasMain::SaveMap() {
    TileManager* board = TileManager::Instance();
    if (!board) return;
    const std::string map = board->SaveMap().dump();
    Log::Info(map);
    Ref<CanvasMain> self(this);
    // The server answers a save with the new number of maps of that width, so ShowCount serves
    // this reply as it does LoadMapCount's.
    Send(MapServerProtocol::kSaveMap, MapServerProtocol::SaveMapRequest(board->m_boardSize, map),
         [self](std::optional<json> reply) {
             if (CanvasMain* c = self.get()) c->ShowCount(reply);
         });
}

void CanvasMain::GroupByWidth(const json& reply, bool christmasOnly, std::vector<std::vector<std::string>>& byWidth) const {
    const auto list = MapServerProtocol::MapList(reply);
    if (!list) return;  // nothing listed: nothing to write
    // The caller sizes byWidth, and that size is the widest map taken.
    const int maxWidth = static_cast<int>(byWidth.size());
    for (const MapServerProtocol::MapEntry& e : *list) {
        if (christmasOnly) {
            const auto id = ParseId(e.id);
            // An id that is no number cannot be compared with the limit, so it is left out of the
            // Christmas export.
            if (!id || *id <= kLastNonChristmasId) continue;
        }
        const auto width = ParseId(e.map_name);
        // Width 5 goes to slot 4. A name that is no number becomes -1 and is dropped below without
        // a log line, as is width 1.
        const int64_t index = width ? *width - 1 : -1;
        if (index < 1) continue;
        if (index >= maxWidth) {
            Log::Error("CanvasMain: map " + e.id + " is " + e.map_name + " columns wide, wider than the editor's " +
                       std::to_string(maxWidth) + "; skipped");
            continue;
        }
        // A row stored before the server checked what it takes may be anything: one such row
        // costs its own level file, never the others'.
        std::string text;
        try {
            text = MapServerProtocol::DecodeMapData(e.map_data);
        } catch (const std::exception& ex) {
            Log::Error("CanvasMain: map " + e.id + " cannot be decoded (" + ex.what() + "); skipped");
            continue;
        }
        // A count past the packed text pads it with NUL characters, which no map holds.
        const nlohmann::ordered_json map =
            text.find('\0') == std::string::npos ? nlohmann::ordered_json::parse(text, nullptr, false) : nullptr;
        // The parse does not throw: broken text arrives as a discarded value and padded text as
        // null, and Problem turns both down as not an object.
        if (const std::string problem = MapFormat::Problem(map, *width); !problem.empty()) {
            Log::Error("CanvasMain: map " + e.id + " is not a map (" + problem + "); skipped");
            continue;
        }
        TileManager* board = TileManager::Instance();
        // Asked after Problem, so FitsPool sees only maps whose rows and cells have the right
        // shape.
        if (board && !board->FitsPool(map)) {
            Log::Error("CanvasMain: map " + e.id + " is larger than the editor's board; skipped");
            continue;
        }
        // Keeps the order of the reply within a width, and that order decides which quota a map
        // falls under in SaveFile.
        byWidth[static_cast<size_t>(index)].push_back(std::move(text));
    }
}

std::string CanvasMain::MapsFolder() const {
    return (std::filesystem::path(m_dataPath) / "Resources" / "Maps").string();
}

std::optional<std::string> CanvasMain::FileName(int index, const std::string& preFix) {
    // Fixed letters keep path separators out of the name, and the upper limit keeps the number at
    // five digits: N and 7 give N_00007.txt.
    if (!(preFix == "N" || preFix == "T" || preFix == "D" || preFix == "X") || index < 0 || index > 99999)
        return std::nullopt;
    return Format("{0}_{1:00000}.txt", preFix, index);
}

bool CanvasMain::WriteMapDataToFile(int index, const std::string& preFix, const std::string& data) {
    const std::optional<std::string> name = FileName(index, preFix);
    if (!name) {
        Log::Error("CanvasMain: no level file is named after \"" + preFix + "\" and " + std::to_string(index));
        return false;
    }
    // Does not create the folder; WriteAll has done that before it calls here.
    return files::WriteAtomic(std::filesystem::path(MapsFolder()) / *name, data);
}

bool CanvasMain::WriteAll(const std::vector<Export>& planned) {
    if (planned.empty()) return true;
    // Checks each name before the first write, so running out of numbers leaves the folder
    // untouched. A write that fails later leaves the files before it in place.
    for (const Export& f : planned)
        if (!FileName(f.number, f.prefix)) {
            Log::Error("CanvasMain: more maps than level numbers (" + f.prefix + " " + std::to_string(f.number) +
                       "); nothing is written");
            return false;
        }
    if (!files::CreateDirectories(MapsFolder())) {
        Log::Error("CanvasMain: cannot create " + MapsFolder() + "; nothing is written");
        return false;
    }
    for (const Export& f : planned)
        if (!WriteMapDataToFile(f.number, f.prefix, f.text)) return false;
    return true;
}

void CanvasMain::SaveFile() {
    Ref<CanvasMain> self(this);
    Send(MapServerProtocol::kLoadAllMap, MapServerProtocol::LoadAllMapRequest(), [self](std::optional<json> reply) {
        CanvasMain* c = self.get();
        if (!c || !reply) return;
        // max keeps a negative board size from turning into a huge size_t.
        std::vector<std::vector<std::string>> byWidth(static_cast<size_t>(std::max(0, MaxBoardSize())));
        c->GroupByWidth(*reply, false, byWidth);
        std::vector<Export> planned;
        int normal = 0, time = 0, dark = 0;
        for (size_t w = 0; w < byWidth.size(); ++w) {
            // The quotas are stacked into limits. For width 5 (slot 4) n is 3, t is 6 and d is 10:
            // maps 0 to 2 become N, 3 to 5 T, 6 to 9 D, and from the eleventh on they are left
            // out.
            const int n = w < kNormalQuota.size() ? kNormalQuota[w] : 0;
            const int t = n + (w < kTimeQuota.size() ? kTimeQuota[w] : 0);
            const int d = t + (w < kDarkQuota.size() ? kDarkQuota[w] : 0);
            for (size_t k = 0; k < byWidth[w].size(); ++k) {
                const int i = static_cast<int>(k);
                // The three counters run on across widths, so numbers rise with width: width 5 can
                // fill N 0 to 2 and width 6 goes on from 3.
                if (i < n) planned.push_back({"N", normal++, std::move(byWidth[w][k])});
                else if (i < t) planned.push_back({"T", time++, std::move(byWidth[w][k])});
                else if (i < d) planned.push_back({"D", dark++, std::move(byWidth[w][k])});
            }
        }
        c->WriteAll(planned);
    });
}

void CanvasMain::SaveFileXMas() {
    Ref<CanvasMain> self(this);
    Send(MapServerProtocol::kLoadAllMap, MapServerProtocol::LoadAllMapRequest(), [self](std::optional<json> reply) {
        CanvasMain* c = self.get();
        if (!c || !reply) return;
        std::vector<std::vector<std::string>> byWidth(static_cast<size_t>(std::max(0, MaxBoardSize())));
        c->GroupByWidth(*reply, true, byWidth);
        std::vector<Export> planned;
        // One number runs through the widths from narrow to wide, with no quota, so each map that
        // GroupByWidth kept gets a file.
        int number = 0;
        for (auto& texts : byWidth)
            for (auto& text : texts) planned.push_back({"X", number++, std::move(text)});
        c->WriteAll(planned);
    });
}

void CanvasMain::OnGoToHome() { SceneManager::LoadScene("GameScene"); }
