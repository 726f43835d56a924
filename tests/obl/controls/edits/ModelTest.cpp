// The engine's state at creation, its change events, the update counter, its layout, its
// measuring and drawing with and without a window, and its properties in a form
// description.
#include "EngineFixture.h"

#include "tests/support/FormText.h"

namespace {

// Records the engine's events in order.
class TEditEvents : public TObject {
    VENDARO_CLASS(TEditEvents, TObject)
public:
    // Each handler appends a fixed tag to the log, and the text-change event appends the position
    // it reports, so the log shows both which events fired and their order; events raised before
    // Attach are never recorded.
    void Attach(TOBLBaseEdit* edit)
    {
        edit->SetOnChange(TNotifyEvent(this, &TEditEvents::Change));
        edit->SetOnModified(TNotifyEvent(this, &TEditEvents::Modified));
        edit->SetOnTextChangedAt(TOBLTextChangeEvent(this, &TEditEvents::ChangedAt));
        edit->SetOnCursorPosChanged(TNotifyEvent(this, &TEditEvents::Cursor));
    }
    void Change(TObject*) { log.push_back("change"); }
    void Modified(TObject*) { log.push_back("modified"); }
    void ChangedAt(TObject*, int at) { log.push_back("at " + std::to_string(at)); }
    void Cursor(TObject*) { log.push_back("cursor"); }
    // Entries appear in firing order. Tests clear the log between steps so that only the events of
    // the later step are compared.
    std::vector<std::string> log;
};

class ModelTest : public EngineFixture {};

TEST_F(ModelTest, CreatedEmptyWithItsDefaults)
{
    // Positions are 1-based: on empty text the cursor and the selection start are both 1, not 0.
    TEngineEdit* edit = NewEdit();
    EXPECT_EQ(edit->Height(), 21);
    EXPECT_EQ(edit->Bevel()->Mode(), bmWindows);
    EXPECT_EQ(edit->Cursor(), crIBeam);
    EXPECT_EQ(edit->Color(), clWhite);
    EXPECT_TRUE(edit->TabStop());
    EXPECT_FALSE(edit->ControlStyle().Contains(csAcceptsControls));
    EXPECT_EQ(edit->Caret()->GetPos(1), 1);
    EXPECT_EQ(edit->Str(), "");
    EXPECT_EQ(edit->CursorPos(), 1);
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->MaxLength(), 0);
    EXPECT_EQ(edit->Alignment(), taLeftJustify);
    EXPECT_EQ(edit->CharCase(), ecNormal);
    EXPECT_TRUE(edit->HideSelection());
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(edit->HighlightBack(), clHighlight);
    EXPECT_EQ(edit->HighlightText(), clHighlightText);
    // The default delimiter set holds exactly one character, the space, so punctuation never ends
    // a word.
    EXPECT_EQ(edit->Delimiters().count(), 1u);
    EXPECT_TRUE(edit->IsDelimiter(' '));
}

TEST_F(ModelTest, AChangeFiresItsEventsOnce)
{
    TEngineEdit* edit = NewEdit("abcdef");
    TEditEvents events;
    events.Attach(edit);
    // Select(3, 2) covers "cd" in "abcdef", and typing "X" replaces it at position 3. The modified
    // event comes first because the flag flips from false to true, then "at 3", then change, then
    // cursor.
    edit->Select(3, 2);
    edit->Type("X");
    EXPECT_EQ(events.log, (std::vector<std::string>{"modified", "at 3", "change", "cursor"}));
    EXPECT_TRUE(edit->Modified());
    events.log.clear();
    // The cursor now stands at 4, after the "X". No "modified" fires because the flag was already
    // set, so that event marks only the transition.
    edit->Type("Y");
    EXPECT_EQ(events.log, (std::vector<std::string>{"at 4", "change", "cursor"}));
}

TEST_F(ModelTest, SetTextOfTheSameTextDoesNothing)
{
    TEngineEdit* edit = NewEdit("abc");
    edit->SetCursorPos(3);
    TEditEvents events;
    events.Attach(edit);
    // newTexts counts how often the edit took a new text. If it is unchanged after setting
    // identical text, SetText compared the text before doing anything, which also explains why the
    // cursor stays at 3.
    const int newTexts = edit->newTexts;
    edit->SetText("abc");
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(edit->newTexts, newTexts);
    EXPECT_EQ(edit->CursorPos(), 3);
}

TEST_F(ModelTest, SetTextMovesTheCursorHomeAndIsNoEdit)
{
    TEngineEdit* edit = NewEdit("abc");
    edit->SetCursorPos(3);
    TEditEvents events;
    events.Attach(edit);
    const int newTexts = edit->newTexts;
    // A different text sends the cursor home and fires only the cursor event. Neither change nor
    // modified fires, so SetText does not count as a user edit.
    edit->SetText("wxyz");
    EXPECT_EQ(edit->CursorPos(), 1);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(edit->newTexts, newTexts + 1);
    EXPECT_EQ(events.log, std::vector<std::string>{"cursor"});
}

TEST_F(ModelTest, SetTextIsCutToMaxLength)
{
    TEngineEdit* edit = NewEdit();
    // With a limit of 3, "abcdef" is stored as "abc".
    edit->SetMaxLength(3);
    edit->SetText("abcdef");
    EXPECT_EQ(edit->Str(), "abc");
    // Lowering the limit does not cut the text.
    edit->SetMaxLength(1);
    EXPECT_EQ(edit->Str(), "abc");
}

TEST_F(ModelTest, AReadOnlyEditIgnoresEveryChange)
{
    TEngineEdit* edit = NewEdit("abc");
    edit->SetReadOnly(true);
    TEditEvents events;
    events.Attach(edit);
    // Four different editing paths are tried here, and each one must leave the text, the modified
    // flag and the event log untouched.
    edit->SelectAll();
    edit->Type("x");
    edit->ClearSelection();
    edit->Insert(1, "y");
    EXPECT_EQ(edit->Str(), "abc");
    EXPECT_FALSE(edit->Modified());
    EXPECT_TRUE(events.log.empty());
    // Nothing recorded: writable again, an undo finds nothing.
    edit->SetReadOnly(false);
    edit->Undo();
    EXPECT_EQ(edit->Str(), "abc");
    EXPECT_TRUE(edit->CanUndo());
}

TEST_F(ModelTest, SetModifiedTellsOnlyAChange)
{
    TEngineEdit* edit = NewEdit();
    TEditEvents events;
    events.Attach(edit);
    // The first call sets false over false and fires nothing. The second fires once, and the third
    // repeats true and fires nothing.
    edit->SetModified(false);
    edit->SetModified(true);
    edit->SetModified(true);
    EXPECT_EQ(events.log, std::vector<std::string>{"modified"});
}

TEST_F(ModelTest, ABalancedUpdateNeverRedraws)
{
    TEngineEdit* edit = NewEdit("abc");
    // draws counts repaints. Edits made inside the update pair, and the EndUpdate that brings the
    // counter back to zero, add none.
    const int draws = edit->draws;
    edit->BeginUpdate();
    edit->SetCursorPos(2);
    edit->Type("x");
    edit->EndUpdate();
    EXPECT_EQ(edit->draws, draws);
    EXPECT_FALSE(edit->Updating());
    // An EndUpdate without its BeginUpdate redraws.
    edit->EndUpdate();
    EXPECT_EQ(edit->draws, draws + 1);
}

TEST_F(ModelTest, WithoutAWindowNothingIsDrawnOrMade)
{
    // With a null owner the edit has no window handle. Editing still works: SelectAll followed by
    // typing "a" replaces all of "hello world". Measuring still returns sizes, but nothing is
    // drawn and no caret is made.
    TEngineEdit edit(nullptr);
    edit.SetText("hello world");
    edit.SelectAll();
    edit.Type("a");
    edit.EndUpdate();
    edit.SetAlignment(taCenter);
    edit.SetSelLength(1);
    EXPECT_GT(edit.RowHeight("Qp"), 0);
    EXPECT_GT(edit.RowWidth("Qp"), 0);
    EXPECT_EQ(edit.draws, 0);
    EXPECT_EQ(edit.carets, 0);
    EXPECT_FALSE(edit.HandleAllocated());
    EXPECT_EQ(edit.Str(), "a");
}

TEST_F(ModelTest, LayoutInsideTheBevel)
{
    // Without a window yet: no WM_SIZE has laid the edit out.
    auto* edit = new TEngineEdit(form_);
    edit->SetWidth(160);
    // All four sides at -1 mark rectangles that have not been laid out yet.
    EXPECT_EQ(V(edit->PaintRect()), (std::vector<int>{-1, -1, -1, -1}));
    edit->Bevel()->SetMode(bmEdge);
    // InnerRect is the client rect shrunk by the bevel extent on every side, and TextRect lies one
    // pixel further in. If ext were 2 on a 160-wide client, InnerRect would run from 2 to 158 and
    // TextRect from 3 to 157.
    const int ext = edit->BevelExt();
    ASSERT_GT(ext, 0);
    edit->SetupRects();
    const TRect client = edit->ClientRect();
    EXPECT_EQ(V(edit->InnerRect()), (std::vector<int>{ext, ext, client.right - ext, client.bottom - ext}));
    EXPECT_EQ(V(edit->PaintRect()), V(edit->InnerRect()));
    EXPECT_EQ(V(edit->TextRect()), (std::vector<int>{ext + 1, ext + 1, client.right - ext - 1, client.bottom - ext - 1}));
}

TEST_F(ModelTest, NoLayoutWhileUpdating)
{
    // Without a window yet: no WM_SIZE has laid the edit out.
    auto* edit = new TEngineEdit(form_);
    edit->SetWidth(160);
    edit->BeginUpdate();
    // While the update counter is above zero, SetupRects leaves the rectangles in their unlaid
    // state.
    edit->SetupRects();
    EXPECT_EQ(V(edit->PaintRect()), (std::vector<int>{-1, -1, -1, -1}));
    edit->EndUpdate();
    // Making the background lays out whatever the counter says.
    edit->BeginUpdate();
    // The back buffer covers the whole control, not just the inner rect.
    edit->CreateBack();
    EXPECT_EQ(V(edit->PaintRect()), V(edit->InnerRect()));
    ASSERT_NE(edit->BackBuffer(), nullptr);
    EXPECT_EQ(edit->BackBuffer()->Width(), edit->Width());
    EXPECT_EQ(edit->BackBuffer()->Height(), edit->Height());
    edit->EndUpdate();
}

TEST_F(ModelTest, RowHeightAddsTheShadowOfShadowedStyles)
{
    TEngineEdit* edit = NewEdit();
    const int plain = edit->RowHeight("Qp");
    // Once depth is set, each shadowed style adds the second SetDepth argument, 3 pixels, to the
    // row height. A sunken style without a shadow adds nothing.
    edit->Font3D()->SetDepth(1, 3);
    for (TOBLThreeDStyle style : {tdShadow, tdSunkenShadow, tdRaisedShadow}) {
        edit->Font3D()->SetStyle(style);
        EXPECT_EQ(edit->RowHeight("Qp"), plain + 3);
    }
    edit->Font3D()->SetStyle(tdSunken);
    EXPECT_EQ(edit->RowHeight("Qp"), plain);
}

TEST_F(ModelTest, RowWidthGrowsWithTheText)
{
    TEngineEdit* edit = NewEdit();
    // Empty text measures zero wide, and more characters measure wider.
    EXPECT_EQ(edit->RowWidth(""), 0);
    EXPECT_LT(edit->RowWidth("ab"), edit->RowWidth("abcd"));
}

TEST_F(ModelTest, Font3DChangesReachOnChange)
{
    TEngineEdit* edit = NewEdit();
    TEditEvents events;
    events.Attach(edit);
    // A Font3D style change reaches OnChange only. It neither marks the edit modified nor moves
    // the cursor.
    edit->Font3D()->SetStyle(tdRaised);
    EXPECT_EQ(events.log, std::vector<std::string>{"change"});
}

TEST_F(ModelTest, GetSelTextBufWritesNoMoreThanItsSize)
{
    TEngineEdit* edit = NewEdit("abcdef");
    // Select(2, 4) covers "bcde". With a size of 3 the buffer takes two characters plus a
    // terminating NUL, returns 2, and leaves the fourth byte as '#'. A size of 8 fits all four
    // characters. A size of 0 or a null buffer returns 0 and writes nothing.
    edit->Select(2, 4);
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(edit->GetSelTextBuf(buffer, 3), 2);
    EXPECT_EQ(std::string(buffer, 4), std::string("bc\0#", 4));
    EXPECT_EQ(edit->GetSelTextBuf(buffer, 8), 4);
    EXPECT_STREQ(buffer, "bcde");
    EXPECT_EQ(edit->GetSelTextBuf(buffer, 0), 0);
    EXPECT_EQ(edit->GetSelTextBuf(nullptr, 8), 0);
}

TEST_F(ModelTest, CurrentWordAndWordCount)
{
    // Leading, doubled and trailing spaces do not add words. "two" fills positions 7 to 9, so
    // cursor 8 lies inside it, while cursor 2 sits on a space and yields an empty word.
    TEngineEdit* edit = NewEdit("  one two  three ");
    EXPECT_EQ(edit->CountWords(), 3);
    edit->SetCursorPos(8);
    EXPECT_EQ(edit->GetCurrentWord().str(), "two");
    edit->SetCursorPos(2);
    EXPECT_EQ(edit->GetCurrentWord().str(), "");
}

TEST_F(ModelTest, TheControlsTextIsTheEditsText)
{
    TEngineEdit* edit = NewEdit();
    // Setting the control's text property also sets the edit's text, and the caption reads it
    // back.
    edit->SetTextProperty("abc");
    EXPECT_EQ(edit->Str(), "abc");
    EXPECT_EQ(edit->Caption().str(), "abc");
}

// Counts the changes of its edit.
class TEngineHost : public TForm {
    VENDARO_CLASS(TEngineHost, TForm)
public:
    // Publish registers EditChange by name, so that a form description can bind "OnChange =
    // EditChange" to it while the form is read.
    explicit TEngineHost(TComponent* owner) : TForm(owner) {}
    void EditChange(TObject*) { ++changes; }
    static void Publish(TClassBuilder<TEngineHost>& c) { c.Method("EditChange", &TEngineHost::EditChange); }
    int changes = 0;
};

class ModelStreamingTest : public EngineFixture {
protected:
    // The classes are registered so that reading form text can create them by their names.
    void SetUp() override
    {
        EngineFixture::SetUp();
        RegisterClass(TForm::StaticClass());
        RegisterClass(TEngineEdit::StaticClass());
        RegisterClass(TEngineHost::StaticClass());
        form_->SetName("Host");
    }
    void TearDown() override
    {
        UnRegisterClass(TEngineHost::StaticClass());
        UnRegisterClass(TEngineEdit::StaticClass());
        EngineFixture::TearDown();
    }
};

TEST_F(ModelStreamingTest, DefaultsStayOutAndChangesComeBack)
{
    TEngineEdit* edit = NewEdit();
    edit->SetName("Edit");
    const std::string all = WriteFormText(form_);
    // Only the text from the edit's own object onward is checked, so the host's properties cannot
    // satisfy or spoil the search. The indented "Color =" has to start right after the
    // indentation, so it does not match longer names that end in Color.
    const std::string plain = all.substr(all.find("object Edit"));
    for (const char* name : {"HighlightBack", "HighlightText", "FocusOnMouseAbove", "    Color ="})
        EXPECT_EQ(plain.find(name), std::string::npos) << name << "\n" << plain;
    edit->SetHighlightBack(clRed);
    edit->SetHighlightText(clYellow);
    edit->SetBoolean(6, true);
    edit->SetColor(clAqua);
    edit->Caret()->SetStyle(csBlock);
    const std::string text = WriteFormText(form_);
    form_->SetName("Old");
    TOwned<TComponent> copy(ReadFormText(text));
    auto* back = dynamic_cast<TEngineEdit*>(copy->FindComponent("Edit"));
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(back->HighlightBack(), clRed);
    EXPECT_EQ(back->HighlightText(), clYellow);
    EXPECT_TRUE(back->FocusOnMouseAbove());
    EXPECT_EQ(back->Color(), clAqua);
    EXPECT_EQ(back->Caret()->Style(), csBlock);
    // A bevel mode that was left at its default comes back as bmWindows.
    EXPECT_EQ(back->Bevel()->Mode(), bmWindows);
}

TEST_F(ModelStreamingTest, SettingsReadFromTheDescriptionAreNoChange)
{
    TStringStream in{AnsiString("object Reader: TEngineHost\n"
                                "  object Edit: TEngineEdit\n"
                                "    OnChange = EditChange\n"
                                "    Bevel.Mode = bmEdge\n"
                                "  end\n"
                                "end\n")};
    // While the form is read, the bevel mode is set and OnChange is bound, yet no change is
    // counted. Only the SetMode call made after reading reaches EditChange, once.
    TOwned<TComponent> read(in.ReadComponent(nullptr));
    auto* host = dynamic_cast<TEngineHost*>(read.get());
    ASSERT_NE(host, nullptr);
    auto* edit = dynamic_cast<TEngineEdit*>(host->FindComponent("Edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Bevel()->Mode(), bmEdge);
    EXPECT_EQ(host->changes, 0);
    edit->Bevel()->SetMode(bmCustom);
    EXPECT_EQ(host->changes, 1);
}

} // namespace
