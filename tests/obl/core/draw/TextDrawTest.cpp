/*
 * Tests the caption and glyph drawing routines by drawing into an off-screen bitmap and reading
 * the pixels back. Page owns a white 32-bit bitmap with an Arial font in kFace, and its Ink method
 * returns the bounding box of the pixels of one colour, or of all non-white pixels. Most tests
 * draw with one distinct colour per layer, such as the face, the light copy or the arrow, so that
 * each layer's box can be checked on its own. Other tests check what the routines leave behind on
 * the canvas: its font, its device context and its clip region, each of which must be unchanged
 * after a call. The layout cases trace their expected rectangles by hand from the sizes given.
 */
#include "obl/core/draw/OBL3DCaption.h"
#include "obl/core/draw/OBLButtonLayout.h"
#include "obl/core/draw/OBLFXCaption.h"
#include "obl/core/draw/Oblutils.h"
#include "platform/win/gdi/Gdi.h"
#include "tests/obl/core/draw/ChangeCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

// Rectangles compared field by field, printed readably on failure.
struct R {
    int l, t, r, b;
    R(const RECT& x) : l(x.left), t(x.top), r(x.right), b(x.bottom) {}
    bool operator==(const R&) const = default;
};
// Lets gtest print an R in a failed EXPECT_EQ; [[maybe_unused]] keeps the compiler quiet when no
// assertion fails to print.
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const R& r)
{
    return os << "(" << r.l << ", " << r.t << ", " << r.r << ", " << r.b << ")";
}

// Three colours that differ from white and from each other, so that Ink(color) can tell the face,
// the light copy and the shadow apart; kFace is also the page font's colour.
constexpr TColor kFace = static_cast<TColor>(RGB(0, 0, 200));
constexpr TColor kLight = static_cast<TColor>(RGB(230, 0, 0));
constexpr TColor kShadowInk = static_cast<TColor>(RGB(0, 160, 0));

// A drawing surface whose pixels can be read back; each test builds a fresh one so no ink carries
// over.
class Page {
public:
    Page(int width, int height)
    {
        // The 32-bit format is set before SetSize so the bitmap is allocated in that format.
        bitmap_.SetPixelFormat(pf32bit);
        bitmap_.SetSize(width, height);
        // Starts white, because Ink treats white as empty background.
        Clear();
        canvas()->Font()->SetName("Arial");
        canvas()->Font()->SetSize(12);
        canvas()->Font()->SetColor(kFace);
    }
    TCanvas* canvas() { return bitmap_.Canvas(); }
    void Clear()
    {
        // Solid white brush over the whole bitmap; the brush is left white afterwards.
        canvas()->Brush()->SetStyle(bsSolid);
        canvas()->Brush()->SetColor(clWhite);
        canvas()->FillRect(Rect(0, 0, bitmap_.Width(), bitmap_.Height()));
    }
    // Bounding box of the pixels of the colour (any non-white colour without one).
    std::optional<TRect> Ink(std::optional<TColor> color = std::nullopt)
    {
        // Stays empty until a matching pixel is found, so a blank page yields nullopt and
        // assertions can test for ink with a plain bool.
        std::optional<TRect> box;
        for (int y = 0; y < bitmap_.Height(); ++y)
            for (int x = 0; x < bitmap_.Width(); ++x) {
                // Reads every pixel one at a time, so a scan costs width times height reads; the
                // pages are kept small.
                const TColor c = canvas()->Pixels(x, y);
                // With a colour, only exact matches count; without one, every pixel that is not
                // white counts.
                if (color ? c != *color : c == clWhite) continue;
                // The first hit seeds a one-pixel box, which the lines after it then widen.
                if (!box) box = Rect(x, y, x + 1, y + 1);
                box->left = std::min<int>(box->left, x);
                box->top = std::min<int>(box->top, y);
                // Right and bottom are exclusive, hence x + 1 and y + 1, matching TRect's
                // convention.
                box->right = std::max<int>(box->right, x + 1);
                box->bottom = std::max<int>(box->bottom, y + 1);
            }
        return box;
    }

private:
    TBitmap bitmap_;
};

// True when inner lies wholly within outer, edges included; both rectangles use exclusive right
// and bottom edges.
bool Inside(const TRect& inner, const TRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// One layout case: where the block sits, whether it wraps, whether "&" marks accelerators, the 3D
// style and the caption.
struct LayoutCase {
    TOBLAlignment alignment;
    bool wordWrap;
    bool accelChars;
    TOBLThreeDStyle style;
    const char* text;
};

TEST(TextAndGlyph, DrawnTextStaysInTheMeasuredRectangle)
{
    // Each case pairs a different alignment with a different 3D style, and wrapping and
    // accelerators are switched on and off across the cases.
    const LayoutCase cases[] = {
        {agTopLeft, false, true, tdNone, "&Save"},
        {agCenter, false, false, tdNone, "a&&&&&&&&b"},
        {agBottomRight, false, true, tdRaised, "Raised"},
        {agCenterLeft, true, true, tdSunkenShadow, "two words"},
        {agTopCenter, true, false, tdShadow, "a&b &c"},
        {agBottomLeft, false, true, tdExtrude, "Extrude"},
        {agCenterRight, false, false, tdOutline, "&Outline"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.text);
        // 200 x 80 page with a 4-pixel margin in the area below, so ink that spills out of the
        // area would still be seen.
        Page page(200, 80);
        TOBL3DCaption effect;
        effect.SetStyle(c.style);
        effect.SetDepth(1, 2);
        TOBLButtonLayout layout;
        layout.SetAlignment(c.alignment);
        const TRect area = Rect(4, 4, 196, 76);

        // An empty source rectangle and no glyph canvas, so only the text is laid out.
        TRect focus{};
        TOBLTextGlyphRects measured;
        // The first call asks only for measurement (dtCalculate); its rectangles are kept in
        // measured.
        OBLDrawTextAndGlyphExt(page.canvas(), c.text, &effect, area, nullptr, focus, nullptr, clNone, &layout,
                               c.wordWrap, c.accelChars, false, TOBLDrawTextStyles{dtEnabled, dtCalculate}, 0,
                               measured);
        // Measuring must leave the page white, or the ink compared later would mix both calls.
        ASSERT_FALSE(page.Ink()) << "measuring drew";

        TRect glyph{};
        TOBLTextGlyphRects drawn;
        // The same arguments without dtCalculate draw the caption, and its rectangles should equal
        // the measured ones.
        OBLDrawTextAndGlyphExt(page.canvas(), c.text, &effect, area, nullptr, glyph, nullptr, clNone, &layout,
                               c.wordWrap, c.accelChars, false, TOBLDrawTextStyles{dtEnabled}, 0, drawn);
        EXPECT_EQ(R(drawn.Text), R(measured.Text));
        const auto ink = page.Ink();
        ASSERT_TRUE(ink);
        // Prints the ink box on failure, since TRect has no printer.
        EXPECT_TRUE(Inside(*ink, measured.Text)) << ink->left << "," << ink->top << "," << ink->right << ","
                                                  << ink->bottom;
        // The ink reaches near the measured right edge: every measured character was drawn
        // (two pixels of margin, the effect's extent and the last glyph's bearing).
        EXPECT_GE(ink->right, measured.Text.right - 2 - 2 - 4);
    }
}

TEST(TextAndGlyph, EmptyTextCentresTheGlyphAlone)
{
    // The page is 40 x 40 and the glyph 10 x 8, giving centring offsets of (40 - 10) / 2 = 15 and
    // (40 - 8) / 2 = 16, hence Rect(15, 16, 25, 24).
    Page page(40, 40);
    TBitmap glyph;
    glyph.SetSize(10, 8);
    glyph.Canvas()->Brush()->SetColor(clRed);
    // The glyph is solid red, so its copy on the page can be found with Ink(clRed).
    glyph.Canvas()->FillRect(Rect(0, 0, 10, 8));
    TOBLButtonLayout layout;
    TRect source = Rect(0, 0, 10, 8);
    TOBLTextGlyphRects result;
    // Empty text, no effect and a glyph canvas, so only the glyph is laid out and drawn.
    OBLDrawTextAndGlyphExt(page.canvas(), "", nullptr, Rect(0, 0, 40, 40), glyph.Canvas(), source, nullptr, clNone,
                           &layout, false, true, false, TOBLDrawTextStyles{dtEnabled}, 0, result);
    EXPECT_EQ(R(result.Glyph), R(Rect(15, 16, 25, 24)));
    ASSERT_TRUE(page.Ink(clRed));
    // The red ink must cover exactly the reported glyph rectangle, so the glyph is neither scaled
    // nor shifted.
    EXPECT_EQ(R(*page.Ink(clRed)), R(Rect(15, 16, 25, 24)));
}

TEST(TextAndGlyph, ArrowBesideTheGlyphIsDrawnInItsGap)
{
    // A green that differs from kShadowInk and from the red glyph, so the arrow's pixels can be
    // isolated.
    constexpr TColor kArrow = static_cast<TColor>(RGB(0, 170, 0));
    TBitmap glyph;
    glyph.SetSize(10, 8);
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect(Rect(0, 0, 10, 8));
    // Glyph 10 x 8 alone in (0, 0, 60, 40): the block is 10 + indent 3 + arrow 5 wide,
    // centred at (21, 16); the arrow (5 x 3) sits at the glyph's middle height.
    const struct {
        TOBLArrowPosition position;
        TRect glyph, arrow;
    } cases[] = {
        {apRightGlyph, Rect(21, 16, 31, 24), Rect(34, 19, 39, 22)},
        {apLeftGlyph, Rect(29, 16, 39, 24), Rect(21, 19, 26, 22)},
    };
    for (const auto& c : cases) {
        // Labels failures with the arrow position's numeric value.
        SCOPED_TRACE(static_cast<int>(c.position));
        Page page(60, 40);
        TOBLButtonLayout layout;
        layout.SetArrow(true);
        layout.SetArrowColor(kArrow);
        layout.SetArrowPosition(c.position);
        TRect source = Rect(0, 0, 10, 8);
        TOBLTextGlyphRects result;
        OBLDrawTextAndGlyphExt(page.canvas(), "", nullptr, Rect(0, 0, 60, 40), glyph.Canvas(), source, nullptr,
                               clNone, &layout, false, true, false, TOBLDrawTextStyles{dtEnabled}, 0, result);
        EXPECT_EQ(R(result.Glyph), R(c.glyph));
        ASSERT_TRUE(page.Ink(clRed));
        // The glyph box must stay exactly 10 x 8, so arrow pixels that overlap it would fail here.
        EXPECT_EQ(R(*page.Ink(clRed)), R(c.glyph)) << "the arrow keeps off the glyph";
        ASSERT_TRUE(page.Ink(kArrow));
        EXPECT_EQ(R(*page.Ink(kArrow)), R(c.arrow));
    }
    // Without a glyph the gap is reserved all the same, and the arrow is drawn in it, beside
    // the text and not over it.
    for (TOBLArrowPosition position : {apRightGlyph, apLeftGlyph}) {
        SCOPED_TRACE(static_cast<int>(position));
        // Wider page for the two-letter text; no glyph canvas and an empty source.
        Page page(120, 40);
        TOBLButtonLayout layout;
        layout.SetArrow(true);
        layout.SetArrowColor(kArrow);
        layout.SetArrowPosition(position);
        TRect none{};
        TOBLTextGlyphRects result;
        OBLDrawTextAndGlyphExt(page.canvas(), "Wm", nullptr, Rect(0, 0, 120, 40), nullptr, none, nullptr, clNone,
                               &layout, false, true, false, TOBLDrawTextStyles{dtEnabled}, 0, result);
        const auto arrow = page.Ink(kArrow);
        const auto text = page.Ink(kFace);
        ASSERT_TRUE(arrow);
        ASSERT_TRUE(text);
        // The same 5-pixel arrow width as with a glyph.
        EXPECT_EQ(arrow->right - arrow->left, 5);
        // For both positions the arrow must end at or before the text's left edge.
        EXPECT_LE(arrow->right, text->left) << "left of the text, in the gap before it";
        // The arrow must lie within the text's vertical extent.
        EXPECT_GE(arrow->top, text->top);
        EXPECT_LE(arrow->bottom, text->bottom);
    }
}

TEST(TextDraw, RaisedDrawsLightAtTheOriginAndTheFaceOneDown)
{
    Page page(80, 30);
    TOBL3DCaption effect;
    effect.SetStyle(tdRaised);
    // Colour slot 0 is set to kLight so the light copy can be told apart from the kFace face.
    effect.SetColor(0, kLight);
    OBLDrawTextExt(page.canvas(), "H", &effect, Rect(5, 5, 75, 25), 0, TOBLDrawTextStyles{dtEnabled}, nullptr);
    const auto light = page.Ink(kLight), face = page.Ink(kFace);
    ASSERT_TRUE(light && face);
    // The face is drawn one pixel right of and one pixel below the light copy.
    EXPECT_EQ(face->left, light->left + 1);
    EXPECT_EQ(face->top, light->top + 1);
}

TEST(TextDraw, DisabledTextIsGreyOrSunken)
{
    Page page(80, 30);
    TOBL3DCaption effect;
    effect.SetColor(0, kLight);
    // Empty styles mean disabled; the text is expected in the system grey, with no light copy.
    OBLDrawTextExt(page.canvas(), "H", &effect, Rect(5, 5, 75, 25), 0, TOBLDrawTextStyles{}, nullptr);
    // ColorToRGB turns the system colour clGrayText into the actual RGB value, which is what the
    // pixels hold.
    EXPECT_TRUE(page.Ink(ColorToRGB(clGrayText)));
    EXPECT_FALSE(page.Ink(kLight));
    page.Clear();
    // dt3DDisabled draws the disabled text sunken, with the light copy showing.
    OBLDrawTextExt(page.canvas(), "H", &effect, Rect(5, 5, 75, 25), 0, TOBLDrawTextStyles{dt3DDisabled}, nullptr);
    EXPECT_TRUE(page.Ink(kLight)) << "sunken: the light copy shows";
}

TEST(TextDraw, RotationLeavesTheCanvasFontAsItWas)
{
    // The four right angles, each with a shadow, so drawing rotated and offset copies is
    // exercised.
    for (int angle : {0, 90, 180, 270}) {
        SCOPED_TRACE(angle);
        Page page(120, 120);
        TOBLFxCaption effect;
        effect.SetAngle(static_cast<TOBLAngle>(angle));
        effect.SetStyle(tdShadow);
        TRect r = Rect(0, 0, 120, 0);
        // Measures first, since measuring may also touch the effect's state, and the draw after it
        // must still leave the font intact.
        OBLDrawTextCalc("Turn", &effect, r, page.canvas()->Font(), false, true, 0, 0);
        OBLDrawTextExt(page.canvas(), "Turn", &effect, Rect(10, 10, 110, 110), 0, TOBLDrawTextStyles{dtEnabled},
                       nullptr);
        EXPECT_TRUE(page.Ink());
        LOGFONTA lf{};
        // GetObjectA returns the number of bytes written, so a full LOGFONTA means the handle is a
        // valid font.
        ASSERT_EQ(GetObjectA(page.canvas()->Font()->Handle(), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
        // Zero escapement means the canvas font is no longer rotated after drawing.
        EXPECT_EQ(lf.lfEscapement, 0);
        EXPECT_EQ(page.canvas()->Font()->Name(), "Arial");
        EXPECT_EQ(page.canvas()->Font()->Size(), 12);
        EXPECT_EQ(page.canvas()->Font()->Color(), kFace);
    }
}

TEST(TextDraw, MeasuringRotatedTextStoresTheOriginSilently)
{
    TOBLFxCaption effect;
    effect.SetAngle(90);
    // Counts the effect's change notifications while measuring; the test expects none.
    ChangeCounter changes(effect);
    TFont font;
    TRect r = Rect(0, 0, 100, 0);
    OBLDrawTextCalc("Rotated", &effect, r, &font, false, true, 0, 0);
    EXPECT_EQ(changes.count, 0);
    // A 90-degree caption measures taller than wide.
    EXPECT_GT(r.bottom - r.top, r.right - r.left) << "a vertical text is taller than wide";
    // Measuring a turned caption leaves a non-zero origin in the effect.
    EXPECT_NE(effect.PosY(), 0);

    effect.SetAngle(0);
    changes.count = 0;
    OBLDrawTextCalc("Flat", &effect, r, &font, false, true, 0, 0);
    // An unturned caption leaves the origin at zero.
    EXPECT_EQ(effect.PosX(), 0);
    EXPECT_EQ(effect.PosY(), 0);
    EXPECT_EQ(changes.count, 0);
}

TEST(TextDraw, RotatedCaptionHidesItsPrefixCharacters)
{
    TOBLFxCaption effect;
    effect.SetAngle(90);
    // Ink of the text turned upwards from (20, 110), and the number of its pixels.
    const auto draw = [&](const char* text, int flags, int* pixels) {
        Page page(80, 120);
        // Resets the origin that an earlier call or measurement may have stored, so each drawing
        // starts the same way.
        effect.SetPosXY(0, 0);
        OBLDrawTextExt(page.canvas(), text, &effect, Rect(20, 110, 80, 120), flags, TOBLDrawTextStyles{dtEnabled},
                       nullptr);
        *pixels = 0;
        // The pixel count catches an underline that lies within the ink box, which the box alone
        // would miss.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 80; ++x)
                if (page.canvas()->Pixels(x, y) != clWhite) ++*pixels;
        return page.Ink();
    };
    int plain = 0, prefixed = 0, literal = 0, single = 0, doubled = 0;
    const auto plainInk = draw("Wm", 0, &plain);
    const auto prefixedInk = draw("&Wm", 0, &prefixed);
    const auto literalInk = draw("&Wm", DT_NOPREFIX, &literal);
    ASSERT_TRUE(plainInk && prefixedInk && literalInk);
    // Along the turned baseline the prefixed caption is as long as the plain one; drawn
    // literally, the ampersand makes it longer.
    EXPECT_EQ(prefixedInk->top, plainInk->top);
    EXPECT_LT(literalInk->top, plainInk->top);
    // The accelerator is underlined: a line of the letter's width below the baseline.
    EXPECT_GT(prefixed, plain);
    EXPECT_GT(prefixedInk->right, plainInk->right);
    // "&&" shows one ampersand, as an ampersand drawn without prefix processing.
    const auto doubledInk = draw("&&", 0, &doubled);
    const auto singleInk = draw("&", DT_NOPREFIX, &single);
    ASSERT_TRUE(doubledInk && singleInk);
    // The pixel counts and boxes must match exactly, so "&&" renders the same single ampersand.
    EXPECT_EQ(doubled, single);
    EXPECT_EQ(R(*doubledInk), R(*singleInk));

    // Measured as drawn: with accelerator characters the prefix takes no room.
    TFont font;
    TRect withPrefix = Rect(0, 0, 100, 0), without = Rect(0, 0, 100, 0), literally = Rect(0, 0, 100, 0);
    // The sixth argument switches accelerator handling; false measures the "&" as a literal
    // character.
    OBLDrawTextCalc("&Wm", &effect, withPrefix, &font, false, true, 0, 0);
    OBLDrawTextCalc("Wm", &effect, without, &font, false, true, 0, 0);
    OBLDrawTextCalc("&Wm", &effect, literally, &font, false, false, 0, 0);
    // With accelerators the "&" takes no room, so both captions measure the same.
    EXPECT_EQ(R(withPrefix), R(without));
    // The literal ampersand adds height, because the turned text's length is vertical.
    EXPECT_GT(literally.bottom - literally.top, without.bottom - without.top);
}

// Every kind of caption costs what its bitmap shows, on 32 and 24 bpp: turned, outlined, 3D,
// shadowed and extruded, in a font of 16,000 or 30,000 pixels or as a text of 64 KB. Drawn
// whole, these took tens of seconds and gigabytes, and at 30,000 pixels the allocation failed
// out of the call.
TEST(TextDraw, AHugeCaptionCostsWhatItsBitmapShows)
{
    struct Case {
        const char* name;
        TOBLThreeDStyle style;
        int angle;
        int height;
        std::size_t length;
        TPixelFormat format;
        // Places the text so that part of its ink falls on the 300 x 300 bitmap, even though the
        // full caption is far larger.
        double down;  // how far down the letters' cell, in ems, the bitmap's middle lies
    };
    // A "W" of Arial begins some 0.22 em below the top of its cell: the outlines are looked
    // at across that edge, the filled letters inside them.
    const Case cases[] = {
        {"turned outline", tdOutline, 45, -16000, 2, pf32bit, 0.225},
        {"turned raised shadow", tdRaisedShadow, 45, -30000, 2, pf32bit, 0.4},
        {"outline on 24 bpp", tdOutline, 0, -30000, 2, pf24bit, 0.225},
        {"turned shadow on 24 bpp", tdShadow, 300, -16000, 2, pf24bit, 0.4},
        {"extruded", tdExtrudeEnh, 0, -20000, 2, pf24bit, 0.4},
        {"64 KB turned outline", tdOutline, 45, -16, 65536, pf32bit, 0.4},
        {"64 KB sunken shadow on 24 bpp", tdSunkenShadow, 90, -16, 65536, pf24bit, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(300, 300);
        TBitmap bitmap;
        bitmap.SetPixelFormat(c.format);
        bitmap.SetSize(300, 300);
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(Rect(0, 0, 300, 300));
        bitmap.Canvas()->Font()->SetName("Arial");
        bitmap.Canvas()->Font()->SetHeight(c.height);
        TOBLFxCaption effect;
        effect.SetStyle(c.style);
        effect.SetDepth(1, 3);
        effect.SetAngle(static_cast<TOBLAngle>(c.angle));
        // The cell's point (0.1 em, down) lands in the bitmap's middle, the text turned around
        // the cell's top-left.
        const double em = -c.height, a = c.angle * 3.14159265358979323846 / 180.0;
        const double px = 0.1 * em, py = c.down * em;
        // The cell point is rotated by the angle into bitmap axes and the text is shifted so that
        // the point lands at (150, 150).
        const int left = 150 - static_cast<int>(std::lround(px * std::cos(a) + py * std::sin(a)));
        const int top = 150 - static_cast<int>(std::lround(-px * std::sin(a) + py * std::cos(a)));
        const auto start = std::chrono::steady_clock::now();
        // The area reaches 1 << 20 pixels right and down, so the layout area itself does not cut
        // the caption short; DT_NOPREFIX keeps "&" processing out of this test.
        EXPECT_NO_THROW(OBLDrawTextExt(bitmap.Canvas(), AnsiString(std::string(c.length, 'W')), &effect,
                                       Rect(left, top, left + (1 << 20), top + (1 << 20)), DT_NOPREFIX, TOBLDrawTextStyles{dtEnabled}, nullptr));
        // Ten seconds bounds the cost of a caption whose visible part is only 300 x 300.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
        // Copies the result onto the 32-bit page so Page::Ink can scan it, whatever the bitmap's
        // own format.
        page.canvas()->Draw(0, 0, &bitmap);
        EXPECT_TRUE(page.Ink()) << "the caption shows";
        // The font height set before the call must still be in place afterwards.
        EXPECT_EQ(bitmap.Canvas()->Font()->Height(), c.height) << "the canvas keeps its font";
    }
}

// A turned caption with an accelerator whose text, spaced as far as the tracing goes, is wider
// than the int range: the underline's ends are measured without overflow, and the caption shows.
TEST(TextDraw, ATurnedAcceleratorOfAVeryWideCaptionIsMeasuredWithoutOverflow)
{
    Page page(100, 100);
    page.canvas()->Font()->SetName("Arial");
    page.canvas()->Font()->SetHeight(-16);
    TOBLFxCaption effect;
    effect.SetAngle(45);
    // Maximum tracing spaces the 65,537 letters so widely that their total width cannot be stored
    // in an int.
    effect.SetTracing(TOBL3DCaption::kMaxTracing);
    // The "&" marks the second W as the accelerator, so an underline position has to be worked
    // out.
    const AnsiString text(("W&" + std::string(65536, 'W')).c_str());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(OBLDrawTextExt(page.canvas(), text, &effect, Rect(20, 60, 100, 100), 0,
                                   TOBLDrawTextStyles{dtEnabled}, nullptr));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    EXPECT_TRUE(page.Ink()) << "the caption shows";
}

TEST(TextDraw, ClippingGivesTheCallerItsClipRegionBack)
{
    Page page(100, 40);
    HDC dc = page.canvas()->Handle();
    // SelectClipRgn works on a copy of the region, so the handle can be deleted right after it is
    // selected.
    HRGN own = CreateRectRgn(2, 3, 90, 35);
    SelectClipRgn(dc, own);
    DeleteObject(own);
    TOBL3DCaption effect;
    const TRect clip = Rect(0, 0, 20, 40);
    // dtClip with a 20-pixel-wide clip rectangle; the caller's own clip region must come back
    // unchanged.
    OBLDrawTextExt(page.canvas(), "Clipped text", &effect, Rect(5, 5, 95, 35), 0,
                   TOBLDrawTextStyles{dtEnabled, dtClip}, &clip);
    HRGN now = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the context has a clip region; 0 would mean it was removed.
    ASSERT_EQ(GetClipRgn(page.canvas()->Handle(), now), 1);
    RECT box{};
    GetRgnBox(now, &box);
    DeleteObject(now);
    EXPECT_EQ(R(box), R(Rect(2, 3, 90, 35)));

    // Pixels outside a clip region cannot be read back: look at the ink without one.
    SelectClipRgn(page.canvas()->Handle(), nullptr);
    const auto ink = page.Ink();
    ASSERT_TRUE(ink);
    // Text that starts at x = 5 must leave no ink at or beyond x = 20.
    EXPECT_LE(ink->right, 20) << R(*ink);

    // Without a clip region before, there is none after.
    Page plain(100, 40);
    // Drawing with dtClip but no clip rectangle on a context without a region.
    OBLDrawTextExt(plain.canvas(), "x", &effect, Rect(5, 5, 95, 35), 0, TOBLDrawTextStyles{dtEnabled, dtClip},
                   nullptr);
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    // 0 from GetClipRgn means no clip region was left behind.
    EXPECT_EQ(GetClipRgn(plain.canvas()->Handle(), none), 0);
    DeleteObject(none);
}

TEST(TextDraw, MeasuringOnALiveCanvasKeepsItsContextAndFont)
{
    Page page(100, 40);
    HDC before = page.canvas()->Handle();
    TFont other;
    other.SetName("Courier New");
    other.SetSize(30);
    TRect r = Rect(0, 0, 100, 0);
    // Measures with a separate 30-point Courier New font on the live canvas; the row height must
    // exceed 20, and the canvas must keep its handle and its Arial 12 font.
    OBLDrawTextCalcExt(page.canvas(), "Row", nullptr, r, &other, false, true, 0, 0);
    EXPECT_GT(r.bottom, 20);
    EXPECT_EQ(page.canvas()->Handle(), before);
    EXPECT_EQ(page.canvas()->Font()->Name(), "Arial");
    EXPECT_EQ(page.canvas()->Font()->Size(), 12);
    // Drawing afterwards shows that the canvas's context still targets the page bitmap.
    page.canvas()->TextOut(5, 5, "W");
    EXPECT_TRUE(page.Ink()) << "the canvas still draws into its bitmap";
}

TEST(TextDraw, MeasuringHelpers)
{
    TFont font;
    // The plain font height, which is the baseline for the 3D heights below.
    const int w = OBLGetFontHeight(&font);
    EXPECT_GT(w, 0);
    EXPECT_EQ(OBLGet3DTextHeight(nullptr, &font), w);
    TOBL3DCaption effect;
    effect.SetStyle(tdSunkenShadow);
    effect.SetDepth(0, 2);
    effect.SetDepth(1, 3);
    // The expected height adds the two depths set above: 2 + 3 = 5 pixels.
    EXPECT_EQ(OBLGet3DTextHeight(&effect, &font), w + 5);
    // Without an effect the expected 3D width is zero.
    EXPECT_EQ(OBLGet3DTextWidth("text", nullptr, &font), 0);
    EXPECT_GT(OBLGet3DTextWidth("text", &effect, &font), 5);

    // "&" with accelerators on measures as a blank.
    TRect amp = Rect(0, 0, 100, 0), blank = Rect(0, 0, 100, 0);
    // With accelerators on, a lone "&" has no letter to mark and is expected to measure like a
    // space.
    OBLDrawTextCalc("&", nullptr, amp, &font, false, true, 0, 0);
    OBLDrawTextCalc(" ", nullptr, blank, &font, false, true, 0, 0);
    EXPECT_EQ(R(amp), R(blank));
}

TEST(TextDraw, AlignRectTable)
{
    // inner is 10 x 4 and outer 21 x 15 at (10, 20), so the free space is 11 pixels across and 11
    // down.
    const TRect inner = Rect(0, 0, 10, 4), outer = Rect(10, 20, 31, 35);
    const std::pair<TOBLAlignment, TRect> cases[] = {
        {agTopLeft, Rect(10, 20, 20, 24)},     {agTopCenter, Rect(15, 20, 25, 24)},
        {agTopRight, Rect(21, 20, 31, 24)},    {agCenterLeft, Rect(10, 25, 20, 29)},
        {agCenter, Rect(15, 25, 25, 29)},      {agCenterRight, Rect(21, 25, 31, 29)},
        {agBottomLeft, Rect(10, 31, 20, 35)},  {agBottomCenter, Rect(15, 31, 25, 35)},
        {agBottomRight, Rect(21, 31, 31, 35)},
    };
    for (auto [alignment, expected] : cases) EXPECT_EQ(R(OBLAlignRect(alignment, inner, outer)), R(expected));
}

} // namespace

namespace {

// The clip region of the context as a box; nothing when it has none.
std::optional<R> ClipBox(HDC dc)
{
    // A scratch region for GetClipRgn to fill; it is deleted on every path.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    std::optional<R> box;
    // 1 means the context has a clip region; 0 and errors both give nullopt.
    if (GetClipRgn(dc, region) == 1) {
        RECT r{};
        GetRgnBox(region, &r);
        box = R(r);
    }
    DeleteObject(region);
    return box;
}

TEST(ClippingRoutines, BitmapsAndGradientsGiveTheClipRegionBack)
{
    TBitmap source;
    source.SetSize(10, 10);
    TList colours;
    // A four-colour black-to-white list for the gradient routine.
    OBLGradientCreateColorList(clBlack, clWhite, 4, &colours, true);
    // Both routines go through the same clip-region check, each with its own clip flag
    // (OBLBmpClip, OBLGradClip).
    const std::function<void(TCanvas*)> routines[] = {
        [&](TCanvas* c) { OBLBmpClipDrawExt(c, Rect(5, 5, 15, 15), source.Canvas(), Rect(0, 0, 10, 10), OBLBmpClip, 0, clNone, nullptr); },
        [&](TCanvas* c) { OBLGradientPaintExt(c, Rect(5, 5, 30, 30), gstVertical, &colours, nullptr, OBLGradClip, 0); },
    };
    for (const auto& routine : routines) {
        Page page(60, 40);
        HDC dc = page.canvas()->Handle();
        // A region that differs from the page bounds, so a routine that resets the clip instead of
        // restoring it would fail.
        HRGN own = CreateRectRgn(1, 2, 50, 30);
        SelectClipRgn(dc, own);
        DeleteObject(own);
        routine(page.canvas());
        // Compares an optional with an R, which fails both when the region is gone and when it has
        // changed.
        EXPECT_EQ(ClipBox(page.canvas()->Handle()), R(Rect(1, 2, 50, 30)));

        Page plain(60, 40);
        routine(plain.canvas());
        // A context that had no region must have none after the call.
        EXPECT_FALSE(ClipBox(plain.canvas()->Handle()));
    }
}

} // namespace
