// The settings files under the data folder's settings/: the kit's settings and the editor's
// server address, read from a file holding the input.
#include <fstream>

#include "FuzzSupport.h"
#include "Quillvane/QuillvaneSettings.h"
#include "_Scripts/_ForEditor/MapServerProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path assets = [] {
        const std::filesystem::path dir = fuzz::DataFolder() / "assets";
        std::filesystem::create_directories(dir / "settings");
        engine::Application::SetDataPath(dir);
        return dir;
    }();
    const std::string_view text = fuzz::Text(data, size);
    for (const char* name : {"QuillvaneSettings.json", "editor.json"})
        std::ofstream(assets / "settings" / name, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    (void)QuillvaneSettings::FromJson(text);
    QuillvaneSettings::ResetInstance();
    (void)QuillvaneSettings::RijndaelKey();
    (void)MapServerProtocol::BaseUrl();
    return 0;
}
