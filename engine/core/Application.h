// The running program as the game sees it: platform, folders, locale, screen, quitting.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };
enum class SystemLanguage {
    English, Korean, Japanese, ChineseSimplified, ChineseTraditional, French,
    German, Spanish, Italian, Portuguese, Russian, Indonesian, Thai, Unknown
};

// Everything here is main-thread state, except the quit flag, which any thread may read.
class Application {
public:
    using RuntimePlatform = engine::RuntimePlatform;
    using SystemLanguage = engine::SystemLanguage;
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static const std::string& version();
    static void SetVersion(std::string version);

    // $XDG_DATA_HOME/quorrel-pipkin, else ~/.local/share/quorrel-pipkin; created on first use.
    static std::string persistentDataPath();
    // Replaces the folder (tests use a temporary one); an empty path restores the default.
    static void SetPersistentDataPath(const std::filesystem::path& path);
    // $XDG_STATE_HOME/quorrel-pipkin, else ~/.local/state/quorrel-pipkin (logs); created on first use.
    static std::string stateDataPath();
    // The assets folder (art, Resources, settings, sounds): $QP_ASSETS_DIR when set, else
    // "assets" next to the executable (a build folder), else the installed data folder
    // (<prefix>/share/quorrel-pipkin next to <prefix>/bin).
    static std::string dataPath();
    static void SetDataPath(const std::filesystem::path& path);  // empty restores the default
    // Why the assets folder cannot be used, naming it; nothing when it can.
    static std::optional<std::string> CheckDataPath();
    // The folder of the running executable.
    static std::filesystem::path executableFolder();

    // SIGINT and SIGTERM from here on only note the signal; the frame loop then quits as if
    // the window had been closed. stopSignal() is the signal caught, 0 before any.
    static void CatchStopSignals();
    static int stopSignal();

    // Sets the quit flag and, on the first request, runs the quit handlers in order.
    static void Quit();
    static bool isQuitRequested();
    static int AddQuitHandler(std::function<void()> handler);  // returns an id for removal
    static void RemoveQuitHandler(int id);
    static void ResetQuit();  // clears the flag and every handler; for tests

    // Starts `xdg-open url` (no shell, its output dropped). Refuses empty URLs, control
    // characters and a leading '-' (which xdg-open would read as an option). Links other than
    // http, https, mailto and file (store and app links) have no desktop opener: they, and an
    // opener that fails, leave one warning in the log and nothing else.
    static void OpenURL(const std::string& url);
    // Replaces the spawn (tests); an empty function restores it.
    static void SetOpenURLHandler(std::function<void(const std::string&)> handler);

    // From the first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG that is set;
    // Unknown for none, C or POSIX.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    // Upper-case region ("KR" from ko_KR.UTF-8) of the first of the same variables that names
    // one, "" when none does.
    static std::string localeCountry();
    static void SetLocaleCountry(std::string country);
    static void ResetLocale();  // back to the environment
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    static std::string CountryFromLocale(std::string_view locale);

    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);
    // The full screen until set; follows SetScreenSize while never set explicitly.
    static Rect safeArea();
    static void SetSafeArea(Rect area);
    static void ResetSafeArea();  // follow the screen again

    static int targetFrameRate();  // -1: the platform's default
    static void SetTargetFrameRate(int fps);
    static int sleepTimeout();  // kSystemSleepSetting until set
    static void SetSleepTimeout(int timeout);

    static int systemMemorySizeMB();  // 0 when unknown
    // Replaces the device's figure (tests); a negative value restores it.
    static void SetSystemMemorySizeMB(int megabytes);
    static bool internetReachable();
    static void SetInternetReachable(bool reachable);
};

}  // namespace engine
