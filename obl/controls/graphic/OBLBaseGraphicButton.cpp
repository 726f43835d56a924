/*
 * Implements a graphic push button whose look is one of several states (up, down, hot, option set,
 * disabled, drop-down open), moved by the mouse, accelerator and message handlers through
 * StateChange, which decides whether to repaint and runs a timer that polls the cursor while the
 * button is hot. Buttons with the same nonzero group index under one parent form an option group:
 * setting one broadcasts CM_BUTTONPRESSED, which releases the other pressed member and hands on
 * AllowAllUp. Repeated click uses a second pooled timer, started at mouse-down with the delay and
 * switched to the repeating interval on its first tick. A popup menu can open at an edge of the
 * button, optionally only from a combo-arrow strip that widens it. Handlers that run user code
 * keep their own reference to alive_, which the destructor sets false, and stop once it reads
 * false.
 */
#include "obl/controls/graphic/OBLBaseGraphicButton.h"

#include "obl/controls/graphic/OBLBackProvider.h"
#include "obl/core/app/oblclass.h"
#include "obl/core/draw/Oblutils.h"
#include "platform/classlib/ActnList.h"
#include "platform/classlib/Forms.h"
#include "platform/classlib/ImgList.h"
#include "platform/rtl/RtlConsts.h"

namespace {

// Indexes into timerIds_: one slot for the mouse-over poll, one for repeated click.
constexpr int kMouseOverSlot = 0, kRepeatSlot = 1;
constexpr WORD kMouseOverInterval = 100;

bool IsDisabledState(TOBLButtonState state) { return state == bsDisabledUp || state == bsDisabledDown; }

// True when {a, b} is the unordered pair {x, y}; e.g. (bsMouseOver, bsUp) matches x = bsUp, y =
// bsMouseOver.
bool IsPair(TOBLButtonState a, TOBLButtonState b, TOBLButtonState x, TOBLButtonState y)
{
    return (a == x && b == y) || (a == y && b == x);
}

// Stores a changed value; false when it was already there.
template <class T>
bool Store(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Counts a release in progress for as long as it lives, also when a handler raises.
struct ReleasingScope {
    // A count rather than a bool, so nested releases stay marked until the outermost one ends;
    // MDIBlocksState reads it.
    int& flag;
    explicit ReleasingScope(int& f) : flag(f) { ++flag; }
    ~ReleasingScope() { --flag; }
};

} // namespace

TOBLBaseGraphicButton::TOBLBaseGraphicButton(TComponent* AOwner)
    : TOBLBaseControl(AOwner), buttonLayout_(new TOBLButtonLayout), fontFX_(new TOBLFxCaption), glyph_(new TOBLGlyph)
{
    // Mouse capture tracks a press until release; csOpaque is the default that SetTransparent
    // toggles; double clicks reach DoubleClicked.
    TControlStyle style = ControlStyle();
    style.Include(csCaptureMouse).Include(csOpaque).Include(csDoubleClicks).Exclude(csSetCaption);
    SetControlStyle(style);
    // Effect changes go through FontChange's TrueType check; glyph and layout changes only need
    // the generic change notice.
    fontFX_->SetOnChange(TNotifyEvent(this, &TOBLBaseGraphicButton::FontChange));
    glyph_->SetOnChange(TNotifyEvent(static_cast<TOBLControl*>(this), &TOBLControl::GetChange));
    buttonLayout_->SetOnChange(TNotifyEvent(static_cast<TOBLControl*>(this), &TOBLControl::GetChange));
    SetBounds(Left(), Top(), 25, 25);
}

TOBLBaseGraphicButton::~TOBLBaseGraphicButton()
{
    *alive_ = false;
    // alive_ is already false, so handlers still on the stack return; removing both timers stops
    // the pool from calling VerifyMouseOver or ExecuteRepeatedClick on a destroyed button.
    DeActivateTimer(kMouseOverSlot);
    DeActivateTimer(kRepeatSlot);
    // The owned objects no longer report changes to this button while it is torn down.
    buttonLayout_->SetOnChange(nullptr);
    glyph_->SetOnChange(nullptr);
    fontFX_->SetOnChange(nullptr);
}

void TOBLBaseGraphicButton::Publish(TClassBuilder<TOBLBaseGraphicButton>& c)
{
    using C = TOBLBaseGraphicButton;
    c.Property("About", &C::About, &C::SetAbout).Stored(false);
    c.Property("ButtonLayout", &C::ButtonLayout, &C::SetButtonLayout);
    c.Property("EnterColor", &C::EnterColor, &C::SetEnterColor).Default(clCaptionText);
    c.Property("EnterColorChange", &C::EnterColorChange, &C::SetEnterColorChange).Default(false);
    c.Property("FontFX", &C::FontFX, &C::SetFontFX);
    c.Property("Glyph", &C::Glyph, &C::SetGlyph).Stored(&C::IsGlyphStored);
    c.Property("HideHint", &C::HideHint, &C::SetHideHint).Default(true);
    PublishImageList(c);
    c.Property("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs).Default(std::uint8_t{1});
    c.Property("RepeatedClick", &C::RepeatedClick, &C::SetRepeatedClick).Default(false);
    c.Property("RepeatingInterval", &C::RepeatingInterval, &C::SetRepeatingInterval).Default(WORD{100});
    c.Property("RepeatingDelay", &C::RepeatingDelay, &C::SetRepeatingDelay).Default(WORD{500});
    c.Property("UseCaption", &C::UseCaption, &C::SetUseCaption).Default(true);
    c.Property("OnDropDown", &C::OnDropDown, &C::SetOnDropDown);
    c.Property("OnMouseEnter", &C::OnMouseEnter, &C::SetOnMouseEnter);
    c.Property("OnMouseExit", &C::OnMouseExit, &C::SetOnMouseExit);
}

// ---- Setters ------------------------------------------------------------------------

void TOBLBaseGraphicButton::SetDropDown(TPopupMenu* Value)
{
    if (Value == dropDownMenu_)
        return;
    dropDownMenu_ = Value;
    // Lets Notification learn when the menu is destroyed so the stale pointer is cleared.
    if (Value)
        Value->FreeNotification(this);
    UpdateComboArrow();
    // Only the combo layout draws anything for the menu, so only then does a menu change need a
    // repaint notice.
    if (dropDownCombo_)
        GetChange(this);
}

void TOBLBaseGraphicButton::SetDropDownCombo(bool Value)
{
    if (Value == dropDownCombo_)
        return;
    dropDownCombo_ = Value;
    // Not while loading: the stored width is read as it stands. Otherwise, with a combo width of
    // 12, a 25-wide button grows to 37 and shrinks back to 25.
    if (!Loading())
        SetWidth(Width() + (Value ? dropDownComboWidth_ : -dropDownComboWidth_));
    UpdateComboArrow();
    GetChange(this);
}

// A width outside the coordinate space is dropped, so that the button's width grown or
// shrunk by it stays in range.
void TOBLBaseGraphicButton::SetDropDownComboWidth(int Value)
{
    if (Value == dropDownComboWidth_ || !IsCoordinate(Value))
        return;
    // The width moves by the difference before the new value is stored, since the old value is
    // needed: 12 to 16 turns a 37-wide button into 41.
    if (!Loading() && dropDownCombo_)
        SetWidth(Width() + Value - dropDownComboWidth_);
    dropDownComboWidth_ = Value;
    UpdateComboArrow();
    GetChange(this);
}

void TOBLBaseGraphicButton::SetUseCaption(bool Value)
{
    if (Store(useCaption_, Value))
        GetChange(this);
}
void TOBLBaseGraphicButton::SetEnterColor(TColor Value)
{
    if (Store(enterColor_, Value))
        GetChange(this);
}
// An indent outside the coordinate space is dropped: the menu's screen point moves by it.
void TOBLBaseGraphicButton::SetDropDownIndent(int Value)
{
    if (IsCoordinate(Value) && Store(dropDownIndent_, Value))
        GetChange(this);
}
void TOBLBaseGraphicButton::SetDropDownRight(bool Value)
{
    if (Store(dropDownRight_, Value))
        GetChange(this);
}
void TOBLBaseGraphicButton::SetEnterColorChange(bool Value)
{
    if (Store(enterColorChange_, Value))
        GetChange(this);
}
void TOBLBaseGraphicButton::SetMultiLine(bool Value)
{
    if (Store(multiLine_, Value))
        GetChange(this);
}

void TOBLBaseGraphicButton::SetGroupIndex(int Value)
{
    // The members of the new group take this button's AllowAllUp, and a pressed member is released
    // when this one is pressed.
    if (Store(groupIndex_, Value))
        InformOptionSet();
}

void TOBLBaseGraphicButton::SetAllowAllUp(bool Value)
{
    // ButtonPressed copies this value into every other member, so the whole group shares one
    // AllowAllUp.
    if (Store(allowAllUp_, Value))
        InformOptionSet();
}

void TOBLBaseGraphicButton::SetTransparent(bool Value)
{
    if (!Store(transparent_, Value))
        return;
    // A transparent button shows what lies behind it, so it may not declare itself opaque.
    TControlStyle style = ControlStyle();
    if (Value)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
}

void TOBLBaseGraphicButton::SetGlyph(TBitmap* Value)
{
    // An explicit glyph replaces the image list's picture; not while loading, so that both read
    // values are kept.
    if (!Loading() && ImageList())
        SetImageList(nullptr);
    glyph_->SetGlyph(Value);
    Invalidate();
}

void TOBLBaseGraphicButton::SetNumGlyphs(std::uint8_t Value)
{
    glyph_->SetNumGlyphs(Value);
    Repaint();
}

void TOBLBaseGraphicButton::SetPressed(bool Value)
{
    // Outside a group no button stays pressed.
    if (groupIndex_ == 0)
        Value = false;
    // A pressed member of a group without AllowAllUp cannot be released here: with groupIndex 2,
    // allowAllUp false and pressed true, SetPressed(false) does nothing.
    if (Value == pressed_ || (pressed_ && !allowAllUp_))
        return;
    pressed_ = Value;
    // Set directly, bypassing StateChange, so neither the MDI check nor the hot timer applies.
    state_ = Value ? bsOptionSet : bsUp;
    Invalidate();
    // Only a press is announced, so the group's other pressed member releases.
    if (Value)
        InformOptionSet();
}

// ---- Groups and timers --------------------------------------------------------------

void TOBLBaseGraphicButton::InformOptionSet()
{
    if (groupIndex_ == 0 || !Parent())
        return;
    // WParam carries the group, LParam the sender; the broadcast reaches only controls of the same
    // parent.
    TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(message);
}

void TOBLBaseGraphicButton::ButtonPressed(TMessage& Message)
{
    if (static_cast<int>(Message.WParam) != groupIndex_)
        return;
    // A sender that is not a graphic button is ignored, as is the button's own broadcast.
    auto* sender = dynamic_cast<TOBLBaseGraphicButton*>(reinterpret_cast<TControl*>(Message.LParam));
    if (!sender || sender == this)
        return;
    // Only a broadcast from a pressed sender releases this member, and only if it was pressed.
    if (sender->pressed_ && pressed_) {
        pressed_ = false;
        // Still under the mouse, the released member shows hot, with bsUp as the state to return
        // to when the mouse leaves.
        if (mouseOver_ && IsHotState()) {
            state_ = bsMouseOver;
            previousState_ = bsUp;
        } else {
            state_ = bsUp;
        }
        Invalidate();
    }
    allowAllUp_ = sender->allowAllUp_;
}

void TOBLBaseGraphicButton::ActivateTimer(int Index, WORD Interval, TNotifyEvent Handler)
{
    // A running slot is kept, so repeated calls never stack timers in one slot.
    if (timerIds_[Index] != 0)
        return;
    // The pool takes only multiples of its pace: a delay between them waits for the next.
    const WORD id = OBLApplication->AddTimer(OBLPoolInterval(Interval), Handler);
    if (id == 0)
        throw EOutOfResources(SNoTimers);
    // Enabled only after the id is stored, so a tick finds its slot filled.
    timerIds_[Index] = id;
    OBLApplication->GetTimer(id)->SetEnabled(true);
}

void TOBLBaseGraphicButton::DeActivateTimer(int Index)
{
    const WORD id = timerIds_[Index];
    // The slot is cleared first, so a reentrant call finds it empty.
    timerIds_[Index] = 0;
    // The application object may already be gone at shutdown.
    if (id == 0 || !OBLApplication)
        return;
    if (TOBLTimerItem* timer = OBLApplication->GetTimer(id)) {
        timer->SetEnabled(false);
        timer->SetOnTimer(nullptr);
        OBLApplication->RemoveTimer(id);
    }
}

void TOBLBaseGraphicButton::EndRepeatedClick()
{
    if (repeatedClick_)
        DeActivateTimer(kRepeatSlot);
}

void TOBLBaseGraphicButton::DoRepeatedClick()
{
    // The mouse-down call comes before the timer exists; the timer's ticks switch it from the
    // delay to the repeating interval, e.g. 500 once, then every 100.
    if (TOBLTimerItem* timer = timerIds_[kRepeatSlot] ? OBLApplication->GetTimer(timerIds_[kRepeatSlot]) : nullptr)
        timer->SetInterval(OBLPoolInterval(repeatingInterval_));
    Click();
}

void TOBLBaseGraphicButton::ExecuteRepeatedClick(TObject* Sender)
{
    // The release may never come here when another window took the mouse.
    if (captured_ && !(MouseCapture() && Parent() && GetCapture() == Parent()->Handle())) {
        CaptureLost();
        return;
    }
    // Off the button the repetition pauses while the timer keeps running, and resumes when the
    // mouse comes back.
    if (mouseOver_)
        DoRepeatedClick();
}

void TOBLBaseGraphicButton::CaptureLost()
{
    // Forgets the press, stops both timers and restores the resting look unless disabled.
    captured_ = false;
    DeActivateTimer(kRepeatSlot);
    DeActivateTimer(kMouseOverSlot);
    if (!IsDisabledState(state_))
        StateChange(pressed_ ? bsOptionSet : bsUp);
}

// ---- State --------------------------------------------------------------------------

bool TOBLBaseGraphicButton::MDIBlocksState(TOBLButtonState& NewState)
{
    // Only an MDI owner form in an inactive application blocks; there every change is blocked
    // except a hot state during a release, which becomes bsUp so the pressed look still goes.
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    if (!form || (form->FormStyle() != fsMDIChild && form->FormStyle() != fsMDIForm) || !Application ||
        Application->Active())
        return false;
    if (NewState == bsMouseOver && releasing_ != 0) {
        NewState = bsUp;
        return false;
    }
    return true;
}

bool TOBLBaseGraphicButton::NeedsRepaint(TOBLButtonState NewState)
{
    // A plain button, drawn the same in some state pairs, repaints only when its picture actually
    // differs.
    const bool plain = glyph_->Style() != gsExplorer && !RepaintOnMouse() && NumGlyphs() <= 2 &&
                       !(allowMouseOver_ && enterColorChange_) && !PaintsEveryState() && !ShapeButtonColorChange();
    if (!plain)
        return true;
    // E.g. a two-glyph plain button going from bsUp to bsMouseOver skips the repaint, as does
    // bsMouseOver to or from bsOptionSet with fewer than three glyphs.
    return !IsPair(state_, NewState, bsUp, bsMouseOver) &&
           !(NumGlyphs() < 3 && IsPair(state_, NewState, bsMouseOver, bsOptionSet));
}

void TOBLBaseGraphicButton::StateChange(TOBLButtonState NewState)
{
    // MDIBlocksState may rewrite NewState before it is compared.
    if (MDIBlocksState(NewState) || NewState == state_)
        return;
    const bool repaint = NeedsRepaint(NewState);
    const TOBLButtonState old = state_;
    // previousState_ is where MouseExit returns: entering hot from bsDown records bsUp, from
    // bsOptionSet keeps bsOptionSet.
    previousState_ = NewState == bsMouseOver && state_ != bsOptionSet ? bsUp : state_;
    state_ = NewState;
    if (repaint && Visible()) {
        // Painted at once when opaque or when the back provider can redraw the background;
        // otherwise invalidated so the parent repaints beneath.
        if (!transparent_ || CheckOptimized())
            Repaint();
        else
            Invalidate();
    }
    if (!allowMouseOver_)
        return;
    // The poll runs only while hot and unpressed, catching a mouse that left without an exit
    // notice.
    if (old == bsMouseOver)
        DeActivateTimer(kMouseOverSlot);
    if (NewState == bsMouseOver && !pressed_)
        ActivateTimer(kMouseOverSlot, kMouseOverInterval, TNotifyEvent(this, &TOBLBaseGraphicButton::VerifyMouseOver));
}

bool TOBLBaseGraphicButton::InClient(int X, int Y)
{
    const TRect r = ClientRect();
    // Right and bottom edges are excluded: a 25-wide client accepts X from 0 to 24.
    return X >= r.left && X < r.right && Y >= r.top && Y < r.bottom;
}

bool TOBLBaseGraphicButton::VerifyTransparency(int X, int Y) { return InClient(X, Y); }

bool TOBLBaseGraphicButton::CursorInside()
{
    POINT p{};
    GetCursorPos(&p);
    // The cursor in the button's own coordinates, wherever its parent stands.
    const TPoint at = ScreenToClient(Point(p.x, p.y));
    return Hit(at.x, at.y);
}

void TOBLBaseGraphicButton::VerifyMouseOver(TObject* Sender)
{
    // A pressed button is left alone; otherwise a cursor outside turns the hot look off.
    if (Enabled() && !pressed_ && !CursorInside())
        StateChange(bsUp);
}

// ---- Mouse --------------------------------------------------------------------------

void TOBLBaseGraphicButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const auto alive = alive_;
    inherited::MouseDown(Button, Shift, X, Y);
    if (!*alive || Button != mbLeft || !Enabled())
        return;
    // With the picture as hit area, a press on a see-through pixel is ignored.
    if (allowTransparency_ && !VerifyTransparency(X, Y))
        return;
    TOBLButtonState newState = state_;
    if (dropDownMenu_) {
        // A press while the menu is open only turns the button hot.
        if (GetDroppedState()) {
            StateChange(bsMouseOver);
            return;
        }
        // Without a combo arrow every press opens the menu; with one, only the right strip: client
        // width 37, combo width 12 means X of 25 or more.
        if (!comboArrow_ || X >= ClientWidth() - dropDownComboWidth_) {
            DropDown();
            // newState still holds the state from before the press.
            if (*alive)
                StateChange(newState);
            return;
        }
    }
    captured_ = true;
    // A hot group member that was set returns to option set rather than showing down.
    if (previousState_ == bsOptionSet && state_ == bsMouseOver && groupIndex_ != 0) {
        newState = bsOptionSet;
    } else if (!pressed_) {
        newState = bsDown;
        if (repeatedClick_) {
            // The first repetition comes at once, before the timer: the timer's first
            // interval is the delay.
            try {
                DoRepeatedClick();
                if (!*alive)
                    return;
                ActivateTimer(kRepeatSlot, repeatingDelay_,
                              TNotifyEvent(this, &TOBLBaseGraphicButton::ExecuteRepeatedClick));
            } catch (...) {
                // The pressed look is still applied before the exception passes on.
                if (*alive)
                    StateChange(newState);
                throw;
            }
        }
    }
    StateChange(newState);
}

void TOBLBaseGraphicButton::MouseMove(TShiftState Shift, int X, int Y)
{
    // The open menu owns the mouse; moves are ignored meanwhile.
    if (GetDroppedState())
        return;
    const auto alive = alive_;
    inherited::MouseMove(Shift, X, Y);
    if (!*alive || !Enabled())
        return;
    TOBLButtonState newState = state_;
    const bool inside = Hit(X, Y);
    if (allowTransparency_) {
        if (inside && allowMouseOver_ && !(groupIndex_ != 0 && state_ == bsOptionSet))
            newState = bsMouseOver;
        else if (state_ == bsMouseOver)
            newState = previousState_;
    }
    // While captured, inside shows pressed; outside shows up, except a group member not in bsDown,
    // which keeps its state.
    if (captured_) {
        if (inside)
            newState = pressed_ ? bsOptionSet : bsDown;
        else if (!(groupIndex_ != 0 && state_ != bsDown))
            newState = bsUp;
    }
    StateChange(newState);
    if (inside && !mouseOver_) {
        // The base notice is called directly, since this class's MouseEnter override returns at
        // once when transparency is on.
        TOBLControl::MouseEnter();
        if (!*alive)
            return;
        mouseOver_ = true;
        if (state_ == bsUp && allowMouseOver_)
            StateChange(bsMouseOver);
    }
    mouseOver_ = inside;
}

bool TOBLBaseGraphicButton::MouseUpGrouped(bool Inside, TOBLButtonState& NewState, bool& Toggled)
{
    if (!Inside) {
        if (pressed_)
            NewState = bsOptionSet;
        return true;
    }
    if (state_ == bsOptionSet && !allowAllUp_)
        return false;
    SetPressed(!pressed_);
    // SetPressed has already set state_; without hot tracking, Toggled tells MouseUp that no
    // further state change is due.
    if (allowMouseOver_)
        NewState = pressed_ ? state_ : bsUp;
    else
        Toggled = true;
    return true;
}

void TOBLBaseGraphicButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (GetDroppedState())
        return;
    const auto alive = alive_;
    inherited::MouseUp(Button, Shift, X, Y);
    // Only a left release of a press this button captured counts.
    if (!*alive || Button != mbLeft || !captured_)
        return;
    captured_ = false;
    EndRepeatedClick();
    const bool inside = Hit(X, Y);
    // A disabled look is kept through the release.
    TOBLButtonState newState = IsDisabledState(state_) ? state_ : bsUp;
    bool toggled = false;
    if (groupIndex_ != 0) {
        if (!MouseUpGrouped(inside, newState, toggled))
            return;
    } else if (inside && allowMouseOver_ && !IsDisabledState(newState)) {
        newState = bsMouseOver;
    }
    // Released outside: no click, only the resting look.
    if (!inside) {
        if (!toggled)
            StateChange(newState);
        return;
    }
    // Such buttons show released before the click handler runs.
    if (NumGlyphs() < 3 && glyph_->Style() != gsExplorer && !toggled)
        StateChange(newState);
    // With repeated click the clicks came from MouseDown and the timer, so the release adds none.
    if (!repeatedClick_) {
        Click();
        if (!*alive)
            return;
    }
    ReleaseTail(newState, toggled);
}

void TOBLBaseGraphicButton::ReleaseTail(TOBLButtonState NewState, bool Toggled)
{
    if ((NumGlyphs() <= 2 && !IsHotState()) || Toggled || IsDisabledState(NewState))
        return;
    // The cursor may have moved during the click handler; inside, the button turns hot, and the
    // scope lets an inactive MDI application still show up.
    if (CursorInside()) {
        ReleasingScope releasing(releasing_);
        StateChange(NewState == bsUp ? bsMouseOver : NewState);
    } else {
        StateChange(NewState);
    }
}

void TOBLBaseGraphicButton::MouseEnter()
{
    // With the picture as hit area the hot state follows the mouse moves instead.
    if (allowTransparency_)
        return;
    const auto alive = alive_;
    inherited::MouseEnter();
    if (!*alive)
        return;
    mouseOver_ = true;
    if (state_ == bsUp && allowMouseOver_ && Enabled())
        StateChange(bsMouseOver);
}

void TOBLBaseGraphicButton::MouseExit()
{
    const auto alive = alive_;
    inherited::MouseExit();
    if (!*alive)
        return;
    mouseOver_ = false;
    // Returns to the state held before the button turned hot.
    if (state_ == bsMouseOver)
        StateChange(previousState_);
    if (hideHint_ && Application)
        Application->HideHint();
}

// ---- Drop-down, click and accelerator -----------------------------------------------

void TOBLBaseGraphicButton::DropDown()
{
    if (!dropDownMenu_ || GetDroppedState())
        return;
    const auto alive = alive_;
    // The open look is drawn before OnDropDown, which may change or clear the menu, hence the
    // check below.
    StateChange(bsDropDownOpen);
    onDropDown_(this);
    if (!*alive)
        return;
    if (dropDownMenu_) {
        // Below the left corner, or beside the top-right corner; the indent shifts along that
        // edge, e.g. 4 with dropDownRight_ moves the menu 4 down.
        TPoint at = ClientToScreen(dropDownRight_ ? Point(Width(), 0) : Point(0, Height()));
        if (dropDownRight_)
            at.y += dropDownIndent_;
        else
            at.x += dropDownIndent_;
        dropDownMenu_->Popup(at.x, at.y);
        if (!*alive)
            return;
    }
    // The click that closed the menu must not press the button again.
    MSG pending;
    while (PeekMessageA(&pending, nullptr, WM_MOUSEFIRST, WM_MOUSEWHEEL, PM_REMOVE)) {
    }
    // Any capture left over from the press is ended.
    if (HWND capture = GetCapture())
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
    StateChange(bsMouseOver);
}

void TOBLBaseGraphicButton::Click()
{
    if (OnClick().Assigned())
        OnClick()(this);
}

void TOBLBaseGraphicButton::DialogChar(TMessage& Message)
{
    TWinControl* parent = Parent();
    // Not this button's accelerator, or it cannot act: default handling.
    if (!IsAccel(static_cast<WORD>(Message.WParam), Caption()) || !Enabled() || !Visible() || !parent ||
        !parent->Enabled() || !parent->Showing()) {
        inherited::WndProc(Message);
        return;
    }
    // Marks the character as handled.
    Message.Result = 1;
    const auto alive = alive_;
    if (dropDownMenu_) {
        if (GetDroppedState())
            StateChange(bsMouseOver);
        else
            DropDown();
        return;
    }
    if (groupIndex_ != 0) {
        // Same rule as SetPressed: a set option without AllowAllUp stays set.
        if (!allowAllUp_ && pressed_)
            return;
        SetPressed(!pressed_);
        // Without hot tracking, the accelerator toggles the option but does not click.
        if (!allowMouseOver_)
            return;
        if (pressed_) {
            StateChange(bsOptionSet);
            Click();
        } else {
            StateChange(bsUp);
        }
        return;
    }
    // Drawn hot while the click runs, then left hot only if the cursor is really over the button.
    mouseOver_ = true;
    Repaint();
    Click();
    if (!*alive)
        return;
    Repaint();
    // The cursor in the button's own coordinates, wherever its parent stands.
    if (!CursorInside()) {
        mouseOver_ = false;
        Repaint();
    }
}

// ---- Painting helpers ---------------------------------------------------------------

void TOBLBaseGraphicButton::DrawGlyphAndText(TCanvas* Canvas, const TRect& Rect)
{
    Canvas->SetFont(Font());
    // States that count as lit for the enter colour.
    const bool lit = state_ == bsMouseOver || state_ == bsOptionSet || state_ == bsDown || state_ == bsDragOver ||
                     state_ == bsDropDownOpen;
    if (lit && allowMouseOver_ && enterColorChange_)
        Canvas->Font()->SetColor(enterColor_);
    TOBLDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
    glyph_->DrawButtonGlyphAndText(Canvas, useCaption_ ? Caption() : AnsiString(), fontFX_.get(), Rect, state_,
                                   buttonLayout_.get(), styles, multiLine_, DrawTextBiDiModeFlags(0));
}

bool TOBLBaseGraphicButton::CheckOptimized()
{
    if (!transparent_)
        return false;
    TOBLBackProvider* provider = OBLFindBackProvider(this);
    return provider && provider->BackBitmapCheck();
}

bool TOBLBaseGraphicButton::BackDrawArea(TCanvas* Canvas, const TRect& Rect, const TPoint& Point, WORD Flags)
{
    TOBLBackProvider* provider = OBLFindBackProvider(this);
    return provider && provider->BackDrawArea(Canvas, Rect, Point, Flags);
}

void TOBLBaseGraphicButton::GetIMLChange(TObject* Sender)
{
    TBitmap picture;
    // An empty list leaves the bitmap empty, so the glyph is cleared.
    if (!IMLEmpty())
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), &picture);
    glyph_->SetGlyph(&picture);
    Invalidate();
}

void TOBLBaseGraphicButton::FontChange(TObject* Sender)
{
    // A change of the button's own font ends following the parent's font.
    if (Sender == Font())
        SetParentFont(false);
    if (Loading())
        return;
    Canvas()->SetFont(Font());
    // Rotated text needs a TrueType font: a new font drops the angle, a new angle switches the
    // font to Arial.
    if (fontFX_->Angle() != 0 && !OBLIsTrueTypeFontCheck(Canvas())) {
        if (Sender == Font())
            fontFX_->SetAngle(0);
        else
            Font()->SetName("Arial");
    }
    GetChange(this);
}

void TOBLBaseGraphicButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    inherited::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!ActionChangeable() || !action)
        return;
    TCustomImageList* images = action->ActionList() ? action->ActionList()->Images() : nullptr;
    // The glyph follows the action's picture. Without one the glyph goes, and the button's
    // own list, when it has one, shows its picture again.
    if (!images || action->ImageIndex() < 0 || action->ImageIndex() >= images->Count()) {
        if (!action->ComponentState().Contains(csLoading))
            GetIMLChange(nullptr);
        return;
    }
    TBitmap picture;
    picture.SetSize(images->Width(), images->Height());
    // The action's picture is drawn over a fuchsia fill of the image size.
    picture.Canvas()->Brush()->SetColor(clFuchsia);
    picture.Canvas()->FillRect(Rect(0, 0, images->Width(), images->Height()));
    images->Draw(picture.Canvas(), 0, 0, action->ImageIndex(), true);
    glyph_->SetGlyph(&picture);
    Invalidate();
}

HPALETTE TOBLBaseGraphicButton::GetPalette() { return Glyph()->Palette(); }

void TOBLBaseGraphicButton::Loaded()
{
    inherited::Loaded();
    UpdateComboArrow();
}

void TOBLBaseGraphicButton::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    // Through the setter, so the arrow area goes with the menu.
    if (Operation == opRemove && AComponent && AComponent == dropDownMenu_)
        SetDropDown(nullptr);
}

void TOBLBaseGraphicButton::EnabledChanged()
{
    if (Enabled()) {
        // Set directly so the pressed option keeps its look across enabling.
        state_ = pressed_ ? bsOptionSet : bsUp;
    } else {
        state_ = pressed_ ? bsDisabledDown : bsDisabledUp;
        // A disabled button neither tracks the mouse nor repeats.
        captured_ = false;
        DeActivateTimer(kMouseOverSlot);
        DeActivateTimer(kRepeatSlot);
    }
    Invalidate();
}

void TOBLBaseGraphicButton::DoubleClicked(TMessage& Message)
{
    // The second press acts as a press; only a pressed group member reports the double
    // click, once (the class library's own report is held back meanwhile).
    const TControlStyle style = ControlStyle();
    // The flag is restored only if the button survived the handling.
    SetControlStyle(TControlStyle(style).Exclude(csDoubleClicks));
    const auto alive = alive_;
    inherited::WndProc(Message);
    if (!*alive)
        return;
    SetControlStyle(style);
    if (pressed_)
        DblClick();
}

void TOBLBaseGraphicButton::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_BUTTONPRESSED: ButtonPressed(Message); return;
    case CM_DIALOGCHAR: DialogChar(Message); return;
    case CM_ENABLEDCHANGED:
        inherited::WndProc(Message);
        // The state follows after the base class has recorded the new Enabled value.
        EnabledChanged();
        return;
    case CM_FONTCHANGED:
        // Font as sender, so FontChange also ends ParentFont.
        FontChange(Font());
        if (transparent_)
            Repaint();
        else
            inherited::WndProc(Message);
        return;
    case CM_TEXTCHANGED:
        if (transparent_)
            Repaint();
        else
            Invalidate();
        return;
    case CM_CANCELMODE:
        // Ends only a press this button is tracking.
        if (captured_)
            CaptureLost();
        return;
    case WM_LBUTTONDBLCLK: DoubleClicked(Message); return;
    default: inherited::WndProc(Message);
    }
}
