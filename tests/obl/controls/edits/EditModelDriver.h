// A single-line edit on a shown form and its reference model, driven side by side: the steps
// every model run shares (typing, keys, undo and redo, the clipboard), where the line draws a
// text position, and the comparison of the whole state, the caret as drawn included.
#pragma once

#include "EditModelSteps.h"
#include "EditReferenceModel.h"

#include "obl/controls/edits/OBLCustomEdit.h"
#include "platform/win/user/Clipboard.h"
#include "tests/support/KeyboardInput.h"

#include <sstream>
#include <string>

class EditModelDriver : protected KeyboardUser {
public:
    TOBLCustomEdit* edit = nullptr;
    EditReferenceModel model;

    // The client X of the gap before position P, as the line is drawn.
    int XOf(int p) const { return edit->TextRect().left + WidthOf(model.Display().substr(0, p - 1)) - edit->ScrollOffset(); }
    // Where the caret is drawn for the cursor at P: the gap before P, one pixel further right
    // on an empty line (whose caret stands at the text rectangle's left edge before the
    // caret's usual one-pixel shift).
    int CaretXOf(int p) const { return model.text.empty() ? edit->TextRect().left + 1 : XOf(p); }

    // Carries out a step every run knows; false for one it does not.
    bool SharedStep(const Op& op)
    {
        switch (op.kind) {
        case OpKind::Type:
            Type(op.s.c_str());
            model.Type(op.s);
            return true;
        case OpKind::Key: KeyStep(op); return true;
        case OpKind::EmUndo:
            edit->Perform(EM_UNDO, 0, 0);
            model.Undo();
            return true;
        case OpKind::Redo:
            edit->Redo();
            model.Redo();
            return true;
        case OpKind::ClipboardText:
            UserSetClipboardText(op.s.c_str());
            model.clipboard = op.s;
            model.clipboardHasText = true;
            return true;
        default: return false;
        }
    }

    // The whole state against the model's; with the focus, also where the caret is drawn.
    std::string Compare() const
    {
        std::ostringstream out;
        Differ(out, "text", Quoted(edit->Text().str()), Quoted(model.text));
        Differ(out, "CursorPos", edit->CursorPos(), model.cursor);
        Differ(out, "SelStart", edit->SelStart(), model.selStart);
        Differ(out, "SelLength", edit->SelLength(), model.selLength);
        Differ(out, "Modified", edit->Modified(), model.modified);
        Differ(out, "CanUndo", edit->CanUndo(), model.canUndo);
        Differ(out, "CanRedo", edit->CanRedo(), model.canRedo);
        Differ(out, "insert mode", OBLApplication->EditMode().Contains(emInsert), model.insertMode);
        Differ(out, "clipboard", Quoted(UserClipboardText().str()), Quoted(model.clipboard));
        if (!out.str().empty()) return out.str();
        // Typing goes to SelStart: with nothing selected the caret stands there.
        if (model.selLength == 0 && model.selStart != model.cursor)
            return "model: nothing selected but SelStart " + std::to_string(model.selStart) + " is not the cursor " +
                   std::to_string(model.cursor);
        return edit->Focused() ? CompareCaret() : std::string();
    }

    template <class T>
    static void Differ(std::ostringstream& out, const char* name, const T& edit, const T& model)
    {
        if (!(edit == model)) out << " " << name << " " << edit << " (model " << model << ");";
    }

private:
    int WidthOf(const std::string& s) const
    {
        scratch_.Canvas()->Font()->Assign(edit->Font());
        return scratch_.Canvas()->TextWidth(AnsiString(s.c_str(), static_cast<int>(s.size())));
    }

    void KeyStep(const Op& op)
    {
        const BYTE key = static_cast<BYTE>(op.a);
        Key(key, op.shift, op.ctrl);
        model.shift = op.shift;
        switch (key) {
        case VK_LEFT: model.Left(op.ctrl); break;
        case VK_RIGHT: model.Right(op.ctrl); break;
        case VK_HOME: model.Home(op.ctrl); break;
        case VK_END: model.End(); break;
        case VK_DELETE: model.DeleteKey(); break;
        case VK_BACK: model.Backspace(); break;
        case VK_ESCAPE: model.Escape(); break;
        case VK_INSERT: model.InsertKey(op.ctrl); break;
        case VK_RETURN: model.Return(); break;
        case 'A': model.SelectAll(); break;
        case 'C': model.Copy(); break;
        case 'V': model.Paste(); break;
        case 'X': model.Cut(); break;
        default: break;
        }
        model.shift = false;
    }

    std::string CompareCaret() const
    {
        POINT caret{};
        GetCaretPos(&caret);
        const TRect& r = edit->TextRect();
        const int x = CaretXOf(model.cursor);
        if (caret.x != x || caret.y != r.top)
            return "caret drawn at (" + std::to_string(caret.x) + "," + std::to_string(caret.y) + "), the gap before " +
                   std::to_string(model.cursor) + " is at (" + std::to_string(x) + "," + std::to_string(r.top) + ")";
        // Scrolling keeps the caret's X from lying beyond the rectangle's right edge; it is
        // drawn one pixel right of it.
        if (caret.x < r.left || caret.x > r.right + 1)
            return "caret drawn at x " + std::to_string(caret.x) + ", outside the text rectangle's " +
                   std::to_string(r.left) + ".." + std::to_string(r.right);
        return {};
    }

    mutable TBitmap scratch_;
};
