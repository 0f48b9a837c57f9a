/*
 * Checks a line cipher at three levels: single lines changed in place, lists of lines carrying a
 * header, and whole files rewritten in place. The cipher object holds the current key, which
 * selects both the substitution and the text of the header. Enciphering puts that header in front,
 * and deciphering reads the key back from it, so a fresh object can undo another's work. The file
 * functions go by the same header to tell whether there is anything to do.
 */
#include "Qelkryptaus.h"

#include <gtest/gtest.h>

#include "testutil.h"
#include "textfile.h"

#include <sys/stat.h>

namespace {

// Mixes a group header, a comment that holds field characters, a data row and non-ASCII text, so
// one round trip covers each sort of line.
const std::string kSample = "[ ==== 101 ==== ]\n// comment;a=b\nC24;350;24.000;14.5 kN/m2 \"quoted\" äö\n";

TEST(Cipher, EveryKeyRoundTripsAndKeepsLengths)
{
    const std::vector<std::string> lines = {
        "[ ==== 12 ==== ]", "1;2 // width", "ABCxyz0123456789!#$%&'()*+,-.:<>?@\\]^_`{|}~", "", "ÅÄÖ utf-8 bytes",
    };
    Qelkryptaus c;
    ASSERT_EQ(c.AlphabetLength(), 90);
    // Valid keys run from 0 to 89, the alphabet length being the first one refused.
    for (int key = 0; key < c.AlphabetLength(); ++key) {
        c.SetKey(key);
        ASSERT_EQ(c.Key(), key);
        for (const auto& plain : lines) {
            // Both calls change their argument in place, so the original is kept apart for the
            // comparison.
            std::string t = plain;
            c.EncipherLine(t);
            EXPECT_EQ(t.size(), plain.size());
            c.DecipherLine(t);
            EXPECT_EQ(t, plain) << "key " << key;
        }
    }
}

TEST(Cipher, EncipheredLinesNeverLookLikeCommentsOrHeaders)
{
    // Structure characters pass unchanged and no other character becomes one,
    // so enciphering can neither make nor hide a comment, a header or a field.
    const std::string structure = "/;[= ";
    Qelkryptaus c;
    for (int key = 0; key < c.AlphabetLength(); ++key) {
        c.SetKey(key);
        // These are the 95 printable ASCII characters; less the five structure characters, 90
        // remain, the same number as AlphabetLength().
        for (int ch = 32; ch < 127; ++ch) {
            std::string t(1, static_cast<char>(ch));
            c.EncipherLine(t);
            bool isStructure = structure.find(static_cast<char>(ch)) != std::string::npos;
            if (isStructure)
                EXPECT_EQ(t[0], ch);
            else
                EXPECT_EQ(structure.find(t[0]), std::string::npos) << "key " << key << " char " << ch;
        }
        // Key 0 is in this loop too: it is a real substitution, not a way to switch the cipher
        // off.
        std::string word = "abc";
        c.EncipherLine(word);
        EXPECT_NE(word, "abc") << "key " << key;
    }
}

TEST(Cipher, KeysOutsideTheAlphabetChangeNothing)
{
    Qelkryptaus c;
    // A key other than the initial 0 comes first, so that a refused key can be told from one that
    // resets the object.
    c.SetKey(5);
    c.SetKey(-1);
    EXPECT_EQ(c.Key(), 5);
    c.SetKey(90);
    EXPECT_EQ(c.Key(), 5);
}

TEST(Cipher, HeaderLinesAndTheirKeys)
{
    Qelkryptaus c;
    // Key 0 has a header of its own that names no key, and KeyOfHeader() reads it as 0; key 17 is
    // written out in the text.
    EXPECT_EQ(c.HeaderLine(), "QUARNEX-KRYPTING, VERSION 1.0.1");
    EXPECT_EQ(Qelkryptaus::KeyOfHeader(c.HeaderLine()), 0);
    c.SetKey(17);
    EXPECT_EQ(c.HeaderLine(), "QUARNEX-KRYPTING, version=1, key=17");
    EXPECT_EQ(Qelkryptaus::KeyOfHeader(c.HeaderLine()), 17);
    // A header is known by its beginning: these 15 characters are enough, while the 13 below are
    // not.
    EXPECT_TRUE(Qelkryptaus::IsHeader("QUARNEX-KRYPTIN"));
    EXPECT_FALSE(Qelkryptaus::IsHeader("QUARNEX-KRYPT"));
}

TEST(Cipher, LinesEncipherWithHeaderAndDecipherWithItsKey)
{
    Qelkryptaus writer;
    writer.SetKey(33);
    // The output list starts with an entry that must vanish, which shows that deciphering replaces
    // the list instead of appending to it.
    std::vector<std::string> plain = {"a;b", "c"}, enciphered, back = {"untouched"};
    writer.EncipherLines(plain, enciphered);
    ASSERT_EQ(enciphered.size(), 3u);
    EXPECT_EQ(enciphered[0], "QUARNEX-KRYPTING, version=1, key=33");

    // This object still has key 0 and takes 33 from the header, keeping it as its current key
    // afterwards.
    Qelkryptaus reader;
    reader.DecipherLines(back, enciphered);
    EXPECT_EQ(back, plain);
    EXPECT_EQ(reader.Key(), 33);

    std::vector<std::string> only = {"x"};
    reader.DecipherLines(only, {"QUARNEX-KRYPTING, VERSION 1.0.1"});
    EXPECT_TRUE(only.empty()) << "a lone header yields no lines";
    // Lines without a header leave the output as it was, whereas an empty input empties it; a
    // caller can't take an unchanged list for a deciphered one.
    std::vector<std::string> keep = {"x"};
    reader.DecipherLines(keep, {"plain", "lines"});
    EXPECT_EQ(keep, std::vector<std::string>{"x"});
    reader.DecipherLines(keep, {});
    EXPECT_TRUE(keep.empty());
}

TEST(Cipher, HeaderWithAnOutOfRangeKeyKeepsThePreviousKey)
{
    Qelkryptaus reader;
    std::vector<std::string> out;
    // 500 lies outside 0 to 89, so the key stays 0, yet the line still counts as a header and is
    // dropped, leaving one line of output.
    reader.DecipherLines(out, {"QUARNEX-KRYPTING, version=1, key=500", "abc"});
    EXPECT_EQ(reader.Key(), 0);
    ASSERT_EQ(out.size(), 1u);
}

// A data file that is there but is not read is no file enciphered or
// deciphered: both say so (and the reader's failure tells why) and leave
// it as it is; nothing at the name is passed over, as always.
TEST(CipherFile, AFileThatIsNotReadIsToldAndLeftAsItIs)
{
    testutil::TempDir dir;
    Qelkryptaus c;
    for (const auto& entry : testutil::MakeUnreadEntries(dir.path(), "data file")) {
        SCOPED_TRACE(entry.name);
        const std::string path = dir.file(entry.name);
        // A link that leads to no file is passed over as nothing there.
        const bool nothing = entry.name == "missing.dat" || entry.name == "dangling.dat";
        const int expected = nothing ? 0 : CipherFileNotRead;
        EXPECT_EQ(EncipherFile(c, path), expected);
        // A key of -1 accepts whatever key the header names.
        EXPECT_EQ(DecipherFile(c, path, -1), expected);
        if (expected != 0) {
            EXPECT_EQ(textfile::readFailureText(textfile::lastReadFailure(), "data file"), entry.why);
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("large.dat").c_str(), &st), 0);
    // The file is one byte over the reading limit, and its unchanged size shows that neither call
    // rewrote it.
    EXPECT_EQ(st.st_size, static_cast<off_t>(textfile::MostFileBytes) + 1);
}

TEST(CipherFile, EncipherAndDecipherInPlace)
{
    testutil::TempDir dir;
    std::string p = dir.write("lang001.dat", kSample);
    Qelkryptaus c;
    ASSERT_EQ(EncipherFile(c, p), 0);
    std::string enciphered = testutil::readAll(p);
    EXPECT_EQ(enciphered.rfind("QUARNEX-KRYPTING, VERSION 1.0.1\n", 0), 0u);
    // The bracket, the blanks and the equals signs are structure characters, so the start of a
    // group header stays readable while its number and the field text do not.
    EXPECT_NE(enciphered.find("\n[ ==== "), std::string::npos);
    EXPECT_EQ(enciphered.find("C24"), std::string::npos);

    // The header already there stops a second enciphering, which would otherwise need two passes
    // to undo. The result is still 0, so 0 does not mean that the file was changed.
    ASSERT_EQ(EncipherFile(c, p), 0);
    EXPECT_EQ(testutil::readAll(p), enciphered) << "an enciphered file is left alone";

    ASSERT_EQ(DecipherFile(c, p, 5), 0);
    EXPECT_EQ(testutil::readAll(p), enciphered) << "a key other than the header's leaves it alone";

    ASSERT_EQ(DecipherFile(c, p, -1), 0);
    EXPECT_EQ(testutil::readAll(p), kSample);
}

TEST(CipherFile, EmptyFileBecomesAHeaderAndMissingFilesAreSkipped)
{
    testutil::TempDir dir;
    std::string p = dir.write("empty.dat", "");
    Qelkryptaus c;
    EXPECT_EQ(EncipherFile(c, p), 0);
    EXPECT_EQ(testutil::readAll(p), "QUARNEX-KRYPTING, VERSION 1.0.1\n");
    EXPECT_EQ(EncipherFile(c, dir.file("none.dat")), 0);
    EXPECT_EQ(DecipherFile(c, dir.file("none.dat"), -1), 0);
}

TEST(CipherFile, DecipherWithTheHeadersKey)
{
    testutil::TempDir dir;
    Qelkryptaus w;
    w.SetKey(42);
    std::vector<std::string> enc;
    w.EncipherLines({"hello;world"}, enc);
    // The enciphered lines carry no line ends, so they are added here; the file then starts with
    // the header for key 42.
    std::string p = dir.write("k.dat", enc[0] + "\n" + enc[1] + "\n");
    Qelkryptaus c;
    EXPECT_EQ(DecipherFile(c, p, 42), 0);
    EXPECT_EQ(testutil::readAll(p), "hello;world\n");
}

// A file enciphered and deciphered in place comes back byte for byte,
// whatever its line ends, a missing last newline or bytes outside the
// alphabets; the enciphered form keeps them too, behind the header line.
TEST(CipherFile, RoundTripGivesBackEveryByte)
{
    // The case with a zero byte gives its length, 14, because a plain C string would end at that
    // byte.
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"LF lines", "[ ==== 1 ==== ]\nC24;24.0\n"},
        {"CR LF lines", "[ ==== 1 ==== ]\r\nC24;24.0\r\n"},
        {"no last newline", "[ ==== 1 ==== ]\nC24;24.0"},
        {"CR LF and no last newline", "a=1\r\nb=2"},
        {"mixed ends and blank lines", "a\r\n\nb\n\r\nc"},
        {"bytes outside the alphabets", std::string("\x00\x01\x7f\xc3\xa4\xff\t;/=[ \r\n", 14)},
        {"one line", "only"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const std::string p = dir.write("Material001.dat", c.content);
        Qelkryptaus cipher;
        ASSERT_EQ(EncipherFile(cipher, p), 0);
        const std::string enciphered = testutil::readAll(p);
        ASSERT_EQ(enciphered.rfind("QUARNEX-KRYPTING, VERSION 1.0.1\n", 0), 0u);
        // The header's 31 characters and its LF make 32 bytes, also before CR LF content: "a=1",
        // CR LF, "b=2" is 8 bytes and becomes 40.
        EXPECT_EQ(enciphered.size(), c.content.size() + 32);
        Qelkryptaus reader;
        ASSERT_EQ(DecipherFile(reader, p, -1), 0);
        EXPECT_EQ(testutil::readAll(p), c.content);
    }
}

} // namespace
