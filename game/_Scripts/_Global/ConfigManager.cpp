// Remote configuration values.
#include "_Scripts/_Global/ConfigManager.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/RemoteConfig.h"
#include "engine/storage/Files.h"
#include "engine/text/Format.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using Done = std::monostate;

// Moves a dozen tunable values between their built-in defaults, the remote configuration service
// and this object's members. InitAsync builds a chain of continuations: defaults go to the service
// first, then a fetch is started, then the status of the last fetch decides whether an activation
// comes before the copy done by FetchValues. Step wraps every link, so an exception thrown in one
// becomes the error of the single task the caller holds. The privacy-policy default is the only
// one read from a settings file.
std::string DefaultPrivacyPolicyUrl() {
    // A function-local static runs the lambda on the first call only. An empty result is kept as
    // well, so a file that appears later is not picked up until the next run.
    static const std::string url = [] {
        const auto path = std::filesystem::path(engine::Application::dataPath()) / "settings" / "ConfigManager.json";
        if (auto text = engine::files::ReadAll(path)) {
            // With exceptions switched off, malformed text gives a discarded value; is_object() is
            // false for it and control falls through to the log line.
            auto json = nlohmann::json::parse(*text, nullptr, false);
            // The order matters: operator[] on a non-const object would insert a null for an
            // absent key, and get<std::string>() throws on a value that is not text.
            if (json.is_object() && json.contains("PRIVACY_POLICY_URL") && json["PRIVACY_POLICY_URL"].is_string())
                return json["PRIVACY_POLICY_URL"].get<std::string>();
        }
        engine::Log::Error("ConfigManager: settings/ConfigManager.json has no PRIVACY_POLICY_URL");
        return std::string();
    }();
    return url;
}

// Runs one step of the start-up chain; whatever it throws fails the task.
template <class F>
void Step(TaskCompletionSource<Done>& done, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        done.SetError(e.what());
    }
}

void Finish(const engine::Ref<ConfigManager>& self, TaskCompletionSource<Done>& done) {
    // Continuations can run after the object is gone, so the reference is tested before its first
    // use.
    if (!self) throw std::runtime_error("ConfigManager was destroyed during InitAsync");
    // Values are copied before the result is set, so code waiting on the task finds the members
    // already updated.
    self->FetchValues();
    done.SetResult({});
}

}  // namespace

ConfigManager::ConfigManager() : PRIVACY_POLICY_URL(DefaultPrivacyPolicyUrl()) {}

Task<Done> ConfigManager::InitAsync() {
    // The continuations capture copies of this source, and the chain relies on a copy completing
    // the same task that is returned at the end.
    TaskCompletionSource<Done> done;
    engine::Ref<ConfigManager> self(this);
    Step(done, [&] {
        // Every value registered under its own key, in the order FetchValues reads them.
        nlohmann::ordered_json defaults;
        // Defaults are taken from the members as they are now, so a setter called before InitAsync
        // also changes what gets registered.
        defaults["ADS_LAUNCH_TIME_LIMIT"] = m_adsLaunchTimeLimit;
        defaults["ADS_TIME_LIMIT"] = m_adsTimeLimit;
        defaults["ADS_PLAY_COUNT_LIMIT"] = m_adsPlayCountLimit;
        defaults["ADS_MAIN_COUNT_LIMIT"] = m_adsMainCountLimit;
        defaults["ADS_BANNER_ENABLED"] = m_adsBannerEnabled;
        defaults["ADS_GAME_INTERSTITIAL_ENABLED"] = m_adsGameInterstitialEnabled;
        defaults["ADS_MAIN_INTERSTITIAL_ENABLED"] = m_adsMainInterstitialEnabled;
        defaults["ADS_BACK_INTERSTITIAL_ENABLED"] = m_adsBackInterstitialEnabled;
        defaults["ADS_FORCE_FIRST_STAGE_ENABLED"] = m_adsForceFirstStageEnabled;
        defaults["REVIEW_POPUP_ID"] = REVIEW_POPUP_ID;
        defaults["REVIEW_POPUP_PLAY_COUNT"] = REVIEW_POPUP_PLAY_COUNT;
        defaults["PRIVACY_POLICY_URL"] = PRIVACY_POLICY_URL;

        engine::RemoteConfig::DefaultInstance().SetDefaultsAsync(defaults).ContinueWith(
            [self, done](const Task<Done>& registered) mutable {
                // The outer Step has already returned when this callback runs later, so its catch
                // no longer covers it; each continuation needs a Step of its own.
                Step(done, [&] {
                    if (registered.IsFaulted()) throw std::runtime_error(registered.Error());
                    auto& service = engine::RemoteConfig::DefaultInstance();
                    // Started and not awaited: what it brings is activated by a later run.
                    const Task<Done> fetch = service.FetchAsync();
                    // Only a fetch that is already over at this point gets logged. A fault here
                    // does not stop the chain, unlike a failed registration.
                    if (fetch.IsFaulted()) engine::Log::Error("Fetch encountered an error.");
                    else if (fetch.IsCompleted()) engine::Log::Error("Fetch completed successfully!");

                    const auto info = service.Info();
                    if (!info) {
                        engine::Log::Error("Remote config: the fetch information is missing.");
                        throw std::runtime_error("remote config has no fetch information");
                    }
                    // Success hands completion over to the activation callback; Failure and
                    // Pending leave the switch and finish at once with whatever values the service
                    // currently gives.
                    switch (info->lastFetchStatus) {
                        case engine::LastFetchStatus::Success: {
                            // Copied out because info is a local that no longer exists when the
                            // activation callback runs.
                            const int64_t fetchTime = info->fetchTimeMs;
                            service.ActivateAsync().ContinueWith([self, done, fetchTime](const Task<bool>& activated) mutable {
                                Step(done, [&] {
                                    if (activated.IsFaulted()) throw std::runtime_error(activated.Error());
                                    engine::Log::Error(engine::Format("Remote data loaded and ready (last fetch time {0}).",
                                                                      engine::FormatDateTime(fetchTime)));
                                    Finish(self, done);
                                });
                            });
                            // Leaves before the shared Finish below, which would otherwise
                            // complete the task ahead of the activation.
                            return;
                        }
                        case engine::LastFetchStatus::Failure:
                            if (info->lastFetchFailureReason == engine::FetchFailureReason::Throttled)
                                engine::Log::Error("Fetch throttled until " + engine::FormatDateTime(info->throttledEndTimeMs));
                            else if (info->lastFetchFailureReason == engine::FetchFailureReason::Error)
                                engine::Log::Error("Fetch failed for unknown reason");
                            break;
                        case engine::LastFetchStatus::Pending:
                            engine::Log::Error("Latest Fetch call still pending.");
                            break;
                    }
                    Finish(self, done);
                });
            });
    });
    return done.task();
}

// Overwrites all twelve members, including anything assigned through the setters. As an example of
// the 32-bit cut, a remote value of 4294967297 (2^32 + 1) is stored as 1.
void ConfigManager::FetchValues() {
    const auto& service = engine::RemoteConfig::DefaultInstance();
    // 64-bit readings cut to 32 bits wrap, as the C++20 conversion defines.
    auto int32 = [&](const char* key) { return static_cast<int32_t>(service.GetValue(key).LongValue()); };
    auto flag = [&](const char* key) { return service.GetValue(key).BooleanValue(); };
    m_adsLaunchTimeLimit = int32("ADS_LAUNCH_TIME_LIMIT");
    m_adsTimeLimit = int32("ADS_TIME_LIMIT");
    m_adsPlayCountLimit = int32("ADS_PLAY_COUNT_LIMIT");
    m_adsMainCountLimit = int32("ADS_MAIN_COUNT_LIMIT");
    m_adsBannerEnabled = flag("ADS_BANNER_ENABLED");
    m_adsGameInterstitialEnabled = flag("ADS_GAME_INTERSTITIAL_ENABLED");
    m_adsMainInterstitialEnabled = flag("ADS_MAIN_INTERSTITIAL_ENABLED");
    m_adsBackInterstitialEnabled = flag("ADS_BACK_INTERSTITIAL_ENABLED");
    m_adsForceFirstStageEnabled = flag("ADS_FORCE_FIRST_STAGE_ENABLED");
    // GameData compares the stored review answer with this id, so a new value here makes an
    // earlier answer stop counting.
    REVIEW_POPUP_ID = int32("REVIEW_POPUP_ID");
    REVIEW_POPUP_PLAY_COUNT = int32("REVIEW_POPUP_PLAY_COUNT");
    PRIVACY_POLICY_URL = service.GetValue("PRIVACY_POLICY_URL").StringValue();
    engine::Log::Error("Remote config fetched.");
}
