// The kit's cipher helpers: a repeating-key XOR over UTF-16 units in Base64, and AES-CBC.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Quillvane/QVMisc.h"

class QVCipher {
public:
    QVCipher() = delete;

    // AES (128-bit block) in cipher-block chaining with PKCS#7 padding. The key length picks
    // AES-128, -192 or -256; the IV is one block. Key material is wiped by Clear and on
    // destruction.
    class Rijndael {
    public:
        // std::invalid_argument for a key that is not 16, 24 or 32 bytes or an IV that is not 16.
        Rijndael(std::span<const uint8_t> key, std::span<const uint8_t> iv);
        ~Rijndael();
        Rijndael(const Rijndael&) = delete;
        Rijndael& operator=(const Rijndael&) = delete;

        int keySizeBits() const { return static_cast<int>(m_key.size()) * 8; }
        // One final-block transformation each; std::runtime_error with the library's message
        // on failure (wrong length, bad padding, a cleared cipher).
        std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain) const;
        std::vector<uint8_t> Decrypt(std::span<const uint8_t> cipher) const;
        void Clear();

    private:
        std::vector<uint8_t> Transform(std::span<const uint8_t> input, bool encrypt) const;
        std::vector<uint8_t> m_key;
        std::vector<uint8_t> m_iv;
    };

    // Built from the settings asset's key strings (their UTF-8 bytes).
    static Rijndael CreateRijndael();

    // Upper-case hex of the cipher bytes of the text's UTF-8. QVArgumentError
    // "text is not a valid string!(Encrypt)" (parameter "text") when encryption fails.
    static std::string EncryptAES(std::string_view text);
    // QVArgumentError "text is not null." for empty text, and
    // "text is not a valid string!(Decrypt)" (parameter "text") for text that does not decrypt.
    static std::string DecryptAES(std::string_view text);

    // Unit i of the source XOR unit (i mod L) of the key: self-inverse, same length. Throws
    // std::invalid_argument when the key string is empty and the source is not.
    static std::u16string Xor(std::u16string_view source);
    // The same over UTF-8 text (a unit that ends up a lone surrogate reads as U+FFFD).
    static std::string Xor(std::string_view source);

    static std::string EncryptXOR(std::string_view text);  // Base64 of the XOR text
    static std::string DecryptXOR(std::string_view text);  // QVFormatError for text that is not Base64
    // Base64 only: nothing is encrypted.
    static std::string EncryptParam(std::string_view text);
};
