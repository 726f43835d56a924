// Compressed streams of LZRW blocks and the stream fields around them (string lists and
// bitmaps). What restores must compress to a stream that restores to the same bytes; a
// restore with a bound stops within a block past it; a bitmap field that reads writes
// fields that read to the same bitmap.
#include "FuzzTarget.h"

#include "obl/core/formats/Oblstreamutils.h"
#include "platform/classlib/Graphics.h"

namespace {

std::string Compress(const std::string& bytes) {
    TMemoryStream source, packed;
    source.Write(bytes.data(), static_cast<int>(bytes.size()));
    source.SetPosition(0);
    SaveCompressedStream(&source, &packed, static_cast<int>(bytes.size()));
    return std::string(static_cast<const char*>(packed.Memory()), static_cast<std::size_t>(packed.Size()));
}

std::string Restore(const std::string& packed) {
    TMemoryStream source, out;
    source.Write(packed.data(), static_cast<int>(packed.size()));
    source.SetPosition(0);
    LoadCompressedStream(&source, &out);
    return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// A restore bounded by the input's first two bytes: it stops within one block past the
// bound, and what it lets through is what the plain restore gives.
void RestoreBounded(const std::string& packed, const std::string& restored, bool restoredWhole)
{
    if (packed.size() < 2)
        return;
    const std::int64_t bound = static_cast<std::uint8_t>(packed[0]) * 1024 + static_cast<std::uint8_t>(packed[1]);
    TMemoryStream source, out;
    source.Write(packed.data(), static_cast<int>(packed.size()));
    source.SetPosition(0);
    try {
        LoadCompressedStream(&source, &out, [bound](TMemoryStream&) { return bound; });
    } catch (const EReadError&) {
        FUZZ_CHECK(out.Size() <= bound + 32781);
        return;
    }
    FUZZ_CHECK(out.Size() <= bound);
    if (restoredWhole)
        FUZZ_CHECK(std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size())) == restored);
}

// A bitmap that reads from a field writes plain and compressed fields that read back to a
// bitmap of the same size and (unless empty) depth.
void BitmapFields(TMemoryStream& fields, bool compressed)
{
    fields.SetPosition(0);
    TBitmap bitmap;
    try {
        stReadBitmap(&fields, &bitmap, compressed);
    } catch (const Exception&) {
        return;
    }
    for (const bool again : {false, true}) {
        TMemoryStream written;
        stWriteBitmap(&written, &bitmap, again, -1);
        written.SetPosition(0);
        TBitmap back;
        stReadBitmap(&written, &back, again);
        FUZZ_CHECK(back.Width() == bitmap.Width() && back.Height() == bitmap.Height());
        // An empty bitmap is stored without an image, so it keeps no depth.
        FUZZ_CHECK(bitmap.Empty() || back.PixelFormat() == bitmap.PixelFormat());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string restored;
    bool restoredWhole = true;
    try {
        restored = Restore(input);
    } catch (const EReadError&) {
        restored.clear();
        restoredWhole = false;
    }
    FUZZ_CHECK(Restore(Compress(restored)) == restored);
    RestoreBounded(input, restored, restoredWhole);
    // The same bytes as plain and compressed fields.
    TMemoryStream fields;
    fields.Write(input.data(), static_cast<int>(input.size()));
    for (bool compressed : {false, true}) {
        fields.SetPosition(0);
        TStringList lines;
        try {
            stReadStringList(&fields, &lines, compressed);
        } catch (const EReadError&) {
        }
        fields.SetPosition(0);
        try {
            stReadFieldSize(&fields);
        } catch (const EReadError&) {
        }
        BitmapFields(fields, compressed);
    }
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    std::string repeated;
    for (int i = 0; i < 3000; ++i)
        repeated += "Vendaro " + std::to_string(i % 17);
    std::string large(40000, 'x');
    for (std::size_t i = 0; i < large.size(); i += 7)
        large[i] = static_cast<char>(i);
    TMemoryStream list;
    TStringList lines;
    lines.Add("one");
    lines.Add("two");
    stWriteStringList(&list, &lines, true);
    auto bytes = [](TMemoryStream& s) {
        return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
    };
    std::vector<std::string> seeds = {Compress(""), Compress("abc"), Compress(repeated), Compress(large), bytes(list)};
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf8bit);
    bitmap.SetSize(5, 3);
    bitmap.Canvas()->SetPixels(1, 1, clRed);
    for (const bool compressed : {false, true})
        for (const int code : {-1, 0, 2, 16, 256}) {
            TMemoryStream field;
            stWriteBitmap(&field, &bitmap, compressed, code);
            seeds.push_back(bytes(field));
        }
    return seeds;
}
