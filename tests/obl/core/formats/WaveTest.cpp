/*
 * Tests the wave sound format: header info from a stream or file, TOBLWave loading, holding,
 * assigning and saving an image, the field written by stWriteWave and read by stReadWave in plain
 * and compressed forms, and the Data property streamed through a form. Helpers build a RIFF WAVE
 * image byte by byte from a WaveLayout and read back the bytes a wave holds. Refused or truncated
 * input must leave the held sound and its change count as they were. A compressed field must stop
 * at the first block past what the image's RIFF header claims, plus the allowance a wave may hold
 * past it.
 */
#include "obl/core/formats/oblwave.h"

#include "obl/core/formats/Oblstreamutils.h"

#include "tests/obl/core/formats/ByteFixtures.h"
#include "tests/support/NotifyCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Low byte first.
void Put16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

// Little-endian: the low 16 bits, then the high 16 bits.
void Put32(Bytes& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Copies exactly four characters, with no terminator, so the tag must have at least four.
void PutTag(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(tag[i]));
}

// Defaults are PCM stereo, 22050 Hz, 16 bits; samples counts data bytes rather than frames, and
// firstChunk lets a test put another tag where the format chunk belongs.
struct WaveLayout {
    unsigned formatTag = 1;
    unsigned channels = 2;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    const char* firstChunk = "fmt ";
    std::size_t samples = 6;
};

// A complete RIFF WAVE image: format chunk first, then the data chunk.
Bytes WaveImage(const WaveLayout& w = {})
{
    Bytes out;
    PutTag(out, "RIFF");
    // RIFF length is everything after its own field: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk header, so 36 plus the data. The image is 44 + samples bytes, and the
    // length is size - 8.
    Put32(out, static_cast<std::uint32_t>(36 + w.samples));
    PutTag(out, "WAVE");
    PutTag(out, w.firstChunk);
    Put32(out, 16);
    Put16(out, w.formatTag);
    Put16(out, w.channels);
    Put32(out, w.rate);
    // Byte rate and block align: 22050 * 2 * 16 / 8 = 88200, and 2 * 16 / 8 = 4.
    Put32(out, w.rate * w.channels * w.bits / 8);
    Put16(out, w.channels * w.bits / 8);
    Put16(out, w.bits);
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(w.samples));
    // Data bytes are i*7, truncated to a byte, so a shifted or dropped byte would show.
    for (std::size_t i = 0; i < w.samples; ++i) out.push_back(static_cast<BYTE>(i * 7));
    return out;
}

// An empty vector when no stream is held.
Bytes Held(TOBLWave& wave) { return wave.Stream() ? Content(*wave.Stream()) : Bytes{}; }

// Loads the image from a memory stream positioned at its start.
void Load(TOBLWave& wave, const Bytes& image)
{
    TMemoryStream stream;
    Fill(stream, image);
    wave.LoadFromStream(&stream);
}

} // namespace

// Channels 1 and 2 map to mono and stereo and any other count to unknown; format tag 1 is PCM and
// any other tag is unknown.
TEST(WaveInfo, ReadsTheFormatChunk)
{
    const struct {
        const char* name;
        WaveLayout layout;
        TOBLChannelMode mode;
        TOBLWaveFormat format;
    } cases[] = {
        {"PCM stereo", {1, 2, 22050, 16}, TOBLChannelMode::cmStereo, TOBLWaveFormat::wfPCM},
        {"PCM mono", {1, 1, 8000, 8}, TOBLChannelMode::cmMono, TOBLWaveFormat::wfPCM},
        {"PCM three channels", {1, 3, 44100, 16}, TOBLChannelMode::cmUnknown, TOBLWaveFormat::wfPCM},
        {"ADPCM", {2, 1, 11025, 4}, TOBLChannelMode::cmMono, TOBLWaveFormat::wfUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream stream;
        const Bytes image = WaveImage(c.layout);
        Fill(stream, image);
        stream.SetPosition(0);
        TOBLWaveInfo info;
        EXPECT_TRUE(OBLGetWaveStreamInfo(&stream, info));
        // The info read leaves the stream at its start.
        EXPECT_EQ(stream.Position(), 0);
        EXPECT_EQ(info.RiffSize, image.size() - 8);
        EXPECT_EQ(info.SampleRate, c.layout.rate);
        EXPECT_EQ(info.ChannelMode, c.mode);
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.Bits, c.layout.bits);
    }
}

TEST(WaveInfo, ForeignHeadersAreRefused)
{
    Bytes notRiff = WaveImage();
    notRiff[0] = 'X';
    Bytes notWave = WaveImage();
    notWave[8] = 'A';
    const Bytes listFirst = WaveImage({1, 2, 22050, 16, "LIST"});
    for (const Bytes& image : {notRiff, notWave, listFirst}) {
        TMemoryStream stream;
        Fill(stream, image);
        // Starting at 12 still ends at 0, so the stream is rewound to its start, not to where it
        // was.
        stream.SetPosition(12);
        TOBLWaveInfo info;
        EXPECT_FALSE(OBLGetWaveStreamInfo(&stream, info));
        EXPECT_EQ(stream.Position(), 0);
    }
    TMemoryStream empty;
    TOBLWaveInfo info;
    // An empty stream and a null stream both give false, without an exception.
    EXPECT_FALSE(OBLGetWaveStreamInfo(&empty, info));
    EXPECT_FALSE(OBLGetWaveStreamInfo(nullptr, info));
}

TEST(WaveInfo, HeaderEndingAfterBlockAlignPassesWithoutBits)
{
    // 34 bytes end just after block align at offsets 32-33, so the bits field at 34 is missing and
    // reads as 0.
    const Bytes full = WaveImage();
    TMemoryStream stream;
    Fill(stream, Bytes(full.begin(), full.begin() + 34));
    TOBLWaveInfo info;
    EXPECT_TRUE(OBLGetWaveStreamInfo(&stream, info));
    EXPECT_EQ(info.Bits, 0);
    EXPECT_EQ(info.SampleRate, 22050u);
}

TEST(WaveInfo, HeaderCutShortRaisesWithTheFixedText)
{
    const Bytes full = WaveImage();
    // Cuts inside the tags, the lengths or the format fields all throw, and the message is the
    // fixed text with its %s left in place.
    for (const std::size_t cut : {std::size_t{3}, std::size_t{10}, std::size_t{20}, std::size_t{33}}) {
        SCOPED_TRACE(cut);
        TMemoryStream stream;
        Fill(stream, Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
        TOBLWaveInfo info;
        try {
            OBLGetWaveStreamInfo(&stream, info);
            ADD_FAILURE() << "no exception";
        } catch (const EErrorCheckingWave& e) {
            EXPECT_EQ(e.Message(), "GetWaveData: Cannot open file %s");
        }
    }
}

TEST(Wave, EmptyUntilAWaveIsLoaded)
{
    TOBLWave wave;
    EXPECT_TRUE(wave.GetEmpty());
    EXPECT_EQ(wave.GetSize(), 0);
    EXPECT_EQ(wave.GetSampleRate(), 0u);
    EXPECT_EQ(wave.GetChannelMode(), TOBLChannelMode::cmUnknown);
    EXPECT_EQ(wave.GetFormat(), TOBLWaveFormat::wfUnknown);
    EXPECT_EQ(wave.Stream(), nullptr);
    const Bytes image = WaveImage({1, 1, 11025, 8});
    Load(wave, image);
    EXPECT_FALSE(wave.GetEmpty());
    // The size is the whole image, headers included.
    EXPECT_EQ(wave.GetSize(), static_cast<int>(image.size()));
    EXPECT_EQ(wave.GetSampleRate(), 11025u);
    EXPECT_EQ(wave.GetChannelMode(), TOBLChannelMode::cmMono);
    EXPECT_EQ(wave.GetBits(), 8);
    EXPECT_EQ(Held(wave), image);
}

TEST(Wave, LoadingDataThatIsNoWaveKeepsTheSound)
{
    TOBLWave wave;
    NotifyCounter changes;
    wave.SetOnChange(TNotifyEvent(&changes, &NotifyCounter::Changed));
    const Bytes image = WaveImage();
    Load(wave, image);
    EXPECT_EQ(changes.count, 1);
    TMemoryStream stream;
    // A data chunk where the format chunk belongs is not taken as a wave: the stream is read to
    // its end, but the old image and the change count stay.
    Fill(stream, WaveImage({1, 2, 22050, 16, "data"}));
    wave.LoadFromStream(&stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(Held(wave), image);
    EXPECT_EQ(changes.count, 1);
}

TEST(Wave, LoadingFromAnEmptyStreamClearsTheSound)
{
    TOBLWave wave;
    Load(wave, WaveImage());
    // An empty stream leaves no stream held at all.
    Load(wave, {});
    EXPECT_TRUE(wave.GetEmpty());
    EXPECT_EQ(wave.Stream(), nullptr);
}

TEST(Wave, LoadingReadsOnlyTheRestOfTheStream)
{
    const Bytes image = WaveImage();
    TMemoryStream stream;
    Fill(stream, Bytes{1, 2, 3} + image);
    // Loading takes only the bytes from the current position on, and the held copy is rewound.
    stream.SetPosition(3);
    TOBLWave wave;
    wave.LoadFromStream(&stream);
    EXPECT_EQ(Held(wave), image);
    EXPECT_EQ(wave.Stream()->Position(), 0);
}

TEST(Wave, TruncatedHeaderRaisesAndKeepsTheSound)
{
    TOBLWave wave;
    const Bytes image = WaveImage();
    Load(wave, image);
    EXPECT_THROW(Load(wave, Bytes(image.begin(), image.begin() + 20)), EErrorCheckingWave);
    EXPECT_EQ(Held(wave), image);
}

TEST(Wave, PlainSizedFormRoundTripsAndChecksItsCount)
{
    TOBLWave wave;
    const Bytes image = WaveImage();
    Load(wave, image);
    TMemoryStream stream;
    stWriteWave(&stream, &wave, false);
    // The plain form is a 4-byte count followed by the image.
    EXPECT_EQ(Content(stream), Int32(static_cast<int>(image.size())) + image);
    stream.SetPosition(0);
    TOBLWave back;
    stReadWave(&stream, &back, false);
    EXPECT_EQ(Held(back), image);

    // A negative count, or one past the bytes that follow, is a read error that keeps the held
    // image.
    for (const int count : {-1, -100000, static_cast<int>(image.size()) + 1}) {
        SCOPED_TRACE(count);
        Fill(stream, Int32(count) + image);
        EXPECT_THROW(back.LoadFromStreamEx(&stream), EReadError);
        EXPECT_EQ(Held(back), image);
    }
}

TEST(Wave, CompressedFormRoundTrips)
{
    TOBLWave wave;
    // 70000 data bytes span several compression chunks; the field must equal SaveCompressedStream
    // of the raw image.
    const Bytes image = WaveImage({1, 2, 44100, 16, "fmt ", 70000});
    Load(wave, image);
    TMemoryStream stream;
    stWriteWave(&stream, &wave, true);
    TMemoryStream expected, raw;
    Fill(raw, image);
    SaveCompressedStream(&raw, &expected, static_cast<int>(image.size()));
    EXPECT_EQ(Content(stream), Content(expected));
    stream.SetPosition(0);
    TOBLWave back;
    stReadWave(&stream, &back, true);
    EXPECT_EQ(Held(back), image);
}

TEST(Wave, DataPropertyIsWrittenOnceAStreamIsHeld)
{
    TOBLWave wave;
    TMemoryStream data;
    wave.WriteData(&data);
    // Saving an empty wave gives it an empty stream: N = 0 from then on.
    EXPECT_EQ(Content(data), Int32(0));
    ASSERT_NE(wave.Stream(), nullptr);
    EXPECT_TRUE(wave.GetEmpty());

    TOBLWave other;
    const Bytes image = WaveImage();
    Load(other, image);
    data.SetPosition(0);
    // The zero count leaves the held image unchanged.
    other.ReadData(&data); // N = 0: unchanged
    EXPECT_EQ(Held(other), image);

    Fill(data, Int32(static_cast<int>(image.size())) + image);
    wave.ReadData(&data);
    EXPECT_EQ(Held(wave), image);
    TMemoryStream again;
    wave.WriteData(&again);
    EXPECT_EQ(Content(again), Int32(static_cast<int>(image.size())) + image);
}

TEST(Wave, RawFileRoundTrip)
{
    // The folder is named by process id, so concurrent runs do not share a file.
    const auto folder = std::filesystem::temp_directory_path() / ("oblwave-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const AnsiString file = (folder / "ding.wav").string();
    TOBLWave wave;
    const Bytes image = WaveImage({1, 1, 8000, 8, "fmt ", 33});
    Load(wave, image);
    wave.SaveToFile(file);
    EXPECT_EQ(std::filesystem::file_size(file.str()), image.size());
    TOBLWave back(file);
    EXPECT_EQ(Held(back), image);
    TOBLWaveInfo info;
    EXPECT_TRUE(OBLGetWaveFileInfo(file, info));
    EXPECT_EQ(info.SampleRate, 8000u);
    // A missing file gives false from the info call and EFOpenError from loading.
    EXPECT_FALSE(OBLGetWaveFileInfo((folder / "none.wav").string(), info));
    EXPECT_THROW(back.LoadFromFile((folder / "none.wav").string()), EFOpenError);
    std::filesystem::remove_all(folder);
}

TEST(Wave, AssignCopiesTheImage)
{
    TOBLWave source, target;
    const Bytes image = WaveImage();
    Load(source, image);
    // The source is moved off its start to show that Assign rewinds both streams.
    source.Stream()->SetPosition(5);
    NotifyCounter changes;
    target.SetOnChange(TNotifyEvent(&changes, &NotifyCounter::Changed));
    // Copies into a separate stream and fires exactly one change.
    target.Assign(&source);
    EXPECT_EQ(Held(target), image);
    EXPECT_NE(target.Stream(), source.Stream());
    EXPECT_EQ(source.Stream()->Position(), 0);
    EXPECT_EQ(target.Stream()->Position(), 0);
    EXPECT_EQ(changes.count, 1);

    target.Assign(&target);
    EXPECT_EQ(Held(target), image);

    TOBLWave empty;
    // An empty source leaves an empty stream held, while a null source leaves none.
    target.Assign(&empty);
    EXPECT_TRUE(target.GetEmpty());
    ASSERT_NE(target.Stream(), nullptr);
    EXPECT_EQ(target.Stream()->Size(), 0);

    target.Assign(nullptr);
    EXPECT_EQ(target.Stream(), nullptr);

    TStringList foreign;
    // A non-wave source raises EConvertError.
    EXPECT_THROW(target.Assign(&foreign), EConvertError);
}

namespace {

// Publishes a wave as a property so the form writer streams its Data; SetWave copies through
// Assign and keeps the holder's own wave.
class TWaveHolder : public TComponent {
    VENDARO_CLASS(TWaveHolder, TComponent)
public:
    explicit TWaveHolder(TComponent* owner) : TComponent(owner) {}
    TOBLWave* Wave() const { return wave_.get(); }
    void SetWave(TOBLWave* value) { wave_->Assign(value); }
    static void Publish(TClassBuilder<TWaveHolder>& c) { c.Property("Wave", &TWaveHolder::Wave, &TWaveHolder::SetWave); }

private:
    std::unique_ptr<TOBLWave> wave_ = std::make_unique<TOBLWave>();
};

// Writes the holder as a root component and returns the text form.
AnsiString FormText(TWaveHolder& holder)
{
    TStringStream text;
    TWriter writer(&text);
    writer.WriteRootComponent(&holder);
    return text.DataString();
}

// Upper-case hex, high nibble first, two digits per byte, to match the binary property text.
std::string HexOf(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const BYTE b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace

TEST(WaveDataProperty, WrittenAsSizeAndImageAndReadBack)
{
    TWaveHolder holder(nullptr);
    holder.SetName("Holder");
    const Bytes image = WaveImage({1, 1, 8000, 8, "fmt ", 3});
    Load(*holder.Wave(), image);
    const AnsiString text = FormText(holder);
    std::string compact;
    // Spaces and line breaks are dropped, so the hex matches however the text is laid out.
    for (const char ch : text.str())
        if (ch != ' ' && ch != '\r' && ch != '\n') compact += ch;
    // The property holds the 4-byte count followed by the image.
    EXPECT_NE(compact.find("Wave.Data={" + HexOf(Int32(static_cast<int>(image.size())) + image) + "}"), std::string::npos)
        << text.str();

    TWaveHolder back(nullptr);
    TStringStream in(text);
    TReader reader(&in);
    reader.ReadRootComponent(&back);
    EXPECT_EQ(Held(*back.Wave()), image);
}

TEST(WaveDataProperty, OnlyWrittenWhileAStreamIsHeld)
{
    TWaveHolder holder(nullptr);
    holder.SetName("Holder");
    EXPECT_EQ(FormText(holder).str().find("Data"), std::string::npos);
    TMemoryStream sink;
    holder.Wave()->SaveToStream(&sink); // from now on an (empty) stream is held
    const std::string text = FormText(holder).str();
    EXPECT_NE(text.find("Wave.Data"), std::string::npos) << text;
    // An empty held stream is written as a zero count alone.
    EXPECT_NE(text.find("00000000}"), std::string::npos) << text;
}

// A compressed wave restores only the RIFF image its header claims (an odd one with its pad
// byte): a field of thirty thousand tiny blocks stops at the first block past that, and the
// wave keeps its sound. An image exactly as long as it claims reads whole.
TEST(Wave, ACompressedWaveStopsAtTheFirstBlockPastItsRiffImage)
{
    const Bytes small = WaveImage();
    Bytes huge = WaveImage();
    // Bytes 4-6 set the RIFF length to 0x00200000 (byte 7 is already 0), which is 2 MB.
    huge[4] = huge[5] = 0;
    huge[6] = 0x20; // claims 2 MB
    // Every block restores a full chunk: the field stops at the first that passes the image
    // its header claims and the bytes a wave may hold past it.
    auto blocksFor = [](std::size_t claimed) {
        // Claimed bytes plus the allowance, in whole chunks, plus one: the block that crosses the
        // limit is the last one read.
        return (claimed + OBLWaveBytesPastRiffImage) / OBLLZRWChunkSize + 1;
    };
    const struct {
        Bytes head;
        std::size_t blocksRead;
    } cases[] = {{small, blocksFor(small.size())}, {Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0}, 1}, {huge, blocksFor(8 + (2u << 20))}};
    for (const auto& c : cases) {
        const CompressedBomb bomb = MakeCompressedBomb(c.head, 30000);
        TMemoryStream stream;
        Fill(stream, bomb.stream);
        TOBLWave wave;
        Load(wave, small);
        EXPECT_THROW(stReadWave(&stream, &wave, true), EReadError);
        EXPECT_EQ(static_cast<std::size_t>(stream.Position()), 4 + bomb.firstBlock + (c.blocksRead - 1) * bomb.block);
        EXPECT_EQ(Held(wave), small);
    }
    // Five samples: an odd RIFF length, so one pad byte follows the image; past the pad byte
    // the bytes a wave may hold past its image are counted, up to their last one.
    const std::size_t odd = WaveImage({1, 2, 22050, 16, "fmt ", 5}).size();
    constexpr std::size_t past = OBLWaveBytesPastRiffImage;
    // 0 and 1 extra bytes (the pad), 2, and 1 + past all read; 2 + past is one byte over.
    for (const std::size_t extra : {std::size_t{0}, std::size_t{1}, std::size_t{2}, 1 + past, 2 + past}) {
        Bytes image = WaveImage({1, 2, 22050, 16, "fmt ", 5});
        image.resize(odd + extra, 0);
        TMemoryStream raw, stream;
        Fill(raw, image);
        SaveCompressedStream(&raw, &stream, static_cast<int>(image.size()));
        stream.SetPosition(0);
        TOBLWave wave;
        if (extra <= 1 + past) {
            stReadWave(&stream, &wave, true);
            EXPECT_EQ(Held(wave), image);
        } else {
            EXPECT_THROW(stReadWave(&stream, &wave, true), EReadError);
        }
    }
}

// A wave is held exactly as loaded, also from a file whose RIFF length is 0 or leaves
// trailing chunks out; stored compressed, it reads back byte for byte.
TEST(Wave, AWaveWithBytesPastItsRiffLengthReadsBackCompressed)
{
    Bytes zeroLength = WaveImage({1, 1, 8000, 8, "fmt ", 100000});
    // A RIFF length of 0 must not cut the held or restored image.
    zeroLength[4] = zeroLength[5] = zeroLength[6] = zeroLength[7] = 0;
    Bytes trailingChunk = WaveImage();
    // A 70000-byte LIST chunk after the data chunk lies outside the RIFF length.
    PutTag(trailingChunk, "LIST");
    Put32(trailingChunk, 70000);
    trailingChunk.resize(trailingChunk.size() + 70000, 'x');
    for (const Bytes& image : {zeroLength, trailingChunk}) {
        TOBLWave wave;
        Load(wave, image);
        ASSERT_EQ(Held(wave), image);
        TMemoryStream stream;
        stWriteWave(&stream, &wave, true);
        stream.SetPosition(0);
        TOBLWave back;
        stReadWave(&stream, &back, true);
        EXPECT_EQ(Held(back), image);
        // The compressed field is consumed to its end.
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}
