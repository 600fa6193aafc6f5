// What the fuzz targets share: a quiet log, a private data folder, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Once per process: the log off the console and the data folder in a fresh temporary folder.
inline const std::filesystem::path& DataFolder() {
    static const TempFolder folder = [] {
        engine::Log::SetConsole(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "qp-fuzz-XXXXXX").string();
        std::filesystem::path dir = ::mkdtemp(tmpl.data());
        engine::Application::SetPersistentDataPath(dir);
        return TempFolder{dir};
    }();
    return folder.path;
}

}  // namespace fuzz
