/*
 * Implements an owner-drawn push button that paints its own face, caption and glyph, and adds
 * hover tracking, timed repeated clicks and an optional drop-down menu. The glyph comes from a
 * bitmap, a built-in kind, an image list or an assigned action. Changes of the glyph, layout and
 * caption effects arrive at GetChange or GetIMLChange, which update the glyph or repaint. WndProc
 * routes the draw, mouse, enable and button messages to the handlers, and DrawItem binds the
 * single owned canvas to the system's device context for one paint. After any call that can free
 * the button, a Liveness check comes before any member is touched again.
 */
#include "obl/controls/buttons/OBLCustomButton.h"

#include "obl/core/app/oblclass.h"
#include "obl/core/draw/Oblutils.h"
#include "platform/classlib/ActnList.h"
#include "platform/classlib/Forms.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace {

// The styles whose face leaves the background to the button: it is filled first.
bool FillsBackground(TOBLUserButtonStyle style)
{
    switch (style) {
    case ubsExplorer:
    case ubsExplorerColored:
    case ubsWinXP:
    case ubsWinXPCombo:
    case ubsWinXPTool: return true;
    default: return false;
    }
}

// Three styles draw their glyph in the explorer manner; every other style uses the standard one.
TOBLGlyphStyle GlyphStyleOf(TOBLUserButtonStyle style)
{
    return style == ubsFlatUnColored || style == ubsNavigator || style == ubsExplorer ? gsExplorer : gsStandard;
}

} // namespace

TOBLCustomButton::TOBLCustomButton(TComponent* AOwner)
    : TButton(AOwner), buttonLayout_(new TOBLButtonLayout), canvas_(new TCanvas), fontFX_(new TOBLFxCaption),
      link_(new TOBLChangeLink), glyph_(new TOBLGlyph)
{
    // Every change event of the owned glyph, layout and caption effects leads to GetChange, and
    // the image-list link leads to GetIMLChange, so any of them updates the button.
    controlStyle_.Include(csReplicatable);
    const TNotifyEvent change(this, &TOBLCustomButton::GetChange);
    glyph_->SetOnChange(change);
    buttonLayout_->SetOnChange(change);
    fontFX_->SetOnChange(change);
    link_->SetOnChange(TNotifyEvent(this, &TOBLCustomButton::GetIMLChange));
}

TOBLCustomButton::~TOBLCustomButton()
{
    // The timer is stopped first, because its handler points at this button.
    FreeTimer();
    // The handlers are detached before the objects are deleted, so no change raised while deleting
    // can call back into a button that is partly destroyed.
    glyph_->SetOnChange(nullptr);
    buttonLayout_->SetOnChange(nullptr);
    fontFX_->SetOnChange(nullptr);
    link_->SetOnChange(nullptr);
    // The link leaves the image list as it goes.
    delete link_;
    delete fontFX_;
    delete buttonLayout_;
    delete glyph_;
    delete canvas_;
}

void TOBLCustomButton::Publish(TClassBuilder<TOBLCustomButton>& c)
{
    using C = TOBLCustomButton;
    // Stored(false): About is never written to a description.
    c.Property("About", &C::About, &C::SetAbout).Stored(false);
    c.Property("ButtonLayout", &C::ButtonLayout, &C::SetButtonLayout);
    c.Property("FontFX", &C::FontFX, &C::SetFontFX);
    c.Property("Glyph", &C::Glyph, &C::SetGlyph).Stored(&C::IsGlyphStored);
    c.Property("HideHint", &C::HideHint, &C::SetHideHint).Default(true);
    c.Property("UseCaption", &C::UseCaption, &C::SetUseCaption).Default(true);
    c.Property("ImageList", &C::ImageList, &C::SetImageList).Stored(&C::IsImageListStored);
    // Reading rejects negative indexes. SetIndex also ignores them when they are set at run time.
    c.Property("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(0).ReadRange(0);
    c.Property("ListIndex", &C::ListIndex, &C::SetListIndex).Default(0).ReadRange(0);
    c.Property("MultiLine", &C::MultiLine, &C::SetMultiLine).Default(false);
    c.Property("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs).Default(1);
    c.Property("RepeatedClick", &C::RepeatedClick, &C::SetRepeatedClick).Default(false);
    c.Property("RepeatingInterval", &C::RepeatingInterval, &C::SetRepeatingInterval).Default(100);
    c.Property("RepeatingDelay", &C::RepeatingDelay, &C::SetRepeatingDelay).Default(500);
    c.Property("ExtStyle", &C::ExtStyle, &C::SetExtStyle).Default(ubsAutoDetect);
    // Written even when true.
    c.Property("Visible", &C::Visible, &C::SetVisible);
    c.Property("OnMouseEnter", &C::OnMouseEnter, &C::SetOnMouseEnter);
    c.Property("OnMouseExit", &C::OnMouseExit, &C::SetOnMouseExit);
}

// ---- Properties ----------------------------------------------------------------------

void TOBLCustomButton::SetGlyph(TBitmap* Value)
{
    // Outside loading, an explicit glyph lets go of the image list, so a later change in the list
    // cannot overwrite the picture. While loading, both can be read.
    if (!Loading() && imageList_) SetImageList(nullptr);
    glyph_->SetGlyph(Value);
    Invalidate();
}

void TOBLCustomButton::SetNumGlyphs(TOBLNumGlyphs Value)
{
    glyph_->SetNumGlyphs(Value);
    Invalidate();
}

void TOBLCustomButton::SetGlyphKind(TOBLGlyphKind Value)
{
    if (Value == glyphKind_) return;
    // Outside loading, any change of kind clears the glyph through SetGlyph, which also lets go of
    // the image list.
    if (!Loading()) SetGlyph(nullptr);
    glyphKind_ = Value;
    if (Loading()) return;
    // A built-in glyph is fetched at the next paint.
    if (Value != gkCustom)
        Invalidate();
    else
        GetIMLChange(this);
}

void TOBLCustomButton::SetImageList(TOBLCustomImageList* Value)
{
    // The old link is unregistered before the new one is registered. FreeNotification lets
    // Notification clear the pointer when the list is destroyed.
    if (imageList_) imageList_->UnRegisterChanges(link_);
    imageList_ = Value;
    if (imageList_) {
        imageList_->RegisterChanges(link_);
        imageList_->FreeNotification(this);
    }
    GetIMLChange(this);
}

void TOBLCustomButton::SetIndex(int& Field, int Value)
{
    // Negative and unchanged values are ignored, and a new index fetches a picture only when a
    // list is set.
    if (Value < 0 || Value == Field) return;
    Field = Value;
    if (imageList_) GetIMLChange(this);
}

void TOBLCustomButton::SetUseCaption(bool Value)
{
    if (Value == useCaption_) return;
    useCaption_ = Value;
    Invalidate();
}

void TOBLCustomButton::SetMultiLine(bool Value)
{
    if (Value == multiLine_) return;
    multiLine_ = Value;
    Invalidate();
}

void TOBLCustomButton::SetExtStyle(TOBLUserButtonStyle Value)
{
    if (Value == extStyle_) return;
    extStyle_ = Value;
    // The glyph's drawing style follows the button style; see GlyphStyleOf.
    glyph_->SetStyle(GlyphStyleOf(Value));
    Invalidate();
}

void TOBLCustomButton::SetDropDownMenu(TPopupMenu* Value)
{
    dropDownMenu_ = Value;
    // Notification clears dropDownMenu_ when the menu is destroyed.
    if (Value) Value->FreeNotification(this);
}

void TOBLCustomButton::DefineProperties(TFiler* Filer)
{
    inherited::DefineProperties(Filer);
    // The image list is stored under IDS_INTERNAL as a global identifier, and only when
    // OBLIsGlobalIdent accepts it. Reading restores it through SetImageList.
    Filer->DefineProperty(
        IDS_INTERNAL, [this](TReader* reader) { SetImageList(OBLReadGlobalIdent(reader)); },
        [this](TWriter* writer) { OBLWriteGlobalIdent(writer, imageList_); }, OBLIsGlobalIdent(imageList_));
    // Old descriptions only: ExtStyle replaces it.
    Filer->DefineProperty("Style", [this](TReader* reader) { ReadStyle(reader); }, nullptr, false);
}

void TOBLCustomButton::ReadStyle(TReader* Reader)
{
    const AnsiString ident = Reader->ReadIdent();
    // The identifier is compared without regard to case against the three names, and its position
    // becomes the style. An identifier that matches no name is ignored.
    for (int i = 0; i < 3; ++i)
        if (SameText(ident, OBLNormalButtonStyleNames[i])) SetStyle(static_cast<TOBLNormalButtonStyle>(i));
}

// ---- Component protocol --------------------------------------------------------------

void TOBLCustomButton::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    // Turns the push-button type (0 or 1) into the owner-drawn one.
    Params.Style |= BS_OWNERDRAW;
}

void TOBLCustomButton::SetButtonStyle(bool ADefault)
{
    // No BM_SETSTYLE: the window stays owner-drawn; the face shows the default frame.
    if (ADefault == activeStyle_) return;
    // activeStyle_ is drawn as a face flag and also decides whether DropDown takes the focus.
    activeStyle_ = ADefault;
    Refresh();
}

void TOBLCustomButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The rectangle before the change is taken first. Example: a button at (0,0), 75 by 25, moved
    // to (10,0) with the same size reports bcPos only.
    const TRect old = BoundsRect();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    // While loading, bounds changes are not reported.
    if (Loading()) return;
    TOBLBoundsChangeStates changes;
    if (old.left != Left() || old.top != Top()) changes.Include(bcPos);
    if (old.right - old.left != Width() || old.bottom - old.top != Height()) changes.Include(bcSize);
    if (!changes.Empty()) BoundsChange(changes);
}

void TOBLCustomButton::Loaded()
{
    inherited::Loaded();
    // A collection list has its pictures only once everything is read.
    if (OBLIsCollectionImageList(imageList_)) GetIMLChange(this);
}

void TOBLCustomButton::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    // Only removals are handled. A menu and a list that are the same component would both be
    // cleared.
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == dropDownMenu_) dropDownMenu_ = nullptr;
    if (AComponent == imageList_) {
        // The going list lets its links go itself: nothing of it is called any more.
        imageList_ = nullptr;
        GetIMLChange(this);
    }
}

void TOBLCustomButton::VisibleChanging()
{
    // When a visible button is about to be hidden, the hover state and the repeat timer are
    // dropped, so no repetition fires while it is hidden.
    if (Visible()) {
        mouseAbove_ = false;
        FreeTimer();
    }
    inherited::VisibleChanging();
}

// ---- Change handlers -----------------------------------------------------------------

void TOBLCustomButton::GetChange(TObject* Sender)
{
    // Changes made while loading are ignored. Loaded and the first paint bring the button up to
    // date.
    if (Loading()) return;
    if (Sender == Font() || Sender == fontFX_) {
        // A font set on the button itself stops it following the parent's font.
        SetParentFont(false);
        // Only TrueType faces rotate.
        if (fontFX_->Angle() != 0 && !OBLIsTrueTypeFont(Font())) {
            if (Sender == Font()) {
                fontFX_->SetAngle(0);
            } else {
                // The font change repaints.
                Font()->SetName("Arial");
                return;
            }
        }
    }
    Invalidate();
}

void TOBLCustomButton::GetIMLChange(TObject* Sender)
{
    // Built-in kinds load their picture at paint, so the list is not used for them.
    if (glyphKind_ != gkCustom) return;
    // A missing list or an invalid pair of list and image index leaves the button with no glyph.
    if (!imageList_ || !imageList_->IsValidItem(listIndex_, imageIndex_)) {
        glyph_->SetGlyph(nullptr);
    } else {
        TBitmap bitmap;
        imageList_->GetBitmapItem(listIndex_, imageIndex_, &bitmap);
        glyph_->SetGlyph(&bitmap);
    }
    Invalidate();
}

void TOBLCustomButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    inherited::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    // Action pictures are taken only for custom glyphs.
    if (glyphKind_ != gkCustom || !action) return;
    TCustomImageList* images = action->ActionList() ? action->ActionList()->Images() : nullptr;
    const int index = action->ImageIndex();
    // An index outside the image list, or an action list without images, counts as no picture.
    if (!images || index < 0 || index >= images->Count()) {
        // No picture from the action: the glyph goes, and the button's own list, when it
        // has one, shows its picture again.
        if (!action->ComponentState().Contains(csLoading)) GetIMLChange(nullptr);
        return;
    }
    TBitmap bitmap;
    bitmap.SetSize(images->Width(), images->Height());
    // The bitmap is the size of the list's images and is filled with one fixed colour before the
    // action's image is drawn enabled at 0,0.
    bitmap.Canvas()->Brush()->SetColor(static_cast<TColor>(0xFF00FF));
    bitmap.Canvas()->FillRect(Rect(0, 0, images->Width(), images->Height()));
    images->Draw(bitmap.Canvas(), 0, 0, index, true);
    // Into the glyph object, not through the Glyph property, which would let the image list go.
    glyph_->SetGlyph(&bitmap);
    Invalidate();
}

// With UseCaption off the caption is empty, so only the glyph is drawn.
AnsiString TOBLCustomButton::GetCaption() { return useCaption_ ? Caption() : AnsiString(); }

// The palette of the glyph bitmap is the one the button offers.
HPALETTE TOBLCustomButton::GetPalette() { return glyph_->Glyph()->Palette(); }

// ---- Painting ------------------------------------------------------------------------

void TOBLCustomButton::DrawItemMessage(TMessage& Message)
{
    // A built-in kind whose picture cannot be loaded is drawn without a glyph.
    if (glyphKind_ != gkCustom && glyph_->Glyph()->Empty()) LoadBuiltInGlyph();
    // The DRAWITEMSTRUCT comes from the message's LParam, as sent with CN_DRAWITEM.
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
}

bool TOBLCustomButton::LoadBuiltInGlyph()
{
    // Only called when the glyph is empty, so a picture that loads is loaded once. One that fails
    // is tried again at every paint.
    TBitmap bitmap;
    OBLGetGlyphKind(&bitmap, glyphKind_);
    if (bitmap.Empty() || bitmap.Height() == 0) return false;
    glyph_->SetNumGlyphs(1);
    // SetGlyph outside loading also lets go of the image list.
    SetGlyph(&bitmap);
    return true;
}

void TOBLCustomButton::DrawItem(const DRAWITEMSTRUCT& DrawItemStruct)
{
    // The canvas is released on every exit, the early return and exceptions included, so it never
    // keeps a device context that is valid only during this paint.
    struct Unbind {
        TCanvas* canvas;
        ~Unbind() { canvas->SetHandle(nullptr); }
    } unbind{canvas_};
    canvas_->SetHandle(DrawItemStruct.hDC);
    // Some faces draw with the canvas's current pen and brush, which the previous paint
    // left changed (the caption leaves the brush clear, the focus frame the pen grey):
    // every paint starts from the same ones.
    canvas_->Pen()->SetColor(clBlack);
    canvas_->Pen()->SetStyle(psSolid);
    canvas_->Pen()->SetWidth(1);
    canvas_->Brush()->SetColor(Color());
    canvas_->Brush()->SetStyle(bsSolid);
    TRect rect = ClientRect();
    const bool pressed = (DrawItemStruct.itemState & ODS_SELECTED) != 0;
    const bool focused = (DrawItemStruct.itemState & ODS_FOCUS) != 0;
    // The first state that applies is chosen: disabled, then pressed, then hovered. Example:
    // enabled, pressed and hovered gives bsDown.
    state_ = !Enabled() ? bsDisabledUp : pressed ? bsDown : mouseAbove_ ? bsMouseOver : bsUp;
    // Bit 0x01 is always set; the other bits are added for the default, focused and hovered
    // conditions in turn.
    WORD flags = 0x01;
    if (activeStyle_) flags |= 0x02;
    if (focused) flags |= 0x20;
    if (mouseAbove_) flags |= 0x40;
    // These styles leave the background to the button, so it is filled before the face is drawn.
    if (FillsBackground(extStyle_)) canvas_->FillRect(ClientRect());
    OBLDrawBtnFaceExt(this, canvas_, mouseAbove_, rect, extStyle_, state_, flags, Color());
    // The themed combo part carries no caption.
    if (extStyle_ == ubsWinXPCombo && OBLApplication && OBLApplication->UseXPThemes()) return;
    canvas_->SetFont(Font());
    // The caption and glyph are drawn last, over the face.
    DrawCaptionAndGlyph(canvas_, rect, DrawTextBiDiModeFlags(0));
}

void TOBLCustomButton::DrawCaptionAndGlyph(TCanvas* ACanvas, const TRect& ARect, int Flags)
{
    // A disabled button draws its text in the disabled style, with the 3D option.
    const TOBLDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
    glyph_->DrawButtonGlyphAndText(ACanvas, GetCaption(), fontFX_, ARect, state_, buttonLayout_, styles, multiLine_,
                                   Flags);
}

// ---- Mouse ---------------------------------------------------------------------------

void TOBLCustomButton::MouseEnter(TMessage& Message)
{
    // The inherited handler and the user's event can each free the button, so alive is checked
    // after each.
    const std::weak_ptr<const void> alive = Liveness();
    inherited::WndProc(Message);
    if (alive.expired()) return;
    // The enter event fires only while the last paint showed the button up. MouseLeave resets
    // state_ to bsUp, so each new entry fires it again.
    if (state_ == bsUp) {
        onMouseEnter_(this);
        if (alive.expired()) return;
    }
    // Repeated entry messages repaint only once.
    if (mouseAbove_) return;
    mouseAbove_ = true;
    Invalidate();
}

void TOBLCustomButton::MouseLeave(TMessage& Message)
{
    const std::weak_ptr<const void> alive = Liveness();
    inherited::WndProc(Message);
    if (alive.expired()) return;
    // The exit event fires on every leave, whatever the state.
    onMouseExit_(this);
    if (alive.expired()) return;
    if (mouseAbove_) {
        mouseAbove_ = false;
        state_ = bsUp;
        Invalidate();
    }
    // With HideHint on, leaving the button hides any hint that is showing.
    if (hideHint_ && Application) Application->HideHint();
}

void TOBLCustomButton::Click()
{
    // With no menu, or while the menu is already open, the click takes the inherited path.
    if (!dropDownMenu_ || dropped_) {
        inherited::Click();
        return;
    }
    const std::weak_ptr<const void> alive = Liveness();
    // With a menu, OnClick is called first and the menu opens after it returns.
    OnClick()(this);
    if (alive.expired()) return;
    DropDown();
}

// ---- Repeated click ------------------------------------------------------------------

void TOBLCustomButton::StartRepeat()
{
    // At most one timer runs. The first repetition comes after RepeatingDelay (500 by default);
    // DoRepeatedClick then sets RepeatingInterval (100 by default) for each repetition after it.
    if (!repeatedClick_ || repeatTimerId_ != 0 || !OBLApplication) return;
    const WORD ident = OBLApplication->AddTimer(OBLPoolInterval(repeatingDelay_),
                                                TNotifyEvent(this, &TOBLCustomButton::ExecuteRepeatedClick));
    // An identifier of 0 means no timer was created.
    if (ident == 0) throw EOutOfResources(SNoTimers);
    repeatTimerId_ = ident;
    if (TOBLTimerItem* item = OBLApplication->GetTimer(ident)) item->SetEnabled(true);
}

void TOBLCustomButton::ExecuteRepeatedClick(TObject*)
{
    // The repetitions pause while the pointer is outside the button.
    if (mouseAbove_) DoRepeatedClick();
}

void TOBLCustomButton::DoRepeatedClick()
{
    // Each repetition sets the shorter interval before it clicks, so every tick after the first
    // uses RepeatingInterval.
    if (TOBLTimerItem* item = OBLApplication->GetTimer(repeatTimerId_))
        item->SetInterval(OBLPoolInterval(repeatingInterval_));
    Click();
}

void TOBLCustomButton::FreeTimer()
{
    // The identifier is cleared first, so a second call made during the removal finds no timer.
    const WORD ident = repeatTimerId_;
    repeatTimerId_ = 0;
    // The application object (and its pool with every timer) may already be gone at exit.
    if (ident == 0 || !OBLApplication) return;
    if (TOBLTimerItem* item = OBLApplication->GetTimer(ident)) {
        // The handler is detached and the timer disabled before the timer is removed.
        item->SetOnTimer(nullptr);
        item->SetEnabled(false);
    }
    // Through the application object, which also gives the identifier back.
    OBLApplication->RemoveTimer(ident);
}

// ---- Drop-down menu ------------------------------------------------------------------

void TOBLCustomButton::DropDown()
{
    // A second request while the menu is open, or a button without a menu, does nothing.
    if (!dropDownMenu_ || dropped_) return;
    const std::weak_ptr<const void> alive = Liveness();
    // A button not in its default style takes the focus, if it can, before the menu opens.
    if (!activeStyle_ && CanFocus()) {
        SetFocus();
        if (alive.expired()) return;
    }
    // The button is shown pressed, and Refresh paints it at once, before the menu's modal loop
    // starts.
    SendMessageA(Handle(), BM_SETSTATE, 1, 0);
    Refresh();
    dropped_ = true;
    // Whatever ends the menu (a handler's exception included), the button comes back up.
    struct Reset {
        TOBLCustomButton* button;
        // Held by reference: alive is declared before reset, so it outlives the Reset destructor.
        const std::weak_ptr<const void>& alive;
        ~Reset()
        {
            if (alive.expired()) return;
            button->dropped_ = false;
            button->state_ = bsUp;
            if (button->HandleAllocated()) SendMessageA(button->Handle(), BM_SETSTATE, 0, 0);
        }
    } reset{this, alive};
    onDropDown_(this);
    // The handler may have freed the button or the menu.
    if (alive.expired() || !dropDownMenu_) return;
    // Example: a button 75 wide with DropDownRight opens the menu at its right edge, moved down by
    // DropDownIndent. Without DropDownRight the menu opens under its lower left corner, moved
    // right by DropDownIndent.
    if (dropDownRight_) {
        const TPoint at = ClientToScreen(Point(Width(), 0));
        dropDownMenu_->Popup(at.x, at.y + dropDownIndent_);
    } else {
        const TPoint at = ClientToScreen(Point(0, Height()));
        dropDownMenu_->Popup(at.x + dropDownIndent_, at.y);
    }
    if (alive.expired()) return;
    // The click that closed the menu must not press the button again.
    DrainMouseMessages();
    // Whichever window still holds the mouse capture is told to cancel its mode, so no press is
    // still under way when the menu closes.
    if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
}

void TOBLCustomButton::DrainMouseMessages()
{
    if (!HandleAllocated()) return;
    MSG message;
    // Every mouse message queued for this window, up to WM_MOUSEWHEEL, is removed and discarded.
    while (PeekMessageA(&message, Handle(), WM_MOUSEFIRST, WM_MOUSEWHEEL, PM_REMOVE)) {
    }
}

// ---- Messages ------------------------------------------------------------------------

void TOBLCustomButton::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_OBLTHEMECHANGED: Invalidate(); return;
    case CM_MOUSEENTER: MouseEnter(Message); return;
    case CM_MOUSELEAVE: MouseLeave(Message); return;
    case CN_DRAWITEM: DrawItemMessage(Message); return;
    case CN_MEASUREITEM: {
        // The item is measured at the button's own size.
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        item->itemWidth = static_cast<UINT>(Width());
        item->itemHeight = static_cast<UINT>(Height());
        return;
    }
    case CM_ENABLEDCHANGED: {
        // A button being disabled stops repeating at once.
        if (!Enabled()) FreeTimer();
        const std::weak_ptr<const void> alive = Liveness();
        inherited::WndProc(Message);
        if (!alive.expired()) Invalidate();
        return;
    }
    // The font is drawn by the button itself; the window's own font does not matter.
    case CM_FONTCHANGED: GetChange(Font()); return;
    // A double click is handled as a second press, so a quick second click also presses the button
    // and starts repeating.
    case WM_LBUTTONDBLCLK: Message.Result = Perform(WM_LBUTTONDOWN, Message.WParam, Message.LParam); return;
    case WM_LBUTTONDOWN: {
        const std::weak_ptr<const void> alive = Liveness();
        inherited::WndProc(Message);
        // The timer starts only after the inherited handler has processed the press, and only if
        // the button still exists.
        if (!alive.expired()) StartRepeat();
        return;
    }
    case WM_LBUTTONUP:
        // Before the click that the release reports: its handler may free the button or
        // open a dialog, and the timer must not fire meanwhile.
        FreeTimer();
        inherited::WndProc(Message);
        return;
    // Losing the mouse capture ends the repetitions, as a release does.
    case WM_CAPTURECHANGED:
        FreeTimer();
        inherited::WndProc(Message);
        return;
    default: inherited::WndProc(Message);
    }
}
