/*
 * Tests a pixel surface that keeps 32-bit pixels in blue-green-red-pad order, row after row from
 * the top, together with its PNG encoding and saving, the device contexts that draw onto it, and
 * the memory sources that can hold its pixels. The DC tests place a surface under a device origin
 * and a system clip region, then check that drawing and clip queries honour the system clip, the
 * application clip and the surface bounds together. The memory tests use CountingSource to record
 * each size asked for, showing when pixels move into handed-out memory and when they stay in the
 * surface.
 */
#include "platform/win/gdi/Gdi.h"
#include "platform/win/gdi/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Reads four bytes at `at` as one big-endian number, the byte order PNG uses for chunk lengths,
// header fields and CRCs; bytes at through at + 3 must exist.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

} // namespace

TEST(Surface, PixelsAreBgrxRowsTopDown) {
    Surface s(3, 2, 0x112233);
    // 3 pixels of 4 bytes each give 12 bytes per row, with no padding.
    EXPECT_EQ(12, s.Stride());
    s.SetPixel(2, 1, 0xAABBCC);
    // Pixel (2, 1) starts at row 1 times the stride of 12, plus 2 pixels of 4 bytes: byte 20.
    const std::uint8_t* last = s.Bits() + 1 * s.Stride() + 2 * 4;
    EXPECT_EQ(0xCC, last[0]);  // blue first
    EXPECT_EQ(0xBB, last[1]);
    EXPECT_EQ(0xAA, last[2]);
    EXPECT_EQ(0x112233u, s.Pixel(0, 0));
    // Reading past the right edge (x = 3 on a width of 3) yields 0.
    EXPECT_EQ(0u, s.Pixel(3, 0));
    s.SetPixel(-1, 0, 0xFFFFFF);  // outside: ignored
    // Going from 3 x 2 to 4 x 1 keeps the overlapping 3 x 1 area and fills only the new column x =
    // 3.
    s.Resize(4, 1, 0x00FF00);
    EXPECT_EQ(0x112233u, s.Pixel(0, 0));
    EXPECT_EQ(0x00FF00u, s.Pixel(3, 0));
    EXPECT_EQ(1, s.Height());
}

TEST(Surface, PngHasValidChunksAndStoredPixelRows) {
    Surface s(2, 1);
    s.SetPixel(0, 0, 0xFF0000);
    s.SetPixel(1, 0, 0x0000FF);
    const std::vector<std::uint8_t> png = EncodeSurfacePng(s);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    // IHDR follows the 8-byte signature: its length is at 8, its type at 12, then width at 16,
    // height at 20, bit depth at 24 and colour type at 25.
    EXPECT_EQ(13u, BigEndian(png, 8));
    EXPECT_EQ(2u, BigEndian(png, 16));  // width
    EXPECT_EQ(1u, BigEndian(png, 20));  // height
    EXPECT_EQ(8, png[24]);              // bit depth
    EXPECT_EQ(2, png[25]);              // RGB
    // IDAT: zlib header, one final stored block of 7 bytes: filter 0, red, blue.
    const std::size_t idat = 8 + 12 + 13;
    // 33 = 8 signature bytes + 12 bytes of IHDR length, type and CRC + 13 bytes of IHDR data. The
    // IDAT length 18 = 2 zlib header bytes + 5 bytes of stored-block header + 7 row bytes + 4
    // bytes of Adler-32.
    EXPECT_EQ(2u + 5u + 7u + 4u, BigEndian(png, idat));
    // Skips the IDAT chunk's 4-byte length and 4-byte type.
    const std::size_t data = idat + 8;
    EXPECT_EQ(0x78, png[data]);
    // Byte 2 of the data carries the final-block flag with the stored type (1); bytes 3 and 5 are
    // the low bytes of LEN = 7 and of its complement NLEN, 0xF8.
    EXPECT_EQ(1, png[data + 2]);
    EXPECT_EQ(7, png[data + 3]);
    EXPECT_EQ(0xF8, png[data + 5]);
    const std::vector<std::uint8_t> row(png.begin() + data + 7, png.begin() + data + 14);
    // The filter byte 0, then red (255, 0, 0) and blue (0, 0, 255): PNG stores R, G, B, the
    // reverse of the surface's byte order.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 255, 0, 0, 0, 0, 255}), row);
    // The IEND chunk's CRC is the well-known constant AE 42 60 82.
    EXPECT_EQ(0xAE426082u, BigEndian(png, png.size() - 4));
}

TEST(Surface, SavePngWritesFileAndReportsFailure) {
    Surface s(1, 1);
    const std::string path = testing::TempDir() + "surface_test.png";
    ASSERT_TRUE(SaveSurfacePng(s, path));
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg the file size, which must equal the encoded size exactly.
    EXPECT_EQ(static_cast<std::streamoff>(EncodeSurfacePng(s).size()), static_cast<std::streamoff>(in.tellg()));
    std::remove(path.c_str());
    // A folder that does not exist makes the save answer false.
    EXPECT_FALSE(SaveSurfacePng(s, "/nonexistent-folder/x.png"));
}

TEST(Surface, ASavedPngIsNeverSeenHalfWritten) {
    // Copies of one test program side by side save the same screenshot while another copy
    // checks its size: whoever looks sees the whole of some picture, never an empty or cut one.
    Surface s(900, 900, 0x336699);
    const std::string path = testing::TempDir() + "surface_test_whole.png";
    // Every finished save must have exactly this many bytes.
    const auto whole = static_cast<std::uintmax_t>(EncodeSurfacePng(s).size());
    // The file exists before the polling starts, so a failed size query counts as a cut look, not
    // a missing one.
    ASSERT_TRUE(SaveSurfacePng(s, path));
    std::atomic<bool> saving{true};
    std::thread saver([&] {
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(SaveSurfacePng(s, path));
        saving = false;
    });
    int seen = 0, cut = 0;
    while (saving) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        ++seen;
        // A size query that fails, or one that finds any other size, counts as a look at a
        // half-written file.
        cut += ec || size != whole;
    }
    saver.join();
    EXPECT_EQ(cut, 0) << "of " << seen << " looks";
    EXPECT_EQ(std::filesystem::file_size(path), whole);
    std::filesystem::remove(path);
    // Only the final file was removed, so any remaining name beginning with surface_test_whole
    // would be a leftover of the saving.
    EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(testing::TempDir()), std::filesystem::directory_iterator(),
                            [](const auto& e) { return e.path().filename().string().rfind("surface_test_whole", 0) == 0; }),
              0)
        << "nothing of the saving is left beside it";
}

TEST(SurfaceDC, SystemClipAndApplicationClipIntersect) {
    Surface s(40, 30);
    HRGN system = CreateRectRgn(0, 0, 20, 10);
    HDC dc = GdiCreateSurfaceDC(&s, POINT{5, 5}, system);
    DeleteObject(system);  // the DC keeps its own copy
    ASSERT_NE(nullptr, dc);
    RECT box;
    EXPECT_EQ(SIMPLEREGION, GetClipBox(dc, &box));
    // The surface, 40 x 30 under origin (5, 5), spans -5..35 by -5..25 in DC coordinates, so only
    // the system clip narrows the box.
    EXPECT_EQ((std::vector<LONG>{0, 0, 20, 10}), (std::vector<LONG>{box.left, box.top, box.right, box.bottom}));
    HRGN app = CreateRectRgn(10, 5, 30, 30);
    SelectClipRgn(dc, app);
    GetClipBox(dc, &box);
    // (0, 0, 20, 10) meets (10, 5, 30, 30) in (10, 5, 20, 10); x = 20 lies on the exclusive right
    // edge, so it is not visible.
    EXPECT_EQ((std::vector<LONG>{10, 5, 20, 10}), (std::vector<LONG>{box.left, box.top, box.right, box.bottom}));
    EXPECT_TRUE(PtVisible(dc, 10, 5));
    EXPECT_FALSE(PtVisible(dc, 20, 5));
    SelectClipRgn(dc, nullptr);
    GetClipBox(dc, &box);
    EXPECT_EQ(20, box.right);
    // Moving the DC and dropping the system clip: the surface bounds remain.
    EXPECT_TRUE(GdiSetSurfaceDCSystemClip(dc, POINT{30, 20}, nullptr));
    GetClipBox(dc, &box);
    // Under origin (30, 20), the 40 x 30 surface spans -30..10 by -20..10.
    EXPECT_EQ((std::vector<LONG>{-30, -20, 10, 10}), (std::vector<LONG>{box.left, box.top, box.right, box.bottom}));
    DeleteObject(app);
    GdiDeleteSurfaceDC(dc);
    // A deleted DC handle no longer names any object.
    EXPECT_EQ(0u, GetObjectType(dc));
}

TEST(SurfaceDC, DrawingLandsAtTheDeviceOriginInsideTheSystemClip) {
    Surface s(10, 4, 0xFFFFFF);
    HRGN system = CreateRectRgn(0, 0, 3, 2);
    HDC dc = GdiCreateSurfaceDC(&s, POINT{4, 1}, system);
    DeleteObject(system);
    RECT all{-10, -10, 50, 50};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    std::string rows;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x)
            rows += s.Pixel(x, y) == 0 ? '#' : '.';
        rows += '\n';
    }
    // System clip (0, 0, 3, 2) under origin (4, 1) leaves surface columns 4 to 6 on rows 1 and 2.
    EXPECT_EQ("..........\n....###...\n....###...\n..........\n", rows);
    EXPECT_EQ(0u, GetPixel(dc, 0, 0));
    // DC point (3, 0) lies outside the system clip, so no colour is read there.
    EXPECT_EQ(CLR_INVALID, GetPixel(dc, 3, 0));
    GdiDeleteSurfaceDC(dc);
}

TEST(SurfaceDC, FillsLandWhereEveryClipLetsThemAndNowhereElse) {
    // Strips a few columns wide across band-rich clips, as a caption's gradient is filled,
    // and boxes over the surface's and the clips' edges.
    constexpr int kWidth = 26, kHeight = 18;
    const POINT origin{3, 2};
    Surface s(kWidth, kHeight, 0xFFFFFF);
    HRGN system = CreateRectRgn(-2, -1, 18, 12);
    HRGN hole = CreateRectRgn(4, 3, 9, 6);
    HRGN extra = CreateRectRgn(12, 10, 30, 20);
    // The hole and the extra rectangle split the system clip into many bands.
    CombineRgn(system, system, hole, RGN_DIFF);
    CombineRgn(system, system, extra, RGN_OR);
    HRGN app = CreateEllipticRgn(-4, -3, 22, 15);
    HDC dc = GdiCreateSurfaceDC(&s, origin, system);
    SelectClipRgn(dc, app);
    std::vector<std::uint32_t> expected(kWidth * kHeight, 0xFFFFFF);
    auto fill = [&](const RECT& r, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        // The model changes only pixels of the rectangle, shifted by the origin and cut to the
        // surface, that both regions contain in DC coordinates, storing the colour as 0xRRGGBB to
        // compare with Pixel.
        for (int y = std::max<int>(r.top + origin.y, 0); y < std::min<int>(r.bottom + origin.y, kHeight); ++y)
            for (int x = std::max<int>(r.left + origin.x, 0); x < std::min<int>(r.right + origin.x, kWidth); ++x)
                if (PtInRegion(system, x - origin.x, y - origin.y) && PtInRegion(app, x - origin.x, y - origin.y))
                    expected[static_cast<std::size_t>(y) * kWidth + x] = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    };
    // Strip widths cycle 1, 2, 3 through step % 3 + 1, so from x = -5 the strips are [-5, -4),
    // [-4, -2), [-2, 1), [1, 2) and so on.
    for (int x = -5, step = 1; x < kWidth; x += step, step = step % 3 + 1)
        fill(RECT{x, -4, x + step, 7}, RGB(10 * (x + 5), 40, 200));
    fill(RECT{-6, 5, 40, 9}, RGB(0, 128, 0));
    fill(RECT{10, -3, 15, 30}, RGB(128, 0, 0));
    // This box lies wholly inside the hole, so the model expects no change.
    fill(RECT{5, 4, 8, 5}, RGB(0, 0, 0));  // inside the hole
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(expected[static_cast<std::size_t>(y) * kWidth + x], s.Pixel(x, y) & 0xFFFFFF) << x << "," << y;
    GdiDeleteSurfaceDC(dc);
    for (HRGN r : {system, hole, extra, app})
        DeleteObject(r);
}

namespace {

// Memory as a display would hand it out, counting what was asked of it.
class CountedMemory final : public SurfaceMemory {
public:
    explicit CountedMemory(std::size_t pixels) : pixels_(pixels, 0) {}
    std::uint32_t* Pixels() override { return pixels_.data(); }
    const std::vector<std::uint32_t>& Held() const { return pixels_; }

private:
    std::vector<std::uint32_t> pixels_;
};

// Records each requested size, keeps every handed-out block alive in `handed`, and answers null
// when `refuse` is set, after recording the request.
struct CountingSource {
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::shared_ptr<CountedMemory>> handed;
    bool refuse = false;
    SurfaceMemorySource Source() {
        // The source captures `this`, so the CountingSource must outlive every call the surface
        // makes to it.
        return [this](int w, int h) -> std::shared_ptr<SurfaceMemory> {
            sizes.emplace_back(w, h);
            if (refuse)
                return nullptr;
            handed.push_back(std::make_shared<CountedMemory>(static_cast<std::size_t>(w) * h));
            return handed.back();
        };
    }
};

} // namespace

TEST(Surface, PixelsLiveInTheMemoryTheSourceHandsOut) {
    CountingSource memory;
    Surface s(3, 2, 0x445566);
    s.SetMemorySource(memory.Source());
    EXPECT_TRUE(memory.sizes.empty()) << "nothing is asked for before the pixels are made";
    s.SetPixel(1, 1, 0xABCDEF);
    ASSERT_EQ(1u, memory.handed.size());
    EXPECT_EQ(memory.handed[0].get(), s.Memory());
    EXPECT_EQ((std::vector<std::uint32_t>{0x445566, 0x445566, 0x445566, 0x445566, 0xABCDEF, 0x445566}),
              memory.handed[0]->Held());
    // Bits points at the handed-out block itself.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(memory.handed[0]->Held().data()), std::as_const(s).Bits());

    // A new size takes new memory, with the kept area and the new fill.
    s.Resize(4, 1, 0x000011);
    ASSERT_EQ(2u, memory.handed.size());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 2}, {4, 1}}), memory.sizes);
    EXPECT_EQ((std::vector<std::uint32_t>{0x445566, 0x445566, 0x445566, 0x000011}), memory.handed[1]->Held());
    // Only `handed` still holds the first block once the surface has let it go.
    EXPECT_EQ(1, memory.handed[0].use_count()) << "the old memory is let go";

    // A copy keeps its pixels in memory of its own; filling writes the memory.
    const Surface copy = s;
    // A null Memory means the copy's pixels are held in the surface itself.
    EXPECT_EQ(nullptr, copy.Memory());
    EXPECT_EQ(0x000011u, copy.Pixel(3, 0));
    s.Fill(0x222222);
    EXPECT_EQ((std::vector<std::uint32_t>(4, 0x222222)), memory.handed[1]->Held());
    EXPECT_EQ(0x445566u, copy.Pixel(0, 0));

    // Moved, the memory goes along; the surface left behind is empty.
    Surface moved = std::move(s);
    EXPECT_EQ(memory.handed[1].get(), moved.Memory());
    EXPECT_EQ(0x222222u, moved.Pixel(2, 0));
    // The moved-from surface is left with width 0 and no memory.
    EXPECT_EQ(0, s.Width());
    EXPECT_EQ(nullptr, s.Memory());
}

TEST(Surface, PixelsAlreadyMadeMoveToTheSourcesMemory) {
    CountingSource memory;
    Surface s(2, 2, 0x010203);
    s.SetPixel(0, 1, 0x0000FF);
    // Pixels that exist already are moved into memory asked for at once, with row 1 holding the
    // pixel set at (0, 1).
    s.SetMemorySource(memory.Source());
    ASSERT_EQ(1u, memory.handed.size());
    EXPECT_EQ(memory.handed[0].get(), s.Memory());
    EXPECT_EQ((std::vector<std::uint32_t>{0x010203, 0x010203, 0x0000FF, 0x010203}), memory.handed[0]->Held());
}

TEST(Surface, ANewSizeAndFillBeforeAnyDrawingAsksOnlyForTheNewMemory) {
    CountingSource memory;
    Surface s(3, 2, 0x101010);
    s.SetMemorySource(memory.Source());
    s.Resize(2, 3, 0x202020);
    // (1, 1) lies inside both the old 3 x 2 area and the new 2 x 3 one, so it keeps the first
    // fill; row 2 is new.
    EXPECT_EQ(0x101010u, s.Pixel(1, 1));
    EXPECT_EQ(0x202020u, s.Pixel(1, 2));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 3}}), memory.sizes);
}

TEST(Surface, ASourceThatAnswersNullLeavesThePixelsInTheSurface) {
    CountingSource memory;
    memory.refuse = true;
    Surface s(2, 1, 0x00FF00);
    s.SetMemorySource(memory.Source());
    s.SetPixel(1, 0, 0xFF0000);
    // The one request was answered null, so the written pixel stays in the surface's own pixels.
    EXPECT_EQ(1u, memory.sizes.size());
    EXPECT_EQ(nullptr, s.Memory());
    EXPECT_EQ(0x00FF00u, s.Pixel(0, 0));
    EXPECT_EQ(0xFF0000u, s.Pixel(1, 0));
}
