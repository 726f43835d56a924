// The scroll box: its frame from the bevel, scrolling by the wheel and the scroll bar with
// OnScroll and the repaint of a transparent box's background, the background its children
// take, and the windows of children out of view.
#include "ScrollBoxFixture.h"

namespace {

// Helpers that read window bits and geometry straight from the box's Windows handle, so the
// assertions check what the window got rather than the properties that asked for it.
class ScrollBoxTest : public ScrollBoxFixture {
protected:
    DWORD Style(TWinControl* c) { return static_cast<DWORD>(GetWindowLongA(c->Handle(), GWL_STYLE)); }
    DWORD ExStyle(TWinControl* c) { return static_cast<DWORD>(GetWindowLongA(c->Handle(), GWL_EXSTYLE)); }
    // Where the client area starts within the window.
    TPoint ClientInset(TWinControl* c)
    {
        // Both rectangles are in screen coordinates: the window's outer corner and the client
        // origin, so a two-pixel client edge yields {2, 2}.
        RECT window{};
        GetWindowRect(c->Handle(), &window);
        const TPoint origin = c->ClientToScreen(Point(0, 0));
        return Point(origin.x - window.left, origin.y - window.top);
    }
    // Edits are stacked 60 pixels apart from y = 10, so five rows sit at 10, 70, 130, 190 and 250;
    // Realign runs once after all are added.
    std::vector<TEdit*> Edits(TWinControl* box, int rows)
    {
        std::vector<TEdit*> edits;
        for (int i = 0; i < rows; ++i) {
            auto* edit = Add<TEdit>(10, 10 + 60 * i, box);
            edit->SetWidth(120);
            edits.push_back(edit);
        }
        box->Realign();
        return edits;
    }
};

TEST_F(ScrollBoxTest, ADefaultBoxHasTheWindowsClientEdgeAndNoBevelExtent)
{
    auto* box = AddWindowed<TProbeScrollBox>(10, 10);
    // The default box is 185 by 41 pixels; the frame cases below subtract their insets from that
    // 185.
    EXPECT_EQ(V(box->BoundsRect()), (std::vector<int>{10, 10, 195, 51}));
    EXPECT_EQ(box->BorderStyle(), bsNone);
    EXPECT_EQ(box->Bevel()->Mode(), bmWindows);
    EXPECT_EQ(box->Bevel()->Ext(), 0);
    EXPECT_TRUE(box->Ctl3D());
    EXPECT_FALSE(box->ParentCtl3D());
    EXPECT_FALSE(box->ControlStyle().Contains(csOpaque));
    EXPECT_TRUE(ExStyle(box) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(Style(box) & WS_CLIPCHILDREN);
    // Neither CS_HREDRAW nor CS_VREDRAW is set, so a change of size does not by itself invalidate
    // the whole window.
    EXPECT_EQ(GetClassLongA(box->Handle(), GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW), 0u);
    EXPECT_EQ(V(ClientInset(box)), (std::vector<int>{2, 2}));
    // Without Ctl3D the sunken client edge is replaced by a plain WS_BORDER.
    box->SetCtl3D(false);
    EXPECT_FALSE(ExStyle(box) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(Style(box) & WS_BORDER);
}

TEST_F(ScrollBoxTest, WithThemesTheEdgeIsTheThemesOnePixelBorder)
{
    RestartThemes(TThemeModuleState::Active);
    ASSERT_TRUE(OBLApplication->UseXPThemes());
    auto* box = AddWindowed<TProbeScrollBox>(10, 10);
    EXPECT_TRUE(box->UseXP());
    EXPECT_TRUE(ExStyle(box) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(V(ClientInset(box)), (std::vector<int>{1, 1}));
    // 183 is the 185-pixel width less the themed one-pixel border on each side.
    EXPECT_EQ(box->ClientWidth(), 183);
    // The ring is the theme's: it differs from the classic edge's dark outer line.
    Redraw();
    // x = -1 is just left of the client area, on the themed ring; after themes are switched off
    // the classic edge's outer line is two pixels out, at x = -2.
    const std::uint32_t themedRing = PixelOf(box, -1, 20);
    box->SetCtlXP(false);
    EXPECT_FALSE(box->UseXP());
    EXPECT_EQ(V(ClientInset(box)), (std::vector<int>{2, 2}));
    Redraw();
    EXPECT_NE(PixelOf(box, -2, 20), themedRing);
    // A custom bevel keeps UseXP false even when CtlXP is asked for again.
    box->Bevel()->SetMode(bmCustom);
    box->SetCtlXP(true);
    EXPECT_FALSE(box->UseXP());
}

TEST_F(ScrollBoxTest, ACustomBevelMakesTheWindowAgainAndMovesTheClientAreaIn)
{
    struct Case {
        const char* name;
        std::function<void(TOBLBevel&)> set;
        // left is the inset on the left and top, right the extent on the right; the shadow case
        // draws 1 pixel on one side and 5 on the other.
        int left, right;
    };
    const std::vector<Case> cases = {
        {"raised 2", [](TOBLBevel& b) { b.SetMode(bmCustom); b.SetBevelStyleOuter(bvRaised); b.SetBevelWidthOuter(2); }, 2, 2},
        {"standard", [](TOBLBevel& b) { b.SetMode(bmStandard); b.SetStyle(lsSingle); }, 1, 1},
        {"shadow", [](TOBLBevel& b) { b.SetMode(bmCustom); b.SetBevelStyleOuter(bvShadow); b.SetBevelWidthOuter(4); }, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = AddWindowed<TProbeScrollBox>(10, 10);
        const HWND before = box->Handle();
        c.set(*box->Bevel());
        // Changing the bevel makes a new window, seen as a different handle.
        EXPECT_NE(box->Handle(), before);
        EXPECT_EQ(ExStyle(box) & WS_EX_CLIENTEDGE, 0u);
        EXPECT_EQ(Style(box) & WS_BORDER, 0u);
        EXPECT_EQ(V(ClientInset(box)), (std::vector<int>{c.left, c.left}));
        // For the shadow case the client width is 185 - 1 - 5 = 179.
        EXPECT_EQ(box->ClientWidth(), 185 - c.left - c.right);
        // Going back to the Windows mode restores the two-pixel client edge.
        box->Bevel()->SetMode(bmWindows);
        EXPECT_EQ(V(ClientInset(box)), (std::vector<int>{2, 2}));
        FreeObject(box);
    }
}

TEST_F(ScrollBoxTest, ScrollBarAndWheelFireOnScrollAndPaintTheFinalPosition)
{
    struct Case {
        bool transparent;
        bool refresh;
        BYTE delta;
        // afterClick and afterWheel are running OnScroll counts; with an opaque box the wheel
        // takes the count from 1 to 4 at any delta, while a transparent box's count depends on
        // delta and refresh.
        int afterClick, afterWheel;
    };
    // A click on the arrow is one line and the end; a wheel notch three lines and the end.
    const Case cases[] = {
        {true, true, 3, 1, 2}, {true, true, 1, 1, 4},  {true, true, 2, 1, 3},
        {true, false, 1, 1, 2}, {false, true, 3, 1, 4}, {false, false, 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transparent << c.refresh << int(c.delta));
        TProbeScrollBox* box = TransparentBox();
        box->SetTransparent(c.transparent);
        box->SetScrollRefresh(c.refresh);
        box->SetDelta(c.delta);
        Redraw();
        ClickDownArrow(box);
        // One line is 8 pixels, so the click reaches 8 and the wheel's three lines add 24 to reach
        // 32.
        EXPECT_EQ(box->VertScrollBar()->Position(), 8);
        EXPECT_EQ(box->scrolls, c.afterClick);
        if (c.transparent) {
            // An empty result means every row at x = 165 shows the expected background.
            EXPECT_EQ(WrongRows(box, 165, box->ClientHeight()), std::vector<int>{});
        }
        WheelDown(box);
        EXPECT_EQ(box->VertScrollBar()->Position(), 32);
        EXPECT_EQ(box->scrolls, c.afterWheel);
        if (c.transparent) {
            EXPECT_EQ(WrongRows(box, 165, box->ClientHeight()), std::vector<int>{});
            // The second child also shows the background under it after the wheel scroll.
            EXPECT_EQ(WrongRows(box->Controls(1), 70, 40), std::vector<int>{});
        }
        FreeObject(box);
    }
}

TEST_F(ScrollBoxTest, ATransparentBoxRepaintsItsBackgroundEveryDeltaThScrollMessage)
{
    TProbeScrollBox* box = TransparentBox();
    box->SetDelta(3);
    // The form background under (165, 20) is captured before any scrolling, as the colour the
    // final repaint must restore.
    const std::uint32_t at20 = FormBackUnder(box, 165, 20);
    for (int message = 1; message <= 3; ++message) {
        SendMessageA(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
        Pump();
        SCOPED_TRACE(message);
        // Until the repaint the moved bits show the background from further down.
        EXPECT_EQ(PixelOf(box, 165, 20), message < 3 ? FormBackUnder(box, 165, 20 + 8 * message) : at20);
        // With a delta of 3, OnScroll fires only at the third SB_LINEDOWN.
        EXPECT_EQ(box->scrolls, message < 3 ? 0 : 1);
    }
}

TEST_F(ScrollBoxTest, ChildrenTakeTheBackgroundUnderThemWhateverTheFrame)
{
    struct Case {
        const char* name;
        std::function<void(TOBLBevel&)> set;
    };
    const std::vector<Case> cases = {
        {"window edge", [](TOBLBevel&) {}},
        {"raised 3", [](TOBLBevel& b) { b.SetMode(bmCustom); b.SetBevelStyleOuter(bvRaised); b.SetBevelWidthOuter(3); }},
        {"edge", [](TOBLBevel& b) { b.SetMode(bmEdge); }},
        {"shadow", [](TOBLBevel& b) { b.SetMode(bmCustom); b.SetBevelStyleOuter(bvShadow); b.SetBevelWidthOuter(6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProbeScrollBox* box = TransparentBox();
        // Wide children bring up the horizontal bar too.
        static_cast<TControl*>(box->Controls(0))->SetWidth(300);
        box->Realign();
        c.set(*box->Bevel());
        Redraw();
        ASSERT_TRUE(box->ScrollBarsVisible());
        const TPoint inForm = form_->ScreenToClient(box->ClientToScreen(Point(0, 0)));
        // The client origin maps into the parent background at the same place it occupies on the
        // form, whatever the frame.
        EXPECT_EQ(V(box->BackMapPoint(Point(0, 0))), V(inForm));
        EXPECT_EQ(WrongRows(box, 165, box->ClientHeight()), std::vector<int>{});
        // A single line down followed by the end of the scroll, as one arrow click would send.
        SendMessageA(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
        SendMessageA(box->Handle(), WM_VSCROLL, SB_ENDSCROLL, 0);
        Pump();
        EXPECT_EQ(WrongRows(box->Controls(0), 70, 40), std::vector<int>{});
        FreeObject(box);
    }
}

TEST_F(ScrollBoxTest, TheHorizontalBarsHeightIsLeftOutOfTheFrame)
{
    // Bars of different thickness tell the vertical bar's width from the horizontal one's height.
    struct TBars {
        TBars() { SetScrollBarSize(16, 24); }
        // The destructor restores 16 by 16 even when the ASSERT below returns from the test early.
        ~TBars() { SetScrollBarSize(16, 16); }
    } bars;
    TProbeScrollBox* box = TransparentBox();
    static_cast<TControl*>(box->Controls(0))->SetWidth(300);
    box->Realign();
    Redraw();
    ASSERT_TRUE(box->ScrollBarsVisible());
    const TPoint inForm = form_->ScreenToClient(box->ClientToScreen(Point(0, 0)));
    EXPECT_EQ(V(box->BackMapPoint(Point(0, 0))), V(inForm));
}

TEST_F(ScrollBoxTest, WithoutAParentBackgroundNothingIsLent)
{
    auto* box = AddWindowed<TProbeScrollBox>(10, 10);
    box->SetTransparent(true);
    EXPECT_FALSE(box->BackBitmapCheck());
    EXPECT_EQ(box->BackBitmap(), nullptr);
    // With no parent background to borrow, the map leaves points unchanged.
    EXPECT_EQ(V(box->BackMapPoint(Point(3, 4))), (std::vector<int>{3, 4}));
    // Once the form has a background, only a transparent box lends it, and the bitmap is the one
    // shape_ reports.
    GradientForm();
    box->SetTransparent(false);
    EXPECT_FALSE(box->BackBitmapCheck());
    box->SetTransparent(true);
    EXPECT_TRUE(box->BackBitmapCheck());
    EXPECT_EQ(box->BackBitmap(), shape_->BackBitmap());
}

TEST_F(ScrollBoxTest, ChildrenOutOfViewLoseTheirWindowsButTheFocusedOneKeepsIt)
{
    auto* box = Add<TProbeScrollBox>(20, 20);
    // With a client 120 pixels high, only the edits at y = 10 and 70 are in view at the top, which
    // gives atTop.
    box->SetBounds(20, 20, 200, 120);
    std::vector<TEdit*> edits = Edits(box, 5);
    box->SetSaveResources(true);
    Pump();
    const std::vector<bool> atTop = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(edits[i]->HandleAllocated(), atTop[i]) << i;
    edits[0]->SetFocus();
    ClickDownArrow(box);
    // At the bottom, only the last two edits are in view; the first one keeps its window because
    // it has the focus.
    SendMessageA(box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    Pump();
    const std::vector<bool> atBottom = {true, false, false, true, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(edits[i]->HandleAllocated(), atBottom[i]) << i;
    EXPECT_TRUE(edits[0]->Focused());
    // Typing still reaches the focused edit out of view.
    UserInjectText("ok");
    UserPumpMessages();
    EXPECT_EQ(std::string(edits[0]->Text().c_str()), "ok");
    // Scrolling back to the top gives each edit the same window state as before.
    SendMessageA(box->Handle(), WM_VSCROLL, SB_TOP, 0);
    Pump();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(edits[i]->HandleAllocated(), atTop[i]) << i;
}

TEST_F(ScrollBoxTest, SavingResourcesWhileLoadingMakesNoWindow)
{
    TOwned<TForm> unshown(new TForm(nullptr));
    auto* box = new TProbeScrollBox(unshown.get());
    box->SetParent(unshown.get());
    box->SetBounds(0, 0, 200, 120);
    std::vector<TEdit*> edits;
    for (int i = 0; i < 3; ++i) {
        edits.push_back(new TEdit(unshown.get()));
        edits.back()->SetParent(box);
        edits.back()->SetTop(10 + 60 * i);
    }
    // SaveResources is switched on while the box is loading; ending the load must still leave
    // every window unmade until the form is shown.
    box->SetLoading(true);
    box->SetSaveResources(true);
    box->SetLoading(false);
    EXPECT_FALSE(unshown->HandleAllocated());
    EXPECT_FALSE(box->HandleAllocated());
    for (TEdit* edit : edits) EXPECT_FALSE(edit->HandleAllocated());
    // The first paint gives up the windows out of view.
    unshown->Show();
    Pump();
    EXPECT_TRUE(edits[0]->HandleAllocated());
    EXPECT_FALSE(edits[2]->HandleAllocated());
}

TEST_F(ScrollBoxTest, DeltaZeroIsIgnored)
{
    auto* box = AddWindowed<TProbeScrollBox>(10, 10);
    EXPECT_EQ(box->Delta(), 1);
    box->SetDelta(0);
    // Zero leaves Delta at its previous value, 1.
    EXPECT_EQ(box->Delta(), 1);
    box->SetDelta(4);
    EXPECT_EQ(box->Delta(), 4);
}

// Sees what the client area shows when OnPaint runs.
class TPaintWatcher : public TObject {
public:
    // Hooking OnPaint here means the box calls Painted until the handler is cleared.
    explicit TPaintWatcher(TProbeScrollBox* box) : box_(box) { box->SetOnPaint(TNotifyEvent(this, &TPaintWatcher::Painted)); }
    // Each call samples the client pixel at (165, 20) as it stands while OnPaint runs.
    void Painted(TObject*) { seen.push_back(Rgb(box_->Canvas()->Pixels(165, 20))); }
    std::vector<std::uint32_t> seen;

private:
    TProbeScrollBox* box_;
};

TEST_F(ScrollBoxTest, OnPaintRunsOnceTheBackgroundIsPainted)
{
    TProbeScrollBox* box = TransparentBox();
    TPaintWatcher watcher(box);
    box->Invalidate();
    box->Update();
    ASSERT_EQ(watcher.seen.size(), 1u);
    // That the pixel already matches the form's background shows the background was painted before
    // OnPaint.
    EXPECT_EQ(watcher.seen[0], FormBackUnder(box, 165, 20));
    // The handler is cleared before the local watcher goes out of scope, so the box is not left
    // calling into it.
    box->SetOnPaint(TNotifyEvent());
}

} // namespace
