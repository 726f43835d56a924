// TWinControl: the window made on demand and its procedure, the child list, painting of the
// windowless children, mouse routing to them, reflection of notifications to the child they
// concern, focus and tab order; TControlCanvas, TGraphicControl and TCustomControl.
#include "platform/classlib/Controls.h"

#include "platform/classlib/Forms.h"

#include <algorithm>

// RouteMouseToChild uses this: while this window holds the system mouse capture, mouse messages go
// to the control it returns, but only if that control is a direct child.
TControl* ControlsCaptureControl();
void ControlsSetCaptureControl(TControl* control);

namespace {

// The window property that holds each window's TWinControl pointer. The window procedure sets and
// removes it, and FindControl reads it.
const char* const kControlProperty = "VendaroControl";
// CreateWindowHandle sets this only for the length of its CreateWindowExA call. The first message
// the new window sends takes it and clears it, so only one window binds to the control.
TWinControl* creatingControl = nullptr;

// WM_MOUSEWHEEL is left out because its position is in screen coordinates, so it cannot be
// hit-tested against client-relative child bounds.
bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL; }

// Each coordinate is cut to 16 bits. A negative value keeps its low word, so a receiver that casts
// back through short gets it back: -5 becomes 0xFFFB and then -5 again.
LPARAM PackPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The control canvases that hold a context they took from a window.
std::vector<TControlCanvas*>& CanvasesWithContexts()
{
    // CreateHandle adds a canvas here when it gets a context and FreeHandle removes it. On
    // WM_NCDESTROY, FreeWindowContexts scans the list for the window that is going away.
    static std::vector<TControlCanvas*> canvases;
    return canvases;
}

} // namespace

// Every control window's procedure (the class library's main window procedure): finds the
// control and hands it the message. The first message of a window being created binds it
// to the control that creates it.
LRESULT ControlWindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* control = static_cast<TWinControl*>(GetPropA(window, kControlProperty));
    // A window made by CreateWindowHandle has no property yet when its first message (sent during
    // CreateWindowExA) arrives. That message binds the window, so handlers see a valid handle_
    // even during creation.
    if (!control && creatingControl) {
        control = creatingControl;
        creatingControl = nullptr;
        control->handle_ = window;
        SetPropA(window, kControlProperty, control);
    }
    // A window of a registered class that has no control bound to it gets only default processing.
    if (!control)
        return DefWindowProcA(window, msg, wParam, lParam);
    // Result starts at 0, and whatever the control's handlers leave in it is returned to Windows.
    TMessage message{msg, wParam, lParam, 0};
    // An exception from an event handler reached through this message (a click, a key, a
    // paint) ends here: the application shows it and the message loop goes on.
    try {
        // The message goes through the control's windowProc_ member, so whatever procedure that
        // member holds sees it first.
        control->windowProc_(message);
    } catch (...) {
        // With no Application object there is nowhere to report the exception, so it keeps
        // propagating.
        if (!Application)
            throw;
        Application->HandleException(control);
    }
    // Contexts that canvases took from this window are released before the window is gone, so no
    // canvas keeps a context of a dead window.
    if (msg == WM_NCDESTROY)
        TControlCanvas::FreeWindowContexts(window);
    // The binding is undone only if the control still names this window. A control that already
    // has another window keeps that binding.
    if (msg == WM_NCDESTROY && control->handle_ == window) {
        RemovePropA(window, kControlProperty);
        control->handle_ = nullptr;
    }
    return message.Result;
}

TWinControl* TWinControl::FindControl(HWND window)
{
    // The IsWindow check keeps a stale or null handle from being used. Windows that no control
    // bound to give null.
    if (!window || !IsWindow(window))
        return nullptr;
    return static_cast<TWinControl*>(GetPropA(window, kControlProperty));
}

// brush_ follows Color from the start, and CM_COLORCHANGED keeps the two in step. WM_ERASEBKGND
// and the reflected colour messages use it.
TWinControl::TWinControl(TComponent* owner) : TControl(owner), brush_(new TBrush)
{
    brush_->SetColor(Color());
}

TWinControl::~TWinControl()
{
    // Order matters here: the form drops this control as its focus, the window goes, the control
    // leaves its parent's lists, and only then are the children freed.
    Destroying();
    if (TCustomForm* form = GetParentForm(); form && form != this)
        form->DefocusControl(this, true);
    if (handle_)
        DestroyWindowHandle();
    if (parent_)
        parent_->RemoveControl(this);
    // A parent frees the controls it contains.
    while (!controls_.empty()) {
        // Children are taken from the back. RemoveControl erases each one from controls_, so the
        // loop ends when the list is empty, and each child is detached before it is freed.
        TControl* child = controls_.back();
        RemoveControl(child);
        child->Free();
    }
}

// ---------------------------------------------------------------- the window

HWND TWinControl::Handle()
{
    // The window may be made here on demand, which can throw from CreateWnd.
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded()
{
    if (handle_)
        return;
    // The parent's window must exist first, because CreateParams asks parent_->Handle() for
    // WndParent.
    if (parent_)
        parent_->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& params)
{
    // The structure is reset, so every field not set below keeps its zero value, for example
    // ExStyle unless the control accepts children.
    params = TCreateParams{};
    params.Caption = text_;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    // A control that accepts children clips them out of its own painting. WS_EX_CONTROLPARENT lets
    // dialog navigation step into the children.
    if (controlStyle_.Contains(csAcceptsControls)) {
        params.Style |= WS_CLIPCHILDREN;
        params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    if (!Enabled())
        params.Style |= WS_DISABLED;
    if (tabStop_)
        params.Style |= WS_TABSTOP;
    params.X = left_;
    params.Y = top_;
    params.Width = width_;
    params.Height = height_;
    params.WndParent = parent_ ? parent_->Handle() : nullptr;
    // The class redraws the whole window when its width or height changes. CS_DBLCLKS is needed
    // for double-click messages to arrive.
    params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // CreateWnd takes this procedure as defWndProc_ and registers the class with
    // ControlWindowProcedure instead. Unhandled messages therefore reach DefWindowProcA unless
    // CreateSubClass put another class's procedure here.
    params.WindowClass.lpfnWndProc = DefWindowProcA;
    params.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& params, const char* className)
{
    WNDCLASSA cls{};
    if (!GetClassInfoA(nullptr, className, &cls))
        return;
    params.WindowClass = cls;
}

void TWinControl::CreateWindowHandle(const TCreateParams& params)
{
    // This lets ControlWindowProcedure bind the window on its very first message, before
    // CreateWindowExA returns.
    creatingControl = this;
    HWND made = CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                                params.X, params.Y, params.Width, params.Height, params.WndParent, nullptr, nullptr,
                                params.Param);
    creatingControl = nullptr;
    // This is a fallback for a window whose messages never reached ControlWindowProcedure during
    // creation: it is bound here once it exists.
    if (made && !handle_) {
        handle_ = made;
        SetPropA(made, kControlProperty, this);
    }
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    // A WS_CHILD window cannot be created without a parent window, so this fails early with the
    // control's name instead.
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
    defWndProc_ = params.WindowClass.lpfnWndProc;
    WNDCLASSA existing{};
    bool registered = GetClassInfoA(nullptr, params.WinClassName.c_str(), &existing);
    // A class of this name registered with another procedure is unregistered and registered again,
    // so every window of the class enters ControlWindowProcedure.
    if (!registered || existing.lpfnWndProc != ControlWindowProcedure) {
        if (registered)
            UnregisterClassA(params.WinClassName.c_str(), nullptr);
        WNDCLASSA cls = params.WindowClass;
        cls.lpfnWndProc = ControlWindowProcedure;
        // lpszClassName points into params.WinClassName, which lives until the end of this method,
        // past the RegisterClassA call.
        cls.lpszClassName = params.WinClassName.c_str();
        if (!RegisterClassA(&cls))
            throw EOutOfResources("Error creating window class");
    }
    CreateWindowHandle(params);
    if (!handle_)
        throw EOutOfResources("Error creating window");
    // The control's font is given to the window. A last argument of 1 asks the window to redraw
    // with it.
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
}

void TWinControl::CreateHandle()
{
    if (handle_)
        return;
    // While the window is being made, sizes are still settling: anchors wait for the end.
    controlState_.Include(csCreating);
    try {
        CreateWnd();
    } catch (...) {
        // The flag is cleared on failure as well, so a later attempt starts from the same state.
        controlState_.Exclude(csCreating);
        throw;
    }
    controlState_.Exclude(csCreating);
    // The window gets its own layout first, then its children's windows are made, and only then is
    // visibility settled.
    Realign();
    CreateChildHandles();
    UpdateShowing();
}

void TWinControl::CreateChildHandles()
{
    // A child still being read gets its window once read (ReadingFinished).
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && !w->BeingRead())
            w->HandleNeeded();
}

void TWinControl::DestroyWindowHandle()
{
    // csDestroyingHandle marks the control while DestroyWindow sends its messages. WM_NCDESTROY
    // already unbinds the window in the procedure, and handle_ is cleared here as well.
    controlState_.Include(csDestroyingHandle);
    HWND doomed = handle_;
    DestroyWindow(doomed);
    handle_ = nullptr;
    showing_ = false;
    controlState_.Exclude(csDestroyingHandle);
}

void TWinControl::DestroyWnd()
{
    // The window's text outlives the window.
    text_ = GetText();
    DestroyWindowHandle();
}

void TWinControl::DestroyHandle()
{
    if (!handle_)
        return;
    // Descendants are destroyed depth first. Each child runs its own DestroyWnd and keeps its text
    // before the parent's window takes the child windows down with it.
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->DestroyHandle();
    DestroyWnd();
}

void TWinControl::RecreateWnd()
{
    if (!handle_)
        return;
    // The new window is built from CreateParams again, so style-related properties changed since
    // creation take effect.
    DestroyHandle();
    HandleNeeded();
}

void TWinControl::UpdateShowing()
{
    if (BeingRead())
        return;
    // A control shows only if it is visible and its parent is showing. Without a parent, only a
    // form can show.
    bool show = Visible() && (parent_ ? parent_->Showing() : true);
    if (!parent_ && !dynamic_cast<TCustomForm*>(this))
        show = false;
    if (show && !handle_) {
        // CreateHandle ends by calling UpdateShowing again with the window in place, so this call
        // stops here.
        CreateHandle();
        return;
    }
    if (handle_ && show != showing_) {
        showing_ = show;
        // showing_ is updated first, because the CM_SHOWINGCHANGED handler reads it to choose
        // between showing and hiding the window.
        Perform(CM_SHOWINGCHANGED, 0, 0);
    }
    // Children with no window that are invisible are skipped: there is nothing to create or hide
    // for them.
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && (w->handle_ || w->Visible()))
            w->UpdateShowing();
}

// While a control or the form it is on is being read, its window waits: made earlier, it
// would miss the properties read after it, whose changes are not passed on while loading.
bool TWinControl::BeingRead() const
{
    // The walk checks this control and every parent up to the top.
    for (const TControl* c = this; c; c = c->Parent())
        if (c->ComponentState().Contains(csLoading))
            return true;
    return false;
}

// The description is read and loaded: children read onto a window get theirs, as children
// inserted in code do, and a form read visible, or a control read onto a showing parent,
// shows now.
void TWinControl::ReadingFinished()
{
    // Children read onto an existing window get their windows here. UpdateShowing then creates
    // this window if it should be showing.
    if (handle_)
        CreateChildHandles();
    UpdateShowing();
}

AnsiString TWinControl::GetText() const
{
    if (!handle_)
        return text_;
    int length = GetWindowTextLengthA(handle_);
    // The buffer is one larger than the length, for the terminating zero. n, the count actually
    // copied, sets the string's length.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    int n = GetWindowTextA(handle_, buffer.data(), length + 1);
    return AnsiString(buffer.data(), n);
}

void TWinControl::SetText(const AnsiString& v)
{
    // The comparison is against the current text, read from the window when there is one, so
    // setting an equal value sends no CM_TEXTCHANGED.
    if (v == GetText())
        return;
    text_ = v;
    if (handle_)
        SetWindowTextA(handle_, v.c_str());
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // Constraints are applied first and FitBounds second, and only the final values are compared
    // against the current bounds.
    if (CanResize(width, height))
        ConstrainedResize(width, height);
    FitBounds(left, top, width, height);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // With a window, SetWindowPos leads to WM_WINDOWPOSCHANGED and WM_SIZE, and the WM_SIZE
    // handling calls Realign and Resize. Without a window, Resize is called here, except while
    // loading.
    if (handle_)
        SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    else if (!ComponentState().Contains(csLoading))
        Resize();
}

TRect TWinControl::ClientRect()
{
    if (!handle_)
        return TControl::ClientRect();
    TRect r{};
    GetClientRect(handle_, &r);
    return r;
}

TPoint TWinControl::ClientOrigin()
{
    if (!handle_)
        return TControl::ClientOrigin();
    TPoint p{0, 0};
    ::ClientToScreen(handle_, &p);
    return p;
}

void TWinControl::Invalidate()
{
    if (handle_)
        InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::Update()
{
    if (handle_)
        UpdateWindow(handle_);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::BringToFront()
{
    // The control moves within its parent's list first, then its window goes to the top of the Z
    // order without taking activation.
    TControl::BringToFront();
    if (handle_)
        SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    // A WS_CHILD window cannot stay without a parent window, so detaching destroys the window
    // first.
    if (!parent && handle_)
        DestroyHandle();
    TControl::SetParent(parent);
    // An existing window is moved under the new parent's window. parent->Handle() may create that
    // window.
    if (parent && handle_)
        ::SetParent(handle_, parent->Handle());
    if (parent && parent->Showing() && Visible())
        UpdateShowing();
}

// ---------------------------------------------------------------- children

void TWinControl::InsertControl(TControl* control)
{
    control->parent_ = this;
    // The order of controls_ is the paint and hit-test order: later controls paint over earlier
    // ones and are found first by ControlAtPos.
    controls_.push_back(control);
    if (auto* w = dynamic_cast<TWinControl*>(control))
        tabList_.push_back(w);
    // A control being read keeps what it was made with until its own properties are read:
    // then it follows the parent in what it still leaves to it (TControl::ReadState), so a
    // colour it stores without ParentColor is not first taken from the parent and kept.
    if (!control->controlState_.Contains(csReadingState)) {
        control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        control->Perform(CM_PARENTFONTCHANGED, 0, 0);
        control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        control->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    }
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        w->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
        // A windowed child gets its window at once if the parent already has one, unless it is
        // still being read. A windowless child only needs its area repainted.
        if (handle_ && !w->BeingRead())
            w->HandleNeeded();
    } else {
        control->Invalidate();
    }
    // Listeners learn of the change: WParam is the control, and LParam is TRUE for an insert and
    // FALSE for a removal.
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), TRUE);
}

void TWinControl::RemoveControl(TControl* control)
{
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        // The form drops the child as its focused control before the child's window is destroyed.
        if (TCustomForm* form = GetParentForm())
            form->DefocusControl(w, true);
        w->DestroyHandle();
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
    } else {
        control->Invalidate();
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    control->parent_ = nullptr;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), FALSE);
}

bool TWinControl::ContainsControl(TControl* control) const
{
    // The walk follows Parent() upward. The control itself counts as contained, and null gives
    // false.
    while (control && control != this)
        control = control->Parent();
    return control != nullptr;
}

void TWinControl::Broadcast(TMessage& message)
{
    // Children are visited in list order, and the first one that sets a nonzero Result ends the
    // broadcast.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        controls_[i]->windowProc_(message);
        if (message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(UINT msg)
{
    // LParam carries this parent, so each child can tell which control sent the notification.
    TMessage message{msg, 0, reinterpret_cast<LPARAM>(this), 0};
    Broadcast(message);
}

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls)
{
    // The search runs backwards, so the topmost child is found first.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!allowWinControls && dynamic_cast<TWinControl*>(c))
            continue;
        if (!c->Visible() || (!c->Enabled() && !allowDisabled))
            continue;
        TRect r = c->BoundsRect();
        if (pos.x < r.left || pos.x >= r.right || pos.y < r.top || pos.y >= r.bottom)
            continue;
        // The child is asked with the point in its own coordinates. A child at (10,20) hit at
        // (15,25) gets (5,5). A zero answer lets a child refuse the hit, for example on a
        // transparent part.
        if (c->Perform(CM_HITTEST, 0, PackPoint(pos.x - r.left, pos.y - r.top)) != 0)
            return c;
    }
    return nullptr;
}

void TWinControl::GetChildren(TGetChildProc proc, TComponent* root)
{
    // Only children owned by root are reported, so the children of other owners are left out.
    for (TControl* c : controls_)
        if (c->Owner() == root)
            proc(c);
}

void TWinControl::SetChildOrder(TComponent* child, int order)
{
    auto* control = dynamic_cast<TControl*>(child);
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end())
        return;
    controls_.erase(it);
    // The clamp keeps the index inside the list: order 10 with three remaining children inserts at
    // 3, the end.
    order = std::clamp(order, 0, static_cast<int>(controls_.size()));
    controls_.insert(controls_.begin() + order, control);
}

void TWinControl::Loaded()
{
    // The tab list is fixed before TControl::Loaded, while the tab orders read from the
    // description are still held in tabOrderRead_.
    FixupTabList();
    TControl::Loaded();
    Realign();
}

void TWinControl::FixupTabList()
{
    // Each child goes to the position it was described with, whatever the reading order.
    std::vector<TWinControl*> list = tabList_;
    auto n = static_cast<int>(list.size());
    std::vector<TWinControl*> placed(list.size(), nullptr);
    std::vector<TWinControl*> rest;
    // Example: children read with orders 2, 0 and 2. The first takes slot 2, the second slot 0,
    // and the third finds slot 2 taken and goes to rest. Slot 1 then gets the third, giving the
    // order second, third, first.
    for (TWinControl* w : list) {
        int order = w->tabOrderRead_;
        // From here on TabOrder reports the position in the list rather than the read value.
        w->tabOrderRead_ = -1;
        if (order >= 0 && order < n && !placed[static_cast<std::size_t>(order)])
            placed[static_cast<std::size_t>(order)] = w;
        else
            rest.push_back(w);
    }
    std::size_t next = 0;
    for (TWinControl*& slot : placed)
        if (!slot)
            slot = rest[next++];
    tabList_ = placed;
}

void TWinControl::AnchorControls(const TRect& rect)
{
    // Children anchored right or bottom keep their distance to that edge; anchored to both
    // sides they stretch. The first size the window has is the one they were placed in.
    TPoint size = Point(rect.right - rect.left, rect.bottom - rect.top);
    // Before the window exists or while it is being made, nothing moves and no base size is
    // recorded.
    if (!handle_ || controlState_.Contains(csCreating))
        return;
    // A negative anchorSize_ means there is no base size yet; the first call only records one.
    if (anchorSize_.x >= 0) {
        int dw = size.x - anchorSize_.x, dh = size.y - anchorSize_.y;
        for (TControl* c : controls_) {
            if (c->Align() != alNone || (dw == 0 && dh == 0))
                continue;
            TAnchors a = c->Anchors();
            int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
            // Example: the window grows from 200 to 260 wide, so dw is 60. A child anchored left
            // and right grows from 100 to 160 wide. One anchored right only moves from 150 to 210.
            if (a.Contains(akRight))
                a.Contains(akLeft) ? w += dw : l += dw;
            if (a.Contains(akBottom))
                a.Contains(akTop) ? h += dh : t += dh;
            c->SetBounds(l, t, w, h);
        }
    }
    anchorSize_ = size;
}

void TWinControl::AlignControls(TControl* control, TRect& rect)
{
    AdjustClientRect(rect);
    AnchorControls(rect);
    // Alignments are applied in this fixed order, each one cutting its strip from rect. Example: a
    // 300×200 client area, a top child 30 high and a left child 50 wide leave a client child at
    // (50,30) sized 250×170.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            // Within one alignment, children are placed in controls_ order, so earlier ones sit
            // nearer the edge. Invisible children take no space.
            if (c->Align() != align || !c->Visible())
                continue;
            int w = c->Width(), h = c->Height();
            switch (align) {
            case alTop: c->SetBounds(rect.left, rect.top, rect.right - rect.left, h); rect.top += h; break;
            case alBottom: c->SetBounds(rect.left, rect.bottom - h, rect.right - rect.left, h); rect.bottom -= h; break;
            case alLeft: c->SetBounds(rect.left, rect.top, w, rect.bottom - rect.top); rect.left += w; break;
            case alRight: c->SetBounds(rect.right - w, rect.top, w, rect.bottom - rect.top); rect.right -= w; break;
            default: c->SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); break;
            }
        }
    }
}

// ---------------------------------------------------------------- tab order and focus

int TWinControl::TabOrder() const
{
    // While loading, the value read from the description is reported as it stands.
    if (tabOrderRead_ >= 0)
        return tabOrderRead_;
    if (!parent_)
        return -1;
    auto& list = parent_->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    // Otherwise the tab order is the position in the parent's tab list, or -1 when there is no
    // parent or the control is not listed.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int v)
{
    if (ComponentState().Contains(csLoading)) {
        // The value waits for FixupTabList, because siblings read later are not in the list yet.
        tabOrderRead_ = v;
        return;
    }
    if (!parent_)
        return;
    auto& list = parent_->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // The control moves within the list, and out-of-range values are clamped to its ends.
    v = std::clamp(v, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + v, this);
}

void TWinControl::SetDefaultTabStop(bool v)
{
    defaultTabStop_ = v;
    SetTabStop(v);
}

void TWinControl::SetTabStop(bool v)
{
    if (v == tabStop_)
        return;
    tabStop_ = v;
    if (handle_) {
        // The style of an existing window changes in place, so no new window is needed.
        auto style = static_cast<DWORD>(GetWindowLongA(handle_, GWL_STYLE));
        SetWindowLongA(handle_, GWL_STYLE, v ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list)
{
    // The list is depth first: each child is followed by its own descendants before its next
    // sibling.
    for (TWinControl* w : tabList_) {
        list.push_back(w);
        w->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent)
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    auto n = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), current);
    // If current is not in the list, the start is chosen so that the first step lands on the first
    // control going forward or on the last going backward.
    int start = found == list.end() ? (goForward ? n - 1 : 0) : static_cast<int>(found - list.begin());
    int i = start;
    // The search wraps around and takes at most n steps. On the last step i comes back to start,
    // so current itself may be returned if it is the only control that qualifies.
    for (int step = 0; step < n; ++step) {
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[static_cast<std::size_t>(i)];
        if ((!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this) && c->CanFocus())
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // Without tab-stop checking, the search stays among direct children of this control.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::SetCtl3D(bool v)
{
    if (v == ctl3D_)
        return;
    ctl3D_ = v;
    // Setting Ctl3D explicitly stops the control from following its parent's setting.
    parentCtl3D_ = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool v)
{
    if (v == parentCtl3D_)
        return;
    parentCtl3D_ = v;
    // Turning ParentCtl3D back on takes the parent's value at once, through the
    // CM_PARENTCTL3DCHANGED handling.
    if (v && parent_)
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

bool TWinControl::CanFocus()
{
    TCustomForm* form = GetParentForm();
    if (!form)
        return false;
    // Every control from this one up to the top must be visible and enabled.
    for (TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm();
    // On a form the focus goes through the form, so the form can record its focused control.
    if (form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::SetFocus(Handle());
}

// ---------------------------------------------------------------- messages

void TWinControl::WndProc(TMessage& message)
{
    UINT msg = message.Msg;
    if (IsMouseMessage(msg)) {
        // An enter or leave handler may free this control.
        const std::weak_ptr<const void> alive = Liveness();
        UpdateMouseControl();
        if (alive.expired())
            return;
        // A message over a windowless child, or captured by one, is handled by that child instead
        // of by this control.
        if (RouteMouseToChild(message))
            return;
    }
    switch (msg) {
    case WM_MOUSELEAVE: UpdateMouseControl(); DefaultHandler(message); return;
    case WM_SETFOCUS:
        // The form may refuse the focus change. Default handling is then skipped.
        if (TCustomForm* form = GetParentForm(); form && !form->SetFocusedControl(this))
            return;
        DefaultHandler(message);
        return;
    case WM_KILLFOCUS:
        if (controlState_.Contains(csFocusing))
            return;
        DefaultHandler(message);
        return;
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    // These notifications go to the parent about one of its child windows. ReflectToChild hands
    // them to that child's control.
    case WM_CTLCOLORSCROLLBAR: ReflectToChild(message); return;
    case WM_PAINT:
        // This control's own painting path is needed when it paints itself or when windowless
        // children must be drawn onto it. Otherwise the default procedure paints.
        if (controlState_.Contains(csCustomPaint) ||
            std::any_of(controls_.begin(), controls_.end(), [](TControl* c) { return !dynamic_cast<TWinControl*>(c); }))
            PaintHandler(message);
        else
            DefaultHandler(message);
        return;
    case WM_ERASEBKGND: {
        TRect r = ClientRect();
        FillRect(reinterpret_cast<HDC>(message.WParam), &r, brush_->Handle());
        // A Result of 1 tells Windows the background has been erased.
        message.Result = 1;
        return;
    }
    case WM_SIZE:
        DefaultHandler(message);
        // Realign after every size change. The Resize event waits while loading, when the size is
        // still coming from the description.
        Realign();
        if (!ComponentState().Contains(csLoading))
            Resize();
        return;
    case WM_WINDOWPOSCHANGED: {
        // The bounds follow the window before the default handling sends WM_MOVE and WM_SIZE:
        // their handlers see where the control now is, and one that resizes itself keeps the
        // size it set.
        auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
        // The flags tell whether position and size are present in the structure. Only the parts
        // that changed are copied.
        if (!(pos->flags & SWP_NOMOVE)) { left_ = pos->x; top_ = pos->y; }
        if (!(pos->flags & SWP_NOSIZE)) { width_ = pos->cx; height_ = pos->cy; }
        DefaultHandler(message);
        return;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: KeyMessage(message); return;
    case WM_SETCURSOR:
        if (!SetCursorFromControl(message))
            DefaultHandler(message);
        return;
    case CN_KEYDOWN:
    // Dialog keys and characters are offered to the form through these helpers before the control
    // treats them as ordinary input.
    case CN_SYSKEYDOWN: DialogKeyFromChild(message); return;
    case CN_CHAR:
    case CN_SYSCHAR: DialogCharFromChild(message); return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case CM_FOCUSCHANGED:
    case CM_DIALOGKEY:
    // The message goes to the children until one of them sets a nonzero Result.
    case CM_DIALOGCHAR: Broadcast(message); return;
    case CM_FONTCHANGED:
        if (handle_)
            SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
        NotifyControls(CM_PARENTFONTCHANGED);
        Invalidate();
        return;
    case CM_COLORCHANGED:
        brush_->SetColor(Color());
        NotifyControls(CM_PARENTCOLORCHANGED);
        Invalidate();
        return;
    case CM_SHOWHINTCHANGED: NotifyControls(CM_PARENTSHOWHINTCHANGED); return;
    case CM_BIDIMODECHANGED: NotifyControls(CM_PARENTBIDIMODECHANGED); return;
    case CM_CTL3DCHANGED: NotifyControls(CM_PARENTCTL3DCHANGED); return;
    case CM_PARENTCTL3DCHANGED:
        // Only a control that follows its parent takes the parent's Ctl3D, and it passes the
        // change on to its own children.
        if (parentCtl3D_ && parent_) {
            ctl3D_ = parent_->Ctl3D();
            NotifyControls(CM_PARENTCTL3DCHANGED);
        }
        return;
    case CM_ENABLEDCHANGED:
        // A control that becomes disabled or hidden gives up the form's focus. The window's
        // enabled state then mirrors Enabled().
        if (!Enabled() && parent_)
            if (TCustomForm* form = GetParentForm())
                form->DefocusControl(this, false);
        if (handle_)
            EnableWindow(handle_, Enabled());
        return;
    case CM_VISIBLECHANGED:
        if (!Visible() && parent_)
            if (TCustomForm* form = GetParentForm())
                form->DefocusControl(this, false);
        UpdateShowing();
        return;
    case CM_SHOWINGCHANGED:
        // The window is shown or hidden as showing_ says, without moving, sizing, reordering or
        // activating it.
        if (handle_)
            SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                             (showing_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        return;
    default: TControl::WndProc(message);
    }
}

void TWinControl::DefaultHandler(TMessage& message)
{
    // Reflected colour messages are answered from the control's own properties: text in the font
    // colour, background in the brush colour, and the brush handle returned as the background
    // brush.
    if (message.Msg >= CN_CTLCOLORMSGBOX && message.Msg <= CN_CTLCOLORSTATIC) {
        auto dc = reinterpret_cast<HDC>(message.WParam);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkColor(dc, ColorToRGB(brush_->Color()));
        message.Result = reinterpret_cast<LRESULT>(brush_->Handle());
        return;
    }
    // The control messages are the class library's own: no window procedure knows them.
    if (message.Msg >= CM_BASE && message.Msg < CN_BASE + 0x400)
        return;
    if (!handle_) {
        TControl::DefaultHandler(message);
        return;
    }
    // Any other message goes to the class procedure kept in CreateWnd, not to
    // ControlWindowProcedure, so there is no loop.
    message.Result = CallWindowProcA(defWndProc_, handle_, message.Msg, message.WParam, message.LParam);
}

void TWinControl::KeyMessage(TMessage& message)
{
    // A form with KeyPreview sees its controls' keys first; a key zeroed by a handler is
    // not passed on.
    // A handler may free the control: its key then goes no further.
    TCustomForm* form = GetParentForm();
    // Keys pass through the form first only when the form is not the control itself, so the form
    // never sees its own keys twice.
    TWinControl* preview = form && form != this && form->KeyPreview() ? form : nullptr;
    const std::weak_ptr<const void> alive = Liveness();
    UINT msg = message.Msg;
    if (msg == WM_CHAR) {
        auto key = static_cast<char>(message.WParam);
        if (preview)
            preview->KeyPress(key);
        if (key != 0 && !alive.expired())
            KeyPress(key);
        if (key == 0 || alive.expired())
            return;
        // The key is written back as unsigned char, so a value above 127 such as 233 is not
        // sign-extended into the WParam.
        message.WParam = static_cast<unsigned char>(key);
    } else {
        auto key = static_cast<WORD>(message.WParam);
        // The shift state comes from the key data in LParam.
        TShiftState shift = KeyDataToShiftState(message.LParam);
        bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
        if (preview)
            down ? preview->KeyDown(key, shift) : preview->KeyUp(key, shift);
        if (key != 0 && !alive.expired())
            down ? KeyDown(key, shift) : KeyUp(key, shift);
        if (key == 0 || alive.expired())
            return;
        message.WParam = key;
    }
    DefaultHandler(message);
}

bool TWinControl::SetCursorFromControl(TMessage& message)
{
    // The screen's cursor wins; else the cursor of the control under the mouse.
    if (reinterpret_cast<HWND>(message.WParam) != handle_ || LOWORD(message.LParam) != HTCLIENT)
        return false;
    TCursor cursor = Screen ? Screen->Cursor() : crDefault;
    if (cursor == crDefault) {
        TPoint p{};
        GetCursorPos(&p);
        // The windowless child under the pointer decides the cursor; disabled children are not
        // hit. Without such a child, this control's own cursor is used.
        TControl* under = ControlAtPos(ScreenToClient(p), false);
        cursor = under ? under->Cursor() : Cursor();
    }
    // With crDefault everywhere, the default handler sets the class cursor.
    if (cursor == crDefault)
        return false;
    ::SetCursor(Screen ? Screen->Cursors(cursor) : LoadCursorA(nullptr, IDC_ARROW));
    // A Result of TRUE stops Windows from setting the cursor again.
    message.Result = TRUE;
    return true;
}

bool TWinControl::RouteMouseToChild(TMessage& message)
{
    TControl* target = nullptr;
    TControl* capture = ControlsCaptureControl();
    // While this window holds the capture, only the captured direct child gets the message, even
    // when the pointer is outside it.
    if (handle_ && GetCapture() == handle_) {
        if (capture && capture->Parent() == this)
            target = capture;
    } else {
        // The coordinates are read through short, so positions left of or above the window come
        // out negative.
        target = ControlAtPos(Point(static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))),
                              false);
    }
    if (!target)
        return false;
    // The point moves into the child's coordinates. (40,30) over a child at (25,10) becomes
    // (15,20).
    int x = static_cast<short>(LOWORD(message.LParam)) - target->Left();
    int y = static_cast<short>(HIWORD(message.LParam)) - target->Top();
    message.Result = target->Perform(message.Msg, message.WParam, PackPoint(x, y));
    return true;
}

void TWinControl::DialogKeyFromChild(TMessage& message)
{
    // Keys that move between controls or press buttons go to the form unless the control
    // wants them itself.
    message.Result = 1;
    LRESULT mask = 0;
    switch (message.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_ESCAPE: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    // The control keeps the key if it asks for it through CM_WANTSPECIALKEY or its WM_GETDLGCODE
    // bits. For example, a Tab without DLGC_WANTTAB goes to the form as CM_DIALOGKEY.
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, message.WParam, 0) == 0 && (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
        TCustomForm* form = GetParentForm();
        if (form && form->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0)
            return;
    }
    message.Result = 0;
}

void TWinControl::DialogCharFromChild(TMessage& message)
{
    // A character the control does not take may be a button's accelerator; Alt+key always is.
    message.Result = 1;
    bool wantsChars = (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) != 0;
    // An Alt character always goes to the form. A plain character goes there only if the control
    // does not want characters.
    if (message.Msg == CN_SYSCHAR || !wantsChars) {
        TCustomForm* form = GetParentForm();
        if (form && form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0)
            return;
    }
    message.Result = 0;
}

void TWinControl::ReflectToChild(TMessage& message)
{
    HWND child = nullptr;
    switch (message.Msg) {
    // Each notification names its child differently. WM_DRAWITEM carries the child window,
    // WM_MEASUREITEM only its control ID, found with GetDlgItem, and the others carry the child
    // window in LParam.
    case WM_DRAWITEM: child = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->hwndItem; break;
    case WM_MEASUREITEM:
        child = handle_ ? GetDlgItem(handle_, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)->CtlID))
                        : nullptr;
        break;
    default: child = reinterpret_cast<HWND>(message.LParam); break;
    }
    TWinControl* target = FindControl(child);
    // A message with no control behind it, such as a WM_COMMAND with a zero LParam, or one naming
    // this control itself, gets default handling.
    if (target && target != this) {
        // The child receives the message renumbered by CN_BASE, so its handler can tell a
        // reflected notification from its own messages.
        message.Result = target->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
        return;
    }
    DefaultHandler(message);
}

// ---------------------------------------------------------------- painting

void TWinControl::PaintWindow(HDC dc)
{
    // The default procedure is asked to paint into the given context, passed in WParam.
    TMessage message{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
    DefaultHandler(message);
}

void TWinControl::PaintControls(HDC dc, TControl* first)
{
    // Painting starts from first when it is given. If first is not in the list, no child is
    // painted.
    auto it = first ? std::find(controls_.begin(), controls_.end(), first) : controls_.begin();
    for (; it != controls_.end(); ++it) {
        TControl* c = *it;
        if (dynamic_cast<TWinControl*>(c) || !c->Visible())
            continue;
        // Each child draws in its own coordinates: the origin moves to its top-left and clipping
        // is limited to its bounds. RestoreDC undoes both before the next child.
        int saved = SaveDC(dc);
        POINT origin{};
        GetViewportOrgEx(dc, &origin);
        SetViewportOrgEx(dc, origin.x + c->Left(), origin.y + c->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        RestoreDC(dc, saved);
    }
}

void TWinControl::PaintHandler(TMessage& message)
{
    PAINTSTRUCT ps{};
    auto dc = reinterpret_cast<HDC>(message.WParam);
    // A context in WParam means the caller is painting into its own context. Otherwise BeginPaint
    // provides one and EndPaint releases it.
    bool own = dc == nullptr;
    if (own)
        dc = BeginPaint(handle_, &ps);
    int saved = SaveDC(dc);
    // Opaque windowless children paint every pixel of their own: the window leaves them out.
    for (TControl* c : controls_)
        if (!dynamic_cast<TWinControl*>(c) && c->Visible() && c->ControlStyle().Contains(csOpaque))
            ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
    PaintWindow(dc);
    RestoreDC(dc, saved);
    // Children paint after the window, in list order, so they appear on top of it.
    PaintControls(dc, nullptr);
    if (own)
        EndPaint(handle_, &ps);
}

void TWinControl::Publish(TClassBuilder<TWinControl>& c)
{
    // The defaults given here are the values that are not written to a description.
    c.Property("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D).Default(true);
    c.Property("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
    c.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Stored(&TWinControl::IsTabStopStored);
    c.Property("OnEnter", &TWinControl::OnEnter, &TWinControl::SetOnEnter);
    c.Property("OnExit", &TWinControl::OnExit, &TWinControl::SetOnExit);
    c.Property("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown);
    c.Property("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress);
    c.Property("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp);
}

// ---------------------------------------------------------------------------------------
// TControlCanvas

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* v)
{
    if (v == control_)
        return;
    // Any context taken for the previous control is released before the canvas points at another
    // control.
    FreeHandle();
    control_ = v;
}

void TControlCanvas::FreeHandle()
{
    if (!dc_)
        return;
    HDC dc = dc_;
    // dc_ is cleared and the canvas leaves the registry before the release, and the canvas handle
    // is detached so it never holds a released context.
    dc_ = nullptr;
    auto& held = CanvasesWithContexts();
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    SetHandle(nullptr);
    ReleaseDC(window_, dc);
    window_ = nullptr;
}

void TControlCanvas::FreeWindowContexts(HWND window)
{
    // Canvases are collected first because FreeHandle erases from the registry vector that the
    // loop would otherwise be walking.
    std::vector<TControlCanvas*> doomed;
    for (TControlCanvas* canvas : CanvasesWithContexts())
        if (canvas->window_ == window)
            doomed.push_back(canvas);
    for (TControlCanvas* canvas : doomed)
        canvas->FreeHandle();
}

void TControlCanvas::CreateHandle()
{
    if (!control_)
        return;
    auto* w = dynamic_cast<TWinControl*>(control_);
    // A windowed control draws on its own window. A windowless one draws on its parent's window,
    // clipped to siblings, with the origin and clip moved so that (0,0) is its top-left corner.
    if (w) {
        window_ = w->Handle();
        dc_ = GetDC(window_);
    } else {
        // A windowless control with no parent gets no context, and the canvas handle stays as it
        // was.
        if (!control_->Parent())
            return;
        window_ = control_->Parent()->Handle();
        dc_ = GetDCEx(window_, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
        SetViewportOrgEx(dc_, control_->Left(), control_->Top(), nullptr);
        IntersectClipRect(dc_, 0, 0, control_->Width(), control_->Height());
    }
    if (dc_)
        CanvasesWithContexts().push_back(this);
    SetHandle(dc_);
}

// ---------------------------------------------------------------------------------------
// TGraphicControl / TCustomControl

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), canvas_(new TControlCanvas)
{
    canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& message)
{
    if (message.Msg != WM_PAINT || message.WParam == 0) {
        TControl::WndProc(message);
        return;
    }
    // The context lent by PaintControls is used for Paint and then detached without release,
    // because its owner releases it. Any context the canvas took itself is freed first.
    canvas_->Lock();
    canvas_->FreeHandle();
    canvas_->SetHandle(reinterpret_cast<HDC>(message.WParam));
    Paint();
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(new TControlCanvas)
{
    canvas_->SetControl(this);
    // csCustomPaint sends WM_PAINT through PaintHandler, which calls the PaintWindow below.
    controlState_.Include(csCustomPaint);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC dc)
{
    // Paint draws through the canvas on the context of the current paint. It is detached
    // afterwards, because PaintHandler owns that context.
    canvas_->Lock();
    canvas_->FreeHandle();
    canvas_->SetHandle(dc);
    Paint();
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
}
