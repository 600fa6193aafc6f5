// The size-capped append file: one roll-over to "<file>.1", then a fresh file.
#include "engine/core/BoundedFile.h"

#include <system_error>

namespace engine {

BoundedFile::BoundedFile(std::filesystem::path file, uint64_t maxBytes, bool keepOpen)
    : m_path(std::move(file)), m_max(maxBytes), m_keepOpen(keepOpen) {}

BoundedFile::~BoundedFile() {
    if (m_file) std::fclose(m_file);
}

std::filesystem::path BoundedFile::previousPath() const {
    std::filesystem::path p = m_path;
    p += ".1";
    return p;
}

bool BoundedFile::OpenLocked() {
    if (m_file) return true;
    std::error_code ec;
    if (m_path.has_parent_path()) std::filesystem::create_directories(m_path.parent_path(), ec);
    m_file = std::fopen(m_path.c_str(), "ab");
    if (!m_file) return false;
    const auto size = std::filesystem::file_size(m_path, ec);
    m_size = ec ? 0 : static_cast<uint64_t>(size);
    return true;
}

bool BoundedFile::Append(std::string_view text) {
    std::lock_guard lock(m_mutex);
    if (!OpenLocked()) return false;
    // Roll over before the cap would be passed; a single text larger than the cap still goes
    // into a fresh file of its own.
    if (m_size > 0 && m_size + text.size() > m_max) {
        std::fclose(m_file);
        m_file = nullptr;
        std::error_code ec;
        std::filesystem::rename(m_path, previousPath(), ec);
        if (ec) std::filesystem::remove(m_path, ec);
        if (!OpenLocked()) return false;
    }
    const size_t written = std::fwrite(text.data(), 1, text.size(), m_file);
    m_size += written;
    bool ok = written == text.size() && std::fflush(m_file) == 0;
    if (!m_keepOpen) {
        ok = std::fclose(m_file) == 0 && ok;
        m_file = nullptr;
    }
    return ok;
}

}  // namespace engine
