/*
 * Tests the stored bitmap field, where stWriteBitmap writes a 32-bit count followed by a bitmap
 * file image (or a compressed form of it) and stReadBitmap reads it back. Small helpers decode
 * little-endian header fields from a stream's bytes and build bitmaps of a chosen format and size
 * with a fixed colour pattern. The cases cover the depth chosen by the code argument, monochrome
 * bitmaps, and round trips of every form, including large images. They also cover empty bitmaps,
 * bad counts, and headers or compressed blocks that claim more pixels or bytes than their data
 * backs; a refused read must leave the target bitmap as it was.
 */
#include "obl/core/formats/Oblstreamutils.h"

#include "platform/classlib/Graphics.h"
#include "platform/rtl/Exceptions.h"

#include "tests/obl/core/formats/ByteFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Little-endian 32-bit read; the top byte is widened to uint32 before the shift by 24, so a byte
// of 0x80 or more does not shift into the sign bit of an int.
std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Little-endian 16-bit read; the bytes promote to int, so the shift by 8 cannot overflow.
unsigned U16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

// The headers of a bitmap file image starting at `at`.
struct DibHeaders {
    unsigned type;
    std::uint32_t fileSize, offset, infoSize;
    std::int32_t width, height;
    unsigned planes, bitCount;
    std::uint32_t compression, imageSize;
};

// Offsets follow the 14-byte file header (type at 0, size at 2, two reserved words at 6 and 8,
// data offset at 10) and then the 40-byte info header from 14; the reserved words are left out
// here and checked on their own by the first test.
DibHeaders HeadersAt(const Bytes& b, std::size_t at)
{
    return {U16(b, at), U32(b, at + 2), U32(b, at + 10), U32(b, at + 14),
            static_cast<std::int32_t>(U32(b, at + 18)), static_cast<std::int32_t>(U32(b, at + 22)),
            U16(b, at + 26), U16(b, at + 28), U32(b, at + 30), U32(b, at + 34)};
}

void Paint(TBitmap& bitmap)
{
    // Colour index is (x + 3y) mod 6, so each row starts three colours on from the row above;
    // pixel (1,1) gets index 4, clBlack.
    const TColor colors[] = {clRed, clLime, clBlue, clWhite, clBlack, clYellow};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.Canvas()->SetPixels(x, y, colors[(x + 3 * y) % 6]);
}

// Returns an owned bitmap of the given format and size, painted with the pattern above.
TOwned<TBitmap> MakeBitmap(TPixelFormat format, int width, int height)
{
    TOwned<TBitmap> bitmap(new TBitmap());
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    Paint(*bitmap);
    return bitmap;
}

} // namespace

TEST(BitmapField, OwnDibOfThreeByTwoAtFourBits)
{
    auto bitmap = MakeBitmap(pf24bit, 3, 2);
    TMemoryStream stream;
    // Code 16 asks for 4 bits from a 24-bit bitmap: a row is ((3*4+31)/32)*4 = 4 bytes, the image
    // 8, the table 16*4 = 64, the data offset 14+40+64 = 118 and the file 126, after the 4-byte
    // count.
    stWriteBitmap(&stream, bitmap.get(), false, 16);
    const Bytes bytes = Content(stream);
    ASSERT_EQ(bytes.size(), 4u + 126u);
    EXPECT_EQ(U32(bytes, 0), 126u);
    const DibHeaders h = HeadersAt(bytes, 4);
    EXPECT_EQ(h.type, 0x4D42u);
    EXPECT_EQ(h.fileSize, 126u);
    EXPECT_EQ(h.offset, 118u);
    EXPECT_EQ(h.infoSize, 40u);
    EXPECT_EQ(h.width, 3);
    EXPECT_EQ(h.height, 2);
    EXPECT_EQ(h.planes, 1u);
    EXPECT_EQ(h.bitCount, 4u);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.imageSize, 8u);
    // Both reserved words of the file header are written as zero.
    EXPECT_EQ(U16(bytes, 4 + 6), 0u);
    EXPECT_EQ(U16(bytes, 4 + 8), 0u);
}

// Codes 2, 16 and 256 give 1, 4 and 8 bits; 0 and any other code keep the bitmap's depth, except
// that 32-bit and 16-bit bitmaps are stored at 24 bits.
TEST(BitmapField, DepthByCode)
{
    const struct {
        TPixelFormat format;
        int code;
        unsigned bitCount;
    } cases[] = {
        {pf24bit, 0, 24}, {pf24bit, 2, 1}, {pf24bit, 16, 4}, {pf24bit, 256, 8},
        {pf24bit, 7, 24}, {pf24bit, -5, 24}, {pf32bit, 0, 24}, {pf16bit, 0, 24},
        {pf8bit, 0, 8},   {pf4bit, 0, 4},    {pf8bit, 1000, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(c.format) << " code " << c.code);
        auto bitmap = MakeBitmap(c.format, 5, 3);
        TMemoryStream stream;
        stWriteBitmap(&stream, bitmap.get(), false, c.code);
        const Bytes bytes = Content(stream);
        const DibHeaders h = HeadersAt(bytes, 4);
        EXPECT_EQ(h.bitCount, c.bitCount);
        // Four bytes per table entry and 2^bitCount entries; 24-bit images have no table. At 8
        // bits this is 4 << 8 = 1024.
        const std::uint32_t palette = c.bitCount == 24 ? 0 : 4u << c.bitCount;
        // Rows pad to whole 32-bit words: 5 pixels at 24 bits are 120 bits, and (120+31)/32 = 4
        // words, so 16 bytes.
        const std::uint32_t rowSize = ((5 * c.bitCount + 31) / 32) * 4;
        // 54 is the 14-byte file header plus the 40-byte info header.
        EXPECT_EQ(h.offset, 54 + palette);
        EXPECT_EQ(h.imageSize, 3 * rowSize);
        EXPECT_EQ(h.fileSize, 54 + palette + 3 * rowSize);
        // The leading count equals the file size, and nothing follows the file.
        EXPECT_EQ(U32(bytes, 0), h.fileSize);
        EXPECT_EQ(bytes.size(), 4 + h.fileSize);
    }
}

// Under code 256 the compressed form stores a monochrome bitmap at 1 bit, while the plain form
// keeps the 8 bits that the code asks for.
TEST(BitmapField, MonochromeIsForcedToOneBitOnlyWhenCompressed)
{
    auto bitmap = MakeBitmap(pf24bit, 9, 4);
    bitmap->SetMonochrome(true);
    ASSERT_TRUE(bitmap->Monochrome());

    TMemoryStream compressed;
    stWriteBitmap(&compressed, bitmap.get(), true, 256);
    compressed.SetPosition(0);
    TMemoryStream restored;
    // The restored bytes hold the file alone, with no count, so its headers start at offset 0.
    LoadCompressedStream(&compressed, &restored);
    EXPECT_EQ(HeadersAt(Content(restored), 0).bitCount, 1u);

    TMemoryStream plain;
    stWriteBitmap(&plain, bitmap.get(), false, 256);
    EXPECT_EQ(HeadersAt(Content(plain), 4).bitCount, 8u);
}

TEST(BitmapField, SaveDibStreamRewindsAndWritesNoCount)
{
    auto bitmap = MakeBitmap(pf24bit, 3, 2);
    TMemoryStream stream;
    // Writes the file image alone (the same 126 bytes as above, with no count) and leaves the
    // stream rewound.
    OBLBmpSaveDIBStream(&stream, bitmap.get(), 16);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.Size(), 126);
    EXPECT_EQ(HeadersAt(Content(stream), 0).type, 0x4D42u);
}

TEST(BitmapField, EveryFormReadsBackTheSamePixels)
{
    const struct {
        bool compressed;
        int code;
    } cases[] = {{false, -1}, {true, -1}, {false, 0}, {true, 0}, {false, 256}, {true, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.compressed ? "compressed" : "plain") << " code " << c.code);
        auto bitmap = MakeBitmap(pf24bit, 7, 5);
        TMemoryStream stream;
        // A marker before the field, with reading started at 4, shows that the reader starts from
        // the current position.
        stWriteInteger(&stream, 0x5A5A5A5A);
        stWriteBitmap(&stream, bitmap.get(), c.compressed, c.code);
        // The trailer byte must still be next after the read, so the reader takes exactly the
        // field's bytes.
        stWriteByte(&stream, 0xEE);
        stream.SetPosition(4);
        TBitmap back;
        stReadBitmap(&stream, &back, c.compressed);
        BYTE trailer = 0;
        stReadByte(&stream, trailer);
        EXPECT_EQ(trailer, 0xEE);
        ASSERT_EQ(back.Width(), 7);
        ASSERT_EQ(back.Height(), 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(back.Canvas()->Pixels(x, y), bitmap->Canvas()->Pixels(x, y)) << x << "," << y;
    }
}

TEST(BitmapField, LargeBitmapsTheWriterWritesReadBack)
{
    // Sizes at and beyond 2048 x 2048 pixels, in both field forms and both image forms;
    // the last one's rows take more than 64 MB.
    const struct {
        int width, height;
        TPixelFormat format;
        bool compressed;
        int code;
    } cases[] = {
        {2048, 2048, pf24bit, false, -1}, {2049, 2048, pf24bit, true, -1}, {2560, 1920, pf24bit, false, -1},
        {2560, 1920, pf24bit, true, 0},   {32768, 129, pf32bit, true, -1}, {32768, 129, pf32bit, false, 0},
        {4100, 4100, pf32bit, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.compressed ? " compressed" : " plain")
                                        << " code " << c.code);
        TBitmap bitmap;
        bitmap.SetPixelFormat(c.format);
        bitmap.SetSize(c.width, c.height);
        // Bands of colour with single pixels across them, so that rows and columns count.
        const TColor colors[] = {clRed, clLime, clBlue, clYellow, clWhite};
        // Five horizontal bands whose edges fall at band*height/5, so the last band ends exactly
        // at the bottom row.
        for (int band = 0; band < 5; ++band) {
            bitmap.Canvas()->Brush()->SetColor(colors[band]);
            bitmap.Canvas()->FillRect(Rect(0, band * c.height / 5, c.width, (band + 1) * c.height / 5));
        }
        // 64 single pixels on the diagonal from (0,0) to the far corner, each in a different
        // colour 0x10203*i; i = 63 lands on (width-1, height-1).
        for (int i = 0; i < 64; ++i)
            bitmap.Canvas()->SetPixels(i * (c.width - 1) / 63, i * (c.height - 1) / 63, static_cast<TColor>(0x10203 * i));
        TMemoryStream stream;
        stWriteBitmap(&stream, &bitmap, c.compressed, c.code);
        stream.SetPosition(0);
        TBitmap back;
        stReadBitmap(&stream, &back, c.compressed);
        // The reader must consume the whole field.
        EXPECT_EQ(stream.Position(), stream.Size());
        ASSERT_EQ(back.Width(), c.width);
        ASSERT_EQ(back.Height(), c.height);
        for (int i = 0; i < 64; ++i) {
            const int x = i * (c.width - 1) / 63, y = i * (c.height - 1) / 63;
            EXPECT_EQ(back.Canvas()->Pixels(x, y), bitmap.Canvas()->Pixels(x, y)) << x << "," << y;
            // The mirrored column is checked too, so pixels swapped left to right would not match.
            EXPECT_EQ(back.Canvas()->Pixels(c.width - 1 - x, y), bitmap.Canvas()->Pixels(c.width - 1 - x, y))
                << c.width - 1 - x << "," << y;
        }
    }
}

// An empty bitmap is refused under code 16 and by OBLBmpSaveDIBStream, but code -1 writes a bare
// zero count, and reading that count empties a filled bitmap.
TEST(BitmapField, EmptyBitmap)
{
    TBitmap empty;
    TMemoryStream stream;
    try {
        stWriteBitmap(&stream, &empty, false, 16);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
    EXPECT_THROW(OBLBmpSaveDIBStream(&stream, &empty, 0), Exception);
    TMemoryStream own;
    stWriteBitmap(&own, &empty, false, -1);
    EXPECT_EQ(Content(own), (Bytes{0, 0, 0, 0}));
    own.SetPosition(0);
    auto filled = MakeBitmap(pf24bit, 2, 2);
    stReadBitmap(&own, filled.get(), false);
    EXPECT_TRUE(filled->Empty());
}

TEST(BitmapField, BadCountsRaiseReadError)
{
    // A negative count, or one larger than the 4 bytes that follow, is a read error.
    for (const std::int32_t count : {-1, 1000}) {
        TMemoryStream stream;
        stWriteInteger(&stream, count);
        stWriteInteger(&stream, 0);
        stream.SetPosition(0);
        TBitmap back;
        EXPECT_THROW(stReadBitmap(&stream, &back, false), EReadError);
    }
}

namespace {

// A bitmap file of the given size with a two-colour table and `dataBytes` bytes of
// pixel data: zeros for a plain one; for a run-length one, runs of 255 pixels ending in
// the end-of-bitmap code (every other pixel 0). A few dozen bytes can claim width x
// height pixels.
Bytes BitmapFile(std::int32_t width, std::int32_t height, int bitCount, std::uint32_t compression, int dataBytes)
{
    Bytes b;
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Pixel data follows the file header, the info header and the two-entry colour table: 14 + 40
    // + 8 = 62.
    const std::uint32_t offset = 14 + 40 + 2 * 4;
    b.push_back('B');
    b.push_back('M');
    put(offset + static_cast<std::uint32_t>(dataBytes), 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(bitCount), 2);
    put(compression, 4);
    put(static_cast<std::uint32_t>(dataBytes), 4);
    put(0, 4);
    put(0, 4);
    put(2, 4);
    put(0, 4);
    put(0x000000, 4);
    put(0xFFFFFF, 4);
    // Plain data is dataBytes zeros, however many bytes the width and height would need.
    if (compression == BI_RGB) {
        b.insert(b.end(), static_cast<std::size_t>(dataBytes), 0);
        return b;
    }
    // Writes (dataBytes-2)/2 two-byte runs before the end code, so an even dataBytes is met
    // exactly: 4800 gives 2399 runs and 2 end bytes, and 2 gives the end code alone.
    for (int i = 0; i + 2 < dataBytes; i += 2) {
        b.push_back(0xFF);
        b.push_back(0x11);
    }
    b.push_back(0);
    b.push_back(1); // end of the bitmap
    return b;
}

} // namespace

TEST(BitmapField, AStoredBitmapClaimsOnlyThePixelsItsBytesBack)
{
    // Pins the limits the cases are built on: 4,194,304 pixels free for run-length data, and 1024
    // pixels per image byte beyond that.
    static_assert(OBLMaxStoredBitmapPixels == 2048 * 2048 && OBLRunLengthPixelsPerByte == 1024);
    struct Case {
        std::int32_t width, height;
        int bitCount;
        std::uint32_t compression;
        int dataBytes;
        bool reads;
    };
    const Case cases[] = {
        // Run-length data: up to 2048 x 2048 pixels whatever the bytes, beyond that 1024
        // pixels per byte of the image.
        {22, 1441794, 4, BI_RLE4, 2, false}, // 31.7 million pixels from 64 bytes
        {2048, 2048, 8, BI_RLE8, 2, true},
        {2049, 2048, 8, BI_RLE8, 2, false},
        {2048, -2049, 8, BI_RLE8, 2, false},
        {1, 4194304, 4, BI_RLE4, 2, true},
        {65536, 65536, 8, BI_RLE8, 2, false},
        {2560, 1920, 8, BI_RLE8, 4800, true},
        {2560, 1920, 8, BI_RLE8, 4700, false},
        // Plain rows: every byte of them in the image.
        {2560, 1920, 24, BI_RGB, 0, false},
        {2560, 1920, 24, BI_RGB, 2560 * 3 * 1920, true},
        {300, 200, 24, BI_RGB, 300 * 3 * 200 - 1, false},
        {3, 2, 24, BI_RGB, 23, false},
        {3, 2, 24, BI_RGB, 24, true},
        {1000000, 1000000, 1, BI_RGB, 4, false},
        {-1000000, -1000000, 32, BI_RGB, 4, false},
    };
    // Run-length 2560 x 1920 is 4,915,200 pixels, which needs 4,915,200/1024 = 4800 bytes, so 4800
    // reads and 4700 fails. Plain 3 x 2 at 24 bits pads each 9-byte row to 12, so it needs 24
    // bytes.
    for (const Case& c : cases) {
        // Each file is tried both as a plain field (count then file) and as a compressed field.
        for (const bool compressed : {false, true}) {
            const Bytes file = BitmapFile(c.width, c.height, c.bitCount, c.compression, c.dataBytes);
            TMemoryStream image, stream;
            image.WriteBuffer(file.data(), static_cast<int>(file.size()));
            image.SetPosition(0);
            if (compressed) {
                SaveCompressedStream(&image, &stream, static_cast<int>(image.Size()));
            } else {
                stWriteInteger(&stream, static_cast<int>(file.size()));
                stream.WriteBuffer(file.data(), static_cast<int>(file.size()));
            }
            stream.SetPosition(0);
            // The target starts as a 3 x 2 bitmap, so a refused read can be seen leaving it
            // unchanged.
            auto back = MakeBitmap(pf24bit, 3, 2);
            const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) +
                                     (compressed ? " compressed" : " plain");
            if (c.reads) {
                stReadBitmap(&stream, back.get(), compressed);
                EXPECT_EQ(back->Width(), std::abs(c.width)) << what;
            } else {
                // A refused header must fail in under 100 ms, whatever size it claims.
                const auto start = std::chrono::steady_clock::now();
                EXPECT_THROW(stReadBitmap(&stream, back.get(), compressed), EReadError) << what;
                EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << what;
                EXPECT_EQ(back->Width(), 3) << what << ": the bitmap stays as it was";
            }
        }
    }
}

// Thirty thousand blocks of a few dozen bytes each would restore about a gigabyte: the
// field stops at the first block that passes what the image's headers claim, so it costs
// what its own bytes cost.
TEST(BitmapField, ACompressedFieldStopsAtTheFirstBlockPastWhatItsImageCanUse)
{
    // A run-length image of 2560 x 1920 pixels can use about ten megabytes: 301 blocks.
    const struct {
        Bytes head;
        bool noBitmapFile;
        // The number of compressed blocks the reader takes before it stops.
        std::size_t blocksRead;
    } cases[] = {
        {BitmapFile(16, 16, 24, BI_RGB, 16 * 16 * 3), false, 1},
        {BitmapFile(2560, 1920, 8, BI_RLE8, 64), false, 301},
        {BitmapFile(65536, 65536, 24, BI_RGB, 0), false, 1},
        {Bytes{'R', 'I', 'F', 'F'}, true, 1},
    };
    for (const auto& c : cases) {
        const CompressedBomb bomb = MakeCompressedBomb(c.head, 30000);
        TMemoryStream stream;
        Fill(stream, bomb.stream);
        auto back = MakeBitmap(pf24bit, 3, 2);
        // A head that is not a bitmap file fails as an invalid graphic, the others as read errors.
        if (c.noBitmapFile)
            EXPECT_THROW(stReadBitmap(&stream, back.get(), true), EInvalidGraphic);
        else
            EXPECT_THROW(stReadBitmap(&stream, back.get(), true), EReadError);
        // Where reading stopped: the 4-byte count, the first block, then blocksRead-1 blocks of
        // the same size.
        EXPECT_EQ(static_cast<std::size_t>(stream.Position()), 4 + bomb.firstBlock + (c.blocksRead - 1) * bomb.block);
        EXPECT_EQ(back->Width(), 3);
    }
}

// A run-length header of the largest width and height and no bits to a pixel claims 2^62
// pixels: what such an image can use is worked out without passing what a number holds
// (the sanitizer build stops at such an overflow), and the field is refused.
TEST(BitmapField, ARunLengthHeaderOfTheLargestSizesIsRefused)
{
    for (const std::uint32_t compression : {std::uint32_t{BI_RLE8}, std::uint32_t{BI_RLE4}}) {
        // Width and height of INT32_MIN at 0 bits per pixel; two blocks are enough, since the
        // field is refused.
        const CompressedBomb bomb = MakeCompressedBomb(BitmapFile(INT32_MIN, INT32_MIN, 0, compression, 64), 2);
        TMemoryStream stream;
        Fill(stream, bomb.stream);
        auto back = MakeBitmap(pf24bit, 3, 2);
        EXPECT_THROW(stReadBitmap(&stream, back.get(), true), EReadError);
        EXPECT_EQ(back->Width(), 3);
    }
}

// After each block the restored bytes are weighed against what the field can use.
TEST(BitmapField, ABoundedRestoreStopsAtTheFirstBlockPastTheBound)
{
    // Ten blocks of zeros, each restoring 32781 bytes.
    const CompressedBomb bomb = MakeCompressedBomb({}, 10);
    for (const std::int64_t usable : {0LL, 100000LL, 4LL * 32781, 10LL * 32781}) {
        TMemoryStream source, dest;
        Fill(source, bomb.stream);
        // The block that takes the total past the bound is the last one read. For 100000,
        // 100000/32781 = 3, so 4 blocks; a bound of exactly 4 blocks is not passed until the
        // fifth. The count is capped at the ten blocks there are.
        const std::int64_t blocks = std::min<std::int64_t>(usable / 32781 + 1, 10);
        // The bound callback receives the destination and returns the bytes it may hold; here it
        // returns a constant.
        const auto restore = [&] { LoadCompressedStream(&source, &dest, [&](TMemoryStream&) { return usable; }); };
        if (usable >= 10 * 32781)
            restore();
        else
            EXPECT_THROW(restore(), EReadError) << usable;
        EXPECT_EQ(dest.Size(), blocks * 32781) << usable;
        EXPECT_EQ(source.Position(), static_cast<int>(4 + bomb.firstBlock + (blocks - 1) * bomb.block)) << usable;
    }
}

// A wider stored depth (8 bits for a monochrome bitmap under code 256) can make an image
// the reader refuses for its size: the writer refuses it first, with the reader's error.
TEST(BitmapField, TheWriterRefusesAWidenedImageTheReaderWouldRefuse)
{
    // 32 MB of bits that would be stored as 256 MB and a row more.
    TBitmap bitmap;
    // A 1-bit 16384 x 16385 bitmap, 2048 bytes a row; code 256 in the plain form stores it at 8
    // bits.
    bitmap.SetHandle(CreateBitmap(16384, 16385, 1, 1, nullptr));
    ASSERT_TRUE(bitmap.Monochrome());
    TMemoryStream stream;
    // The byte written first must be all the stream holds afterwards, so a refused write leaves
    // nothing behind.
    stWriteByte(&stream, 7);
    try {
        stWriteBitmap(&stream, &bitmap, false, 256);
        ADD_FAILURE() << "written";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
    EXPECT_EQ(Content(stream), Bytes{7});
}
