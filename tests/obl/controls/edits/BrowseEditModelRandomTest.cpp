// Seeded random runs of a browse edit that shows its path shortened while unfocused, driven
// with the reference model: focus coming and going, typing and keys while focused, and
// changes made while the shortened path is shown (Clear, EM_REPLACESEL, undo and redo, the
// context menu's Insert, a new Path). After every step the whole state is compared, and the
// shown text: the path shortened to the text rectangle while unfocused, in full while focused.
#include "BrowseEditFixture.h"
#include "EditModelDriver.h"

#include "platform/classlib/FileCtrl.h"
#include "tests/support/ContextMenu.h"

#include <random>

namespace {

const char* const kPaths[] = {kLongPath, "C:\\Dati", "C:\\Vendaro\\Archivio\\Anagrafiche"};
const char* const kInserted[] = {"\\x", "C:\\Dati\\", "Clienti"};
const BYTE kBrowseKeys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK, VK_ESCAPE};

std::vector<Op> RandomBrowseRun(unsigned seed, int steps)
{
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Op> ops;
    for (int i = 0; i < steps; ++i) {
        Op op{};
        const int roll = pick(0, 99);
        if (roll < 15) {
            op = MakeOp(pick(0, 1) ? OpKind::FocusIn : OpKind::FocusOut);
        } else if (roll < 30) {
            op = TypeOp(pick(0, 1) ? "\\" : "ab");
        } else if (roll < 50) {
            op = KeyOp(kBrowseKeys[pick(0, std::size(kBrowseKeys) - 1)], pick(0, 2) == 0);
        } else if (roll < 57) {
            op = MakeOp(OpKind::Clear);
        } else if (roll < 67) {
            op = MakeOp(OpKind::ReplaceSel);
            op.s = kInserted[pick(0, std::size(kInserted) - 1)];
        } else if (roll < 72) {
            op = MakeOp(OpKind::SelectAllMessage);
        } else if (roll < 82) {
            op = MakeOp(pick(0, 1) ? OpKind::EmUndo : OpKind::Redo);
        } else if (roll < 89) {
            op = MakeOp(OpKind::Menu);
        } else if (roll < 93) {
            op = MakeOp(OpKind::ClipboardText);
            op.s = kInserted[pick(0, std::size(kInserted) - 1)];
        } else {
            op = MakeOp(OpKind::SetPath);
            op.s = kPaths[pick(0, std::size(kPaths) - 1)];
        }
        ops.push_back(op);
    }
    return ops;
}

class BrowseEditModelRandomTest : public BrowseEditFixture {
protected:
    // Runs the steps on a fresh browse edit (shortening on, the long path set while
    // unfocused) and a fresh model; the first disagreement, if any.
    std::optional<Failure> Run(const std::vector<Op>& ops)
    {
        UserResetClipboard();
        OBLApplication->SetEditMode(TOBLEditModes{emInsert});
        Focus(other_);
        browse_ = NewEdit(10, 70, 140);
        driver_.edit = browse_;
        browse_->SetMinimizeName(true);
        browse_->SetPath(kLongPath);
        driver_.model = EditReferenceModel{};
        driver_.model.SetText(kLongPath);
        std::optional<Failure> failure;
        for (size_t i = 0; i < ops.size() && !failure; ++i) {
            Step(ops[i]);
            std::string what = driver_.Compare();
            if (what.empty()) what = CompareShown();
            if (!what.empty()) failure = Failure{i, what};
        }
        FreeObject(browse_);
        browse_ = nullptr;
        Pump();
        return failure;
    }

private:
    EditReferenceModel& Model() { return driver_.model; }

    void Step(const Op& op)
    {
        const bool focused = browse_->Focused();
        // The keyboard reaches the browse edit only while it has the focus.
        if ((op.kind == OpKind::Type || op.kind == OpKind::Key) && !focused) return;
        if (driver_.SharedStep(op)) return;
        switch (op.kind) {
        case OpKind::FocusIn:
            if (focused) return;
            Focus(browse_);
            // Entering shows the full path again, from its start.
            if (Shortened()) CursorToStart();
            return;
        case OpKind::FocusOut:
            if (!focused) return;
            Focus(other_);
            CursorToStart();
            return;
        case OpKind::Clear:
            browse_->Clear();
            Model().SelectAll();
            Model().SetSelText("");
            return;
        case OpKind::ReplaceSel:
            browse_->Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(op.s.c_str()));
            Model().SetSelText(op.s);
            return;
        case OpKind::SelectAllMessage:
            browse_->Perform(EM_SETSEL, 0, -1);
            Model().SelectAll();
            return;
        case OpKind::Menu:
            // The menu's Insert, as offered: a clipboard with text.
            if (!Model().clipboardHasText) return;
            RightClickMenu(browse_->ClientToScreen(Point(20, 5)), "&Insert");
            Model().Paste();
            return;
        case OpKind::SetPath:
            browse_->SetPath(op.s.c_str());
            Model().SetText(op.s);
            return;
        default: return;
        }
    }

    void CursorToStart()
    {
        Model().SetCursor(1);
        Model().selLength = 0;
        Model().selStart = 1;
    }

    // The path as shortened to the text rectangle.
    std::string ShortPath()
    {
        browse_->Canvas()->Font()->Assign(browse_->Font());
        const TRect& r = browse_->TextRect();
        return MinimizeName(Model().text.c_str(), browse_->Canvas(), r.right - r.left).str();
    }
    bool Shortened() { return ShortPath() != Model().text; }

    // What the edit shows: the shortened path while unfocused, the full one while focused.
    std::string CompareShown()
    {
        const std::string expected = browse_->Focused() ? Model().text : ShortPath();
        std::ostringstream out;
        EditModelDriver::Differ(out, "shown", Quoted(browse_->DisplayText().str()), Quoted(expected));
        return out.str();
    }

    EditModelDriver driver_;
    TOBLBrowseEdit* browse_ = nullptr;
};

class BrowseEditModelRandomRun : public BrowseEditModelRandomTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(BrowseEditModelRandomRun, TheBrowseEditFollowsTheModelAtEveryStep)
{
    const std::vector<Op> ops = RandomBrowseRun(GetParam(), 150);
    if (std::optional<Failure> failure = Run(ops)) {
        const std::vector<Op> shortest = Shrink(ops, *failure, [this](const std::vector<Op>& o) { return Run(o); });
        FAIL() << "seed " << GetParam() << ", " << Report(shortest, *failure);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BrowseEditModelRandomRun, ::testing::Range(1u, 9u));

} // namespace
