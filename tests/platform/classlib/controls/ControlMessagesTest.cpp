// Control messages: font and colour propagation, mouse enter and leave, reflection of
// notifications, window recreation, windows bound to methods.
#include "tests/platform/classlib/controls/ControlsFixture.h"

#include "platform/rtl/Clock.h"

#include <functional>

namespace {

// Records the control messages it receives.
template <class Base>
class TRecorder : public Base {
public:
    // The owner frees the recorder along with its other components.
    explicit TRecorder(TComponent* owner) : Base(owner) {}
    // Entries in arrival order for this control only; Seen() reads and clears them.
    std::vector<std::string> seen;
    // Mouse enter and leave are logged with the control's name and then passed on to the base
    // class. CN_DRAWITEM and CN_COMMAND are logged and answered here without the base class.
    // CN_DRAWITEM's result of 7 is what lets a test see that a parent's WM_DRAWITEM reached this
    // child. CN_COMMAND logs HIWORD(WParam), the notification code.
    void WndProc(TMessage& message) override
    {
        switch (message.Msg) {
        case CM_MOUSEENTER: seen.push_back(std::string("enter ") + this->Name().c_str()); break;
        case CM_MOUSELEAVE: seen.push_back(std::string("leave ") + this->Name().c_str()); break;
        case CN_DRAWITEM: seen.push_back("CN_DRAWITEM"); message.Result = 7; return;
        case CN_COMMAND: seen.push_back("CN_COMMAND " + std::to_string(HIWORD(message.WParam))); return;
        default: break;
        }
        Base::WndProc(message);
    }
};

using TRecordingGraphic = TRecorder<TGraphicControl>;
using TRecordingPanel = TRecorder<TCustomControl>;

// Each test starts with a shown form holding a recording panel at (10,10) sized 120x80. Inside the
// panel sits a recording graphic control at (10,10) sized 40x20 in the panel's client area. Both
// are owned by the form, but the graphic's parent is the panel.
class ControlMessagesTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        form = new TForm(Application);
        form->SetBounds(50, 50, 300, 200);
        panel = new TRecordingPanel(form);
        panel->SetName("Panel");
        panel->SetParent(form);
        panel->SetBounds(10, 10, 120, 80);
        graphic = new TRecordingGraphic(form);
        graphic->SetName("Graphic");
        graphic->SetParent(panel);
        graphic->SetBounds(10, 10, 40, 20);
        // Showing the form and pumping once gives the windows their handles and clears pending
        // messages before any test injects input.
        form->Show();
        Application->ProcessMessages();
    }
    // Takes client coordinates of the given control, so tests can aim inside or outside a child
    // without screen arithmetic. Pumping afterwards lets enter and leave be dispatched before
    // Seen() is read.
    void MoveTo(TControl* control, int x, int y)
    {
        TPoint p = control->ClientToScreen(Point(x, y));
        UserInjectMouseMove(p.x, p.y);
        Application->ProcessMessages();
    }
    // Returns the panel's entries followed by the graphic's, so expected lists follow that order
    // rather than strict arrival order. Clearing both makes each check see only what happened
    // since the previous call.
    std::vector<std::string> Seen()
    {
        std::vector<std::string> all = panel->seen;
        all.insert(all.end(), graphic->seen.begin(), graphic->seen.end());
        panel->seen.clear();
        graphic->seen.clear();
        return all;
    }

    TForm* form = nullptr;
    TRecordingPanel* panel = nullptr;
    TRecordingGraphic* graphic = nullptr;
};

} // namespace

TEST_F(ControlMessagesTest, ParentFontChangesReachChildrenThatFollowTheirParent)
{
    // A label that sets its own font name stops following its parent, so it keeps its default
    // height when the form's font changes.
    auto* own = new TLabel(form);
    own->SetParent(panel);
    own->Font()->SetName("Arial");
    EXPECT_FALSE(own->ParentFont());
    // The change starts at the form and reaches the panel, then through the panel the graphic,
    // because both still follow their parent.
    form->Font()->SetHeight(-20);
    struct Case {
        TControl* control;
        int height;
        bool parentFont;
    };
    // The label keeps -11 while the others take -20; a control that set its own font is skipped
    // during propagation.
    for (const Case& c : {Case{panel, -20, true}, Case{graphic, -20, true}, Case{own, -11, false}}) {
        SCOPED_TRACE(c.control->ClassName().c_str());
        EXPECT_EQ(c.control->Font()->Height(), c.height);
        EXPECT_EQ(c.control->ParentFont(), c.parentFont);
    }
    // Following the parent again takes its font at once.
    own->SetParentFont(true);
    // Switching ParentFont back on copies the whole parent font, the name included, not only the
    // height.
    EXPECT_EQ(own->Font()->Height(), -20);
    EXPECT_EQ(own->Font()->Name(), form->Font()->Name());
}

TEST_F(ControlMessagesTest, ParentColorFollowsUntilTheControlGetsItsOwn)
{
    // Turned on explicitly so the graphic takes the panel's colour from then on.
    graphic->SetParentColor(true);
    panel->SetColor(clRed);
    EXPECT_EQ(graphic->Color(), clRed);
    EXPECT_TRUE(graphic->ParentColor());
    // Setting its own colour clears ParentColor, so the later lime on the panel no longer reaches
    // the graphic.
    graphic->SetColor(clBlue);
    EXPECT_FALSE(graphic->ParentColor());
    panel->SetColor(clLime);
    EXPECT_EQ(graphic->Color(), clBlue);
}

TEST_F(ControlMessagesTest, MouseEnterAndLeaveFollowTheMouseAcrossControls)
{
    // (100,60) lies in the panel but outside the graphic, which covers (10..50, 10..30), so only
    // the panel is entered.
    MoveTo(panel, 100, 60);
    EXPECT_EQ(Seen(), std::vector<std::string>({"enter Panel"}));
    MoveTo(graphic, 5, 5);
    // Moving onto the child counts as leaving the panel, even though the point is still inside the
    // panel's bounds.
    EXPECT_EQ(Seen(), std::vector<std::string>({"leave Panel", "enter Graphic"}));
    // (250,150) is on the form outside the panel's (10..130, 10..90). Only the graphic logs a
    // leave; the panel was already left and the form records nothing.
    MoveTo(form, 250, 150);
    EXPECT_EQ(Seen(), std::vector<std::string>({"leave Graphic"}));
    // A disabled windowless control is entered as well.
    graphic->SetEnabled(false);
    MoveTo(graphic, 5, 5);
    EXPECT_EQ(Seen(), std::vector<std::string>({"enter Graphic"}));
}

TEST_F(ControlMessagesTest, MouseEnterAndLeaveWhileAnotherWindowHoldsTheCapture)
{
    // With the form holding the capture, mouse messages go to the form. Enter and leave must still
    // be worked out from the position under the cursor.
    SetCapture(form->Handle());
    MoveTo(graphic, 5, 5);
    EXPECT_EQ(Seen(), std::vector<std::string>({"enter Graphic"}));
    MoveTo(form, 250, 150);
    EXPECT_EQ(Seen(), std::vector<std::string>({"leave Graphic"}));
    // Released so the capture does not carry into the next test.
    ReleaseCapture();
}

TEST_F(ControlMessagesTest, ParentsReflectNotificationsToTheChildTheyName)
{
    // A recording button on the panel; its window handle is what the parent uses to find the
    // reflection target.
    auto* child = new TRecorder<TButton>(form);
    child->SetParent(panel);
    HWND window = child->Handle();
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.hwndItem = window;
    // The panel looks up the control owning hwndItem and reflects the message to it as
    // CN_DRAWITEM. The child's result of 7 comes back as the panel's result.
    EXPECT_EQ(SendMessageA(panel->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), 7);
    // For WM_COMMAND the child is named by LParam. BN_CLICKED, which is 0, sits in the high word
    // and shows up as "CN_COMMAND 0".
    SendMessageA(panel->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(window));
    EXPECT_EQ(child->seen, std::vector<std::string>({"CN_DRAWITEM", "CN_COMMAND 0"}));
}

TEST_F(ControlMessagesTest, RecreatingAWindowKeepsChildrenTextAndState)
{
    auto* box = new TCheckBox(form);
    box->SetParent(panel);
    box->SetCaption("Anagrafica");
    box->SetChecked(true);
    HWND before = panel->Handle();
    // Recreating destroys and rebuilds the panel's window. The check box's window must be rebuilt
    // under the new one with its caption and check state kept.
    panel->RecreateWnd();
    // A different handle proves the window really was made again.
    EXPECT_NE(panel->Handle(), before);
    EXPECT_TRUE(IsChild(panel->Handle(), box->Handle()));
    char text[32] = {};
    GetWindowTextA(box->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "Anagrafica");
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// A canvas used outside painting keeps the context it took; a window destroyed (here made
// again) takes those contexts back, the windowless child's (taken from its parent's
// window) too, so the next drawing goes to the new window.
TEST_F(ControlMessagesTest, ACanvasHoldsNoContextOfADestroyedWindow)
{
    struct Case {
        const char* name;
        std::function<void()> destroy;
    };
    // Three ways for the panel's window to go away: the panel rebuilt, the whole form rebuilt, or
    // the window destroyed directly through the window system.
    const std::vector<Case> cases = {
        {"panel made again", [this] { panel->RecreateWnd(); }},
        {"form made again", [this] { form->RecreateWnd(); }},
        {"panel's window destroyed", [this] { DestroyWindow(panel->Handle()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading a pixel outside painting makes each canvas take a device context and keep it.
        panel->Canvas()->Pixels(0, 0);
        graphic->Canvas()->Pixels(0, 0);
        HWND old = panel->Handle();
        ASSERT_EQ(WindowFromDC(panel->Canvas()->Handle()), old);
        // The graphic has no window of its own, so its canvas draws through the panel's window.
        ASSERT_EQ(WindowFromDC(graphic->Canvas()->Handle()), old);
        c.destroy();
        // Pumping lets destruction and recreation messages be dispatched before the old handle is
        // checked.
        Application->ProcessMessages();
        EXPECT_FALSE(IsWindow(old));
        // Both canvases must now draw to the panel's current window, not hold a context of the one
        // that is gone.
        EXPECT_EQ(WindowFromDC(panel->Canvas()->Handle()), panel->Handle());
        EXPECT_EQ(WindowFromDC(graphic->Canvas()->Handle()), panel->Handle());
    }
}

// Frees the control its handlers belong to, from whichever comes first.
class TFreeingHandlers : public TObject {
public:
    // The three handlers differ only in signature so they can be bound to OnEnter, OnKeyDown and
    // OnKeyPress; each frees the control.
    void Enter(TObject*) { End(); }
    void KeyDown(TObject*, WORD&, TShiftState) { End(); }
    void KeyPress(TObject*, char&) { End(); }
    // Clearing doomed after the delete means a second call deletes nothing, since deleting a null
    // pointer does nothing.
    void End()
    {
        delete doomed;
        doomed = nullptr;
    }
    TControl* doomed = nullptr;
};

// A control freed by its own OnEnter, OnKeyDown or OnKeyPress: the focus change and the
// key go no further, and nothing of the control is touched again (the sanitizer build
// checks that); the form goes on.
TEST_F(ControlMessagesTest, AControlFreedByItsFocusOrKeyHandler)
{
    // One fresh edit per handler; each pass frees its edit, so nothing carries over between
    // passes.
    for (const char* handler : {"OnEnter", "OnKeyDown", "OnKeyPress"}) {
        SCOPED_TRACE(handler);
        auto* edit = new TEdit(form);
        edit->SetParent(panel);
        // Lives on the stack for one pass; doomed being null at the end proves its handler ran.
        TFreeingHandlers freer;
        freer.doomed = edit;
        const std::string name = handler;
        if (name == "OnEnter") {
            // Bound before focusing, so the focus change itself is what frees the control.
            edit->SetOnEnter(TNotifyEvent(&freer, &TFreeingHandlers::Enter));
            edit->SetFocus();
        } else {
            // Focused before the key handler is bound, so the edit holds the focus when the key
            // arrives.
            edit->SetFocus();
            if (name == "OnKeyDown")
                edit->SetOnKeyDown(TKeyEvent(&freer, &TFreeingHandlers::KeyDown));
            else
                edit->SetOnKeyPress(TKeyPressEvent(&freer, &TFreeingHandlers::KeyPress));
            // Taken before sending, because the edit is freed while the message is being handled.
            const HWND window = edit->Handle();
            // WM_KEYDOWN reaches OnKeyDown and WM_CHAR reaches OnKeyPress; both carry 'a'.
            SendMessageA(window, name == "OnKeyDown" ? WM_KEYDOWN : WM_CHAR, 'a', 0);
        }
        Application->ProcessMessages();
        EXPECT_EQ(freer.doomed, nullptr);
        // The form must not keep the freed edit as its active control. The window system may hand
        // the focus to the panel instead.
        EXPECT_EQ(form->ActiveControl() == nullptr || form->ActiveControl() == panel, true);
        // The form still accepts a focus change after one of its controls freed itself
        // mid-message.
        panel->SetFocus();
        EXPECT_EQ(form->ActiveControl(), panel);
    }
}

TEST_F(ControlMessagesTest, FreeingAControlTakesItOutOfItsParentAndForm)
{
    auto* edit = new TEdit(form);
    edit->SetParent(panel);
    edit->SetFocus();
    EXPECT_EQ(form->ActiveControl(), edit);
    HWND window = edit->Handle();
    // Freeing destroys the edit's window and removes it from the panel and from the form's focus.
    edit->Free();
    EXPECT_FALSE(IsWindow(window));
    // The form forgets the freed control (the window system may pass the focus on).
    EXPECT_TRUE(form->ActiveControl() == nullptr || form->ActiveControl() == panel);
    // Only the graphic is left among the panel's controls.
    EXPECT_EQ(panel->ControlCount(), 1);
    // Freeing a parent frees the controls it contains.
    panel->Free();
    // The form owned the panel and the graphic; the graphic is freed with the panel that contains
    // it, so the form owns nothing afterwards.
    EXPECT_EQ(form->ComponentCount(), 0);
}

namespace {

struct MethodTarget : TObject {
    std::vector<UINT> seen;
    // Records the message and answers 42, which the test reads back as the send's result.
    void Handle(TMessage& message)
    {
        seen.push_back(message.Msg);
        message.Result = 42;
    }
    // Only WM_USER + 1 is marked handled; every message the hook sees is still recorded.
    void Hook(TMessage& message, bool& handled)
    {
        seen.push_back(message.Msg);
        handled = message.Msg == WM_USER + 1;
    }
};

} // namespace

TEST_F(ControlsTest, WindowsAndProceduresBoundToMethods)
{
    MethodTarget target;
    // A window whose messages all go to the bound method.
    HWND window = AllocateHWnd(TWndMethod(&target, &MethodTarget::Handle));
    EXPECT_EQ(SendMessageA(window, WM_USER + 5, 0, 0), 42);
    // A plain window procedure that calls the same method. It is called directly with a null
    // window, so no real window is involved.
    WNDPROC procedure = MakeObjectInstance(TWndMethod(&target, &MethodTarget::Handle));
    EXPECT_EQ(CallWindowProcA(procedure, nullptr, WM_USER + 6, 0, 0), 42);
    FreeObjectInstance(procedure);
    DeallocateHWnd(window);
    EXPECT_FALSE(IsWindow(window));
    // Each path delivered exactly one message, in call order.
    EXPECT_EQ(target.seen, std::vector<UINT>({WM_USER + 5, WM_USER + 6}));
}

TEST_F(ControlsTest, MainWindowHooksAreFoundByMethodIdentity)
{
    MethodTarget target;
    HWND window = Application->Handle();
    TApplication::TWindowHook hook(&target, &MethodTarget::Hook);
    Application->HookMainWindow(hook);
    SendMessageA(window, WM_USER + 1, 0, 0);
    // Removed through a new TWindowHook built from the same object and method. Removal must find
    // hooks by that pair, not by the instance that was added.
    Application->UnhookMainWindow(TApplication::TWindowHook(&target, &MethodTarget::Hook));
    // After unhooking, this second message must not reach the target.
    SendMessageA(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(target.seen, std::vector<UINT>({WM_USER + 1}));
}

TEST_F(ControlsTest, ApplicationTitleNamesItsWindow)
{
    Application->SetTitle("ProceduraImportazione");
    char text[64] = {};
    GetWindowTextA(Application->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "ProceduraImportazione");
}

TEST_F(ControlsTest, MessageBoxesAndExceptionsGoThroughTheWindowSystemsBox)
{
    std::vector<MessageBoxRequest> requests;
    // The responder stands in for the window system's message box; it records each request and
    // answers OK.
    UserSetMessageBoxResponder([&](const MessageBoxRequest& r) {
        requests.push_back(r);
        return IDOK;
    });
    Application->SetTitle("Upgrade");
    EXPECT_EQ(Application->MessageBox("Procedura completa", "Procedura di importazione", 0), IDOK);
    // A shown exception uses the application title as caption and a stop icon with OK. A period is
    // appended to its message.
    Application->ShowException(Exception("Table does not exist"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].text, "Procedura completa");
    EXPECT_EQ(requests[0].caption, "Procedura di importazione");
    EXPECT_EQ(requests[0].type, 0u);
    EXPECT_EQ(requests[1].text, "Table does not exist.");
    EXPECT_EQ(requests[1].caption, "Upgrade");
    EXPECT_EQ(requests[1].type, MB_OK | MB_ICONSTOP);
}

TEST_F(ControlsTest, MessageDialogsAnswerTheChosenButton)
{
    std::vector<int> offered;
    AnsiString caption;
    // Replaces the real dialog. It receives the buttons as modal results and the caption chosen
    // for the dialog type, and answers "No".
    SetMessageResponder([&](const AnsiString&, const AnsiString& c, const std::vector<int>& results) {
        offered = results;
        caption = c;
        return mrNo;
    });
    EXPECT_EQ(MessageDlg("Continuare?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0), mrNo);
    EXPECT_EQ(offered, std::vector<int>({mrYes, mrNo, mrCancel}));
    // mtConfirmation gives the caption "Confirm".
    EXPECT_EQ(caption, "Confirm");
    // Cleared so the next MessageDlg builds the real dialog.
    SetMessageResponder(nullptr);
    // The real dialog: Enter presses its first button.
    struct Presser : TObject {
        int calls = 0;
        // Presses Enter on the first idle only; without the counter every idle would inject
        // another keystroke.
        void Idle(TObject*, bool&)
        {
            if (calls++ == 0)
                UserInjectKeyStroke(VK_RETURN);
        }
    } presser;
    Application->SetOnIdle(TIdleEvent(&presser, &Presser::Idle));
    // Enter presses Yes, the first of the two buttons.
    EXPECT_EQ(MessageDlg("Sovrascrivere?", mtWarning, {mbYes, mbNo}, 0), mrYes);
    // Reset so the idle handler does not outlive the stack object it is bound to.
    Application->SetOnIdle(TIdleEvent());
}

TEST_F(ControlsTest, OpenDialogPassesItsSettingsAndTakesTheChosenFile)
{
    TOwned<TOpenDialog> dialog(new TOpenDialog(nullptr));
    dialog->SetFileName("*.mdb");
    dialog->SetFilter("mdb|*.mdb");
    dialog->SetInitialDir("C:\\dati");
    std::string filter, file, dir;
    UserSetOpenFileResponder([&](const OPENFILENAMEA& ofn) -> std::optional<AnsiString> {
        // The filter holds embedded NULs, so exactly 12 bytes are copied rather than stopping at
        // the first NUL.
        filter.assign(ofn.lpstrFilter, 12);
        file = ofn.lpstrFile;
        dir = ofn.lpstrInitialDir;
        return AnsiString("C:\\dati\\dbVendaroBase4.mdb");
    });
    ASSERT_TRUE(dialog->Execute());
    // The '|' separator becomes a NUL: "mdb", NUL, "*.mdb", then three NULs.
    EXPECT_EQ(filter, std::string("mdb\0*.mdb\0\0", 12));
    EXPECT_EQ(file, "*.mdb");
    EXPECT_EQ(dir, "C:\\dati");
    EXPECT_EQ(dialog->FileName(), "C:\\dati\\dbVendaroBase4.mdb");
    // A null result stands for a cancelled dialog.
    UserSetOpenFileResponder([](const OPENFILENAMEA&) -> std::optional<AnsiString> { return std::nullopt; });
    EXPECT_FALSE(dialog->Execute());
    // A cancelled dialog leaves the file name from the last accepted choice.
    EXPECT_EQ(dialog->FileName(), "C:\\dati\\dbVendaroBase4.mdb");
}

TEST_F(ControlMessagesTest, AHintShowsAfterTheMouseRestsAndHidesWhenItLeaves)
{
    TFakeClock clock(0.0, 1000);
    TClockOverride useClock(clock);
    graphic->SetHint("Avvia l'importazione");
    graphic->SetShowHint(true);
    MoveTo(graphic, 5, 5);
    // No hint right after the mouse arrives; the hint waits for the pause.
    EXPECT_EQ(Application->HintWindow(), nullptr);
    // Advancing the clock past HintPause and pumping lets the pending hint show.
    clock.Advance(Application->HintPause() + 10);
    Application->ProcessMessages();
    THintWindow* hint = Application->HintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsShown());
    EXPECT_EQ(hint->Caption(), "Avvia l'importazione");
    TPoint cursor{};
    GetCursorPos(&cursor);
    // The hint is placed 20 pixels below the cursor.
    EXPECT_EQ(hint->Top(), cursor.y + 20);
    MoveTo(form, 250, 150);
    EXPECT_FALSE(hint->IsShown());
    // A control without ShowHint shows none.
    panel->SetHint("Pannello");
    MoveTo(panel, 100, 60);
    clock.Advance(Application->HintPause() + 10);
    Application->ProcessMessages();
    EXPECT_FALSE(hint->IsShown());
}

TEST_F(ControlMessagesTest, AnchoredChildrenFollowTheEdgesTheyAreAnchoredTo)
{
    struct Case {
        TAnchors anchors;
        TRect after;
    };
    // The panel grows by 30 wide and 10 high, and each button starts at (10,40) sized 30x20.
    // Anchored right and bottom it moves by 30 and 10 to (40,50). Anchored on both sides it
    // stretches instead: width 60 or height 30.
    const Case cases[] = {
        {{akLeft, akTop}, Bounds(10, 40, 30, 20)},
        {{akRight, akBottom}, Bounds(40, 50, 30, 20)},
        {{akLeft, akRight, akTop}, Bounds(10, 40, 60, 20)},
        {{akLeft, akTop, akBottom}, Bounds(10, 40, 30, 30)},
    };
    std::vector<TButton*> buttons;
    for (const Case& c : cases) {
        auto* b = new TButton(form);
        b->SetParent(panel);
        b->SetBounds(10, 40, 30, 20);
        b->SetAnchors(c.anchors);
        buttons.push_back(b);
    }
    // Only the size changes, so every difference in the buttons comes from anchoring.
    panel->SetBounds(panel->Left(), panel->Top(), panel->Width() + 30, panel->Height() + 10);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->BoundsRect().left, cases[i].after.left);
        EXPECT_EQ(buttons[i]->BoundsRect().top, cases[i].after.top);
        EXPECT_EQ(buttons[i]->BoundsRect().right, cases[i].after.right);
        EXPECT_EQ(buttons[i]->BoundsRect().bottom, cases[i].after.bottom);
    }
}

namespace {

struct ExceptionCatcher : TObject {
    std::vector<std::string> seen;
    void Caught(TObject*, Exception& e) { seen.push_back(e.Message().c_str()); }
};

} // namespace

TEST_F(ControlsTest, HandleExceptionPassesTheExceptionInFlightToOnException)
{
    ExceptionCatcher catcher;
    Application->SetOnException(TExceptionEvent(&catcher, &ExceptionCatcher::Caught));
    // With no exception in flight the handler is not called, so only the two caught below are
    // recorded.
    Application->HandleException(Application);  // nothing in flight: nothing happens
    try {
        throw EInvalidOperation("Errore o duplicazione dati");
    } catch (...) {
        Application->HandleException(Application);
    }
    try {
        // A thrown value that is not an Exception reaches OnException as "Unknown exception".
        throw 42;
    } catch (...) {
        Application->HandleException(Application);
    }
    EXPECT_EQ(catcher.seen, std::vector<std::string>({"Errore o duplicazione dati", "Unknown exception"}));
    // Reset so the handler does not outlive the catcher on the stack.
    Application->SetOnException(TExceptionEvent());
}

namespace {

// Sits in front of a control's window procedure and notes the icons it is given.
struct IconSpy : TObject {
    TControl* control = nullptr;
    // The window method that was in place before; every message is passed on to it so the form
    // keeps working.
    TWndMethod original;
    std::vector<LPARAM> icons;
    // Notes WM_SETICON's LParam, then passes every message on unchanged.
    void Spy(TMessage& message)
    {
        if (message.Msg == WM_SETICON)
            icons.push_back(message.LParam);
        original(message);
    }
};

} // namespace

TEST_F(ControlMessagesTest, AFormsIconGoesToItsWindowAndWindowProcCanBeReplaced)
{
    IconSpy spy;
    // Saved first so it can be chained to and restored at the end.
    spy.original = form->WindowProc();
    form->SetWindowProc(TWndMethod(&spy, &IconSpy::Spy));
    // A 16x16 icon is built from a monochrome mask and a 32-bit colour bitmap.
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    HBITMAP color = CreateBitmap(16, 16, 1, 32, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    ASSERT_NE(icon, nullptr);
    // Setting the icon sends exactly one WM_SETICON to the form's window, carrying the icon's
    // handle.
    form->Icon()->SetHandle(icon);
    ASSERT_EQ(spy.icons.size(), 1u);
    EXPECT_EQ(spy.icons[0], reinterpret_cast<LPARAM>(form->Icon()->Handle()));
    // The original window method is put back before the form is torn down.
    form->SetWindowProc(spy.original);
}

TEST_F(ControlMessagesTest, ControlsFindTheirFormAndWindowsTheirControl)
{
    // The graphic reaches the form through the panel, its parent, even though it has no window of
    // its own.
    EXPECT_EQ(GetParentForm(graphic), form);
    EXPECT_EQ(ValidParentForm(panel), form);
    EXPECT_EQ(FindControl(panel->Handle()), panel);
    // The application window belongs to no control.
    EXPECT_EQ(FindControl(Application->Handle()), nullptr);
    TOwned<TLabel> loose(new TLabel(nullptr));
    loose->SetName("Loose");
    EXPECT_EQ(GetParentForm(loose.get()), nullptr);
    try {
        ValidParentForm(loose.get());
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        // The message names the control, which is why the label is given a name first.
        EXPECT_EQ(e.Message(), "Control 'Loose' has no parent window");
    }
}

TEST_F(ControlsTest, MDIChildFormsLiveInTheFramesClientWindow)
{
    TForm* frame = nullptr;
    // Created through the application, so this frame is the main form.
    Application->CreateForm(frame);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 400, 300);
    frame->Show();
    Application->ProcessMessages();
    // An MDI frame keeps its children in a separate client window inside the frame.
    HWND client = frame->ClientHandle();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GetParent(client), frame->Handle());
    TForm* child = new TForm(Application);
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 150, 100);
    child->Show();
    Application->ProcessMessages();
    // The child's window is placed in the frame's client window, not in the frame itself.
    EXPECT_EQ(GetParent(child->Handle()), client);
    EXPECT_EQ(frame->MDIChildCount(), 1);
    EXPECT_EQ(frame->MDIChildren(0), child);
    // Without an MDI frame as main form there is nowhere to put a child.
    TForm* orphan = new TForm(nullptr);
    // With the main form no longer an MDI frame, an MDI child has nowhere to go and Show throws.
    frame->SetFormStyle(fsNormal);
    orphan->SetFormStyle(fsMDIChild);
    EXPECT_THROW(orphan->Show(), EInvalidOperation);
    // Freed by hand because it has no owner.
    orphan->Free();
}

namespace {

// Snaps its width to a multiple of 25 whenever it is resized, from its own WM_SIZE.
class TSnappingPanel : public TCustomControl {
public:
    explicit TSnappingPanel(TComponent* owner) : TCustomControl(owner) {}
    std::vector<int> widthsAtSize;
    // The base class runs first so Width() already reflects the new size. A width of 110 snaps to
    // 110 / 25 * 25 = 100. That SetBounds sends a second WM_SIZE, which sees 100 and stops, since
    // 100 is a multiple of 25.
    void WndProc(TMessage& message) override
    {
        TCustomControl::WndProc(message);
        if (message.Msg != WM_SIZE) return;
        widthsAtSize.push_back(Width());
        if (Width() % 25 != 0) SetBounds(Left(), Top(), Width() / 25 * 25, Height());
    }
};

} // namespace

TEST_F(ControlMessagesTest, AControlResizedFromItsOwnSizeMessageKeepsThatSize)
{
    auto* snapping = new TSnappingPanel(form);
    snapping->SetParent(form);
    snapping->SetBounds(0, 0, 50, 20);
    // Creating the handle here makes WM_SIZE arrive for the later resize.
    snapping->HandleNeeded();
    // Clears the sizes seen during creation.
    snapping->widthsAtSize.clear();
    snapping->SetBounds(0, 0, 110, 20);
    EXPECT_EQ(snapping->Width(), 100);
    // WM_SIZE finds the bounds already taken.
    EXPECT_EQ(snapping->widthsAtSize, (std::vector<int>{110, 100}));
    RECT r{};
    GetWindowRect(snapping->Handle(), &r);
    // The window itself ends at 100 wide, not only the control's recorded width.
    EXPECT_EQ(r.right - r.left, 100);
}
