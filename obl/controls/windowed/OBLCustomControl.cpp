/*
 * Implements the base windowed control. The constructor wires the image-list link and the BackFX
 * object to change handlers that repaint. Painting fills the client area from the container's
 * cached picture, from Color, or not at all when the theme drew the parent background.
 * WM_ERASEBKGND sets erasedByTheme_ and themeEraseFailed_, the next Paint's FillControl reads them
 * and Paint then clears both. Borders are drawn into the window frame through a window DC, the
 * full or the flat one chosen by focus, entered_ and mouseAbove_. WndProc routes messages through
 * PassOn, which stops the follow-up work when an inherited handler freed the control.
 */
#include "obl/controls/windowed/OBLCustomControl.h"

#include "obl/controls/windowed/OBLScopedHandles.h"
#include "obl/core/app/oblclass.h"
#include "obl/core/base/Oblxpstyles.h"
#include "platform/classlib/Forms.h"
#include "platform/win/gdi/Gdi.h"
#include "platform/win/user/User.h"

TOBLCustomControl::TOBLCustomControl(TComponent* AOwner)
    : TCustomControl(AOwner), link_(new TOBLChangeLink), backFX_(new TOBLBitmapEffectObject)
{
    // csOpaque always holds the inverse of transparent_, which starts false; SetTransparent
    // switches it.
    controlStyle_.Include(csOpaque);
    // Image-list changes reach the control through link_ once SetImageList registers the link with
    // a list.
    link_->SetOnChange(TNotifyEvent(this, &TOBLCustomControl::GetIMLChange));
    // Default size 100 by 40, keeping the current position.
    SetBounds(Left(), Top(), 100, 40);
    SetDefaultTabStop(false);
    backFX_->SetOnChange(TNotifyEvent(this, &TOBLCustomControl::BackFXChange));
}

TOBLCustomControl::~TOBLCustomControl()
{
    // Both handlers are cleared first, so a change fired while the owned objects are freed does
    // not call back into this control.
    backFX_->SetOnChange(TNotifyEvent());
    link_->SetOnChange(TNotifyEvent());
    if (imageList_) imageList_->UnRegisterChanges(link_.get());
}

// ---- Properties ----------------------------------------------------------------------

void TOBLCustomControl::SetCtlXP(bool Value)
{
    if (Value == ctlXP_) return;
    ctlXP_ = Value;
    DoThemeChanged();
}

void TOBLCustomControl::SetTransparent(bool Value)
{
    if (Value == transparent_) return;
    transparent_ = Value;
    // csOpaque is switched against the new value before the window is made again.
    if (Value)
        controlStyle_.Exclude(csOpaque);
    else
        controlStyle_.Include(csOpaque);
    RecreateWnd();
}

void TOBLCustomControl::SetFlat(bool Value)
{
    if (Value == flat_) return;
    flat_ = Value;
    DoFlatChanged();
    // DoFlatChanged runs even without a window; the border is redrawn only when one exists.
    if (!HandleAllocated()) return;
    if (flat_)
        RestoreBorderBack();
    else
        RestoreBorderFront();
}

void TOBLCustomControl::SetBoolean(bool Value)
{
    if (Value == entered_) return;
    entered_ = Value;
    // Only leaving the entered state redraws, dropping a flat control back to its flat border;
    // entering draws nothing here.
    if (!entered_ && flat_ && HandleAllocated()) RestoreBorderBack();
}

void TOBLCustomControl::SetPassBackFX(bool Value)
{
    if (Value == passBackFX_) return;
    passBackFX_ = Value;
    DoForwardBackFX();
}

void TOBLCustomControl::SetImageList(TOBLCustomImageList* Value)
{
    // The old list is unregistered before the pointer changes, so link_ hears only from the
    // current list.
    if (imageList_) imageList_->UnRegisterChanges(link_.get());
    imageList_ = Value;
    if (imageList_) {
        imageList_->RegisterChanges(link_.get());
        // Free notification lets Notification clear imageList_ when the list is freed.
        imageList_->FreeNotification(this);
    }
    // Runs even for nullptr or the same list, so the control repaints through GetChange while
    // repaintOnChange_ holds.
    GetIMLChange(this);
}

void TOBLCustomControl::SetIndex(int Index, int Value)
{
    // Index 0 picks imageIndex_ and any other index picks listIndex_. Example: SetIndex(1, 3) with
    // listIndex_ 0 sets it to 3 and repaints only if a list is set; SetIndex(0, -1) changes
    // nothing.
    int& field = Index == 0 ? imageIndex_ : listIndex_;
    if (Value < 0 || Value == field) return;
    field = Value;
    if (imageList_) GetIMLChange(this);
}

void TOBLCustomControl::DefineProperties(TFiler* Filer)
{
    inherited::DefineProperties(Filer);
    // The list is also kept as a global identifier, written only when OBLIsGlobalIdent(imageList_)
    // holds; reading goes through SetImageList, so the link gets registered.
    Filer->DefineProperty(
        IDS_INTERNAL, [this](TReader* reader) { SetImageList(OBLReadGlobalIdent(reader)); },
        [this](TWriter* writer) { OBLWriteGlobalIdent(writer, imageList_); }, OBLIsGlobalIdent(imageList_));
}

// ---- Component protocol --------------------------------------------------------------

void TOBLCustomControl::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    // WS_CLIPCHILDREN keeps the control's own painting off its child windows.
    Params.Style |= WS_CLIPCHILDREN;
    // Redrawn whole on every resize, a transparent control would flicker.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TOBLCustomControl::Loaded()
{
    inherited::Loaded();
    if (OBLIsCollectionImageList(imageList_)) GetIMLChange(this);
}

void TOBLCustomControl::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    // Only removals of a real component are handled.
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == imageList_) {
        // The going list lets its links go itself: nothing of it is called any more.
        imageList_ = nullptr;
        GetIMLChange(this);
    }
    // While this control is being destroyed the alpha blend is left alone.
    if (ComponentState().Contains(csDestroying)) return;
    TOBLAlphaObject* alpha = backFX_->AlphaBlend();
    // BackFXChange registered for this list's free notification, so its removal arrives here.
    if (AComponent == alpha->ImageList()) alpha->SetImageList(nullptr);
}

void TOBLCustomControl::BackFXChange(TObject* Sender)
{
    // The alpha blend's list may be freed before this control: it must hear of it.
    if (TOBLCustomImageList* list = backFX_->AlphaBlend()->ImageList()) list->FreeNotification(this);
    GetChange(Sender);
}

void TOBLCustomControl::GetChange(TObject* Sender)
{
    if (repaintOnChange_) Repaint();
}

// ---- Painting ------------------------------------------------------------------------

bool TOBLCustomControl::UseXP()
{
    // Themed only when all five hold; a control must override ControlSupportsXP to ever qualify.
    return ControlSupportsXP() && OBLApplication && OBLApplication->UseXPThemes() &&
           OBLApplication->GetXPThemesSupported() && ctlXP_;
}

bool TOBLCustomControl::XPSupportsTransparency()
{
    // False for a control whose BackBitmapCheck holds, so the copied background wins over the
    // theme's parent background.
    return transparent_ && OBLApplication && OBLApplication->UseXPThemes() && ctlXP_ && !BackBitmapCheck();
}

void TOBLCustomControl::Paint()
{
    // Nothing is painted while loading.
    if (Loading()) return;
    // FillControl reads the flags the last erase set, so it must run before they are cleared.
    FillControl();
    // A theme erase, drawn or failed, counts for one paint only.
    erasedByTheme_ = false;
    themeEraseFailed_ = false;
    // At design time an empty control gets a dashed frame; at run time the flat border is redrawn,
    // which RestoreBorderBack skips unless the control is flat, unfocused and not hovered.
    if (Designing()) {
        if (GetEmpty()) DrawDashedFrame();
    } else {
        RestoreBorderBack();
    }
}

void TOBLCustomControl::FillControl()
{
    // The theme already drew the parent background at this paint's erase.
    if (erasedByTheme_) return;
    // A themed, partly transparent control leaves the parent background the theme draws at
    // its erase, also for a paint that came without one; only when the theme failed to draw
    // it at the last erase does the control fill itself.
    if (!themeEraseFailed_ && XPSupportsTransparency() && IsXPPartiallyTransparent()) return;
    const TRect client = ClientRect();
    // When the copy fails or the control does not copy, it falls back to a solid Color fill.
    if (CheckOptimized() && BackDrawArea(Canvas(), client, Point(0, 0), 0)) return;
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(client);
}

void TOBLCustomControl::DrawDashedFrame()
{
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psDash);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(0, 0, Width(), Height());
}

void TOBLCustomControl::RepBack(const TRect& Rect)
{
    // Themed controls leave the rectangle to the theme.
    if (UseXP()) return;
    if (CheckOptimized() && BackDrawArea(Canvas(), Rect, Point(0, 0), 0)) return;
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(Rect);
}

HPALETTE TOBLCustomControl::BackBitmapPalette()
{
    // A control that answers for a back bitmap itself gives no palette here, one that does
    // not gives the palette of the back bitmap its container lends.
    if (BackBitmapCheck()) return nullptr;
    // The container found for this control lends its bitmap only while its own BackBitmapCheck
    // holds.
    TOBLBackProvider* provider = OBLFindBackProvider(this);
    TBitmap* lent = provider && provider->BackBitmapCheck() ? provider->BackBitmap() : nullptr;
    return lent ? lent->Palette() : nullptr;
}

void TOBLCustomControl::InvalidateFrame()
{
    if (!Parent() || !Parent()->HandleAllocated()) return;
    const TRect bounds = BoundsRect();
    // TRUE erases the parent's area, so the parent repaints behind a transparent control.
    InvalidateRect(Parent()->Handle(), &bounds, TRUE);
}

TRect TOBLCustomControl::GetScreenRect(const TRect& Rect)
{
    // Both corners are converted separately; the result is in screen coordinates.
    const TPoint topLeft = ClientToScreen(Point(Rect.left, Rect.top));
    const TPoint bottomRight = ClientToScreen(Point(Rect.right, Rect.bottom));
    return ::Rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

// ---- Borders -------------------------------------------------------------------------

void TOBLCustomControl::GetXPBevelParams(AnsiString& ClassName, int& Part, int& State)
{
    // Later assignments win: disabled 4 over read-only 6 over hovered 2 over focused 5 over normal
    // 1. Example: focused and hovered gives 2.
    ClassName = "EDIT";
    Part = 1;
    State = 1;
    if (Focused()) State = 5;
    if (mouseAbove_) State = 2;
    if (GetReadOnly()) State = 6;
    if (!Enabled()) State = 4;
}

void TOBLCustomControl::BevelXP(TCanvas* Canvas, const TRect& Rect)
{
    AnsiString className;
    int part = 0, state = 0;
    GetXPBevelParams(className, part, state);
    TThemeData theme(Handle(), className);
    DrawThemeBackground(theme.Handle(), Canvas->Handle(), part, state, &Rect, nullptr);
}

TRect TOBLCustomControl::WindowFrame(TRect& Interior)
{
    TRect window{};
    GetWindowRect(Handle(), &window);
    POINT origin{0, 0};
    ::ClientToScreen(Handle(), &origin);
    const TRect client = ClientRect();
    // Example: window at screen 100,50 to 220,90, client origin at 102,52, client 116 by 36 gives
    // Interior 2,2,118,38 and a returned frame of 0,0,120,40.
    Interior = Rect(origin.x - window.left, origin.y - window.top, origin.x - window.left + client.right,
                    origin.y - window.top + client.bottom);
    return Rect(0, 0, window.right - window.left, window.bottom - window.top);
}

void TOBLCustomControl::FrameXP(HDC WindowDC, const TRect& Frame, const TRect& Interior)
{
    // The theme's border goes round the client area, which keeps what the paint drew.
    const int saved = SaveDC(WindowDC);
    // The excluded interior keeps the client pixels the paint drew.
    ExcludeClipRect(WindowDC, Interior.left, Interior.top, Interior.right, Interior.bottom);
    TCanvas canvas;
    canvas.SetHandle(WindowDC);
    BevelXP(&canvas, Frame);
    // The DC is detached before the local canvas goes out of scope.
    canvas.SetHandle(nullptr);
    // Restoring drops the exclusion, so later drawing on the DC is not clipped.
    RestoreDC(WindowDC, saved);
}

void TOBLCustomControl::RestoreBorderFront()
{
    if (!HandleAllocated()) return;
    TRect interior{};
    TRect frame = WindowFrame(interior);
    TWindowDC dc(Handle());
    if (UseXP()) {
        FrameXP(dc.Handle(), frame, interior);
        return;
    }
    // Without Ctl3D one window-frame line; with it a frame line shifted one pixel right and down,
    // a face line shifted left and up, and a sunken outer edge round the whole frame.
    TSysBrush windowFrame(COLOR_WINDOWFRAME);
    if (!Ctl3D()) {
        FrameRect(dc.Handle(), &frame, windowFrame.Handle());
        return;
    }
    TSysBrush face(COLOR_BTNFACE);
    TRect r = Rect(frame.left + 1, frame.top + 1, frame.right, frame.bottom);
    FrameRect(dc.Handle(), &r, windowFrame.Handle());
    r = Rect(frame.left, frame.top, frame.right - 1, frame.bottom - 1);
    FrameRect(dc.Handle(), &r, face.Handle());
    DrawEdge(dc.Handle(), &frame, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

void TOBLCustomControl::RestoreBorderBack()
{
    // A focused, hovered or non-flat control keeps its full border.
    if (!HandleAllocated() || Focused() || !flat_ || mouseAbove_) return;
    TRect interior{};
    TRect frame = WindowFrame(interior);
    TWindowDC dc(Handle());
    if (UseXP()) {
        FrameXP(dc.Handle(), frame, interior);
        return;
    }
    TSysBrush face(COLOR_BTNFACE);
    FrameRect(dc.Handle(), &frame, face.Handle());
    if (!Ctl3D()) return;
    // With Ctl3D the frame is two pixels deep, so the inner ring is painted over too.
    InflateRect(&frame, -1, -1);
    FrameRect(dc.Handle(), &frame, face.Handle());
}

// ---- Focus and mouse -----------------------------------------------------------------

void TOBLCustomControl::DoEnter()
{
    // OnEnter may free the control.
    const std::weak_ptr<const void> alive = Liveness();
    inherited::DoEnter();
    // The inherited DoEnter may have freed the control; nothing of it is touched then.
    if (alive.expired()) return;
    entered_ = true;
    if (flat_) RestoreBorderFront();
}

void TOBLCustomControl::DoExit()
{
    // The flat border is restored before the inherited DoExit runs OnExit.
    entered_ = false;
    RestoreBorderBack();
    inherited::DoExit();
}

void TOBLCustomControl::MouseEnter()
{
    // The handler runs before mouseAbove_ is set, so it still sees MouseAbove false.
    onMouseEnter_(this);
    mouseAbove_ = true;
}

void TOBLCustomControl::MouseExit()
{
    mouseAbove_ = false;
    // An entered control keeps its full border when the mouse leaves.
    if (!entered_) RestoreBorderBack();
    onMouseExit_(this);
}

void TOBLCustomControl::DoThemeChanged()
{
    Repaint();
    NotifyControls(CM_OBLTHEMECHANGED);
}

// ---- Messages ------------------------------------------------------------------------

void TOBLCustomControl::EraseBackground(TMessage& Message)
{
    erasedByTheme_ = false;
    themeEraseFailed_ = false;
    // DrawThemeParentBackground returns 0 on success; Result 1 reports the background as erased
    // either way.
    if (transparent_ && XPSupportsTransparency() && IsXPPartiallyTransparent()) {
        const HDC dc = reinterpret_cast<HDC>(Message.WParam);
        erasedByTheme_ = DrawThemeParentBackground(Handle(), dc, nullptr) == 0;
        themeEraseFailed_ = !erasedByTheme_;
        Message.Result = 1;
        return;
    }
    // A copying control fills its background in Paint, so the erase is reported done without
    // drawing.
    if (CheckOptimized()) {
        Message.Result = 1;
        return;
    }
    inherited::WndProc(Message);
}

void TOBLCustomControl::RefreshBackground()
{
    // The effects' buffer is dropped so it is made again from the new background.
    backFX_->DestroyBuffer();
    if (CheckOptimized()) {
        Repaint();
        NotifyControls(CM_OBLBACKCHANGED);
    } else {
        Invalidate();
    }
}

bool TOBLCustomControl::PassOn(TMessage& Message)
{
    // The token is taken before the handling, whose handlers may free the control.
    const std::weak_ptr<const void> alive = Liveness();
    inherited::WndProc(Message);
    return !alive.expired();
}

void TOBLCustomControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        if (PassOn(Message)) MouseEnter();
        return;
    case CM_MOUSELEAVE:
        if (PassOn(Message)) MouseExit();
        return;
    case CM_OBLAFTERENTER: onAfterEnter_(this); return;
    case CM_OBLAFTEREXIT: onAfterExit_(this); return;
    case CM_OBLTHEMECHANGED: DoThemeChanged(); return;
    case WM_THEMECHANGED:
        if (PassOn(Message)) DoThemeChanged();
        return;
    case CM_OBLBACKCHANGED:
        // Ignored while loading or being destroyed.
        if (!Loading() && !ComponentState().Contains(csDestroying)) RefreshBackground();
        return;
    case CM_OBLSCROLLBOXSCROLLEVENT:
        // A scroll only tells the children; the control's own background is not refreshed here.
        if (CheckOptimized()) NotifyControls(CM_OBLBACKCHANGED);
        return;
    case CM_SYSCOLORCHANGE:
        if (PassOn(Message) && !transparent_) Invalidate();
        return;
    case WM_ERASEBKGND: EraseBackground(Message); return;
    case WM_SETFOCUS:
        // The after-enter message is posted only if a window still exists after the inherited
        // handling.
        if (PassOn(Message) && HandleAllocated()) PostMessageA(Handle(), CM_OBLAFTERENTER, 0, 0);
        return;
    case WM_KILLFOCUS:
        if (PassOn(Message) && HandleAllocated()) PostMessageA(Handle(), CM_OBLAFTEREXIT, 0, 0);
        return;
    case WM_MOVE:
        if (PassOn(Message) && CheckOptimized()) {
            // A move shows a copying control a different part of the container's picture, so its
            // effect buffer goes.
            backFX_->DestroyBuffer();
            Repaint();
        }
        return;
    case WM_SIZE:
        if (PassOn(Message)) RefreshBackground();
        return;
    default: inherited::WndProc(Message);
    }
}

int OBLCheckForFormComponent(TComponent* AOwner, TClass AClass)
{
    // A nullptr owner fails the cast too; only a TForm owner is searched, in component order.
    if (!AClass || !dynamic_cast<TForm*>(AOwner)) return -1;
    for (int i = 0; i < AOwner->ComponentCount(); ++i)
        if (AOwner->Components(i)->InheritsFrom(AClass)) return i;
    return -1;
}
