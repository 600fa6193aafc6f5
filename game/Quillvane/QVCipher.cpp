// The kit's cipher helpers.
#include "Quillvane/QVCipher.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "Quillvane/QuillvaneSettings.h"
#include "engine/core/Log.h"
#include "engine/text/Utf.h"

namespace {

// Provides AES and XOR text ciphers keyed from QuillvaneSettings. The AES path turns text into
// bytes, runs them through a Rijndael built for that one call and writes hex; the XOR path works
// on UTF-16 units and writes Base64. Encrypt and Decrypt share Transform, which opens a new
// OpenSSL context per call, so a Rijndael keeps only its key and IV. Errors in the AES steps are
// logged and rethrown as QVArgumentError, but a wrong key or IV length throws from CreateRijndael,
// outside that handling.
std::string OpenSslError(const char* what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return what;
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return std::string(what) + ": " + buf;
}

// The null result doubles as the length check, both for the constructor and for Transform after a
// Clear.
const EVP_CIPHER* CipherFor(size_t keyBytes) {
    switch (keyBytes) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

QVCipher::Rijndael::Rijndael(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (!CipherFor(key.size())) throw std::invalid_argument("AES key must be 16, 24 or 32 bytes long");
    if (iv.size() != 16) throw std::invalid_argument("AES initialisation vector must be 16 bytes long");
    m_key.assign(key.begin(), key.end());
    m_iv.assign(iv.begin(), iv.end());
}

QVCipher::Rijndael::~Rijndael() { Clear(); }

void QVCipher::Rijndael::Clear() {
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory about to be
    // released. It must come before clear(), after which the size is 0 and nothing would be wiped.
    if (!m_key.empty()) OPENSSL_cleanse(m_key.data(), m_key.size());
    if (!m_iv.empty()) OPENSSL_cleanse(m_iv.data(), m_iv.size());
    m_key.clear();
    m_iv.clear();
}

std::vector<uint8_t> QVCipher::Rijndael::Encrypt(std::span<const uint8_t> plain) const { return Transform(plain, true); }
std::vector<uint8_t> QVCipher::Rijndael::Decrypt(std::span<const uint8_t> cipher) const { return Transform(cipher, false); }

std::vector<uint8_t> QVCipher::Rijndael::Transform(std::span<const uint8_t> input, bool encrypt) const {
    const EVP_CIPHER* cipher = CipherFor(m_key.size());
    if (!cipher || m_iv.size() != 16) throw std::runtime_error("AES cipher has been cleared");
    // EVP takes lengths as int; the margin of 32 also keeps the padded output length within that
    // range.
    if (input.size() > static_cast<size_t>(INT32_MAX) - 32) throw std::runtime_error("AES input too long");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error(OpenSslError("EVP_CIPHER_CTX_new"));
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, m_key.data(), m_iv.data(), encrypt ? 1 : 0) != 1)
        throw std::runtime_error(OpenSslError("EVP_CipherInit_ex"));
    // Padding adds 1 to 16 bytes, so there must be room for a whole extra block: 16 bytes of plain
    // text become 32, and empty text becomes 16.
    std::vector<uint8_t> out(input.size() + 16);
    int written = 0, last = 0;
    // EVP takes a non-null pointer even for empty input.
    static const uint8_t kNothing = 0;
    const uint8_t* in = input.empty() ? &kNothing : input.data();
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(input.size())) != 1)
        throw std::runtime_error(OpenSslError("EVP_CipherUpdate"));
    // Writes behind the bytes Update produced. When decrypting, this is the step that checks the
    // padding and fails for input that is not a whole number of blocks.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        throw std::runtime_error(OpenSslError(encrypt ? "AES encryption failed" : "AES decryption failed"));
    // Cuts the buffer to the bytes really written; after decryption that is shorter than the
    // input, since the padding is gone.
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return out;
}

QVCipher::Rijndael QVCipher::CreateRijndael() {
    const std::string& key = QuillvaneSettings::RijndaelKey();
    const std::string& iv = QuillvaneSettings::RijndaelIV();
    // Bytes only views the settings' strings; the constructor copies them into the object's own
    // vectors.
    return Rijndael(Bytes(key), Bytes(iv));
}

std::string QVCipher::EncryptAES(std::string_view text) {
    Rijndael cipher = CreateRijndael();
    try {
        const std::vector<uint8_t> plain = QVMisc::StringToByte(text);
        const std::vector<uint8_t> sealed = cipher.Encrypt(plain);
        return QVMisc::byte2Hex(sealed);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        throw QVArgumentError("text is not a valid string!(Encrypt)", "text");
    }
}

std::string QVCipher::DecryptAES(std::string_view text) {
    Rijndael cipher = CreateRijndael();
    if (text.empty()) throw QVArgumentError("text is not null.");
    try {
        const std::vector<uint8_t> sealed = QVMisc::hex2Byte(text);
        const std::vector<uint8_t> plain = cipher.Decrypt(sealed);
        return QVMisc::ByteToString(plain);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        throw QVArgumentError("text is not a valid string!(Decrypt)", "text");
    }
}

std::u16string QVCipher::Xor(std::u16string_view source) {
    if (source.empty()) return {};
    const std::u16string key = engine::Utf8ToUtf16(QuillvaneSettings::XorKey());
    if (key.empty()) throw std::invalid_argument("XOR key is empty: the settings asset has no xorKey");
    std::u16string out(source.size(), u'\0');
    // The key index wraps around: with a key of three units, source unit 4 is combined with key
    // unit 1.
    for (size_t i = 0; i < source.size(); ++i)
        out[i] = static_cast<char16_t>(source[i] ^ key[i % key.size()]);
    return out;
}

std::string QVCipher::Xor(std::string_view source) {
    // The view points into a temporary string that lives until the end of the full expression,
    // long enough for the inner Xor to return its own copy.
    return engine::Utf16ToUtf8(Xor(std::u16string_view(engine::Utf8ToUtf16(source))));
}

std::string QVCipher::EncryptXOR(std::string_view text) { return QVMisc::EncodeBase64(Xor(text)); }

std::string QVCipher::DecryptXOR(std::string_view text) { return Xor(std::string_view(QVMisc::DecodeBase64(text))); }

std::string QVCipher::EncryptParam(std::string_view text) { return QVMisc::EncodeBase64(text); }
