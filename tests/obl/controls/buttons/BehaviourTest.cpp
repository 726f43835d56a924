// The button's glyph sources (bitmap, image list, action, built-in kind), its font rules,
// the default-button look as the focus moves, and handlers that free it.
#include "tests/obl/controls/buttons/ButtonFixture.h"

#include "obl/core/draw/Oblutils.h"
#include "platform/classlib/ActnList.h"
#include "platform/win/kernel/Resources.h"
#include "tests/obl/core/containers/ResourceBitmapList.h"

#include <initializer_list>

namespace {

// Sizes the caller's bitmap to width x height, fills all of it with one colour, and returns that
// same bitmap's address, so a call can go straight into SetBitmap, SetGlyph or an image list's
// Add.
TBitmap* Filled(TBitmap& b, int width, int height, TColor color)
{
    b.SetSize(width, height);
    b.Canvas()->Brush()->SetColor(color);
    b.Canvas()->FillRect(Rect(0, 0, width, height));
    return &b;
}

// Records the bounds changes it hears of.
class TBoundsButton : public TOBLButton {
    VENDARO_CLASS(TBoundsButton, TOBLButton)
public:
    explicit TBoundsButton(TComponent* owner) : TOBLButton(owner) {}
    // Each BoundsChange call appends its set of states in order; a test clears it after the first
    // placement so that only later SetBounds calls count.
    std::vector<TOBLBoundsChangeStates> changes;

protected:
    // Overridden without calling the base: here the states are only recorded.
    void BoundsChange(TOBLBoundsChangeStates Changes) override { changes.push_back(Changes); }
};

class Behaviour : public ButtonFixture {
protected:
    // Handles what is waiting, at most `limit` messages; answers how many there were.
    int HandleAtMost(int limit)
    {
        MSG msg;
        int handled = 0;
        // PeekMessage with PM_REMOVE never waits, and the limit ends the loop even when handling a
        // message keeps posting new ones, such as repaints; a count equal to the limit tells the
        // caller the queue may not have drained.
        while (handled < limit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
            ++handled;
        }
        return handled;
    }
    // Masking with BS_TYPEMASK keeps only the button-type bits, so other style bits such as
    // visibility do not change the comparison with BS_OWNERDRAW.
    DWORD WindowType(TOBLButton* b) { return static_cast<DWORD>(GetWindowLongA(b->Handle(), GWL_STYLE)) & BS_TYPEMASK; }
    // An action of an action list whose images are squares of `size` in the given colours;
    // the action shows no picture yet.
    TAction* ActionOver(int size, std::initializer_list<TColor> colours)
    {
        // The image list, action list and action are all created with the form as owner.
        auto* images = new TImageList(form);
        images->SetWidth(size);
        images->SetHeight(size);
        for (TColor colour : colours) {
            // A fresh bitmap each round, destroyed when the round ends.
            TBitmap picture;
            images->Add(Filled(picture, size, size, colour), nullptr);
        }
        auto* actions = new TActionList(form);
        actions->SetImages(images);
        auto* action = new TAction(form);
        // The action reaches the squares only through its action list; its image index is left
        // unset, which is why it shows no picture until a test sets one.
        action->SetActionList(actions);
        return action;
    }
};

TEST_F(Behaviour, TheWindowIsOwnerDrawnAndFollowsTheFocusWithoutChangingItsStyle)
{
    // As the default button, it looks active whenever the focus is on a control that is not a
    // button.
    button->SetDefault(true);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(150, 20, 100, 21);
    Pump();
    struct Case {
        TWinControl* focus;
        bool buttonActive;
        bool otherActive;
    };
    // Focus on the edit: the default button is active; on the other button: only that one; back on
    // the default button; and the edit again, to see the look return.
    const Case cases[] = {{edit, true, false}, {other, false, true}, {button, true, false}, {edit, true, false}};
    for (const Case& c : cases) {
        c.focus->SetFocus();
        Pump();
        EXPECT_EQ(button->Active(), c.buttonActive) << c.focus->Name().c_str();
        EXPECT_EQ(other->Active(), c.otherActive) << c.focus->Name().c_str();
        // In every case the window keeps its owner-drawn type, whatever the look.
        EXPECT_EQ(WindowType(button), static_cast<DWORD>(BS_OWNERDRAW));
        EXPECT_EQ(WindowType(other), static_cast<DWORD>(BS_OWNERDRAW));
    }
    MEASUREITEMSTRUCT item{ODT_BUTTON, 0, 0, 0, 0, 0};
    // The button writes its measured size into the zeroed item.
    button->Perform(CN_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.itemWidth, 90u);
    EXPECT_EQ(item.itemHeight, 30u);
}

TEST_F(Behaviour, TheFontFollowsTheFormUntilTheButtonGetsItsOwn)
{
    form->Font()->SetHeight(-15);
    EXPECT_EQ(button->Font()->Height(), -15);
    EXPECT_TRUE(button->ParentFont());
    // A height of its own clears ParentFont, so the form's change to -20 no longer reaches the
    // button until SetParentFont(true) brings it back.
    button->Font()->SetHeight(-9);
    EXPECT_FALSE(button->ParentFont());
    form->Font()->SetHeight(-20);
    EXPECT_EQ(button->Font()->Height(), -9);
    button->SetParentFont(true);
    EXPECT_EQ(button->Font()->Height(), -20);
    EXPECT_TRUE(button->ParentFont());
}

TEST_F(Behaviour, ARotatedCaptionNeedsATrueTypeFont)
{
    ASSERT_FALSE(OBLIsTrueTypeFont(button->Font())) << "the dialogs' font is a bitmap face";
    // An angle of 90 switches to Arial, a TrueType face, and clears ParentFont; naming a face that
    // is not TrueType afterwards puts the angle back to 0.
    button->FontFX()->SetAngle(90);
    EXPECT_EQ(button->Font()->Name(), "Arial");
    EXPECT_TRUE(OBLIsTrueTypeFont(button->Font()));
    EXPECT_EQ(button->FontFX()->Angle(), 90);
    EXPECT_FALSE(button->ParentFont());
    button->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(button->FontFX()->Angle(), 0);
}

TEST_F(Behaviour, TheGlyphFollowsTheImageListAndItsIndexes)
{
    auto* list = new TOBLBitmapList(form);
    TBitmap red, green;
    list->Items(list->Add(nullptr))->SetBitmap(Filled(red, 16, 16, clRed));
    // Item 0 is 16 wide and red, item 1 is 20 wide and green; widths tell which item the glyph
    // came from.
    list->Items(list->Add(nullptr))->SetBitmap(Filled(green, 20, 16, clLime));
    button->SetImageList(list);
    EXPECT_EQ(button->Glyph()->Width(), 16);
    button->SetListIndex(1);
    EXPECT_EQ(button->Glyph()->Width(), 20);
    button->SetListIndex(-1);
    EXPECT_EQ(button->ListIndex(), 1) << "a negative index is ignored";
    // Index 5 is past both items and gives an empty glyph.
    button->SetListIndex(5);
    EXPECT_TRUE(button->Glyph()->Empty()) << "no picture there: no glyph";
    button->SetListIndex(0);
    ASSERT_FALSE(button->Glyph()->Empty());

    TBitmap own;
    button->SetGlyph(Filled(own, 8, 8, clBlue));
    EXPECT_EQ(button->ImageList(), nullptr) << "a glyph of its own lets the list go";
    EXPECT_EQ(button->Glyph()->Width(), 8);

    button->SetImageList(list);
    // Freeing the linked list must clear both the button's link and its glyph.
    delete list;
    EXPECT_EQ(button->ImageList(), nullptr);
    EXPECT_TRUE(button->Glyph()->Empty());
}

TEST_F(Behaviour, ALazilyLoadingListShowsWithoutAPictureBeingAskedFirst)
{
    TOBLBitmapList* list = NewResourceBitmapList(form, 23101, {clRed, clLime}, 16, 14);
    // The list fetches its pictures only when asked, yet the button must still get item 1's
    // picture.
    ASSERT_TRUE(list->Items(1)->StoredBitmap()->Empty()) << "nothing fetched yet";
    button->SetImageList(list);
    button->SetListIndex(1);
    ASSERT_EQ(button->Glyph()->Width(), 16);
    EXPECT_EQ(button->Glyph()->Canvas()->Pixels(5, 5), clLime);

    // Linked first, the list's source set afterwards.
    button->SetImageList(nullptr);
    // With this source the list yields no picture; switching back to the resource source must
    // refresh the button's glyph without relinking it.
    list->SetSource(sdComponent);
    button->SetImageList(list);
    EXPECT_TRUE(button->Glyph()->Empty());
    list->SetSource(sdAppResource);
    ASSERT_EQ(button->Glyph()->Width(), 16);
    EXPECT_EQ(button->Glyph()->Canvas()->Pixels(5, 5), clLime);
}

TEST_F(Behaviour, AnActionGivesItsPictureAndOneWithoutAPictureClearsTheGlyph)
{
    TAction* action = ActionOver(16, {clRed, clLime});
    action->SetCaption("Azione");

    TBitmap own;
    button->SetGlyph(Filled(own, 10, 10, clBlue));
    // The action has no image index, so the glyph of the button's own is emptied.
    button->SetAction(action);
    EXPECT_EQ(button->Caption(), "Azione");
    EXPECT_TRUE(button->Glyph()->Empty()) << "an action without a picture sets the glyph to nil";

    action->SetImageIndex(1);
    ASSERT_EQ(button->Glyph()->Width(), 16);
    EXPECT_EQ(button->Glyph()->Canvas()->Pixels(5, 5), clLime);
    action->SetImageIndex(0);
    EXPECT_EQ(button->Glyph()->Canvas()->Pixels(5, 5), clRed) << "the glyph follows the action's picture";
    // A caption change alone leaves the glyph as it was.
    action->SetCaption("Di nuovo");
    EXPECT_EQ(button->Glyph()->Canvas()->Pixels(5, 5), clRed);
    action->SetImageIndex(-1);
    EXPECT_TRUE(button->Glyph()->Empty()) << "the action lost its picture";
    action->SetImageIndex(1);
    ASSERT_FALSE(button->Glyph()->Empty());
    // Only two images exist, so 5 gives no picture.
    action->SetImageIndex(5);
    EXPECT_TRUE(button->Glyph()->Empty()) << "an index past the images is no picture";
}

TEST_F(Behaviour, WhenTheActionLosesItsPictureTheButtonsOwnListShowsAgain)
{
    auto* list = new TOBLBitmapList(form);
    TBitmap blue;
    list->Items(list->Add(nullptr))->SetBitmap(Filled(blue, 20, 20, clBlue));
    TAction* action = ActionOver(12, {clLime});
    action->SetImageIndex(0);
    button->SetImageList(list);
    // The action's 12-pixel picture wins over the list's 20-pixel one while the action has one.
    button->SetAction(action);
    ASSERT_EQ(button->Glyph()->Width(), 12);

    // Once the action has no picture, the list's blue picture shows again, and the list's later
    // changes still reach the glyph.
    action->SetImageIndex(-1);
    EXPECT_EQ(button->ImageList(), list);
    ASSERT_EQ(button->Glyph()->Width(), 20);
    EXPECT_EQ(button->Glyph()->Canvas()->Pixels(5, 5), clBlue);
    list->Change();
    EXPECT_EQ(button->Glyph()->Canvas()->Pixels(5, 5), clBlue) << "the list's link stays";
}

TEST_F(Behaviour, AnActionsPictureGoesIntoTheGlyphAndTheImageListStays)
{
    auto* list = new TOBLBitmapList(form);
    TBitmap red;
    list->Items(list->Add(nullptr))->SetBitmap(Filled(red, 16, 16, clRed));
    button->SetImageList(list);
    TAction* action = ActionOver(12, {clLime});
    action->SetImageIndex(0);

    // The action's picture replaces the list's red one; afterwards a change of the list brings red
    // back into the glyph.
    button->SetAction(action);
    ASSERT_EQ(button->Glyph()->Width(), 12);
    EXPECT_EQ(button->Glyph()->Canvas()->Pixels(5, 5), clLime);
    EXPECT_EQ(button->ImageList(), list) << "the list, and so its stored property, went";
    list->Change();
    EXPECT_EQ(button->Glyph()->Canvas()->Pixels(5, 5), clRed) << "the list's link went";
}

TEST_F(Behaviour, ABuiltInKindIsFetchedAtThePaintAndAMissingOneIsDrawnWithout)
{
    button->SetGlyphKind(gkFolder);
    // The built-in picture is fetched only when painting, hence the pump before checking its
    // one-cell size.
    Pump();
    EXPECT_EQ(button->Glyph()->Width(), OBLGlyphCellWidth);
    EXPECT_EQ(button->Glyph()->Height(), OBLGlyphCellHeight);
    button->SetGlyphKind(gkCustom);
    EXPECT_TRUE(button->Glyph()->Empty());

    // A strip that cannot be loaded.
    RegisterResource(nullptr, RT_BITMAP, MAKEINTRESOURCEA(OBLGlyphStripResource), {});
    button->SetGlyphKind(gkFile);
    // More than zero messages shows the paint happened; fewer than 200 shows it did not keep
    // posting itself.
    const int handled = HandleAtMost(200);
    // The strip is registered again at once, before any check, so later tests load it normally.
    RegisterBitmapFileResource(nullptr, MAKEINTRESOURCEA(OBLGlyphStripResource), OBLGlyphStripBitmapFile());
    EXPECT_GT(handled, 0);
    EXPECT_LT(handled, 200) << "the paints come to an end";
    EXPECT_TRUE(button->Glyph()->Empty());
}

TEST_F(Behaviour, BoundsChangesAreReportedOnlyWhenSomethingChanged)
{
    auto* b = new TBoundsButton(form);
    b->SetParent(form);
    b->SetBounds(10, 10, 75, 25);
    b->changes.clear();
    // Same bounds: no report. Then x only gives bcPos, width only gives bcSize, and both together
    // give one report with both states.
    b->SetBounds(10, 10, 75, 25);
    b->SetBounds(12, 10, 75, 25);
    b->SetBounds(12, 10, 80, 25);
    b->SetBounds(0, 0, 10, 10);
    EXPECT_EQ(b->changes, (std::vector<TOBLBoundsChangeStates>{{bcPos}, {bcSize}, {bcPos, bcSize}}));
}

TEST_F(Behaviour, HidingTheButtonForgetsTheMouse)
{
    MoveTo(Middle(button));
    ASSERT_TRUE(button->MouseAbove());
    // Hiding must clear the mouse-above state even though the mouse never left.
    button->Hide();
    EXPECT_FALSE(button->MouseAbove());
}

TEST_F(Behaviour, AnEnterHandlerThatFreesTheButtonTouchesNothingOfIt)
{
    TClickCounter enter;
    enter.onClick = [this](TObject*) {
        // Deleting the button inside its own enter handler; the fixture's pointer is cleared so
        // nothing later uses it.
        delete button;
        button = nullptr;
    };
    button->SetOnMouseEnter(TNotifyEvent(&enter, &TClickCounter::Click));
    MoveTo(Middle(button));
    EXPECT_EQ(enter.clicks, 1);
    EXPECT_EQ(button, nullptr);
    // Moving away once the button is gone, so no leave reaches a freed control.
    MoveTo(Away());
}

} // namespace

namespace {

class ThemedBehaviour : public ButtonFixture {
protected:
    // The fixture starts with the theme module active, so the button first paints themed.
    ThemedBehaviour() : ButtonFixture(TThemeModuleState::Active) {}
};

TEST_F(ThemedBehaviour, SwitchingThemesOffRepaintsTheButtonClassic)
{
    ASSERT_TRUE(OBLApplication->UseXPThemes());
    Pump();
    // Clearing the pending update region makes GetUpdateRect report only what the next step
    // invalidates.
    ValidateRect(button->Handle(), nullptr);
    button->Perform(CM_OBLTHEMECHANGED, 0, 0);
    EXPECT_TRUE(GetUpdateRect(button->Handle(), nullptr, FALSE)) << "the library's theme message repaints";
    Pump();
    ValidateRect(button->Handle(), nullptr);
    OBLApplication->SetXPThemeSupport(false);
    EXPECT_TRUE(GetUpdateRect(button->Handle(), nullptr, FALSE)) << "the switch repaints the button";
    // Only the repaint after the switch is logged, so any DrawThemeBackground call there means
    // themed painting.
    ClearThemeCallLog();
    Pump();
    EXPECT_FALSE(GetUpdateRect(button->Handle(), nullptr, FALSE));
    for (const TThemeCall& call : ThemeCallLog())
        EXPECT_NE(call.function, "DrawThemeBackground") << "painted classic";
}

} // namespace
