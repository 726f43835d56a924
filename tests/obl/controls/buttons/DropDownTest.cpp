// The drop-down menu: where it opens, what a click does with it, the guard against opening
// it twice, and what is left once it closes.
#include "tests/obl/controls/buttons/ButtonFixture.h"

#include "platform/win/user/Menus.h"

#include <climits>

namespace {

// Each test gets a button whose drop-down menu holds one item wired to chosen. The popup responder
// records each point the menu is asked to open at, runs whileOpen if one is set, and returns
// choice as the command picked.
class DropDown : public ButtonFixture {
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        menu = new TPopupMenu(form);
        item = new TMenuItem(form);
        item->SetCaption("Voce");
        item->SetOnClick(TNotifyEvent(&chosen, &TClickCounter::Click));
        menu->Items()->Add(item);
        button->SetDropDownMenu(menu);
        // The point is recorded before whileOpen runs, so a nested call made from whileOpen sees
        // that the first opening is already counted.
        UserSetPopupMenuResponder([this](HMENU, POINT at) {
            shownAt.push_back(at);
            if (whileOpen) whileOpen();
            return choice;
        });
    }

    TPopupMenu* menu = nullptr;
    TMenuItem* item = nullptr;
    TClickCounter chosen;
    std::vector<POINT> shownAt;
    std::function<void()> whileOpen;
    UINT choice = 0;
};

TEST_F(DropDown, OpensBelowOrAtTheRightEdgeMovedByTheIndent)
{
    struct Case {
        bool right;
        int indent;
        TPoint expected;
    };
    // The indent moves x when the menu opens below the button and y when it opens at the right
    // edge. For example, indent 7 gives At(button, 7, 30) below and At(button, 90, 7) at the
    // right.
    const Case cases[] = {
        {false, 0, At(button, 0, 30)},
        {false, 7, At(button, 7, 30)},
        {true, 0, At(button, 90, 0)},
        {true, 7, At(button, 90, 7)},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the size check of 1 counts only this case's opening.
        shownAt.clear();
        button->SetDropDownRight(c.right);
        button->SetDropDownIndent(c.indent);
        button->DropDown();
        ASSERT_EQ(shownAt.size(), 1u);
        // The streamed right flag and indent name the failing case.
        EXPECT_EQ(shownAt[0].x, c.expected.x) << c.right << " " << c.indent;
        EXPECT_EQ(shownAt[0].y, c.expected.y) << c.right << " " << c.indent;
    }
}

// An indent at the ends of int, or just outside the coordinate space, is dropped: the menu
// opens where the last sound indent puts it (the sanitizer build checks the point's sum).
TEST_F(DropDown, AnIndentOutsideTheCoordinateSpaceIsDropped)
{
    // Each case first sets a valid 5 and then the out-of-range value. Reading back 5 shows that
    // the value is dropped, not clamped to the range's end.
    for (const int hostile : {INT_MAX, INT_MIN, MaxCoordinate + 1, MinCoordinate - 1})
        for (const bool right : {false, true}) {
            SCOPED_TRACE(std::to_string(hostile) + (right ? ", right" : ", below"));
            shownAt.clear();
            button->SetDropDownRight(right);
            button->SetDropDownIndent(5);
            button->SetDropDownIndent(hostile);
            EXPECT_EQ(button->DropDownIndent(), 5);
            button->DropDown();
            const TPoint expected = right ? At(button, 90, 5) : At(button, 5, 30);
            ASSERT_EQ(shownAt.size(), 1u);
            EXPECT_EQ(shownAt[0].x, expected.x);
            EXPECT_EQ(shownAt[0].y, expected.y);
        }
    // Both ends of the coordinate space are accepted, so the allowed range includes its ends.
    for (const int edge : {MaxCoordinate, MinCoordinate}) {
        button->SetDropDownIndent(edge);
        EXPECT_EQ(button->DropDownIndent(), edge) << "the space's own ends are kept";
    }
}

// The modal result is set first, so that mrNone afterwards shows the drop-down click cleared it
// rather than passing mrOk to the form. choice makes the responder pick the one item.
TEST_F(DropDown, AClickFiresOnClickOpensTheMenuAndLeavesTheModalResult)
{
    button->SetModalResult(mrOk);
    choice = item->Command();
    const TPoint p = Middle(button);
    UserInjectClick(p.x, p.y);
    // Pump delivers the injected click, so the checks below see its whole effect.
    Pump();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(shownAt.size(), 1u);
    EXPECT_EQ(chosen.clicks, 1) << "the chosen item runs";
    EXPECT_EQ(form->ModalResult(), mrNone);
}

// whileOpen runs while the menu is open. It samples the pushed state both from the window
// (BM_GETSTATE) and from GetState, records Dropped, and calls DropDown again to test the guard.
TEST_F(DropDown, WhileOpenTheButtonIsPushedAndASecondDropDownDoesNothing)
{
    TClickCounter dropped;
    button->SetOnDropDown(TNotifyEvent(&dropped, &TClickCounter::Click));
    bool pushed = false, guarded = false;
    whileOpen = [&] {
        pushed = (SendMessageA(button->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0 && button->GetState() == bsDown;
        guarded = button->Dropped();
        button->DropDown();
    };
    button->DropDown();
    // One recorded point means the nested DropDown returned without reaching the responder.
    EXPECT_EQ(shownAt.size(), 1u) << "the nested call opened nothing";
    EXPECT_EQ(dropped.clicks, 1);
    EXPECT_TRUE(pushed);
    EXPECT_TRUE(guarded);
    EXPECT_FALSE(button->Dropped());
    EXPECT_EQ(button->GetState(), bsUp);
    EXPECT_EQ(SendMessageA(button->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_TRUE(button->Focused()) << "the button took the focus";
}

// While the menu is open, a down/up pair is posted at the button's middle and the capture is given
// to other. After pumping, neither the button's click handler nor the capture may remain.
TEST_F(DropDown, TheClickThatClosedTheMenuDoesNotPressTheButtonAgain)
{
    whileOpen = [this] {
        const LPARAM middle = MAKELPARAM(45, 15);
        PostMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, middle);
        PostMessageA(button->Handle(), WM_LBUTTONUP, 0, middle);
        SetCapture(other->Handle());
    };
    button->DropDown();
    Pump();
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(GetCapture(), nullptr) << "the window holding the capture was told to cancel";
}

TEST_F(DropDown, HandlersThatFreeTheButtonOrTheMenuEndItQuietly)
{
    // The chosen item deletes the button from inside the menu's handling. DropDown must return
    // without touching it, and the test nulls the fixture pointer.
    choice = item->Command();
    chosen.onClick = [this](TObject*) {
        delete button;
        button = nullptr;
    };
    // The point is taken before other's menu is set, for the click at the end.
    const TPoint p = Middle(other);
    button->DropDown();
    EXPECT_EQ(button, nullptr);
    EXPECT_EQ(chosen.clicks, 1);

    // The OnDropDown handler frees the menu before it can open. other must clear its reference,
    // show nothing and leave Dropped false. shownAt still holds the one point from the first half.
    auto* second = new TPopupMenu(form);
    other->SetDropDownMenu(second);
    TClickCounter dropped;
    dropped.onClick = [second](TObject*) { delete second; };
    other->SetOnDropDown(TNotifyEvent(&dropped, &TClickCounter::Click));
    other->DropDown();
    EXPECT_EQ(other->DropDownMenu(), nullptr) << "the freed menu is let go";
    EXPECT_EQ(shownAt.size(), 1u) << "and not shown";
    EXPECT_FALSE(other->Dropped());
    UserInjectClick(p.x, p.y);
    Pump();
    EXPECT_EQ(counter.clicks, 1) << "without a menu the button clicks as any button";
}

TEST_F(DropDown, WithoutAMenuNothingOpens)
{
    button->SetDropDownMenu(nullptr);
    button->DropDown();
    EXPECT_TRUE(shownAt.empty());
}

} // namespace
