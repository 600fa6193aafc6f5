// Share service: the desktop hand-over and the plug-in builder.
#include "engine/services/Share.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Routes share requests to one process-wide service and builds the URLs the desktop opens.
// NativeShare gathers a request and passes it to whatever ShareService::Current() returns at that
// moment; DesktopShare, made on first use, logs it and opens a folder. Both DesktopShare and
// OpenMailComposer build their URL with PercentEncode.
std::shared_ptr<ShareService>& Slot() {
    static std::shared_ptr<ShareService> service;
    return service;
}

}  // namespace

std::shared_ptr<ShareService> ShareService::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<DesktopShare>();
    return slot;
}

void ShareService::SetCurrent(std::shared_ptr<ShareService> service) { Slot() = std::move(service); }

std::string PercentEncode(std::string_view text, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // The cast keeps bytes above 0x7F positive, so the shift below indexes kHex within 0 to
        // 15: the UTF-8 bytes C3 A9 become %C3%A9 and a space becomes %20.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' || (keepSlash && c == '/');
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

void DesktopShare::Share(const ShareRequest& request) {
    Log::Info("Share: " + std::to_string(request.files.size()) + " file(s) and a text of " +
              std::to_string(request.text.size()) + " bytes handed to the desktop");
    if (request.files.empty()) return;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(request.files.front(), ec);
    if (ec || !std::filesystem::exists(file, ec)) {
        Log::Warning("Share: the file to share does not exist");
        return;
    }
    Application::OpenURL("file://" + PercentEncode(file.parent_path().string(), true));
}

void OpenMailComposer(const std::vector<std::string>& recipients, std::string_view subject, std::string_view body) {
    std::string url = "mailto:";
    for (size_t i = 0; i < recipients.size(); ++i) {
        // The commas between recipients stay raw as separators, while PercentEncode turns a comma
        // inside one into %2C.
        if (i) url += ',';
        url += PercentEncode(recipients[i]);
    }
    url += "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
    Application::OpenURL(url);
}

NativeShare& NativeShare::AddFile(std::string path, std::string mimeType) {
    m_request.files.push_back(std::move(path));
    m_request.mimeTypes.push_back(std::move(mimeType));
    return *this;
}

NativeShare& NativeShare::SetText(std::string text) {
    m_request.text = std::move(text);
    return *this;
}

NativeShare& NativeShare::SetSubject(std::string subject) {
    m_request.subject = std::move(subject);
    return *this;
}

NativeShare& NativeShare::SetTitle(std::string title) {
    m_request.title = std::move(title);
    return *this;
}

// The request is kept, so a second call sends the same files and texts again.
void NativeShare::Share() { ShareService::Current()->Share(m_request); }

}  // namespace engine
