// Sharing a file and a text with other apps. On the desktop there is no share sheet: the request
// is logged and the file's folder is opened, so the player can pick the file up from there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ShareRequest {
    std::vector<std::string> files;
    std::vector<std::string> mimeTypes;  // one per file; empty when none was given
    std::string text;
    std::string subject;
    std::string title;  // the chooser's title
};

class ShareService {
public:
    virtual ~ShareService() = default;
    virtual void Share(const ShareRequest& request) = 0;

    // Main thread. The desktop one unless replaced; SetCurrent(nullptr) restores it.
    static std::shared_ptr<ShareService> Current();
    static void SetCurrent(std::shared_ptr<ShareService> service);
};

class DesktopShare : public ShareService {
public:
    void Share(const ShareRequest& request) override;
};

// Keeps every request (tests).
class RecordingShare : public ShareService {
public:
    void Share(const ShareRequest& request) override { requests.push_back(request); }
    std::vector<ShareRequest> requests;
};

// The native share plug-in's builder: add files and a text, then share.
class NativeShare {
public:
    NativeShare& AddFile(std::string path, std::string mimeType = "");
    NativeShare& SetText(std::string text);
    NativeShare& SetSubject(std::string subject);
    NativeShare& SetTitle(std::string title);
    void Share();

private:
    ShareRequest m_request;
};

// Opens the desktop's mail program with a mail filled in (a mailto: link).
void OpenMailComposer(const std::vector<std::string>& recipients, std::string_view subject, std::string_view body);

// Percent-encodes every byte outside the URL-unreserved set (and '/' unless keepSlash).
std::string PercentEncode(std::string_view text, bool keepSlash = false);

}  // namespace engine
