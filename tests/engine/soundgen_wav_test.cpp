// Built sounds: every recipe in assets/sounds became a well-formed WAV of the right length and level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#ifdef QP_SOUNDS_DIR
const char* const kSoundsDir = QP_SOUNDS_DIR;
#else
const char* const kSoundsDir = nullptr;
#endif

std::vector<std::string> RecipeNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(QP_SOURCE_DIR) / "assets" / "sounds", ec))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

uint32_t Le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

class BuiltSound : public ::testing::TestWithParam<std::string> {};

TEST_P(BuiltSound, IsMonoPcmOfTheRightLengthAndLevel) {
  if (kSoundsDir == nullptr) GTEST_SKIP() << "sounds are not part of this build";
  const std::string name = GetParam();
  std::ifstream rf(fs::path(QP_SOURCE_DIR) / "assets" / "sounds" / (name + ".json"));
  const nlohmann::json recipe = nlohmann::json::parse(rf);
  std::ifstream wf(fs::path(kSoundsDir) / (name + ".wav"), std::ios::binary);
  ASSERT_TRUE(wf) << name << ".wav was not built";
  const std::string b((std::istreambuf_iterator<char>(wf)), std::istreambuf_iterator<char>());

  // The header the audio back end expects: one 16-byte fmt chunk, then the samples.
  ASSERT_GE(b.size(), 46u);
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(Le32(b, 4), b.size() - 8);
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32(b, 16), 16u);
  EXPECT_EQ(Le16(b, 20), 1);      // PCM
  EXPECT_EQ(Le16(b, 22), 1);      // mono
  EXPECT_EQ(Le32(b, 24), 22050u);
  EXPECT_EQ(Le32(b, 28), 44100u);
  EXPECT_EQ(Le16(b, 32), 2);
  EXPECT_EQ(Le16(b, 34), 16);
  EXPECT_EQ(b.substr(36, 4), "data");
  ASSERT_EQ(Le32(b, 40), b.size() - 44);

  std::vector<int> s((b.size() - 44) / 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(Le16(b, 44 + 2 * i));
  const double seconds = static_cast<double>(s.size()) / 22050.0;
  const bool loop = recipe.value("loop", false);
  if (loop) {
    // A loop lasts exactly its bars, so the game can restart it on the beat.
    const double expected = recipe["length"].get<double>() * 60.0 / recipe["tempo"].get<double>();
    EXPECT_NEAR(seconds, expected, 1.0 / 22050.0);
    EXPECT_GE(seconds, 8.0);
    EXPECT_LE(seconds, 20.0);
  } else {
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 1.5);
  }

  // Normalised to about -3 dBFS: loud enough, never clipped.
  int peak = 0;
  for (int v : s) peak = std::max(peak, std::abs(v));
  const double peakDb = 20.0 * std::log10(peak / 32768.0);
  EXPECT_NEAR(peakDb, -3.0, 0.3);

  if (loop) {
    // The jump from the last sample back to the first must look like any other step, not a click.
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
    const int p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), p99);
  } else {
    EXPECT_LE(std::abs(s.back()), 64) << "an effect should fade out, not stop mid-wave";
  }
}

INSTANTIATE_TEST_SUITE_P(Recipes, BuiltSound, ::testing::ValuesIn(RecipeNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
