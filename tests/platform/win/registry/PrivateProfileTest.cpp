/*
 * Tests the private-profile calls (GetPrivateProfileString, GetPrivateProfileInt,
 * GetPrivateProfileSection, GetPrivateProfileSectionNames and WritePrivateProfileString) against
 * INI files on a temporary folder mapped as drive C. The fixture gives every test an empty tree
 * with WINDOWS and data folders, and removes it afterwards. Put and Get read and write raw bytes
 * beside the profile code, so a test can seed files with LF endings or odd bytes and check the
 * exact CRLF text the writer produces. Read and List wrap GetPrivateProfileString for a single
 * value and for the NUL-separated lists of sections or keys.
 */
#include "platform/win/registry/PrivateProfile.h"

#include "platform/rtl/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Drive C lies in a temporary folder, so the Windows folder is <temp>/WINDOWS.
class PrivateProfile : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array. Once C is
    // mapped to root_, "C:\\WINDOWS" names the WINDOWS folder made just above.
    void SetUp() override
    {
        char pattern[] = "/tmp/vendaro-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        std::filesystem::create_directory(root_ + "/WINDOWS");
        std::filesystem::create_directory(root_ + "/data");
        FileSystem::SetDriveRoot('C', root_);
        FileSystem::SetWindowsFolder("C:\\WINDOWS");
    }
    void TearDown() override
    {
        // The drive mapping is undone before the folder it points at is deleted.
        FileSystem::Reset();
        std::filesystem::remove_all(root_);
    }

    void Put(const std::string& relative, const std::string& content)
    {
        // Binary mode keeps "\n" as a single LF, so seeded files really hold LF endings. The
        // temporary stream is flushed and closed at the end of the statement, before the profile
        // code reads the file.
        std::ofstream(root_ + "/" + relative, std::ios::binary) << content;
    }
    std::string Get(const std::string& relative)
    {
        std::ifstream in(root_ + "/" + relative, std::ios::binary);
        // Reads every byte, so the CRLF pairs written by the profile code can be compared exactly.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string Read(const char* section, const char* key, const char* fallback, const char* file)
    {
        char buffer[256];
        // The string is built from the returned length, which excludes the terminating NUL, so
        // embedded bytes and truncated values compare as returned. The 256-byte buffer holds
        // values of up to 255 characters.
        const DWORD length = GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, file);
        return std::string(buffer, length);
    }
    static std::vector<std::string> List(const char* section, const char* file, DWORD size = 256)
    {
        std::vector<char> buffer(size);
        // A null key asks for the keys of the section, and a null section for the section names.
        // Either way the answer is NUL-ended names followed by one more NUL, and the returned
        // length leaves out that last NUL.
        const DWORD length = GetPrivateProfileString(section, nullptr, "", buffer.data(), size, file);
        std::vector<std::string> items;
        // Walks the names one C string at a time: for "Main\0Bytes\0" (length 11), "Main" is read
        // at 0 and at becomes 5, then "Bytes" is read at 5 and at becomes 11, which ends the loop.
        for (DWORD at = 0; at < length;) {
            items.emplace_back(buffer.data() + at);
            at += static_cast<DWORD>(items.back().size()) + 1;
        }
        return items;
    }

    std::string root_;
};

// A bare file name goes to the Windows folder, while a full path is used as given. Reads match
// file names and folders ignoring case.
TEST_F(PrivateProfile, BareNamesLieInTheWindowsFolder)
{
    ASSERT_TRUE(WritePrivateProfileString("Main", "Key", "win", "APP.INI"));
    ASSERT_TRUE(WritePrivateProfileString("Main", "Key", "data", "C:\\data\\APP.INI"));
    // A new file gets its header and its key line, each ended with CRLF.
    EXPECT_EQ(Get("WINDOWS/APP.INI"), "[Main]\r\nKey=win\r\n");
    EXPECT_EQ(Get("data/APP.INI"), "[Main]\r\nKey=data\r\n");
    EXPECT_EQ(Read("Main", "Key", "", "app.ini"), "win");
    EXPECT_EQ(Read("Main", "Key", "", "C:\\DATA\\app.ini"), "data");
}

TEST_F(PrivateProfile, ReadingFollowsTheProfileRules)
{
    // Uses LF endings, except for the Bytes section, which uses CRLF and holds bytes above 0x7F.
    Put("WINDOWS/R.INI", "top=ignored\n[ Main ]\n  Name  =  Rossi  \nQuoted=\"  spaced  \"\nSingle='x'\n"
                         "Half=\"open\nInner=a\"b\"\nBare\n;Comment=no\nName=second\n[Main]\nOther=dup\n"
                         "[Bytes]\r\nHigh=caff\xE8\x01\r\nEmpty=\r\n");
    struct Case { const char* section; const char* key; const char* expected; };
    // Sections and keys match ignoring case, with blanks trimmed around names and values. One
    // matching pair of double or single quotes is stripped, while an unmatched quote or an inner
    // quote stays. A line without "=", a ";" comment and a key before any header are never found.
    // Only the first [Main] is searched, so Other (in the second copy) is missing and Name gives
    // the first value, "Rossi".
    const Case cases[] = {
        {"main", "NAME", "Rossi"},       {"MAIN", "quoted", "  spaced  "}, {"Main", "Single", "x"},
        {"Main", "Half", "\"open"},      {"Main", "Inner", "a\"b\""},     {"Main", "Bare", "<none>"},
        {"Main", ";Comment", "<none>"},  {"Main", "Other", "<none>"},     {"Bytes", "High", "caff\xE8\x01"},
        {"Bytes", "Empty", ""},          {"Nowhere", "Name", "<none>"},   {"Main", "top", "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.section, c.key, "<none>", "R.INI"), c.expected) << c.key;
    // The fallback comes back untrimmed.
    EXPECT_EQ(Read("Main", "Missing", " keeps blanks ", "R.INI"), " keeps blanks ");
    // Every header is listed, duplicates included.
    EXPECT_EQ(List(nullptr, "R.INI"), (std::vector<std::string>{"Main", "Main", "Bytes"}));
    // Only the keys of the first matching section are listed, in file order and with the repeated
    // Name. Bare and the comment line hold no key.
    EXPECT_EQ(List("main", "R.INI"), (std::vector<std::string>{"Name", "Quoted", "Single", "Half", "Inner", "Name"}));
}

// A missing file reads as empty: the fallback is returned (an empty string for a null fallback),
// and the integer default is returned. Deleting a key or a section of a missing file succeeds
// without creating the file. Writing into a folder that does not exist fails.
TEST_F(PrivateProfile, MissingFileReadsAsEmpty)
{
    EXPECT_EQ(Read("Main", "Key", "fallback", "NONE.INI"), "fallback");
    EXPECT_EQ(Read("Main", "Key", nullptr, "NONE.INI"), "");
    EXPECT_TRUE(List(nullptr, "NONE.INI").empty());
    EXPECT_EQ(GetPrivateProfileInt("Main", "Key", 42, "NONE.INI"), 42u);
    EXPECT_TRUE(WritePrivateProfileString("Main", "Key", nullptr, "NONE.INI"));
    EXPECT_TRUE(WritePrivateProfileString("Main", nullptr, nullptr, "NONE.INI"));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/WINDOWS/NONE.INI"));
    EXPECT_FALSE(WritePrivateProfileString("Main", "Key", "v", "C:\\nofolder\\X.INI"));
}

// Rewriting keeps the comment and blank lines and turns every line ending into CRLF. A changed
// value stays in place, a new key follows the last key line of its section (before the blank
// line), and a new section goes at the end after a blank line.
TEST_F(PrivateProfile, WritingKeepsOtherLinesAndEndsLinesWithCrLf)
{
    Put("WINDOWS/W.INI", "; settings\n[One]\nA=1\n\n[Two]\nB=2\n");
    ASSERT_TRUE(WritePrivateProfileString("one", "a", "changed", "W.INI"));
    ASSERT_TRUE(WritePrivateProfileString("ONE", "New", "added", "W.INI"));
    ASSERT_TRUE(WritePrivateProfileString("Three", "C", "3", "W.INI"));
    EXPECT_EQ(Get("WINDOWS/W.INI"),
              "; settings\r\n[One]\r\nA=changed\r\nNew=added\r\n\r\n[Two]\r\nB=2\r\n\r\n[Three]\r\nC=3\r\n");
    // Erasing Two removes its header and its lines up to the next header. Of the two blank lines
    // that stood around it, only one is left.
    ASSERT_TRUE(WritePrivateProfileString("Two", nullptr, nullptr, "W.INI"));
    ASSERT_TRUE(WritePrivateProfileString("One", "A", nullptr, "W.INI"));
    EXPECT_EQ(Get("WINDOWS/W.INI"), "; settings\r\n[One]\r\nNew=added\r\n\r\n[Three]\r\nC=3\r\n");
    // A call with null section, key and value still succeeds, but a key without a section is
    // refused.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "W.INI"));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "A", "x", "W.INI"));
}

// The key matches ignoring case and surrounding blanks, so " flag = 2" goes together with Flag=1.
TEST_F(PrivateProfile, DeletingAKeyRemovesEveryLineOfIt)
{
    // Only the section found first is looked at, so its twin keeps its line.
    Put("WINDOWS/D.INI", "[Main]\nFlag=1\nOther=x\n flag = 2\n[Main]\nFlag=3\n");
    ASSERT_TRUE(WritePrivateProfileString("Main", "FLAG", nullptr, "D.INI"));
    EXPECT_EQ(Read("Main", "Flag", "<none>", "D.INI"), "<none>");
    EXPECT_EQ(Get("WINDOWS/D.INI"), "[Main]\r\nOther=x\r\n[Main]\r\nFlag=3\r\n");
}

// Every copy matching by case-insensitive, trimmed name is erased. A later write then creates one
// fresh section holding only File0.
TEST_F(PrivateProfile, ErasingASectionRemovesEveryCopyOfIt)
{
    Put("WINDOWS/E.INI", "[Files]\nFile0=old0\n[Other]\nA=1\n[ files ]\nFile0=dup0\nFile1=dup1\n[FILES]\nFile2=dup2\n");
    ASSERT_TRUE(WritePrivateProfileString("Files", nullptr, nullptr, "E.INI"));
    EXPECT_EQ(Get("WINDOWS/E.INI"), "[Other]\r\nA=1\r\n");
    EXPECT_EQ(Read("Files", "File1", "<none>", "E.INI"), "<none>");
    ASSERT_TRUE(WritePrivateProfileString("Files", "File0", "new0", "E.INI"));
    EXPECT_EQ(List("Files", "E.INI"), (std::vector<std::string>{"File0"}));
}

TEST_F(PrivateProfile, ErasingASectionOfManyCopiesTakesOnePass)
{
    // A damaged or much merged file: erasing copy after copy, each from the start of the
    // lines, would take minutes here.
    constexpr int kCopies = 40000;
    std::string content;
    for (int i = 0; i < kCopies; ++i) content += "[Files]\r\nFile0=dup\r\n;note\r\n\r\n";
    content += "[Other]\r\nA=1\r\n";
    Put("WINDOWS/M.INI", content);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WritePrivateProfileString("Files", nullptr, nullptr, "M.INI"));
    // The bound holds only if the erase handles all the copies in a single sweep over the lines.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(Get("WINDOWS/M.INI"), "[Other]\r\nA=1\r\n");
}

// Refused writes: a value with CR or LF; a section name holding "]" or a line break; a key holding
// "=" or CR; a key that, after blanks (space or tab), starts with "[" or ";". None of them may
// touch the file, as the check after the loop shows.
TEST_F(PrivateProfile, WritesThatWouldBreakTheFileAreRefused)
{
    Put("WINDOWS/S.INI", "[Main]\r\nA=1\r\n");
    struct Case { const char* section; const char* key; const char* value; };
    const Case cases[] = {
        {"Main", "A", "1\r\n[Evil]"}, {"Main", "A", "line\nbreak"}, {"Ma]in", "A", "x"}, {"Main\n", "A", "x"},
        {"Main", "A=B", "x"},         {"Main", "[A", "x"},           {"Main", " ;A", "x"}, {"Main", "A\r", "x"},
        {"Ma\nin", nullptr, nullptr}, {"Main", "\t[A", "x"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "S.INI")) << c.section << c.key;
    EXPECT_EQ(Get("WINDOWS/S.INI"), "[Main]\r\nA=1\r\n");
}

TEST_F(PrivateProfile, KeysLedByControlBytesAreWrittenAsTheyAreRead)
{
    // Only blanks come before the ";" of a comment or the "[" of a header; a line led by
    // another control byte holds a key, and that key can be written back.
    Put("WINDOWS/K.INI", "[Main]\r\n\x01;Sky=1\r\n\x1F [Grass=2\r\n");
    const std::vector<std::string> keys{"\x01;Sky", "\x1F [Grass"};
    EXPECT_EQ(List("Main", "K.INI"), keys);
    for (const std::string& key : keys) {
        ASSERT_TRUE(WritePrivateProfileString("Main", key.c_str(), "new", "K.INI")) << key;
        EXPECT_EQ(Read("Main", key.c_str(), "", "K.INI"), "new") << key;
    }
    // A new key led by another control byte before "[" is accepted too, and it is appended after
    // the existing keys.
    ASSERT_TRUE(WritePrivateProfileString("Main", "\x0B[Sea", "3", "K.INI"));
    EXPECT_EQ(Get("WINDOWS/K.INI"), "[Main]\r\n\x01;Sky=new\r\n\x1F [Grass=new\r\n\x0B[Sea=3\r\n");
    EXPECT_EQ(List("Main", "K.INI"), (std::vector<std::string>{"\x01;Sky", "\x1F [Grass", "\x0B[Sea"}));
}

// A value longer than the buffer is cut to size-1 characters plus a NUL, so size 4 gives "abc" and
// returns 3. A size of 0 returns 0.
TEST_F(PrivateProfile, BuffersAreFilledAsTheOriginalFillsThem)
{
    Put("WINDOWS/B.INI", "[Alpha]\nKey=abcdef\n[Beta]\n[Gamma]\n");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("Alpha", "Key", "", buffer, 4, "B.INI"), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(GetPrivateProfileString("Alpha", "Key", "", buffer, 0, "B.INI"), 0u);
    // "Alpha\0Beta\0Gamma\0\0" needs 18; 12 cuts "Gamma" and ends in two NULs.
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 12, "B.INI"), 10u);
    EXPECT_EQ(std::string(buffer, 12), std::string("Alpha\0Beta\0\0\0", 12));
    // With 16 bytes, "Alpha\0Beta\0" takes 11, "Gam\0" 4 and the closing NUL 1. As with 12, the
    // returned length is the size minus 2: here 14.
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, "B.INI"), 14u);
    EXPECT_EQ(std::string(buffer, 16), std::string("Alpha\0Beta\0Gam\0\0", 16));
}

TEST_F(PrivateProfile, ANameEndsAtItsFirstNulBeforeItsBlanksAreTrimmed)
{
    // Names are handed out as C strings: the name found by listing is the one looked up.
    Put("WINDOWS/Z.INI", std::string("[Main\t\0x]\nShad\t\0\0junk=2\n", 24));
    char buffer[32] = {};
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, "Z.INI"), 5u);
    EXPECT_STREQ(buffer, "Main");
    EXPECT_EQ(GetPrivateProfileString("Main", nullptr, "", buffer, sizeof buffer, "Z.INI"), 5u);
    EXPECT_STREQ(buffer, "Shad");
    EXPECT_EQ(GetPrivateProfileString("Main", "Shad", "", buffer, sizeof buffer, "Z.INI"), 1u);
    EXPECT_STREQ(buffer, "2");
}

TEST_F(PrivateProfile, SectionLines)
{
    Put("WINDOWS/L.INI", "[Colors]\n ColorA = FFFFFF \n;note\nColorB=\"q\"\nnoequals\n[Next]\nX=1\n");
    char buffer[64];
    // Section lines come back as "key=value" with blanks trimmed around both parts, while quotes
    // are kept. The comment and the line without "=" are dropped. The length is 25 (14 + 11), and
    // length + 1 takes in the closing NUL.
    const DWORD length = GetPrivateProfileSection("colors", buffer, sizeof buffer, "L.INI");
    EXPECT_EQ(std::string(buffer, length + 1), std::string("ColorA=FFFFFF\0ColorB=\"q\"\0\0", 26));
    // A missing section returns 0 and still writes a NUL into the buffer.
    EXPECT_EQ(GetPrivateProfileSection("none", buffer, sizeof buffer, "L.INI"), 0u);
    EXPECT_EQ(buffer[0], '\0');
}

// Leading digits are read after trimming and unquoting. "-7" wraps to the UINT of -7, parsing
// stops at "abc", and no digits gives 0. An empty value gives 0, not the default; only a missing
// key gives 99.
TEST_F(PrivateProfile, IntegerValues)
{
    Put("WINDOWS/I.INI", "[N]\na=123\nb= -7 \nc=12abc\nd=abc\ne=\"55\"\nf=\n");
    struct Case { const char* key; UINT expected; };
    const Case cases[] = {{"a", 123}, {"b", static_cast<UINT>(-7)}, {"c", 12}, {"d", 0}, {"e", 55}, {"f", 0},
                          {"missing", 99}};
    for (const auto& c : cases) EXPECT_EQ(GetPrivateProfileInt("N", c.key, 99, "I.INI"), c.expected) << c.key;
}

TEST_F(PrivateProfile, EightBitValuesRoundTrip)
{
    const std::string value = "\x01\x7F\x80\xA0\xE9\xFF;[x]=y";
    ASSERT_TRUE(WritePrivateProfileString("Bytes", "Value", value.c_str(), "E.INI"));
    EXPECT_EQ(Read("Bytes", "Value", "", "E.INI"), value);
}

} // namespace
