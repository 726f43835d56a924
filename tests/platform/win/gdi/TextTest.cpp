#include "GdiFixture.h"

#include "platform/win/gdi/FontEngine.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The built-in face at 8 pixels: cell 4 x 8, ascent 6, glyph boxes 3 x 6.
HFONT TestFont(int height = -8, LONG escapement = 0, BYTE underline = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfUnderline = underline;
    std::strcpy(lf.lfFaceName, GDI_TEST_FACE);
    return CreateFontIndirect(&lf);
}

HFONT NamedFont(const char* face, int height = -11) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

RECT InkBox(const Canvas& c) {
    RECT box{1000, 1000, -1, -1};
    const std::vector<std::string> pic = c.Picture();
    for (int y = 0; y < static_cast<int>(pic.size()); ++y)
        for (int x = 0; x < static_cast<int>(pic[y].size()); ++x)
            if (pic[y][x] != '.') {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

std::vector<LONG> V(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

TEST(Text, TestFaceMetricsAndExtents) {
    Canvas c(4, 4);
    Selected font(c.dc(), TestFont());
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
    EXPECT_EQ(8, tm.tmHeight);
    EXPECT_EQ(6, tm.tmAscent);
    EXPECT_EQ(2, tm.tmDescent);
    EXPECT_EQ(4, tm.tmAveCharWidth);
    EXPECT_EQ(0, tm.tmPitchAndFamily & TMPF_TRUETYPE);
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32(c.dc(), "ABC", 3, &size));
    EXPECT_EQ(12, size.cx);
    EXPECT_EQ(8, size.cy);
    SetTextCharacterExtra(c.dc(), 2);
    GetTextExtentPoint32(c.dc(), "ABC", 3, &size);
    EXPECT_EQ(18, size.cx);  // the extra follows every character
    int fit = 0, dx[3];
    GetTextExtentExPoint(c.dc(), "ABC", 3, 13, &fit, dx, &size);
    EXPECT_EQ(2, fit);
    EXPECT_EQ((std::vector<int>{6, 12, 18}), (std::vector<int>(dx, dx + 3)));
    INT widths[2];
    GetCharWidth(c.dc(), 'A', 'B', widths);
    EXPECT_EQ(4, widths[0]);
    char face[LF_FACESIZE];
    EXPECT_EQ(static_cast<int>(std::strlen(GDI_TEST_FACE)), GetTextFace(c.dc(), LF_FACESIZE, face));
    EXPECT_STREQ(GDI_TEST_FACE, face);
}

TEST(Text, TextOutPixelsBackgroundAndAlignment) {
    Canvas c(10, 9);
    Selected font(c.dc(), TestFont());
    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), 1, 0, "A B", 3);
    EXPECT_EQ(".###.....#", c.Picture()[0]);
    EXPECT_EQ(".###.....#", c.Picture()[5]);
    EXPECT_EQ("..........", c.Picture()[6]);

    Canvas o(6, 9);
    Selected font2(o.dc(), TestFont());
    SetBkColor(o.dc(), kRed);
    SetTextAlign(o.dc(), TA_RIGHT | TA_BASELINE);
    TextOut(o.dc(), 5, 7, "A", 1);  // cell [1,5) x [1,9)
    EXPECT_EQ(Joined({"......", ".###R.", ".###R.", ".###R.", ".###R.", ".###R.", ".###R.", ".RRRR.", ".RRRR."}),
              Joined(o.Picture()));
}

TEST(Text, UpdateCurrentPositionAndOpaqueClippedRect) {
    Canvas c(12, 8);
    Selected font(c.dc(), TestFont());
    SetBkMode(c.dc(), TRANSPARENT);
    SetTextAlign(c.dc(), TA_UPDATECP);
    MoveToEx(c.dc(), 2, 0, nullptr);
    TextOut(c.dc(), 0, 0, "AB", 2);
    POINT p;
    GetCurrentPositionEx(c.dc(), &p);
    EXPECT_EQ(10, p.x);
    Canvas e(8, 8);
    Selected font2(e.dc(), TestFont());
    SetBkColor(e.dc(), kBlue);
    const RECT r{0, 0, 6, 2};
    ExtTextOut(e.dc(), 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "AB", 2, nullptr);
    EXPECT_EQ(Joined({"###B##..", "###B##..", "........"}), Joined(e.Picture()).substr(0, 27));
}

TEST(Text, RotatedTextBoundingBox) {
    struct Case {
        LONG escapement;
        std::vector<LONG> box;
    };
    // "AB" at (10, 20), top-left aligned; ink is the two 3 x 6 boxes, 7 x 6 in all. A pixel
    // takes the ink its centre falls on after turning counter-clockwise around (10, 20).
    const std::vector<Case> cases = {
        {0, {10, 20, 17, 26}},
        {900, {10, 13, 16, 20}},    // turned up: the text runs from bottom to top
        {1800, {3, 14, 10, 20}},    // upside down, right to left
        {2700, {4, 20, 10, 27}},
    };
    for (const Case& k : cases) {
        Canvas c(32, 32);
        Selected font(c.dc(), TestFont(-8, k.escapement));
        SetBkMode(c.dc(), TRANSPARENT);
        TextOut(c.dc(), 10, 20, "AB", 2);
        EXPECT_EQ(k.box, V(InkBox(c))) << k.escapement;
    }
}

TEST(Text, FontsFromFontconfigAndRasterReporting) {
    Canvas c(60, 20);
    for (const char* face : {"Arial", "MS Sans Serif"}) {
        Selected font(c.dc(), NamedFont(face));
        TEXTMETRICA tm;
        GetTextMetrics(c.dc(), &tm);
        EXPECT_GT(tm.tmHeight, 10) << face;
        const bool trueType = (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
        EXPECT_EQ(std::string(face) == "Arial", trueType) << face;
        SIZE one, two;
        GetTextExtentPoint32(c.dc(), "W", 1, &one);
        GetTextExtentPoint32(c.dc(), "WW", 2, &two);
        EXPECT_GT(one.cx, 5);
        EXPECT_EQ(2 * one.cx, two.cx);
        char name[LF_FACESIZE];
        GetTextFace(c.dc(), LF_FACESIZE, name);
        EXPECT_STREQ(face, name);
    }
    Selected font(c.dc(), NamedFont("Arial", -12));
    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), 2, 2, "Hg", 2);
    SIZE size;
    GetTextExtentPoint32(c.dc(), "Hg", 2, &size);
    const RECT ink = InkBox(c);
    EXPECT_GE(ink.left, 2);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.right, 2 + size.cx + 1);
    EXPECT_LE(ink.bottom, 2 + size.cy);
    EXPECT_GT(ink.bottom - ink.top, 8);  // an ascender and a descender
}

TEST(Text, MetricsOfInstalledFacesFollowTheirCharacters) {
    // Faces are measured lazily: the metrics must not depend on what was drawn before.
    Canvas c(60, 20);
    for (const char* face : {"Arial", "MS Sans Serif", "Courier New"}) {
        SCOPED_TRACE(face);
        Selected font(c.dc(), NamedFont(face, -13));
        TextOut(c.dc(), 0, 0, "Wim", 3);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
        INT widths[256];
        ASSERT_TRUE(GetCharWidth32A(c.dc(), 0, 255, widths));
        int widest = 0;
        for (int ch = 0x20; ch <= 0xFF; ++ch)
            if (ch != 0x7F)
                widest = std::max(widest, widths[ch]);
        EXPECT_EQ(widest, tm.tmMaxCharWidth);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_LE(tm.tmAveCharWidth, tm.tmMaxCharWidth);
        TEXTMETRICA again;
        GetTextMetrics(c.dc(), &again);
        EXPECT_EQ(0, std::memcmp(&tm, &again, sizeof tm));
    }
}

TEST(Text, TextHeightIsTheMetricsHeight) {
    // Asked first, before anything measured the face.
    Canvas c(4, 4);
    struct Case {
        const char* face;
        int height;
        LONG weight;
    };
    for (const Case& k : {Case{GDI_TEST_FACE, -8, FW_NORMAL}, Case{"Arial", -17, FW_NORMAL},
                          Case{"MS Sans Serif", -11, FW_BOLD}, Case{"Courier New", 15, FW_NORMAL}}) {
        SCOPED_TRACE(k.face);
        LOGFONTA lf{};
        lf.lfHeight = k.height;
        lf.lfWeight = k.weight;
        std::strncpy(lf.lfFaceName, k.face, LF_FACESIZE - 1);
        Selected font(c.dc(), CreateFontIndirect(&lf));
        const int height = GdiTextHeight(c.dc());
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_GT(height, 7);
    }
    EXPECT_EQ(0, GdiTextHeight(nullptr));
}

TEST(Text, TextInPathBecomesRegion) {
    Canvas c(20, 10);
    Selected font(c.dc(), TestFont());
    BeginPath(c.dc());
    TextOut(c.dc(), 2, 1, "AB", 2);
    EndPath(c.dc());
    HRGN rgn = PathToRegion(c.dc());
    ASSERT_NE(nullptr, rgn);
    RECT box;
    GetRgnBox(rgn, &box);
    EXPECT_EQ((std::vector<LONG>{2, 1, 9, 7}), V(box));
    EXPECT_FALSE(PtInRegion(rgn, 5, 3));  // the gap between the letters
    EXPECT_EQ(kWhite, GetPixel(c.dc(), 2, 1));  // nothing was drawn
    DeleteObject(rgn);
}

// A glyph too large to be rendered whole for a few pixels of it is rendered only inside the
// window asked for, pixel for pixel what the whole glyph has there.
TEST(Text, APartOfALargeGlyphHasTheWholeGlyphsPixels) {
    LOGFONTA lf{};
    lf.lfHeight = -1600;
    std::strcpy(lf.lfFaceName, "Arial");
    RealizedFont& font = RealizeFont(lf);
    const std::vector<RECT> windows = {{-200, -1500, 300, -1000}, {700, -400, 1013, 301}, {5, -1205, 6, 200},
                                       {-100000, -100000, 100000, 100000}, {4000, 0, 4100, 10}};
    for (unsigned char c : {'W', 'O', '@'}) {
        std::vector<GlyphBitmap> parts;
        for (const RECT& window : windows)
            parts.push_back(font.GlyphPart(c, window));
        const GlyphBitmap& whole = font.Glyph(c);
        ASSERT_GT(static_cast<long long>(whole.width) * whole.height, 1LL << 20) << c;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const GlyphBitmap expected = GlyphCrop(whole, windows[i]);
            EXPECT_EQ(parts[i].left, expected.left) << c << " window " << i;
            EXPECT_EQ(parts[i].top, expected.top) << c << " window " << i;
            EXPECT_EQ(parts[i].width, expected.width) << c << " window " << i;
            EXPECT_EQ(parts[i].height, expected.height) << c << " window " << i;
            EXPECT_TRUE(parts[i].bits == expected.bits) << c << " window " << i;
            EXPECT_EQ(parts[i].advance, whole.advance);
        }
    }
}

namespace {

std::vector<COLORREF> PixelsOf(HDC dc, const RECT& r) {
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    return pixels;
}

// How a caption is put on a target: plain, on an opaque cell, or as the stroked outline of
// the text put in a path.
enum class Put { Plain, Opaque, Outline };

void PutText(HDC dc, POINT at, const char* face, int height, LONG escapement, Put put, const std::string& text) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    Selected font(dc, CreateFontIndirect(&lf));
    SetTextColor(dc, kBlue);
    SetBkColor(dc, kRed);
    SetBkMode(dc, put == Put::Opaque ? OPAQUE : TRANSPARENT);
    if (put != Put::Outline) {
        TextOut(dc, at.x, at.y, text.data(), static_cast<int>(text.size()));
        return;
    }
    Selected pen(dc, CreatePen(PS_SOLID, 5, kBlack));
    BeginPath(dc);
    TextOut(dc, at.x, at.y, text.data(), static_cast<int>(text.size()));
    EndPath(dc);
    StrokePath(dc);
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Where a point of the text's cell (from its top-left) lands, relative to the reference
// point, with the text turned counter-clockwise.
POINT Turned(POINT p, LONG escapement) {
    const double a = escapement / 10.0 * 3.14159265358979323846 / 180.0;
    return POINT{static_cast<LONG>(std::lround(p.x * std::cos(a) + p.y * std::sin(a))),
                 static_cast<LONG>(std::lround(-p.x * std::sin(a) + p.y * std::cos(a)))};
}

} // namespace

// A target that shows a part of the text gets exactly the pixels that part has where the whole
// text is drawn: turned, on an opaque cell, stroked from a path (whose figures are laid out
// only some way around the target), on 24 and 32 bpp.
TEST(Text, APartOfTheTextHasTheWholeTextsPixels) {
    struct Case {
        const char* name;
        const char* face;
        int height;
        LONG escapement;
        Put put;
        int bpp;
        std::string text;
        SIZE whole;   // holds all of the text drawn at `at`
        POINT at;
        POINT inside; // a point of the cell (from its top-left) the part shows, in its middle
        SIZE part;
    };
    const std::string line = "Importazione articoli e fornitori 0123456789 Wg";
    const std::vector<Case> cases = {
        {"turned 45", "Arial", -300, 450, Put::Plain, 32, "Wg", {700, 700}, {60, 400}, {30, 120}, {90, 70}},
        {"turned 45 on 24 bpp", "Arial", -300, 450, Put::Opaque, 24, "Wg", {700, 700}, {60, 400}, {250, 200}, {80, 80}},
        {"upside down", "Arial", -200, 1800, Put::Opaque, 32, "Wg", {500, 300}, {450, 250}, {20, 80}, {80, 80}},
        {"plain on 24 bpp", "Arial", -300, 0, Put::Plain, 24, "Wg", {600, 400}, {10, 10}, {30, 120}, {80, 90}},
        {"outline", "Arial", -40, 0, Put::Outline, 32, line, {1100, 60}, {5, 5}, {45, 30}, {90, 50}},
        {"outline turned 90", "Arial", -40, 900, Put::Outline, 24, line, {70, 1100}, {10, 1090}, {45, 30}, {60, 80}},
        {"outline of a tall glyph", "Arial", -900, 300, Put::Outline, 32, "W", {1300, 1380}, {30, 450}, {90, 360}, {80, 80}},
        {"boxes turned 30", GDI_TEST_FACE, -200, 300, Put::Opaque, 32, "AB", {320, 340}, {20, 150}, {30, 60}, {70, 60}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const POINT centre = Turned(k.inside, k.escapement);
        const RECT shown{k.at.x + centre.x - k.part.cx / 2, k.at.y + centre.y - k.part.cy / 2,
                         k.at.x + centre.x - k.part.cx / 2 + k.part.cx, k.at.y + centre.y - k.part.cy / 2 + k.part.cy};
        ASSERT_TRUE(shown.left >= 0 && shown.top >= 0 && shown.right <= k.whole.cx && shown.bottom <= k.whole.cy);
        Canvas whole(k.whole.cx, k.whole.cy, k.bpp);
        PutText(whole.dc(), k.at, k.face, k.height, k.escapement, k.put, k.text);
        Canvas part(k.part.cx, k.part.cy, k.bpp);
        PutText(part.dc(), {k.at.x - shown.left, k.at.y - shown.top}, k.face, k.height, k.escapement, k.put, k.text);
        const std::vector<COLORREF> expected = PixelsOf(whole.dc(), shown);
        ASSERT_NE(std::count(expected.begin(), expected.end(), kWhite), static_cast<long>(expected.size()));
        EXPECT_TRUE(expected == PixelsOf(part.dc(), RECT{0, 0, k.part.cx, k.part.cy}));
    }
}

// The work of a caption follows what its target shows: a font of 16,000 or 30,000 pixels, or a
// text of 64 KB, on a 300 x 300 target, turned, stroked from a path or on 24 bpp. Drawn whole,
// each would take tens of seconds and gigabytes.
TEST(Text, HugeTextCostsWhatItsTargetShows) {
    struct Case {
        const char* name;
        int height;
        LONG escapement;
        Put put;
        int bpp;
        std::string text;
        POINT inside;  // a point of the cell (from its top-left) in the middle of the target
    };
    const std::string longText(65536, 'W');
    const std::vector<Case> cases = {
        {"16,000 turned", -16000, 450, Put::Plain, 32, "Wg", {1600, 6400}},
        {"30,000 turned", -30000, 450, Put::Opaque, 32, "Wg", {3000, 12000}},
        {"16,000 outline", -16000, 0, Put::Outline, 32, "Wg", {1600, 3700}},
        {"30,000 outline turned", -30000, 2700, Put::Outline, 32, "Wg", {3000, 6940}},
        {"20,000 on 24 bpp", 20000, 0, Put::Plain, 24, "Wg", {2000, 8000}},
        {"the largest font on 24 bpp", INT_MIN, 0, Put::Opaque, 24, "Wg", {6500, 26000}},
        {"64 KB turned", -40, 450, Put::Plain, 32, longText, {4, 16}},
        {"64 KB outline", -40, 0, Put::Outline, 32, longText, {4, 16}},
        {"64 KB of the largest font", INT_MAX, 0, Put::Plain, 32, longText, {6500, 26000}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(300, 300, k.bpp);
        const POINT centre = Turned(k.inside, k.escapement);
        const double seconds = SecondsOf(
            [&] { PutText(c.dc(), {150 - centre.x, 150 - centre.y}, "Arial", k.height, k.escapement, k.put, k.text); });
        const std::vector<COLORREF> pixels = PixelsOf(c.dc(), RECT{0, 0, 300, 300});
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), kWhite), static_cast<long>(pixels.size()));
        EXPECT_LT(seconds, 10.0);
    }
}

// Turned text whose reference point lies at the ends of the int range, plain, opaque or put in
// a path, changes nothing on the target: its window is found in 64 bits, with no overflow.
TEST(Text, TurnedTextAtTheEndsOfTheCoordinatesDrawsNothing) {
    const int ends[] = {INT_MIN, INT_MIN + 10, INT_MAX - 10, INT_MAX};
    for (const LONG escapement : {450, 1800, 3150})
        for (const Put put : {Put::Plain, Put::Opaque, Put::Outline})
            for (const int x : ends)
                for (const int y : {INT_MIN, 10, INT_MAX}) {
                    SCOPED_TRACE(std::to_string(escapement) + " at " + std::to_string(x) + ", " + std::to_string(y));
                    Canvas c(40, 40);
                    PutText(c.dc(), {x, y}, "Arial", -20, escapement, put, "Wg");
                    PutText(c.dc(), {y, x}, "Arial", -20, escapement, put, "Wg");
                    const std::vector<COLORREF> pixels = PixelsOf(c.dc(), RECT{0, 0, 40, 40});
                    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kWhite), static_cast<long>(pixels.size()));
                }
}

// A width at the very bottom of the int range: aligned to the right, the text lies far beyond
// the target's right edge, and the negation of its width overflows nothing.
TEST(Text, RightAlignedTextOfTheMostNegativeWidthDrawsNothing) {
    const INT dx[] = {INT_MIN};
    for (const int bpp : {24, 32})
        for (const LONG escapement : {0, 450}) {
            SCOPED_TRACE(std::to_string(bpp) + " bpp, turned " + std::to_string(escapement));
            Canvas c(40, 40, bpp);
            LOGFONTA lf{};
            lf.lfHeight = -20;
            lf.lfEscapement = escapement;
            std::strcpy(lf.lfFaceName, "Arial");
            Selected font(c.dc(), CreateFontIndirect(&lf));
            SetBkMode(c.dc(), OPAQUE);
            SetTextAlign(c.dc(), TA_RIGHT);
            EXPECT_TRUE(ExtTextOutA(c.dc(), 20, 20, 0, nullptr, "W", 1, dx));
            const std::vector<COLORREF> pixels = PixelsOf(c.dc(), RECT{0, 0, 40, 40});
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kWhite), static_cast<long>(pixels.size()));
        }
}

// A small turned caption costs what its cell shows, however large the target around it: on a
// target of 8,000 x 8,000 it takes about as long as on one of 100 x 100 (were its ink looked up
// in a mask of the whole target turned back, each call would clear some 128 MB).
TEST(Text, ASmallTurnedCaptionCostsItsCellOnALargeTarget) {
    auto fastest = [](int size) {
        Canvas c(size, size, 1);
        LOGFONTA lf{};
        lf.lfHeight = -12;
        lf.lfEscapement = 450;
        std::strcpy(lf.lfFaceName, "Arial");
        Selected font(c.dc(), CreateFontIndirect(&lf));
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, SecondsOf([&] { TextOut(c.dc(), 20, 60, "Turned caption", 14); }));
        return best;
    };
    const double small = fastest(100), large = fastest(8000);
    EXPECT_LT(large, 20 * small + 0.005) << small << " s on the small target, " << large << " s on the large one";
}
