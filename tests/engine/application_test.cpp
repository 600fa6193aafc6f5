// Application: data folders from the environment, locale parsing, quitting, opening links.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for one test and deletes it with everything inside when it goes out of
// scope.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer and
        // not a literal.
        std::string tmpl = (fs::temp_directory_path() / "qp-app-XXXXXX").string();
        m_path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor:
        // an exception escaping here would end the process.
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Sets (or with nullopt unsets) environment variables and puts them back afterwards.
class ScopedEnv {
public:
    // Each call records the value it replaces, even when the same variable is set several times in
    // one test.
    void Set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the change, because setenv and unsetenv may
        // invalidate the pointer getenv returned.
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // Undone newest first. If a variable goes from A to B to C, the records are A then B, so
        // walking backwards restores B and finally A. Forward order would leave it at B.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Application keeps its settings in static state shared by the whole process, so the fixture puts
// them back after each test. The members unwind later: first the environment, then the temporary
// folder it may point into.
class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override {
        Application::SetPersistentDataPath({});
        Application::SetDataPath({});
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        // The safe area test starts by expecting this size, so it has to be restored for whichever
        // test runs next.
        Application::SetScreenSize(750, 1334);
        Application::ResetSafeArea();
        // One locale test sets a language and country directly. Left in place, they would hide the
        // environment variables that the other locale tests read.
        Application::ResetLocale();
        Application::ResetQuit();
        // The link test installs a lambda that refers to a local vector, so the handler must be
        // gone before another test opens a link.
        Application::SetOpenURLHandler({});
    }
    TempDir m_temp;
    ScopedEnv m_env;
};

TEST_F(ApplicationTest, PersistentFolderFollowsXdgRules) {
    const fs::path xdg = m_temp.path() / "xdg";
    m_env.Set("XDG_DATA_HOME", xdg.string());
    // Asking for the path also creates the folder. The path is worked out again on every call, so
    // the tests can change variables between calls.
    EXPECT_EQ(Application::persistentDataPath(), (xdg / "quorrel-pipkin").string());
    EXPECT_TRUE(fs::is_directory(xdg / "quorrel-pipkin"));

    const fs::path home = m_temp.path() / "home";
    m_env.Set("HOME", home.string());
    // Unset, empty and relative values all count as no value. The XDG rules call for absolute
    // paths, so each of these falls back to the folder under HOME.
    for (const std::optional<std::string>& unusable : {std::optional<std::string>{}, std::optional<std::string>{""},
                                                       std::optional<std::string>{"relative/dir"}}) {
        m_env.Set("XDG_DATA_HOME", unusable);
        EXPECT_EQ(Application::persistentDataPath(), (home / ".local/share/quorrel-pipkin").string());
    }
    EXPECT_TRUE(fs::is_directory(home / ".local/share/quorrel-pipkin"));

    // Two missing levels are given on purpose: the override is created with its parents too.
    Application::SetPersistentDataPath(m_temp.path() / "override/deep");
    EXPECT_EQ(Application::persistentDataPath(), (m_temp.path() / "override/deep").string());
    EXPECT_TRUE(fs::is_directory(m_temp.path() / "override/deep"));
}

TEST_F(ApplicationTest, AssetsFolder) {
    // A build folder's "assets" (the link to the checkout's) comes first without the variable.
    m_env.Set("QP_ASSETS_DIR", std::nullopt);
    EXPECT_EQ(Application::dataPath(), (Application::executableFolder() / "assets").string());
    // Compares the folders themselves and not their spelling, so a link in the build folder
    // matches the checkout it points to.
    EXPECT_TRUE(fs::equivalent(Application::dataPath(), fs::path(QP_SOURCE_DIR) / "assets"));
    EXPECT_EQ(Application::CheckDataPath(), std::nullopt);
    // The variable is taken as it stands, even when the folder cannot be used. Finding that out is
    // left to CheckDataPath, whose message must name both the path and the variable so that a user
    // can correct it.
    m_env.Set("QP_ASSETS_DIR", "/opt/qp/assets");
    EXPECT_EQ(Application::dataPath(), "/opt/qp/assets");
    const std::optional<std::string> problem = Application::CheckDataPath();
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("/opt/qp/assets"), std::string::npos);
    EXPECT_NE(problem->find("QP_ASSETS_DIR"), std::string::npos);
    // The variable is still set here, so this shows that an explicit path beats it.
    Application::SetDataPath("/elsewhere");
    EXPECT_EQ(Application::dataPath(), "/elsewhere");
}

TEST_F(ApplicationTest, StateFolderFollowsXdgRules) {
    const fs::path xdg = m_temp.path() / "state";
    m_env.Set("XDG_STATE_HOME", xdg.string());
    EXPECT_EQ(Application::stateDataPath(), (xdg / "quorrel-pipkin").string());
    EXPECT_TRUE(fs::is_directory(xdg / "quorrel-pipkin"));
    const fs::path home = m_temp.path() / "home";
    m_env.Set("HOME", home.string());
    // A relative state folder is ignored just like a relative data folder, with .local/state in
    // place of .local/share.
    m_env.Set("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(Application::stateDataPath(), (home / ".local/state/quorrel-pipkin").string());
}

TEST_F(ApplicationTest, LocaleParsing) {
    // An encoding after the dot and a modifier after the at sign are dropped. Bare zh means
    // Simplified while TW and HK select Traditional, a region may be digits as in es_419, and
    // pt_br yields BR in capitals. An unknown language still gives its country, as sr_RS does with
    // RS.
    const struct {
        const char* locale;
        SystemLanguage language;
        const char* country;
    } cases[] = {
        {"ko_KR.UTF-8", SystemLanguage::Korean, "KR"},
        {"en_US", SystemLanguage::English, "US"},
        {"ja_JP.eucJP", SystemLanguage::Japanese, "JP"},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "CN"},
        {"zh", SystemLanguage::ChineseSimplified, ""},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional, "TW"},
        {"zh_HK", SystemLanguage::ChineseTraditional, "HK"},
        {"fr_CA", SystemLanguage::French, "CA"},
        {"de_DE@euro", SystemLanguage::German, "DE"},
        {"es_419", SystemLanguage::Spanish, "419"},
        {"it_IT", SystemLanguage::Italian, "IT"},
        {"pt_br", SystemLanguage::Portuguese, "BR"},
        {"ru_RU.KOI8-R", SystemLanguage::Russian, "RU"},
        {"sr_RS@latin", SystemLanguage::Unknown, "RS"},
        {"C", SystemLanguage::Unknown, ""},
        {"C.UTF-8", SystemLanguage::Unknown, ""},
        {"POSIX", SystemLanguage::Unknown, ""},
        {"", SystemLanguage::Unknown, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.language) << c.locale;
        // The country is compared as text; a locale without a region gives an empty string.
        EXPECT_EQ(Application::CountryFromLocale(c.locale), c.country) << c.locale;
    }
}

TEST_F(ApplicationTest, LocaleVariablesInPriorityOrder) {
    // LANGUAGE outranks the variables under test, so one inherited from the developer's session
    // would decide the result.
    m_env.Set("LANGUAGE", std::nullopt);
    // An empty LC_ALL counts as unset, so LC_MESSAGES decides here and beats LANG. Once LC_ALL has
    // a value, it beats both.
    m_env.Set("LC_ALL", "");
    m_env.Set("LC_MESSAGES", "ja_JP.UTF-8");
    m_env.Set("LANG", "ko_KR.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
    EXPECT_EQ(Application::localeCountry(), "JP");
    m_env.Set("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French);
    m_env.Set("LC_ALL", std::nullopt);
    m_env.Set("LC_MESSAGES", std::nullopt);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
    EXPECT_EQ(Application::localeCountry(), "KR");
    m_env.Set("LANG", std::nullopt);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Unknown);
    EXPECT_EQ(Application::localeCountry(), "");

    // With all the variables gone, the explicitly set values are the ones reported.
    Application::SetSystemLanguage(SystemLanguage::Korean);
    Application::SetLocaleCountry("KR");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
    EXPECT_EQ(Application::localeCountry(), "KR");
}

// LANGUAGE comes first (its first entry); the country is the first region any of them names.
TEST_F(ApplicationTest, LanguageListComesFirstAndTheCountryFromTheFirstRegion) {
    // A null entry leaves the variable unset, which is a different case from the empty string. In
    // the first row Korean comes from LANGUAGE, but neither ko nor en names a region, so the
    // country is DE from LANG. The row starting with a colon shows an empty first entry being
    // skipped.
    const struct {
        const char* language;
        const char* all;
        const char* lang;
        SystemLanguage expected;
        const char* country;
    } cases[] = {
        {"ko:en", nullptr, "de_DE.UTF-8", SystemLanguage::Korean, "DE"},
        {"pt_BR:pt", nullptr, "en_US.UTF-8", SystemLanguage::Portuguese, "BR"},
        {":fr_FR", nullptr, nullptr, SystemLanguage::French, "FR"},
        {"", "ja_JP.UTF-8", "ko_KR.UTF-8", SystemLanguage::Japanese, "JP"},
        {"de", nullptr, "C.UTF-8", SystemLanguage::German, ""},
        {nullptr, nullptr, "ko_KR.UTF-8", SystemLanguage::Korean, "KR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "(unset)");
        // Turns a null pointer into nullopt, which Set takes as a request to unset the variable.
        auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        m_env.Set("LANGUAGE", opt(c.language));
        m_env.Set("LC_ALL", opt(c.all));
        // Cleared in every round, since an inherited value could otherwise supply the language or
        // region.
        m_env.Set("LC_MESSAGES", std::nullopt);
        m_env.Set("LANG", opt(c.lang));
        EXPECT_EQ(Application::systemLanguage(), c.expected);
        EXPECT_EQ(Application::localeCountry(), c.country);
    }
}

TEST_F(ApplicationTest, SafeAreaFollowsScreenUntilSet) {
    EXPECT_EQ(Application::safeArea(), Rect(0, 0, 750, 1334));
    Application::SetScreenSize(1080, 1920);
    EXPECT_EQ(Application::safeArea(), Rect(0, 0, 1080, 1920));
    Application::SetSafeArea(Rect(0, 40, 1080, 1800));
    // An area set by hand is kept through a screen change, even though this one is now larger than
    // the screen. It follows the screen again after the reset.
    Application::SetScreenSize(720, 1280);
    EXPECT_EQ(Application::safeArea(), Rect(0, 40, 1080, 1800));
    Application::ResetSafeArea();
    EXPECT_EQ(Application::safeArea(), Rect(0, 0, 720, 1280));
}

TEST_F(ApplicationTest, QuitRunsHandlersOnce) {
    std::vector<int> calls;
    Application::AddQuitHandler([&] { calls.push_back(1); });
    // The returned number identifies the handler for removal. If removal failed, 99 would turn up
    // between 1 and 2.
    const int removed = Application::AddQuitHandler([&] { calls.push_back(99); });
    Application::AddQuitHandler([&] { calls.push_back(2); });
    Application::RemoveQuitHandler(removed);
    EXPECT_FALSE(Application::isQuitRequested());
    // Quit may be called from another thread. Joining first orders that thread's work before the
    // second call and the reads below.
    std::thread([] { Application::Quit(); }).join();
    // Repeating the request must not run the handlers again, or the list would be 1, 2, 1, 2.
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    Application::ResetQuit();
    EXPECT_FALSE(Application::isQuitRequested());
    Application::Quit();
    EXPECT_EQ(calls.size(), 2u);  // handlers went with the reset
}

TEST_F(ApplicationTest, OpenUrlRefusesMalformedLinks) {
    std::vector<std::string> opened;
    Application::SetOpenURLHandler([&](const std::string& url) { opened.push_back(url); });
    LogCapture log;
    // Refused are an empty link, texts that an opener could take for options because they start
    // with a dash, and links holding control characters. Each one logs its own warning, hence
    // five.
    for (const char* url : {"", "-a", "--help", "https://x.test/\nrm", "https://x.test/\x1B"})
        Application::OpenURL(url);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
    // Query characters such as the question mark and ampersand are ordinary and must arrive
    // unchanged.
    Application::OpenURL("https://x.test/a?b=1&c=2");
    EXPECT_EQ(opened, std::vector<std::string>{"https://x.test/a?b=1&c=2"});
}

TEST_F(ApplicationTest, OpenUrlPassesTheLinkAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open first on PATH records the arguments it was given.
    const fs::path bin = m_temp.path() / "bin";
    fs::create_directories(bin);
    const fs::path record = m_temp.path() / "args";
    {
        // The inner block closes the stream before the script is run. Until then its text might
        // not be written out, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(bin / "xdg-open");
        // Writes the argument count and the first argument to a side file, then renames it. The
        // rename makes the record appear complete, so the polling loop cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '"
               << record.string() << ".part' '" << record.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // The old PATH stays behind the new folder because the script itself needs mv.
    m_env.Set("PATH", bin.string() + ":" + std::getenv("PATH"));

    const fs::path marker = m_temp.path() / "pwned";
    // A shell would split this text at the semicolon and run touch. Handed over as one argument,
    // it arrives whole and the marker file is never made.
    const std::string url = "https://x.test/a b;touch " + marker.string() + "&$(touch " + marker.string() + ")";
    Application::OpenURL(url);

    // One time limit covers both waiting loops, so a child that never runs makes the checks fail
    // and does not hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(fs::exists(marker));

    // The child is reaped for us: no zombie stays waitable (WNOWAIT leaves it in place).
    siginfo_t info{};
    bool reaped = false;
    while (std::chrono::steady_clock::now() < deadline) {
        info.si_pid = 0;
        // waitid succeeds while a child is still running or waits to be collected. ECHILD means
        // that no children are left at all, so that is the answer to wait for.
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD) {
            reaped = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(reaped);
}

TEST_F(ApplicationTest, SystemFacts) {
    EXPECT_GT(Application::systemMemorySizeMB(), 0);
    Application::SetPlatform(RuntimePlatform::Android);
    // Reads the value through the name nested in Application, so both spellings of the enum must
    // stay the same type.
    EXPECT_EQ(Application::platform(), Application::RuntimePlatform::Android);
}

// A store link has no desktop opener: one warning, no opener started. An opener that fails is
// heard of once, in the log, not on the console.
TEST_F(ApplicationTest, LinksTheDesktopCannotOpenFailQuietlyWithOneLogLine) {
    const fs::path bin = m_temp.path() / "bin";
    fs::create_directories(bin);
    const fs::path record = m_temp.path() / "args";
    {
        std::ofstream script(bin / "xdg-open");
        // Appends to the record, so a second start would show as a second line. The script also
        // complains on its error stream and exits with 3, as an opener that finds no program
        // might.
        script << "#!/bin/sh\necho 'xdg-open: no method available' >&2\nprintf '%s\\n' \"$1\" >> '"
               << record.string() << "'\nexit 3\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    m_env.Set("PATH", bin.string() + ":" + std::getenv("PATH"));
    LogCapture log;
    // The warning is counted straight after the call, so the refusal has to be logged before
    // OpenURL returns.
    Application::OpenURL("market://details?id=com.example.game");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no opener for market: links"));

    Application::OpenURL("https://x.test/page");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The failure becomes known when the opener exits, some time after OpenURL has returned, so
    // the second warning is waited for.
    while (log.Count(LogLevel::Warning) < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "exit status 3"));
    // The script writes its line before exiting, so the record is complete once the exit status
    // has been logged.
    std::ifstream in(record);
    std::string first, more;
    std::getline(in, first);
    EXPECT_EQ(first, "https://x.test/page");  // the store link never reached the opener
    EXPECT_FALSE(std::getline(in, more));
}

}  // namespace
}  // namespace engine
