// The stored progress record, as the store hands it over: Base64 of JSON (the input is taken
// as it is, and also Base64-encoded, so that the JSON reader behind the decoder is reached).
#include "FuzzSupport.h"
#include "Quillvane/QVMisc.h"
#include "_Scripts/Static.h"
#include "engine/storage/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool memoryOnly = [] {
        fuzz::DataFolder();
        // A folder where the file would be: the store keeps its values in memory only.
        return !engine::PlayerPrefs::Open(fuzz::DataFolder());
    }();
    (void)memoryOnly;
    const std::string_view text = fuzz::Text(data, size);
    for (const std::string& stored : {std::string(text), QVMisc::EncodeBase64(text)}) {
        engine::PlayerPrefs::SetString(Static::kUserDataKey, stored);
        Static::ResetToInitialValues();
        Static::LoadUserData();
        (void)Static::UserDataJson();
        (void)Static::IsDailyBonusDue(0);
    }
    return 0;
}
