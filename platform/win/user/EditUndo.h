// The single-line edit's one level of undo: the last change kept as where it happened, the
// text it took out and the length it put in. A run of typing, of Backspace or of Delete
// grows one change, so undo takes the whole run back; undoing records the opposite change,
// so the next undo does it again.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <cstdint>

class EditUndo {
public:
    enum class Kind : std::uint8_t { Other, Typing, Backspace, Delete };

    // The text between `start` and `start` + removed's length became `insertedLength`
    // characters; a change of the kind of the open run, where that run stops, extends it.
    void Record(int start, const AnsiString& removed, int insertedLength, Kind kind);
    // The next change starts a change of its own (the caret moved, the selection changed).
    void EndRun() { run_ = Kind::Other; }
    void Clear() { *this = EditUndo(); }
    bool CanUndo() const { return can_; }

    // Takes the change back in `text` and keeps the opposite change; answers the position
    // and length of the text that came back, so the caller selects it.
    struct Restored {
        int start;
        int length;
    };
    Restored Undo(AnsiString& text);

private:
    bool Extends(int start, const AnsiString& removed, int insertedLength, Kind kind) const;

    int position_ = 0;  // 0-based
    AnsiString removed_;
    int inserted_ = 0;
    bool can_ = false;
    Kind run_ = Kind::Other;
};
