/*
 * Tests a component that subclasses its owner form's window procedure. Hooks chain newest-first in
 * front of the form, can be unhooked in any order, and come off when the window is destroyed or
 * the form is freed. A shared log records each probe, destroy, ncdestroy and theme-change message
 * as it passes a hook or the form, and each test compares that log with an expected order. The
 * fixture resets the window system and class-library state around every test and keeps the form's
 * procedure from before any hook, so tests can check it comes back exactly. Later tests cover
 * running out of object instances, design state, MDI client windows, the application-window hook
 * and the theme manager built on the same component.
 */
#include "obl/core/app/OBLWndProcComponent.h"
#include "obl/core/app/OBLXPThemeManager.h"

#include "platform/classlib/Forms.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/User.h"
#include "platform/win/user/UserTesting.h"
#include "tests/support/WindowProcedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A private message that nothing else handles, so its log entries show exactly which procedures
// one message passed through.
constexpr UINT kProbe = WM_USER + 1;
// Put in WParam by a test so TLogForm can tell a hand-sent WM_CREATE from the one the window
// system sends while making the window.
constexpr WPARAM kFakeCreate = 0x0B1;

// A function-local static, so it exists before first use. SetUp empties it, and Probe empties it
// again before each send.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// Maps the four messages the tests check to "who message" text, e.g. Note("a", WM_DESTROY) gives
// "a destroy". Every other message gives an empty string, which Record drops, so the many messages
// the window system sends along the way never reach the log.
std::string Note(const char* who, UINT msg)
{
    switch (msg) {
    case kProbe: return std::string(who) + " probe";
    case WM_DESTROY: return std::string(who) + " destroy";
    case WM_NCDESTROY: return std::string(who) + " ncdestroy";
    case WM_THEMECHANGED: return std::string(who) + " themechanged";
    default: return std::string();
    }
}

void Record(const char* who, UINT msg)
{
    const std::string note = Note(who, msg);
    if (!note.empty()) Log().push_back(note);
}

class TLogForm : public TForm {
public:
    explicit TLogForm(TComponent* owner) : TForm(owner) {}
    // It logs before calling TForm::WndProc, so the form's entry always follows the entry of every
    // hook that passed the message on.
    void WndProc(TMessage& m) override
    {
        // A creation message sent by a test is not a real creation.
        if (m.Msg == WM_CREATE && m.WParam == kFakeCreate) {
            // It returns without calling TForm::WndProc, so the fake creation runs none of the
            // form's real creation handling.
            Log().push_back("form create");
            return;
        }
        Record("form", m.Msg);
        TForm::WndProc(m);
    }
};

class TLogHook : public TOBLWndProcComponent {
public:
    TLogHook(TComponent* owner, const char* name) : TOBLWndProcComponent(owner), name_(name) {}
    using TOBLWndProcComponent::OwnerDestroying;

protected:
    // It logs under its own name and then calls the base, which passes the message down the chain.
    // So the log lists hooks outermost first, then the form.
    void WndProc(TMessage& m) override
    {
        Record(name_, m.Msg);
        TOBLWndProcComponent::WndProc(m);
    }
    // Reached only for the application's window when HandleApp is set. It logs as "app" whatever
    // the hook's name is.
    bool AppWndProc(TMessage& m) override
    {
        Record("app", m.Msg);
        return false;
    }

private:
    // Not owned; every caller passes a string literal.
    const char* name_;
};

class OBLWndProcComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Teardown undoes these three steps in reverse order.
        UserResetWindowSystem();
        ResetControlsState();
        FormsInitialization();
        Log().clear();
    }
    void TearDown() override
    {
        FormsFinalization();
        ResetControlsState();
        UserResetWindowSystem();
    }

    // The application's main form as an MDI frame, which MDI children need.
    static TForm* MakeMainMdiFrame()
    {
        TForm* frame = nullptr;
        Application->CreateForm(TForm::StaticClass(), &frame);
        frame->SetFormStyle(fsMDIForm);
        frame->HandleNeeded();
        return frame;
    }

    TLogForm* MakeForm(TFormStyle style = fsNormal)
    {
        auto* form = new TLogForm(Application);
        form->SetFormStyle(style);
        form->HandleNeeded();
        // Read after the handle exists but before any hook, so comparing Current(form) with it
        // shows whether every hook has been taken off.
        original = reinterpret_cast<WNDPROC>(GetWindowLongA(form->Handle(), GWL_WNDPROC));
        return form;
    }

    // A component streamed with its form hooks when loading ends.
    static TLogHook* Hook(TComponent* owner, const char* name)
    {
        auto* hook = new TLogHook(owner, name);
        // Hooking happens in Loaded. A hook that has only been constructed is not on the window
        // yet.
        hook->Loaded();
        return hook;
    }

    // SendMessageA is synchronous, so the copy returned holds exactly the entries for this one
    // message.
    static std::vector<std::string> Probe(TWinControl* form)
    {
        Log().clear();
        SendMessageA(form->Handle(), kProbe, 0, 0);
        return Log();
    }

    WNDPROC Current(TWinControl* form) { return reinterpret_cast<WNDPROC>(GetWindowLongA(form->Handle(), GWL_WNDPROC)); }

    WNDPROC original = nullptr;
    using Notes = std::vector<std::string>;
};

// a is hooked first and b second, so b is outermost. Taking them off from the top down leaves the
// form's original procedure. Enabling again hooks again, and SilentRemove both unhooks and clears
// Enabled.
TEST_F(OBLWndProcComponentTest, HooksChainAndUnhookInReverseOrder)
{
    TLogForm* form = MakeForm();
    TLogHook* a = Hook(form, "a");
    TLogHook* b = Hook(form, "b");
    EXPECT_TRUE(a->Hooked());
    EXPECT_TRUE(b->Hooked());
    EXPECT_EQ(Probe(form), (Notes{"b probe", "a probe", "form probe"}));
    b->SetEnabled(false);
    EXPECT_FALSE(b->Hooked());
    EXPECT_EQ(Probe(form), (Notes{"a probe", "form probe"}));
    a->SetEnabled(false);
    // With b then a removed from the top, no trace of either is left on the window.
    EXPECT_EQ(Current(form), original);
    EXPECT_EQ(Probe(form), (Notes{"form probe"}));
    // Enabled again at run time: hooked again.
    a->SetEnabled(true);
    EXPECT_TRUE(a->Hooked());
    EXPECT_EQ(Probe(form), (Notes{"a probe", "form probe"}));
    a->SilentRemove();
    EXPECT_FALSE(a->Enabled());
    EXPECT_EQ(Current(form), original);
    form->Free();
}

// Unhooking a while b still sits above it cannot put the window procedure back, because b passes
// messages on to what was a's procedure. So a stops logging but stays in the chain as a
// pass-through, even after both components are freed.
TEST_F(OBLWndProcComponentTest, UnhookingUnderAnotherHookLeavesAPassThrough)
{
    TLogForm* form = MakeForm();
    TLogHook* a = Hook(form, "a");
    TLogHook* b = Hook(form, "b");
    a->SetEnabled(false);
    EXPECT_FALSE(a->Hooked());
    EXPECT_EQ(Probe(form), (Notes{"b probe", "form probe"}));
    a->Free();
    EXPECT_EQ(Probe(form), (Notes{"b probe", "form probe"}));
    b->Free();
    EXPECT_EQ(Probe(form), (Notes{"form probe"}));
    // The pass-through stays in the chain up to the window's last message.
    Log().clear();
    // WM_DESTROY and WM_NCDESTROY still reach the form through whatever b and a left behind.
    DestroyWindow(form->Handle());
    EXPECT_EQ(Log(), (Notes{"form destroy", "form ncdestroy"}));
    EXPECT_FALSE(form->HandleAllocated());
    form->Free();
}

TEST_F(OBLWndProcComponentTest, WindowDestructionReachesTheFormAndUnhooks)
{
    TForm* frame = MakeMainMdiFrame();
    // An fsMDIChild form needs the MDI frame made just before this loop as the main form.
    for (TFormStyle style : {fsNormal, fsMDIChild}) {
        SCOPED_TRACE(int(style));
        TLogForm* form = MakeForm(style);
        TLogHook* a = Hook(form, "a");
        TLogHook* b = Hook(form, "b");
        Log().clear();
        DestroyWindow(form->Handle());
        // Both styles pass WM_DESTROY through b, then a, then the form. An MDI child's hooks are
        // already off before WM_NCDESTROY, so only the form logs it. A normal form's hooks see
        // WM_NCDESTROY too.
        if (style == fsMDIChild) {
            // Unhooked at WM_DESTROY, which still reaches the form.
            EXPECT_EQ(Log(), (Notes{"b destroy", "a destroy", "form destroy", "form ncdestroy"}));
        } else {
            EXPECT_EQ(Log(), (Notes{"b destroy", "a destroy", "form destroy", "b ncdestroy", "a ncdestroy",
                                    "form ncdestroy"}));
        }
        EXPECT_FALSE(a->Hooked());
        EXPECT_FALSE(b->Hooked());
        EXPECT_FALSE(form->HandleAllocated());
        // The form makes a new window; the components stay off it until enabled again.
        EXPECT_EQ(Probe(form), (Notes{"form probe"}));
        // Hooks do not move onto the new window by themselves. Turning Enabled off and on again is
        // what puts a back.
        a->SetEnabled(false);
        a->SetEnabled(true);
        EXPECT_EQ(Probe(form), (Notes{"a probe", "form probe"}));
        form->Free();
    }
    frame->Free();
}

// The hooks stay on the window to its last message, but once the form is being freed
// they only pass its messages on: no component's own handling sees a form that is coming
// apart (with the form's C++ parts already gone, a descendant's WndProc would reach them).
TEST_F(OBLWndProcComponentTest, FreeingOrDeletingTheFormWithHooksInPlace)
{
    // The form is ended both ways, with Free and with delete.
    for (const bool freed : {true, false}) {
        SCOPED_TRACE(freed ? "Free" : "delete");
        TLogForm* form = MakeForm();
        Hook(form, "a");
        Hook(form, "b");
        EXPECT_EQ(Probe(form), (Notes{"b probe", "a probe", "form probe"}));
        Log().clear();
        if (freed)
            form->Free();
        else
            delete form;
        // Not even the form's own WM_DESTROY is logged. TLogForm's override is no longer reached
        // while the form is being destroyed, and the hooks only pass messages on.
        EXPECT_EQ(Log(), Notes{});
    }
}

// Far more forms than there are object instances, each with a hook under a plain
// subclass, ended in every way: each window's end gives the hook's instance back.
TEST_F(OBLWndProcComponentTest, AHookUnderAPlainSubclassGoesWithTheWindow)
{
    // The count of unused instances. Running three times that many rounds would run out if any
    // round failed to give its instance back.
    const int available = FreeObjectInstances();
    for (int round = 0; round < 3 * available; ++round) {
        TLogForm* form = MakeForm();
        TLogHook* hook = Hook(form, "a");
        ASSERT_TRUE(hook->Hooked()) << round;
        // Puts a further subclass above the hook, so the hook is no longer outermost and cannot
        // simply write its previous procedure back.
        SubclassPlainly(form->Handle());
        // round % 3 picks how the form ends: 0 deletes it, 1 frees it, 2 destroys the window first
        // and then frees the hook and the form separately.
        switch (round % 3) {
        case 0: delete form; break;
        case 1: form->Free(); break;
        case 2:
            DestroyWindow(form->Handle());
            EXPECT_FALSE(hook->Hooked());
            hook->Free();
            form->Free();
            break;
        }
        EXPECT_EQ(FreeObjectInstances(), available) << round;
    }
    EXPECT_TRUE(PlainPrevious().empty());
}

// With no object instance left, hooking raises and leaves the window as it was.
TEST_F(OBLWndProcComponentTest, AHookThatCannotBeMadeIsReported)
{
    TLogForm* form = MakeForm();
    // Claims every free object instance, so the hook's Loaded has none to use. GiveObjectInstances
    // returns them below.
    const std::vector<WNDPROC> taken = TakeObjectInstances();
    auto* hook = new TLogHook(form, "a");
    try {
        hook->Loaded();
        ADD_FAILURE() << "hooking without a free object instance did not raise";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Out of object instances");
    }
    EXPECT_FALSE(hook->Hooked());
    // The failed hook left the window procedure untouched.
    EXPECT_EQ(Current(form), original);
    EXPECT_EQ(Probe(form), (Notes{"form probe"}));
    GiveObjectInstances(taken);
    // Once instances are free again, turning Enabled off and on hooks normally, so the failure
    // leaves nothing stuck.
    hook->SetEnabled(false);
    hook->SetEnabled(true);
    EXPECT_TRUE(hook->Hooked());
    form->Free();
}

TEST_F(OBLWndProcComponentTest, WithoutOwnerNothingIsHooked)
{
    // With no owner there is no window handle, so Loaded, NewWndProc and Hooked all find nothing
    // to work on. RestoreWndProc still answers true.
    TLogHook hook(nullptr, "a");
    hook.Loaded();
    EXPECT_EQ(hook.GetOwnerHandle(), nullptr);
    EXPECT_FALSE(hook.NewWndProc());
    EXPECT_FALSE(hook.Hooked());
    EXPECT_FALSE(hook.ValidOwner());
    EXPECT_TRUE(hook.RestoreWndProc());
}

TEST_F(OBLWndProcComponentTest, DesignStateFollowsDesignEnabled)
{
    TLogForm* form = MakeForm();
    auto* hook = new TLogHook(form, "a");
    // In design state, neither Loaded nor toggling Enabled hooks. Only SetDesignEnabled(true)
    // does, and SetDesignEnabled(false) unhooks back to the original procedure.
    hook->SetDesigning(true);
    hook->Loaded();
    EXPECT_FALSE(hook->Hooked());
    hook->SetEnabled(false);
    hook->SetEnabled(true);
    EXPECT_FALSE(hook->Hooked());
    hook->SetDesignEnabled(true);
    EXPECT_TRUE(hook->Hooked());
    hook->SetDesignEnabled(false);
    EXPECT_FALSE(hook->Hooked());
    EXPECT_EQ(Current(form), original);
    form->Free();
}

TEST_F(OBLWndProcComponentTest, HandleAppIsTakenOnlyInDesignOrWhileLoading)
{
    TLogHook hook(nullptr, "a");
    // At run time the setting is ignored. It only takes effect once the component is in design
    // state.
    hook.SetHandleApp(true);
    EXPECT_FALSE(hook.HandleApp());
    hook.SetDesigning(true);
    hook.SetHandleApp(true);
    EXPECT_TRUE(hook.HandleApp());
}

// For an MDI frame, the owner handle is the MDI client window, not the frame's own window, until
// SetHookFormWindow(true) switches it.
TEST_F(OBLWndProcComponentTest, MdiFrameHooksItsClientWindowUnlessTold)
{
    TLogForm* form = new TLogForm(Application);
    form->SetFormStyle(fsMDIForm);
    auto* hook = new TLogHook(form, "a");
    // No window yet: nothing to hook.
    EXPECT_EQ(hook->GetOwnerHandle(), nullptr);
    form->HandleNeeded();
    // The client window exists only once the frame's handle has been made; before that,
    // GetOwnerHandle answered nullptr.
    HWND client = form->ClientHandle();
    ASSERT_NE(client, nullptr);
    ASSERT_NE(client, form->Handle());
    EXPECT_EQ(hook->GetOwnerHandle(), client);
    hook->Loaded();
    Log().clear();
    SendMessageA(client, kProbe, 0, 0);
    // The hook sits on the client window, so a probe sent to the client logs only a, and a probe
    // sent to the frame logs only the form.
    EXPECT_EQ(Log(), (Notes{"a probe"}));
    EXPECT_EQ(Probe(form), (Notes{"form probe"}));
    // The hook is disabled first, so it comes off the client window before the target changes.
    // Enabling it again then hooks the frame's own window.
    hook->SetEnabled(false);
    hook->SetHookFormWindow(true);
    EXPECT_EQ(hook->GetOwnerHandle(), form->Handle());
    hook->SetEnabled(true);
    EXPECT_EQ(Probe(form), (Notes{"a probe", "form probe"}));
    form->Free();
}

// The application's theme operations, recorded.
struct AppThemes {
    // Static, because the captureless lambdas given as hooks can only read state that is not
    // captured.
    static inline bool use = false;
    static inline std::vector<std::string> calls;
    AppThemes(bool on)
    {
        use = on;
        calls.clear();
        TOBLApplicationThemeHooks hooks;
        hooks.UseXPThemes = [] { return use; };
        hooks.InitXPSupport = [] { calls.push_back("init"); };
        hooks.SetXPThemeSupport = [](bool v) { calls.push_back(v ? "on" : "off"); };
        OBLSetApplicationThemeHooks(hooks);
    }
    // Installs empty hooks, so later tests never call into these lambdas.
    ~AppThemes() { OBLSetApplicationThemeHooks({}); }
};

// On WM_THEMECHANGED with XP themes in use, the manager switches theme support off and then on
// again. With themes not in use it calls nothing. In both cases the message still reaches the
// form.
TEST_F(OBLWndProcComponentTest, ThemeManagerReannouncesAThemeChange)
{
    for (bool on : {true, false}) {
        AppThemes themes(on);
        TLogForm* form = MakeForm();
        auto* manager = new TOBLXPThemeManager(form);
        manager->Loaded();
        ASSERT_TRUE(manager->Hooked());
        Log().clear();
        SendMessageA(form->Handle(), WM_THEMECHANGED, 0, 0);
        EXPECT_EQ(Log(), (Notes{"form themechanged"}));
        EXPECT_EQ(AppThemes::calls, on ? (Notes{"off", "on"}) : Notes{});
        form->Free();
    }
}

// Even with themes not in use, a WM_CREATE passing the manager calls InitXPSupport once. The form
// still receives the message.
TEST_F(OBLWndProcComponentTest, ThemeManagerInitialisesThemeSupportOnCreation)
{
    AppThemes themes(false);
    TLogForm* form = MakeForm();
    auto* manager = new TOBLXPThemeManager(form);
    manager->Loaded();
    Log().clear();
    SendMessageA(form->Handle(), WM_CREATE, kFakeCreate, 0);
    EXPECT_EQ(AppThemes::calls, Notes{"init"});
    EXPECT_EQ(Log(), (Notes{"form create"}));
    form->Free();
}

TEST_F(OBLWndProcComponentTest, ApplicationWindowHookFollowsTheComponent)
{
    TLogForm* form = MakeForm();
    auto* hook = new TLogHook(form, "a");
    // SetHandleApp takes effect only in design state, so design state is switched on just around
    // it and off again before Loaded hooks.
    hook->SetDesigning(true);
    hook->SetHandleApp(true);
    hook->SetDesigning(false);
    hook->Loaded();
    ASSERT_TRUE(hook->Hooked());
    Log().clear();
    SendMessageA(Application->Handle(), kProbe, 0, 0);
    EXPECT_EQ(Log(), (Notes{"app probe"}));
    // Disabling the component also takes the application-window hook away, so later application
    // messages are not logged.
    hook->SetEnabled(false);
    Log().clear();
    SendMessageA(Application->Handle(), kProbe, 0, 0);
    EXPECT_TRUE(Log().empty());
    form->Free();
}

TEST_F(OBLWndProcComponentTest, GlobalThemeManagerHasNoOwnerAndHooksNothing)
{
    // Makes the global manager, which has no owner. Its Loaded therefore hooks nothing.
    OBLXPThemeManagerInitialization();
    ASSERT_NE(OBLXPThemeManager, nullptr);
    EXPECT_EQ(OBLXPThemeManager->Owner(), nullptr);
    OBLXPThemeManager->Loaded();
    EXPECT_FALSE(OBLXPThemeManager->Hooked());
    // A second initialization still leaves a manager in place. Finalization sets the global to
    // nullptr.
    OBLXPThemeManagerInitialization();
    ASSERT_NE(OBLXPThemeManager, nullptr);
    OBLXPThemeManagerFinalization();
    EXPECT_EQ(OBLXPThemeManager, nullptr);
}

} // namespace
