// The text codecs: Base64, hex, the escapes of non-ASCII characters, and the AES and XOR
// decryption of the kit.
#include "FuzzSupport.h"
#include "Quillvane/QVCipher.h"
#include "Quillvane/QVMisc.h"
#include "Quillvane/QuillvaneSettings.h"
#include "engine/text/Base64.h"

namespace {

template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        // Refusals of bad input are fine; crashes and sanitizer reports are not.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataFolder();
    static const bool keyed = [] {
        QuillvaneSettings::SetRijndaelKey("0123456789abcdef0123456789abcdef");
        return true;
    }();
    (void)keyed;
    const std::string_view text = fuzz::Text(data, size);
    Guarded([&] { (void)engine::Base64Decode(text); });
    Guarded([&] { (void)QVMisc::DecodeBase64(text); });
    Guarded([&] { (void)QVMisc::hex2Byte(text); });
    Guarded([&] { (void)QVMisc::DecodeEncodedNonAsciiCharacters(text); });
    Guarded([&] { (void)QVMisc::ParseInt64(text); });
    Guarded([&] { (void)QVCipher::DecryptAES(text); });
    Guarded([&] { (void)QVCipher::DecryptXOR(text); });
    Guarded([&] { (void)QVCipher::DecryptAES(QVCipher::EncryptAES(text)); });
    return 0;
}
