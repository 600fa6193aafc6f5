// The map editor's screen: board width, brush, saving to the map server and the level-file exports.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class CanvasMain : public engine::Behaviour {
public:
    static CanvasMain* Instance() { return _instance.get(); }

    static inline engine::Ref<CanvasMain> _instance;
    engine::Ref<engine::Button> m_btnNext;
    engine::Ref<engine::Button> m_btnPrev;
    engine::Ref<engine::Text> m_textBoardSize;
    engine::Ref<engine::Text> m_textMapCount;
    engine::Ref<engine::GameObject> m_panelLoading;
    int m_boardSize = 5;
    // Where the map server answers; from settings/editor.json at creation.
    std::string m_serverUrl;
    // The folder whose Resources/Maps/ the exports write: the application data path (the game's
    // assets) unless set otherwise.
    std::string m_dataPath;

    // Maps per width taken by the Normal, Time and Dark export, indexed by width - 1.
    static constexpr int kQuotaWidths = 30;
    static const std::array<int, kQuotaWidths> kNormalQuota;
    static const std::array<int, kQuotaWidths> kTimeQuota;
    static const std::array<int, kQuotaWidths> kDarkQuota;
    // Christmas maps are the stored maps with an id above this one.
    static constexpr int64_t kLastNonChristmasId = 2662;

    void Awake() override;
    void Start() override;

    void OnPrevBoardSize();
    void OnNextBoardSize();
    void LoadMapCount();
    void SelectTile(int type);
    void SaveMap();
    void SaveFile();
    void SaveFileXMas();
    // Writes Maps/{preFix}_{index:00000}.txt under the assets' Resources folder, replacing an
    // existing file. Only the mode letters N, T, D and X and numbers 0 to 99999 make names.
    bool WriteMapDataToFile(int index, const std::string& preFix, const std::string& data);
    void OnGoToHome();

    // "{preFix}_{index:00000}.txt" for a mode letter and a level number, else nothing.
    static std::optional<std::string> FileName(int index, const std::string& preFix);
    // The folder the exports write to.
    std::string MapsFolder() const;
    // Requests sent whose reply has not been handled yet.
    int RequestsInFlight() const { return m_requestsOut; }

    void ShowLoading(bool shown);
    // Sends a request through the kit's form POST; `done` runs on the main thread with the checked
    // reply (nothing on any failure), unless this screen is gone by then, and the loading panel
    // comes down after it. The panel is up before the request goes out, so that a reply given at
    // once (offline) takes it down again.
    void Send(const char* endpoint, const std::string& request, std::function<void(std::optional<nlohmann::json>)> done);

private:
    struct Export {
        std::string prefix;
        int number;
        std::string text;
    };
    void ShowCount(const std::optional<nlohmann::json>& reply);
    // Groups the listed maps by width (index width - 1), decoding each; a row that cannot be
    // decoded, is not a map of its width or does not fit the board is skipped with an error in the log.
    void GroupByWidth(const nlohmann::json& reply, bool christmasOnly, std::vector<std::vector<std::string>>& byWidth) const;
    // Writes the planned files, folder first; stops at the first failure.
    bool WriteAll(const std::vector<Export>& files);
    int m_requestsOut = 0;
};
