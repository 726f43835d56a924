// The single-line edit: the line and its selection where the alignment and the scroll put
// them, the caret kept inside the text rectangle while typing, mouse points to positions,
// the password character, the custom buttons, automatic height and the bevel's layout.
#include "CustomEditFixture.h"

#include "platform/win/gdi/Gdi.h"

#include <functional>
#include <vector>

namespace {

// Fixture helpers that predict where the edit should draw its line. They use only the edit's own
// text rectangle, display text, alignment and scroll offset. The tests compare what the edit draws
// and answers against these predictions.
class CustomEditTest : public CustomEditFixture {
protected:
    // Where the edit's line begins before scrolling, for its alignment.
    static int BaseX(TOBLCustomEdit* e)
    {
        // The prediction starts from the rectangle the edit reports, so a bevel or custom buttons
        // move it along with the line.
        const TRect r = e->TextRect();
        const int w = WidthOf(e, e->DisplayText().c_str());
        switch (e->Alignment()) {
        case taRightJustify: return r.right - w;
        case taCenter: return r.left + (r.right - r.left - w) / 2;
        default: return r.left;
        }
    }
    // The client X of the gap before display position P.
    static int XOf(TOBLCustomEdit* e, int P)
    {
        // P is 1-based, so the first P-1 displayed characters lie before the gap. P = 1 gives the
        // base minus the scroll offset. P = 3 adds the width of the first two characters.
        return BaseX(e) - e->ScrollOffset() + WidthOf(e, ::Copy(e->DisplayText(), 1, P - 1).c_str());
    }
};

// One row of the selection test. Each row either types its text into the focused edit (which can
// scroll) or sets it by code (which leaves the line unscrolled).
struct LineCase {
    const char* name;
    TAlignment alignment;
    const char* typed; // typed, then the last three characters selected with Shift+Left
    const char* set;   // or set, with characters 3..5 selected
    // Whether the line is expected to be scrolled once the text is in.
    bool scrolled;
};

TEST_F(CustomEditTest, TheSelectionIsDrawnWhereTheLineLies)
{
    // The unscrolled rows use a short text in each alignment. The scrolled rows type a line too
    // wide for the edit, so the focused edit scrolls to keep the caret inside.
    const std::vector<LineCase> cases = {
        {"left", taLeftJustify, nullptr, "Vendaro", false},
        {"right", taRightJustify, nullptr, "Vendaro", false},
        {"centre", taCenter, nullptr, "Vendaro", false},
        {"left, scrolled", taLeftJustify, "the quick brown fox jumps over", nullptr, true},
        {"centre, scrolled", taCenter, "the quick brown fox jumps over", nullptr, true},
    };
    // Each edit is placed 24 pixels below the last one, because the edits stay on the form for the
    // whole loop.
    int top = 4;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        TOBLCustomEdit* e = NewEdit(10, top);
        top += 24;
        e->SetAlignment(c.alignment);
        Focus(e);
        if (c.typed) {
            Type(c.typed);
            // Three Shift+Left presses from the end select the last three characters and leave the
            // cursor at the start of the selection.
            for (int i = 0; i < 3; ++i) Key(VK_LEFT, true);
        } else {
            e->SetText(c.set);
            // SelStart is 1-based here: 3 and length 3 select the third to fifth characters.
            e->SetSelStart(3);
            e->SetSelLength(3);
        }
        // The span checks below assume exactly three selected characters, so a wrong length stops
        // the case.
        ASSERT_EQ(e->SelLength(), 3);
        // The offset becomes positive only when the typed line is wider than the text rectangle.
        EXPECT_EQ(e->ScrollOffset() > 0, c.scrolled);
        // The caret stands at the gap before the cursor, inside the text rectangle.
        const int caret = CaretPos().x;
        EXPECT_EQ(caret, XOf(e, e->CursorPos()));
        EXPECT_GE(caret, e->TextRect().left);
        EXPECT_LE(caret, e->TextRect().right);
        // The caret inverts what lies under it: the pixels are read without it.
        e->Caret()->Disable();
        const int x1 = XOf(e, e->SelStart());
        // The selected tail of a scrolled line can end in the gap past the rectangle's right edge.
        // The highlight is cut at that edge, so the expected end is clamped to it.
        const int x2 = std::min(XOf(e, e->SelStart() + 3), static_cast<int>(e->TextRect().right));
        // The highlight on the rectangle's top row must start and end exactly at the predicted
        // gaps.
        EXPECT_EQ(HighlightSpan(e, e->TextRect().top), std::make_pair(x1, x2));
        // The selected characters are written in the highlight text colour over it.
        bool yellow = false;
        // One pixel of the highlight text colour anywhere in the span, on any row of the
        // rectangle, is enough.
        for (int y = e->TextRect().top; y < e->TextRect().bottom; ++y)
            for (int x = x1; x < x2; ++x) yellow = yellow || PixelOf(e, x, y) == Rgb(clYellow);
        EXPECT_TRUE(yellow);
    }
}

// Types character by character so the caret and scroll can be checked after every keystroke, not
// only at the end.
TEST_F(CustomEditTest, TypingPastTheRightEdgeScrollsAndHomeScrollsBack)
{
    TOBLCustomEdit* e = NewEdit(10, 10);
    Focus(e);
    // Thirty-six characters, far wider than the edit, so the line must scroll while typing.
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string typed;
    for (char ch : text) {
        typed += ch;
        Type(std::string(1, ch).c_str());
        SCOPED_TRACE(typed);
        const int x = CaretPos().x;
        // The caret sits after everything typed so far, shifted left by however far the line has
        // scrolled.
        EXPECT_EQ(x, e->TextRect().left + WidthOf(e, typed.c_str()) - e->ScrollOffset());
        EXPECT_GE(x, e->TextRect().left);
        // At most in the gap after the last character, which may be the rectangle's edge.
        EXPECT_LE(x, e->TextRect().right + 1);
    }
    // The offset must exceed the bare overflow. For example, a 250-pixel line in a 100-pixel
    // rectangle needs an offset above 150.
    EXPECT_GT(e->ScrollOffset(), WidthOf(e, text.c_str()) - (e->TextRect().right - e->TextRect().left));
    // Home moves the cursor to position 1 and undoes the whole scroll.
    Key(VK_HOME);
    EXPECT_EQ(e->CursorPos(), 1);
    EXPECT_EQ(e->ScrollOffset(), 0);
    EXPECT_EQ(CaretPos().x, e->TextRect().left);
    // A scrolled line is cut at the text rectangle: its gap to the border stays background.
    Key(VK_END);
    ASSERT_GT(e->ScrollOffset(), 0);
    for (int y = e->PaintRect().top; y < e->PaintRect().bottom; ++y)
        EXPECT_EQ(PixelOf(e, e->PaintRect().left, y), Rgb(clWhite)) << y;
}

// A right-aligned or centred line wider than its rectangle starts left of the rectangle. The
// scroll must bring its first character back to the left edge.
TEST_F(CustomEditTest, AWideRightOrCentredLineScrollsBackToItsStart)
{
    // This text is longer than the default edit is wide, which the ASSERT on BaseX confirms.
    const char* text = "the quick brown fox jumps over the lazy dog";
    int top = 4;
    for (TAlignment alignment : {taRightJustify, taCenter}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        TOBLCustomEdit* e = NewEdit(10, top, text);
        top += 30;
        e->SetAlignment(alignment);
        // Without this the test would pass for a line that never needed scrolling back.
        ASSERT_LT(BaseX(e), e->TextRect().left) << "wider than the rectangle";
        // Unfocused and unscrolled, the line is still cut at the text rectangle.
        for (int y = e->PaintRect().top; y < e->PaintRect().bottom; ++y)
            ASSERT_EQ(PixelOf(e, e->PaintRect().left, y), Rgb(clWhite)) << y;
        Focus(e);
        // Home must move the line so that position 1's gap, computed through BaseX and the scroll
        // offset, lands on the text rectangle's left.
        Key(VK_HOME);
        EXPECT_EQ(e->CursorPos(), 1);
        EXPECT_EQ(XOf(e, 1), e->TextRect().left) << "the line's start meets the left edge";
        EXPECT_EQ(CaretPos().x, e->TextRect().left);
        // A mouse point one pixel inside the left edge, packed as x and y words, must map to the
        // first position.
        EXPECT_EQ(e->CalcMousePos(MAKELONG(e->TextRect().left + 1, 5)), 1);
        // End moves the other way: the caret must still stay inside the rectangle (or in the gap
        // just past it), and the left column stays background.
        Key(VK_END);
        EXPECT_GE(CaretPos().x, e->TextRect().left);
        EXPECT_LE(CaretPos().x, e->TextRect().right + 1);
        for (int y = e->PaintRect().top; y < e->PaintRect().bottom; ++y)
            ASSERT_EQ(PixelOf(e, e->PaintRect().left, y), Rgb(clWhite)) << y;
    }
}

// Drawing a scrolled line needs a clip to the text rectangle. This test checks that the clip is
// removed afterwards and that a caller's own clip is kept.
TEST_F(CustomEditTest, AScrolledLineLeavesNoClippingBehind)
{
    TOBLCustomEdit* e = NewEdit(10, 10);
    TOBLCustomEdit* other = NewEdit(10, 40);
    Focus(e);
    // The typed text scrolls the first edit. Focus then moves away so the line is drawn unfocused
    // but still scrolled.
    Type("the quick brown fox jumps over the lazy dog");
    Focus(other);
    ASSERT_GT(e->ScrollOffset(), 0);
    HDC dc = e->Canvas()->Handle();
    // An empty region that receives the canvas's clip. GetClipRgn returns 0 when there is no clip
    // region and 1 when there is one.
    HRGN before = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(dc, before), 0) << "the control's canvas starts unclipped";
    // Draws the line straight onto the canvas, outside a paint cycle.
    e->DrawText(-1);
    // The clip the scrolled line needed must be gone once the draw returns.
    EXPECT_EQ(GetClipRgn(dc, before), 0);
    DeleteObject(before);
    // And a clip region of the caller survives an unscrolled line.
    other->Canvas()->Handle();
    HDC odc = other->Canvas()->Handle();
    // A 5x5 clip set by the caller before drawing the second, unscrolled edit.
    HRGN callers = CreateRectRgn(0, 0, 5, 5);
    SelectClipRgn(odc, callers);
    other->DrawText(-1);
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    // After the draw the canvas still has a clip, and it is the caller's region, unchanged.
    EXPECT_EQ(GetClipRgn(odc, after), 1);
    EXPECT_TRUE(EqualRgn(after, callers));
    // Removing the clip before the regions are deleted keeps later painting of this edit
    // unrestricted.
    SelectClipRgn(odc, nullptr);
    DeleteObject(after);
    DeleteObject(callers);
}

// One mouse case. The x is a function of the edit because it depends on the current alignment and
// font, which change between cases.
struct MouseCase {
    const char* name;
    TAlignment alignment;
    std::function<int(TOBLCustomEdit*)> x;
    int expected;
};

TEST_F(CustomEditTest, MousePointsBecomePositions)
{
    // Half a character's width rounded down. A point belongs to the gap before a character up to
    // that character's midpoint.
    const auto half = [](TOBLCustomEdit* e, const char* s) { return WidthOf(e, s) / 2; };
    // For example, if "V" is 7 wide, half is 3, and left + 7 - 3 = left + 4 is the last point that
    // gives 1. Left + 5 gives 2. With right alignment the exact middle of "d" gives 4 and one
    // pixel more gives 5. Points past the text give 8, which is the length plus one.
    const std::vector<MouseCase> cases = {
        {"far left", taLeftJustify, [](TOBLCustomEdit*) { return -20; }, 1},
        {"left edge", taLeftJustify, [](TOBLCustomEdit* e) { return e->TextRect().left; }, 1},
        {"V's right half, last point of 1", taLeftJustify,
         [&](TOBLCustomEdit* e) { return e->TextRect().left + WidthOf(e, "V") - half(e, "V"); }, 1},
        {"one further", taLeftJustify,
         [&](TOBLCustomEdit* e) { return e->TextRect().left + WidthOf(e, "V") - half(e, "V") + 1; }, 2},
        {"middle of d", taLeftJustify,
         [&](TOBLCustomEdit* e) { return e->TextRect().left + WidthOf(e, "Vend") - half(e, "d") + 1; }, 5},
        {"right of the text", taLeftJustify, [](TOBLCustomEdit* e) { return e->TextRect().left + 80; }, 8},
        {"right: left of the text", taRightJustify, [](TOBLCustomEdit* e) { return e->TextRect().left + 10; }, 1},
        {"right: middle of d", taRightJustify,
         [&](TOBLCustomEdit* e) { return BaseX(e) + WidthOf(e, "Vend") - half(e, "d"); }, 4},
        {"right: after d's middle", taRightJustify,
         [&](TOBLCustomEdit* e) { return BaseX(e) + WidthOf(e, "Vend") - half(e, "d") + 1; }, 5},
        {"right: right edge", taRightJustify, [](TOBLCustomEdit* e) { return e->TextRect().right; }, 8},
        {"centre: first half of V", taCenter, [](TOBLCustomEdit* e) { return BaseX(e) + 1; }, 1},
        {"centre: after the text", taCenter, [](TOBLCustomEdit* e) { return BaseX(e) + WidthOf(e, "Vendaro"); }, 8},
    };
    // A single edit serves every case. Each case sets its alignment first, so BaseX and the case's
    // x follow it.
    TOBLCustomEdit* e = NewEdit(10, 10, "Vendaro");
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        e->SetAlignment(c.alignment);
        // Whatever font other drawing left on the canvas, the edit measures with its own.
        e->Canvas()->Font()->SetHeight(-30);
        const int x = c.x(e);
        // The x goes through short and then WORD, so -20 packs as its two's-complement low word,
        // as a real mouse message would carry it. Expecting 1 there means the edit reads the word
        // as signed.
        EXPECT_EQ(e->CalcMousePos(MAKELONG(static_cast<WORD>(static_cast<short>(x)), 5)), c.expected) << x;
    }
}

// EM_POSFROMCHAR must report where each character is drawn, and EM_CHARFROMPOS must turn that
// point back into the same index, for each alignment and for a scrolled line.
TEST_F(CustomEditTest, PosFromCharAnswersWhereTheCharacterIsDrawn)
{
    struct Case {
        const char* name;
        TAlignment alignment;
        const char* text;
        bool typed; // typed into the focused edit, which scrolls a long line
    };
    const Case cases[] = {
        {"left", taLeftJustify, "Vendaro", false},
        {"right", taRightJustify, "Vendaro", false},
        {"centre", taCenter, "Vendaro", false},
        {"scrolled", taLeftJustify, "the quick brown fox jumps over", true},
    };
    int top = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A typed case starts empty and gets its text by typing, so the focused edit scrolls.
        TOBLCustomEdit* e = NewEdit(10, top, c.typed ? "" : c.text);
        top += 30;
        e->SetAlignment(c.alignment);
        if (c.typed) {
            Focus(e);
            Type(c.text);
            // Without a positive offset the scrolled case would only repeat the left case.
            ASSERT_GT(e->ScrollOffset(), 0);
        }
        // n is a 0-based character index. n equal to the length asks for the gap after the last
        // character.
        for (int n = 0; n <= e->GetLength(); ++n) {
            SCOPED_TRACE(n);
            POINT p{-1, -1};
            // The point is passed by address in wParam and the index in lParam. The edit fills the
            // point.
            e->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), n);
            // XOf counts from 1, so index n corresponds to XOf(n + 1).
            EXPECT_EQ(p.x, XOf(e, n + 1));
            EXPECT_EQ(p.y, 0);
            // One pixel right of the character's left edge lies inside character n, so the low
            // word of the answer must be n again.
            const LPARAM right = MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x + 1)), 5);
            EXPECT_EQ(LOWORD(e->Perform(EM_CHARFROMPOS, 0, right)), n);
        }
    }
}

// Changing either highlight colour must repaint the selected span with no other invalidation.
TEST_F(CustomEditTest, NewHighlightColoursAreDrawnAtOnce)
{
    TOBLCustomEdit* e = NewEdit(10, 10, "WWWWWW");
    Focus(e);
    // Ctrl+A selects the whole line so the span covers all six characters.
    Key('A', false, true);
    const int y = e->TextRect().top + 2;
    const auto [first, last] = HighlightSpan(e, y);
    // A negative first end would mean no highlight was found on that row.
    ASSERT_GE(first, 0);
    // The new colours are on the screen without any other repaint.
    const auto count = [&](TColor colour) {
        int n = 0;
        for (int row = e->TextRect().top; row < e->TextRect().bottom; ++row)
            for (int x = first; x < last; ++x) n += PixelOf(e, x, row) == Rgb(colour);
        return n;
    };
    e->SetHighlightBack(clNavy);
    // None of the old background colour may remain in the span after the new one is set.
    EXPECT_EQ(count(clMaroon), 0);
    EXPECT_GT(count(clNavy), 0);
    // The count of old text-colour pixels becomes the reference for the text-colour change.
    const int yellow = count(clYellow);
    ASSERT_GT(yellow, 0);
    e->SetHighlightText(clLime);
    EXPECT_EQ(count(clYellow), 0);
    // Equal counts show the same glyph pixels were recoloured, not redrawn at other places.
    EXPECT_EQ(count(clLime), yellow);
}

// Positions returned for points on a scrolled line must account for the characters scrolled out on
// the left.
TEST_F(CustomEditTest, MousePointsOfAScrolledLineLieBeyondTheVisiblePart)
{
    TOBLCustomEdit* e = NewEdit(10, 10);
    Focus(e);
    Type("the quick brown fox jumps over");
    ASSERT_GT(e->ScrollOffset(), 0);
    // The left edge of the rectangle lies over a character past the first, so the position is
    // greater than 1.
    const int hiddenLeft = e->CalcMousePos(MAKELONG(e->TextRect().left, 5));
    EXPECT_GT(hiddenLeft, 1);
    // The gap before the preceding position lies at or left of the edge, so the answer is the
    // first gap not hidden.
    EXPECT_LE(XOf(e, hiddenLeft - 1), e->TextRect().left);
    // Any point right of the text maps to the gap after the last character, the length plus one.
    EXPECT_EQ(e->CalcMousePos(MAKELONG(e->TextRect().right + 40, 5)), e->GetLength() + 1);
    // A click in the visible part lands where it shows.
    GraphicFixture::ClickAt(e, XOf(e, e->GetLength() - 3), e->TextRect().top + 3);
    EXPECT_EQ(e->CursorPos(), e->GetLength() - 3);
}

// The shown characters change width with the password character: the caret of the focused
// edit follows at once, after the same characters.
TEST_F(CustomEditTest, ANewPasswordCharacterMovesTheCaretWithTheText)
{
    // Wide letters, so a narrower password character moves the end-of-line caret a visible
    // distance.
    TOBLCustomEdit* e = NewEdit(10, 10, "mmmm");
    Focus(e);
    Key(VK_END);
    ASSERT_EQ(CaretPos().x, e->TextRect().left + WidthOf(e, "mmmm"));
    e->SetPasswordChar('.');
    EXPECT_EQ(CaretPos().x, e->TextRect().left + WidthOf(e, "...."));
    // The character 0 switches masking off, and the caret returns after the real letters.
    e->SetPasswordChar('\0');
    EXPECT_EQ(CaretPos().x, e->TextRect().left + WidthOf(e, "mmmm"));
}

TEST_F(CustomEditTest, APasswordIsShownAsItsCharacterAndNeverCopied)
{
    TOBLCustomEdit* e = NewEdit(10, 10, "abcde");
    // A second edit that holds real asterisks. The masked edit must draw pixel for pixel the same.
    TOBLCustomEdit* shown = NewEdit(10, 40, "*****");
    e->SetPasswordChar('*');
    EXPECT_EQ(e->DisplayText(), "*****");
    EXPECT_EQ(e->Text(), "abcde");
    e->Invalidate();
    shown->Invalidate();
    for (int y = e->TextRect().top; y < e->TextRect().bottom; ++y)
        for (int x = e->TextRect().left; x < e->TextRect().right; ++x)
            ASSERT_EQ(PixelOf(e, x, y), PixelOf(shown, x, y)) << x << "," << y;

    // A known clipboard value shows whether copy or cut wrote anything.
    UserSetClipboardText("before");
    Focus(e);
    // Select all, then copy and cut: a masked edit must neither write the clipboard nor lose its
    // text.
    Key('A', false, true);
    Key('C', false, true);
    Key('X', false, true);
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_EQ(e->Text(), "abcde");
    // Paste is refused as well, so the text is still the original five letters.
    Key('V', false, true);
    EXPECT_EQ(e->Text(), "abcde");
    // The caret moves by the asterisks' widths.
    Key(VK_END);
    Type("f");
    EXPECT_EQ(e->DisplayText(), "******");
    EXPECT_EQ(CaretPos().x, e->TextRect().left + WidthOf(e, "******"));

    EXPECT_EQ(e->Perform(EM_GETPASSWORDCHAR, 0, 0), '*');
    // Only the low byte of wParam is used: 0x123 becomes 0x23.
    e->Perform(EM_SETPASSWORDCHAR, 0x123, 0);
    EXPECT_EQ(e->PasswordChar(), '#') << "the low byte";
    EXPECT_EQ(e->DisplayText(), "######");
    // Clearing the character through the message unmasks the display, and copying works again.
    e->Perform(EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(e->DisplayText(), "abcdef");
    Key('A', false, true);
    Key('C', false, true);
    EXPECT_EQ(ClipboardText(), "abcdef");
}

// Records the clicks of the custom buttons, items first.
class TButtonLog : public TObject {
    VENDARO_CLASS(TButtonLog, TObject)
public:
    // Records a per-item click by the item's index.
    void Item(TObject* sender, int index) { events.push_back("item " + std::to_string(index)); }
    // Records the edit-level click together with its sender and the clicked button, so the test
    // can check both objects.
    void Edit(TObject* sender, TObject* btn, int index)
    {
        events.push_back("edit " + std::to_string(index));
        senders.push_back(sender);
        buttons.push_back(btn);
    }
    std::vector<std::string> events;
    std::vector<TObject*> senders;
    std::vector<TObject*> buttons;
};

// Custom buttons take room from the right of the paint rectangle, are laid out there, and report
// clicks through the item first and the edit second.
TEST_F(CustomEditTest, CustomButtonsSitAtTheRightEdgeAndClick)
{
    TOBLCustomEdit* e = NewEdit(10, 10, "Vendaro", 140);
    TButtonLog log;
    // The edit-level handler receives the edit as sender, the button object and the index.
    e->SetOnCustomButtonClick(TOBLOnBtnClick(&log, &TButtonLog::Edit));
    for (int i = 0; i < 2; ++i) {
        TOBLSpecialButton* item = e->CustomButtons()->Add();
        item->SetCaption(i == 0 ? "a" : "b");
        // Each item has its own handler as well, so the order of the two calls can be checked.
        item->SetOnClick(TOBLOnCustomBtnClick(&log, &TButtonLog::Item));
    }
    // The collection posts WM_SIZE: the buttons are laid out once it is handled.
    Pump();
    // Each default button is 16 wide, plus one more pixel. For example, a client width of 136 with
    // a bevel extent of 2 leaves 136 - 2 - 33 = 101.
    EXPECT_EQ(e->PaintRect().right, e->ClientWidth() - e->BevelExt() - (2 * 16 + 1));
    for (int i = 0; i < 2; ++i) {
        TOBLSpeedButton* btn = e->CustomButtons()->GetItem(i)->Btn();
        SCOPED_TRACE(i);
        EXPECT_EQ(btn->Parent(), e);
        // Button i starts one pixel right of the paint rectangle, offset by i widths, at the top,
        // and is as tall as the paint rectangle.
        EXPECT_EQ(V(btn->BoundsRect()), V(Bounds(e->PaintRect().right + 1 + i * 16, 0, 16,
                                                   e->PaintRect().bottom - e->PaintRect().top)));
        EXPECT_EQ(btn->Style(), ubsIntegrated);
    }
    // The text rectangle must end before the first button, so text is never drawn under it.
    EXPECT_LT(e->TextRect().right, e->CustomButtons()->GetItem(0)->Btn()->Left());

    TOBLSpeedButton* second = e->CustomButtons()->GetItem(1)->Btn();
    GraphicFixture::ClickAt(second, 8, 8);
    // The item handler runs before the edit-level handler, and both get index 1.
    EXPECT_EQ(log.events, (std::vector<std::string>{"item 1", "edit 1"}));
    EXPECT_EQ(log.senders, std::vector<TObject*>{e});
    EXPECT_EQ(log.buttons, std::vector<TObject*>{second});

    log.events.clear();
    // Indexes 2 and -1 fall outside the two buttons, and neither fires a handler.
    e->BtnClick(2);
    e->BtnClick(-1);
    EXPECT_TRUE(log.events.empty());
    e->BtnClick(0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"item 0", "edit 0"}));

    // A new width and style reach the buttons at once.
    e->SetCustomButtonWidth(20);
    // The width change relayouts at once with no pump. The reserve becomes 2 * 20 + 1, and the
    // second button starts 20 pixels after the first.
    EXPECT_EQ(e->PaintRect().right, e->ClientWidth() - e->BevelExt() - (2 * 20 + 1));
    EXPECT_EQ(second->Left(), e->PaintRect().right + 1 + 20);
    EXPECT_EQ(second->Width(), 20);
    e->SetCustomButtonStyle(ubsFlat);
    EXPECT_EQ(second->Style(), ubsFlat);
    // Removing a button gives the text its room back.
    e->CustomButtons()->Delete(1);
    Pump();
    EXPECT_EQ(e->PaintRect().right, e->ClientWidth() - e->BevelExt() - (20 + 1));
}

// AutoSize sets the height from the font's row height and the bevel. It sets the width from the
// custom buttons, not from the text.
TEST_F(CustomEditTest, AutoSizeFitsTheHeightToTheFontAndTheWidthToTheButtons)
{
    TOBLCustomEdit* e = NewEdit(10, 10, "Qp");
    // Three buttons and a width of 20 that is too narrow for them.
    for (int i = 0; i < 3; ++i) e->CustomButtons()->Add();
    e->SetWidth(20);
    // Measures the row height on a scratch bitmap with a copy of the edit's font, independently of
    // the edit's canvas.
    const auto rowHeight = [&] {
        TBitmap scratch;
        scratch.Canvas()->Font()->Assign(e->Font());
        return scratch.Canvas()->TextHeight("Qp");
    };
    e->SetAutoSize(true);
    // For example, a row height of 13 gives 13 * 5 / 4 = 16 (integer division), plus 5, for a
    // height of 21.
    EXPECT_EQ(e->Height(), rowHeight() * 5 / 4 + 5);
    // Three 16-pixel buttons plus 30 gives a width of 78.
    EXPECT_EQ(e->Width(), 3 * 16 + 30);
    const int small = e->Height();
    // A font change alone re-applies the autosize.
    e->Font()->SetHeight(-24);
    EXPECT_EQ(e->Height(), rowHeight() * 5 / 4 + 5);
    EXPECT_GT(e->Height(), small);
    // A drawn bevel counts twice its width; a change of its width alone resizes.
    e->Bevel()->SetMode(bmCustom);
    e->Bevel()->SetBevelStyleOuter(bvRaised);
    e->Bevel()->SetBevelWidthOuter(2);
    // With a drawn bevel the 5 is replaced by twice the bevel's extent.
    EXPECT_EQ(e->Height(), rowHeight() * 5 / 4 + 2 * e->BevelExt());
    e->Bevel()->SetBevelWidthOuter(4);
    EXPECT_EQ(e->Height(), rowHeight() * 5 / 4 + 2 * e->BevelExt());
    // Assigning a separate bevel through SetBevel must also resize. With an outer width of 1 the
    // extent is 1 and the height gains 2.
    TOBLBevel bevel;
    bevel.Assign(e->Bevel());
    bevel.SetBevelWidthOuter(1);
    e->SetBevel(&bevel);
    EXPECT_EQ(e->BevelExt(), 1);
    EXPECT_EQ(e->Height(), rowHeight() * 5 / 4 + 2);
    // Without AutoSize the bounds stay.
    e->SetAutoSize(false);
    // With AutoSize off, a font change afterwards leaves these exact bounds.
    e->SetBounds(10, 10, 20, 50);
    e->Font()->SetHeight(-11);
    EXPECT_EQ(V(e->BoundsRect()), V(Bounds(10, 10, 20, 50)));
}

// Widening the bevel must move the text rectangle inward and repaint the line there, so no
// highlight stays at the old place.
TEST_F(CustomEditTest, ABevelWidthChangeLaysTheLineOutInsideTheNewBevel)
{
    TOBLCustomEdit* e = NewEdit(10, 10, "Vendaro");
    // A height of 30 leaves room for a 4-pixel bevel on both sides.
    e->SetHeight(30);
    e->Bevel()->SetMode(bmCustom);
    e->Bevel()->SetBevelStyleOuter(bvLowered);
    e->Bevel()->SetBevelWidthOuter(1);
    Focus(e);
    // Selecting everything makes the highlight start exactly at the text rectangle's left edge.
    e->SelectAll();
    Pump();
    const int before = e->TextRect().left;
    e->Bevel()->SetBevelWidthOuter(4);
    Pump();
    e->Caret()->Disable();
    // The text starts one pixel inside the bevel's extent.
    EXPECT_EQ(e->TextRect().left, e->BevelExt() + 1);
    EXPECT_GT(e->TextRect().left, before);
    EXPECT_EQ(HighlightSpan(e, e->TextRect().top).first, e->TextRect().left);
    // The old left column now lies under the bevel, so it must not keep the highlight.
    EXPECT_FALSE(Highlighted(e, before, e->TextRect().top)) << "the bevel is painted where the text was";
}

// Each way of changing the text (setting it, WM_SETTEXT, replacing the selection, undo) must
// rebuild the masked display.
TEST_F(CustomEditTest, ChangingTheTextRebuildsTheDisplayAndTellsTheOwner)
{
    TOBLCustomEdit* e = NewEdit(10, 10);
    e->SetPasswordChar('*');
    e->SetOnChange(TNotifyEvent(&log_, &TEventLog::Click));
    e->SetText("abc");
    EXPECT_EQ(e->DisplayText(), "***");
    // Setting the text leaves nothing selected.
    EXPECT_EQ(e->SelLength(), 0);
    EXPECT_EQ(log_.Count("click"), 1) << "the new text is a change of the edit's";
    e->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("wxyz"));
    EXPECT_EQ(e->DisplayText(), "****");
    // SelStart 2 and length 2 select the second and third characters, "xy" of "wxyz". Q replaces
    // them.
    e->SetSelStart(2);
    e->SetSelLength(2);
    e->SetSelText("Q");
    EXPECT_EQ(e->Text(), "wQz");
    EXPECT_EQ(e->DisplayText(), "***");
    // Undo restores four characters, and the display follows with four asterisks.
    e->Undo();
    EXPECT_EQ(e->DisplayText(), "****");
}

// An auto-completion that completes "Ve" to "Vendaro" in place (amText), as the completion component
// does, and records what the edit offers it.
class TCompletion : public TComponent, public TOBLEditAutoCompleteLink {
    VENDARO_CLASS(TCompletion, TComponent)
public:
    // The form passed in as owner frees it if the test does not.
    explicit TCompletion(TComponent* owner) : TComponent(owner) {}

    // When false, the completion only records the text and changes nothing.
    bool CompletesInPlace() override { return inPlace; }
    // Every text the edit offers is recorded. Only "Ve" is completed: the whole word is set, the
    // cursor goes to 3, and the five characters after "Ve" are selected.
    void AutoCompleteText(TOBLBaseEdit* edit, const AnsiString& text) override
    {
        completed.push_back(text.str());
        if (!inPlace || text != "Ve") return;
        edit->SetText("Vendaro");
        edit->SetCursorPos(3);
        edit->SetSelStart(3);
        edit->SetSelLength(5);
    }
    // The two flags let the test switch offering the text on Return and on leaving the edit.
    bool AddsOnReturn() override { return onReturn; }
    bool AddsOnExit() override { return onExit; }
    // Records each text the edit hands over for adding.
    void Add(TOBLBaseEdit* edit, const AnsiString& text) override { added.push_back(text.str()); }

    // In-place completion is on from the start. Both kinds of adding are off until the test turns
    // them on.
    bool inPlace = true, onReturn = false, onExit = false;
    std::vector<std::string> completed, added;
};

TEST_F(CustomEditTest, TheAutoCompletionCompletesEachChangeAndIsOfferedTheText)
{
    TOBLCustomEdit* e = NewEdit(10, 10);
    TOBLCustomEdit* other = NewEdit(10, 40);
    // The completion is owned by the form, but the test deletes it itself near the end.
    auto* completion = new TCompletion(form_);
    e->SetAutoComplete(completion);
    Focus(e);
    Type("Ve");
    // The edit offers the text after each typed character, so "V" and then "Ve".
    EXPECT_EQ(completion->completed, (std::vector<std::string>{"V", "Ve"}));
    EXPECT_EQ(e->Text(), "Vendaro");
    // The completed tail is selected, so the next keystroke replaces it.
    EXPECT_EQ(e->GetSelText(), "ndaro");
    // Backspace takes the completed tail and the typed character before it.
    Key(VK_BACK);
    EXPECT_EQ(e->Text(), "V");
    Type("e");
    // With in-place completion off, typing "e" was still completed. Backspace then removes only
    // the selected tail.
    completion->inPlace = false;
    Key(VK_BACK);
    EXPECT_EQ(e->Text(), "Ve") << "without in-place completion only the tail goes";

    // Return offers nothing while AddsOnReturn is false.
    Key(VK_RETURN);
    EXPECT_TRUE(completion->added.empty());
    completion->onReturn = true;
    Key(VK_RETURN);
    EXPECT_EQ(completion->added, std::vector<std::string>{"Ve"});
    // Leaving the edit offers nothing while AddsOnExit is false.
    Focus(other);
    EXPECT_EQ(completion->added.size(), 1u);
    completion->onExit = true;
    Focus(e);
    // Entering and leaving again with AddsOnExit on offers the same text a second time.
    Focus(other);
    EXPECT_EQ(completion->added, (std::vector<std::string>{"Ve", "Ve"}));

    // Deleting the completion clears the edit's link to it. Typing afterwards goes on with no
    // completion.
    delete completion;
    EXPECT_EQ(e->AutoComplete(), nullptr);
    Focus(e);
    Type("x");
    EXPECT_EQ(e->Text(), "Vex");
}

} // namespace
