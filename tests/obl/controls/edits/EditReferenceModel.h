// A reference model of the own-drawn single-line edit: its text, cursor, selection, Modified
// flag, undo and redo histories, the shared insert mode, the clipboard and the linked
// in-place completion, as plain values changed by the edit's documented rules. A random run
// drives a real edit and this model with the same operations and compares them after every
// step. Positions are 1-based, as in the edit.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// One change as it happened: OldText removed at SelStart, NewText inserted there.
struct ModelRecord {
    std::string newText;
    std::string oldText;
    int selStart = 1;
    int cursorPos = 1;
};

enum class ModelSearchStart { Top, Bottom, Cursor };

class EditReferenceModel {
public:
    static constexpr char CR = '\r';
    static constexpr char LF = '\n';

    // ---- State ----------------------------------------------------------------------------
    std::string text;
    int cursor = 1;
    int selStart = 1;
    int selLength = 0;
    bool modified = false;
    bool canUndo = true; // a fresh edit answers True with nothing to undo
    bool canRedo = false;
    std::vector<ModelRecord> undo, redo;
    int maxLength = 0;
    bool insertMode = true; // emInsert of the shared edit mode
    bool shift = false;     // emShift: Shift held during the operation
    char password = 0;
    bool clipboardHasText = false;
    std::string clipboard;
    bool completes = false; // in-place completion linked and on
    bool addsOnReturn = false;
    std::vector<std::string> words;

    int Length() const { return static_cast<int>(text.size()); }
    char At(int p) const { return p >= 1 && p <= Length() ? text[p - 1] : '\0'; }
    std::string SelText() const { return Sub(selStart, selLength); }
    std::string Display() const { return password ? std::string(text.size(), password) : text; }

    // SetText: the text without a record (cut to MaxLength), cursor at 1, the history dropped.
    void SetText(const std::string& s)
    {
        if (s == text) return;
        text = maxLength > 0 && static_cast<int>(s.size()) > maxLength ? s.substr(0, maxLength) : s;
        // The history goes with the text it was made on; the flags stay.
        undo.clear();
        redo.clear();
        SetCursor(1);
        selLength = 0;
        selStart = cursor;
    }

    // ---- Cursor and the selection rule ---------------------------------------------------
    void SetCursor(int p)
    {
        const int old = cursor;
        cursor = std::clamp(p, 1, Length() + 1);
        SelectionRule(old, cursor);
        KeepSelectionInText();
    }
    void SetSelStart(int s)
    {
        selStart = s;
        KeepSelectionInText();
    }
    void SetSelLength(int l) { selLength = std::clamp(l, 0, Length() - selStart + 1); }
    void SelectAll()
    {
        selStart = 1;
        selLength = Length();
    }

    // ---- Keys --------------------------------------------------------------------------
    void Home(bool ctrl)
    {
        if (ctrl) return SetCursor(1);
        int p = cursor;
        while (p > 1 && At(p - 1) != LF) --p;
        SetCursor(p);
    }
    void End()
    {
        int p = cursor;
        while (p <= Length() && At(p) != CR) ++p;
        SetCursor(p);
    }
    void Left(bool ctrl)
    {
        if (cursor <= 1) return;
        int p = cursor - 1;
        if (At(p) == LF) --p; // over a CR/LF pair at once
        SetCursor(p);
        if (ctrl) PrevWord();
    }
    void Right(bool ctrl)
    {
        if (text.empty() || cursor > Length()) return;
        int p = cursor + 1;
        if (At(p) == LF) ++p;
        SetCursor(p);
        if (ctrl) NextWord();
    }
    void DeleteKey()
    {
        if (shift) return Cut();
        if (text.empty()) return;
        if (selLength == 0) SetSelLength(1);
        SetSelText("");
    }
    void Backspace()
    {
        if (cursor == 1 && selStart == 1 && selLength == 0) return;
        if (selLength == 0) {
            SetSelStart(cursor - 1);
            SetSelLength(1);
        } else if (completes && Now() == completed_ && selStart > 1) {
            // The completed tail, as the completion left it, goes with the typed character
            // before it; a selection the user made goes alone.
            SetSelStart(selStart - 1);
            SetSelLength(completed_.selLength + 1);
        }
        SetSelText("");
    }
    // Nothing selected, and the selection's start at the cursor, where typing goes.
    void Escape()
    {
        selLength = 0;
        selStart = cursor;
    }
    void InsertKey(bool ctrl)
    {
        if (shift) return Paste();
        if (ctrl) return Copy();
        insertMode = !insertMode;
    }
    void Return()
    {
        if (completes && addsOnReturn) AddWord(text);
    }

    // ---- Typing, clipboard ---------------------------------------------------------------
    void Type(const std::string& chars)
    {
        for (char c : chars) {
            if (static_cast<unsigned char>(c) < 32 || c == 127) continue;
            typing_ = true;
            SetSelText(std::string(1, c));
            typing_ = false;
        }
    }
    void Copy()
    {
        if (password || selLength == 0) return;
        clipboard = SelText();
        clipboardHasText = true;
    }
    void Cut()
    {
        if (password || selLength == 0) return;
        WidenToLineBreaks();
        Copy();
        SetSelText("");
    }
    void Paste()
    {
        if (password || !clipboardHasText) return;
        Own own(this);
        SetSelText(clipboard);
    }

    // ---- The editing operation -------------------------------------------------------------
    void SetSelText(const std::string& s)
    {
        const bool replay = undoing_ || redoing_;
        ModelRecord record;
        record.cursorPos = cursor;
        if (!replay) AdjustForLineBreaks();
        const std::string removed = Sub(selStart, selLength);
        text.erase(selStart - 1, removed.size());
        selLength = 0;
        std::string inserted = s;
        int newCursor = selStart;
        if (replay || moving_ || maxLength <= 0 || Length() + static_cast<int>(s.size()) <= maxLength) {
            text.insert(selStart - 1, inserted);
            newCursor = selStart + static_cast<int>(inserted.size());
        } else {
            inserted.clear();
        }
        const bool changed = removed != inserted;
        if (changed) {
            record.selStart = selStart;
            record.oldText = removed;
            record.newText = inserted;
            Push(record);
            modified = true;
        }
        SetCursor(newCursor);
        selLength = 0;
        selStart = cursor;
        if (changed) Finished();
    }

    // Count characters from Start replaced by S; the cursor and the selection are put back.
    void Replace(int start, int count, const std::string& s)
    {
        const int savedCursor = cursor, savedStart = selStart, savedLength = selLength;
        SetSelStart(start);
        SetSelLength(count);
        SetSelText(s);
        // Nothing selected at the cursor: a line break shifted under it is not split.
        const bool collapsed = savedLength == 0 && savedStart == savedCursor;
        const int back = collapsed && At(savedCursor) == LF && At(savedCursor - 1) == CR ? 1 : 0;
        SetCursor(savedCursor - back);
        SetSelStart(collapsed ? cursor : savedStart);
        SetSelLength(savedLength);
    }
    // ASCII upper case for a range, widened first so that no line break is split.
    void Upper(int start, int count)
    {
        if (count > 0) {
            if (At(start + count - 1) == CR && At(start + count) == LF) ++count;
            if (At(start) == LF && At(start - 1) == CR) {
                --start;
                ++count;
            }
        }
        Replace(start, count, Upper(Sub(start, count)));
    }

    // ---- Undo and redo ------------------------------------------------------------------
    // Each acts only with its flag set and a record on its stack.
    void Undo()
    {
        if (!canUndo || undo.empty()) return;
        Replay(undo, undoing_);
        if (undo.empty()) canUndo = false;
    }
    void Redo()
    {
        if (!canRedo || redo.empty()) return;
        Replay(redo, redoing_);
        if (redo.empty()) canRedo = false;
    }

    // ---- Mouse ----------------------------------------------------------------------------
    // The left button pressed at P (with Shift held: the selection extends).
    void Press(int p)
    {
        if (!dragging_ && selStart < p && p < selStart + selLength) dragging_ = true;
        SetCursor(p);
    }
    // The mouse moved to P with the left button held.
    void DragTo(int p)
    {
        mouseSelecting_ = true;
        SetCursor(p);
        mouseSelecting_ = false;
    }
    void Release()
    {
        if (!dragging_) return;
        dragging_ = false;
        int b = cursor;
        if (b >= selStart && b <= selStart + selLength) {
            selLength = 0;
            selStart = cursor;
            return;
        }
        Own own(this);
        WidenToLineBreaks();
        const std::string moved = SelText();
        SetSelText("");
        if (b > selStart) b -= static_cast<int>(moved.size());
        if (At(b) == LF) --b;
        SetCursor(b);
        // With Shift held the cursor move selected up to the drop point: the moved text goes
        // in there, replacing nothing.
        selLength = 0;
        selStart = cursor;
        // A move does not lengthen the text: the moved characters arrive whole, whatever
        // the limit.
        moving_ = true;
        SetSelText(moved);
        moving_ = false;
        SetCursor(b);
    }

    // ---- Search ---------------------------------------------------------------------------
    // Yes answers to the wrap question, then No.
    bool Search(const std::string& what, ModelSearchStart start, bool caseSensitive, bool wholeWord, bool down,
                int wrapYes)
    {
        if (text.empty() || what.empty()) return false;
        const std::string needle = caseSensitive ? what : Upper(what);
        const int size = static_cast<int>(needle.size());
        int p = start == ModelSearchStart::Top ? 1 : start == ModelSearchStart::Bottom ? Length() : cursor;
        // An upward match leaves the cursor at its first character: the next search from
        // there, while nothing changed, goes on before it rather than finding it again.
        if (start == ModelSearchStart::Cursor && !down && Now() == upwardMatch_) --p;
        std::string window;
        for (;;) {
            if (p < 1 || p > Length() + (down ? 0 : 1)) {
                if (wrapYes-- <= 0) return false;
                p = down ? 1 : Length();
                window.clear();
                continue;
            }
            // Upwards from the position after the last character there is no character.
            const char c = p <= Length() ? At(p) : '\0';
            window = down ? window + c : c + window;
            p += down ? 1 : -1;
            if (static_cast<int>(window.size()) < size) continue;
            const int first = down ? p - size : p + 1;
            const bool match = (caseSensitive ? window : Upper(window)) == needle &&
                               (!wholeWord || (Delimits(first - 1) && Delimits(first + size)));
            if (match) {
                // The cursor ends at the match's far end in the search's direction: after a
                // downward match, at the first character of an upward one.
                SetCursor(down ? first : first + size);
                SetCursor(down ? first + size : first);
                SetSelStart(first);
                SetSelLength(size);
                upwardMatch_ = down ? Snapshot{} : Now();
                return true;
            }
            window = down ? window.substr(1) : window.substr(0, window.size() - 1);
        }
    }

private:
    // An operation of the edit's own (paste, a drop's halves, undo, redo, the completion):
    // the completion leaves what it does alone.
    struct Own {
        explicit Own(EditReferenceModel* m) : m_(m) { ++m_->own_; }
        ~Own() { --m_->own_; }
        EditReferenceModel* m_;
    };
    // The text, cursor and selection at one moment; a default one matches no edit.
    struct Snapshot {
        std::string text;
        int cursor = 0;
        int selStart = 0;
        int selLength = 0;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Now() const { return {text, cursor, selStart, selLength}; }

    std::string Sub(int start, int count) const
    {
        if (start < 1 || start > Length() || count <= 0) return {};
        return text.substr(start - 1, count);
    }
    static std::string Upper(std::string s)
    {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return s;
    }
    bool Delimits(int p) const { return p < 1 || p > Length() || At(p) == ' '; }

    void KeepSelectionInText()
    {
        selStart = std::clamp(selStart, 1, Length() + 1);
        selLength = std::clamp(selLength, 0, Length() - selStart + 1);
    }

    void SelectionRule(int oldPos, int newPos)
    {
        if (typing_ || dragging_) return;
        int& s = selStart;
        int& l = selLength;
        if (!shift && !mouseSelecting_) {
            l = 0;
            s = newPos;
        } else if (l == 0) {
            l = std::abs(oldPos - newPos);
            if (newPos < oldPos) s = newPos;
        } else if (s < newPos && newPos < s + l) {
            if (newPos > oldPos) {
                l = s + l - newPos;
                s = newPos;
            } else {
                l = newPos - s;
            }
        } else if (s < newPos) {
            if (s < oldPos) {
                l = newPos - s;
            } else {
                s = s + l;
                l = newPos - s;
            }
        } else if (s == oldPos) {
            l = l + (s - newPos);
            s = newPos;
        } else {
            l = s - newPos;
            s = newPos;
        }
    }

    void PrevWord()
    {
        int p = cursor;
        if (At(p) == ' ' && p > 1) --p;
        while (At(p) != ' ' && p > 1) --p;
        SetCursor(p);
    }
    void NextWord()
    {
        int p = cursor;
        if (At(p) == ' ' && p < Length()) ++p;
        while (At(p) != ' ' && p <= Length()) ++p;
        SetCursor(p);
    }

    // A selection ending on a CR takes its LF, one starting on an LF takes its CR.
    void WidenToLineBreaks()
    {
        if (selLength == 0) return;
        if (At(selStart + selLength - 1) == CR && At(selStart + selLength) == LF) ++selLength;
        if (At(selStart) == LF && At(selStart - 1) == CR) {
            --selStart;
            ++selLength;
        }
    }
    // Nothing is inserted between a CR and its LF; a typed character in overwrite mode
    // replaces the character (or the line break) at the cursor.
    void AdjustForLineBreaks()
    {
        if (selLength != 0) return WidenToLineBreaks();
        if (At(selStart) == LF && At(selStart - 1) == CR) --selStart;
        if (typing_ && !insertMode && selStart <= Length()) {
            selLength = 1;
            if (At(selStart) == CR && At(selStart + 1) == LF) ++selLength;
        }
    }

    void Push(const ModelRecord& record)
    {
        if (undoing_) {
            canRedo = true;
            redo.push_back(record);
            return;
        }
        canUndo = true;
        undo.push_back(record);
        if (!redoing_) {
            redo.clear();
            canRedo = false;
        }
    }

    void Replay(std::vector<ModelRecord>& stack, bool& flag)
    {
        const ModelRecord r = stack.back();
        stack.pop_back();
        {
            Own own(this);
            flag = true;
            SetSelStart(r.selStart);
            SetSelLength(static_cast<int>(r.newText.size()));
            SetSelText(r.oldText);
            flag = false;
        }
        // The cursor as it stood when that is an end of the selection shown again, else at
        // its end: the caret stands where typing goes.
        const int end = r.selStart + static_cast<int>(r.oldText.size());
        SetCursor(r.cursorPos == r.selStart || r.cursorPos == end ? r.cursorPos : end);
        SetSelStart(r.selStart);
        SetSelLength(static_cast<int>(r.oldText.size()));
    }

    // After a change of the text (not one of the edit's own): the completion.
    void Finished()
    {
        if (own_ > 0 || !completes) return;
        Complete();
        completed_ = selLength > 0 ? Now() : Snapshot{};
    }
    void Complete()
    {
        const std::string typed = text;
        std::string completed = typed;
        if (!typed.empty())
            for (const std::string& w : words)
                if (w.compare(0, typed.size(), typed) == 0) {
                    completed = w;
                    break;
                }
        if (maxLength > 0 && static_cast<int>(completed.size()) > maxLength) completed.resize(maxLength);
        // The completion adds a tail or nothing: under a limit lowered below the text's
        // length the word cut to it would take typed characters away.
        if (completed.size() <= typed.size()) return;
        {
            Own own(this);
            SetSelStart(Length() + 1);
            SetSelLength(0);
            SetSelText(completed.substr(typed.size()));
        }
        const int tail = Length() - static_cast<int>(typed.size());
        if (tail <= 0) return;
        const bool typing = typing_;
        typing_ = true; // the completion runs inside the typed character's change
        SetCursor(static_cast<int>(typed.size()) + 1);
        typing_ = typing;
        selLength = 0;
        SetSelStart(static_cast<int>(typed.size()) + 1);
        SetSelLength(tail);
    }
    void AddWord(const std::string& w)
    {
        if (w.empty() || std::find(words.begin(), words.end(), w) != words.end()) return;
        words.push_back(w);
    }

    bool typing_ = false;
    bool dragging_ = false;
    bool mouseSelecting_ = false;
    bool moving_ = false;
    bool undoing_ = false;
    bool redoing_ = false;
    int own_ = 0;
    Snapshot completed_;  // as the latest completion left the edit
    Snapshot upwardMatch_; // as the latest upward match left the edit
};
