// The options all our executables share (--version, --log-level) and how a command line ends a run:
// --help and --version on stdout with exit 0, a bad option or value named on stderr with exit 2.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace cli {

constexpr int kUsageError = 2;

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
