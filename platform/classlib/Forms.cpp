// TCustomForm: top-level window styles, the focused-control chain, showing, closing and the
// modal loop; form descriptions compiled into the program.
#include "platform/classlib/Forms.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/SystemMetrics.h"

#include <algorithm>

bool NewStyleControls = true;

// ---------------------------------------------------------------------------------------
// Form descriptions

void RegisterFormDescription(const AnsiString& className, const AnsiString& text)
{
    std::vector<BYTE> data(text.c_str(), text.c_str() + text.Length());
    // The description is stored under the upper-cased class name, the same key
    // InitInheritedComponent builds from ClassName(), so the two meet whatever case either name is
    // written in.
    RegisterResource(nullptr, RT_RCDATA, UpperCase(className).c_str(), std::move(data));
}

// Returns false when no description is registered for the instance's class; otherwise the whole
// description is read into the instance as the root component.
bool InitInheritedComponent(TComponent* instance)
{
    AnsiString name = UpperCase(instance->ClassName());
    HRSRC resource = FindResourceA(nullptr, name.c_str(), RT_RCDATA);
    if (!resource)
        return false;
    auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
    // The length comes from SizeofResource because the stored bytes carry no terminator:
    // RegisterFormDescription copies only Length() characters.
    TStringStream stream(AnsiString(bytes, static_cast<int>(SizeofResource(nullptr, resource))));
    TReader reader(&stream);
    reader.ReadRootComponent(instance);
    return true;
}

// Throws rather than returning null; a null control gives the message an empty name.
TCustomForm* ValidParentForm(const TControl* control)
{
    TCustomForm* form = GetParentForm(control);
    if (!form)
        throw EInvalidOperation(Format("Control '%s' has no parent window", {control ? control->Name() : AnsiString()}));
    return form;
}

// ---------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), canvas_(new TControlCanvas), icon_(new TIcon)
{
    // The canvas draws on this form, and PaintWindow lends it each paint's device context.
    canvas_->SetControl(this);
    // Icon changes are pushed to the window through IconChanged, which does nothing until a handle
    // exists.
    icon_->SetOnChange(TNotifyEvent(this, &TCustomForm::IconChanged));
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetDefaultVisible(false);
    left_ = 0;
    top_ = 0;
    width_ = 320;
    height_ = 240;
    SetColor(clBtnFace);
    SetDefaultParentColor(false);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    // Registers the form in the screen's list, which MDIChildCount, MDIChildren and ShowModal
    // walk; the destructor takes it out again.
    if (Screen)
        Screen->forms_.push_back(this);
}

TCustomForm::~TCustomForm()
{
    if (Screen) {
        auto& forms = Screen->forms_;
        // Erase-remove drops every entry equal to this form, so a duplicate entry cannot outlive
        // it.
        forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    }
    // Clears the application's main-form field so it does not point at the destroyed form.
    if (Application && Application->mainForm_ == this)
        Application->mainForm_ = nullptr;
}

// The object ends whatever the handler does: what it raises goes to the application.
void TCustomForm::BeforeDestruction()
{
    try {
        onDestroy_(this);
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
    // Reached even when the handler threw, because the catch above swallows every exception.
    inherited::BeforeDestruction();
}

void TCustomForm::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.WndParent = nullptr;
    // Assigned rather than combined, so the base class's style bits are replaced and each border
    // style adds its own bits to WS_CLIPCHILDREN.
    params.Style = WS_CLIPCHILDREN;
    params.ExStyle = 0;
    switch (borderStyle_) {
    case bsNone: params.Style |= WS_POPUP; break;
    case bsSingle: params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable: params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION;
        params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    case bsToolWindow:
        params.Style |= WS_CAPTION | WS_BORDER;
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_THICKFRAME;
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    // A system menu only goes with a border. Minimize and maximize boxes only go with bsSingle and
    // bsSizeable, so bsDialog with biMinimize set gets WS_SYSMENU and no box.
    if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) {
        params.Style |= WS_SYSMENU;
        bool boxes = borderStyle_ == bsSingle || borderStyle_ == bsSizeable;
        if (boxes && borderIcons_.Contains(biMinimize))
            params.Style |= WS_MINIMIZEBOX;
        if (boxes && borderIcons_.Contains(biMaximize))
            params.Style |= WS_MAXIMIZEBOX;
    }
    if (formStyle_ == fsStayOnTop)
        params.ExStyle |= WS_EX_TOPMOST;
    // An MDI child needs an application main form that is a different form with style fsMDIForm;
    // otherwise creating the window fails with the exception below.
    if (formStyle_ == fsMDIChild) {
        TCustomForm* frame = Application ? Application->MainForm() : nullptr;
        if (!frame || frame == this || frame->FormStyle() != fsMDIForm)
            throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
        // WS_POPUP is removed because a window cannot be a child and a popup at once, for example
        // under bsNone or bsDialog.
        params.Style = (params.Style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
        params.ExStyle |= WS_EX_MDICHILD;
        // When the frame has no handle, the child is created with no parent window.
        params.WndParent = frame->Handle() ? frame->ClientHandle() : nullptr;
    }
    params.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::SetFormStyle(TFormStyle v)
{
    if (v == formStyle_)
        return;
    formStyle_ = v;
    // Without a handle nothing is rebuilt; CreateParams reads the new style when the window is
    // next created.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomForm::CreateMDIClient()
{
    static const char* const kClientClass = "MDICLIENT";
    WNDCLASSA cls{};
    // When no class of this name is known, a plain class with the default window procedure is
    // registered, so the create call below always has a class to use.
    if (!GetClassInfoA(nullptr, kClientClass, &cls)) {
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = DefWindowProcA;
        cls.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
        cls.lpszClassName = kClientClass;
        RegisterClassA(&cls);
    }
    TRect r = ClientRect();
    // Created to fill the form's client area; WndProc's WM_SIZE keeps it that size afterwards.
    clientHandle_ = CreateWindowExA(WS_EX_CLIENTEDGE, kClientClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                    0, 0, r.right, r.bottom, Handle(), nullptr, nullptr, nullptr);
}

int TCustomForm::MDIChildCount() const
{
    int n = 0;
    if (Screen && clientHandle_)
        for (TCustomForm* f : Screen->forms_)
            n += f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->Handle()) == clientHandle_;
    return n;
}

TCustomForm* TCustomForm::MDIChildren(int index) const
{
    if (Screen && clientHandle_)
        for (TCustomForm* f : Screen->forms_)
            if (f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->Handle()) == clientHandle_ &&
                index-- == 0)
                return f;
    return nullptr;
}

void TCustomForm::CreateWnd()
{
    TWinControl::CreateWnd();
    if (formStyle_ == fsMDIForm)
        CreateMDIClient();
    // A client size read from the description is met now that the frame is known.
    TRect client = ClientRect();
    // A negative client width means none was set. Otherwise the frame's width is kept and the
    // client width replaced: with width_ 320, client right 304 and clientWidth_ 400, w is 320 -
    // 304 + 400 = 416.
    int w = clientWidth_ >= 0 ? width_ - client.right + clientWidth_ : width_;
    int h = clientHeight_ >= 0 ? height_ - client.bottom + clientHeight_ : height_;
    SetBounds(left_, top_, w, h);
    // An icon assigned before the handle existed is sent to the window now.
    if (!icon_->Empty())
        IconChanged(icon_.get());
}

void TCustomForm::IconChanged(TObject*)
{
    if (HandleAllocated())
        SendMessageA(Handle(), WM_SETICON, 1, reinterpret_cast<LPARAM>(icon_->Empty() ? nullptr : icon_->Handle()));
}

void TCustomForm::SetFormClientWidth(int v)
{
    // Kept so CreateWnd can meet the size later when the handle does not exist yet.
    clientWidth_ = v;
    if (HandleAllocated())
        SetClientWidth(v);
}

void TCustomForm::SetFormClientHeight(int v)
{
    clientHeight_ = v;
    if (HandleAllocated())
        SetClientHeight(v);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons v)
{
    if (v == borderIcons_)
        return;
    borderIcons_ = v;
    RecreateWnd();
}

void TCustomForm::PaintWindow(HDC dc)
{
    // FreeHandle drops any context the canvas held. The paint's own context is lent for Paint and
    // set back to null, so the canvas does not keep it after the message ends.
    canvas_->Lock();
    canvas_->FreeHandle();
    canvas_->SetHandle(dc);
    Paint();
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    // An active control read from the description that cannot take the focus is dropped, so
    // SetActive later chooses one with FindNextControl.
    if (activeControl_ && !activeControl_->CanFocus())
        activeControl_ = nullptr;
}

void TCustomForm::GetChildren(TGetChildProc proc, TComponent* root)
{
    TWinControl::GetChildren(proc, root);
    // Owned components with no parent control are not reached through the child controls, so they
    // are reported here after them.
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (!c->HasParent())
            proc(c);
    }
}

// ---------------------------------------------------------------- focus

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == activeControl_)
        return;
    // While loading, CanFocus is not asked: the control only has to belong to this form. A null
    // control is always accepted and clears the choice.
    bool loading = ComponentState().Contains(csLoading);
    if (control && (control == this || control->GetParentForm() != this || (!loading && !control->CanFocus())))
        throw EInvalidOperation(SCannotFocus);
    activeControl_ = control;
    // Focus moves only on an active form that has finished loading; otherwise the choice waits for
    // SetActive.
    if (!loading && active_)
        SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* control)
{
    bool wasActive = active_;
    SetActiveControl(control);
    // On an inactive form, SetFocus activates the window; on an active one, SetActiveControl has
    // already moved the focus.
    if (!wasActive)
        SetFocus();
}

void TCustomForm::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation(SCannotFocus);
    ::SetFocus(Handle());
    // The ::SetFocus call above may have activated the form through WM_ACTIVATE, which the check
    // covers.
    if (active_ || GetActiveWindow() == Handle())
        SetWindowFocus();
}

void TCustomForm::SetWindowFocus()
{
    // With no active control, the form's own window takes the focus.
    TWinControl* target = activeControl_ ? activeControl_ : this;
    ::SetFocus(target->Handle());
}

bool TCustomForm::SendFocusMessage(HWND window, UINT msg)
{
    // Each SetFocusedControl call raises focusCount_. A changed count means a handler of msg moved
    // the focus again, so the caller stops walking its now outdated chain.
    int count = focusCount_;
    SendMessageA(window, msg, 0, 0);
    return focusCount_ == count;
}

bool TCustomForm::SetFocusedControl(TWinControl* control)
{
    // During destruction the chain is left as it is and success is reported.
    if (ComponentState().Contains(csDestroying))
        return true;
    ++focusCount_;
    // The form itself is never stored as its own active control.
    activeControl_ = control != this ? control : nullptr;
    // A call that re-enters for a control already being focused returns at once. Otherwise
    // csFocusing marks the control until the guard below clears it on every return path.
    if (control->ControlState().Contains(csFocusing))
        return true;
    control->SetControlState(control->ControlState() + TControlState{csFocusing});
    // The handlers of CM_EXIT and CM_ENTER may free the control: then the focus goes
    // nowhere and the control is not touched again.
    const std::weak_ptr<const void> alive = control->Liveness();
    struct Clear {
        TWinControl* c;
        const std::weak_ptr<const void>& alive;
        ~Clear()
        {
            if (!alive.expired())
                c->SetControlState(c->ControlState() - TControlState{csFocusing});
        }
    } clear{control, alive};
    // An empty chain starts at the form.
    if (!focusedControl_)
        focusedControl_ = this;
    if (focusedControl_ == control)
        return true;
    // Walks up from the old focused control, sending CM_EXIT to each level that does not contain
    // the target. focusedControl_ moves to the parent before the message, so the handler sees the
    // chain already shortened.
    while (focusedControl_ && !focusedControl_->ContainsControl(control)) {
        HWND window = focusedControl_->Handle();
        focusedControl_ = focusedControl_->Parent();
        if (!SendFocusMessage(window, CM_EXIT) || alive.expired())
            return false;
    }
    // Walks down from the common ancestor, entering one level at a time. For form, panel, edit
    // with the form focused, the first pass enters the panel and the second the edit.
    while (focusedControl_ != control) {
        TWinControl* step = control;
        while (step->Parent() != focusedControl_)
            step = step->Parent();
        focusedControl_ = step;
        if (!SendFocusMessage(step->Handle(), CM_ENTER) || alive.expired())
            return false;
    }
    // Sent only once the whole chain has reached the control.
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
    return true;
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing)
{
    // When the removed control holds the focus chain, the chain moves up to its parent.
    if (removing && control->ContainsControl(focusedControl_))
        focusedControl_ = control->Parent();
    if (control->ContainsControl(activeControl_)) {
        activeControl_ = nullptr;
        // An active form gets the focus on its own window. WM_SETFOCUS then finds no active
        // control and leaves the focus there.
        if (active_ && !removing && !ComponentState().Contains(csDestroying))
            if (HandleAllocated())
                ::SetFocus(Handle());
    }
}

void TCustomForm::SetActive(bool v)
{
    active_ = v;
    // Deactivation leaves the focus as it is.
    if (!v) {
        Deactivate();
        return;
    }
    if (!activeControl_)
        activeControl_ = FindNextControl(nullptr, true, true, false);
    SetWindowFocus();
    Activate();
}

// ---------------------------------------------------------------- showing and closing

void TCustomForm::PlaceOnScreen()
{
    // All four centered positions are treated alike; every other position keeps the form where it
    // is.
    if (position_ != poScreenCenter && position_ != poDesktopCenter && position_ != poMainFormCenter &&
        position_ != poOwnerFormCenter)
        return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Centers on the screen size: a 1024-pixel-wide screen and a 320-pixel form give left (1024 -
    // 320) / 2 = 352.
    SetBounds((sw - width_) / 2, (sh - height_) / 2, width_, height_);
}

void TCustomForm::ShowingChanged()
{
    if (Showing()) {
        DoShow();
        PlaceOnScreen();
        ShowWindow(Handle(), SW_SHOWNORMAL);
        SetActiveWindow(Handle());
        // SetActiveWindow may already have activated the form through WM_ACTIVATE, so SetActive
        // runs only when the window is active and active_ is still false.
        if (GetActiveWindow() == Handle() && !active_)
            SetActive(true);
    } else {
        DoHide();
        ShowWindow(Handle(), SW_HIDE);
        // Hiding clears active_ directly, without calling Deactivate.
        active_ = false;
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
    BringToFront();
}

// Posted rather than freeing at once, so the form is freed by WndProc's CM_RELEASE after the
// current message handler has returned.
void TCustomForm::Release() { PostMessageA(Handle(), CM_RELEASE, 0, 0); }

bool TCustomForm::CloseQuery()
{
    // Starts as true, and the OnCloseQuery handler may set it to false.
    bool canClose = true;
    onCloseQuery_(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // A modal form only records mrCancel; ShowModal's loop asks CloseQuery and runs DoClose
    // itself.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // The main form proposes caFree and every other form caHide; DoClose may change the action.
    TCloseAction action = (Application && Application->MainForm() == this) ? caFree : caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // Closing the main form ends the application for any action except caNone.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    if (action == caHide)
        SetVisible(false);
    else if (action == caMinimize)
        ShowWindow(Handle(), SW_MINIMIZE);
    else
        Release();
}

TModalResult TCustomForm::ShowModal()
{
    // A form that is visible, disabled or already modal cannot be shown modally.
    if (Visible() || !Enabled() || modal_)
        throw EInvalidOperation(SCannotShowModal);
    if (GetCapture())
        ReleaseCapture();
    // Only the windows this call disabled are recorded, so windows that were disabled before stay
    // disabled afterwards.
    std::vector<HWND> disabled;
    if (Screen)
        for (TCustomForm* f : Screen->forms_)
            if (f != this && f->HandleAllocated() && IsWindowEnabled(f->Handle())) {
                EnableWindow(f->Handle(), FALSE);
                disabled.push_back(f->Handle());
            }
    modal_ = true;
    modalResult_ = mrNone;
    // Runs on a normal return and on an exception: clears modal_, re-enables the recorded windows
    // that still exist, and hides the form.
    struct Restore {
        TCustomForm* form;
        std::vector<HWND>& windows;
        ~Restore()
        {
            form->modal_ = false;
            for (HWND w : windows)
                if (IsWindow(w))
                    EnableWindow(w, TRUE);
            form->SetVisible(false);
        }
    } restore{this, disabled};
    Show();
    while (modalResult_ == mrNone) {
        Application->HandleMessage();
        // Termination ends the loop with mrCancel without asking CloseQuery.
        if (Application->Terminated())
            modalResult_ = mrCancel;
        else if (modalResult_ != mrNone) {
            // Closing can be refused: the loop goes on.
            TCloseAction action = caHide;
            if (!CloseQuery())
                action = caNone;
            else
                DoClose(action);
            // caNone clears the result so the loop goes on. caFree posts the release; caHide and
            // caMinimize both simply end the loop.
            if (action == caNone)
                modalResult_ = mrNone;
            else if (action == caFree)
                Release();
        }
    }
    return modalResult_;
}

// ---------------------------------------------------------------- messages

void TCustomForm::DialogKey(TMessage& message)
{
    switch (message.WParam) {
    case VK_TAB:
        // GetKeyState is negative while the key is held, so Tab with Ctrl held falls through to
        // the children. Tab alone moves forward, and Shift+Tab moves back.
        if (GetKeyState(VK_CONTROL) >= 0) {
            SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
            message.Result = 1;
            return;
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // Arrows move among the active control's siblings, forward for Right and Down. They return
        // without a broadcast even when there is no active control.
        if (activeControl_) {
            activeControl_->Parent()->SelectNext(activeControl_, message.WParam == VK_RIGHT || message.WParam == VK_DOWN,
                                                 false);
            message.Result = 1;
        }
        return;
    default: break;
    }
    // Every other key, and Ctrl+Tab, is offered to the child controls.
    Broadcast(message);
}

void TCustomForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ACTIVATE:
        // Any activation other than WA_INACTIVE calls SetActive(true), even on an active form;
        // deactivation only acts when active_ is set.
        if (LOWORD(message.WParam) != WA_INACTIVE)
            SetActive(true);
        else if (active_)
            SetActive(false);
        return;
    // Routed through Close, so CloseQuery, OnClose and the main-form rule decide instead of the
    // default handling.
    case WM_CLOSE: Close(); return;
    // Returns at once, since the form no longer exists after Free.
    case CM_RELEASE: Free(); return;
    case CM_SHOWINGCHANGED: ShowingChanged(); return;
    case CM_DIALOGKEY: DialogKey(message); return;
    case WM_SIZE:
        if (clientHandle_) {
            TRect r = ClientRect();
            // Keeps the MDI client window filling the client area; the base class still handles
            // the message.
            MoveWindow(clientHandle_, 0, 0, r.right, r.bottom, TRUE);
        }
        break;
    case WM_NCDESTROY:
        // The client window is destroyed with the form's window, so the handle is cleared.
        // MDIChildCount and MDIChildren then find no children, and CreateWnd makes a new client
        // for an MDI frame.
        clientHandle_ = nullptr;
        break;
    case WM_SETFOCUS:
        // The form itself got the focus: pass it on to the active control.
        if (activeControl_ && activeControl_ != this && activeControl_->CanFocus()) {
            ::SetFocus(activeControl_->Handle());
            return;
        }
        break;
    default: break;
    }
    TWinControl::WndProc(message);
}

void TCustomForm::Publish(TClassBuilder<TCustomForm>& c)
{
    c.Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    c.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    c.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
    // FormClientHeight and FormClientWidth are called on a non-const form, so each getter casts
    // the const away.
    c.Property("ClientHeight", [](const TCustomForm& f) { return const_cast<TCustomForm&>(f).FormClientHeight(); },
               &TCustomForm::SetFormClientHeight);
    c.Property("ClientWidth", [](const TCustomForm& f) { return const_cast<TCustomForm&>(f).FormClientWidth(); },
               &TCustomForm::SetFormClientWidth);
    c.Property("Icon", &TCustomForm::Icon, &TCustomForm::SetIcon);
    c.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
    c.Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    c.Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
    c.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
    c.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
    c.Property("OnActivate", &TCustomForm::OnActivate, &TCustomForm::SetOnActivate);
    c.Property("OnClose", &TCustomForm::OnClose, &TCustomForm::SetOnClose);
    c.Property("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::SetOnCloseQuery);
    c.Property("OnCreate", &TCustomForm::OnCreate, &TCustomForm::SetOnCreate);
    c.Property("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::SetOnDeactivate);
    c.Property("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::SetOnDestroy);
    c.Property("OnHide", &TCustomForm::OnHide, &TCustomForm::SetOnHide);
    c.Property("OnPaint", &TCustomForm::OnPaint, &TCustomForm::SetOnPaint);
    c.Property("OnShow", &TCustomForm::OnShow, &TCustomForm::SetOnShow);
}
