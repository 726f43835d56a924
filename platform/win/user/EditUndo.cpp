// One level of undo of the single-line edit, with runs of typing and deleting grown in place.
#include "platform/win/user/EditUndo.h"

#include <algorithm>

// A change joins the open run only when there is a change to undo and it has the run's kind (never
// Other). Typing must remove nothing and start where the run's inserted text ends: a run at 5 with
// 3 typed takes typing at 8. Backspace must end its removal at the run's start: one character
// removed at 4 joins a run at 5. Delete must start at the same position each time.
bool EditUndo::Extends(int start, const AnsiString& removed, int insertedLength, Kind kind) const {
    if (!can_ || kind == Kind::Other || kind != run_)
        return false;
    switch (kind) {
    case Kind::Typing: return removed.IsEmpty() && start == position_ + inserted_;
    case Kind::Backspace: return insertedLength == 0 && inserted_ == 0 && start + removed.Length() == position_;
    case Kind::Delete: return insertedLength == 0 && inserted_ == 0 && start == position_;
    default: return false;
    }
}

void EditUndo::Record(int start, const AnsiString& removed, int insertedLength, Kind kind) {
    if (Extends(start, removed, insertedLength, kind)) {
        // Backspace removes text before the run, so that text goes in front and the run's start
        // moves back to it; Delete removes text after it, so it is appended.
        if (kind == Kind::Backspace) {
            removed_ = removed + removed_;
            position_ = start;
        } else {
            removed_ = removed_ + removed;
        }
        inserted_ += insertedLength;
        return;
    }
    position_ = start;
    removed_ = removed;
    inserted_ = insertedLength;
    can_ = true;
    run_ = kind;
}

EditUndo::Restored EditUndo::Undo(AnsiString& text) {
    // Clamped so a text changed since recording cannot take the copy out of range.
    const int start = std::clamp(position_, 0, text.Length());
    const int count = std::clamp(inserted_, 0, text.Length() - start);
    // Copy counts from 1, so this takes `count` characters after the 0-based `start`.
    const AnsiString taken = Copy(text, start + 1, count);
    // With "abcXYZ", position 3, nothing removed and 3 inserted, the text becomes "abc"; the kept
    // change is then "XYZ" removed and 0 inserted, so the next undo puts it back.
    text = Copy(text, 1, start) + removed_ + Copy(text, start + count + 1, text.Length());
    const Restored restored{start, removed_.Length()};
    position_ = start;
    removed_ = taken;
    inserted_ = restored.length;
    // The swapped change closes the run, so later typing starts a change of its own.
    run_ = Kind::Other;
    return restored;
}
