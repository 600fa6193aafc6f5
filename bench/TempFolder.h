// A temporary folder removed with its owner (a static one: with the process), so that benchmark
// and fuzz runs leave nothing behind.
#pragma once

#include <filesystem>
#include <system_error>
#include <utility>

struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(std::filesystem::path folder) : path(std::move(folder)) {}
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
