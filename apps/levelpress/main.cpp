// levelpress: makes the 2,000 built-in level files by driving the map editor headless against a
// local map server: carve, check, save, then the two exports and the Time levels carved again.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <limits>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandLine.h"

#include "_Scripts/GameManager.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_ForEditor/CanvasMain.h"
#include "_Scripts/_ForEditor/MapCheck.h"
#include "_Scripts/_ForEditor/MapServer.h"
#include "_Scripts/_ForEditor/MazeGenerator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProgramRun.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/loop/Player.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Format.h"
#include "engine/ui/Toggle.h"
#include "scenes/EditorScene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kDefaultSeed = 20260101;
constexpr int kFirstWidth = 5, kLastWidth = 30;
constexpr int64_t kFirstChristmasId = CanvasMain::kLastNonChristmasId + 1;
// The moment to choose before each move that the committed levels were first pressed with. The
// first carve of each Time level is still checked by it, so that every level carves from the same
// draws as then and the Normal, Dark and Christmas levels stay as they are; a Time level that
// leaves less than MapCheck's moment is carved again once all the others are done.
constexpr double kFirstChoiceSeconds = 0.3;

struct Options {
    uint32_t seed = kDefaultSeed;
    std::string assets;  // empty: the game's assets folder
    std::optional<engine::LogLevel> consoleLevel;
};

// An exit code when the command line ends the run.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    CLI::App app{"Remakes the built-in level files by driving the map editor against a private map server.",
                 "levelpress"};
    cli::AddCommon(app, o.consoleLevel);
    app.add_option("--seed", o.seed, "Seed of the maze carver and the marker draws")
        ->check(cli::IntegerIn(0, std::numeric_limits<uint32_t>::max()))
        ->capture_default_str()
        ->type_name("N");
    app.add_option("--assets", o.assets, "Write DIR/Resources/Maps/ (default: the game's assets folder)")
        ->type_name("DIR");
    return cli::Parse(app, argc, argv);
}

class Press {
public:
    explicit Press(const Options& o) : m_options(o) {}

    int Run() {
        const auto began = Clock::now();
        m_work = fs::temp_directory_path() / ("qp-levelpress-" + std::to_string(::getpid()));
        fs::remove_all(m_work);
        fs::create_directories(m_work);
        StartEngine();
        const int status = Press2000();
        StopEngine();
        std::error_code ec;
        fs::remove_all(m_work, ec);
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        std::printf("levelpress: %s in %.1f s\n", status == 0 ? "done" : "FAILED", seconds);
        if (status != 0) std::printf("levelpress: the log is %s\n", engine::Log::FilePath().c_str());
        return status;
    }

private:
    void StartEngine() {
        using namespace engine;
        Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60.0));
        Renderer::Init(Renderer::Mode::Null, 750, 1334);
        Audio::Init(Audio::Mode::Null);
        Application::SetScreenSize(750, 1334);
        Application::SetInternetReachable(true);
        // The editor writes its analytics and preferences somewhere harmless.
        Application::SetPersistentDataPath(m_work / "data");
        PlayerPrefs::Close();
        PlayerPrefs::Open(m_work / "data" / "prefs.db");
        // One seed for every draw the editor makes: the carve's own stream and the marker draws
        // are both taken from the game's stream when the scene starts.
        Random::InitState(m_options.seed);
    }

    void StopEngine() {
        using namespace engine;
        m_server.Stop();
        Player::NotifyQuit();
        Player::Reset();
        PlayerPrefs::Close();
        Audio::Shutdown();
        Renderer::Shutdown();
    }

    // Runs frames until every request of the editor screen has its answer.
    bool Settle() {
        const auto limit = Clock::now() + std::chrono::seconds(60);
        for (;;) {
            engine::Player::Step();
            if (m_main->RequestsInFlight() == 0) return true;
            if (Clock::now() > limit) {
                std::fprintf(stderr, "levelpress: the map server did not answer in time\n");
                return false;
            }
            // The answer comes from other threads: leave them the processor meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    bool ServeAt(int64_t nextId) {
        m_server.Stop();
        try {
            const int port = m_server.Start(0, m_work / "maps.db", nextId);
            if (m_main) m_main->m_serverUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
            m_url = "http://127.0.0.1:" + std::to_string(port) + "/";
        } catch (const std::exception& e) {
            std::fprintf(stderr, "levelpress: %s\n", e.what());
            return false;
        }
        return true;
    }

    // The width buttons, pressed until the board is `width` columns wide. Each press asks for its
    // width's count and the answers may come in any order, so the count is asked for once more
    // when they are all in.
    bool GoToWidth(int width) {
        while (m_board->m_boardSize != width) m_main->OnNextBoardSize();
        if (!Settle()) return false;
        m_main->LoadMapCount();
        return Settle();
    }

    // Carves until the map passes its checks (a Time map's countdown with `choiceSeconds` before
    // each move); true when it also leaves the player MapCheck's moment to choose.
    bool Carve(const char* kind, bool tutorial, double choiceSeconds) {
        const bool time = std::string_view(kind) == "T";
        for (;;) {
            m_board->ResetTiles();  // a fresh board: a carve needs unvisited cells
            m_generator->MakeMaze();
            std::string why = MapCheck::CheckMarkers(*m_board);
            if (why.empty()) {
                const auto solution = MapCheck::Solve(*m_board, *m_play);
                if (!solution) why = "cannot be cleared";
                else if (tutorial && !MapCheck::SuitsFirstRunTutorial(*m_board, *m_play)) why = "unfit for the tutorial";
                else if (time && !MapCheck::FitsCountdown(*solution, m_board->m_boardSize, choiceSeconds))
                    why = "a Time level too long for its countdown";
                else if (time && MapCheck::FitsCountdown(*solution, m_board->m_boardSize)) {
                    Spare(*solution);
                    return true;
                } else return !time;
            }
            ++m_rejected[why];
        }
    }

    // The least time the quickest clear leaves before each move, over the Time levels kept.
    void Spare(const MapCheck::Solution& s) {
        const double limit = MapCheck::CountdownSeconds(m_board->m_boardSize);
        m_leastSpare = std::min(m_leastSpare, (limit - s.seconds) / static_cast<double>(s.moves.size()));
    }

    // Carves until the map passes its checks, then saves it to the server.
    bool MakeAndSave(const char* kind, bool tutorial, int expectCount) {
        const bool time = std::string_view(kind) == "T";
        if (!Carve(kind, tutorial, time ? kFirstChoiceSeconds : MapCheck::kChoiceSeconds) && time)
            m_recarve.push_back({m_timeLevels, m_board->m_boardSize});
        if (time) ++m_timeLevels;
        m_main->SaveMap();
        if (!Settle()) return false;
        const std::string shown = m_main->m_textMapCount ? m_main->m_textMapCount->text : "";
        if (shown != engine::Format("{0:000}", expectCount)) {
            std::fprintf(stderr, "levelpress: the server answered %s maps of width %d, not %d\n", shown.c_str(),
                         m_board->m_boardSize, expectCount);
            return false;
        }
        return true;
    }

    // The Time levels whose first carve leaves too little time to choose, carved again on their
    // width and written over their exported files. They come last, so that their draws move no
    // other level.
    bool Recarve() {
        for (const auto& [number, width] : m_recarve) {
            if (!GoToWidth(width)) return false;
            Carve("T", false, MapCheck::kChoiceSeconds);
            if (!m_main->WriteMapDataToFile(number, "T", m_board->SaveMap().dump())) {
                std::fprintf(stderr, "levelpress: cannot write Time level %d\n", number);
                return false;
            }
        }
        return true;
    }

    int Press2000() {
        if (!ServeAt(0)) return 1;
        RegisterEditorScene();
        if (!engine::SceneManager::LoadScene("Editor")) return 1;
        m_main = CanvasMain::Instance();
        m_board = TileManager::Instance();
        m_generator = MazeGenerator::Instance();
        m_play = GameManager::Instance();
        if (!m_main || !m_board || !m_generator || !m_play) {
            std::fprintf(stderr, "levelpress: the editor scene is incomplete\n");
            return 1;
        }
        m_main->m_serverUrl = m_url;
        if (!m_options.assets.empty()) m_main->m_dataPath = m_options.assets;
        engine::Toggle* gift = FindGiftToggle();
        // The first frame: the pool, the count query and the Christmas export of an empty server.
        if (!Settle()) return 1;

        bool firstNormal = true;
        for (int w = kFirstWidth; w <= kLastWidth; ++w) {
            if (!GoToWidth(w)) return 1;
            const size_t i = static_cast<size_t>(w - 1);
            const int quotas[3] = {CanvasMain::kNormalQuota[i], CanvasMain::kTimeQuota[i], CanvasMain::kDarkQuota[i]};
            const char* kinds[3] = {"N", "T", "D"};
            int saved = 0;
            for (int mode = 0; mode < 3; ++mode) {
                for (int k = 0; k < quotas[mode]; ++k) {
                    // The very first Normal level is the first-run tutorial: no gift on it.
                    const bool tutorial = firstNormal && mode == 0;
                    if (gift) gift->SetIsOn(!tutorial);
                    else m_board->OnMakeGift(!tutorial);
                    if (!MakeAndSave(kinds[mode], tutorial, ++saved)) return 1;
                    if (tutorial) firstNormal = false;
                }
            }
        }
        if (gift) gift->SetIsOn(true);
        else m_board->OnMakeGift(true);

        // Christmas maps carry ids from 2663 up, their widths following the Normal column.
        if (!ServeAt(kFirstChristmasId)) return 1;
        for (int w = kFirstWidth; w <= kLastWidth; ++w) {
            if (!GoToWidth(w)) return 1;
            const int before = CountShown();
            for (int k = 0; k < CanvasMain::kNormalQuota[static_cast<size_t>(w - 1)]; ++k)
                if (!MakeAndSave("X", false, before + k + 1)) return 1;
        }

        m_main->SaveFile();
        if (!Settle()) return 1;
        m_main->SaveFileXMas();
        if (!Settle()) return 1;
        if (!Recarve()) return 1;
        return Report();
    }

    int CountShown() const {
        const std::string shown = m_main->m_textMapCount ? m_main->m_textMapCount->text : "0";
        return std::atoi(shown.c_str());
    }

    engine::Toggle* FindGiftToggle() const {
        for (engine::Toggle* t : engine::FindObjectsOfType<engine::Toggle>())
            if (t->gameObject()->name() == "ToggleGift") return t;
        return nullptr;
    }

    int Report() {
        const fs::path maps = m_main->MapsFolder();
        int status = 0;
        for (const char* prefix : {"N", "T", "D", "X"}) {
            int present = 0;
            for (int n = 0; n < 500; ++n)
                if (fs::exists(maps / *CanvasMain::FileName(n, prefix))) ++present;
            const bool extra = fs::exists(maps / *CanvasMain::FileName(500, prefix));
            std::printf("levelpress: %s files: %d of 500%s\n", prefix, present, extra ? " (and more)" : "");
            if (present != 500 || extra) status = 1;
        }
        std::printf("levelpress: seed %u\n", m_options.seed);
        int total = 0;
        for (const auto& [why, n] : m_rejected) {
            std::printf("levelpress: rejected %d: %s\n", n, why.c_str());
            total += n;
        }
        std::printf("levelpress: rejected %d maps in all\n", total);
        std::printf("levelpress: Time levels: %zu carved again; the quickest clear leaves at least %.2f s before each "
                    "move\n",
                    m_recarve.size(), m_leastSpare);
        return status;
    }

    Options m_options;
    fs::path m_work;
    MapServer m_server;
    std::string m_url;
    CanvasMain* m_main = nullptr;
    TileManager* m_board = nullptr;
    MazeGenerator* m_generator = nullptr;
    GameManager* m_play = nullptr;
    std::map<std::string, int> m_rejected;
    int m_timeLevels = 0;
    struct Recarving {
        int number, width;
    };
    std::vector<Recarving> m_recarve;
    double m_leastSpare = std::numeric_limits<double>::infinity();
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (auto exit = Parse(argc, argv, o)) return *exit;
    if (!engine::ProgramRun::Begin("levelpress", o.consoleLevel)) return 1;
    Press press(o);
    return press.Run();
}
