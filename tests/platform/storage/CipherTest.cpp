/*
 * Checks the save data's encoding layers: Base64, the AES-256-CBC text cipher, UTF-8 repair and
 * the binary wrapping of a text. The cipher is compared with the openssl command-line tool in both
 * directions, so an error made alike in encrypting and decrypting cannot hide behind a round trip.
 * KeySets and Texts supply the inputs for that comparison, and the other cipher tests take their
 * keys from KeySets too. Failures are part of the contract: Base64 and the cipher throw
 * CipherError, while DeserializeText returns nothing.
 */
#include "platform/storage/Cipher.h"

#include "platform/storage/BinaryObject.h"
#include "platform/storage/CipherSecrets.h"
#include "platform/storage/OpenSslTool.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TempDir.h"
#include "platform/text/Utf8.h"

#include <array>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Puts b directly after a; both lengths are part of the types, so a key built from halves of the
// wrong size does not compile.
template <size_t A, size_t B>
std::array<uint8_t, A + B> Join(const std::array<uint8_t, A>& a, const std::array<uint8_t, B>& b) {
    std::array<uint8_t, A + B> out{};
    std::copy(a.begin(), a.end(), out.begin());
    std::copy(b.begin(), b.end(), out.begin() + A);
    return out;
}

// A view without a copy: the characters must outlive the span. The length comes from the view, so
// zero bytes inside the text are kept.
std::span<const uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct Keys {
    std::array<uint8_t, 32> key;
    std::array<uint8_t, 16> vector;
    std::string ToolArguments() const { return OpenSslCipher(key, vector); }
};

// Gives two key and vector pairs from CipherSecrets, one joined from halves and one stored whole,
// and a third whose key bytes fall by 7 from 255 to 38. Tests pick sets by index, so the order
// matters.
std::vector<Keys> KeySets() {
    Keys other{};
    for (size_t i = 0; i < 32; ++i)
        other.key[i] = static_cast<uint8_t>(255 - 7 * i);
    other.vector.fill(0);
    return {{Join(CipherSecrets::KeyFirstHalf(), CipherSecrets::KeySecondHalf()),
             Join(CipherSecrets::VectorFirstHalf(), CipherSecrets::VectorSecondHalf())},
            {CipherSecrets::WholeKey(), CipherSecrets::WholeVector()},
            other};
}

// The lengths cover padding cases: 16 bytes fill a block exactly and need a whole extra block,
// while 1004 bytes end 4 short of a block boundary. The list is static, so the returned reference
// stays valid.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = {
        "",
        "sixteen bytes!!!",
        "{\"CurrentLevel\":\"{\\\"val\\\":3}\"}",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC \xF0\x9F\x8F\xB9 \xE5\xBC\x93",
        std::string(1000, 'q') + "tail",
    };
    return texts;
}

} // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // The last row is built with an explicit length because it ends in a zero byte; its bits also
    // reach the '+' and '/' digits.
    const std::pair<std::string, std::string> table[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\x00", 3), "+/8A"},
    };
    for (const auto& [plain, encoded] : table) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(Base64::Encode(AsBytes(plain)), encoded);
        const Bytes back = Base64::Decode(encoded);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
}

TEST(Base64, RefusesAnythingButTheStrictForm) {
    // Covers missing, surplus and misplaced padding, whitespace, and the '-' of the URL-safe
    // alphabet. A lenient decoder would accept several of these.
    for (const char* bad :
         {"Zg=", "Zg", "Z===", "====", "Zg=a", "Zm9v\n", "Zm 9v", "Zm9v====", "Zm-v", "Z=9v"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Base64::Decode(bad), CipherError);
    }
}

TEST(Cipher, MatchesTheOpenSslToolInBothDirections) {
    for (const Keys& keys : KeySets()) {
        // One pair of transforms serves all the texts of a key set, so state left over from one
        // message would spoil the next.
        CipherTransform encryptor(CipherTransform::Direction::Encrypt, keys.key, keys.vector);
        CipherTransform decryptor(CipherTransform::Direction::Decrypt, keys.key, keys.vector);
        for (const std::string& text : Texts()) {
            SCOPED_TRACE(text.substr(0, 40));
            const std::string ours = EncryptText(encryptor, text);
            // -a -A: Base64 on one line, the form Encrypt returns.
            EXPECT_EQ(OpenSsl("enc " + keys.ToolArguments() + " -a -A", text), ours);
            // OpenSsl gives an optional, and an empty one equals no string, so a failed tool run
            // fails the comparison as well.
            EXPECT_EQ(OpenSsl("enc -d " + keys.ToolArguments() + " -a -A", ours), text);

            const std::optional<std::string> theirs = OpenSsl("enc " + keys.ToolArguments() + " -a -A", text);
            ASSERT_TRUE(theirs);
            EXPECT_EQ(DecryptText(decryptor, *theirs), text);
        }
    }
}

TEST(Cipher, BlockSizesAndRepeatability) {
    const Keys keys = KeySets()[0];
    CipherTransform encryptor(CipherTransform::Direction::Encrypt, keys.key, keys.vector);
    CipherTransform decryptor(CipherTransform::Direction::Decrypt, keys.key, keys.vector);

    const std::string empty = EncryptText(encryptor, "");
    // 16 bytes of cipher text make five groups of three and one byte over: 5 * 4 + 4 = 24
    // characters, the last two being padding.
    EXPECT_EQ(empty.size(), 24u);
    EXPECT_EQ(empty.substr(22), "==");
    // Padding is added even to a full block, so 16 bytes become 32, while 15 bytes have room for
    // the one padding byte and become 16.
    EXPECT_EQ(encryptor.Run(AsBytes("0123456789abcdef")).size(), 32u);
    EXPECT_EQ(encryptor.Run(AsBytes("0123456789abcde")).size(), 16u);
    // Every message starts from the configured vector.
    EXPECT_EQ(EncryptText(encryptor, "same"), EncryptText(encryptor, "same"));
    EXPECT_EQ(DecryptText(decryptor, EncryptText(encryptor, "same")), "same");
}

TEST(Cipher, BadCipherTextFailsAndTheTransformStaysUsable) {
    const std::vector<Keys> sets = KeySets();
    CipherTransform encryptor(CipherTransform::Direction::Encrypt, sets[0].key, sets[0].vector);
    CipherTransform decryptor(CipherTransform::Direction::Decrypt, sets[0].key, sets[0].vector);
    // Only the key differs from the decryptor's; the vector is the same.
    CipherTransform wrongKey(CipherTransform::Direction::Decrypt, sets[2].key, sets[0].vector);

    const std::string secret = EncryptText(encryptor, "the banked money");
    EXPECT_THROW(DecryptText(decryptor, "not base64!"), CipherError);
    EXPECT_THROW(DecryptText(decryptor, "QUJD"), CipherError) << "3 bytes are not a whole block";
    // CBC has no key check of its own, so a wrong key shows up as broken padding once the last
    // block is decrypted. The fixed keys and text make the outcome the same on each run.
    EXPECT_THROW(DecryptText(wrongKey, secret), CipherError);
    // The same decryptor has failed twice by now; neither failure may leave anything behind that
    // changes this result.
    EXPECT_EQ(DecryptText(decryptor, secret), "the banked money");
}

TEST(Cipher, DecryptedBytesThatAreNotUtf8ReadWithReplacementCharacters) {
    const Keys keys = KeySets()[0];
    CipherTransform encryptor(CipherTransform::Direction::Encrypt, keys.key, keys.vector);
    CipherTransform decryptor(CipherTransform::Direction::Decrypt, keys.key, keys.vector);
    // EncryptText passes the stray byte through, and the repair happens on decryption. The
    // literals are split because a hex escape would otherwise take the following 'b' as another
    // digit.
    EXPECT_EQ(DecryptText(decryptor, EncryptText(encryptor, "a\xFF"
                                                            "b")),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(Utf8, SanitizeReplacesEachIllFormedSequence) {
    // A sequence that starts well but is cut short becomes one U+FFFD (EF BF BD), as with E2 82.
    // In the surrogate and overlong rows no byte can join a valid sequence, so each byte gets its
    // own.
    const std::pair<std::string, std::string> table[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xF0\x9F\x8F\xB9", "\xF0\x9F\x8F\xB9"},
        {"a\x80z", "a\xEF\xBF\xBDz"},
        {"\xC3", "\xEF\xBF\xBD"},                                 // cut short
        {"\xE2\x82z", "\xEF\xBF\xBDz"},                           // cut short inside
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong
    };
    for (const auto& [in, out] : table) {
        EXPECT_EQ(Utf8::Sanitize(in), out);
        // IsValid must agree with Sanitize: a text is valid exactly when the repair leaves it
        // unchanged.
        EXPECT_EQ(Utf8::IsValid(in), in == out);
    }
}

TEST(BinaryObject, TextsRoundTripAndAnythingElseReadsAsNothing) {
    for (const std::string& text :
         {std::string(), std::string("data"), std::string("\xE5\xBC\x93 \xC3\xA9")}) {
        const std::string stored = BinaryObject::SerializeText(text);
        EXPECT_NE(stored, text);
        EXPECT_EQ(BinaryObject::DeserializeText(stored), text);
    }
    const std::string good = BinaryObject::SerializeText("data");
    std::string wrongTag = good;
    wrongTag[5] = 0x02;
    // SerializeText takes these bytes without complaint; it is DeserializeText that refuses them,
    // where DecryptText would put in a replacement character.
    std::string badUtf8 = BinaryObject::SerializeText("d\xFF"
                                                      "ta");
    // Besides foreign input, this tries a lost last byte, a surplus byte and a cut after ten
    // bytes: the stored form must be matched to its exact end.
    for (const std::string& bad : {std::string(), std::string("data"), good.substr(0, good.size() - 1),
                                   good + "x", wrongTag, badUtf8, good.substr(0, 10)}) {
        EXPECT_EQ(BinaryObject::DeserializeText(bad), std::nullopt);
    }
}
