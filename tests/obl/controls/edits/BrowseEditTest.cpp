/*
 * Tests a browse edit that carries one folder button: its defaults, what a click does with the
 * dialog, the chosen folder and the handlers, and a click on an edit that cannot take the focus.
 * MinimizeNameTest gives the edit a width at which the long path must be shortened while
 * unfocused. It checks that the shortened form is only drawn: the path, change notices, the undo
 * history, the selection, every way of reading the text and a resize all work from the full path.
 * BrowseEditStreamingTest writes the form to a description and reads it back. It checks that
 * defaults stay out, and that the settings and the full path return.
 */
#include "BrowseEditFixture.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/user/Clipboard.h"
#include "tests/support/ContextMenu.h"
#include "tests/support/NotifyCounter.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using ::testing::ElementsAre;

class BrowseEditTest : public BrowseEditFixture {};

TEST_F(BrowseEditTest, OneFolderButtonAtTheRightEdge)
{
    ASSERT_EQ(edit_->CustomButtons()->Count(), 1);
    EXPECT_EQ(edit_->CustomButtonWidth(), 18);
    TOBLSpeedButton* button = edit_->CustomButtons()->GetItem(0)->Btn();
    EXPECT_EQ(button->Width(), 18);
    // The button sits one pixel past the right edge of the paint rectangle.
    EXPECT_EQ(button->Left(), edit_->PaintRect().right + 1);
    EXPECT_FALSE(button->Glyph()->Empty());
    EXPECT_EQ(edit_->Options(), (TOBLBrowseDlgOptions{doReturnFileSysDirs, doShowPath}));
    EXPECT_EQ(edit_->StartFolder(), bfoDesktopExpanded);
    EXPECT_FALSE(edit_->MinimizeName());
    EXPECT_FALSE(edit_->StartWithLast());
}

TEST_F(BrowseEditTest, TheButtonBrowsesAndTheChoiceBecomesTheText)
{
    // The handler sees the dialog before it runs, so the edit's defaults from the first test must
    // have reached it.
    log_.onExecute = [](TOBLBrowseDlg* dialog) {
        EXPECT_EQ(dialog->StartFolder(), bfoDesktopExpanded);
        EXPECT_EQ(dialog->Options(), (TOBLBrowseDlgOptions{doReturnFileSysDirs, doShowPath}));
    };
    // Counted before the click, so the count afterwards shows that the dialog made for the browse
    // does not stay on the form.
    const int components = form_->ComponentCount();
    // Answer gives the folder the browser returns for the next click; std::nullopt, as in the next
    // test, is a cancel.
    Answer(AnsiString("C:\\Dati"));
    ClickButton();
    EXPECT_EQ(edit_->Text().str(), "C:\\Dati");
    // The events come in this order, and the browse event carries the text as it is after the
    // browse, after "browse:".
    EXPECT_THAT(log_.events, ElementsAre("before", "execute", "browse:C:\\Dati"));
    EXPECT_TRUE(edit_->Focused());
    // No dialog is left behind on the form.
    EXPECT_EQ(form_->ComponentCount(), components);
}

TEST_F(BrowseEditTest, CancelKeepsTheTextAndStillTellsTheBrowse)
{
    edit_->SetPath("C:\\Dati");
    // A cancel leaves the text alone, but the browse event still comes, with the unchanged path.
    Answer(std::nullopt);
    ClickButton();
    EXPECT_EQ(edit_->Text().str(), "C:\\Dati");
    EXPECT_THAT(log_.events, ElementsAre("before", "execute", "browse:C:\\Dati"));
}

TEST_F(BrowseEditTest, StartWithLastOpensOnTheCurrentPath)
{
    edit_->SetStartWithLast(true);
    Answer(std::nullopt);
    ClickButton();
    edit_->SetPath(kLongPath);
    ClickButton();
    edit_->SetStartWithLast(false);
    ClickButton();
    // The first click has an empty path and opens on "", the second opens on kLongPath, and the
    // third opens on "" again: the path is still kLongPath, but StartWithLast is off.
    EXPECT_THAT(opened_, ElementsAre("", kLongPath, ""));
}

TEST_F(BrowseEditTest, TheExecuteHandlerSetsUpTheDialog)
{
    // A path set on the dialog by the execute handler decides where it opens, even with
    // StartWithLast off.
    log_.onExecute = [](TOBLBrowseDlg* dialog) { dialog->SetPath("C:\\Dati"); };
    Answer(std::nullopt);
    ClickButton();
    EXPECT_THAT(opened_, ElementsAre("C:\\Dati"));
}

TEST_F(BrowseEditTest, TheDialogGoesWhenTheHandlerRaises)
{
    log_.onExecute = [](TOBLBrowseDlg*) { throw Exception("handler failed"); };
    const int components = form_->ComponentCount();
    // The click handler is called directly so the exception reaches EXPECT_THROW; the count
    // afterwards shows the dialog still goes when the handler raises.
    EXPECT_THROW(edit_->DoOnBrowseClick(nullptr, 0), Exception);
    EXPECT_EQ(form_->ComponentCount(), components);
}

TEST_F(BrowseEditTest, AnEditThatCannotTakeTheFocusBrowsesAllTheSame)
{
    // A hidden edit cannot take the focus; Pump lets the hiding take effect before the click.
    edit_->SetVisible(false);
    Pump();
    Answer(AnsiString("C:\\Dati"));
    EXPECT_NO_THROW(edit_->BtnClick(0));
    EXPECT_EQ(edit_->Path().str(), "C:\\Dati");
}

// ---- The shortened display ---------------------------------------------------------------

class MinimizeNameTest : public BrowseEditFixture {
protected:
    void SetUp() override
    {
        BrowseEditFixture::SetUp();
        // Sized before the path is set, so the text rectangle is exactly as wide as kMiddle and
        // the long path shortens to it.
        FitTo(kMiddle);
        edit_->SetMinimizeName(true);
        edit_->SetPath(kLongPath);
    }
    // The shortened form of kLongPath at the width FitTo gives: the drive and the last two
    // folders, with "..." in between.
    static constexpr const char* kMiddle = "C:\\...\\Clienti\\2026";
    // The edit's text rectangle made exactly as wide as Text.
    void FitTo(const AnsiString& text)
    {
        // Frame is the part of the width outside the text rectangle. For example, with an edit 200
        // wide and a rectangle 170 wide, frame is 30, and the new width is 30 plus the text's
        // width.
        const int frame = edit_->Width() - (edit_->TextRect().right - edit_->TextRect().left);
        edit_->SetWidth(frame + TextWidth(edit_, text));
        Pump();
    }
    // Typed at the end of the path, then the edit left: the history holds the typing; answers
    // the shortened form shown.
    AnsiString TypeAtTheEndAndLeave(const char* typed)
    {
        Focus(edit_);
        Key(VK_END);
        Type(typed);
        Focus(other_);
        return edit_->DisplayText();
    }
    // The full path must not fit the edit for these tests to mean anything.
    bool Fits(const AnsiString& text)
    {
        return TextWidth(edit_, text) <= edit_->TextRect().right - edit_->TextRect().left;
    }
};

TEST_F(MinimizeNameTest, SettingThePathUnfocusedShowsItShortenedAtOnce)
{
    ASSERT_FALSE(Fits(kLongPath));
    // The shortened form fits the rectangle the full path overflows.
    EXPECT_EQ(edit_->DisplayText().str(), "C:\\...\\Clienti\\2026");
    EXPECT_TRUE(Fits(edit_->DisplayText()));
    // Path is the full path, not the display.
    EXPECT_EQ(edit_->Path().str(), kLongPath);
}

TEST_F(MinimizeNameTest, FullOnEntryShortenedOnExit)
{
    Focus(edit_);
    EXPECT_EQ(edit_->DisplayText().str(), kLongPath);
    EXPECT_EQ(edit_->Path().str(), kLongPath);
    Focus(other_);
    EXPECT_EQ(edit_->DisplayText().str(), "C:\\...\\Clienti\\2026");
    // Leaving also scrolls back to the start and puts the cursor at position 1.
    EXPECT_EQ(edit_->ScrollOffset(), 0);
    EXPECT_EQ(edit_->CursorPos(), 1);
}

TEST_F(MinimizeNameTest, WhatIsTypedIsThePathAfterLeaving)
{
    Focus(edit_);
    edit_->SelectAll();
    edit_->SetSelText("C:\\Dati\\Nuova\\Cartella\\Molto\\Lunga\\Davvero");
    Focus(other_);
    EXPECT_EQ(edit_->Path().str(), "C:\\Dati\\Nuova\\Cartella\\Molto\\Lunga\\Davvero");
    // The typed path is too long for the rectangle, so what is shown differs from it.
    EXPECT_NE(edit_->DisplayText(), edit_->Path());
}

TEST_F(MinimizeNameTest, TheShorteningIsForTheEyeOnly)
{
    NotifyCounter changes, modified;
    edit_->SetOnChange(TNotifyEvent(&changes, &NotifyCounter::Changed));
    edit_->SetOnModified(TNotifyEvent(&modified, &NotifyCounter::Changed));
    Focus(edit_);
    Key(VK_END);
    Type("\\A");
    // Each typed character is its own change notice.
    ASSERT_EQ(changes.count, 2);
    // Modified is reset, so the round trip can be seen not to set it again.
    edit_->SetModified(false);
    const int modifiedNotices = modified.count;
    // Leaving shortens, entering restores: neither is a change of the path.
    Focus(other_);
    // The first seven characters show that the shortened form is on display.
    ASSERT_EQ(::Copy(edit_->DisplayText(), 1, 7).str(), "C:\\...\\");
    Focus(edit_);
    EXPECT_EQ(edit_->DisplayText().str(), std::string(kLongPath) + "\\A");
    EXPECT_EQ(changes.count, 2);
    EXPECT_FALSE(edit_->Modified());
    EXPECT_EQ(modified.count, modifiedNotices);
    // The history survived the round trip.
    ASSERT_TRUE(edit_->CanUndo());
    // Two undos take back the two typed characters, one each, leaving kLongPath.
    edit_->Undo();
    edit_->Undo();
    EXPECT_EQ(edit_->DisplayText().str(), kLongPath);
}

// The text is the full path also while the shortened form is shown: a change then changes
// the path, and what is shown is shortened again from the new path.
TEST_F(MinimizeNameTest, AChangeWhileShortenedChangesThePath)
{
    // One point in client coordinates, turned to screen coordinates once, serves every menu case.
    const POINT menuAt = edit_->ClientToScreen(Point(20, 5));
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string path, shown;
    };
    const Case cases[] = {
        {"Clear", [&] { edit_->Clear(); }, "", ""},
        {"EM_REPLACESEL",
         [&] {
             edit_->Perform(EM_SETSEL, 0, -1);
             edit_->Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("C:\\Dati"));
         },
         "C:\\Dati", "C:\\Dati"},
        {"Undo", [&] { edit_->Undo(); }, kLongPath, kMiddle},
        {"Insert from the menu",
         [&] {
             UserSetClipboardText("C:\\Dati");
             // Select all comes first, so Insert replaces the whole path.
             RightClickMenu(menuAt, "Select all");
             RightClickMenu(menuAt, "&Insert");
         },
         "C:\\Dati", "C:\\Dati"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit_->SetPath(kLongPath);
        // Each case starts from kLongPath with an "x" typed and the edit left. That gives Undo
        // something to take back (kLongPath, shown as kMiddle), and the display is shortened when
        // the change comes.
        ASSERT_NE(TypeAtTheEndAndLeave("x"), edit_->Path());
        c.change();
        EXPECT_EQ(edit_->Path().str(), c.path);
        EXPECT_EQ(edit_->DisplayText().str(), c.shown);
        // Entering shows the changed path in full.
        Focus(edit_);
        EXPECT_EQ(edit_->DisplayText().str(), c.path);
        Focus(other_);
    }
}

// The selection's positions are those of the full path: over the shortened form they would
// mark other characters, so it is not drawn there; in full it is.
TEST_F(MinimizeNameTest, NoSelectionIsDrawnOverTheShortenedForm)
{
    const auto highlighted = [&] {
        int count = 0;
        const TRect r = edit_->TextRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) count += PixelOf(edit_, x, y) == Rgb(clHighlight);
        return count;
    };
    edit_->SetBoolean(0, false);
    // Positions count in the full path: characters 3 to 9 of "C:\Vendaro..." are "Vendaro", which
    // is not where they are drawn in kMiddle.
    edit_->Perform(EM_SETSEL, 3, 10);
    ASSERT_EQ(edit_->GetSelText().str(), "Vendaro");
    EXPECT_EQ(edit_->DisplayText().str(), kMiddle);
    EXPECT_EQ(highlighted(), 0);
    edit_->SetMinimizeName(false);
    // The selection is set again once the full path is on display.
    edit_->Perform(EM_SETSEL, 3, 10);
    EXPECT_GT(highlighted(), 0);
}

// The shortened form is only drawn: whatever reads the text gets the full path.
TEST_F(MinimizeNameTest, EveryRoadThatReadsTheTextGivesTheFullPath)
{
    ASSERT_NE(edit_->DisplayText().str(), kLongPath);
    // The length the length messages must answer: that of the full path, not of the display.
    const std::string length = std::to_string(std::strlen(kLongPath));
    const auto copied = [](const std::function<void()>& copy) {
        UserResetClipboard();
        copy();
        return UserClipboardText().str();
    };
    struct Case {
        const char* name;
        std::function<std::string()> read;
        std::string expected;
    };
    const Case cases[] = {
        {"WM_GETTEXT",
         [&] {
             char buffer[256] = {};
             edit_->Perform(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
             return std::string(buffer);
         },
         kLongPath},
        {"WM_GETTEXTLENGTH", [&] { return std::to_string(edit_->Perform(WM_GETTEXTLENGTH, 0, 0)); }, length},
        {"EM_LINELENGTH", [&] { return std::to_string(edit_->Perform(EM_LINELENGTH, 0, 0)); }, length},
        {"EM_GETLINE",
         [&] {
             char buffer[256] = {};
             const WORD room = sizeof buffer;
             // EM_GETLINE takes the buffer's size in its first WORD and returns the count of
             // characters copied, with no terminator, hence the string built from n.
             std::memcpy(buffer, &room, sizeof room);
             const auto n = edit_->Perform(EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer));
             return std::string(buffer, static_cast<std::size_t>(n));
         },
         kLongPath},
        {"GetText of the browse edit", [&] { return edit_->GetText().str(); }, kLongPath},
        {"Caption", [&] { return edit_->Caption().str(); }, kLongPath},
        {"select all, then WM_COPY",
         [&] { return copied([&] { edit_->SelectAll(); edit_->Perform(WM_COPY, 0, 0); }); }, kLongPath},
        {"Select all, then Copy from the menu",
         [&] {
             const POINT at = edit_->ClientToScreen(Point(20, 5));
             return copied([&] { RightClickMenu(at, "Select all"); RightClickMenu(at, "&Copy"); });
         },
         kLongPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.expected);
        // No read may bring the full path onto the display.
        EXPECT_NE(edit_->DisplayText().str(), kLongPath);
    }
}

TEST_F(MinimizeNameTest, SettingThePathItHoldsIsNoChange)
{
    const AnsiString shown = TypeAtTheEndAndLeave("x");
    ASSERT_NE(shown, edit_->Path());
    NotifyCounter changes;
    edit_->SetOnChange(TNotifyEvent(&changes, &NotifyCounter::Changed));
    // Setting the path the edit already holds raises no change notice and keeps the shortened
    // display.
    edit_->SetPath(edit_->Path());
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(edit_->DisplayText(), shown);
    // The history is kept: the typing can still be undone.
    ASSERT_TRUE(edit_->CanUndo());
    // The undo runs focused, and takes back the typed "x".
    Focus(edit_);
    edit_->Undo();
    EXPECT_EQ(edit_->Path().str(), kLongPath);
}

TEST_F(MinimizeNameTest, AResizeShortensAgainFromTheFullPath)
{
    // Wide enough for the full path, nothing is shortened. Narrower, "Clienti" goes too. Back at
    // kMiddle's width, the display is made again from the full path, not from the narrower form.
    FitTo(kLongPath);
    EXPECT_EQ(edit_->DisplayText().str(), kLongPath);
    FitTo("C:\\...\\2026");
    EXPECT_EQ(edit_->DisplayText().str(), "C:\\...\\2026");
    FitTo(kMiddle);
    EXPECT_EQ(edit_->DisplayText().str(), kMiddle);
    EXPECT_EQ(edit_->Path().str(), kLongPath);
}

TEST_F(MinimizeNameTest, SwitchedOffTheFullPathIsShownAgain)
{
    edit_->SetMinimizeName(false);
    EXPECT_EQ(edit_->DisplayText().str(), kLongPath);
    edit_->SetMinimizeName(true);
    EXPECT_EQ(edit_->DisplayText().str(), "C:\\...\\Clienti\\2026");
}

TEST_F(MinimizeNameTest, ABrowsedFolderIsShownShortenedWhenTheFocusCannotBeTaken)
{
    edit_->SetStartWithLast(true);
    // A disabled edit cannot take the focus, so the browsed folder must be shown shortened at
    // once: "C:\...\Clienti" at this width.
    edit_->SetEnabled(false);
    Answer(AnsiString("C:\\Vendaro\\Archivio\\Anagrafiche\\Clienti"));
    edit_->BtnClick(0);
    // The dialog opened on the full path, not on the display.
    EXPECT_THAT(opened_, ElementsAre(kLongPath));
    EXPECT_EQ(edit_->Path().str(), "C:\\Vendaro\\Archivio\\Anagrafiche\\Clienti");
    EXPECT_EQ(edit_->DisplayText().str(), "C:\\...\\Clienti");
}

// ---- Form descriptions -------------------------------------------------------------------

class BrowseEditStreamingTest : public BrowseEditFixture {
protected:
    void SetUp() override
    {
        BrowseEditFixture::SetUp();
        // Registered so ReadComponent can make these classes from their names in the description.
        RegisterClass(TForm::StaticClass());
        RegisterClass(TOBLBrowseEdit::StaticClass());
        form_->SetName("Host");
        edit_->SetName("Browse");
        other_->SetName("Other");
    }
    void TearDown() override
    {
        UnRegisterClass(TOBLBrowseEdit::StaticClass());
        BrowseEditFixture::TearDown();
    }
    static std::string Write(TComponent* root)
    {
        TStringStream s;
        s.WriteComponent(root);
        return s.DataString().c_str();
    }
    static std::string Section(const std::string& all, const std::string& name)
    {
        // The section runs from "object Name" to the first "\n  end" after it. If no such object
        // is written, find gives npos and substr throws std::out_of_range.
        const auto from = all.find("object " + name);
        return all.substr(from, all.find("\n  end", from) - from);
    }
};

TEST_F(BrowseEditStreamingTest, DefaultsStayOutAndSettingsComeBack)
{
    const std::string plain = Section(Write(form_), "Browse");
    // None of these is written while it holds its default.
    for (const char* name : {"Options", "StartFolder", "StartWithLast", "MinimizeName", "ReadOnly", "Path"})
        EXPECT_EQ(plain.find(name), std::string::npos) << name << "\n" << plain;
    edit_->SetOptions({doAllowEdit, doStatusText});
    edit_->SetStartFolder(bfoPersonal);
    edit_->SetStartWithLast(true);
    edit_->SetReadOnly(true);
    edit_->SetMinimizeName(true);
    edit_->SetPath(kLongPath);
    // The display must differ from the path, so that finding the full path in the description
    // means something.
    ASSERT_NE(edit_->DisplayText().str(), kLongPath);
    const std::string text = Write(form_);
    // The description keeps the full path, never the display.
    EXPECT_NE(text.find("Path = 'C:\\Vendaro\\Archivio\\Anagrafiche\\Clienti\\2026'"), std::string::npos) << text;
    EXPECT_EQ(text.find("..."), std::string::npos) << text;
    TStringStream in{AnsiString(text.c_str())};
    // The originals are renamed first, so the names read back belong only to the copy.
    form_->SetName("Old");
    edit_->SetName("");
    other_->SetName("");
    TOwned<TComponent> copy(in.ReadComponent(nullptr));
    auto* back = dynamic_cast<TOBLBrowseEdit*>(copy->FindComponent("Browse"));
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(back->Options(), (TOBLBrowseDlgOptions{doAllowEdit, doStatusText}));
    EXPECT_EQ(back->StartFolder(), bfoPersonal);
    EXPECT_TRUE(back->StartWithLast());
    EXPECT_TRUE(back->ReadOnly());
    EXPECT_TRUE(back->MinimizeName());
    EXPECT_EQ(back->Path().str(), kLongPath);
    // Reading back gives exactly one button, the one the edit makes itself, not one more from the
    // description.
    EXPECT_EQ(back->CustomButtons()->Count(), 1);
}

} // namespace
