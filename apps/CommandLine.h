// The options all our executables share (--version, --log-level) and how a command line ends a run:
// --help and --version on stdout with exit 0, a bad option or value named on stderr with exit 2.
#pragma once

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace cli {

constexpr int kUsageError = 2;

// A whole decimal number from lo to hi, checked on the text itself so that nothing out of range
// (however long) or half a number is ever converted.
inline CLI::Validator IntegerIn(int64_t lo, int64_t hi) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) {
            int64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || ec != std::errc() || stop != end || value < lo || value > hi)
                return "Value " + text + " not in range " + range;
            return std::string();
        },
        "INT in [" + range + "]", "integer");
}

// The console shows only what stops the program unless --log-level asks for more (--verbose: info).
inline void AddCommon(CLI::App& app, std::optional<engine::LogLevel>& consoleLevel) {
    engine::Application::SetVersion(QP_VERSION);
    app.set_version_flag("--version", app.get_name() + " " + QP_VERSION, "Print the version and exit");
    auto* level = app.add_option_function<std::string>(
        "--log-level", [&consoleLevel](const std::string& name) { consoleLevel = engine::Log::ParseLevel(name); },
        "Also print log lines of this level and above on the console (they always go to the log file)");
    level->check(CLI::IsMember({"info", "warning", "error"}))->type_name("LEVEL");
    app.add_flag_callback(
           "--verbose", [&consoleLevel] { consoleLevel = engine::LogLevel::Info; }, "The same as --log-level info")
        ->excludes(level);
}

// Parses; an exit code when the run ends here (help, version, a bad command line), else nothing.
inline std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s: %s\nRun with --help for more information.\n", app.get_name().c_str(), e.what());
        return kUsageError;
    }
    return std::nullopt;
}

}  // namespace cli
