// The kit's HTTP form POST: fields of a JSON object sent as a form, the answer handed back on the main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Quillvane/QVSingleton.h"

class QVWWW : public QVSingleton<QVWWW> {
public:
    // The response text, or nullopt for every failure (offline, transport, time-out, status).
    using Callback = std::function<void(std::optional<std::string>)>;

    // Values longer than this many characters switch the form to multipart.
    static constexpr size_t kUrlEncodedMaxValue = 256;

    // Sends each member of `form`, in key order, as a form field (strings as they are, other
    // values as compact JSON). The callback runs once on the main thread after POST returns,
    // except offline, where it runs with nullopt before POST returns and nothing is sent.
    void POST(const std::string& url, const nlohmann::ordered_json& form, Callback callback);

    // The platform's own limits (10 s to connect, 30 s in all unless set); tests shorten them.
    static void SetTimeLimits(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    static void ResetTimeLimits();
    // Requests whose worker thread has not finished yet.
    static size_t InFlight();
};
