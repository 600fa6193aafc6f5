// Application state: folders from the XDG rules, locale from the environment, quitting and
// opening links with xdg-open.
#include "engine/core/Application.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

// Keeps the process-wide state behind Application's static methods and works out defaults from the
// environment, the password database and /proc. Most getters return a value held in one State
// object; folders, language, country and memory size prefer an explicit override and are derived
// when there is none. Quitting has its own locked state, because a request may come from another
// thread, and stop signals only leave a number in an atomic for stopSignal() to report. A link
// passes a character check, then goes either to the installed handler or to a spawned xdg-open
// that a detached thread waits for.
extern char** environ;

namespace engine {
namespace {

// The installed data folder relative to the installed executables (set by the build).
#ifndef QP_DATA_FROM_BIN
#define QP_DATA_FROM_BIN "../share/quorrel-pipkin"
#endif

// The same folder name is used under the data root and the state root, so changing it moves both.
constexpr const char* kFolderName = "quorrel-pipkin";

// Written by the signal handler, so a lock-free atomic.
std::atomic<int> g_stopSignal{0};
// A signal can interrupt a thread at any instruction. If the atomic used a hidden lock, the
// handler could wait for a lock held by the very thread it interrupted.
static_assert(std::atomic<int>::is_always_lock_free);

// Does nothing but one atomic store, since logging, allocating or locking is not allowed in a
// signal handler. A second signal overwrites the number of the first.
void NoteStopSignal(int signal) { g_stopSignal.store(signal); }

// The empty paths, empty optionals and empty function here mean "not overridden"; the getters test
// for that before deriving a default.
struct State {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string version = "1.0.0";
    std::filesystem::path persistentOverride;
    std::filesystem::path dataOverride;
    std::optional<SystemLanguage> language;
    std::optional<std::string> country;
    int width = 750, height = 1334;
    float dpi = 326;
    std::optional<Rect> safeArea;
    int targetFrameRate = -1;
    int sleepTimeout = Application::kSystemSleepSetting;
    bool internet = true;
    std::function<void(const std::string&)> openUrlHandler;
};

// A function-local static is built at the first call, so code running during static initialisation
// can use it whatever the order of the source files.
State& S() {
    static State state;
    return state;
}

// Quitting may be asked for from any thread, so it has its own lock.
struct QuitState {
    // Atomic so that isQuitRequested() can poll it without taking the mutex, which guards the
    // handler map and the id counter.
    std::atomic<bool> requested{false};
    std::mutex mutex;
    // Keyed by an increasing id, so iterating the map gives the handlers in the order they were
    // added.
    std::map<int, std::function<void()>> handlers;
    int nextId = 1;
};

QuitState& Q() {
    static QuitState state;
    return state;
}

// $HOME wins when it is set and not empty, then the user's password entry, then the temporary
// folder, so callers get a path to build on even in a bare environment.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 even when the user has no entry and then leaves found null, so both are
    // tested. pw_dir points into buf; the returned path copies it before buf is destroyed.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::filesystem::temp_directory_path();
}

std::filesystem::path DefaultDataFolder() {
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / kFolderName;
    return HomeFolder() / ".local" / "share" / kFolderName;
}

std::filesystem::path DefaultStateFolder() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / kFolderName;
    return HomeFolder() / ".local" / "state" / kFolderName;
}

// Returns the path even when it could not be created: the failure is logged here, and the caller
// meets it again when it opens a file inside.
std::filesystem::path CreatedFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) Log::Error("Application: cannot create the folder " + folder.string() + ": " + ec.message());
    }
    return folder;
}

// Both subfolders must be there, so an unrelated folder that merely has the right name is not
// taken for game data. The error_code overloads make a missing or unreadable path count as false
// instead of throwing.
bool IsDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder / "art", ec) && std::filesystem::is_directory(folder / "settings", ec);
}

// The locales the environment names, in priority order: the first entry of LANGUAGE (a list
// such as "ko:en"), then LC_ALL, LC_MESSAGES and LANG; unset and empty ones are left out.
std::vector<std::string> EnvironmentLocales() {
    std::vector<std::string> out;
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            // Empty entries are skipped: for ":ko:en" the first pass drops the leading colon and
            // the second takes "ko".
            if (!entry.empty()) {
                out.emplace_back(entry);
                break;
            }
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) out.emplace_back(v);
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 0x7F have where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "ko_KR.UTF-8@euro" -> language "ko", region "KR".
void SplitLocale(std::string_view locale, std::string_view& language, std::string_view& region) {
    // The encoding and modifier are cut first, so that a '-' as in "UTF-8" is not taken for the
    // region separator. The results are views into the caller's text and must not outlive it.
    const size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    const size_t sep = locale.find_first_of("_-");
    language = locale.substr(0, sep);
    // Everything after the first separator counts as the region: "zh_Hant_TW" gives "Hant_TW".
    region = sep == std::string_view::npos ? std::string_view{} : locale.substr(sep + 1);
}

bool UrlAcceptable(const std::string& url) {
    if (url.empty() || url[0] == '-') return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// The links a desktop opener handles; a store or app link ("market:", "fb:") has no handler
// here and would only make the opener complain.
bool DesktopOpens(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = Lower(std::string_view(url).substr(0, colon));
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "file";
}

void SpawnOpener(const std::string& url) {
    if (!DesktopOpens(url)) {
        Log::Warning("OpenURL: the desktop has no opener for " + Lower(url.substr(0, url.find(':'))) + ": links");
        return;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    // argv needs writable char pointers, hence the local strings, which must stay alive until
    // posix_spawnp returns.
    char* argv[] = {program.data(), argument.data(), nullptr};
    // The opener's own chatter stays out of the game's console; a failure is logged once below.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and need not set errno, so the message is made
    // from rc.
    if (rc != 0) {
        Log::Warning(std::string("OpenURL: could not start xdg-open: ") + std::strerror(rc));
        return;
    }
    // Reap the child off the caller's thread so that it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        // A signal arriving during the wait ends waitpid with EINTR, which is no result; the loop
        // asks again. The pid is captured by value because the thread outlives this call.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // The exit status is meaningful only after a normal exit, so an opener killed by a signal
        // is not reported.
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Warning("OpenURL: xdg-open could not open the link (exit status " +
                         std::to_string(WEXITSTATUS(status)) + ")");
    }).detach();
}

}  // namespace

RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform platform) { S().platform = platform; }
const std::string& Application::version() { return S().version; }
void Application::SetVersion(std::string version) { S().version = std::move(version); }

std::string Application::persistentDataPath() {
    // The folder is checked at each call, so one deleted while the program runs is created again.
    return CreatedFolder(S().persistentOverride.empty() ? DefaultDataFolder() : S().persistentOverride).string();
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) { S().persistentOverride = path; }

std::string Application::stateDataPath() { return CreatedFolder(DefaultStateFolder()).string(); }

std::filesystem::path Application::executableFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Falls back to the working folder when /proc cannot be read.
    return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

std::string Application::dataPath() {
    // The override and the variable are looked up at each call and win over the cached search
    // below, so setting either later still takes effect.
    if (!S().dataOverride.empty()) return S().dataOverride.string();
    if (const char* dir = std::getenv("QP_ASSETS_DIR"); dir && *dir) return dir;
    // Where the executable is does not change while it runs.
    static const std::string found = [] {
        const std::filesystem::path bin = executableFolder();
        if (IsDataFolder(bin / "assets")) return (bin / "assets").string();
        // Normalising is purely textual: "/usr/bin" joined with "../share/quorrel-pipkin" becomes
        // "/usr/share/quorrel-pipkin". Nothing checks here that it exists; CheckDataPath() does.
        return (bin / QP_DATA_FROM_BIN).lexically_normal().string();
    }();
    return found;
}

void Application::SetDataPath(const std::filesystem::path& path) { S().dataOverride = path; }

std::optional<std::string> Application::CheckDataPath() {
    const std::string folder = dataPath();
    if (IsDataFolder(folder)) return std::nullopt;
    const char* env = std::getenv("QP_ASSETS_DIR");
    // Mirrors the precedence in dataPath(): the variable is named as the source only when no
    // override hid it.
    const bool fromEnv = S().dataOverride.empty() && env && *env;
    return "no game data in " + folder + (fromEnv ? " (from QP_ASSETS_DIR)" : " (set QP_ASSETS_DIR to the assets folder)");
}

void Application::CatchStopSignals() {
    // Zeroed flags leave SA_RESTART off, so a blocking system call that is interrupted fails with
    // EINTR instead of resuming.
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Application::stopSignal() { return g_stopSignal.load(); }

void Application::Quit() {
    QuitState& q = Q();
    // The exchange sets the flag and reads the old value in one step, so of several threads asking
    // at once only one runs the handlers. The flag is already true when they run, and a handler
    // that calls Quit() returns here.
    if (q.requested.exchange(true)) return;
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(q.mutex);
        // Copies are taken, so a handler removed while the others run is still called in this
        // pass, and one added then is not.
        for (auto& [id, h] : q.handlers) handlers.push_back(h);
    }
    // Outside the lock: a handler may add or remove handlers.
    for (auto& h : handlers) h();
}

bool Application::isQuitRequested() { return Q().requested.load(); }

int Application::AddQuitHandler(std::function<void()> handler) {
    std::lock_guard lock(Q().mutex);
    // ResetQuit() does not rewind the counter, so an id kept from before a reset cannot remove a
    // newer handler.
    const int id = Q().nextId++;
    Q().handlers.emplace(id, std::move(handler));
    return id;
}

void Application::RemoveQuitHandler(int id) {
    std::lock_guard lock(Q().mutex);
    Q().handlers.erase(id);
}

void Application::ResetQuit() {
    std::lock_guard lock(Q().mutex);
    Q().handlers.clear();
    Q().requested.store(false);
}

void Application::OpenURL(const std::string& url) {
    if (!UrlAcceptable(url)) {
        Log::Warning("OpenURL: refused a malformed link");
        return;
    }
    // The handler is asked before the scheme check, so it also receives links such as "market:"
    // that the desktop would not open.
    if (S().openUrlHandler) {
        S().openUrlHandler(url);
        return;
    }
    SpawnOpener(url);
}

void Application::SetOpenURLHandler(std::function<void(const std::string&)> handler) {
    S().openUrlHandler = std::move(handler);
}

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    std::string_view lang, region;
    SplitLocale(locale, lang, region);
    const std::string l = Lower(lang);
    if (l == "en") return SystemLanguage::English;
    if (l == "ko") return SystemLanguage::Korean;
    if (l == "ja") return SystemLanguage::Japanese;
    if (l == "zh") {
        const std::string r = Lower(region);
        // Script and region both decide: "zh_TW" matches by region, while "zh_Hant_TW" has the
        // region "hant_tw" and is recognised by the search for "Hant". Other Chinese locales, a
        // bare "zh" included, count as simplified.
        const bool traditional = r == "tw" || r == "hk" || r == "mo" || r == "hant" ||
                                 locale.find("Hant") != std::string_view::npos;
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    if (l == "fr") return SystemLanguage::French;
    if (l == "de") return SystemLanguage::German;
    if (l == "es") return SystemLanguage::Spanish;
    if (l == "it") return SystemLanguage::Italian;
    if (l == "pt") return SystemLanguage::Portuguese;
    if (l == "ru") return SystemLanguage::Russian;
    if (l == "id" || l == "in") return SystemLanguage::Indonesian;  // "in" is the old code
    if (l == "th") return SystemLanguage::Thai;
    return SystemLanguage::Unknown;
}

std::string Application::CountryFromLocale(std::string_view locale) {
    std::string_view lang, region;
    SplitLocale(locale, lang, region);
    std::string out;
    for (const char c : region) {
        // One odd character rejects the whole region rather than being dropped, so "Hant_TW"
        // yields "" and localeCountry() goes on to the next variable.
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

SystemLanguage Application::systemLanguage() {
    if (S().language) return *S().language;
    const std::vector<std::string> locales = EnvironmentLocales();
    // Only the front entry is used: an unsupported language there gives Unknown, even if a later
    // variable names a supported one.
    return locales.empty() ? SystemLanguage::Unknown : LanguageFromLocale(locales.front());
}

void Application::SetSystemLanguage(SystemLanguage language) { S().language = language; }

std::string Application::localeCountry() {
    if (S().country) return *S().country;
    // LANGUAGE often names a bare language ("de"): the country is the first region named.
    for (const std::string& locale : EnvironmentLocales())
        if (std::string country = CountryFromLocale(locale); !country.empty()) return country;
    return {};
}

void Application::SetLocaleCountry(std::string country) { S().country = std::move(country); }

void Application::ResetLocale() {
    S().language.reset();
    S().country.reset();
}

int Application::screenWidth() { return S().width; }
int Application::screenHeight() { return S().height; }
void Application::SetScreenSize(int width, int height) {
    S().width = width;
    S().height = height;
}
float Application::dpi() { return S().dpi; }
void Application::SetDpi(float dpi) { S().dpi = dpi; }

Rect Application::safeArea() {
    // Built from the current size at each call, 750 by 1334 at first, so it needs no update when
    // the screen size changes.
    if (S().safeArea) return *S().safeArea;
    return Rect(0, 0, static_cast<float>(S().width), static_cast<float>(S().height));
}

void Application::SetSafeArea(Rect area) { S().safeArea = area; }
void Application::ResetSafeArea() { S().safeArea.reset(); }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
int Application::sleepTimeout() { return S().sleepTimeout; }
void Application::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }

namespace {
// Negative means no override; 0 is a real override, which callers see as "unknown".
std::atomic<int> g_memoryOverrideMB{-1};
}  // namespace

void Application::SetSystemMemorySizeMB(int megabytes) { g_memoryOverrideMB.store(megabytes); }

int Application::systemMemorySizeMB() {
    if (const int forced = g_memoryOverrideMB.load(); forced >= 0) return forced;
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        // rfind from position 0 can match only at the start of the line, so this is a prefix test.
        if (line.rfind("MemTotal:", 0) != 0) continue;
        // The 9 skips "MemTotal:"; atoll passes over the blanks and stops before "kB". The sample
        // gives 16318668 / 1024 = 15936 MB.
        const long long kb = std::atoll(line.c_str() + 9);  // "MemTotal:   16318668 kB"
        return static_cast<int>(kb / 1024);
    }
    return 0;
}

bool Application::internetReachable() { return S().internet; }
void Application::SetInternetReachable(bool reachable) { S().internet = reachable; }

}  // namespace engine
