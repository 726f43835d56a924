// The single-line edit as a user meets it: undo that takes back the whole last change and
// does it again on the next Ctrl+Z, and the context menu of a right click.
#include "UserFixture.h"

#include "platform/win/user/Clipboard.h"
#include "tests/support/ContextMenu.h"

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Fixture with a popup form holding one auto-scrolling single-line edit that has the focus; the
// helpers set a starting text and caret, press keys, read back the text and selection, and open
// the edit's right-click menu.
class EditTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // The form comes first because MakeEdit creates the edit as a child of form_.
        form_ = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        edit_ = MakeEdit(0);
    }
    // Destroys any earlier edit so that only one exists, then creates the new one with the extra
    // style asked for (0, ES_READONLY or ES_PASSWORD in these tests) and control id 7. It gives
    // the edit the focus and pumps messages so the keys pressed next reach it; the handle is
    // returned and also kept in edit_.
    HWND MakeEdit(DWORD style) {
        if (edit_)
            DestroyWindow(edit_);
        edit_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, 10, 10, 200,
                                21, form_, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        SetFocus(edit_);
        Pump();
        return edit_;
    }
    // The edit's text, and its selection as "[start,end]".
    std::string Text() {
        // Holds 127 characters plus the terminator; the random test ends a round once the text
        // passes 40 characters, so its texts fit.
        char text[128] = "";
        GetWindowTextA(edit_, text, sizeof text);
        return text;
    }
    std::string Selection() {
        DWORD start = 0, end = 0;
        // EM_GETSEL writes character offsets: "[2,2]" is the caret after two characters with
        // nothing selected, and "[3,6]" is the fourth to sixth characters selected.
        SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return "[" + std::to_string(start) + "," + std::to_string(end) + "]";
    }
    // Every test case expects nothing to be undoable right after this, so the first Ctrl+Z takes
    // back only what the case does afterwards.
    void Start(const char* text, int caret) {
        SetWindowTextA(edit_, text);
        // Equal start and end put the caret at that offset with nothing selected.
        SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(caret), caret);
    }
    // Each of the `times` presses is a whole press, with Shift and Ctrl held as asked.
    static void Key(BYTE key, int times = 1, bool shift = false, bool control = false) {
        for (int i = 0; i < times; ++i)
            PressKey(key, shift, control);
    }
    static void Undo() { Key('Z', 1, false, true); }
    // Right-clicks at client point (20,10) inside the edit and chooses the entry named `choose`.
    // The returned entries are the menu as it opened, so they show the state from before the
    // chosen command ran; the tests pass "" when they only look at the menu.
    std::vector<MenuEntry> RightClick(const std::string& choose) {
        return RightClickMenu(ScreenOf(edit_, 20, 10), choose);
    }

    // Null until SetUp runs; MakeEdit relies on edit_ being null the first time so that it
    // destroys nothing.
    HWND form_{}, edit_{};
};

TEST_F(EditTest, CtrlZTakesBackTheWholeLastChangeAndTheNextOneDoesItAgain) {
    // One scenario: the starting text and caret, the keys that make the change, the text and
    // selection after one Ctrl+Z, and the text expected both after the change and after a second
    // Ctrl+Z.
    struct Case {
        const char* name;
        const char* text;
        int caret;
        std::function<void()> change;
        const char* undone;
        const char* undoneSelection;  // the text that came back is selected
        const char* redone;
    };
    // For example, "a run of Backspace" turns "abcdef" into "abc"; undo brings back "abcdef" with
    // the restored "def" selected as [3,6]. In "typing after the caret moved", the Left key ends
    // the typing of "ab", so undo takes back only the "X".
    const std::vector<Case> cases = {
        {"a run of typing", "", 0, [] { TypeText("dbVendaro"); }, "", "[0,0]", "dbVendaro"},
        {"typing into a path", "C:\\dati", 7, [] { TypeText("\\db.mdb"); }, "C:\\dati", "[7,7]", "C:\\dati\\db.mdb"},
        {"a paste after typing",
         "", 0,
         [] {
             TypeText("ab");
             UserSetClipboardText("xyz");
             Key('V', 1, false, true);
         },
         "ab", "[2,2]", "abxyz"},
        {"typing after the caret moved", "", 0,
         [] {
             TypeText("ab");
             Key(VK_LEFT);
             TypeText("X");
         },
         "ab", "[1,1]", "aXb"},
        {"a run of Backspace", "abcdef", 6, [] { Key(VK_BACK, 3); }, "abcdef", "[3,6]", "abc"},
        {"a run of Delete", "abcd", 0, [] { Key(VK_DELETE, 2); }, "abcd", "[0,2]", "cd"},
        {"typing over a selection", "vecchio", 0,
         [] {
             Key(VK_END, 1, true);
             TypeText("nuovo");
         },
         "vecchio", "[0,7]", "nuovo"},
    };
    for (const Case& c : cases) {
        Start(c.text, c.caret);
        // Also confirms that Start left no undo behind, so the change under test is the only one
        // kept.
        EXPECT_FALSE(SendMessageA(edit_, EM_CANUNDO, 0, 0)) << c.name;
        c.change();
        EXPECT_EQ(Text(), c.redone) << c.name;
        Undo();
        EXPECT_EQ(Text(), c.undone) << c.name;
        EXPECT_EQ(Selection(), c.undoneSelection) << c.name;
        // A second Ctrl+Z redoes, because the edit keeps one level and swaps the current text with
        // the kept one.
        Undo();
        EXPECT_EQ(Text(), c.redone) << c.name;
        Undo();
        EXPECT_EQ(Text(), c.undone) << c.name << ": one level, which toggles";
    }
}

// EM_REPLACESEL with FALSE makes a replacement that cannot be undone; it also drops the undo of
// the typing made before it, so Ctrl+Z leaves the new text in place.
TEST_F(EditTest, AReplacementThatCannotBeUndoneLeavesNothingToUndo) {
    TypeText("abc");
    SendMessageA(edit_, EM_SETSEL, 0, -1);
    SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("C:\\dati\\dbVendaroBase4.mdb"));
    EXPECT_FALSE(SendMessageA(edit_, EM_CANUNDO, 0, 0));
    Undo();
    EXPECT_EQ(Text(), "C:\\dati\\dbVendaroBase4.mdb");
}

// Entry text "-" stands for a separator; the second field is whether the entry is enabled.
const MenuEntry kSeparator{"-", true};

// The edit's menu in its fixed order, with one flag for whether each command is enabled.
std::vector<MenuEntry> Menu(bool undo, bool cut, bool copy, bool paste, bool clear, bool all) {
    return {{"&Undo", undo}, kSeparator, {"Cu&t", cut}, {"&Copy", copy}, {"&Paste", paste}, {"&Delete", clear},
            kSeparator, {"Select &All", all}};
}

// Walks one edit through every command: with the clipboard holding "C:\", the empty edit offers
// only Paste. Paste gives "C:\" and typing gives "C:\dati", and Undo takes back only the typing,
// because the paste was a change of its own.
TEST_F(EditTest, RightClickMenuEnablesWhatAppliesAndRunsTheChosenCommand) {
    UserSetClipboardText("C:\\");
    EXPECT_EQ(RightClick(""), Menu(false, false, false, true, false, false)) << "empty";

    EXPECT_EQ(RightClick("&Paste"), Menu(false, false, false, true, false, false));
    TypeText("dati");
    EXPECT_EQ(Text(), "C:\\dati");
    EXPECT_EQ(RightClick("&Undo"), Menu(true, false, false, true, false, true));
    EXPECT_EQ(Text(), "C:\\");
    EXPECT_EQ(RightClick("Select &All"), Menu(true, false, false, true, false, true));
    EXPECT_EQ(Selection(), "[0,3]");
    // The Cut menu opened with everything selected, so Select All was disabled; cutting empties
    // the edit and puts "C:\" on the clipboard.
    EXPECT_EQ(RightClick("Cu&t"), Menu(true, true, true, true, true, false));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(UserClipboardText(), "C:\\");

    // Start clears the undo, so Undo is disabled in the next menu; selecting the "b" enables Cut,
    // Copy and Delete.
    Start("abc", 0);
    SendMessageA(edit_, EM_SETSEL, 1, 2);
    EXPECT_EQ(RightClick("&Delete"), Menu(false, true, true, true, true, true));
    EXPECT_EQ(Text(), "ac");
    // After Delete nothing is selected, so Copy is disabled and choosing it leaves the clipboard
    // unchanged.
    EXPECT_EQ(RightClick("&Copy"), Menu(true, false, false, true, false, true));
    EXPECT_EQ(UserClipboardText(), "C:\\") << "nothing selected: nothing copied";
}

// A read-only edit offers only Copy and Select All, even with text on the clipboard. A password
// edit disables Cut and Copy but keeps Delete, and choosing Cut leaves both its text and the
// clipboard untouched.
TEST_F(EditTest, RightClickMenuOfReadOnlyAndPasswordEdits) {
    UserSetClipboardText("x");
    MakeEdit(ES_READONLY);
    SetWindowTextA(edit_, "sola lettura");
    SendMessageA(edit_, EM_SETSEL, 0, 4);
    EXPECT_EQ(RightClick("&Copy"), Menu(false, false, true, false, false, true));
    EXPECT_EQ(UserClipboardText(), "sola");

    MakeEdit(ES_PASSWORD);
    SendMessageA(edit_, EM_SETPASSWORDCHAR, '*', 0);
    TypeText("segreto");
    SendMessageA(edit_, EM_SETSEL, 0, -1);
    EXPECT_EQ(RightClick("Cu&t"), Menu(true, false, false, true, true, false));
    EXPECT_EQ(Text(), "segreto") << "a hidden text is not cut";
    EXPECT_EQ(UserClipboardText(), "sola");
}

TEST_F(EditTest, RightClickTakesTheFocus) {
    // A second edit holds the focus first, so the check shows that the right click moved the
    // focus.
    HWND other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 50, 200, 21, form_, nullptr, nullptr, nullptr);
    SetFocus(other);
    RightClick("");
    EXPECT_EQ(GetFocus(), edit_);
}

TEST_F(EditTest, MenuAskedFromTheKeyboardOpensAtTheCaret) {
    TypeText("C:\\dati");
    SendMessageA(edit_, EM_SETSEL, 2, 2);
    const LRESULT caret = SendMessageA(edit_, EM_POSFROMCHAR, 2, 0);
    POINT shownAt{-1, -1};
    UserSetPopupMenuResponder([&](HMENU, POINT at) -> UINT {
        shownAt = at;
        return WM_UNDO;
    });
    // An lParam of 0xFFFFFFFF is the message's form for a menu asked for from the keyboard; the
    // responder picks WM_UNDO, and that command taking back the typing shows the chosen item ran.
    SendMessageA(edit_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit_), static_cast<LPARAM>(0xFFFFFFFF));
    UserSetPopupMenuResponder(nullptr);
    // EM_POSFROMCHAR packs x into the low word as a signed value; only x is compared exactly, and
    // y only has to fall inside the edit.
    POINT expected{static_cast<short>(LOWORD(caret)), 0};
    ClientToScreen(edit_, &expected);
    EXPECT_EQ(shownAt.x, expected.x);
    RECT r{};
    GetWindowRect(edit_, &r);
    EXPECT_TRUE(shownAt.y >= r.top && shownAt.y < r.bottom) << shownAt.y;
    EXPECT_EQ(Text(), "") << "the chosen item ran";
}

TEST_F(EditTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheCaret) {
    struct Case { const char* name; BYTE key; bool shift; };
    // The menu must open exactly once per key, at the caret's x, and the chosen Undo must empty
    // the edit.
    for (const Case& c : {Case{"Shift+F10", VK_F10, true}, Case{"the menu key", VK_APPS, false}}) {
        Start("", 0);
        TypeText("C:\\dati");
        SendMessageA(edit_, EM_SETSEL, 2, 2);
        const LRESULT caret = SendMessageA(edit_, EM_POSFROMCHAR, 2, 0);
        int shown = 0;
        POINT shownAt{-1, -1};
        UserSetPopupMenuResponder([&](HMENU, POINT at) -> UINT {
            ++shown;
            shownAt = at;
            return WM_UNDO;
        });
        PressKey(c.key, c.shift);
        UserSetPopupMenuResponder(nullptr);
        POINT expected{static_cast<short>(LOWORD(caret)), 0};
        ClientToScreen(edit_, &expected);
        EXPECT_EQ(shown, 1) << c.name;
        EXPECT_EQ(shownAt.x, expected.x) << c.name;
        EXPECT_EQ(Text(), "") << c.name << ": the chosen item ran";
    }
}

}  // namespace

namespace {

// A plain model of the single-line edit's undo: the whole text before the last change. A
// change of the kind of the one before it (typing, Backspace or Delete), with no caret move
// or selection change between, belongs to the same change; undo swaps the text with the
// one kept.
struct UndoModel {
    enum Kind { None, Typing, Backspace, Delete, Other };
    std::string text;
    std::string before;
    bool canUndo = false;
    Kind open = None;

    // Called only for what changes the text (the same text may come out: "a" typed over "a").
    void Change(const std::string& next, Kind kind) {
        // A change opens a new undo step when its kind differs from the open run's kind, and
        // always when it is Other. For example, typing "a" and then "b" keeps "" once; a Backspace
        // after that keeps "ab".
        if (kind == Other || kind != open) {
            before = text;
            canUndo = true;
        }
        text = next;
        open = kind;
    }
    // Ends the run, so the next typing becomes a change of its own even though it is the same
    // kind.
    void Moved() { open = None; }
    // Does nothing when there is nothing to undo. Otherwise it swaps the two texts, so a second
    // call redoes; canUndo stays true, and the run is closed.
    void Undo() {
        if (!canUndo)
            return;
        std::swap(text, before);
        open = None;
    }
};

}  // namespace

// The decimal value of EDIT_UNDO_SEED, when set, seeds the generator so a failing sequence can be
// run again; otherwise every run takes the same steps from the fixed seed.
unsigned Seed() {
    const char* seed = std::getenv("EDIT_UNDO_SEED");
    return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20261213u;
}

// Runs 40 rounds of up to 60 random steps. After each step the edit's text and EM_CANUNDO must
// match the model, and the list of op numbers taken goes into the failure message.
TEST_F(EditTest, RandomEditingUndoesAsOneChangeThatToggles) {
    std::mt19937 random(Seed());
    for (int round = 0; round < 40; ++round) {
        Start("", 0);
        UndoModel model;
        UserSetClipboardText("xy");
        std::string log;
        for (int step = 0; step < 60; ++step) {
            DWORD s = 0, e = 0;
            SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
            const std::string& t = model.text;
            // The selection is read from the edit, but it indexes the model's text; this is valid
            // because the step before asserted that the two texts are equal.
            const std::string selected = t.substr(s, e - s);
            auto replaced = [&](const std::string& insert) { return t.substr(0, s) + insert + t.substr(e); };
            // Ops 0-2 type, 3-4 delete, 5-8 and 12 only move or select, 9-11 and 13 replace the
            // selection, and 14-15 undo.
            const int op = static_cast<int>(random() % 16);
            log += std::to_string(op) + " ";
            switch (op) {
            case 0: case 1: case 2: {
                const char c = static_cast<char>('a' + random() % 3);
                TypeText(std::string(1, c).c_str());
                model.Change(replaced(std::string(1, c)), UndoModel::Typing);
                break;
            }
            case 3:
                Key(VK_BACK);
                // The model changes only when the key removed something: a selection, or the
                // character before a caret that is not at 0. A Backspace at offset 0 touches
                // neither the text nor the open run.
                if (s != e) model.Change(replaced(""), UndoModel::Backspace);
                else if (s > 0) model.Change(t.substr(0, s - 1) + t.substr(s), UndoModel::Backspace);
                break;
            case 4:
                Key(VK_DELETE);
                if (s != e) model.Change(replaced(""), UndoModel::Delete);
                else if (s < t.size()) model.Change(t.substr(0, s) + t.substr(s + 1), UndoModel::Delete);
                break;
            case 5: Key(VK_LEFT, 1, random() % 2 == 0); model.Moved(); break;
            case 6: Key(VK_RIGHT, 1, random() % 2 == 0); model.Moved(); break;
            case 7: Key(random() % 2 ? VK_HOME : VK_END, 1, random() % 2 == 0); model.Moved(); break;
            case 8: {
                const int a = static_cast<int>(random() % (t.size() + 1)), b = static_cast<int>(random() % (t.size() + 1));
                SendMessageA(edit_, EM_SETSEL, a, b);
                model.Moved();
                break;
            }
            // A paste is always a change of its own, even when "xy" replaces an identical "xy".
            case 9:
                Key('V', 1, false, true);
                model.Change(replaced("xy"), UndoModel::Other);
                break;
            case 10:
                Key('X', 1, false, true);
                // Cut replaces the clipboard, so "xy" is put back there to keep later pastes
                // inserting "xy".
                if (s != e) {
                    model.Change(replaced(""), UndoModel::Other);
                    UserSetClipboardText("xy");
                }
                break;
            case 11: {
                const std::string insert = random() % 2 ? "pq" : "";
                SendMessageA(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(insert.c_str()));
                // Passing TRUE keeps this replacement undoable; an empty insert with nothing
                // selected changes nothing, so the model is left alone.
                if (!insert.empty() || s != e) model.Change(replaced(insert), UndoModel::Other);
                break;
            }
            case 12: Key('A', 1, false, true); model.Moved(); break;
            case 13:
                // Shift+Insert pastes like Ctrl+V.
                Key(VK_INSERT, 1, true);
                model.Change(replaced("xy"), UndoModel::Other);
                break;
            default:
                // Ctrl+Z and WM_UNDO must act the same way, so both go to the same model step.
                if (random() % 2) Undo(); else SendMessageA(edit_, WM_UNDO, 0, 0);
                model.Undo();
                break;
            }
            ASSERT_EQ(Text(), model.text) << "round " << round << ", steps " << log;
            ASSERT_EQ(SendMessageA(edit_, EM_CANUNDO, 0, 0) != 0, model.canUndo) << "round " << round << ", steps " << log;
            // Ends the round before the text can outgrow Text()'s buffer.
            if (model.text.size() > 40)
                break;
        }
    }
}
