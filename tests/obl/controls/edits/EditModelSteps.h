// The steps of the edit's model runs: what one step does, how it reads in a report, and the
// shrinking of a failing run to the shortest sequence that still fails.
#pragma once

#include "obl/controls/edits/OBLBaseEdit.h"
#include "platform/win/user/User.h"

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The kinds of step; Describe gives each one a readable name for reports.
enum class OpKind {
    Type,
    Key,
    Click,
    ShiftClick,
    MouseSelect,
    DragMove,
    Menu,
    EmUndo,
    Redo,
    MaxLength,
    Password,
    Completion,
    Search,
    ClipboardText,
    FocusIn,
    FocusOut,
    Clear,
    ReplaceSel,
    SelectAllMessage,
    SetPath,
    Upper,
};

// One step of a run. Positions are taken modulo the text's length when the step runs, so a
// step stays meaningful after the steps before it were dropped.
struct Op {
    OpKind kind;
    // a, b and c are the step's numbers, read per kind: a key code, gap numbers, a menu index or
    // search settings. shift and ctrl are the modifiers held; s is text to type, paste or search
    // for.
    int a = 0, b = 0, c = 0;
    bool shift = false, ctrl = false;
    std::string s;
};

inline Op MakeOp(OpKind kind, int a = 0, int b = 0, int c = 0)
{
    // Op{} zeroes kind and every field before the given values are set.
    Op op{};
    op.kind = kind;
    op.a = a;
    op.b = b;
    op.c = c;
    return op;
}

inline Op TypeOp(const char* text)
{
    Op op = MakeOp(OpKind::Type);
    op.s = text;
    return op;
}

inline Op KeyOp(BYTE key, bool shift = false, bool ctrl = false)
{
    // The virtual-key code goes in a.
    Op op = MakeOp(OpKind::Key, key);
    op.shift = shift;
    op.ctrl = ctrl;
    return op;
}

inline Op SearchOp(const char* text, TOBLSearchStart start, TOBLSearchDirection direction)
{
    // b is 1 for downward and 0 for upward. c stays 0: case-insensitive, not whole word, and no
    // Yes to the wrap question.
    Op op = MakeOp(OpKind::Search, static_cast<int>(start), direction == sdDown);
    op.s = text;
    return op;
}

inline std::string KeyName(BYTE key)
{
    switch (key) {
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    case VK_HOME: return "Home";
    case VK_END: return "End";
    case VK_DELETE: return "Delete";
    case VK_BACK: return "Backspace";
    case VK_ESCAPE: return "Escape";
    case VK_INSERT: return "Insert";
    case VK_RETURN: return "Return";
    // A letter key names itself, so Ctrl with 'C' reads "Ctrl+C".
    default: return std::string(1, static_cast<char>(key));
    }
}

inline std::string Quoted(const std::string& s)
{
    std::string q = "\"";
    // CR and LF are written as \r and \n, so each step of a report stays on one line.
    for (char c : s) q += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    return q + "\"";
}

inline std::string Describe(const Op& op)
{
    // Ctrl comes before Shift, as in "Ctrl+Shift+Left".
    const std::string mods = std::string(op.ctrl ? "Ctrl+" : "") + (op.shift ? "Shift+" : "");
    switch (op.kind) {
    case OpKind::Type: return "type " + Quoted(op.s);
    case OpKind::Key: return mods + KeyName(static_cast<BYTE>(op.a));
    case OpKind::Click: return "click at gap #" + std::to_string(op.a);
    case OpKind::ShiftClick: return "Shift+click at gap #" + std::to_string(op.a);
    case OpKind::MouseSelect: return "mouse select from gap #" + std::to_string(op.a) + " to #" + std::to_string(op.b);
    case OpKind::DragMove:
        return std::string(op.ctrl ? "Ctrl+" : "") + "drag selection from inner gap #" + std::to_string(op.a) +
               " to gap #" + std::to_string(op.b) + (op.shift ? ", released with Shift" : "");
    case OpKind::Menu: return "context menu item #" + std::to_string(op.a);
    case OpKind::EmUndo: return "EM_UNDO";
    case OpKind::Redo: return "Redo";
    // b shows as the offset from the length when the step runs: a of 1 and b of -3 read "MaxLength
    // := length -3".
    case OpKind::MaxLength: return "MaxLength := " + (op.a == 0 ? std::string("0") : "length " + std::to_string(op.b));
    case OpKind::Password: return op.a ? "PasswordChar '*'" : "PasswordChar none";
    case OpKind::Completion: return op.a ? "completion on" : "completion off";
    case OpKind::Search:
        return "search " + Quoted(op.s) + (op.a == 0 ? " from top" : op.a == 1 ? " from bottom" : " from cursor") +
               (op.b ? " down" : " up") + (op.c & 1 ? " case-sensitive" : "") + (op.c & 2 ? " whole word" : "") +
               (op.c & 4 ? ", wrap Yes once" : "");
    case OpKind::ClipboardText: return "clipboard := " + Quoted(op.s);
    case OpKind::FocusIn: return "focus the edit";
    case OpKind::FocusOut: return "focus another edit";
    case OpKind::Clear: return "Clear";
    case OpKind::ReplaceSel: return "EM_REPLACESEL " + Quoted(op.s);
    case OpKind::SelectAllMessage: return "EM_SETSEL 0, -1";
    case OpKind::SetPath: return "Path := " + Quoted(op.s);
    case OpKind::Upper: return "Upper of " + std::to_string(op.b) + " from gap #" + std::to_string(op.a);
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

// Where a run first disagrees with the model.
struct Failure {
    // 0-based index of the failing step; Report prints it counting from 1.
    size_t step;
    std::string what;
};

// Runs steps on a fresh edit and model: the first disagreement, if any.
using RunSteps = std::function<std::optional<Failure>(const std::vector<Op>&)>;

// Drops steps while the run still fails: first halves, then ever smaller pieces.
inline std::vector<Op> Shrink(std::vector<Op> ops, Failure& failure, const RunSteps& run)
{
    // Steps after the failing one cannot cause it, so they are dropped first: a failure at index
    // 40 leaves 41 steps.
    ops.resize(failure.step + 1);
    // Chunks halve down to one step; from 41 steps they are 20, 10, 5, 2 and 1. When a removal
    // keeps the run failing it is kept, and at stays put, so the steps that slid into its place
    // are tried next.
    for (size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at + chunk <= ops.size();) {
            std::vector<Op> shorter(ops);
            shorter.erase(shorter.begin() + at, shorter.begin() + at + chunk);
            if (auto f = run(shorter)) {
                // failure belongs to the caller and follows the shortest run. The steps after its
                // new failing step are dropped as well.
                failure = *f;
                shorter.resize(f->step + 1);
                ops = shorter;
            } else {
                at += chunk;
            }
        }
    }
    return ops;
}

inline std::string Report(const std::vector<Op>& ops, const Failure& failure)
{
    std::ostringstream out;
    out << "shortest failing sequence (" << ops.size() << " steps):\n";
    // Steps are numbered from 1.
    for (size_t i = 0; i < ops.size(); ++i) out << "  " << i + 1 << ". " << Describe(ops[i]) << "\n";
    out << "after step " << failure.step + 1 << ": " << failure.what;
    return out.str();
}

