// The kit's XOR and AES helpers and its settings asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Quillvane/QVCipher.h"
#include "Quillvane/QuillvaneSettings.h"
#include "engine/core/Application.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using testing_support::WorldTest;

// Points the assets folder at an empty temporary one, so that no settings file loads unless a
// test writes one; keys are then set through the asset's setters.
class SettingsTest : public WorldTest {
protected:
    // The world comes first because it supplies the data folder. The reset comes last, so that an
    // asset cached by an earlier test is dropped and the next access looks in the new folder.
    void SetUp() override {
        WorldTest::SetUp();
        assets = world->dataFolder() / "assets";
        std::filesystem::create_directories(assets / "settings");
        engine::Application::SetDataPath(assets);
        QuillvaneSettings::ResetInstance();
    }
    // The asset and the data path are global, so both are put back. Otherwise a later test without
    // this fixture would look for its settings in this temporary folder.
    void TearDown() override {
        QuillvaneSettings::ResetInstance();
        engine::Application::SetDataPath({});
        WorldTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it. A loaded asset is cached, so write before the first access or after
    // ResetInstance().
    void WriteSettings(const std::string& json) { std::ofstream(assets / "settings" / "QuillvaneSettings.json") << json; }
    std::filesystem::path assets;
};

class CipherTest : public SettingsTest {
protected:
    // The keys are set after the base SetUp, whose reset would discard them. Key and IV are 16
    // ASCII characters each, which gives AES-128 and one full block of IV, and they are the same
    // bytes as the hex in the openssl command below.
    void SetUp() override {
        SettingsTest::SetUp();
        QuillvaneSettings::SetRijndaelKey("0123456789abcdef");
        QuillvaneSettings::SetRijndaelIV("fedcba9876543210");
        QuillvaneSettings::SetXorKey("Key");
    }
};

TEST_F(CipherTest, XorRepeatsTheKeyAndUndoesItself) {
    const std::u16string source = u"ABCDEFG";
    const std::u16string once = QVCipher::Xor(source);
    ASSERT_EQ(once.size(), source.size());
    const std::u16string key = u"Key";
    // The key index wraps after three units, so 'D' at index 3 is combined with 'K' again.
    for (size_t i = 0; i < source.size(); ++i) EXPECT_EQ(once[i], source[i] ^ key[i % 3]) << i;
    EXPECT_EQ(QVCipher::Xor(std::u16string_view(once)), source);
    EXPECT_EQ(QVCipher::Xor(std::u16string_view()), u"");
    // Units past the basic plane are XORed unit by unit too.
    EXPECT_EQ(QVCipher::Xor(std::u16string_view(QVCipher::Xor(std::u16string_view(u"\u00e9\U0001F41F")))), u"\u00e9\U0001F41F");
}

TEST_F(CipherTest, ScrambledNumbersComeBackAndTheFormIsBase64OfTheXor) {
    // '3' ^ 'K' = 0x78 'x': one byte, so the stored text is Base64 of "x".
    EXPECT_EQ(QVCipher::EncryptXOR("3"), "eA==");
    // The ten-digit numbers are longer than the three-unit key, so the key also has to repeat
    // correctly on the way back.
    for (const char* number : {"0", "3", "-1", "86400", "2147483647", "1893456000"})
        EXPECT_EQ(QVCipher::DecryptXOR(QVCipher::EncryptXOR(number)), number);
    // '%' is outside the Base64 alphabet, so decoding fails and there is nothing to XOR.
    EXPECT_THROW(QVCipher::DecryptXOR("%%%"), QVFormatError);
    // EncryptParam yields the plain Base64 of the text, with no XOR step and no key involved.
    EXPECT_EQ(QVCipher::EncryptParam("{\"a\":1}"), QVMisc::EncodeBase64("{\"a\":1}"));
}

TEST_F(CipherTest, XorWithoutAKeyIsAClearError) {
    QuillvaneSettings::SetXorKey("");
    EXPECT_THROW(QVCipher::Xor(std::u16string_view(u"5")), std::invalid_argument);
    EXPECT_THROW(QVCipher::EncryptXOR("5"), std::invalid_argument);
    // Empty input uses no key unit, so it succeeds even where other input raises the error.
    EXPECT_EQ(QVCipher::Xor(std::u16string_view()), u"");
}

// Vectors from: printf '<text>' | openssl enc -aes-128-cbc -K 30313233343536373839616263646566
//   -iv 66656463626139383736353433323130 | xxd -p -u  (aes-256-cbc with the key written twice).
TEST_F(CipherTest, AesMatchesOpenSslVectorsAndRoundTrips) {
    struct Vector {
        const char* plain;
        const char* hex;
    };
    // Padding is always added: the empty text fills one block (32 hex digits) and the 16-byte text
    // takes two (64 digits). The last text is encrypted as its 26 UTF-8 bytes, which also makes
    // two blocks.
    const Vector aes128[] = {
        {"", "3C492CEDD954CC383F3D3EE93E728484"},
        {"Hello, cat!", "68CF53130FC8B88FA75AC8A463685614"},
        {"0123456789abcdef", "6575CF6B37479D9215337FF9767FE7866673E70D7E0BF17498019EE1BC7B945F"},
        {"caf\xC3\xA9 \xF0\x9F\x90\x9F sixteen bytes!!", "9FDE380B28ED9220FD0C4DDE02DDF9D233E7D3E7BA105C32FBF28F804B67D35E"},
    };
    for (const Vector& v : aes128) {
        EXPECT_EQ(QVCipher::EncryptAES(v.plain), v.hex) << v.plain;
        EXPECT_EQ(QVCipher::DecryptAES(v.hex), v.plain);
    }
    // Lower-case hex decrypts too.
    EXPECT_EQ(QVCipher::DecryptAES("68cf53130fc8b88fa75ac8a463685614"), "Hello, cat!");
    // The key length picks the key size.
    QuillvaneSettings::SetRijndaelKey("0123456789abcdef0123456789abcdef");
    // 32 characters of 8 bits make 256. The IV stays at 16 bytes, since the AES block is 128 bits
    // for either key size.
    EXPECT_EQ(QVCipher::CreateRijndael().keySizeBits(), 256);
    EXPECT_EQ(QVCipher::EncryptAES("Hello, cat!"), "EE44AD58084330B519B3947831FD587D");
}

TEST_F(CipherTest, AesFailuresRaiseTheirMessagesAndLogTheCause) {
    // Turns the exception into a pair of message and parameter name, so both are compared at once.
    // A call that throws nothing gives "no error" and fails as an ordinary mismatch, while an
    // exception of another type leaves the lambda and fails the test.
    auto message = [](auto&& call) -> std::pair<std::string, std::string> {
        try {
            call();
        } catch (const QVArgumentError& e) {
            return {e.what(), e.paramName()};
        }
        return {"no error", ""};
    };
    // Empty text has its own message and names no parameter, unlike the malformed texts below.
    EXPECT_EQ(message([] { QVCipher::DecryptAES(""); }), std::make_pair(std::string("text is not null."), std::string()));
    const auto decryptError = std::make_pair(std::string("text is not a valid string!(Decrypt)"), std::string("text"));
    // Each input fails at a different stage. "ZZ" has an even length, so it gets as far as the
    // digit check; the third is valid hex but only 15 bytes; the last is a full block whose final
    // byte was changed from 14 to 15, so it decrypts to garbage without valid padding.
    for (const char* bad : {"ABC",                                  // odd length
                            "ZZ",                                   // not hexadecimal
                            "68CF53130FC8B88FA75AC8A4636856",       // not a whole block
                            "68CF53130FC8B88FA75AC8A463685615"}) {  // bad padding
        // Cleared for each input, so the count of one error below belongs to this input alone.
        world->log().Clear();
        EXPECT_EQ(message([&] { QVCipher::DecryptAES(bad); }), decryptError) << bad;
        EXPECT_EQ(world->log().Count(LogLevel::Error), 1u) << bad;
    }
    // An unusable key fails while the cipher is made, before the handling above.
    QuillvaneSettings::SetRijndaelKey("short");
    EXPECT_THROW(QVCipher::EncryptAES("x"), std::invalid_argument);
    EXPECT_THROW(QVCipher::DecryptAES(""), std::invalid_argument);
    // No key material reaches the log.
    for (const auto& e : world->log().Entries()) EXPECT_EQ(e.text.find("0123456789abcdef"), std::string::npos);
}

TEST_F(SettingsTest, WithoutAResourceTheAssetIsMadeInMemory) {
    // NullableInstance() only looks for an asset and does not make one, so it has to be asked
    // before Instance() creates it.
    EXPECT_EQ(QuillvaneSettings::NullableInstance(), nullptr);
    QuillvaneSettings& made = QuillvaneSettings::Instance();
    // Comparing addresses shows that the asset made in memory is kept and not built anew on each
    // call.
    EXPECT_EQ(&QuillvaneSettings::Instance(), &made);
    EXPECT_EQ(made.rijndaelKey, "");
    EXPECT_EQ(made.rijndaelIV, "");
    EXPECT_EQ(made.xorKey, "");
    EXPECT_FALSE(QuillvaneSettings::IOSBitCodeDisabled());
}

TEST_F(SettingsTest, TheSettingsFileLoadsAndAMistypedFieldKeepsItsDefault) {
    // The last field holds a string where a bool is expected. Only that field falls back to false
    // and is logged; the four others still load.
    WriteSettings(R"({"rijndaelKey":"k","rijndaelIV":"v","xorKey":"x","iOSFlagObjC":true,"iOSBitcodeDisable":"yes"})");
    QuillvaneSettings* loaded = QuillvaneSettings::NullableInstance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(QuillvaneSettings::RijndaelKey(), "k");
    EXPECT_EQ(QuillvaneSettings::RijndaelIV(), "v");
    EXPECT_EQ(QuillvaneSettings::XorKey(), "x");
    EXPECT_TRUE(QuillvaneSettings::IOSFlagObjC());
    EXPECT_FALSE(QuillvaneSettings::IOSBitCodeDisabled());
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "iOSBitcodeDisable"));

    // Without this reset the asset loaded above would be returned again and the new file never
    // read.
    QuillvaneSettings::ResetInstance();
    // This is valid JSON, but an array has no named fields to load, so it counts as no asset at
    // all.
    WriteSettings("[1, 2]");
    EXPECT_EQ(QuillvaneSettings::NullableInstance(), nullptr);
    EXPECT_EQ(QuillvaneSettings::XorKey(), "");
}

TEST_F(SettingsTest, SettersNotifyOnlyOnChangeInRegistrationOrder) {
    std::string calls;
    QuillvaneSettings::OnChangeCallback a([&] { calls += 'a'; });
    QuillvaneSettings::OnChangeCallback b([&] { calls += 'b'; });
    QuillvaneSettings::RegisterChangeEventCallback(a);
    QuillvaneSettings::RegisterChangeEventCallback(b);
    // Registering the same callback twice adds a second entry, so one change calls it twice:
    // "aba".
    QuillvaneSettings::RegisterChangeEventCallback(a);

    QuillvaneSettings::SetXorKey("");  // the value already stored
    QuillvaneSettings::SetIOSFlagObjC(false);
    EXPECT_EQ(calls, "");
    QuillvaneSettings::SetXorKey("new");
    EXPECT_EQ(calls, "aba");
    QuillvaneSettings::UnregisterChangeEventCallback(a);  // the first of the two goes
    calls.clear();
    QuillvaneSettings::SetIOSFlagObjC(true);
    // Removing the first a from the list a, b, a leaves b, a.
    EXPECT_EQ(calls, "ba");
    // The callbacks write to the local string, so both remaining entries must be gone before the
    // test returns.
    QuillvaneSettings::UnregisterChangeEventCallback(a);
    QuillvaneSettings::UnregisterChangeEventCallback(b);
    QuillvaneSettings::UnregisterChangeEventCallback(b);  // not listed: nothing happens
    calls.clear();
    QuillvaneSettings::SetIOSFlagObjC(false);
    EXPECT_EQ(calls, "");
}

// This uses no fixture, so the data path is not redirected and the settings come from the default
// place. The resets at both ends keep an asset from passing between tests.
TEST(QuillvaneSettingsFile, TheShippedPlaceholdersMakeAUsableCipher) {
    QuillvaneSettings::ResetInstance();
    ASSERT_NE(QuillvaneSettings::NullableInstance(), nullptr);
    // A round trip, not a fixed vector, so the test holds for whatever usable keys the file
    // contains.
    EXPECT_EQ(QVCipher::DecryptAES(QVCipher::EncryptAES("fish")), "fish");
    EXPECT_EQ(QVCipher::DecryptXOR(QVCipher::EncryptXOR("12")), "12");
    QuillvaneSettings::ResetInstance();
}

}  // namespace
