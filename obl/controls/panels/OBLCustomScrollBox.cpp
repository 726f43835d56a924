/*
 * Extends the class library's scroll box with two things: a bevel drawn in the non-client area
 * and, when transparent, a client background copied from the parent's cached picture. WndProc
 * routes messages to private handlers. WM_NCCALCSIZE reserves the bevel's extents, WM_NCPAINT
 * draws the bevel or the themed edge, and erase and paint copy the background through
 * BackDrawArea. The bevel's OnChange leads to GetChange, which remakes the window so that
 * CreateParams and the size calculation see the new bevel. Scroll messages are counted against
 * delta_ to space out repaints, and with SaveResources the windows of children out of view are
 * dropped after painting scrolls and after the first paint.
 */
#include "obl/controls/panels/OBLCustomScrollBox.h"

#include "obl/controls/shapes/OBLFormShape.h"
#include "obl/controls/windowed/OBLCustomControl.h"
#include "obl/controls/windowed/OBLScopedHandles.h"
#include "obl/core/app/oblclass.h"
#include "obl/core/base/Oblxpstyles.h"
#include "platform/win/gdi/Gdi.h"
#include "platform/win/kernel/SystemMetrics.h"
#include "platform/win/user/User.h"

namespace {

// A child's window is made and given up by its container, as the class library's own
// containers do.
struct TWindowAccess : TWinControl {
    using TWinControl::DestroyHandle;
};

// The using declaration makes &TWindowAccess::DestroyHandle a pointer to TWinControl's own
// protected member, so it can be applied to a child of any TWinControl class without casting the
// child to TWindowAccess.
void DestroyWindowOf(TWinControl* Control) { (Control->*&TWindowAccess::DestroyHandle)(); }

} // namespace

// ---- TOBLScrollBoxBevel --------------------------------------------------------------

TOBLScrollBoxBevel::TOBLScrollBoxBevel()
{
    SetWindowsSupport(true);
    SetMode(bmWindows);
}

// The default matches the mode the constructor sets, so a bevel left in bmWindows is not written
// when streamed.
void TOBLScrollBoxBevel::Publish(TClassBuilder<TOBLScrollBoxBevel>& c) { c.Redeclare("Mode").Default(bmWindows); }

// ---- TOBLCustomScrollBox -------------------------------------------------------------

TOBLCustomScrollBox::TOBLCustomScrollBox(TComponent* AOwner)
    : TScrollBox(AOwner), bevel_(new TOBLScrollBoxBevel), canvas_(new TControlCanvas)
{
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable};
    canvas_->SetControl(this);
    SetBorderStyle(bsNone);
    // Every bevel change comes to GetChange with the bevel as Sender, which remakes the window.
    bevel_->SetOnChange(TNotifyEvent(this, &TOBLCustomScrollBox::GetChange));
    SetCtl3D(true);
    // The scroll box keeps Ctl3D of its own: that is what its descriptions leave out.
    SetParentCtl3D(false);
    // Keeps the current position and gives the default size of 185 by 41.
    SetBounds(Left(), Top(), 185, 41);
}

// Unhooked in the destructor body, before the members are freed, so no change from the bevel
// reaches GetChange on a box that is being destroyed.
TOBLCustomScrollBox::~TOBLCustomScrollBox() { bevel_->SetOnChange(TNotifyEvent()); }

// ---- Properties ----------------------------------------------------------------------

void TOBLCustomScrollBox::SetBevel(TOBLBevel* Value)
{
    bevel_->Assign(Value);
    // Perform delivers the message at once through WndProc, where it takes the default branch.
    Perform(CM_OBLBEVELCHANGED, 0, 0);
}

void TOBLCustomScrollBox::SetDelta(BYTE Value)
{
    if (Value == 0) return;
    delta_ = Value;
    // Counting starts over with the next scroll message under the new period.
    scrollCounter_ = 0;
}

void TOBLCustomScrollBox::SetTransparent(bool Value)
{
    transparent_ = Value;
    if (Value)
        controlStyle_.Exclude(csOpaque);
    else
        controlStyle_.Include(csOpaque);
    RecreateWnd();
    Invalidate();
}

void TOBLCustomScrollBox::SetCtlXP(bool Value)
{
    ctlXP_ = Value;
    // Remaking the window lets CalcSize and PaintBevel read UseXP again, which depends on ctlXP_.
    DoThemeChanged();
}

void TOBLCustomScrollBox::SetSaveResources(bool Value)
{
    saveResources_ = Value;
    // While loading the children are still to come; without a window none of them has one
    // yet. The first paint does it then.
    if (Value && !Loading() && HandleAllocated()) DestroyHandleForInvisibleControls();
}

bool TOBLCustomScrollBox::VertScrollBarVisible()
{
    return HandleAllocated() && (static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE)) & WS_VSCROLL) != 0;
}

bool TOBLCustomScrollBox::HorzScrollBarVisible()
{
    return HandleAllocated() && (static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE)) & WS_HSCROLL) != 0;
}

void TOBLCustomScrollBox::GetChange(TObject* Sender)
{
    // A bevel change can alter Mode and the extents, which CreateParams and CalcSize read only
    // when the window is made.
    if (Sender == bevel_.get()) {
        RecreateWnd();
        bevel_->SetWindowsSupport(true);
        return;
    }
    // A wParam of 1 asks for the whole frame to be repainted, so the bevel is redrawn before the
    // client is invalidated.
    if (HandleAllocated()) SendMessageA(Handle(), WM_NCPAINT, 1, 0);
    Invalidate();
}

// ---- Themes --------------------------------------------------------------------------

bool TOBLCustomScrollBox::UseXP()
{
    return bevel_->Mode() == bmWindows && ControlSupportsXP() && OBLApplication && OBLApplication->UseXPThemes() &&
           ctlXP_;
}

bool TOBLCustomScrollBox::XPSupportsTransparency()
{
    return OBLApplication && OBLApplication->UseXPThemes() && transparent_ && ctlXP_ && !BackBitmapCheck();
}

void TOBLCustomScrollBox::DoThemeChanged()
{
    RecreateWnd();
    NotifyControls(CM_OBLTHEMECHANGED);
}

void TOBLCustomScrollBox::GetXPBevelParams(AnsiString& ClassName, int& Part, int& State)
{
    ClassName = "EDIT";
    Part = 1;
    State = 1;
    // Disabled is tested last, so it wins over focused.
    if (Focused()) State = 5;
    if (!Enabled()) State = 4;
}

// ---- Window --------------------------------------------------------------------------

void TOBLCustomScrollBox::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    // Redrawn whole on every resize, a transparent scroll box would flicker.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
    // Background painting of the box then leaves the children's windows alone.
    Params.Style |= WS_CLIPCHILDREN;
    // Other modes draw their bevel into the space CalcSize reserves, so the window gets no edge of
    // its own.
    if (bevel_->Mode() != bmWindows) return;
    if (NewStyleControls && Ctl3D())
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        Params.Style |= WS_BORDER;
}

void TOBLCustomScrollBox::DestroyHandleForInvisibleControls()
{
    // Making or dropping child windows can move the bars; their positions are put back after the
    // loop if they changed.
    const int horz = HorzScrollBar()->Position(), vert = VertScrollBar()->Position();
    const TRect client = ClientRect();
    for (int i = 0; i < ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(Controls(i));
        if (!child) continue;
        TRect common{};
        const TRect bounds = child->BoundsRect();
        // Child bounds and ClientRect are both in the box's client coordinates, and touching the
        // visible client by a single pixel counts as in view. With a client of 0,0,185,41, a child
        // whose top is 50 lies out of view.
        if (IntersectRect(&common, &bounds, &client)) {
            if (!child->HandleAllocated()) {
                child->HandleNeeded();
                child->RecreateWnd();
            }
        } else if (child->HandleAllocated() && !HoldsFocus(child)) {
            // The focused one keeps its window: the keyboard input goes on to it.
            DestroyWindowOf(child);
        }
    }
    if (HorzScrollBar()->Position() != horz) HorzScrollBar()->SetPosition(horz);
    if (VertScrollBar()->Position() != vert) VertScrollBar()->SetPosition(vert);
}

bool TOBLCustomScrollBox::HoldsFocus(TWinControl* Control)
{
    const HWND focus = GetFocus();
    // Only called for a child that already has a window, so Handle() makes none here; IsChild
    // holds for descendants at any depth.
    return focus && (focus == Control->Handle() || IsChild(Control->Handle(), focus));
}

// ---- Painting ------------------------------------------------------------------------

void TOBLCustomScrollBox::PaintWindow(HDC DC)
{
    if (Loading() || !DC) return;
    TCanvasOnDC on(canvas_.get(), DC);
    // Copies nothing when there is no background to borrow; OnPaint runs either way.
    BackDrawArea(canvas_.get(), ClientRect(), Point(0, 0), 0);
    onPaint_(this);
}

void TOBLCustomScrollBox::PaintBevel()
{
    if (Loading()) return;
    if (UseXP()) {
        BevelXP();
        return;
    }
    // Non-theme modes paint the bevel across the whole window rectangle, frame included.
    bevel_->PaintBevel(canvas_.get(), Rect(0, 0, Width(), Height()), false);
}

void TOBLCustomScrollBox::BevelXP()
{
    TRect r = Rect(0, 0, Width(), Height());
    const HDC dc = canvas_->Handle();
    // The theme's border takes the one-pixel ring round the window only.
    HRGN ring = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    // The ring is the full rectangle less this inset one, one pixel wide on every side.
    HRGN inside = CreateRectRgn(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    SelectClipRgn(dc, ring);
    ExtSelectClipRgn(dc, inside, RGN_DIFF);
    // SelectClipRgn keeps its own copy, so both regions can be deleted at once.
    DeleteObject(inside);
    DeleteObject(ring);
    AnsiString className;
    int part = 0, state = 0;
    GetXPBevelParams(className, part, state);
    TThemeData theme(Handle(), className);
    DrawThemeBackground(theme.Handle(), dc, part, state, &r, nullptr);
    TRect content{};
    GetThemeBackgroundContentRect(theme.Handle(), dc, part, state, &r, &content);
    // Clipping is lifted so that later drawing on the shared canvas is not held to the ring.
    SelectClipRgn(dc, nullptr);
}

// ---- Background ----------------------------------------------------------------------

TOBLBackProvider* TOBLCustomScrollBox::ParentBackProvider()
{
    TWinControl* parent = Parent();
    if (!parent || !parent->HandleAllocated()) return nullptr;
    // A parent that lends a background serves directly; otherwise a form shape component of the
    // parent is tried.
    if (auto* lender = dynamic_cast<TOBLBackProvider*>(parent)) return lender;
    const int shape = OBLCheckForFormComponent(parent, TOBLFormShape::StaticClass());
    // A negative index means the parent has no such component.
    return shape < 0 ? nullptr : dynamic_cast<TOBLBackProvider*>(parent->Components(shape));
}

bool TOBLCustomScrollBox::BackBitmapCheck()
{
    if (!transparent_) return false;
    TOBLBackProvider* provider = ParentBackProvider();
    return provider && provider->BackBitmapCheck();
}

// The second lookup cannot return nil, because BackBitmapCheck has just found the provider.
TBitmap* TOBLCustomScrollBox::BackBitmap() { return BackBitmapCheck() ? ParentBackProvider()->BackBitmap() : nullptr; }

TPoint TOBLCustomScrollBox::ClientOffset()
{
    const int v = VertScrollBarVisible() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int h = HorzScrollBarVisible() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    // A shadow bevel takes more at the right and bottom than at the left and top: that
    // surplus is no part of the frame before the client area.
    const int skew = bevel_->ExtRightBottom() - bevel_->Ext();
    // Example: width 185, a client edge of 2 on each side and a vertical bar of 17 give a client
    // width of 164, so (185-164-17-0)/2 = 2. A shadow bevel alone, with Ext 1 and ExtRightBottom
    // 3, gives skew 2, and its frame of 4 becomes (4-2)/2 = 1, the left extent.
    return Point((Width() - ClientWidth() - v - skew) / 2, (Height() - ClientHeight() - h - skew) / 2);
}

TRect TOBLCustomScrollBox::ClientInBack(TOBLBackProvider* Provider)
{
    // The frame's half-width already holds the bevel's extent: it is not added again.
    const TPoint origin = Provider->BackMapPoint(Point(Left(), Top()));
    const TPoint offset = ClientOffset();
    return Bounds(origin.x + offset.x, origin.y + offset.y, ClientWidth(), ClientHeight());
}

TPoint TOBLCustomScrollBox::BackMapPoint(const TPoint& P)
{
    if (!BackBitmapCheck()) return P;
    const TRect b = ClientInBack(ParentBackProvider());
    // For a client origin at 12,22 in the background, client point 5,5 becomes 17,27.
    return Point(b.left + P.x, b.top + P.y);
}

bool TOBLCustomScrollBox::BackDrawArea(TCanvas* Canvas, const TRect& R, const TPoint& P, WORD Flags)
{
    if (Loading() || ComponentState().Contains(csDestroying)) return false;
    TBitmap* back = BackBitmap();
    if (!back) return false;
    const TRect b = ClientInBack(ParentBackProvider());
    TRect s = R;
    // The source is R shifted by the client's place in the background plus P. With b at 12,22, P
    // at 30,10 and R 0,0,50,20, the source is 42,32,92,52, copied at the same size.
    OffsetRect(&s, b.left + P.x, b.top + P.y);
    Canvas->CopyRect(R, back->Canvas(), s);
    return true;
}

// ---- Messages ------------------------------------------------------------------------

void TOBLCustomScrollBox::CalcSize(TMessage& Message)
{
    // The default handling first fits the client rectangle to the edge style and scroll bars; the
    // bevel is then taken from what it leaves.
    inherited::WndProc(Message);
    RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0];
    if (UseXP() && Ctl3D()) {
        // The theme draws a one-pixel border where the client edge takes two.
        InflateRect(&r, 1, 1);
        return;
    }
    // Left and top lose Ext, while right and bottom lose the larger ExtRightBottom of a shadow
    // bevel, which ClientOffset accounts for as skew.
    r.left += bevel_->Ext();
    r.top += bevel_->Ext();
    r.right -= bevel_->ExtRightBottom();
    r.bottom -= bevel_->ExtRightBottom();
}

void TOBLCustomScrollBox::EraseBackground(TMessage& Message)
{
    // An opaque box, or one with nothing to borrow, erases the ordinary way.
    if (!CheckOptimized()) {
        inherited::WndProc(Message);
        return;
    }
    // A nonzero result tells the system the background is done.
    Message.Result = 1;
    // With several children the paint that follows draws the background.
    if (ControlCount() < 2) PaintWindow(reinterpret_cast<HDC>(Message.WParam));
}

void TOBLCustomScrollBox::NonClientPaint(TMessage& Message)
{
    // A hidden window that is still loading keeps its frame unpainted.
    if (Loading() && !IsWindowVisible(Handle())) return;
    // The default frame and scroll bars are drawn first, and the bevel is drawn over them.
    inherited::WndProc(Message);
    // A window DC reaches the non-client area, where the bevel lies.
    TWindowDC dc(Handle());
    TCanvasOnDC on(canvas_.get(), dc.Handle());
    PaintBevel();
}

void TOBLCustomScrollBox::ClientPaint(TMessage& Message)
{
    // With children of any kind the client area paints through PaintWindow (the
    // background); an empty box paints it while erasing.
    const bool custom = ControlCount() > 0 && !ControlState().Contains(csCustomPaint);
    // The flag is set only when absent and cleared only then, so a flag that another caller holds
    // survives.
    if (custom) controlState_.Include(csCustomPaint);
    inherited::WndProc(Message);
    if (custom) controlState_.Exclude(csCustomPaint);
}

bool TOBLCustomScrollBox::ScrollRefreshDue(WORD Code)
{
    // The end of a scroll always paints: the final position must not stay shifted.
    const bool end = Code == SB_ENDSCROLL;
    if (scrollRefresh_) {
        ++scrollCounter_;
        // Example with delta_ 3: the first two messages count 1 and 2 and return false, and the
        // third reaches 3 and paints. Without ScrollRefresh, only SB_ENDSCROLL paints.
        if (scrollCounter_ < delta_ && !end) return false;
    } else if (!end) {
        return false;
    }
    scrollCounter_ = 0;
    // FALSE skips erasing, since the paint draws the background itself.
    InvalidateRect(Handle(), nullptr, FALSE);
    // Children borrowing the background repaint too, since it has moved beneath them.
    NotifyControls(CM_OBLSCROLLBOXSCROLLEVENT);
    return true;
}

void TOBLCustomScrollBox::Scroll(TMessage& Message, TControlScrollBar* Bar)
{
    const int before = Bar->Position();
    inherited::WndProc(Message);
    // The flag gathers moves across messages that return early below.
    if (Bar->Position() != before) scrollMoved_ = true;
    // A box that is not transparent goes on for every message.
    if (CheckOptimized() && !ScrollRefreshDue(LOWORD(Message.WParam))) return;
    if (saveResources_) DestroyHandleForInvisibleControls();
    // A move of a skipped message is told with the next one that paints.
    if (!scrollMoved_) return;
    scrollMoved_ = false;
    onScroll_(this);
}

void TOBLCustomScrollBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_HSCROLL: Scroll(Message, HorzScrollBar()); return;
    case WM_VSCROLL: Scroll(Message, VertScrollBar()); return;
    case WM_NCCALCSIZE: CalcSize(Message); return;
    case WM_NCHITTEST:
        inherited::WndProc(Message);
        // At design time, empty and grip spots count as client, so the designer can pick the box
        // there.
        if (Designing() && (Message.Result == HTNOWHERE || Message.Result == HTGROWBOX)) Message.Result = HTCLIENT;
        return;
    case WM_ERASEBKGND: EraseBackground(Message); return;
    case WM_NCPAINT: NonClientPaint(Message); return;
    case WM_PAINT:
        ClientPaint(Message);
        // Only the first paint drops windows; later drops follow scrolls instead.
        if (paintedOnce_) return;
        paintedOnce_ = true;
        if (saveResources_) DestroyHandleForInvisibleControls();
        return;
    case WM_SIZE:
        inherited::WndProc(Message);
        // The frame is redrawn whole so the bevel matches the new size.
        if (HandleAllocated()) SendMessageA(Handle(), WM_NCPAINT, 1, 0);
        return;
    case WM_MOVE:
        inherited::WndProc(Message);
        if (!CheckOptimized()) return;
        // After a move, a different part of the parent's background lies under the box, so it and
        // its children repaint.
        Repaint();
        NotifyControls(CM_OBLBACKCHANGED);
        return;
    case WM_THEMECHANGED:
        inherited::WndProc(Message);
        DoThemeChanged();
        return;
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        inherited::WndProc(Message);
        // A transparent box shows the parent's background, not its colour.
        if (transparent_ || Loading()) return;
        Invalidate();
        // Only sent when both bars show.
        if (ScrollBarsVisible()) SendMessageA(Handle(), WM_NCPAINT, 1, 0);
        return;
    case CM_OBLBACKCHANGED:
        Invalidate();
        if (CheckOptimized()) NotifyControls(CM_OBLBACKCHANGED);
        return;
    // Zero leaves design-time mouse messages to the designer.
    case CM_DESIGNHITTEST: Message.Result = 0; return;
    case CM_CTL3DCHANGED:
        // Only in bmWindows mode does CreateParams pick the edge from Ctl3D, so only then is the
        // window remade.
        if (NewStyleControls && bevel_->Mode() == bmWindows) RecreateWnd();
        inherited::WndProc(Message);
        return;
    default: inherited::WndProc(Message);
    }
}

void TOBLCustomScrollBox::Publish(TClassBuilder<TOBLCustomScrollBox>& c)
{
    using C = TOBLCustomScrollBox;
    // Not written when the form is saved.
    c.Property("About", &C::About, &C::SetAbout).Stored(false);
    c.Property("BorderStyle", &C::BorderStyle);
    // These defaults match the constructor's settings, so values left as made are not streamed.
    c.Redeclare("Ctl3D").Default(true);
    c.Redeclare("ParentCtl3D").Default(false);
    c.Property("OnScroll", &C::OnScroll, &C::SetOnScroll);
    // Off by default, matching the initial value of saveResources_.
    c.Property("SaveResources", &C::SaveResources, &C::SetSaveResources).Default(false);
}
