#include "obl/core/dialogs/OBLBrowseDlg.h"

#include "obl/core/base/Oblprocs.h"
#include "platform/rtl/FileSystem.h"
#include "platform/win/user/UserTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records what the dialog's events report and answers validation as told.
class TListener : public TObject {
public:
    void Init(TObject*) { ++inits; }
    // Records every validated path and answers with the current cancelValidation, so one test can
    // cover both answers.
    void Validate(TObject*, AnsiString path, bool& cancel)
    {
        validated.push_back(path);
        cancel = cancelValidation;
    }
    void Selection(TObject* sender, HWND dialog, AnsiString path, LPITEMIDLIST item)
    {
        selections.push_back(path);
        // Reads the status line of the live browser window, which can differ from the component's
        // own StatusText.
        statusAtSelection = UserFolderBrowseStatus(dialog);
        itemGiven = item != nullptr;
        // The sender is cast to the dialog so the component's stored StatusText can be compared
        // with what the browser shows.
        publishedAtSelection = static_cast<TOBLBrowseDlg*>(sender)->StatusText();
    }

    int inits = 0;
    // Read at each OnValidate, so it can be changed between runs of Execute.
    bool cancelValidation = false;
    std::vector<AnsiString> validated;
    std::vector<AnsiString> selections;
    AnsiString statusAtSelection;
    AnsiString publishedAtSelection;
    bool itemGiven = false;
};

class BrowseDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserResetWindowSystem();
        FormsInitialization();
        // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable and live
        // until it is copied into root_.
        char pattern[] = "/tmp/vendaro-browsedlg-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/Dati/Archivio");
        // Maps drive C onto the temporary root, so C:\Dati\Archivio names the folder made just
        // above.
        FileSystem::SetDriveRoot('C', root_);
        // Every test counts OnInit, so it is wired here and not in each test.
        dialog_.SetOnInit(TNotifyEvent(&listener_, &TListener::Init));
    }
    void TearDown() override
    {
        // The responder lambdas capture test locals by reference, so it is removed before anything
        // else is torn down.
        UserSetFolderBrowseResponder(nullptr);
        FileSystem::Reset();
        std::filesystem::remove_all(root_);
        FormsFinalization();
        UserResetWindowSystem();
    }
    // The responder picks the folder (none: Cancel) after running the check on the browser.
    void Answer(std::optional<AnsiString> choice, std::function<void(HWND)> check = nullptr)
    {
        // choice and check are captured by value, so the responder stays valid after Answer
        // returns; an empty choice means the browser was cancelled.
        UserSetFolderBrowseResponder([choice, check](HWND browser) {
            if (check)
                check(browser);
            return choice;
        });
    }

    std::string root_;
    TListener listener_;
    TOBLBrowseDlg dialog_{nullptr};
};

TEST_F(BrowseDlgTest, DefaultsAndTheFlagsOfEachOption)
{
    EXPECT_EQ(dialog_.StartFolder(), bfoDesktopExpanded);
    // The default mask is checked raw here, and its mapping to BIF flags is checked at the end of
    // this test.
    EXPECT_EQ(dialog_.Options().Mask(), 272u);
    EXPECT_EQ(dialog_.Position(), bpCenter);
    EXPECT_EQ(dialog_.RelatePos(), brActiveWindow);
    const struct {
        TOBLBrowseDlgOption option;
        UINT flags;
    } options[] = {{doBrowseForComputer, BIF_BROWSEFORCOMPUTER}, {doBrowseForPrinter, BIF_BROWSEFORPRINTER},
                   {doDontGoBelowDomain, BIF_DONTGOBELOWDOMAIN}, {doReturnFileSysAncestors, BIF_RETURNFSANCESTORS},
                   {doReturnFileSysDirs, BIF_RETURNONLYFSDIRS},   {doStatusText, BIF_STATUSTEXT},
                   {doShowFiles, BIF_BROWSEINCLUDEFILES},         {doAllowEdit, BIF_EDITBOX | BIF_VALIDATE},
                   {doShowPath, BIF_STATUSTEXT},                  {doEnableOK, 0}};
    // Each option is mapped on its own: doAllowEdit yields two flags, doShowPath shares
    // BIF_STATUSTEXT with doStatusText, and doEnableOK adds none.
    for (const auto& o : options)
        EXPECT_EQ(OBLBrowseDlgFlags(TOBLBrowseDlgOptions{o.option}), o.flags) << static_cast<int>(o.option);
    EXPECT_EQ(OBLBrowseDlgFlags(dialog_.Options()), BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
}

TEST_F(BrowseDlgTest, RootFoldersFollowTheListsOrder)
{
    const struct {
        TOBLSystemFolders folder;
        int csidl;
    } roots[] = {{bfoDesktop, 0x00},       {bfoDesktopExpanded, 0xFEFE}, {bfoPrograms, 0x02},
                 {bfoRecycleBin, 0x0A},    {bfoStartMenu, 0x0B},         {bfoDesktopDirectory, 0x10},
                 {bfoMyComputer, 0x11},    {bfoNetwork, 0x12},           {bfoNetworkNeighborhood, 0x13},
                 {bfoInternet, 0x01},      {bfoFonts, 0x14},             {bfoPrintHood, 0x1B},
                 {bfoAltStartup, 0x1D},    {bfoInternetChache, 0x20},    {bfoHistory, 0x22}};
    // Every enumerator is checked against its CSIDL value, and the enumerator is printed on
    // failure so a shifted list shows where it moved.
    for (const auto& r : roots)
        EXPECT_EQ(OBLSystemFolderCSIDL(r.folder), r.csidl) << static_cast<int>(r.folder);
}

TEST_F(BrowseDlgTest, ChoiceReturnsThePathAndShowsItInTheStatusLineOnly)
{
    dialog_.SetStatusText("Scegli la cartella");
    dialog_.SetCaptionTitle("Cartella dei dati");
    dialog_.SetOnSelectionChanged(TOBLBrowseDlgSelectionChangeEvent(&listener_, &TListener::Selection));
    AnsiString statusAtStart, captionAtStart;
    bool okAtStart = true;
    // The check runs while the browser is open, so it sees the start state: status text, caption,
    // OK button, and DialogHandle pointing at this window.
    Answer(AnsiString("C:\\Dati\\Archivio"), [&](HWND browser) {
        statusAtStart = UserFolderBrowseStatus(browser);
        char caption[64] = "";
        GetWindowTextA(browser, caption, sizeof caption);
        captionAtStart = caption;
        okAtStart = UserFolderBrowseOkEnabled(browser);
        EXPECT_EQ(dialog_.DialogHandle(), browser);
    });
    ASSERT_TRUE(dialog_.Execute());
    EXPECT_EQ(dialog_.SelectedFolder(), "C:\\Dati\\Archivio");
    EXPECT_EQ(dialog_.DisplayName(), "Archivio");
    EXPECT_EQ(dialog_.DialogHandle(), nullptr);
    EXPECT_EQ(listener_.inits, 1);
    EXPECT_EQ(statusAtStart, "Scegli la cartella");
    EXPECT_EQ(captionAtStart, "Cartella dei dati");
    // The options here lack doEnableOK, so the browser opens with OK disabled.
    EXPECT_FALSE(okAtStart);  // without doEnableOK
    ASSERT_FALSE(listener_.selections.empty());
    EXPECT_EQ(listener_.selections.back(), "C:\\Dati\\Archivio");
    EXPECT_TRUE(listener_.itemGiven);
    // While a folder is selected, the browser's status line shows its path, but the component's
    // StatusText keeps the text that was set.
    EXPECT_EQ(listener_.statusAtSelection, "C:\\Dati\\Archivio");
    EXPECT_EQ(listener_.publishedAtSelection, "Scegli la cartella");
    EXPECT_EQ(dialog_.StatusText(), "Scegli la cartella");
}

TEST_F(BrowseDlgTest, LongPathsAreShortenedInTheStatusLine)
{
    const std::string deep = "/Dati/Una cartella dal nome lungo/Seconda cartella/Ultima";
    std::filesystem::create_directories(root_ + deep);
    dialog_.SetOnSelectionChanged(TOBLBrowseDlgSelectionChangeEvent(&listener_, &TListener::Selection));
    const AnsiString chosen = "C:\\Dati\\Una cartella dal nome lungo\\Seconda cartella\\Ultima";
    Answer(chosen);
    ASSERT_TRUE(dialog_.Execute());
    EXPECT_EQ(dialog_.SelectedFolder(), chosen);
    // The chosen path is longer than 40 characters, so the status line gets it shortened by
    // OBLShrunkFileName to at most 40.
    EXPECT_EQ(listener_.statusAtSelection, OBLShrunkFileName(chosen, 40));
    EXPECT_LE(listener_.statusAtSelection.Length(), 40);
}

TEST_F(BrowseDlgTest, CancelKeepsThePreviousChoice)
{
    dialog_.SetPath("C:\\Dati");
    AnsiString selectionAtStart;
    // Cancelling still lets the check confirm that the browser opened on the folder given by
    // SetPath.
    Answer(std::nullopt, [&](HWND browser) { selectionAtStart = UserFolderBrowseSelection(browser); });
    EXPECT_FALSE(dialog_.Execute());
    EXPECT_EQ(selectionAtStart, "C:\\Dati");
    EXPECT_EQ(dialog_.SelectedFolder(), "C:\\Dati");
    // After a cancel, SelectedFolder keeps the earlier path, but DisplayName stays empty.
    EXPECT_EQ(dialog_.DisplayName(), "");
    EXPECT_EQ(dialog_.DialogHandle(), nullptr);
}

TEST_F(BrowseDlgTest, RejectedTypedPathAsksOnValidate)
{
    // doAllowEdit adds the edit box and BIF_VALIDATE, so a typed path the shell rejects reaches
    // OnValidate; doEnableOK opens the browser with OK enabled.
    dialog_.SetOptions(TOBLBrowseDlgOptions{doReturnFileSysDirs, doAllowEdit, doEnableOK});
    dialog_.SetOnValidate(TOBLBrowseDlgEditValidateEvent(&listener_, &TListener::Validate));
    // With either answer from the handler, a missing folder makes Execute return false and is
    // reported exactly once.
    for (bool cancel : {false, true}) {
        listener_.cancelValidation = cancel;
        listener_.validated.clear();
        bool okAtStart = false;
        Answer(AnsiString("C:\\Inesistente"), [&](HWND browser) { okAtStart = UserFolderBrowseOkEnabled(browser); });
        EXPECT_FALSE(dialog_.Execute()) << cancel;
        EXPECT_TRUE(okAtStart);
        EXPECT_EQ(listener_.validated, std::vector<AnsiString>{"C:\\Inesistente"}) << cancel;
        EXPECT_EQ(dialog_.SelectedFolder(), "");
    }
    // Without a handler the dialog closes.
    dialog_.SetOnValidate(nullptr);
    // With no handler, the rejected path still closes the browser and Execute returns false.
    Answer(AnsiString("C:\\Inesistente"));
    EXPECT_FALSE(dialog_.Execute());
}

TEST_F(BrowseDlgTest, StatusTextSetWhileClosedOnlyStoresAndShowsAtTheNextRun)
{
    dialog_.SetOptions(TOBLBrowseDlgOptions{doStatusText});
    dialog_.SetStatusText("Prima");
    EXPECT_EQ(dialog_.StatusText(), "Prima");
    AnsiString shown;
    Answer(std::nullopt, [&](HWND browser) {
        shown = UserFolderBrowseStatus(browser);
        // Setting the text while the browser is open updates the live status line at once.
        dialog_.SetStatusText("Durante");
        EXPECT_EQ(UserFolderBrowseStatus(browser), "Durante");
    });
    dialog_.Execute();
    EXPECT_EQ(shown, "Prima");
}

TEST_F(BrowseDlgTest, OpensCentredOnTheActiveWindow)
{
    TForm form(nullptr);
    // With the form at (100, 60) and 500 by 400, its centre is (350, 260), which the browser's
    // centre must match to within one pixel.
    form.SetBounds(100, 60, 500, 400);
    form.Show();
    UserPumpMessages();
    ASSERT_EQ(Screen->ActiveForm(), &form);
    // The form owns the dialog, so the dialog is freed when the form goes out of scope.
    auto* dialog = new TOBLBrowseDlg(&form);
    RECT browserRect{};
    HWND owner = nullptr;
    Answer(std::nullopt, [&](HWND browser) {
        GetWindowRect(browser, &browserRect);
        owner = GetWindow(browser, GW_OWNER);
    });
    dialog->Execute();
    EXPECT_EQ(owner, form.Handle());
    EXPECT_NEAR((browserRect.left + browserRect.right) / 2, 350, 1);
    EXPECT_NEAR((browserRect.top + browserRect.bottom) / 2, 260, 1);
}

TEST_F(BrowseDlgTest, OwnerThatIsNoFormIsNotTakenForOne)
{
    TComponent owner(nullptr);
    // The dialog's owner is a plain component, not a form; Execute must still work and return the
    // folder.
    auto* dialog = new TOBLBrowseDlg(&owner);
    Answer(AnsiString("C:\\Dati"));
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->SelectedFolder(), "C:\\Dati");
}

TEST_F(BrowseDlgTest, ConvertingAPathNeedsAnExistingFolder)
{
    LPITEMIDLIST item = nullptr;
    ASSERT_TRUE(dialog_.ConvertPathToItemIDList("C:\\Dati", item));
    ASSERT_NE(item, nullptr);
    char path[MAX_PATH + 1] = "";
    ASSERT_TRUE(SHGetPathFromIDListA(item, path));
    EXPECT_STREQ(path, "C:\\Dati");
    ILFree(item);
    for (const char* missing : {"C:\\Inesistente", "", "C:\\Dati\\Archivio\\niente"}) {
        // item is pointed at a non-null address before each call, so the test proves a failed
        // conversion resets it to null.
        item = reinterpret_cast<LPITEMIDLIST>(&path);
        EXPECT_FALSE(dialog_.ConvertPathToItemIDList(missing, item)) << missing;
        EXPECT_EQ(item, nullptr) << missing;
    }
}

}  // namespace

// Frees what it is told from the event it is told: the dialog itself or the form that owns
// it, and counts the events that still come.
class TFreer : public TObject {
public:
    void Init(TObject*) { Event(0); }
    void Selection(TObject*, HWND, AnsiString, LPITEMIDLIST) { Event(1); }
    void Validate(TObject*, AnsiString, bool& cancel)
    {
        // Cancelling keeps the browser open after validation, so only the freeing can close it.
        cancel = true;
        Event(2);
    }
    // Counts every event and frees doomed only on the event numbered at (0 init, 1 selection, 2
    // validate). doomed is cleared before the delete, so a later event never frees it twice.
    void Event(int which)
    {
        ++events;
        if (which == at && doomed) {
            TObject* going = doomed;
            doomed = nullptr;
            delete going;
        }
    }

    int at = 0;
    TObject* doomed = nullptr;
    int events = 0;
};

// The dialog, or the form that owns it, freed by one of its events while the browser is
// open: the browser goes, Execute answers false and the freed dialog is not touched again
// (the sanitizer build checks that).
TEST_F(BrowseDlgTest, FreedByItsOwnEventWhileTheBrowserIsOpen)
{
    const char* const events[] = {"OnInit", "OnSelectionChanged", "OnValidate"};
    // A typed path the shell rejects is validated with no selection change before it.
    const int eventsSeen[] = {1, 2, 2};
    for (int at = 0; at < 3; ++at)
        for (const bool byForm : {false, true}) {
            SCOPED_TRACE(std::string(events[at]) + (byForm ? ", form" : ", dialog"));
            auto* form = new TForm(nullptr);
            form->Show();
            auto* dialog = new TOBLBrowseDlg(form);
            dialog->SetOptions({doAllowEdit, doShowPath, doEnableOK});
            TFreer freer;
            freer.at = at;
            freer.doomed = byForm ? static_cast<TObject*>(form) : dialog;
            dialog->SetOnInit(TNotifyEvent(&freer, &TFreer::Init));
            dialog->SetOnSelectionChanged(TOBLBrowseDlgSelectionChangeEvent(&freer, &TFreer::Selection));
            dialog->SetOnValidate(TOBLBrowseDlgEditValidateEvent(&freer, &TFreer::Validate));
            HWND browser = nullptr;
            // Only the OnValidate case answers with a missing folder, since only a rejected typed
            // path triggers validation.
            Answer(AnsiString(at == 2 ? "C:\\Inesistente" : "C:\\Dati"), [&](HWND b) { browser = b; });
            EXPECT_FALSE(dialog->Execute());
            EXPECT_EQ(freer.doomed, nullptr);
            EXPECT_EQ(freer.events, eventsSeen[at]);
            EXPECT_FALSE(IsWindow(browser));
            // When the dialog itself was freed, the form is still alive and is deleted here; when
            // the form was freed, it took the dialog with it.
            if (!byForm)
                delete form;
        }
}
