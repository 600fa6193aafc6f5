// Build constants from the build's settings file.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "_Scripts/_Global/Define.h"
#include "engine/core/Application.h"
#include "engine/storage/Files.h"

namespace {

// Compares the getters of Define with the JSON settings file, parsed here independently, so most
// expectations follow the file instead of repeating its values. The title, the form of the review
// link and the length of one key are fixed in the test itself.
TEST(DefineTest, ValuesComeFromTheSettingsFileInTheirForms) {
    const auto path = std::filesystem::path(engine::Application::dataPath()) / "settings" / "Define.json";
    const auto file = nlohmann::json::parse(engine::files::ReadAll(path).value_or("{}"));
    EXPECT_EQ(Define::GameTitle(), "QUORREL : PIPKIN");
    EXPECT_EQ(Define::ReviewUrl(), "market://details?id=" + file["ApplicationId"].get<std::string>());
    EXPECT_EQ(Define::AdNetworkNativeBannerKey(), Define::AdNetworkNativeKey());
    // The file has no entry of its own for the native banner key, so the equality above comes from
    // sharing the native key.
    EXPECT_FALSE(file.contains("AdNetworkNativeBannerKey"));
    EXPECT_EQ(Define::ACHIEVEMENT_NORMAL1_1(), file["ACHIEVEMENT_NORMAL1_1"]);
    EXPECT_EQ(Define::ACHIEVEMENT_TIME5_2(), file["ACHIEVEMENT_TIME5_2"]);
    EXPECT_NE(Define::ACHIEVEMENT_NORMAL1_1(), Define::ACHIEVEMENT_TIME5_2());
    for (const std::string* v : {&Define::ServerUrl(), &Define::DownLink(), &Define::PushServiceID(),
                                 &Define::MediationSdkKey(), &Define::MediationRewardKey(), &Define::MoreGameUrl()})
        EXPECT_FALSE(v->empty());
    EXPECT_EQ(Define::MediationBannerKey().size(), 16u);
}

}  // namespace
