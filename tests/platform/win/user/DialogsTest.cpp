/*
 * Tests the modal dialogs of the window layer: message boxes, the open-file dialog, the folder
 * browser, and how captions, icons and dialog frames are painted. A dialog is answered in one of
 * two ways. A responder installed by the test returns a choice without any window. In tests that
 * install none, the real modal window runs on keys and clicks queued beforehand and is dismissed
 * once no input is left. OpenFileTest maps drive C to a temporary tree and is the base for the
 * folder-browser and drop-down fixtures. ModalScript drives longer sessions: a thread timer runs
 * one step at a time inside the dialog's own loop.
 */
#include "UserFixture.h"

#include "platform/win/user/Dialogs.h"
#include "platform/win/user/WindowObject.h"

#include <cstring>

namespace {

// The responder receives owner, text, caption and type, and its return value becomes MessageBoxA's
// result. The second call shows that a null owner is passed on.
TEST_F(UserTest, MessageBoxGoesToTheResponderWithTextCaptionAndType) {
    HWND form = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    std::vector<MessageBoxRequest> asked;
    UserSetMessageBoxResponder([&](const MessageBoxRequest& r) { asked.push_back(r); return IDYES; });
    EXPECT_EQ(MessageBoxA(form, "Procedura completa", "ProceduraImportazione", MB_OK), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "Trovato. Sostituire?", "Search", MB_YESNO), IDYES);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].owner, form);
    EXPECT_EQ(asked[0].text, "Procedura completa");
    EXPECT_EQ(asked[0].caption, "ProceduraImportazione");
    EXPECT_EQ(asked[1].type, MB_YESNO);
}

TEST_F(UserTest, RealMessageBoxRunsModallyOnInjectedKeys) {
    HWND form = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    UserPumpMessages();
    struct Case { UINT type; std::vector<BYTE> keys; int expected; };
    // Enter presses the default button: the first one, or the second with MB_DEFBUTTON2. Tab moves
    // the focus one button on, so Tab then Enter on yes/no gives IDNO. Escape gives IDCANCEL. With
    // nothing queued, yes/no ends as IDNO and OK ends as IDOK.
    const std::vector<Case> cases = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_YESNO, {VK_RETURN}, IDYES},
        {MB_YESNO, {VK_TAB, VK_RETURN}, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        // Nothing typed and no more input can come: the box is dismissed.
        {MB_YESNO, {}, IDNO},
        {MB_OK, {}, IDOK},
    };
    for (const Case& c : cases) {
        // The keys are queued before the call, and the box's modal loop reads them.
        for (BYTE key : c.keys)
            UserInjectKeyStroke(key);
        EXPECT_EQ(MessageBoxA(form, "Il database impostato non \xE8 il database di Progetto Vendaro 4", "Attenzione", c.type),
                  c.expected) << c.type;
        // After each box the owner is enabled again and no box window remains.
        EXPECT_TRUE(IsWindowEnabled(form));
        EXPECT_EQ(FindWindowA("VendaroMessageBox", nullptr), nullptr);
    }
}

TEST_F(UserTest, AltWithTheMarkedLetterPressesTheMessageBoxButton) {
    HWND form = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    UserPumpMessages();
    struct Case { UINT type; BYTE key; int expected; };
    // The last true argument is the Alt key, as the test name says. Yes is marked by S, No by N
    // and Retry by R, so a single stroke presses that button even when it is not the default.
    const std::vector<Case> cases = {
        {MB_YESNO, 'N', IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, 'S', IDYES},
        {MB_ABORTRETRYIGNORE, 'R', IDRETRY},
        {MB_RETRYCANCEL, 'R', IDRETRY},
        // No button marks the letter: nothing happens, and the box is dismissed when no
        // more input can come.
        {MB_YESNO, 'X', IDNO},
    };
    for (const Case& c : cases) {
        UserInjectKeyStroke(c.key, false, false, true);
        EXPECT_EQ(MessageBoxA(form, "Trovato. Sostituire?", "Attenzione", c.type), c.expected) << c.type << " " << c.key;
    }
}

TEST_F(UserTest, AltWithALetterTwoButtonsMarkMovesTheFocusBetweenThemAndPressesNeither) {
    // "&Interrompi" and "&Ignora" both mark I: Alt+I cannot know which one is meant, so it
    // only takes the focus to the next of them, and Enter presses the one focused.
    HWND form = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    UserPumpMessages();
    struct Case { bool tabFirst; int presses; int expected; };
    for (const Case& c : {Case{false, 1, IDIGNORE}, Case{false, 2, IDABORT}, Case{false, 3, IDIGNORE},
                          Case{true, 1, IDIGNORE}, Case{true, 2, IDABORT}}) {
        if (c.tabFirst)  // the focus on "&Riprova", between the two
            UserInjectKeyStroke(VK_TAB);
        for (int i = 0; i < c.presses; ++i)
            UserInjectKeyStroke('I', false, false, true);
        UserInjectKeyStroke(VK_RETURN);
        EXPECT_EQ(MessageBoxA(form, "Errore di lettura.", "Attenzione", MB_ABORTRETRYIGNORE), c.expected)
            << c.tabFirst << " " << c.presses;
    }
}

TEST_F(UserTest, RealMessageBoxDisablesItsOwnerWhileOpen) {
    HWND form = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    // A timer of the owner's thread looks at the state while the box runs, then presses Enter.
    static HWND owner = nullptr;
    static BOOL enabledDuringBox = TRUE;
    static HWND box = nullptr;
    // The timer callback is a captureless lambda converted to a TIMERPROC, so it reaches the form
    // and reports back only through these statics. A null window makes it a thread timer, which
    // fires inside the box's modal loop.
    owner = form;
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        enabledDuringBox = IsWindowEnabled(owner);
        box = FindWindowA("VendaroMessageBox", "Attenzione");
        // Killing the timer first keeps the check to one tick; the Enter then closes the box.
        KillTimer(nullptr, id);
        UserInjectKeyStroke(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(form, "Impossibile collegarsi alla base dati", "Attenzione", MB_OK), IDOK);
    EXPECT_FALSE(enabledDuringBox);
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(IsWindowEnabled(form));
}

// Boxes one after the other over the same owner: while each is up it is the active window,
// drawn active with the focus on OK, and the owner is drawn inactive. A probe window posted
// a message before each box looks at that state from inside the box's loop.
TEST_F(UserTest, BoxesInASequenceAreEachTheActiveWindow) {
    HWND form = Create(WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0, "Procedura di importazione");
    HWND probe = Create(WS_POPUP, 0, 0, 10, 10);
    SetActiveWindow(form);
    UserPumpMessages();
    struct Look { bool boxActive, boxDrawnActive, ownerDrawnInactive, okFocused; };
    std::vector<Look> looks;
    // The probe's handler runs inside each box's loop and records whether the box is active and
    // drawn active, whether the owner is drawn inactive, and whether the focused window is the
    // box's OK button.
    Answer(probe, WM_APP, [&](WPARAM, LPARAM) {
        const HWND box = FindWindowA("VendaroMessageBox", nullptr);
        char focused[8] = "";
        GetWindowTextA(GetFocus(), focused, sizeof focused);
        looks.push_back({box && GetActiveWindow() == box, box && UserFindWindow(box)->ncActive,
                         !UserFindWindow(form)->ncActive, std::strcmp(focused, "OK") == 0 && GetParent(GetFocus()) == box});
        return LRESULT{0};
    });
    for (const char* caption : {"Procedura di importazione clienti", "Procedura di importazione fornitori",
                                "Procedura di importazione"}) {
        // The posted message is queued before the Enter key, so the box's loop dispatches the
        // probe while the box is still up, and the Enter closes it afterwards.
        PostMessageA(probe, WM_APP, 0, 0);
        UserInjectKeyStroke(VK_RETURN);
        EXPECT_EQ(MessageBoxA(form, "Gi\xE0 presenti in archivio", caption, MB_OK), IDOK);
    }
    ASSERT_EQ(looks.size(), 3u);
    for (size_t n = 0; n < looks.size(); ++n) {
        EXPECT_TRUE(looks[n].boxActive) << n;
        EXPECT_TRUE(looks[n].boxDrawnActive) << n;
        EXPECT_TRUE(looks[n].ownerDrawnInactive) << n;
        EXPECT_TRUE(looks[n].okFocused) << n;
    }
    // Once the last box is gone, activation returns to the form, which is drawn active again.
    EXPECT_EQ(GetActiveWindow(), form);
    EXPECT_TRUE(UserFindWindow(form)->ncActive);
}

}  // namespace

#include "platform/rtl/FileSystem.h"
#include "platform/win/user/CommonDialogs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class OpenFileTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        char pattern[] = "/tmp/vendaro-openfile-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/Dati");
        for (const char* name : {"dbVendaroBase4.mdb", "note.txt", "Dati/clienti.db"})
            std::ofstream(root_ + "/" + name) << "x";
        FileSystem::SetDriveRoot('C', root_);
        savedDirectory_ = FileSystem::CurrentDirectory();
        FileSystem::ChangeDirectory("C:\\");
        form_ = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        UserPumpMessages();
    }
    void TearDown() override {
        FileSystem::ChangeDirectory(savedDirectory_);
        FileSystem::Reset();
        std::filesystem::remove_all(root_);
        UserTest::TearDown();
    }
    // The filter holds pairs of description and pattern ended by a double NUL, and index 1 picks
    // the first pair (*.mdb). The default flags require the chosen file to exist.
    OPENFILENAMEA Request(char* buffer, DWORD size, DWORD flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY) {
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = form_;
        ofn.lpstrFilter = "Database Access (*.mdb)\0*.mdb\0Tutti i file (*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = size;
        ofn.Flags = flags;
        return ofn;
    }
    std::string root_;
    AnsiString savedDirectory_;
    HWND form_{};
};

// nFileOffset 8 is the index of "clienti.db" in "C:\\Dati\\clienti.db", and nFileExtension 16 is
// the index just after its dot (8 + 8). Without OFN_NOCHANGEDIR, the current directory moves to
// the chosen folder.
TEST_F(OpenFileTest, ResponderChoiceFillsTheBuffersAndMovesTheCurrentDirectory) {
    UserSetOpenFileResponder([](const OPENFILENAMEA&) { return std::optional<AnsiString>("C:\\Dati\\clienti.db"); });
    char file[260] = "";
    char title[64] = "";
    OPENFILENAMEA ofn = Request(file, sizeof file);
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "C:\\Dati\\clienti.db");
    EXPECT_STREQ(title, "clienti.db");
    EXPECT_EQ(ofn.nFileOffset, 8);
    EXPECT_EQ(ofn.nFileExtension, 16);
    EXPECT_EQ(FileSystem::CurrentDirectory(), "C:\\Dati");
}

TEST_F(OpenFileTest, RulesOfTheFlagsAndTheBuffer) {
    struct Case { const char* chosen; DWORD flags; DWORD size; BOOL ok; DWORD error; };
    // A missing file is refused under OFN_FILEMUSTEXIST but accepted under OFN_PATHMUSTEXIST,
    // because its folder exists. A missing folder is refused. A 10-byte buffer cannot take the
    // 21-character path, which sets FNERR_BUFFERTOOSMALL. A relative name is resolved against C:\.
    // Every other refusal leaves the extended error at 0.
    const std::vector<Case> cases = {
        {"C:\\manca.mdb", OFN_FILEMUSTEXIST, 260, FALSE, 0},
        {"C:\\manca.mdb", OFN_PATHMUSTEXIST, 260, TRUE, 0},
        {"C:\\NoFolder\\a.mdb", OFN_PATHMUSTEXIST, 260, FALSE, 0},
        {"C:\\dbVendaroBase4.mdb", OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, 10, FALSE, FNERR_BUFFERTOOSMALL},
        {"dbVendaroBase4.mdb", OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, 260, TRUE, 0},
    };
    for (const Case& c : cases) {
        // The responder captures c by reference and is replaced in every pass, before c changes.
        UserSetOpenFileResponder([&](const OPENFILENAMEA&) { return std::optional<AnsiString>(c.chosen); });
        char file[260] = "";
        OPENFILENAMEA ofn = Request(file, c.size, c.flags);
        EXPECT_EQ(GetOpenFileNameA(&ofn), c.ok) << c.chosen;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.chosen;
    }
    // An empty optional stands for a cancelled dialog, so the call returns FALSE.
    UserSetOpenFileResponder([](const OPENFILENAMEA&) { return std::optional<AnsiString>(); });
    char file[260] = "";
    OPENFILENAMEA ofn = Request(file, sizeof file);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
}

TEST_F(OpenFileTest, RealDialogListsThroughTheFilterAndTakesTheTypedName) {
    // Tab goes once round the six controls (look in, list, name, type, open, cancel)
    // back to the name field, which takes the typed name.
    for (int i = 0; i < 6; ++i)
        UserInjectKeyStroke(VK_TAB);
    // The "\r" at the end acts as Enter in the name field.
    UserInjectText("dbVendaroBase4.mdb\r");
    char file[260] = "";
    OPENFILENAMEA ofn = Request(file, sizeof file);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "C:\\dbVendaroBase4.mdb");
    EXPECT_TRUE(IsWindowEnabled(form_));
    // Cancelled when nothing is typed and no input is left.
    char none[260] = "";
    OPENFILENAMEA cancelled = Request(none, sizeof none);
    EXPECT_FALSE(GetOpenFileNameA(&cancelled));
}

TEST_F(OpenFileTest, AltAPressesOpen) {
    // The name field has the focus; Alt+A is the mark of "&Apri", in either case.
    for (bool shift : {false, true}) {
        UserInjectText("dbVendaroBase4.mdb");
        UserInjectKeyStroke('A', shift, false, true);
        char file[260] = "";
        OPENFILENAMEA ofn = Request(file, sizeof file);
        ASSERT_TRUE(GetOpenFileNameA(&ofn)) << shift;
        EXPECT_STREQ(file, "C:\\dbVendaroBase4.mdb");
    }
}

// A "\r" inside the typed text enters what was typed so far. In the first case, "/Dati" opens
// Dati, and then "/dbVendaroBase4.mdb" starts again at the drive root. Forward slashes come back
// as backslashes.
TEST_F(OpenFileTest, TypedPathsWithSlashesComeBackInTheProgramsForm) {
    struct Case { const char* typed; const char* chosen; };
    const std::vector<Case> cases = {
        {"/Dati\r/dbVendaroBase4.mdb\r", "C:\\dbVendaroBase4.mdb"},
        {"/Dati/clienti.db\r", "C:\\Dati\\clienti.db"},
        {"Dati/clienti.db\r", "C:\\Dati\\clienti.db"},
        {"\\Dati\\clienti.db\r", "C:\\Dati\\clienti.db"},
        // "." and ".." steps and doubled separators are resolved, never above the drive's root.
        {"Dati/../dbVendaroBase4.mdb\r", "C:\\dbVendaroBase4.mdb"},
        {"Dati//clienti.db\r", "C:\\Dati\\clienti.db"},
        {".\\Dati\\.\\clienti.db\r", "C:\\Dati\\clienti.db"},
        {"..\\..\\dbVendaroBase4.mdb\r", "C:\\dbVendaroBase4.mdb"},
        // A folder typed with a separator at its end: ".." from there goes up one.
        {"Dati/\r..\rdbVendaroBase4.mdb\r", "C:\\dbVendaroBase4.mdb"},
    };
    for (const Case& c : cases) {
        UserInjectText(c.typed);
        char file[260] = "";
        OPENFILENAMEA ofn = Request(file, sizeof file, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
        EXPECT_TRUE(GetOpenFileNameA(&ofn)) << c.typed;
        EXPECT_STREQ(file, c.chosen) << c.typed;
    }
}

// A pattern list is split at ";". "*.*" matches a name without a dot, and "?" stands for exactly
// one character.
TEST(FilterTest, PatternListsMatchIgnoringCase) {
    struct Case { const char* name; const char* patterns; bool match; };
    for (Case c : {Case{"DB.MDB", "*.mdb", true}, Case{"a.db", "*.mdb;*.db", true}, Case{"a.dbx", "*.db", false},
                   Case{"LEGGIMI", "*.*", true}, Case{"a1.txt", "a?.txt", true}, Case{"ab1.txt", "a?.txt", false}})
        EXPECT_EQ(UserMatchesFilter(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
}

}  // namespace

#include "platform/win/user/ShellBrowse.h"

namespace {

// Records every callback message, together with the selection paths and typed texts the callback
// sees. validateAnswer is what the callback answers to a failed validation. disableOkAtStart turns
// OK off at initialisation.
struct CallbackLog {
    std::vector<UINT> messages;
    std::vector<AnsiString> texts;
    int validateAnswer = 0;
    bool disableOkAtStart = true;
};

// At initialisation the callback sets the status text and may disable OK. A selection change
// records the path of the new selection and enables OK again. A failed validation records the
// typed text and returns the configured answer.
int BrowseCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
    auto* log = reinterpret_cast<CallbackLog*>(data);
    log->messages.push_back(message);
    char path[MAX_PATH];
    switch (message) {
    case BFFM_INITIALIZED:
        SendMessageA(browser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>("Scegli la cartella"));
        if (log->disableOkAtStart)
            SendMessageA(browser, BFFM_ENABLEOK, 0, 0);
        return 0;
    case BFFM_SELCHANGED:
        log->texts.push_back(SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path) ? path : "");
        SendMessageA(browser, BFFM_ENABLEOK, 0, 1);
        return 0;
    case BFFM_VALIDATEFAILEDA:
        log->texts.push_back(reinterpret_cast<LPCSTR>(lParam));
        return log->validateAnswer;
    default: return 0;
    }
}

class FolderBrowseTest : public OpenFileTest {};

// The responder runs while the browser is up: it sees the status text set at initialisation, the
// selection at the root and OK disabled. Its answer, C:\Dati, brings one selection change before
// the call returns. The name buffer gets the display name "Dati", and both item lists are freed
// with CoTaskMemFree.
TEST_F(FolderBrowseTest, CallbackProtocolAndTheChosenFolder) {
    CallbackLog log;
    char name[MAX_PATH] = "";
    LPITEMIDLIST root = ILCreateFromPathA("C:\\");
    BROWSEINFOA info{form_, root, name, "Cartella dei dati", BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT, BrowseCallback,
                     reinterpret_cast<LPARAM>(&log), 0};
    AnsiString statusSeen;
    bool okSeen = true;
    UserSetFolderBrowseResponder([&](HWND browser) {
        statusSeen = UserFolderBrowseStatus(browser);
        EXPECT_EQ(UserFolderBrowseSelection(browser), "C:\\");
        okSeen = UserFolderBrowseOkEnabled(browser);
        return std::optional<AnsiString>("C:\\Dati");
    });
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    ASSERT_NE(chosen, nullptr);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(chosen, path));
    EXPECT_STREQ(path, "C:\\Dati");
    EXPECT_STREQ(name, "Dati");
    EXPECT_EQ(statusSeen, "Scegli la cartella");
    EXPECT_FALSE(okSeen);
    EXPECT_EQ(log.messages, (std::vector<UINT>{BFFM_INITIALIZED, BFFM_SELCHANGED}));
    EXPECT_EQ(log.texts, std::vector<AnsiString>{"C:\\Dati"});
    CoTaskMemFree(chosen);
    CoTaskMemFree(root);
}

// A typed path that is no folder calls the callback with BFFM_VALIDATEFAILEDA and the text.
// Whatever the callback answers, the result is null and no selection change is reported.
TEST_F(FolderBrowseTest, TypedNameThatIsNoFolderAsksTheCallback) {
    for (int answer : {0, 1}) {
        CallbackLog log;
        log.validateAnswer = answer;
        log.disableOkAtStart = false;
        BROWSEINFOA info{form_, nullptr, nullptr, "", BIF_EDITBOX | BIF_VALIDATE, BrowseCallback, reinterpret_cast<LPARAM>(&log), 0};
        UserSetFolderBrowseResponder([](HWND) { return std::optional<AnsiString>("C:\\Inesistente"); });
        EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
        EXPECT_EQ(log.messages, (std::vector<UINT>{BFFM_INITIALIZED, BFFM_VALIDATEFAILEDA})) << answer;
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], "C:\\Inesistente");
    }
}

// The owner window destroyed by the callback at one of its messages: the browser goes with
// it, answers no folder, and calls back no more.
TEST_F(FolderBrowseTest, TheBrowserEndsWhenItsOwnerGoesInsideTheCallback) {
    struct Ender {
        UINT at;
        HWND owner;
        std::vector<UINT> messages;
    };
    // For the validation case, the responder answers a missing folder so that validation fails.
    // The other two answer an existing one.
    for (const UINT at : {BFFM_INITIALIZED, BFFM_SELCHANGED, BFFM_VALIDATEFAILEDA}) {
        SCOPED_TRACE(at);
        Ender ender{at, Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200), {}};
        auto callback = [](HWND, UINT message, LPARAM, LPARAM data) {
            auto* e = reinterpret_cast<Ender*>(data);
            e->messages.push_back(message);
            if (message == e->at)
                DestroyWindow(e->owner);
            return 1;
        };
        BROWSEINFOA info{ender.owner, nullptr, nullptr, "", BIF_EDITBOX | BIF_VALIDATE, callback,
                         reinterpret_cast<LPARAM>(&ender), 0};
        UserSetFolderBrowseResponder([&](HWND) {
            return std::optional<AnsiString>(at == BFFM_VALIDATEFAILEDA ? "C:\\Inesistente" : "C:\\Dati");
        });
        EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
        EXPECT_FALSE(IsWindow(ender.owner));
        ASSERT_FALSE(ender.messages.empty());
        // The last message recorded is the one at which the owner was destroyed, so nothing was
        // called back after it.
        EXPECT_EQ(ender.messages.back(), at);
    }
}

// With C:\Dati as the root, Enter returns that folder and Escape returns null. Afterwards the
// owner is enabled again.
TEST_F(FolderBrowseTest, RealBrowserTakesTheSelectionOnEnterAndCancelsOnEscape) {
    LPITEMIDLIST root = ILCreateFromPathA("C:\\Dati");
    BROWSEINFOA info{form_, root, nullptr, "", 0, nullptr, 0, 0};
    UserInjectKeyStroke(VK_RETURN);
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(chosen, path));
    EXPECT_STREQ(path, "C:\\Dati");
    CoTaskMemFree(chosen);
    UserInjectKeyStroke(VK_ESCAPE);
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
    EXPECT_TRUE(IsWindowEnabled(form_));
    CoTaskMemFree(root);
}

}  // namespace


#include "platform/win/gdi/Surface.h"
#include "platform/win/user/NonClient.h"

#include <cstring>
#include "platform/win/user/WindowObject.h"

namespace {

// Steps run one by one while a modal window runs, each from a timer tick once the input
// of the step before has been handled; each step sees the window and may inject input.
struct ModalScript {
    // The steps and the cursor live in function-local statics because the timer callback is a
    // captureless lambda and can reach no other state.
    static std::vector<std::function<void()>>& Steps() {
        static std::vector<std::function<void()>> steps;
        return steps;
    }
    static size_t& Next() {
        static size_t next = 0;
        return next;
    }
    static void Start(std::vector<std::function<void()>> steps) {
        Steps() = std::move(steps);
        Next() = 0;
        SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
            // While injected input is still pending the tick does nothing, so each step sees the
            // result of the input queued by the step before.
            if (UserHasPendingInput())
                return;
            // After the last step has run, the timer removes itself.
            if (Next() >= Steps().size()) {
                KillTimer(nullptr, id);
                return;
            }
            Steps()[Next()++]();
        });
    }
    // Finished is true only when every step has run; a dialog that closed before the script ended
    // leaves it false.
    static bool Finished() { return Next() == Steps().size(); }
};

AnsiString Text(HWND window) {
    char buffer[512] = "";
    // Text longer than 511 characters is cut at the buffer size.
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

std::vector<AnsiString> ComboItems(HWND combo) {
    std::vector<AnsiString> items;
    for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        char buffer[512] = "";
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        items.emplace_back(buffer);
    }
    return items;
}

std::vector<AnsiString> ListItems(HWND list) {
    std::vector<AnsiString> items;
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        char buffer[512] = "";
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        items.emplace_back(buffer);
    }
    return items;
}

// The helpers find the open-file dialog by its window class and its controls by id: 100 is the
// name field, 101 the file list, 102 the look-in box and 103 the file type.
HWND OpenDialog() { return FindWindowA("VendaroOpenFile", nullptr); }
HWND LookIn() { return GetDlgItem(OpenDialog(), 102); }
HWND FileType() { return GetDlgItem(OpenDialog(), 103); }
HWND FileList() { return GetDlgItem(OpenDialog(), 101); }
HWND NameField() { return GetDlgItem(OpenDialog(), 100); }

void ClickMiddle(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    UserInjectClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Clicks the item of a combo box's dropped list.
void ClickDroppedItem(HWND combo, int index) {
    // The dropped list is taken as the window found 4 pixels inside the dropped rectangle. The
    // assertion makes sure this is not the combo box itself. The item's centre is then converted
    // from list client to screen coordinates.
    RECT dropped{};
    ASSERT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    HWND list = WindowFromPoint(POINT{dropped.left + 4, dropped.top + 4});
    ASSERT_NE(list, combo);
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(list, &p);
    // The pointer moves onto the item before it clicks there.
    UserInjectMouseMove(p.x, p.y);
    UserInjectClick(p.x, p.y);
}

class OpenFileDropDownTest : public OpenFileTest {
protected:
    void SetUp() override {
        OpenFileTest::SetUp();
        // The extra Dati\Vecchi folder gives a folder two levels under the root.
        std::filesystem::create_directories(root_ + "/Dati/Vecchi");
    }
};

// Starting in C:\Dati\Vecchi, the look-in box lists each parent from the root down. Two Shift+Tabs
// go from the name field through the list to the look-in box, and Up selects C:\Dati. F4, Up and
// Enter then reach the root. Two Tabs lead back through the list to the name field.
TEST_F(OpenFileDropDownTest, LookInListsTheParentsAndMovesThereByKeyboard) {
    std::vector<AnsiString> lookInItems, listingAfter;
    AnsiString chosenFolder;
    ModalScript::Start({
        [&] {
            lookInItems = ComboItems(LookIn());
            // From the name field back to the look-in box, then up one folder.
            UserInjectKeyStroke(VK_TAB, true);
            UserInjectKeyStroke(VK_TAB, true);
            UserInjectKeyStroke(VK_UP);
        },
        [&] {
            chosenFolder = Text(LookIn());
            listingAfter = ListItems(FileList());
            // F4 drops the list, Up marks the root, Enter takes it.
            UserInjectKeyStroke(VK_F4);
            UserInjectKeyStroke(VK_UP);
            UserInjectKeyStroke(VK_RETURN);
        },
        [&] {
            EXPECT_EQ(SendMessageA(LookIn(), CB_GETDROPPEDSTATE, 0, 0), FALSE);
            EXPECT_EQ(Text(LookIn()), "C:\\");
            for (int i = 0; i < 2; ++i)
                UserInjectKeyStroke(VK_TAB);
            UserInjectText("dbVendaroBase4.mdb\r");
        },
    });
    char file[260] = "";
    OPENFILENAMEA ofn = Request(file, sizeof file);
    ofn.lpstrInitialDir = "C:\\Dati\\Vecchi";
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_TRUE(ModalScript::Finished());
    EXPECT_EQ(lookInItems, (std::vector<AnsiString>{"C:\\", "C:\\Dati", "C:\\Dati\\Vecchi"}));
    EXPECT_EQ(chosenFolder, "C:\\Dati");
    EXPECT_EQ(listingAfter, (std::vector<AnsiString>{"[..]", "[Vecchi]"})) << "clienti.db is not an .mdb";
    EXPECT_STREQ(file, "C:\\dbVendaroBase4.mdb");
}

// The file type drops on a click, and item 1 picks "*.*", which adds clienti.db to the listing.
// Look-in item 0 is the root. A click near the dialog's bottom-left closes the dropped list
// without changing the folder. In the root listing, item 3 is note.txt after "[..]", "[Dati]" and
// the .mdb file.
TEST_F(OpenFileDropDownTest, FileTypeAndLookInByMouse) {
    std::vector<AnsiString> types, mdbFiles, allFiles;
    DWORD shownType = 0;
    ModalScript::Start({
        [&] {
            types = ComboItems(FileType());
            shownType = static_cast<DWORD>(SendMessageA(FileType(), CB_GETCURSEL, 0, 0));
            mdbFiles = ListItems(FileList());
            ClickMiddle(FileType());
        },
        [&] { ClickDroppedItem(FileType(), 1); },
        [&] {
            allFiles = ListItems(FileList());
            ClickMiddle(LookIn());
        },
        [&] { ClickDroppedItem(LookIn(), 0); },
        [&] {
            EXPECT_EQ(Text(LookIn()), "C:\\");
            EXPECT_EQ(ListItems(FileList()), (std::vector<AnsiString>{"[..]", "[Dati]", "dbVendaroBase4.mdb", "note.txt"}));
            // A click beside a dropped list closes it and changes nothing.
            ClickMiddle(LookIn());
        },
        [&] {
            EXPECT_EQ(SendMessageA(LookIn(), CB_GETDROPPEDSTATE, 0, 0), TRUE);
            RECT r{};
            GetWindowRect(OpenDialog(), &r);
            UserInjectClick(r.left + 20, r.bottom - 20);
        },
        [&] {
            EXPECT_EQ(SendMessageA(LookIn(), CB_GETDROPPEDSTATE, 0, 0), FALSE);
            EXPECT_EQ(Text(LookIn()), "C:\\");
            // A click on a file puts its name in the field; "Apri" opens it.
            RECT item{};
            SendMessageA(FileList(), LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
            POINT p{item.left + 10, (item.top + item.bottom) / 2};
            ClientToScreen(FileList(), &p);
            UserInjectClick(p.x, p.y);
        },
        [&] {
            EXPECT_EQ(Text(NameField()), "note.txt");
            UpdateWindow(OpenDialog());
            EXPECT_TRUE(SaveSurfacePng(*UserWindowSurface(OpenDialog()), "/tmp/vendaro-open-file-dialog.png"));
            ClickMiddle(GetDlgItem(OpenDialog(), IDOK));
        },
    });
    char file[260] = "";
    OPENFILENAMEA ofn = Request(file, sizeof file);
    ofn.lpstrInitialDir = "C:\\Dati";
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_TRUE(ModalScript::Finished());
    EXPECT_EQ(types, (std::vector<AnsiString>{"Database Access (*.mdb)", "Tutti i file (*.*)"}));
    EXPECT_EQ(shownType, 0u);
    EXPECT_EQ(mdbFiles, (std::vector<AnsiString>{"[..]", "[Vecchi]"}));
    EXPECT_EQ(allFiles, (std::vector<AnsiString>{"[..]", "[Vecchi]", "clienti.db"}));
    EXPECT_STREQ(file, "C:\\note.txt");
    // nFilterIndex counts filter pairs from 1, so the "*.*" pair is 2.
    EXPECT_EQ(ofn.nFilterIndex, 2u) << "the type last chosen is reported";
}

// The "*.mdb" given in the buffer appears in the name field selected from 0 to 5, with the caret
// at its end. End, three backspaces and "txt" make "*.txt". A double click on "[Dati]" opens that
// folder and keeps "*.txt" in the field. The typed folder "Vecchi" is entered and the field is
// cleared. Escape then cancels, so the call returns FALSE.
TEST_F(OpenFileDropDownTest, NameFieldKeepsTheTypedTextWhenAFolderIsEntered) {
    AnsiString nameInDati, nameAfterTypedFolder;
    DWORD selStart = 99, selEnd = 99;
    POINT caretAtStart{}, caretAtEnd{};
    ModalScript::Start({
        [&] {
            // The name the program gave comes selected, the caret after its last character.
            SendMessageA(NameField(), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
            GetCaretPos(&caretAtEnd);
            UserInjectKeyStroke(VK_HOME);
        },
        [&] {
            GetCaretPos(&caretAtStart);
            UserInjectKeyStroke(VK_END);
            UserInjectKeyStroke(VK_BACK);
            UserInjectKeyStroke(VK_BACK);
            UserInjectKeyStroke(VK_BACK);
            UserInjectText("txt");
            // Double click on "[Dati]" (the second entry).
            RECT item{};
            SendMessageA(FileList(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
            POINT p{item.left + 10, (item.top + item.bottom) / 2};
            ClientToScreen(FileList(), &p);
            UserInjectClick(p.x, p.y);
            UserInjectClick(p.x, p.y);
        },
        [&] {
            nameInDati = Text(NameField());
            // A folder typed into the field is used up by entering it.
            SetFocus(NameField());
            SendMessageA(NameField(), EM_SETSEL, 0, -1);
            UserInjectText("Vecchi\r");
        },
        [&] {
            nameAfterTypedFolder = Text(NameField());
            UserInjectKeyStroke(VK_ESCAPE);
        },
    });
    char file[260] = "*.mdb";
    OPENFILENAMEA ofn = Request(file, sizeof file);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_TRUE(ModalScript::Finished());
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 5u);
    EXPECT_GT(caretAtEnd.x, caretAtStart.x + 15) << "the caret stands after \"*.mdb\", not over its first character";
    EXPECT_EQ(nameInDati, "*.txt");
    EXPECT_EQ(nameAfterTypedFolder, "");
}

// ------------------------------------------------------------------ message box and caption

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Measures the caption text with a bold font whose character height is 11 pixels (the negative
// height asks for character height). The old font is selected back before the new one is deleted.
int TitleTextWidth(const char* text) {
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// Pixels of a top-level window as painted; `client` chooses client coordinates.
struct Painted {
    HWND window;
    // With client set, the point goes through ClientToScreen; otherwise it is taken from the
    // window's top-left. Both are then read from the surface relative to the window rectangle.
    std::uint32_t At(int x, int y, bool client) const {
        RECT r{};
        GetWindowRect(window, &r);
        POINT p{x, y};
        if (client)
            ClientToScreen(window, &p);
        else
            p = POINT{x + r.left, y + r.top};
        return UserWindowSurface(window)->Pixel(p.x - r.left, p.y - r.top);
    }
};

TEST_F(UserTest, MessageBoxShowsItsWholeCaption) {
    HWND form = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    Pump();
    struct Case { const char* text; const char* caption; };
    const Case cases[] = {
        {"Procedura completa", "Procedura di importazione"},
        {"Errore o duplicazione dati, importazione interrotta", "Importazione dati"},
        {"OK", "Un titolo molto lungo per una finestra di messaggio con un testo brevissimo"},
    };
    for (const Case& c : cases) {
        int textRight = -1, textLeft = -1;
        ModalScript::Start({[&] {
            HWND box = FindWindowA("VendaroMessageBox", c.caption);
            ASSERT_NE(box, nullptr);
            UpdateWindow(box);
            const Painted painted{box};
            const RECT close = UserCaptionButtonRect(box, HTCLOSE);
            const int y0 = close.top, y1 = close.bottom;
            const std::uint32_t colours[] = {Rgb(GetSysColor(COLOR_CAPTIONTEXT)),
                                             Rgb(GetSysColor(COLOR_INACTIVECAPTIONTEXT))};
            // Scans the caption band, from the left edge to the close button and as high as the
            // close button, for pixels in either caption-text colour. The leftmost and rightmost
            // hits give the span of the drawn title.
            for (int x = 0; x < close.left - 1; ++x)
                for (int y = y0; y < y1; ++y)
                    for (std::uint32_t colour : colours)
                        if (painted.At(x, y, false) == colour) {
                            textRight = x;
                            if (textLeft < 0)
                                textLeft = x;
                        }
            UserInjectKeyStroke(VK_RETURN);
        }});
        EXPECT_EQ(MessageBoxA(form, c.text, c.caption, MB_OK), IDOK);
        EXPECT_TRUE(ModalScript::Finished());
        // The title is drawn whole: its ink spans the measured width of the whole text.
        EXPECT_GE(textRight - textLeft + 3, TitleTextWidth(c.caption)) << c.caption;
    }
}

TEST_F(UserTest, StopIconIsARedDiscWithAWhiteCross) {
    HWND form = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    Pump();
    for (UINT icon : {MB_ICONHAND, MB_ICONSTOP, MB_ICONERROR}) {
        std::vector<std::uint32_t> cross, disc;
        ModalScript::Start({[&] {
            HWND box = FindWindowA("VendaroMessageBox", nullptr);
            ASSERT_NE(box, nullptr);
            UpdateWindow(box);
            const Painted painted{box};
            // The diagonals through the centre at offsets -6 to 6 must be white. Points 9 pixels
            // off on each axis and 5 above the centre must be red. Each of the three icon flags is
            // checked.
            const int centre = 12 + 16;  // the icon's square: 32 pixels after a 12-pixel margin
            for (int d : {-6, -3, 0, 3, 6}) {
                cross.push_back(painted.At(centre + d, centre + d, true));
                cross.push_back(painted.At(centre - d, centre + d, true));
            }
            // On the disc, off the cross: where an exclamation mark or a letter would stand.
            for (auto [dx, dy] : {std::pair{0, -9}, {0, 9}, {9, 0}, {-9, 0}, {0, -5}})
                disc.push_back(painted.At(centre + dx, centre + dy, true));
            SaveSurfacePng(*UserWindowSurface(box), "/tmp/vendaro-message-box-stop.png");
            UserInjectKeyStroke(VK_RETURN);
        }});
        MessageBoxA(form, "Impossibile collegarsi alla base dati", "Errore", MB_OK | icon);
        EXPECT_TRUE(ModalScript::Finished());
        EXPECT_EQ(cross, std::vector<std::uint32_t>(cross.size(), 0xFFFFFF));
        EXPECT_EQ(disc, std::vector<std::uint32_t>(disc.size(), 0xFF0000));
    }
}

TEST_F(UserTest, DialogFrameHasNoTitleBarIcon) {
    HWND dialog = Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 300, 120, nullptr,
                         WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE, "");
    HWND plain = Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 200, 300, 120, nullptr, 0, "");
    Pump();
    // The zone where the icon stands: after the frame, as high as the caption buttons.
    auto iconInk = [](HWND window) {
        const RECT close = UserCaptionButtonRect(window, HTCLOSE);
        const Painted painted{window};
        int ink = 0;
        // Counts white or black pixels in the 17 columns after the frame, as high as the caption
        // buttons. The plain window's icon yields more than 20 of them, the dialog frame none.
        for (int x = DialogFrameWidth() + 1; x < DialogFrameWidth() + 18; ++x)
            for (int y = close.top; y < close.bottom; ++y) {
                const std::uint32_t p = painted.At(x, y, false);
                ink += p == 0xFFFFFF || p == 0x000000;
            }
        return ink;
    };
    EXPECT_EQ(iconInk(dialog), 0);
    EXPECT_GT(iconInk(plain), 20) << "a window without the dialog frame keeps its icon";
    // A click where the icon would be is a click on the caption, not on the window menu.
    RECT r{};
    GetWindowRect(dialog, &r);
    // The point 6 pixels inside the frame, in the icon's place, tests as HTCAPTION on the dialog.
    EXPECT_EQ(UserDefaultHitTest(dialog, POINT{r.left + DialogFrameWidth() + 6, r.top + DialogFrameWidth() + 6}),
              HTCAPTION);
}

}  // namespace

namespace {

// The open-file dialog stands over its owner window wherever the owner is, inside the screen.
TEST_F(OpenFileDropDownTest, DialogStandsOverItsOwnerInsideTheScreen) {
    RECT screen{};
    // The desktop window's rectangle gives the screen bounds.
    GetWindowRect(GetDesktopWindow(), &screen);
    const struct { RECT owner; const char* where; } cases[] = {
        {{300, 200, 800, 650}, "in the middle of the screen"},
        {{40, 30, 480, 500}, "near the top left corner"},
        {{screen.right - 200, screen.bottom - 150, screen.right + 100, screen.bottom + 100}, "half off the screen"},
    };
    for (const auto& c : cases) {
        MoveWindow(form_, c.owner.left, c.owner.top, c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, TRUE);
        RECT dialog{};
        ModalScript::Start({[&] {
            GetWindowRect(OpenDialog(), &dialog);
            UserInjectKeyStroke(VK_ESCAPE);
        }});
        char file[260] = "";
        OPENFILENAMEA ofn = Request(file, sizeof file);
        EXPECT_FALSE(GetOpenFileNameA(&ofn)) << c.where;
        ASSERT_TRUE(ModalScript::Finished()) << c.where;
        const LONG width = dialog.right - dialog.left, height = dialog.bottom - dialog.top;
        // The dialog is centred on its owner and then clamped to the screen. For an owner from 300
        // to 800 and a dialog 400 wide, x = (300 + 800 - 400) / 2 = 350.
        const LONG centredX = (c.owner.left + c.owner.right - width) / 2;
        const LONG centredY = (c.owner.top + c.owner.bottom - height) / 2;
        EXPECT_EQ(dialog.left, std::clamp(centredX, screen.left, screen.right - width)) << c.where;
        EXPECT_EQ(dialog.top, std::clamp(centredY, screen.top, screen.bottom - height)) << c.where;
        EXPECT_GE(dialog.left, screen.left) << c.where;
        EXPECT_LE(dialog.bottom, screen.bottom) << c.where;
    }
}

// A name the 8-bit code page cannot write would turn into another path ("??"): such names
// are left out of the listing; names the code page holds are listed as they are.
TEST_F(OpenFileDropDownTest, NamesTheCodePageCannotWriteAreLeftOut) {
    for (const char* folder : {"/\xD0\x94\xD0\xBE\xD0\xBA", "/Citt\xC3\xA0", "/\xE6\x97\xA5\xE6\x9C\xAC"})
        std::filesystem::create_directories(root_ + folder);
    for (const char* file : {"/\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.mdb", "/caff\xC3\xA8.mdb", "/bad\xFF.mdb"})
        std::ofstream(root_ + file) << "x";
    std::vector<AnsiString> listing;
    ModalScript::Start({[&] {
        listing = ListItems(FileList());
        UserInjectKeyStroke(VK_ESCAPE);
    }});
    char file[260] = "";
    OPENFILENAMEA ofn = Request(file, sizeof file);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    ASSERT_TRUE(ModalScript::Finished());
    // Names the code page holds appear converted to the 8-bit form. Folders come first, in
    // brackets and sorted, followed by the files. The other names do not appear.
    EXPECT_EQ(listing, (std::vector<AnsiString>{"[..]", "[Citt\xE0]", "[Dati]", "caff\xE8.mdb", "dbVendaroBase4.mdb"}));
}

}  // namespace
