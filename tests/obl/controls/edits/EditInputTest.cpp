// The edit engine under a user's keyboard and mouse, its clipboard commands, its context
// menu and the standard edit control's messages.
#include "EditInputFixture.h"

#include "obl/controls/edits/OBLCustomEdit.h"
#include "obl/core/app/oblclass.h"
#include "tests/support/NotifyCounter.h"
#include "platform/win/user/Messages.h"

namespace {

// Fixture for scripted user input. It compares the whole observable state of the edit after each
// script at once.
class EditInputTest : public EditInputFixture {
public:
    // Text, SelStart, SelLength, CursorPos and clipboard after a script.
    struct Outcome {
        // SelStart and CursorPos are 1-based: after typing "abc" into an empty edit both are 4.
        std::string text;
        int selStart, selLength, cursorPos;
        std::string clipboard;
        // Default comparison of all five fields. The operator<< below makes a failing EXPECT_EQ
        // print both outcomes.
        bool operator==(const Outcome&) const = default;
    };
    // Snapshot of the text, selection, cursor and clipboard, taken when called.
    Outcome Now() const
    {
        return {Text(), edit_->SelStart(), edit_->SelLength(), edit_->CursorPos(), ClipboardText()};
    }

    // One user's script on a fresh edit holding `text`, and what it must leave.
    struct Script {
        const char* name;
        const char* text;
        std::function<void()> script;
        Outcome expected;
    };

protected:
    // Clearing the undo after SetText means an undo in a script cannot bring back the starting
    // text.
    void Start(const char* text)
    {
        edit_->SetText(text);
        edit_->ClearUndo();
        Focus();
    }
    // Each script on a fresh form.
    void RunScripts(const std::vector<Script>& scripts)
    {
        // TearDown and SetUp rebuild the fixture between scripts, so no text, selection or
        // clipboard state carries from one script to the next.
        for (const Script& c : scripts) {
            SCOPED_TRACE(c.name);
            TearDown();
            SetUp();
            Start(c.text);
            c.script();
            EXPECT_EQ(Now(), c.expected);
        }
    }
};

// Prints an outcome as text, selection start+length, cursor and clipboard.
std::ostream& operator<<(std::ostream& out, const EditInputTest::Outcome& o)
{
    return out << '"' << o.text << "\" sel " << o.selStart << "+" << o.selLength << " cursor " << o.cursorPos
               << " clipboard \"" << o.clipboard << '"';
}

TEST_F(EditInputTest, KeyboardAndMouseScripts)
{
    // Each row is {text, SelStart, SelLength, CursorPos, clipboard}. In "ab\r\ncd", three Right
    // steps from the start pass a, b and the CR LF pair together, giving 5. Shift+Left twice from
    // the end of "hello" selects "lo" backwards: start 4, length 2, cursor 4. The redo row leaves
    // the redone "b" selected (2+1) with the cursor after it at 3.
    RunScripts({
        {"typing inserts at the cursor", "", [&] { Type("abc"); }, {"abc", 4, 0, 4, ""}},
        {"left moves one character", "", [&] { Type("abcd"); Keys(VK_LEFT, 2); Type("X"); }, {"abXcd", 4, 0, 4, ""}},
        {"right at the CR jumps over the line break", "ab\r\ncd",
         [&] { Key(VK_HOME, false, true); Keys(VK_RIGHT, 3); }, {"ab\r\ncd", 5, 0, 5, ""}},
        {"left after the line break jumps back over it", "ab\r\ncd",
         [&] { Key(VK_HOME, false, true); Keys(VK_RIGHT, 3); Key(VK_LEFT); }, {"ab\r\ncd", 3, 0, 3, ""}},
        {"shift and right select, typing replaces", "hello world",
         [&] { Key(VK_HOME); Keys(VK_RIGHT, 5, true); Type("X"); }, {"X world", 2, 0, 2, ""}},
        {"shift and left select backwards", "hello",
         [&] { Key(VK_END); Keys(VK_LEFT, 2, true); }, {"hello", 4, 2, 4, ""}},
        {"ctrl A and ctrl C copy everything", "hello",
         [&] { Key('A', false, true); Key('C', false, true); }, {"hello", 1, 5, 1, "hello"}},
        {"ctrl X cuts the selection", "hello world",
         [&] { Key(VK_HOME); Keys(VK_RIGHT, 6, true); Key('X', false, true); }, {"world", 1, 0, 1, "hello "}},
        {"ctrl V pastes at the cursor", "ab",
         [&] { UserSetClipboardText("ZZ"); Key(VK_END); Key('V', false, true); }, {"abZZ", 5, 0, 5, "ZZ"}},
        {"ctrl Insert copies, shift Insert pastes", "ab",
         [&] { Key(VK_HOME); Key(VK_RIGHT, true); Key(VK_INSERT, false, true); Key(VK_END); Key(VK_INSERT, true); },
         {"aba", 4, 0, 4, "a"}},
        {"shift Delete cuts", "abc", [&] { Key(VK_HOME); Key(VK_RIGHT, true); Key(VK_DELETE, true); },
         {"bc", 1, 0, 1, "a"}},
        {"delete removes the character at the cursor", "abc", [&] { Key(VK_HOME); Key(VK_DELETE); },
         {"bc", 1, 0, 1, ""}},
        {"backspace removes the character before the cursor", "abc", [&] { Key(VK_END); Key(VK_BACK); },
         {"ab", 3, 0, 3, ""}},
        {"backspace at the start changes nothing", "abc", [&] { Key(VK_HOME); Key(VK_BACK); }, {"abc", 1, 0, 1, ""}},
        {"backspace after a line break removes both characters", "ab\r\ncd",
         [&] { Key(VK_HOME, false, true); Keys(VK_RIGHT, 3); Key(VK_BACK); }, {"abcd", 3, 0, 3, ""}},
        {"ctrl backspace inserts no DEL", "abc", [&] { Key(VK_END); Key(VK_BACK, false, true); }, {"ab", 3, 0, 3, ""}},
        {"escape removes the selection", "abc", [&] { Key('A', false, true); Key(VK_ESCAPE); }, {"abc", 1, 0, 1, ""}},
        {"insert toggles overwrite", "abc", [&] { Key(VK_HOME); Key(VK_INSERT); Type("XY"); }, {"XYc", 3, 0, 3, ""}},
        {"a click places the cursor", "hello", [&] { ClickAt(3); }, {"hello", 3, 0, 3, ""}},
        {"dragging the mouse selects", "hello world",
         [&] { MoveToPos(2); PressAt(2); MoveToPos(5); ReleaseAt(5); }, {"hello world", 2, 3, 5, ""}},
        {"shift and click extend the selection", "hello world", [&] { ClickAt(2); ShiftClickAt(7); },
         {"hello world", 2, 5, 7, ""}},
        {"a double click selects the word", "one two three", [&] { DoubleClickAt(6); }, {"one two three", 5, 3, 6, ""}},
        {"dropping the selection after it moves the text", "abcdef",
         [&] {
             // Selects "bc" (positions 2 to 4), presses inside the selection at 3, and drops at
             // the gap before "f". The text becomes "adebcf", with the cursor at the start of the
             // moved characters, position 4.
             ClickAt(2); ShiftClickAt(4);
             MoveToPos(3); PressAt(3); MoveToPos(6); ReleaseAt(6);
         },
         {"adebcf", 4, 0, 4, ""}},
        {"dropping the selection before it moves the text", "abcdef",
         [&] { ClickAt(4); ShiftClickAt(6); MoveToPos(5); PressAt(5); MoveToPos(2); ReleaseAt(2); },
         {"adebcf", 2, 0, 2, ""}},
        {"dropping inside the selection only collapses it", "abcdef",
         [&] { ClickAt(2); ShiftClickAt(5); MoveToPos(3); PressAt(3); ReleaseAt(3); }, {"abcdef", 3, 0, 3, ""}},
        {"undo from the menu takes the last typing back", "", [&] { Type("ab"); ContextMenu("&Undo"); },
         {"a", 2, 0, 2, ""}},
        {"redo puts it back", "", [&] { Type("ab"); ContextMenu("&Undo"); edit_->Redo(); }, {"ab", 2, 1, 3, ""}},
    });
}

// After each script the caret is drawn where the next typed character goes: with nothing
// selected SelStart is the cursor, and "Z" typed lands at the caret.
TEST_F(EditInputTest, TheCaretStandsWhereTypingGoes)
{
    // The expected text after "Z" shows where typing went. The caret check shows where it was
    // drawn.
    struct Case {
        const char* name;
        const char* text;
        EditStep script;
        std::string typed; // the text after "Z" is typed
    };
    // For example, Upper(7, 5) uppercases "world" while the cursor stays at 2, so "Z" lands after
    // the "h".
    const Case cases[] = {
        {"redo after the cursor moved away", "abcx",
         [&] { Key(VK_END); Key(VK_BACK); Key(VK_HOME); edit_->Undo(); Key(VK_HOME); edit_->Redo(); }, "abcZ"},
        {"undo after the cursor moved away", "abc",
         [&] { Key(VK_END); Type("x"); Key(VK_HOME); edit_->Undo(); }, "abcZ"},
        {"escape after shift and right", "abcd",
         [&] { Key(VK_HOME); Keys(VK_RIGHT, 2, true); Key(VK_ESCAPE); }, "abZcd"},
        {"escape after shift and left", "abcd",
         [&] { Key(VK_END); Keys(VK_LEFT, 2, true); Key(VK_ESCAPE); }, "abZcd"},
        {"a replacement away from the cursor", "hello world",
         [&] { Key(VK_HOME); Key(VK_RIGHT); edit_->Upper(7, 5); }, "hZello WORLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(c.text);
        c.script();
        // The two checks after this assume an empty selection, so a selection stops the case.
        ASSERT_EQ(edit_->SelLength(), 0);
        EXPECT_EQ(edit_->SelStart(), edit_->CursorPos());
        POINT caret{};
        GetCaretPos(&caret);
        // The caret reported by the system must match the edit's own x for the selection start.
        EXPECT_EQ(caret.x, edit_->XOf(edit_->SelStart()));
        Type("Z");
        EXPECT_EQ(Text(), c.typed);
    }
}

TEST_F(EditInputTest, BackspaceWithTheCursorAtTheStartRemovesNothing)
{
    Start("abc");
    // SelStart put elsewhere by the program: nothing lies before the caret all the same.
    edit_->SetSelStart(3);
    Key(VK_BACK);
    EXPECT_EQ(Text(), "abc");
    // A refused Backspace must not mark the edit modified.
    EXPECT_FALSE(edit_->Modified());
}

// MaxLength lowered below the text's length (the text is not cut): a move does not make
// the text longer, so the moved characters arrive whole, and two undos put them back.
TEST_F(EditInputTest, AMoveInAnEditLongerThanItsLimitLosesNothing)
{
    Start("abcdefgh");
    // The limit is lowered below the current eight characters, and the text is kept as is.
    edit_->SetMaxLength(4);
    // EM_SETSEL takes 0-based ends: 1 to 4 selects "bcd".
    edit_->Perform(EM_SETSEL, 1, 4);
    ASSERT_EQ(edit_->GetSelText().str(), "bcd");
    MoveToPos(3);
    PressAt(3);
    MoveToPos(8);
    ReleaseAt(8);
    // "bcd" is dropped before "h", and the cursor is at the start of the moved characters,
    // position 5.
    EXPECT_EQ(Now(), (Outcome{"aefgbcdh", 5, 0, 5, ""}));
    // The move needs two undos to be reversed fully.
    edit_->Undo();
    edit_->Undo();
    EXPECT_EQ(Text(), "abcdefgh");
    // Typing is still held to the limit.
    Key(VK_END);
    Type("x");
    EXPECT_EQ(Text(), "abcdefgh");
}

// Shift held down at the release: the moved text goes in at the drop point and replaces
// nothing, in both directions.
TEST_F(EditInputTest, AMoveWithShiftHeldAtTheDropLosesNothing)
{
    // from and to select the text, press is where the drag starts, and drop is the gap it ends on.
    struct Case {
        const char* name;
        int from, to, press, drop;
        Outcome expected;
    };
    // Rightwards moves "bc" before "f". Leftwards moves "de" after "a". Both give "adebcf" with
    // the moved two characters selected.
    const Case cases[] = {
        {"rightwards", 2, 4, 3, 6, {"adebcf", 4, 2, 4, ""}},
        {"leftwards", 4, 6, 5, 2, {"adebcf", 2, 2, 2, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start("abcdef");
        ClickAt(c.from);
        ShiftClickAt(c.to);
        MoveToPos(c.press);
        PressAt(c.press);
        MoveToPos(c.drop);
        // Shift goes down after the move and before the release, and the pump delivers it, so only
        // the release sees Shift held.
        UserInjectKey(VK_SHIFT, true);
        Pump();
        ReleaseAt(c.drop);
        UserInjectKey(VK_SHIFT, false);
        Pump();
        EXPECT_EQ(Now(), c.expected);
        edit_->Undo();
        edit_->Undo();
        EXPECT_EQ(Text(), "abcdef");
    }
}

// The moved characters are the text's own: with OEMConvert on they arrive unconverted, also
// those the OEM page lacks (put in before the switch was set).
TEST_F(EditInputTest, AMoveKeepsCharactersTheOemPageLacks)
{
    // The literal is split so the hex escape cannot absorb the following letters "cd".
    Start("ab\x8A" "cd");
    // The switch is turned on only after the text is in, so the text already holds a character the
    // conversion would change.
    edit_->SetBoolean(5, true);
    // 0-based 1 to 3 selects "b" and the escaped character.
    edit_->Perform(EM_SETSEL, 1, 3);
    MoveToPos(3);
    PressAt(3);
    MoveToPos(6);
    ReleaseAt(6);
    // Both characters arrive unconverted after "cd".
    EXPECT_EQ(Text(), "acdb\x8A");
}

TEST_F(EditInputTest, ALineBreakIsCutMovedAndDeletedWhole)
{
    // Selections that end on the CR of a pair or start on its LF; the clipboard gets, and a
    // drag moves, exactly what leaves the text.
    const auto select = [&](WPARAM from, LPARAM to) { edit_->Perform(EM_SETSEL, from, to); };
    // A selection ending on the CR of a pair grows to take the LF too, and one starting on the LF
    // grows back to take the CR. The clipboard then holds "ab\r\n" or "\r\ncd" exactly.
    RunScripts({
        {"cut ending on the CR", "ab\r\ncd", [&] { select(0, 3); Key('X', false, true); }, {"cd", 1, 0, 1, "ab\r\n"}},
        {"cut ending on the CR, pasted back", "ab\r\ncd",
         [&] { select(0, 3); Key('X', false, true); Key('V', false, true); }, {"ab\r\ncd", 5, 0, 5, "ab\r\n"}},
        {"cut starting on the LF", "ab\r\ncd", [&] { select(3, 6); Key('X', false, true); }, {"ab", 3, 0, 3, "\r\ncd"}},
        {"cut from the menu", "ab\r\ncd", [&] { select(0, 3); ContextMenu("&Cut"); }, {"cd", 1, 0, 1, "ab\r\n"}},
        {"dragged to the end", "xab\r\ncdef",
         [&] { select(1, 4); MoveToPos(3); PressAt(3); MoveToPos(10); ReleaseAt(10); }, {"xcdefab\r\n", 6, 0, 6, ""}},
        {"deleted ending on the CR", "ab\r\ncd", [&] { select(0, 3); Key(VK_DELETE); }, {"cd", 1, 0, 1, ""}},
        {"deleted starting on the LF", "ab\r\ncd", [&] { select(3, 6); Key(VK_DELETE); }, {"ab", 3, 0, 3, ""}},
    });
}

TEST_F(EditInputTest, DeleteAtTheEndIsNoChange)
{
    // Counts OnChange calls, so a no-op Delete is seen to fire none.
    NotifyCounter changes;
    edit_->SetOnChange(TNotifyEvent(&changes, &NotifyCounter::Changed));
    Start("abc");
    // At the end there is no character after the cursor for Delete to remove.
    Key(VK_END);
    Key(VK_DELETE);
    EXPECT_EQ(Text(), "abc");
    EXPECT_FALSE(edit_->Modified());
    EXPECT_EQ(changes.count, 0);
    // Nothing recorded: an undo finds nothing, and CanUndo stays as the edit was made.
    edit_->Undo();
    EXPECT_EQ(Text(), "abc");
    // CanUndo keeps the value it had when the edit was made, even though there is nothing to undo.
    EXPECT_TRUE(edit_->CanUndo());
    // One character before the end still goes.
    Key(VK_LEFT);
    Key(VK_DELETE);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(changes.count, 1);
}

// With nothing selected, copying and cutting leave what the clipboard holds, and nothing
// that changes no character counts as a change: no Modified, no OnChange, nothing to undo.
TEST_F(EditInputTest, WhatChangesNothingLeavesClipboardAndEditAsTheyWere)
{
    struct Case {
        const char* name;
        EditStep step;
    };
    const Case cases[] = {
        {"ctrl C", [&] { Key('C', false, true); }},
        {"ctrl Insert", [&] { Key(VK_INSERT, false, true); }},
        {"WM_COPY", [&] { edit_->Perform(WM_COPY, 0, 0); }},
        {"ctrl X", [&] { Key('X', false, true); }},
        {"shift Delete", [&] { Key(VK_DELETE, true); }},
        {"WM_CUT", [&] { edit_->Perform(WM_CUT, 0, 0); }},
        {"WM_CLEAR", [&] { edit_->Perform(WM_CLEAR, 0, 0); }},
        {"EM_REPLACESEL of nothing", [&] { edit_->Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("")); }},
        {"WM_SETTEXT of the same text", [&] { edit_->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hello")); }},
        {"the same letters in the same case", [&] { edit_->Lower(1, 5); }},
    };
    // Each step would change something only if text were selected or given. With the cursor at 2
    // and no selection, all of them must leave the state untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        NotifyCounter changes;
        edit_->SetOnChange(TNotifyEvent(&changes, &NotifyCounter::Changed));
        Start("hello");
        Key(VK_HOME);
        Key(VK_RIGHT);
        // A clipboard value the steps must not overwrite.
        Clipboard()->SetAsText("kept");
        c.step();
        EXPECT_EQ(Text(), "hello");
        EXPECT_EQ(ClipboardText(), "kept");
        EXPECT_FALSE(edit_->Modified());
        EXPECT_EQ(changes.count, 0);
        // Nothing recorded: an undo finds nothing, and CanUndo stays as the edit was made.
        edit_->Undo();
        EXPECT_EQ(Text(), "hello");
        EXPECT_TRUE(edit_->CanUndo());
    }
}

// Every paste route with an empty clipboard must keep both the text and its three-character
// selection.
TEST_F(EditInputTest, PastingAnEmptyClipboardLeavesTextAndSelection)
{
    Start("hello");
    Key(VK_HOME);
    Keys(VK_RIGHT, 3, true);
    // The checks mean something only if the clipboard has no text at all.
    ASSERT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    Key('V', false, true);
    Key(VK_INSERT, true);
    edit_->Perform(WM_PASTE, 0, 0);
    ContextMenu("&Insert");
    // The selection from 1 over three characters, with the cursor after it at 4, survives all four
    // routes.
    EXPECT_EQ(Now(), (Outcome{"hello", 1, 3, 4, ""}));
    EXPECT_FALSE(edit_->Modified());
}

// Each highlight colour change costs one draw, and setting an unchanged colour costs none.
TEST_F(EditInputTest, NewHighlightColoursAreShownAtOnce)
{
    Start("hello");
    int draws = edit_->draws;
    edit_->SetHighlightBack(clGreen);
    EXPECT_EQ(edit_->draws, ++draws);
    edit_->SetHighlightText(clRed);
    EXPECT_EQ(edit_->draws, ++draws);
    // The same colour again is no change.
    edit_->SetHighlightBack(clGreen);
    edit_->SetHighlightText(clRed);
    EXPECT_EQ(edit_->draws, draws);
}

TEST_F(EditInputTest, APasswordEditOffersNoCutCopyOrInsert)
{
    // A separate edit class, so this checks the masked edit's menu, not the fixture's edit.
    auto* secret = Add<TOBLCustomEdit>(10, 100);
    secret->SetBounds(10, 100, 200, 21);
    // The window exists before the text and mask are set.
    secret->HandleNeeded();
    secret->SetText("secret");
    secret->SetPasswordChar('*');
    Pump();
    secret->SetFocus();
    Pump();
    UserSetClipboardText("x");
    // Select all, so Delete has something to remove and stays enabled.
    Key('A', false, true);
    // Each entry is a caption with an enabled flag. For the masked edit Cut, Copy and Insert are
    // disabled, even with text selected and text on the clipboard.
    EXPECT_EQ(ContextMenu({}, secret),
              (std::vector<MenuEntry>{{"&Undo", true}, {"-", true}, {"&Cut", false}, {"&Copy", false},
                                      {"&Insert", false}, {"&Delete", true}, {"-", true}, {"Select all", true}}));
    // Without the password character the three are there again.
    secret->SetPasswordChar('\0');
    const std::vector<MenuEntry> plain = ContextMenu({}, secret);
    // The menu has the same eight entries, and only the three flags change.
    ASSERT_EQ(plain.size(), 8u);
    EXPECT_EQ(plain[2], (MenuEntry{"&Cut", true}));
    EXPECT_EQ(plain[3], (MenuEntry{"&Copy", true}));
    EXPECT_EQ(plain[4], (MenuEntry{"&Insert", true}));
}

TEST_F(EditInputTest, TheContextMenuOffersWhatCanBeDone)
{
    using M = std::vector<MenuEntry>;
    struct Case {
        const char* name;
        std::function<void()> setup;
        M expected;
    };
    // Each case lists all eight entries. Undo is enabled in every case, and the separators are
    // always enabled.
    const Case cases[] = {
        // CanUndo is True from the start, with nothing to undo.
        {"a fresh empty edit", [] {},
         {{"&Undo", true}, {"-", true}, {"&Cut", false}, {"&Copy", false}, {"&Insert", false}, {"&Delete", false},
          {"-", true}, {"Select all", false}}},
        {"text typed and selected, text on the clipboard",
         [&] { UserSetClipboardText("x"); Type("abc"); Key(VK_LEFT, true); },
         {{"&Undo", true}, {"-", true}, {"&Cut", true}, {"&Copy", true}, {"&Insert", true}, {"&Delete", true},
          {"-", true}, {"Select all", true}}},
        {"read-only with a selection",
         [&] { UserSetClipboardText("x"); Type("abc"); Key(VK_LEFT, true); edit_->SetBoolean(1, true); },
         {{"&Undo", true}, {"-", true}, {"&Cut", false}, {"&Copy", true}, {"&Insert", false}, {"&Delete", true},
          {"-", true}, {"Select all", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Focus alone, with no Start, so each case begins with an empty edit.
        Focus();
        c.setup();
        EXPECT_EQ(ContextMenu(), c.expected);
    }
}

TEST_F(EditInputTest, TheMenuCommandsAct)
{
    // Selects "hello " and runs each menu command in turn on the result of the one before.
    Start("hello world");
    Key(VK_HOME);
    Keys(VK_RIGHT, 6, true);
    ContextMenu("&Copy");
    EXPECT_EQ(ClipboardText(), "hello ");
    ContextMenu("&Cut");
    EXPECT_EQ(Text(), "world");
    // Insert pastes the cut text back at the cursor, restoring the full line.
    ContextMenu("&Insert");
    EXPECT_EQ(Text(), "hello world");
    ContextMenu("Select all");
    EXPECT_EQ(edit_->SelLength(), 11);
    ContextMenu("&Delete");
    EXPECT_EQ(Text(), "");
    // The menu lives only while it is shown.
    EXPECT_EQ(edit_->ComponentCount(), 0);
}

// With the switch on, a cut still copies the selection, but nothing removes or adds characters.
TEST_F(EditInputTest, ReadOnlyCopiesOnCutAndDeletesNothing)
{
    Start("hello");
    Key('A', false, true);
    edit_->SetBoolean(1, true);
    Key('X', false, true);
    EXPECT_EQ(ClipboardText(), "hello");
    // Menu Delete, typing, Backspace and Delete are all refused.
    ContextMenu("&Delete");
    Type("z");
    Key(VK_BACK);
    Key(VK_DELETE);
    EXPECT_EQ(Text(), "hello");
}

TEST_F(EditInputTest, AnEditPopupMenuReplacesTheOwnOne)
{
    auto* menu = new TPopupMenu(form_);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Mine");
    menu->Items()->Add(item);
    // With a popup menu assigned, the context menu shows only its items and none of the edit's
    // own.
    edit_->SetPopupMenu(menu);
    EXPECT_EQ(ContextMenu(), (std::vector<MenuEntry>{{"Mine", true}}));
}

TEST_F(EditInputTest, SetSelFollowsTheStandardEdit)
{
    // start and end are the EM_SETSEL arguments, and the last two fields are the expected 1-based
    // SelStart and length.
    struct Case {
        WPARAM start;
        LPARAM end;
        int selStart, selLength;
    } cases[] = {
        {1, 4, 2, 3},                        // characters 1 to 3 (0-based)
        {0, -1, 1, 11},                      // everything
        {static_cast<WPARAM>(-1), 5, 3, 0},  // no selection, the cursor where it was
        {6, -1, 7, 5},                       // to the end
        {4, 1, 2, 3},                        // the smaller position starts it
        {3, 99, 4, 8},                       // cut at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<LONG>(c.start) << ", " << c.end);
        Start("hello world");
        ClickAt(4);
        // Each case starts from a three-character selection at SelStart 3. A start of -1 drops the
        // length and keeps that start.
        edit_->Perform(EM_SETSEL, 2, 5);
        // For example, 4 and 1 give SelStart 2 and length 3. 3 and 99 are cut at the 11-character
        // end, giving 4 and 8.
        edit_->Perform(EM_SETSEL, c.start, c.end);
        EXPECT_EQ(edit_->SelStart(), c.selStart);
        EXPECT_EQ(edit_->SelLength(), c.selLength);
        // EM_GETSEL writes 0-based ends through both pointers and also returns them packed into
        // the low and high words.
        DWORD from = 0, to = 0;
        const auto packed = static_cast<DWORD>(edit_->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                                              reinterpret_cast<LPARAM>(&to)));
        EXPECT_EQ(from, static_cast<DWORD>(c.selStart - 1));
        EXPECT_EQ(to, static_cast<DWORD>(c.selStart + c.selLength - 1));
        EXPECT_EQ(packed, MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to)));
    }
}

TEST_F(EditInputTest, CharFromPosAnswersTheCharacterUnderThePoint)
{
    Start("hello");
    for (int position = 1; position <= 6; ++position) {
        // One pixel right of gap `position` lies in the character at 0-based index position-1. The
        // gap after the text (position 6) gives 5.
        const LPARAM point = MAKELPARAM(static_cast<WORD>(edit_->XOf(position) + 1), static_cast<WORD>(Y()));
        EXPECT_EQ(edit_->Perform(EM_CHARFROMPOS, 0, point), position - 1) << position;
    }
}

TEST_F(EditInputTest, WindowTextIsTheEditsText)
{
    int changes = 0;
    // A local listener that counts OnChange calls through the pointer.
    struct Counter : TObject {
        int* n;
        void Changed(TObject*) { ++*n; }
    } counter;
    counter.n = &changes;
    edit_->SetOnChange(TNotifyEvent(&counter, &Counter::Changed));
    // Setting the window text goes through the edit and fires exactly one change.
    SetWindowTextA(edit_->Handle(), "from the window");
    EXPECT_EQ(Text(), "from the window");
    EXPECT_EQ(changes, 1);
    edit_->SetText("from the engine");
    // An eight-byte buffer holds seven characters and the terminating NUL, so the copy is cut.
    char buffer[8] = {};
    EXPECT_EQ(GetWindowTextA(edit_->Handle(), buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "from th");
    // The length query still reports the full fifteen characters.
    EXPECT_EQ(GetWindowTextLengthA(edit_->Handle()), 15);
}

TEST_F(EditInputTest, EditMessagesReadAndChangeTheEngine)
{
    Start("hello world");
    EXPECT_EQ(edit_->Perform(EM_CANUNDO, 0, 0), edit_->CanUndo());
    edit_->Perform(EM_SETSEL, 0, 5);
    // Replacing the 0-based range 0 to 5 swaps "hello" for "howdy".
    edit_->Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("howdy"));
    EXPECT_EQ(Text(), "howdy world");
    EXPECT_EQ(edit_->Perform(EM_CANUNDO, 0, 0), 1);
    EXPECT_EQ(edit_->Perform(EM_GETMODIFY, 0, 0), 1);
    // EM_UNDO answers 0 here and still restores the text.
    EXPECT_EQ(edit_->Perform(EM_UNDO, 0, 0), 0);
    EXPECT_EQ(Text(), "hello world");
    edit_->Perform(EM_SETMODIFY, 0, 0);
    EXPECT_FALSE(edit_->Modified());
    // The undo left "hello" selected, so "x" replaces it, giving "x world".
    edit_->Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("x"));
    edit_->Perform(EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_EQ(edit_->Perform(EM_CANUNDO, 0, 0), 0);
    edit_->Perform(EM_LIMITTEXT, 12, 0);
    EXPECT_EQ(edit_->Perform(EM_GETLIMITTEXT, 0, 0), 12);
    // The edit has a single line, so the length asked for index 7 is the whole text's length.
    EXPECT_EQ(edit_->Perform(EM_LINELENGTH, 7, 0), Text().size());
    EXPECT_EQ(edit_->Perform(EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(edit_->Perform(EM_SETREADONLY, 1, 0), 1);
    EXPECT_TRUE(edit_->ReadOnly());
    // The first WORD of the buffer tells EM_GETLINE how many characters fit: 3 here.
    char line[16] = {3, 0};
    EXPECT_EQ(edit_->Perform(EM_GETLINE, 0, reinterpret_cast<LPARAM>(line)), 3);
    // Three characters are copied, and the fourth byte stays the zero it was initialized to.
    EXPECT_EQ(std::string(line, 4), std::string("x w") + '\0');
    RECT r{};
    edit_->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    // EM_GETRECT must report the same rectangle the edit uses for its text.
    EXPECT_EQ(V(TRect(r)), V(edit_->TextRect()));
    EXPECT_EQ(edit_->Perform(EM_GETPASSWORDCHAR, 0, 0), 0);
    // The edit asks the dialog manager for arrow keys and characters.
    EXPECT_EQ(edit_->Perform(WM_GETDLGCODE, 0, 0) & (DLGC_WANTARROWS | DLGC_WANTCHARS), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(EditInputTest, AClickUsesThePressPointNotTheLastMove)
{
    // The cursor goes where the button went down, at 8, not where the mouse last moved.
    Start("hello world");
    MoveToPos(2);
    PressAt(8);
    ReleaseAt(8);
    EXPECT_EQ(edit_->CursorPos(), 8);
}

TEST_F(EditInputTest, AStaleShiftDoesNotExtendAClick)
{
    Start("hello world");
    ClickAt(2);
    // Shift was released while another window had the keyboard.
    TOBLEditModes mode = OBLApplication->EditMode();
    mode.Include(emShift);
    OBLApplication->SetEditMode(mode);
    // The click must move the cursor without extending from 2.
    ClickAt(6);
    EXPECT_EQ(edit_->SelLength(), 0);
    EXPECT_EQ(edit_->SelStart(), 6);
}

TEST_F(EditInputTest, HoldingTheButtonPastTheEdgeScrollsTheCursorOn)
{
    Start("hello world");
    // A press starts one pool timer for scrolling while the button is held.
    PressAt(1);
    EXPECT_EQ(OBLApplication->TimerPool()->GetCount(), 1);
    // Past the right edge: each tick of the held button moves the cursor to the mouse.
    const TPoint p = ScreenPoint(edit_, edit_->Width() + 30, Y());
    UserInjectMouseMove(p.x, p.y);
    // The text grows while the button is held. The ticks must move the cursor to the new end, 21
    // characters plus one, giving 22.
    edit_->SetText("hello world, and more");
    Run(250);
    EXPECT_EQ(edit_->CursorPos(), 22);
    Release(edit_, edit_->Width() + 30, Y());
    // The release stops the timer.
    EXPECT_EQ(OBLApplication->TimerPool()->GetCount(), 0);
}

TEST_F(EditInputTest, ALostReleaseStopsTheAutoScrollAndTheDrag)
{
    Start("abcdef");
    ClickAt(2);
    ShiftClickAt(5);
    // A press inside the selection starts a drag, shown by the drag cursor.
    PressAt(3);
    EXPECT_EQ(Screen->Cursor(), crDrag);
    // Another window takes the mouse; the release goes there.
    auto* other = Add<TTestEdit>(10, 100);
    // The capture moves to the other edit, so the release never reaches this one.
    SetCapture(other->Handle());
    Release(other, 5, 5);
    // After time passes, the timer is gone, the cursor is back and nothing was dropped.
    Run(400);
    EXPECT_EQ(OBLApplication->TimerPool()->GetCount(), 0);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(Text(), "abcdef");
}

TEST_F(EditInputTest, AnEditFreedWhileDraggingGivesTheScreenCursorBack)
{
    Start("abcdef");
    ClickAt(2);
    ShiftClickAt(5);
    // A cursor set before the drag, which must come back when the edit is freed.
    Screen->SetCursor(crHourGlass);
    PressAt(3);
    ASSERT_EQ(Screen->Cursor(), crDrag);
    FreeObject(edit_);
    // The pointer no longer refers to a live edit once it is freed.
    edit_ = nullptr;
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EXPECT_EQ(OBLApplication->TimerPool()->GetCount(), 0);
    Screen->SetCursor(crDefault);
}

TEST_F(EditInputTest, WithoutAFreeTimerAPressStillWorksAndTouchesNoOtherTimer)
{
    Start("hello");
    // A timer of the pool with identifier 0, and every application timer taken.
    TEventLog other;
    // A pool timer with identifier 0 and its own handler, which the press must not take over or
    // change.
    OBLApplication->TimerPool()->AddTimer(0, 50, TNotifyEvent(&other, &TEventLog::Click));
    // Taking every application timer leaves the press no timer to start.
    for (int i = 0; i < OBLMaxApplicationTimers; ++i)
        OBLApplication->AddTimer(50, TNotifyEvent());
    PressAt(3);
    // The press still places the cursor.
    EXPECT_EQ(edit_->CursorPos(), 3);
    ReleaseAt(3);
    TOBLTimerItem* item = OBLApplication->TimerPool()->GetTimer(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Enabled());
    EXPECT_TRUE(item->OnTimer().Assigned());
    // The count shows the press left no timer of its own behind.
    EXPECT_EQ(OBLApplication->TimerPool()->GetCount(), OBLMaxApplicationTimers + 1);
}

TEST_F(EditInputTest, BackspaceAtTheStartDoesNotRedraw)
{
    Start("abc");
    Key(VK_HOME);
    const int draws = edit_->draws;
    Key(VK_BACK);
    // A Backspace that removes nothing triggers no draw.
    EXPECT_EQ(edit_->draws, draws);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(EditInputTest, DraggingInAReadOnlyEditMovesOnlyTheCursor)
{
    Start("abcdef");
    // With the switch on, a drag from inside the selection ends with the cursor at the drop point.
    // No text moves and no drag cursor stays.
    edit_->SetBoolean(1, true);
    ClickAt(2);
    ShiftClickAt(4);
    MoveToPos(3);
    PressAt(3);
    MoveToPos(6);
    ReleaseAt(6);
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(edit_->CursorPos(), 6);
    EXPECT_EQ(edit_->SelStart(), 6);
    EXPECT_EQ(edit_->SelLength(), 0);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(EditInputTest, PosFromCharAnswersTheLeftOfTheCharacter)
{
    Start("hello");
    for (int count = 0; count <= 5; ++count) {
        POINT p{-1, -1};
        const auto packed = static_cast<DWORD>(edit_->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), count));
        // The expected x is the left edge plus the width of the first `count` characters, as the
        // edit measures its row.
        const int x = edit_->TextRect().left + edit_->RowWidth(::Copy(edit_->Text(), 1, count));
        EXPECT_EQ(p.x, x) << count;
        EXPECT_EQ(p.y, 0);
        // The same x also comes back in the low word of the answer, read as signed.
        EXPECT_EQ(static_cast<SHORT>(LOWORD(packed)), x);
    }
    // Without a place for the point only the answer carries it.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(edit_->Perform(EM_POSFROMCHAR, 0, 0))), edit_->TextRect().left);
}

TEST_F(EditInputTest, AnUnfocusedEditShowsItsSelectionExactlyWhenItDoesNotHideIt)
{
    // Before it ever had the focus: a selection set by code is shown once HideSelection is off.
    auto* other = NewEdit(10, 100);
    Focus(other);
    edit_->SetText("hello");
    edit_->SetSelStart(2);
    edit_->SetSelLength(2);
    // The selection is hidden at first. Turning the switch off shows it, and turning it back on
    // hides it again.
    EXPECT_TRUE(edit_->SelectionHidden());
    edit_->SetBoolean(0, false);
    EXPECT_FALSE(edit_->SelectionHidden());
    edit_->SetBoolean(0, true);
    EXPECT_TRUE(edit_->SelectionHidden());
    // While focused the selection shows whatever the setting says.
    Focus(edit_);
    // Once focused, the selection shows even with the switch on.
    edit_->SetBoolean(0, true);
    EXPECT_FALSE(edit_->SelectionHidden());
}

TEST_F(EditInputTest, TheSelectionShowsWhileFocusedWhenNeitherHideNorAutoSelect)
{
    // Both switches are off, so the selection stays shown across losing and regaining the focus.
    edit_->SetBoolean(0, false);
    Start("hello");
    Key('A', false, true);
    EXPECT_FALSE(edit_->SelectionHidden());
    auto* other = NewEdit(10, 100);
    Focus(other);
    EXPECT_FALSE(edit_->SelectionHidden());
    Focus(edit_);
    EXPECT_FALSE(edit_->SelectionHidden());
}

TEST_F(EditInputTest, AFontChangeLeavesAnotherEditsCaret)
{
    auto* other = NewEdit(10, 100);
    // The other edit owns the caret while this edit's font changes.
    Focus(other);
    CaretState before{};
    ASSERT_TRUE(UserGetCaretState(&before));
    edit_->Font()->SetSize(20);
    CaretState after{};
    ASSERT_TRUE(UserGetCaretState(&after));
    // The caret keeps its owner and its height.
    EXPECT_EQ(after.owner, other->Handle());
    EXPECT_EQ(after.height, before.height);
    // The focused edit's caret takes the new height and stays shown.
    other->Font()->SetSize(20);
    ASSERT_TRUE(UserGetCaretState(&after));
    EXPECT_EQ(after.owner, other->Handle());
    EXPECT_GT(after.height, before.height);
    EXPECT_EQ(after.hideCount, 0);
}

TEST_F(EditInputTest, AnInvisibleEditTakesNoFocusFromMouseOrPress)
{
    // With the switch on, a visible edit takes the focus when the mouse moves onto it, as the last
    // check shows.
    edit_->SetBoolean(6, true);
    edit_->SetVisible(false);
    // Mouse entry and a press and release sent to the hidden edit must not give it the focus.
    edit_->Perform(CM_MOUSEENTER, 0, 0);
    edit_->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    edit_->Perform(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(edit_->Focused());
    edit_->SetVisible(true);
    Pump();
    MoveToPos(1);
    EXPECT_TRUE(edit_->Focused());
}

TEST_F(EditInputTest, OnKeyPressMayChangeOrDropACharacterBeforeCharCase)
{
    struct Filter : TObject {
        void KeyPress(TObject*, char& key)
        {
            // "a" becomes "b" and "x" is dropped by setting the key to 0.
            if (key == 'a') key = 'b';
            if (key == 'x') key = 0;
        }
    } filter;
    edit_->SetOnKeyPress(TKeyPressEvent(&filter, &Filter::KeyPress));
    edit_->SetCharCase(ecUpperCase);
    Start("");
    Type("axc");
    // OnKeyPress runs before the case conversion, so the changed "b" and the untouched "c" are
    // uppercased to "BC".
    EXPECT_EQ(Text(), "BC");
}

TEST_F(EditInputTest, AutoSelectSelectsEverythingOnFocus)
{
    // With the switch on, taking the focus selects the whole text, from 1 over five characters,
    // and shows it.
    edit_->SetBoolean(4, true);
    edit_->SetText("hello");
    Focus();
    EXPECT_EQ(edit_->SelStart(), 1);
    EXPECT_EQ(edit_->SelLength(), 5);
    EXPECT_FALSE(edit_->SelectionHidden());
    // Leaving hides it (HideSelection).
    Focus(NewEdit(10, 100));
    EXPECT_TRUE(edit_->SelectionHidden());
}

TEST_F(EditInputTest, TheInsertKeySwitchesEveryEditToOverwrite)
{
    auto* other = NewEdit(10, 100);
    Start("abc");
    // Insert switches overwrite for every edit. The other edit, focused afterwards, overwrites "x"
    // with "Q".
    Key(VK_INSERT);
    Focus(other);
    other->SetText("xyz");
    Key(VK_HOME);
    Type("Q");
    EXPECT_EQ(other->Text().str(), "Qyz");
}

}
