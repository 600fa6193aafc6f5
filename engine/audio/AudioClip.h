// Sound clips: 16-bit PCM in memory, read from WAV files by name or by path, cached by name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    // `pcm` holds interleaved signed 16-bit samples, `channels` per frame.
    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> pcm);

    const std::string& name() const { return m_name; }
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    // Sample frames (one sample per channel each).
    size_t samples() const { return m_channels > 0 ? m_pcm.size() / static_cast<size_t>(m_channels) : 0; }
    float length() const { return m_frequency > 0 ? static_cast<float>(samples()) / m_frequency : 0; }
    const std::vector<int16_t>& pcm() const { return m_pcm; }

    // Reads a RIFF WAVE file: PCM of 8, 16, 24 or 32 bits or 32-bit float, any channel count,
    // converted to 16-bit. None (with a warning) for a missing or unreadable file.
    static std::unique_ptr<AudioClip> FromFile(const std::filesystem::path& path, std::string name = "");
    static std::unique_ptr<AudioClip> FromWavBytes(std::string_view bytes, std::string name);
    // The clip as a 16-bit PCM WAV file.
    std::string ToWavBytes() const;

private:
    std::string m_name;
    int m_frequency;
    int m_channels;
    std::vector<int16_t> m_pcm;
};

// The game's clips by name: <folder>/<name>.wav, read once and kept for the rest of the run.
// Main thread only.
class AudioClips {
public:
    // The clip, or none (one warning per name) when there is no readable file of that name.
    // Names may hold '/' for subfolders but never climb out of the folder.
    static AudioClip* Load(const std::string& name);
    // A clip from any path, cached under its file stem unless a name is given.
    static AudioClip* LoadFile(const std::filesystem::path& path, std::string name = "");
    // Keeps a clip made in code under its name, replacing one of that name.
    static AudioClip* Add(std::unique_ptr<AudioClip> clip);

    // The folder read by Load: the sounds generated at build time unless set otherwise (an
    // empty path goes back to those).
    static std::filesystem::path Folder();
    static void SetFolder(std::filesystem::path folder);
    // Drops every cached clip; sources holding one then read it as absent.
    static void Clear();
};

}  // namespace engine
