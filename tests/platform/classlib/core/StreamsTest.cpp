/*
 * Tests the stream classes against one shared set of read, write, seek and gap rules, then each
 * kind's own behaviour: file open modes and errors, whole-content transfers, CopyFrom counts,
 * string reads, string list files, drive-letter paths, resources, and the limits a 32-bit position
 * puts on every operation. The fixture makes a fresh folder per test with mkdtemp and removes it
 * afterwards, and Path names files inside it. CheckCommonRules takes a factory so one sequence
 * runs on each stream kind, and Content rewinds a stream to read all of it.
 */
#include "platform/classlib/Classes.h"
#include "platform/rtl/FileSystem.h"
#include "platform/win/kernel/Resources.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class StreamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array;
        // if it fails, the fatal assert ends SetUp and gtest skips the test body.
        char pattern[] = "/tmp/classlib-streams-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    AnsiString Path(const char* name) const { return AnsiString(dir_ + "/" + name); }

    std::string dir_;
};

// Reads exactly Size() bytes with ReadBuffer, so a stream that yields fewer raises instead of
// giving short text; the position is left at the end.
std::string Content(TStream& s)
{
    std::string out(static_cast<std::size_t>(s.Size()), '\0');
    s.SetPosition(0);
    s.ReadBuffer(out.data(), s.Size());
    return out;
}

// Every stream kind must behave alike for the shared rules.
template <class MakeStream>
void CheckCommonRules(MakeStream make)
{
    TOwned<TStream> s(make());
    EXPECT_EQ(s->Write("hello", 5), 5);
    EXPECT_EQ(s->Position(), 5);
    EXPECT_EQ(s->Size(), 5);

    char buf[8] = {};
    s->SetPosition(1);
    // Read asks for 8 from position 1 but only 5 - 1 = 4 remain, so it returns the short count
    // instead of raising, and 0 once at the end.
    EXPECT_EQ(s->Read(buf, 8), 4);
    EXPECT_EQ(std::string(buf, 4), "ello");
    EXPECT_EQ(s->Read(buf, 8), 0);

    s->SetPosition(2);
    // Unlike Read, ReadBuffer raises when the full count is not there: from position 2 only 3 of
    // the 4 bytes remain.
    EXPECT_THROW(s->ReadBuffer(buf, 4), EReadError);

    // soFromEnd counts from the size, 5 - 2 = 3, and soFromCurrent from there, 3 + 1 = 4; Seek
    // returns the new position.
    EXPECT_EQ(s->Seek(-2, soFromEnd), 3);
    EXPECT_EQ(s->Seek(1, soFromCurrent), 4);
    // Past the end, then a write: the gap reads as zeros.
    s->SetPosition(8);
    // Moving past the end does not grow the stream; the write at 8 does, to 9 bytes.
    EXPECT_EQ(s->Size(), 5);
    s->WriteBuffer("!", 1);
    EXPECT_EQ(Content(*s), std::string("hello\0\0\0!", 9));
    // Overwriting in the middle keeps the tail.
    s->SetPosition(1);
    s->WriteBuffer("EL", 2);
    EXPECT_EQ(Content(*s), std::string("hELlo\0\0\0!", 9));
}

} // namespace

TEST_F(StreamsTest, MemoryStreamFollowsTheCommonRules)
{
    CheckCommonRules([] { return new TMemoryStream(); });
}

TEST_F(StreamsTest, StringStreamFollowsTheCommonRules)
{
    CheckCommonRules([] { return new TStringStream(); });
}

TEST_F(StreamsTest, FileStreamFollowsTheCommonRules)
{
    AnsiString name = Path("common.bin");
    CheckCommonRules([&] { return new TFileStream(name, fmCreate); });
}

TEST_F(StreamsTest, FileStreamModesAndErrors)
{
    AnsiString name = Path("data.bin");
    {
        TFileStream out(name, fmCreate | fmShareExclusive);
        out.WriteBuffer("abc", 3);
    }
    {
        TFileStream in(name, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(in.Size(), 3);
        EXPECT_THROW(in.WriteBuffer("x", 1), EWriteError);
        EXPECT_EQ(in.FileName(), name);
    }
    {
        TFileStream rw(name, fmOpenReadWrite);
        rw.Seek(0, soFromEnd);
        rw.WriteBuffer("d", 1);
    }
    {
        // fmCreate empties the existing 4-byte file; after "abcd" is written again, SetSize(2)
        // cuts it to "ab".
        TFileStream reopened(name, fmCreate);
        EXPECT_EQ(reopened.Size(), 0);
        reopened.WriteBuffer("abcd", 4);
        reopened.SetSize(2);
        EXPECT_EQ(Content(reopened), "ab");
    }
    AnsiString missing = Path("missing.bin");
    // FAIL is reached only if the constructor does not raise; the message must name the path as it
    // was given.
    try {
        TFileStream in(missing, fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + missing);
    }
    // With the folder itself as the name, opening for reading raises EFOpenError and creating
    // raises EFCreateError, so each mode has its own exception type.
    EXPECT_THROW(TFileStream(AnsiString(dir_), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(AnsiString(dir_), fmCreate), EFCreateError);
    AnsiString noFolder = Path("no/such/folder.bin");
    try {
        TFileStream out(noFolder, fmCreate);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + noFolder);
    }
}

TEST_F(StreamsTest, MemoryStreamSizeClearAndWholeContentTransfers)
{
    TMemoryStream m;
    m.WriteBuffer("abcdef", 6);
    // Shrinking below the position pulls it back: after 6 bytes it is at 6, and SetSize(3) brings
    // it to 3; growing to 5 then adds two zero bytes.
    m.SetSize(3);
    EXPECT_EQ(m.Position(), 3);
    m.SetSize(5);
    EXPECT_EQ(Content(m), std::string("abc\0\0", 5));
    EXPECT_EQ(static_cast<const char*>(m.Memory())[1], 'b');

    TStringStream source("0123456789");
    source.SetPosition(7);
    // LoadFromStream takes the whole source from its start, ignoring the source position 7.
    m.LoadFromStream(&source);
    EXPECT_EQ(Content(m), "0123456789");

    TStringStream target;
    m.SaveToStream(&target);
    EXPECT_EQ(target.DataString(), "0123456789");

    AnsiString name = Path("memory.bin");
    m.SaveToFile(name);
    TMemoryStream fromFile;
    fromFile.LoadFromFile(name);
    EXPECT_EQ(Content(fromFile), "0123456789");

    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

TEST_F(StreamsTest, CopyFromCopiesACountOrTheWholeSource)
{
    TStringStream source("abcdefgh");
    source.SetPosition(2);
    TMemoryStream dest;
    // With a positive count CopyFrom starts at the source's position: 3 bytes from position 2 give
    // "cde".
    EXPECT_EQ(dest.CopyFrom(&source, 3), 3);
    EXPECT_EQ(Content(dest), "cde");

    source.SetPosition(6);
    TMemoryStream whole;
    // A count of 0 copies the whole source from its start, ignoring position 6, so all 8 bytes
    // arrive.
    EXPECT_EQ(whole.CopyFrom(&source, 0), 8);
    EXPECT_EQ(Content(whole), "abcdefgh");

    source.SetPosition(6);
    TMemoryStream tooMuch;
    // From position 6 only 2 of the 5 bytes remain, so CopyFrom raises EReadError.
    EXPECT_THROW(tooMuch.CopyFrom(&source, 5), EReadError);
}

TEST_F(StreamsTest, StringStreamReadAndWriteStrings)
{
    TStringStream s(AnsiString("a\0b", 3));
    // The explicit length keeps the embedded NUL; after reading 2 bytes only 1 remains, so asking
    // for 5 gives "b", and WriteString at the end then appends.
    EXPECT_EQ(s.ReadString(2), AnsiString("a\0", 2));
    EXPECT_EQ(s.ReadString(5), "b");
    s.WriteString("cd");
    EXPECT_EQ(s.DataString(), AnsiString("a\0bcd", 5));
}

TEST_F(StreamsTest, StringListFilesRoundTrip)
{
    AnsiString name = Path("lines.txt");
    TStringList list;
    list.SetCommaText("one,two,three");
    list.SaveToFile(name);
    std::ifstream raw(std::string(name.str()), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // Every line, the last one included, ends with CR LF.
    EXPECT_EQ(bytes, "one\r\ntwo\r\nthree\r\n");
    TStringList back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.CommaText(), "one,two,three");
    EXPECT_THROW(back.LoadFromFile(Path("absent.txt")), EFOpenError);
}

TEST_F(StreamsTest, FileStreamTakesWindowsFormPaths)
{
    // Drive letter Q maps to the test folder, so the file lands as sub.bin inside it; the stream
    // closes in its block before Reset and the plain read.
    FileSystem::SetDriveRoot('Q', dir_);
    {
        TFileStream out("Q:\\sub.bin", fmCreate);
        out.WriteBuffer("win", 3);
    }
    FileSystem::Reset();
    std::ifstream raw(dir_ + "/sub.bin", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "win");
}

TEST_F(StreamsTest, ResourceStreamReadsCompiledInData)
{
    // Registered in upper case under the null module; the lookup by "testform" finds it, so names
    // match ignoring case, while the missing-name message repeats the name as passed.
    RegisterResource(nullptr, RT_RCDATA, "TESTFORM", {'o', 'b', 'j'});
    // MAKEINTRESOURCEA(77) registers a numeric id, which is found by passing the integer 77.
    RegisterResource(nullptr, RT_RCDATA, MAKEINTRESOURCEA(77), {1, 2});
    TResourceStream named(nullptr, "testform", RT_RCDATA);
    EXPECT_EQ(Content(named), "obj");
    EXPECT_THROW(named.WriteBuffer("x", 1), EStreamError);
    TResourceStream numbered(nullptr, 77, RT_RCDATA);
    EXPECT_EQ(numbered.Size(), 2);
    try {
        TResourceStream missing(nullptr, "NOSUCH", RT_RCDATA);
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NOSUCH not found");
    }
    EXPECT_THROW(TResourceStream(nullptr, 78, RT_RCDATA), EResNotFound);
    RemoveModuleResources(nullptr);
}

// A memory or string stream holds at most INT_MAX bytes: a write whose end would pass it
// raises before a byte is written, and nothing is allocated on the way.
TEST_F(StreamsTest, WriteEndingPastTheLargestSizeRaisesAndWritesNothing)
{
    std::vector<char> block(4096, 'x');
    // The unary plus turns each captureless lambda into a function pointer, so the braced list has
    // one element type to loop over.
    for (auto make : {+[]() -> TStream* { return new TMemoryStream(); },
                      +[]() -> TStream* { return new TStringStream(); }}) {
        TOwned<TStream> s(make());
        s->WriteBuffer("abc", 3);
        // INT_MAX - 100 + 4096 passes INT_MAX, so Write and WriteBuffer both raise rather than
        // write a short count; size and position stay as they were.
        s->SetPosition(INT_MAX - 100);
        EXPECT_THROW(s->Write(block.data(), 4096), EStreamError);
        EXPECT_THROW(s->WriteBuffer(block.data(), 4096), EStreamError);
        EXPECT_EQ(s->Size(), 3);
        EXPECT_EQ(s->Position(), INT_MAX - 100);
        // INT_MAX - 1 + 2 is one past INT_MAX, the nearest end that must still raise; Content
        // "abc" afterwards shows no zero gap was filled.
        s->SetPosition(INT_MAX - 1);
        EXPECT_THROW(s->Write(block.data(), 2), EStreamError);
        EXPECT_EQ(Content(*s), "abc");
    }
}

// Seeks whose result a 32-bit position cannot hold raise and leave the position alone.
TEST_F(StreamsTest, SeeksPastThePositionRangeRaise)
{
    struct Case {
        int start;
        int offset;
        std::uint16_t origin;
    };
    // Each sum leaves the int range: INT_MAX + 1, INT_MAX - 10 + INT_MAX, -5 + INT_MIN, and size 3
    // + INT_MAX from the end; a start may be negative, as in the third.
    const Case cases[] = {
        {INT_MAX, 1, soFromCurrent},
        {INT_MAX - 10, INT_MAX, soFromCurrent},
        {-5, INT_MIN, soFromCurrent},
        {0, INT_MAX, soFromEnd},
    };
    for (auto make : {+[]() -> TStream* { return new TMemoryStream(); },
                      +[]() -> TStream* { return new TStringStream(); }}) {
        for (const Case& c : cases) {
            TOwned<TStream> s(make());
            s->WriteBuffer("abc", 3);
            s->SetPosition(c.start);
            EXPECT_THROW(s->Seek(c.offset, c.origin), EStreamError) << c.start << " " << c.offset;
            EXPECT_EQ(s->Position(), c.start);
        }
        TOwned<TStream> s(make());
        s->SetPosition(INT_MAX);
        // Sums that stay in range still work at the edges, and an absolute seek to INT_MIN is
        // taken as given.
        EXPECT_EQ(s->Seek(-1, soFromCurrent), INT_MAX - 1);
        EXPECT_EQ(s->Seek(INT_MIN, soFromBeginning), INT_MIN);
    }
}

// A file larger than a 32-bit position can reach: its size cannot be told, and neither reads
// nor writes move the position past INT_MAX.
TEST_F(StreamsTest, FileStreamKeepsItsPositionWithinTheRange)
{
    AnsiString name = Path("sparse.bin");
    {
        TFileStream out(name, fmCreate);
        // 3LL << 30 is 3221225472 bytes, above INT_MAX (2147483647); ftruncate through the
        // stream's descriptor grows the file without writing data.
        ASSERT_EQ(::ftruncate(out.Handle(), 3LL << 30), 0);
    }
    TFileStream f(name, fmOpenReadWrite);
    // That size does not fit an int, so Size and a seek from the end both raise while the position
    // at 0 can still be read.
    EXPECT_THROW(f.Size(), EStreamError);
    EXPECT_EQ(f.Position(), 0);
    EXPECT_THROW(f.Seek(0, soFromEnd), EStreamError);
    EXPECT_EQ(f.Seek(INT_MAX - 2, soFromBeginning), INT_MAX - 2);
    EXPECT_THROW(f.Seek(3, soFromCurrent), EStreamError);
    char buffer[16] = {};
    // Read stops at INT_MAX though the file goes on: from INT_MAX - 2 it returns 2 bytes, then 0.
    EXPECT_EQ(f.Read(buffer, 16), 2);
    EXPECT_EQ(f.Position(), INT_MAX);
    EXPECT_EQ(f.Read(buffer, 16), 0);
    f.SetPosition(INT_MAX - 1);
    // WriteBuffer reaches INT_MAX after one byte and raises for the other 3, leaving the position
    // one byte further on.
    EXPECT_THROW(f.WriteBuffer("abcd", 4), EWriteError);
    EXPECT_EQ(f.Position(), INT_MAX);
}

TEST_F(StreamsTest, CopyFromANegativeCountRaisesAndCopiesNothing)
{
    TStringStream source("abcdefgh");
    TMemoryStream dest;
    // Neither count reads anything: the source stays at position 0 and dest stays empty.
    EXPECT_THROW(dest.CopyFrom(&source, -1), EReadError);
    EXPECT_THROW(dest.CopyFrom(&source, INT_MIN), EReadError);
    EXPECT_EQ(dest.Size(), 0);
    EXPECT_EQ(source.Position(), 0);
}

// A count far beyond what the stream holds allocates only what is there.
TEST_F(StreamsTest, StringStreamReadStringTakesOnlyWhatIsThere)
{
    TStringStream s("abcdef");
    s.SetPosition(4);
    EXPECT_EQ(s.ReadString(INT_MAX), "ef");
    // Positions before the start or at INT_MAX hold no bytes, so each read returns empty text.
    s.SetPosition(-3);
    EXPECT_EQ(s.ReadString(INT_MAX), "");
    s.SetPosition(INT_MAX);
    EXPECT_EQ(s.ReadString(INT_MAX), "");
}
