// Seeded random runs that drive a real single-line edit as a user would (typing, keys with
// and without Shift and Ctrl, clicks, mouse selection, dragging selected text, the context
// menu, the clipboard, undo and redo, upper case of a range, the length limit, a password
// character, the in-place completion, search) and the reference model with the same
// operations, comparing the whole state after every step: text, cursor, selection, Modified,
// CanUndo and CanRedo, the insert mode, the clipboard, the shown characters, the completion's
// words and where the caret is drawn. A failing run is shrunk to the shortest sequence that
// still fails, which the failure prints.
#include "AutoCompleteFixture.h"
#include "EditModelDriver.h"

#include "platform/classlib/Dialogs.h"
#include "platform/win/user/Clipboard.h"
#include "platform/win/user/Dialogs.h"
#include "tests/support/ContextMenu.h"

#include <optional>
#include <random>
#include <sstream>

namespace {

// Clipboard texts for ClipboardText steps. Two of the six carry a CR/LF pair, one bare and one
// between letters, so pastes meet line breaks. "b a" carries a space, the word delimiter.
const char* const kPieces[] = {"x", "ab", "\r\n", "q\r\nz", "ro", "b a"};
// "AB" differs from "ab" only in case, so case-sensitive and case-insensitive searches can
// disagree on it. "b a" spans a space, which bounds whole words. Most are built from the typing
// alphabet and the completion words, so matches do occur.
const char* const kSearches[] = {"a", "ab", "ro", "ba", "AB", "m", "b a"};
// The thirteen keys a Key step may press. The four letters are always sent with Ctrl and never
// typed; typed characters come from Type steps only.
const BYTE kKeys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK, VK_ESCAPE, VK_INSERT, VK_RETURN, 'A', 'C', 'V', 'X'};

// Builds the run for one seed. std::mt19937 is deterministic, so a seed gives the same steps on
// every rerun. A roll of 0 to 99 weights the kinds per 100: typing 25, keys 30, clicks 5, mouse
// selections 5, drags 6, menu 4, EM_UNDO 5, redo 4, MaxLength 3, password 2, completion 3, upper
// case 2, search 3 and clipboard text 3.
std::vector<Op> RandomRun(unsigned seed, int steps)
{
    std::mt19937 random(seed);
    // Both bounds are inclusive. Each call draws from the one engine, so the order of the calls
    // fixes the sequence.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Six typable characters; pick(0, 5) never reaches the terminating null. Typed text built from
    // them often starts a word of the completion list.
    static const char alphabet[] = "abrom ";
    std::vector<Op> ops;
    for (int i = 0; i < steps; ++i) {
        Op op{};
        const int roll = pick(0, 99);
        if (roll < 25) {
            op.kind = OpKind::Type;
            // One to three characters per step.
            for (int n = pick(1, 3); n > 0; --n) op.s += alphabet[pick(0, 5)];
        } else if (roll < 55) {
            op.kind = OpKind::Key;
            op.a = kKeys[pick(0, std::size(kKeys) - 1)];
            const bool letter = op.a >= 'A' && op.a <= 'Z';
            // Letters always carry Ctrl and never Shift. The other keys get Ctrl with a chance of
            // 1 in 5 and Shift with a chance of 1 in 3, independently.
            op.ctrl = letter || pick(0, 4) == 0;
            op.shift = !letter && pick(0, 2) == 0;
        } else if (roll < 60) {
            op.kind = pick(0, 1) ? OpKind::Click : OpKind::ShiftClick;
            // A raw gap number. Gap folds it into the text's length when the step runs, so the
            // step stays usable whatever text the earlier steps left.
            op.a = pick(0, 40);
        } else if (roll < 65) {
            op = MakeOp(OpKind::MouseSelect, pick(0, 40), pick(0, 40));
        } else if (roll < 71) {
            // a picks the inner gap where the drag starts and b the drop gap. Ctrl and Shift each
            // come with a chance of 1 in 3.
            op = MakeOp(OpKind::DragMove, pick(0, 40), pick(0, 40));
            op.ctrl = pick(0, 2) == 0;
            op.shift = pick(0, 2) == 0;
        } else if (roll < 75) {
            // Any of the eight context-menu entries, disabled ones included; MenuStep does nothing
            // more with those.
            op = MakeOp(OpKind::Menu, pick(0, 7));
        } else if (roll < 80) {
            op.kind = OpKind::EmUndo;
        } else if (roll < 84) {
            op.kind = OpKind::Redo;
        } else if (roll < 87) {
            // a of 0 lifts the limit. Otherwise b, from -3 to 3, sets the limit relative to the
            // text's length when the step runs.
            op = MakeOp(OpKind::MaxLength, pick(0, 1), pick(-3, 3));
        } else if (roll < 89) {
            // The password character goes on with a chance of 1 in 3 and off otherwise.
            op = MakeOp(OpKind::Password, pick(0, 2) == 0);
        } else if (roll < 92) {
            op = MakeOp(OpKind::Completion, pick(0, 1));
        } else if (roll < 94) {
            // Upper case of up to three characters from a random gap; a count of 0 changes no
            // text.
            op = MakeOp(OpKind::Upper, pick(0, 40), pick(0, 3));
        } else if (roll < 97) {
            // a is where the search starts (top, bottom or cursor) and b its direction. c holds
            // three flags: 1 case-sensitive, 2 whole word, 4 one Yes to the wrap question.
            op = MakeOp(OpKind::Search, pick(0, 2), pick(0, 1), pick(0, 7));
            op.s = kSearches[pick(0, std::size(kSearches) - 1)];
        } else {
            op.kind = OpKind::ClipboardText;
            op.s = kPieces[pick(0, std::size(kPieces) - 1)];
        }
        ops.push_back(op);
    }
    return ops;
}

// The fixture for the model runs: a completion in text mode, and a message-box responder that
// answers the search's wrap question.
class EditModelRandomTest : public AutoCompleteFixture {
protected:
    void SetUp() override
    {
        AutoCompleteFixture::SetUp();
        completion_->SetMode({amText});
        completion_->SetAddUnknownOn({aaControlReturn});
        // Answers Yes while wrapYes_ is above zero, counting it down, then No. SearchStep gives
        // the model's Search the same count, so with a count of 1 both sides wrap once and give up
        // at the second wrap.
        UserSetMessageBoxResponder([this](const MessageBoxRequest&) { return wrapYes_-- > 0 ? IDYES : IDNO; });
    }
    void TearDown() override
    {
        // Removes the responder, which captures this, before the fixture goes away.
        UserSetMessageBoxResponder(nullptr);
        AutoCompleteFixture::TearDown();
    }

    // The completion's starting words, given to both the edit and the model at every Run. "Roma"
    // is capitalised, so a typed "roma" is a word the list holds only in another case.
    static constexpr std::initializer_list<const char*> kWords = {"rovigo", "Roma", "bari", "abaco", "ab ba"};

    // Runs the steps on a fresh edit and a fresh model; the first disagreement, if any.
    std::optional<Failure> Run(const std::vector<Op>& ops)
    {
        // Every Run starts from the same state, because Shrink reruns shortened sequences and each
        // must behave as if run alone. That means an empty clipboard, insert mode in the shared
        // edit mode (an Insert key in an earlier run may have toggled it), and the word list as it
        // began (Return may have added to it).
        UserResetClipboard();
        OBLApplication->SetEditMode(TOBLEditModes{emInsert});
        SetWords(kWords);
        line_ = Add<TOBLCustomEdit>(10, 40);
        // A fixed font and bounds keep each gap's pixel position the same from run to run, which
        // the mouse steps rely on.
        line_->Font()->SetName("MS Sans Serif");
        line_->Font()->SetHeight(-11);
        line_->SetBounds(10, 40, 270, 21);
        Focus(line_);
        // A fresh model with the starting words; addsOnReturn mirrors the completion's setting
        // made in SetUp.
        model_ = EditReferenceModel{};
        model_.words.assign(kWords.begin(), kWords.end());
        model_.addsOnReturn = true;
        std::optional<Failure> failure;
        // Stops at the first step that disagrees. A disagreement Step sees on the way wins;
        // otherwise the whole state is compared after the step.
        for (size_t i = 0; i < ops.size() && !failure; ++i) {
            std::string what = Step(ops[i]);
            if (what.empty()) what = Compare();
            if (!what.empty()) failure = Failure{i, what};
        }
        // The edit is freed and its messages pumped, so the next Run, a shrinking rerun among
        // them, starts with no edit left over.
        FreeObject(line_);
        line_ = nullptr;
        Pump();
        return failure;
    }

private:
    // A gap of the current text, from a step's number.
    int Gap(int n) const { return 1 + n % (model_.Length() + 1); }
    int XOf(int p) const { return driver_.XOf(p); }
    // A gap outside the text rectangle cannot be clicked. The mouse steps then do nothing on
    // either side, so the edit and the model stay in step.
    bool Visible(int p) const { return XOf(p) >= line_->TextRect().left && XOf(p) < line_->TextRect().right; }
    // A y inside the line, three pixels below the top of the text rectangle.
    int Y() const { return line_->TextRect().top + 3; }
    // The next press is a press of its own, not the second half of a double click.
    void NoDoubleClick() { clock_.Advance(GetDoubleClickTime() + 1); }

    // Carries one step out on the edit and the model; a disagreement it sees on the way.
    std::string Step(const Op& op)
    {
        // When the driver reports that it carried the step out, nothing is left to do here; the
        // remaining kinds are handled below.
        if (driver_.SharedStep(op)) return {};
        switch (op.kind) {
        case OpKind::Click:
        case OpKind::ShiftClick: return ClickStep(op);
        case OpKind::MouseSelect: return MouseSelectStep(op);
        case OpKind::DragMove: return DragMoveStep(op);
        case OpKind::Menu: return MenuStep(op);
        case OpKind::MaxLength:
            // The limit comes from the model's length when the step runs. With 8 characters and b
            // of -3 it is 5; with no text and b of -3 it is max(1, -3) = 1. A limit below the
            // length does not cut the text; it only refuses insertions that would go past it.
            model_.maxLength = op.a == 0 ? 0 : std::max(1, model_.Length() + op.b);
            line_->SetMaxLength(model_.maxLength);
            break;
        case OpKind::Password:
            // '*' hides the text. In the model it also stops copy, cut and paste, and the menu
            // check expects those entries disabled.
            model_.password = op.a ? '*' : 0;
            line_->SetPasswordChar(model_.password);
            break;
        case OpKind::Completion:
            model_.completes = op.a != 0;
            // A null completion unlinks it from the edit.
            line_->SetAutoComplete(op.a ? completion_ : nullptr);
            break;
        case OpKind::Search: return SearchStep(op);
        case OpKind::Upper: {
            // The start is taken once from the model's length, before either side changes, so both
            // sides upper-case the same range.
            const int start = Gap(op.a);
            line_->Upper(start, op.b);
            model_.Upper(start, op.b);
            break;
        }
        default: break;
        }
        return {};
    }

    std::string ClickStep(const Op& op)
    {
        // Gap maps a into 1 to Length + 1. With text "abc", a of 9 gives 1 + 9 % 4 = 2, the gap
        // after 'a'.
        const int p = Gap(op.a);
        if (!Visible(p)) return {};
        const bool shift = op.kind == OpKind::ShiftClick;
        if (shift) UserInjectKey(VK_SHIFT, true);
        NoDoubleClick();
        ClickAt(line_, XOf(p), Y());
        if (shift) UserInjectKey(VK_SHIFT, false);
        Pump();
        // The model sees the press with Shift held, so the selection rule extends, and sees Shift
        // cleared before the release. A click inside a selection starts a drag in the model;
        // releasing there only collapses the selection at the click.
        model_.shift = shift;
        model_.Press(p);
        model_.shift = false;
        model_.Release();
        return {};
    }

    std::string MouseSelectStep(const Op& op)
    {
        const int p = Gap(op.a);
        if (!Visible(p)) return {};
        MoveTo(line_, XOf(p), Y());
        NoDoubleClick();
        Press(line_, XOf(p), Y());
        model_.Press(p);
        // The cursor moved to P: the line may have scrolled.
        const int q = Gap(op.b);
        // If Q is out of view the mouse stays at P, and both sides are left with an empty
        // selection at P.
        if (Visible(q)) {
            MoveTo(line_, XOf(q), Y());
            model_.DragTo(q);
        }
        // Released at the model's cursor: Q after a drag, P when Q was out of view.
        Release(line_, XOf(model_.cursor), Y());
        model_.Release();
        return {};
    }

    std::string DragMoveStep(const Op& op)
    {
        // A drag must start strictly inside the selection, and a selection of one character has no
        // gap inside it.
        if (model_.selLength < 2) return {};
        // An inner gap: with selStart 3 and selLength 4, a of 5 gives 3 + 1 + 5 % 3 = 6, one of 4,
        // 5 and 6.
        const int p = model_.selStart + 1 + op.a % (model_.selLength - 1);
        const int q = Gap(op.b);
        if (!Visible(p) || !Visible(q)) return {};
        // Ctrl is held from before the press until after the release.
        if (op.ctrl) UserInjectKey(VK_CONTROL, true);
        MoveTo(line_, XOf(p), Y());
        NoDoubleClick();
        Press(line_, XOf(p), Y());
        model_.Press(p);
        MoveTo(line_, XOf(q), Y());
        // The cursor follows a mouse with the left button alone held.
        if (!op.ctrl) model_.DragTo(q);
        // Shift taken only for the release.
        if (op.shift) UserInjectKey(VK_SHIFT, true);
        Release(line_, XOf(q), Y());
        if (op.shift) UserInjectKey(VK_SHIFT, false);
        if (op.ctrl) UserInjectKey(VK_CONTROL, false);
        Pump();
        // The model gets Shift only for Release, as the edit did. The drop then moves the text,
        // or, when dropped back inside the selection, collapses it.
        model_.shift = op.shift;
        model_.Release();
        model_.shift = false;
        return {};
    }

    std::string MenuStep(const Op& op)
    {
        // With a password character the model refuses cut, copy and paste, so those entries are
        // expected disabled.
        const bool writable = model_.password == 0;
        // The expected enabled state of all eight entries in order. Entries 1 and 6 are always
        // enabled and take no model action below.
        const std::vector<bool> expected = {model_.canUndo, true,  model_.selLength >= 1 && writable,
                                            model_.selLength > 0 && writable, model_.clipboardHasText && writable,
                                            model_.selLength > 0, true, !model_.text.empty()};
        // Opened once with no caption to read the entries, then again with the chosen entry's
        // caption.
        std::vector<MenuEntry> shown = RightClickMenu(ScreenPoint(line_, 5, Y()), "");
        std::vector<bool> enabled;
        for (const MenuEntry& e : shown) enabled.push_back(e.enabled);
        // The whole pattern is compared, so a different number of entries also fails, and the
        // report lists every entry marked with + or -.
        if (enabled != expected) {
            std::string got;
            for (const MenuEntry& e : shown) got += (e.enabled ? " +" : " -") + e.caption;
            return "context menu items enabled:" + got;
        }
        // After that comparison, shown has exactly eight entries, so op.a from 0 to 7 is a valid
        // index.
        const MenuEntry& chosen = shown[op.a];
        // A disabled entry or a separator is not chosen, and the step is then only a check.
        if (!chosen.enabled || chosen.caption == "-") return {};
        RightClickMenu(ScreenPoint(line_, 5, Y()), chosen.caption);
        switch (op.a) {
        case 0: model_.Undo(); break;
        case 2: model_.Cut(); break;
        case 3: model_.Copy(); break;
        case 4: model_.Paste(); break;
        case 5: model_.SetSelText(""); break;
        case 7: model_.SelectAll(); break;
        default: break;
        }
        return {};
    }

    std::string SearchStep(const Op& op)
    {
        // The three starts share their order in both enumerations, so op.a casts to either.
        const auto start = static_cast<ModelSearchStart>(op.a);
        const bool down = op.b != 0, caseSensitive = op.c & 1, whole = op.c & 2;
        // The number of Yes answers to the wrap question, 0 or 1, given alike to the responder and
        // to the model.
        const int yes = op.c & 4 ? 1 : 0;
        wrapYes_ = yes;
        // The edit searches first, answering the wrap question through the responder; the model
        // then searches the same way.
        const bool found = line_->Search(op.s.c_str(), static_cast<TOBLSearchStart>(op.a), caseSensitive, whole,
                                         down ? sdDown : sdUp);
        Pump();
        const bool expected = model_.Search(op.s, start, caseSensitive, whole, down, yes);
        // Only whether a match was found is checked here; the cursor and the selection are
        // compared after the step.
        if (found != expected) return std::string("search found ") + (found ? "a match" : "nothing") + ", model " + (expected ? "a match" : "nothing");
        return {};
    }

    // Every word gets a trailing '|', so {"ab", "c"} reads "ab|c|" and an empty list reads as an
    // empty string.
    static std::string Joined(const std::vector<std::string>& words)
    {
        std::string all;
        for (const std::string& w : words) all += w + "|";
        return all;
    }
    // The whole state against the model's, the shown characters and the completion's words
    // included.
    std::string Compare()
    {
        std::ostringstream out;
        // The shown characters and the word list come first. The driver's comparison of the rest
        // runs only when these agree, so one kind of difference is reported at a time.
        EditModelDriver::Differ(out, "shown", Quoted(line_->DisplayText().str()), Quoted(model_.Display()));
        EditModelDriver::Differ(out, "words", Joined(Lines(Words())), Joined(model_.words));
        return out.str().empty() ? driver_.Compare() : out.str();
    }

    EditModelDriver driver_;
    // References into the driver, so the steps it carries out and the steps here act on one edit
    // and one model.
    TOBLCustomEdit*& line_ = driver_.edit;
    EditReferenceModel& model_ = driver_.model;
    // Yes answers left for the wrap question; the responder counts it down.
    int wrapYes_ = 0;
};

// Runs the fixture once per seed.
class EditModelRandomRun : public EditModelRandomTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(EditModelRandomRun, TheEditFollowsTheModelAtEveryStep)
{
    const std::vector<Op> ops = RandomRun(GetParam(), 300);
    if (std::optional<Failure> failure = Run(ops)) {
        // Each rerun builds a fresh edit and model. Shrink updates *failure to the shortest run's
        // failure, which the report then shows.
        const std::vector<Op> shortest = Shrink(ops, *failure, [this](const std::vector<Op>& o) { return Run(o); });
        FAIL() << "seed " << GetParam() << ", " << Report(shortest, *failure);
    }
}

// Seeds 1 to 10, since Range excludes its end.
INSTANTIATE_TEST_SUITE_P(Seeds, EditModelRandomRun, ::testing::Range(1u, 11u));

// Sequences that once went wrong, each run against the model.
struct KnownSequence {
    const char* name;
    std::vector<Op> ops;
};

TEST_F(EditModelRandomTest, SequencesThatWentWrongFollowTheModel)
{
    const KnownSequence sequences[] = {
        {"redo leaves the cursor where typing goes",
         {TypeOp("abcx"), KeyOp(VK_END), KeyOp(VK_BACK), KeyOp(VK_HOME), MakeOp(OpKind::EmUndo), KeyOp(VK_HOME),
          MakeOp(OpKind::Redo), TypeOp("Z"), KeyOp(VK_HOME), KeyOp(VK_BACK)}},
        {"escape leaves SelStart at the cursor",
         {TypeOp("abcd"), KeyOp(VK_HOME), KeyOp(VK_RIGHT, true), KeyOp(VK_RIGHT, true), KeyOp(VK_ESCAPE), TypeOp("Z")}},
        {"a drag moves text whole under a lowered MaxLength",
         {TypeOp("abcdefgh"), MakeOp(OpKind::MaxLength, 1, -4), MakeOp(OpKind::Click, 1), KeyOp(VK_RIGHT, true),
          KeyOp(VK_RIGHT, true), KeyOp(VK_RIGHT, true), MakeOp(OpKind::DragMove, 0, 7), MakeOp(OpKind::EmUndo),
          MakeOp(OpKind::EmUndo)}},
        {"backspace with completion on removes only the selection made",
         {MakeOp(OpKind::Completion, 1), TypeOp("hello world"), KeyOp(VK_LEFT, true), KeyOp(VK_LEFT, true),
          KeyOp(VK_LEFT, true), KeyOp(VK_LEFT, true), KeyOp(VK_LEFT, true), KeyOp(VK_BACK)}},
        {"an upward search from the cursor finds a match the selection begins in",
         {TypeOp("abcde"), KeyOp(VK_LEFT), KeyOp(VK_LEFT, true), KeyOp(VK_LEFT, true), KeyOp(VK_LEFT, true),
          SearchOp("ab", stCursor, sdUp)}},
        {"a completion under a lowered MaxLength takes nothing typed away",
         {MakeOp(OpKind::Completion, 1), TypeOp("rovi"), MakeOp(OpKind::MaxLength, 1, -3), KeyOp(VK_DELETE)}},
        {"return adds a word the list holds in another case",
         {MakeOp(OpKind::Completion, 1), TypeOp("roma"), KeyOp(VK_RETURN)}},
    };
    // Each sequence gets a fresh edit and model. ADD_FAILURE does not stop the loop, so every
    // failing sequence is reported under its name.
    for (const KnownSequence& sequence : sequences)
        if (std::optional<Failure> failure = Run(sequence.ops))
            ADD_FAILURE() << sequence.name << ": " << Report(sequence.ops, *failure);
}

} // namespace
