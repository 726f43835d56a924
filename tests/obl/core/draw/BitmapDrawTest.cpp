/*
 * Tests for the bitmap drawing helpers. Each test paints small 32-bit bitmaps pixel by pixel and
 * compares every resulting pixel with a function of its position. Gradientish gives each source
 * position its own colour, so a shifted, scaled or repeated copy shows up. The cases cover
 * OBLBmpDrawExt's placement, stretching, tiling, transparency and masks, and tiling is also
 * compared against drawing each tile by hand and timed on a full screen. Other tests cover mask
 * building, grayscale and disabled-state glyphs, texture and pattern fills, and clipped drawing.
 */
#include "obl/core/draw/Oblutils.h"

#include "platform/win/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr TColor kRed = static_cast<TColor>(RGB(220, 20, 20));
constexpr TColor kBlue = static_cast<TColor>(RGB(20, 20, 220));
constexpr TColor kGreen = static_cast<TColor>(RGB(20, 200, 20));
// The colours differ from each other and from white and black, so every pixel shows which step
// painted it.
constexpr TColor kBack = static_cast<TColor>(RGB(1, 130, 7));

using PixelFn = std::function<TColor(int, int)>;

// A 32-bit bitmap painted pixel by pixel.
std::unique_ptr<TBitmap> MakeBitmap(int width, int height, const PixelFn& pixel)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->Canvas()->SetPixels(x, y, pixel(x, y));
    return bitmap;
}

std::unique_ptr<TBitmap> Filled(int width, int height, TColor color)
{
    return MakeBitmap(width, height, [color](int, int) { return color; });
}

// A colour unique to each position of a small image.
TColor Gradientish(int x, int y) { return static_cast<TColor>(RGB(x * 7 + 3, y * 11 + 5, 90)); }

// Colours go through ColorToRGB, so system colours such as clBtnShadow compare by their RGB value.
// The check stops at the first wrong pixel so a bad bitmap reports once.
void ExpectPixels(TBitmap* bitmap, const PixelFn& expected)
{
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x) {
            COLORREF got = ColorToRGB(bitmap->Canvas()->Pixels(x, y));
            if (got != ColorToRGB(expected(x, y))) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected "
                              << ColorToRGB(expected(x, y));
                return;
            }
        }
}

// Half-open, like the rectangles themselves: right and bottom are outside.
bool Inside(int x, int y, const TRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void ExpectRect(const TRect& r, const TRect& expected)
{
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
}

struct PlacementCase {
    WORD flags;
    int sw, sh;
    TRect dest;
    TRect expected;
};

TEST(BmpDrawExt, PlacesTheImageAndReturnsTheCoveredRectangle)
{
    // Worked cases: centring 10x20 in the 40x40 at (5, 5) gives left 5+(40-10)/2 = 20 and top
    // 5+(40-20)/2 = 15; an 11-wide source in 20 uses integer halving, (20-11)/2 = 4. KeepWidth
    // scales the height to 40*20/10 = 80, and KeepHeight scales the width to 40*10/20 = 20.
    // KeepAspect fits 10x20 into 40x40 as 20x40 at the corner, not centred. Tile reports just the
    // first tile.
    const PlacementCase cases[] = {
        {0, 10, 20, Rect(5, 5, 45, 45), Rect(5, 5, 15, 25)},
        {OBLBmpCenter, 10, 20, Rect(5, 5, 45, 45), Rect(20, 15, 30, 35)},
        {OBLBmpCenter, 11, 20, Rect(0, 0, 20, 20), Rect(4, 0, 15, 20)},
        {OBLBmpStretch, 10, 20, Rect(5, 5, 45, 45), Rect(5, 5, 45, 45)},
        {OBLBmpStretch | OBLBmpKeepWidth, 10, 20, Rect(0, 0, 40, 40), Rect(0, 0, 40, 80)},
        {OBLBmpStretch | OBLBmpKeepHeight, 10, 20, Rect(0, 0, 40, 40), Rect(0, 0, 20, 40)},
        {OBLBmpStretch | OBLBmpKeepAspect, 10, 20, Rect(3, 2, 43, 42), Rect(3, 2, 23, 42)},
        {OBLBmpTile, 16, 16, Rect(0, 0, 40, 20), Rect(0, 0, 16, 16)},
        // An empty source covers the destination.
        {0, 0, 0, Rect(2, 2, 12, 12), Rect(2, 2, 12, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " source " << c.sw << "x" << c.sh);
        // The source bitmap is at least 1x1 even when the source rectangle is empty.
        auto source = MakeBitmap(std::max(c.sw, 1), std::max(c.sh, 1), Gradientish);
        auto dest = Filled(50, 90, kBack);
        TRect result = OBLBmpDrawExt(dest->Canvas(), c.dest, source->Canvas(), Rect(0, 0, c.sw, c.sh), c.flags,
                                     clNone, nullptr, nullptr);
        ExpectRect(result, c.expected);
    }
}

TEST(BmpDrawExt, NaturalAndCentredCopyTheSourcePixels)
{
    auto source = MakeBitmap(10, 6, Gradientish);
    for (WORD flags : {WORD(0), OBLBmpCenter}) {
        auto dest = Filled(30, 20, kBack);
        TRect r = OBLBmpDrawExt(dest->Canvas(), Rect(2, 3, 28, 17), source->Canvas(), Rect(0, 0, 10, 6), flags,
                                clNone, nullptr, nullptr);
        ExpectPixels(dest.get(), [&](int x, int y) {
            // Inside the returned rectangle each pixel is the source pixel at the same offset, so
            // both natural and centred placement copy without scaling.
            return Inside(x, y, r) ? Gradientish(x - r.left, y - r.top) : kBack;
        });
    }
}

TEST(BmpDrawExt, StretchScalesTheSource)
{
    auto source = MakeBitmap(2, 2, [](int x, int y) { return x == y ? kRed : kBlue; });
    auto dest = Filled(12, 12, kBack);
    OBLBmpDrawExt(dest->Canvas(), Rect(2, 2, 10, 10), source->Canvas(), Rect(0, 0, 2, 2), OBLBmpStretch, clNone,
                  nullptr, nullptr);
    ExpectPixels(dest.get(), [](int x, int y) {
        if (!Inside(x, y, Rect(2, 2, 10, 10)))
            return kBack;
        // 2x2 stretched over 8x8 makes each source pixel a 4x4 block, so the red diagonal becomes
        // two red blocks.
        return (x - 2) / 4 == (y - 2) / 4 ? kRed : kBlue;
    });
}

TEST(BmpDrawExt, TilesReachPastTheDestination)
{
    auto source = MakeBitmap(16, 16, Gradientish);
    auto dest = Filled(60, 40, kBack);
    // Tiles are not cut at the destination: 40/16 and 20/16 round up, so whole tiles reach x 48
    // and y 32.
    OBLBmpDrawExt(dest->Canvas(), Rect(0, 0, 40, 20), source->Canvas(), Rect(0, 0, 16, 16), OBLBmpTile, clNone,
                  nullptr, nullptr);
    // Three columns by two rows of 16 x 16.
    ExpectPixels(dest.get(), [](int x, int y) { return x < 48 && y < 32 ? Gradientish(x % 16, y % 16) : kBack; });
}

TEST(BmpDrawExt, EmptyDestinationDrawsNothing)
{
    auto source = Filled(4, 4, kRed);
    auto dest = Filled(10, 10, kBack);
    // A zero-width destination returns an empty rectangle and draws nothing, even with tiling.
    TRect r = OBLBmpDrawExt(dest->Canvas(), Rect(5, 5, 5, 9), source->Canvas(), Rect(0, 0, 4, 4), OBLBmpTile,
                            clNone, nullptr, nullptr);
    EXPECT_TRUE(IsRectEmpty(&r));
    ExpectPixels(dest.get(), [](int, int) { return kBack; });
}

// A red image with a blue 2 x 2 square at (1, 1).
TColor SquareOnRed(int x, int y) { return x >= 1 && x < 3 && y >= 1 && y < 3 ? kBlue : kRed; }

TEST(BmpDrawExt, TransparentColourLeavesTheDestinationVisible)
{
    auto source = MakeBitmap(4, 4, SquareOnRed);
    auto dest = Filled(8, 8, kBack);
    OBLBmpDrawExt(dest->Canvas(), Rect(2, 2, 8, 8), source->Canvas(), Rect(0, 0, 4, 4), OBLBmpTransparent, kRed,
                  nullptr, nullptr);
    // The source sits at (2, 2), so its blue square at (1, 1)-(3, 3) lands at (3, 3)-(5, 5); the
    // red around it shows the background.
    ExpectPixels(dest.get(), [](int x, int y) { return x >= 3 && x < 5 && y >= 3 && y < 5 ? kBlue : kBack; });
}

TEST(BmpDrawExt, TransparentWithPaletteKeepsTheCallersPalette)
{
    // LOGPALETTE already holds one entry, so one extra PALETTEENTRY makes room for two.
    BYTE buffer[sizeof(LOGPALETTE) + sizeof(PALETTEENTRY)] = {};
    auto* log = reinterpret_cast<LOGPALETTE*>(buffer);
    log->palVersion = 0x300;
    log->palNumEntries = 2;
    log->palPalEntry[0] = {220, 20, 20, 0};
    // palPalEntry is declared with one element, so the second entry is written through a plain
    // pointer.
    reinterpret_cast<PALETTEENTRY*>(log->palPalEntry)[1] = {20, 20, 220, 0};
    HPALETTE palette = CreatePalette(log);
    auto source = MakeBitmap(4, 4, SquareOnRed);
    auto dest = Filled(4, 4, kBack);
    OBLBmpDrawExt(dest->Canvas(), Rect(0, 0, 4, 4), source->Canvas(), Rect(0, 0, 4, 4), OBLBmpTransparent, kRed,
                  palette, nullptr);
    ExpectPixels(dest.get(), [](int x, int y) { return SquareOnRed(x, y) == kBlue ? kBlue : kBack; });
    PALETTEENTRY entry{};
    // Entry 1 still holds the blue value and DeleteObject succeeds, so the draw left the caller's
    // palette unchanged and did not keep it selected.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 1, &entry), 1u);
    EXPECT_EQ(entry.peBlue, 220);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(BmpDrawExt, ExplicitMaskShowsTheImageWhereTheMaskIsBlack)
{
    // The image is black where the mask lets the destination through.
    auto image = MakeBitmap(4, 4, [](int x, int y) { return x < 2 ? Gradientish(x, y) : clBlack; });
    auto mask = MakeBitmap(4, 4, [](int x, int) { return x < 2 ? clBlack : clWhite; });
    auto dest = Filled(6, 6, kGreen);
    TCopyMode before = dest->Canvas()->CopyMode();
    OBLBmpDrawExt(dest->Canvas(), Rect(1, 1, 6, 6), image->Canvas(), Rect(0, 0, 4, 4), OBLBmpMasked, clNone,
                  nullptr, mask->Canvas());
    // The image's four rows land at y 1-4, and only its two black-masked columns at x 1-2 show;
    // the rest of the destination stays green.
    ExpectPixels(dest.get(), [](int x, int y) {
        return x >= 1 && x < 3 && y >= 1 && y < 5 ? Gradientish(x - 1, y - 1) : kGreen;
    });
    // The call must restore the destination canvas's copy mode after masked drawing.
    EXPECT_EQ(dest->Canvas()->CopyMode(), before);
}

TEST(BmpDraw, BrushCopyPaintsTheColourWhereTheBitmapIsTransparent)
{
    auto bitmap = MakeBitmap(4, 4, SquareOnRed);
    bitmap->SetTransparentColor(kRed);
    auto dest = Filled(4, 4, kBack);
    // With brush copy, red (the bitmap's transparent colour) becomes the given kGreen, and the
    // blue square is copied.
    TRect r = OBLBmpDraw(dest->Canvas(), Rect(0, 0, 4, 4), bitmap.get(), OBLBmpBrushCopy, kGreen);
    ExpectRect(r, Rect(0, 0, 4, 4));
    ExpectPixels(dest.get(), [](int x, int y) { return SquareOnRed(x, y) == kBlue ? kBlue : kGreen; });
}

TEST(BmpDraw, DrawsTheWholeBitmapUnlessItsPenIsParked)
{
    auto bitmap = MakeBitmap(3, 3, Gradientish);
    auto dest = Filled(5, 5, kBack);
    // OBLBmpDraw uses the bitmap's own 3x3 size at the destination corner, not the 4x4 rectangle.
    ExpectRect(OBLBmpDraw(dest->Canvas(), Rect(1, 1, 5, 5), bitmap.get(), OBLBmpRealizePalette, clNone),
               Rect(1, 1, 4, 4));
    ExpectPixels(dest.get(), [](int x, int y) {
        return Inside(x, y, Rect(1, 1, 4, 4)) ? Gradientish(x - 1, y - 1) : kBack;
    });

    auto parked = MakeBitmap(3, 3, Gradientish);
    // With the bitmap canvas's pen moved to (-1, 0), OBLBmpDraw returns an empty rectangle and
    // leaves the destination as it was.
    parked->Canvas()->MoveTo(-1, 0);
    auto untouched = Filled(5, 5, kBack);
    TRect r = OBLBmpDraw(untouched->Canvas(), Rect(1, 1, 5, 5), parked.get(), 0, clNone);
    EXPECT_TRUE(IsRectEmpty(&r));
    ExpectPixels(untouched.get(), [](int, int) { return kBack; });
    // A null bitmap also yields an empty rectangle.
    EXPECT_TRUE(IsRectEmpty(&(r = OBLBmpDraw(untouched->Canvas(), Rect(0, 0, 5, 5), nullptr, 0, clNone))));
}

TEST(BmpStretchDraw, FillsTheRectangle)
{
    auto bitmap = Filled(2, 3, kRed);
    auto dest = Filled(10, 10, kBack);
    // A 2x3 bitmap stretched over the 8x5 rectangle covers it exactly.
    OBLBmpStretchDraw(dest->Canvas(), Rect(1, 2, 9, 7), bitmap.get());
    ExpectPixels(dest.get(), [](int x, int y) { return Inside(x, y, Rect(1, 2, 9, 7)) ? kRed : kBack; });
}

struct ClipCase {
    WORD flags;
    int offset;
    TRect painted;
};

TEST(BmpClipDraw, ClipsTilesToTheRectangleMovedByTheOffset)
{
    // Tiles start at (2, 2) and step by 4, so without a clip they cover (2, 2, 10, 10). The clip
    // is the rectangle moved by the offset; for x +3 and y -1 that is (5, 1, 12, 6), and meeting
    // the tiles gives (5, 2, 10, 6).
    const ClipCase cases[] = {
        {OBLBmpTile | OBLBmpClip, 0, Rect(2, 2, 9, 7)},
        // x +3, y -1 (the high half is a signed 16-bit value).
        {OBLBmpTile | OBLBmpClip, static_cast<int>((0xFFFFu << 16) | 3u), Rect(5, 2, 10, 6)},
        // Two columns by two rows of tiles.
        {OBLBmpTile, 0, Rect(2, 2, 10, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " offset " << c.offset);
        auto bitmap = Filled(4, 4, kRed);
        auto dest = Filled(16, 12, kBack);
        OBLBmpClipDraw(dest->Canvas(), Rect(2, 2, 9, 7), bitmap.get(), c.flags, c.offset, clNone);
        ExpectPixels(dest.get(), [&](int x, int y) { return Inside(x, y, c.painted) ? kRed : kBack; });
        // The clip is gone afterwards.
        dest->Canvas()->Brush()->SetColor(kBlue);
        dest->Canvas()->FillRect(Rect(0, 0, 16, 12));
        EXPECT_EQ(ColorToRGB(dest->Canvas()->Pixels(15, 11)), ColorToRGB(kBlue));
    }
}

namespace {

// A source of the given kind: 32, 24 or 8 bits (with a palette) or monochrome, painted from
// `pixel` (a monochrome one black where the colour is not white).
std::unique_ptr<TBitmap> SourceOfKind(TPixelFormat format, int width, int height, const PixelFn& pixel)
{
    auto bitmap = std::make_unique<TBitmap>();
    // Monochrome is set through SetMonochrome, not as a pixel format.
    if (format == pf1bit)
        bitmap->SetMonochrome(true);
    else
        bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->Canvas()->SetPixels(x, y, pixel(x, y));
    return bitmap;
}

std::vector<COLORREF> AllPixels(TBitmap* bitmap)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x)
            pixels.push_back(ColorToRGB(bitmap->Canvas()->Pixels(x, y)));
    return pixels;
}

// Every third diagonal is white (the transparent colour), the left two columns are red, and the
// rest varies by position, so each drawing mode has something to drop and something to keep.
TColor RedSquareOnWhite(int x, int y) { return (x + y) % 3 == 0 ? clWhite : x < 2 ? kRed : Gradientish(x, y); }

} // namespace

// Tiling draws, in every mode and from sources of every depth, what drawing each tile in its
// place gives: tiles reaching past the destination, cut by the canvas's clip, from a source
// rectangle that does not start at the corner.
TEST(BmpDrawExt, TilesAreWhatDrawingEachTileGives)
{
    struct Case {
        const char* name;
        WORD mode;
        TPixelFormat format;
        bool clipped;
    };
    const Case cases[] = {
        {"copy 32", 0, pf32bit, false},          {"copy 24 clipped", 0, pf24bit, true},
        {"copy 8", 0, pf8bit, true},             {"copy monochrome", 0, pf1bit, false},
        {"transparent 32", OBLBmpTransparent, pf32bit, true}, {"transparent 24", OBLBmpTransparent, pf24bit, false},
        {"masked 32", OBLBmpMasked, pf32bit, true},          {"masked monochrome", OBLBmpMasked, pf1bit, false},
        {"brush copy 32", OBLBmpBrushCopy, pf32bit, true},    {"brush copy 24", OBLBmpBrushCopy, pf24bit, false},
    };
    // The reference places 4x3 tiles from (2, 3) while x and y stay within the right and bottom
    // edges, so the last tiles, at x 30 and y 18, reach past the destination as the tiled call's
    // do.
    const TRect dest = Rect(2, 3, 33, 20), source = Rect(1, 1, 5, 4);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto image = SourceOfKind(k.format, 6, 5, RedSquareOnWhite);
        image->SetTransparentColor(clWhite);
        auto mask = SourceOfKind(pf1bit, 6, 5, [](int x, int y) { return (x * y) % 2 ? clWhite : clBlack; });
        // Brush copy takes no source canvas and gets the bitmap itself as the mask argument;
        // masked mode gets the mask canvas; the other modes get no mask.
        TCanvas* from = k.mode == OBLBmpBrushCopy ? nullptr : image->Canvas();
        TPersistent* maskArg = k.mode == OBLBmpBrushCopy ? static_cast<TPersistent*>(image.get())
                               : k.mode == OBLBmpMasked ? static_cast<TPersistent*>(mask->Canvas()) : nullptr;
        auto tiled = Filled(37, 23, kBack);
        auto reference = Filled(37, 23, kBack);
        // The same clip is set on both canvases, so the comparison includes how tiles are cut by
        // the clip.
        if (k.clipped) {
            IntersectClipRect(tiled->Canvas()->Handle(), 7, 5, 30, 21);
            IntersectClipRect(reference->Canvas()->Handle(), 7, 5, 30, 21);
        }
        const TRect r = OBLBmpDrawExt(tiled->Canvas(), dest, from, source, OBLBmpTile | k.mode, kGreen, nullptr, maskArg);
        for (int y = dest.top; y <= dest.bottom; y += 3)
            for (int x = dest.left; x <= dest.right; x += 4)
                OBLBmpDrawExt(reference->Canvas(), Rect(x, y, x + 4, y + 3), from, source, k.mode, kGreen, nullptr,
                              maskArg);
        // The result is the first tile, 4x3 at the destination's corner.
        ExpectRect(r, Rect(2, 3, 6, 6));
        const std::vector<COLORREF> expected = AllPixels(reference.get());
        // This guards against an empty reference, which would let an empty tiled result pass.
        ASSERT_NE(expected, AllPixels(Filled(37, 23, kBack).get()));
        EXPECT_EQ(AllPixels(tiled.get()), expected);
    }
}

// A 1 x 1 pattern over a whole screen is a few blits, not one for each of its two million tiles.
TEST(BmpDrawExt, TilingCostsWhatItsPixelsCost)
{
    auto pattern = MakeBitmap(1, 1, [](int, int) { return kRed; });
    auto dest = std::make_unique<TBitmap>();
    dest->SetPixelFormat(pf32bit);
    dest->SetSize(1920, 1080);
    HDC dc = dest->Canvas()->Handle();
    // Recording the GDI calls on the destination DC counts the blits the tiling makes.
    GdiStartRecording(dc);
    const auto start = std::chrono::steady_clock::now();
    OBLBmpDrawExt(dest->Canvas(), Rect(0, 0, 1920, 1080), pattern->Canvas(), Rect(0, 0, 1, 1), OBLBmpTile, clNone,
                  nullptr, nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::size_t calls = GdiRecordedCalls(dc).size();
    GdiStopRecording(dc);
    // At most two recorded calls and under two seconds for 1920x1080 one-pixel tiles; five sample
    // pixels, corners and centre, show the whole screen was filled.
    EXPECT_LE(calls, 2u);
    EXPECT_LT(seconds, 2.0);
    for (const POINT p : {POINT{0, 0}, POINT{1919, 0}, POINT{960, 540}, POINT{0, 1079}, POINT{1919, 1079}})
        EXPECT_EQ(ColorToRGB(dest->Canvas()->Pixels(p.x, p.y)), ColorToRGB(kRed)) << p.x << ", " << p.y;
}

TEST(BmpCreateMasks, MaskIsWhereTheColourIsAndImageIsBlackThere)
{
    auto source = MakeBitmap(4, 4, SquareOnRed);
    TBitmap mask, image;
    // Pixels of the given colour become white in the mask and black in the image, and all other
    // pixels keep their colour in the image.
    OBLBmpCreateMasks(source.get(), &mask, &image, kRed);
    ASSERT_EQ(mask.Width(), 4);
    ASSERT_EQ(image.Height(), 4);
    ExpectPixels(&mask, [](int x, int y) { return SquareOnRed(x, y) == kRed ? clWhite : clBlack; });
    ExpectPixels(&image, [](int x, int y) { return SquareOnRed(x, y) == kRed ? clBlack : kBlue; });
}

TEST(BmpCreateMasks, PartOfACanvasAndNilBitmaps)
{
    auto source = MakeBitmap(6, 6, Gradientish);
    TBitmap mask, image;
    // A 3x2 part of the canvas from (2, 1); the transparent colour is that part's first pixel, so
    // only the image's top-left pixel turns black.
    OBLBmpCreateMasksExt(source->Canvas(), Rect(2, 1, 5, 3), &mask, &image, Gradientish(2, 1));
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 2);
    ExpectPixels(&image, [](int x, int y) { return x == 0 && y == 0 ? clBlack : Gradientish(x + 2, y + 1); });
    TBitmap untouched;
    // With no mask bitmap given, the image bitmap is left empty.
    OBLBmpCreateMasksExt(source->Canvas(), Rect(0, 0, 4, 4), nullptr, &untouched, kRed);
    EXPECT_TRUE(untouched.Empty());
}

TEST(MaskBmpDraw, DrawsBThroughTKeepingColourTwoAndDroppingColourOne)
{
    // B: blue square on red; colour 2 (red) of B lets T show, colour 1 of T is transparent.
    auto b = MakeBitmap(4, 4, SquareOnRed);
    auto t = MakeBitmap(4, 4, [](int x, int) { return x < 2 ? kGreen : clWhite; });
    auto dest = Filled(4, 4, kBack);
    // clWhite is the colour dropped from T, and kRed is B's colour that lets T show through.
    OBLMaskBmpDraw(dest->Canvas(), Rect(0, 0, 4, 4), b.get(), t.get(), clWhite, kRed);
    ExpectPixels(dest.get(), [](int x, int y) {
        if (SquareOnRed(x, y) == kBlue)
            return kBlue;
        return x < 2 ? kGreen : kBack;
    });
}

TEST(BmpCreateGrayscale, FourLevelsAroundTheImagesBrightness)
{
    // Background white at (0, 0); sums 30, 300, 750, 450: mean 382.5, offset 182.
    const TColor row[] = {clWhite, static_cast<TColor>(RGB(10, 10, 10)), static_cast<TColor>(RGB(100, 100, 100)),
                          static_cast<TColor>(RGB(250, 250, 250)), static_cast<TColor>(RGB(150, 150, 150))};
    auto source = MakeBitmap(5, 2, [&](int x, int y) { return y == 0 ? row[x] : clWhite; });
    TBitmap target;
    OBLBmpCreateGrayscale(&target, source.get());
    // The white background at (0, 0) stays white; the other sums map 30 to black, 300 to shadow,
    // 750 to white and 450 to highlight.
    const TColor expected[] = {clWhite, clBlack, clBtnShadow, clWhite, clBtnHighlight};
    ExpectPixels(&target, [&](int x, int y) { return y == 0 ? expected[x] : clWhite; });
}

TEST(BmpCreateGrayscale, SingleColourBitmapIsCopiedUnchanged)
{
    auto source = Filled(3, 3, kRed);
    TBitmap target;
    // A bitmap of one colour is copied as it is, with its size.
    OBLBmpCreateGrayscale(&target, source.get());
    ASSERT_EQ(target.Width(), 3);
    ExpectPixels(&target, [](int, int) { return kRed; });
}

TEST(BmpDrawDisabledState, EmbossesTheDarkPartsOfTheGlyph)
{
    // A black 2 x 2 square on white; transparent colour (lower left) white.
    auto source = MakeBitmap(5, 5, [](int x, int y) { return x >= 1 && x < 3 && y >= 1 && y < 3 ? clBlack : clWhite; });
    auto target = Filled(6, 6, kBack);
    // The whole target is overwritten, so nothing of kBack remains. The dark square becomes
    // shadow, plus a highlight copy one pixel down and right, and where the two overlap the shadow
    // wins.
    OBLBmpDrawDisabledState(target.get(), source.get(), 0, 0);
    ExpectPixels(target.get(), [](int x, int y) {
        if (x >= 1 && x < 3 && y >= 1 && y < 3)
            return clBtnShadow;
        if (x >= 2 && x < 4 && y >= 2 && y < 4)
            return clBtnHighlight;
        return clWhite;
    });
}

TEST(SmallBitmapHelpers, FromRectCopySizeAndIcon)
{
    TBitmap bitmap;
    OBLBmpCreateFromRect(&bitmap, Rect(3, 4, 8, 6), kGreen);
    ASSERT_EQ(bitmap.Width(), 5);
    ASSERT_EQ(bitmap.Height(), 2);
    ExpectPixels(&bitmap, [](int, int) { return kGreen; });
    // A zero-width rectangle leaves the bitmap as it was, still 5 wide.
    OBLBmpCreateFromRect(&bitmap, Rect(3, 4, 3, 6), kRed);
    EXPECT_EQ(bitmap.Width(), 5);

    TBitmap copy;
    // Only the size is copied.
    OBLCopyBmpSize(&bitmap, &copy);
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.Height(), 2);
}

struct TextureCase {
    TPoint offset;
    TPoint effective;
};

TEST(FillTexture, TilesFromTheOffset)
{
    // Offsets are taken modulo the texture's 5x5 size: (5, 0) acts as (0, 0), and (8, 10) as (3,
    // 0).
    const TextureCase cases[] = {
        {{0, 0}, {0, 0}}, {{3, 2}, {3, 2}}, {{5, 0}, {0, 0}}, {{8, 10}, {3, 0}}, {{4, 4}, {4, 4}},
    };
    auto texture = MakeBitmap(5, 5, Gradientish);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        auto dest = Filled(16, 16, kBack);
        TRect r = Rect(2, 1, 14, 13);
        OBLFillTexture(dest->Canvas()->Handle(), r, texture.get(), c.offset);
        ExpectPixels(dest.get(), [&](int x, int y) {
            if (!Inside(x, y, r))
                return kBack;
            // Each pixel comes from the texture at its position inside the rectangle plus the
            // effective offset, wrapped at 5.
            return Gradientish((x - r.left + c.effective.x) % 5, (y - r.top + c.effective.y) % 5);
        });
    }
}

TEST(FillTexture, NegativeOffsetOrEmptyInputsDrawNothing)
{
    auto texture = MakeBitmap(5, 5, Gradientish);
    TBitmap empty;
    auto dest = Filled(8, 8, kBack);
    HDC dc = dest->Canvas()->Handle();
    // A negative offset in either coordinate, an empty rectangle, or an empty texture each draw
    // nothing.
    OBLFillTexture(dc, Rect(0, 0, 8, 8), texture.get(), {-1, 0});
    OBLFillTexture(dc, Rect(0, 0, 8, 8), texture.get(), {0, -2});
    OBLFillTexture(dc, Rect(0, 0, 0, 8), texture.get(), {0, 0});
    OBLFillTexture(dc, Rect(0, 0, 8, 8), &empty, {0, 0});
    ExpectPixels(dest.get(), [](int, int) { return kBack; });
}

TEST(FillPattern, AndsThePatternIntoTheRectangle)
{
    auto pattern = MakeBitmap(8, 8, [](int x, int y) { return (x + y) % 2 ? clWhite : static_cast<TColor>(RGB(0, 255, 0)); });
    auto dest = Filled(10, 10, static_cast<TColor>(RGB(200, 100, 50)));
    OBLFillPattern(dest->Canvas()->Handle(), Rect(1, 1, 9, 9), pattern.get());
    // The pattern is ANDed into the destination: against green, (200, 100, 50) becomes (0, 100,
    // 0), and against white it is unchanged. Cells with the same x+y parity are green in pattern
    // and destination alike.
    ExpectPixels(dest.get(), [](int x, int y) {
        if (Inside(x, y, Rect(1, 1, 9, 9)) && (x + y) % 2 == 0)
            return static_cast<TColor>(RGB(0, 100, 0));
        return static_cast<TColor>(RGB(200, 100, 50));
    });
}

} // namespace
