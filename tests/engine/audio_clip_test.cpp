// Reading WAV files into clips, and the clip cache by name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Writes the lowest byte first, the order WAV uses, whatever the host's own order is: 1000 in two
// bytes becomes E8 03.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 255));
}

// A WAV image written by hand, so the reader is not checked against its own writer. An odd
// "LIST" chunk sits before the data to make the reader walk chunks and their padding.
std::string Wav(uint16_t format, int channels, int rate, int bits, const std::string& data,
                uint32_t declaredDataSize = 0) {
    std::string fmt;
    Put(fmt, format, 2);
    Put(fmt, channels, 2);
    Put(fmt, rate, 4);
    // Bytes per second, then bytes per frame over all channels. Mono 16-bit at 8000 Hz gives 16000
    // and 2.
    Put(fmt, rate * channels * bits / 8, 4);
    Put(fmt, channels * bits / 8, 2);
    Put(fmt, bits, 2);
    // The extension counts 22 bytes after its size field: 2 for valid bits, 4 for the channel
    // mask, 2 for the sub-format and 14 of filler. The filler is not the standard GUID tail, so
    // the reader has to go by the sub-format number.
    if (format == 0xFFFE) {
        Put(fmt, 22, 2);
        Put(fmt, bits, 2);
        Put(fmt, 0, 4);
        Put(fmt, 1, 2);  // sub-format: PCM, then the rest of its GUID
        fmt.append(14, '\x01');
    }
    std::string body = "WAVE";
    body += "fmt ";
    Put(body, static_cast<uint32_t>(fmt.size()), 4);
    body += fmt;
    body += "LIST";
    // The declared length is 3 and leaves out the padding byte that follows. A reader that forgets
    // the padding lands one byte early and misses the data chunk.
    Put(body, 3, 4);
    body += "abc";
    body.push_back('\0');
    body += "data";
    // Zero means the true size. Any other value lets a case claim more data than it carries.
    Put(body, declaredDataSize ? declaredDataSize : static_cast<uint32_t>(data.size()), 4);
    body += data;
    std::string out = "RIFF";
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself, and so equals the
    // body that starts at WAVE.
    Put(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

// Copies the bit pattern of each float without converting the number, so that Put can fix the byte
// order.
std::string Floats(std::initializer_list<float> f) {
    std::string s;
    for (float v : f) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        Put(s, u, 4);
    }
    return s;
}

TEST(AudioClipWav, SampleFormatsAreReadAs16Bit) {
    struct Case {
        const char* name;
        std::string wav;
        int channels;
        std::vector<int16_t> pcm;
    };
    // 8-bit samples are unsigned around 128: 255 gives 127 * 256 = 32512 and 0 gives -32768. Wider
    // integers keep their top 16 bits, so 24-bit 00 01 00 is 256 and becomes 1. Floats are clamped
    // and scaled by 32767, so 0.5 rounds to 16384 and -1 gives -32767. The short file claims 100
    // bytes but has 3, so one whole sample survives.
    const Case cases[] = {
        {"16-bit mono", Wav(1, 1, 8000, 16, Bytes({0xE8, 0x03, 0x18, 0xFC, 0xFF, 0x7F, 0x00, 0x80})), 1,
         {1000, -1000, 32767, -32768}},
        {"8-bit stereo", Wav(1, 2, 8000, 8, Bytes({128, 255, 0, 192})), 2, {0, 32512, -32768, 16384}},
        {"24-bit", Wav(1, 1, 8000, 24, Bytes({0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x00, 0x01, 0x00})), 1,
         {32767, -32768, 1}},
        {"32-bit int", Wav(1, 1, 8000, 32, Bytes({0, 0, 0xFF, 0x7F, 0, 0, 0, 0x80})), 1, {32767, -32768}},
        {"float, clamped", Wav(3, 1, 8000, 32, Floats({0.5f, -1.0f, 2.0f})), 1, {16384, -32767, 32767}},
        {"extensible 16-bit", Wav(0xFFFE, 1, 8000, 16, Bytes({0x01, 0x00})), 1, {1}},
        {"data cut short", Wav(1, 1, 8000, 16, Bytes({0x02, 0x00, 0x03}), 100), 1, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::FromWavBytes(c.wav, "X");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 8000);
        EXPECT_EQ(clip->pcm(), c.pcm);
        // Length counts frames, not values: the stereo case has four values, two frames, and lasts
        // 2/8000 s.
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.pcm.size() / c.channels) / 8000);
    }
}

TEST(AudioClipWav, DamagedFilesGiveNoClipAndAWarning) {
    // The second entry gives its length because it contains zero bytes, which would end a plain
    // literal early. The last one keeps 36 bytes: 12 of RIFF header and 24 of format chunk.
    const std::string cases[] = {
        "",
        std::string("RIFF\x04\0\0\0WAVX", 12),
        Wav(2, 1, 8000, 4, Bytes({0, 0})),     // compressed format
        Wav(1, 0, 8000, 16, Bytes({0, 0})),    // no channels
        Wav(1, 1, 8000, 12, Bytes({0, 0})),    // odd sample size
        Wav(1, 1, 8000, 16, "").substr(0, 36),  // no data chunk
    };
    for (const std::string& wav : cases) {
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromWavBytes(wav, "Bad"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bad"));
    }
}

TEST(AudioClipWav, WrittenWavReadsBackTheSame) {
    AudioClip clip("Tone", 22050, 2, {0, 100, -100, 32767, -32768, 7});
    auto back = AudioClip::FromWavBytes(clip.ToWavBytes(), "Tone");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pcm(), clip.pcm());
    EXPECT_EQ(back->frequency(), 22050);
    // Six values on two channels are three frames, which is what samples counts.
    EXPECT_EQ(back->samples(), 3u);
}

// The clip cache and its folder are static, so they are emptied and reset around each test.
class AudioClipsTest : public WorldTest {
protected:
    std::filesystem::path folder;
    void SetUp() override {
        // The base class has to go first, because the folder lies inside the data folder of the
        // world it creates.
        WorldTest::SetUp();
        folder = world->dataFolder() / "sounds";
        std::filesystem::create_directories(folder / "fx");
        AudioClips::Clear();
        AudioClips::SetFolder(folder);
    }
    void TearDown() override {
        AudioClips::Clear();
        AudioClips::SetFolder({});
        WorldTest::TearDown();
    }
    void Write(const std::filesystem::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it. Binary mode keeps the bytes as given.
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

TEST_F(AudioClipsTest, LoadsByNameFromTheFolderOnceAndRefusesToLeaveIt) {
    // 200 bytes are 100 samples, which at 1000 Hz last the 0.1 s checked below.
    Write(folder / "Coin.wav", Wav(1, 1, 1000, 16, std::string(200, '\0')));
    Write(folder / "fx" / "Step.wav", Wav(1, 1, 1000, 16, std::string(20, '\0')));
    Write(world->dataFolder() / "Outside.wav", Wav(1, 1, 1000, 16, std::string(20, '\0')));
    Write(folder / "Broken.wav", "not a wav");

    AudioClip* coin = AudioClips::Load("Coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->name(), "Coin");
    EXPECT_FLOAT_EQ(coin->length(), 0.1f);
    EXPECT_EQ(AudioClips::Load("Coin"), coin);
    ASSERT_TRUE(AudioClips::Load("fx/Step"));

    // Outside.wav does exist one level up, so its failure shows that the name was refused and not
    // merely missing.
    for (const char* name : {"Missing", "../Outside", "Broken", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AudioClips::Load(name));
    }
    // Cleared so that the count below covers the repeated load alone.
    world->log().Clear();
    EXPECT_FALSE(AudioClips::Load("Missing"));  // warned once already
    EXPECT_EQ(world->log().Count(LogLevel::Warning), 0u);

    // Loading by full path is not bound to the sounds folder, unlike loading by name.
    AudioClip* outside = AudioClips::LoadFile(world->dataFolder() / "Outside.wav");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->name(), "Outside");
    EXPECT_EQ(AudioClips::Load("Outside"), outside);  // cached under its stem

    Ref<AudioClip> held(coin);
    AudioClips::Clear();
    EXPECT_FALSE(held);  // a source holding a cleared clip reads it as gone, never dangling
}

#ifdef QP_SOUNDS_DIR
// The sounds rendered at build time must all read, under the names the game plays them by.
TEST(AudioClipsBuilt, EveryGameClipLoadsFromTheBuildFolder) {
    // Runs without the fixture, so it returns to the default folder itself and empties the cache
    // at the end.
    AudioClips::SetFolder({});
    for (const char* name : {"MainBg", "NormalBg", "DarkBg", "TimeBg", "XMasBg", "Button", "Step", "Hint", "WinFx",
                             "FailFx", "Switch1", "Switch2", "Splash", "Coin"}) {
        SCOPED_TRACE(name);
        AudioClip* clip = AudioClips::Load(name);
        ASSERT_TRUE(clip);
        // Catches a sound that was rendered with a valid header but next to no samples.
        EXPECT_GT(clip->length(), 0.02f);
    }
    AudioClips::Clear();
}
#endif

}  // namespace
