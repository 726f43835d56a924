// Search and replace over the engine's text, up and down, with the wrap question and the
// replace confirmation answered by script.
#include "EngineFixture.h"

#include "platform/classlib/Dialogs.h"

#include <deque>

namespace {

// Both dialogs are scripted. The wrap question goes through the message-box responder and the
// replace confirmation through the message responder, and each records "caption: text" in
// questions_. Each returns the next queued answer, or No and Cancel respectively once its queue is
// empty.
class SearchTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        UserSetMessageBoxResponder([this](const MessageBoxRequest& request) {
            questions_.push_back(request.caption.str() + ": " + request.text.str());
            // Every wrap question must offer exactly Yes and No.
            EXPECT_EQ(request.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
            return Next(wrapAnswers_, IDNO);
        });
        SetMessageResponder(
            [this](const AnsiString& text, const AnsiString& caption, const std::vector<int>& results) {
                std::string asked = caption.str() + ": " + text.str() + " [";
                // Each modal result is followed by a space, which gives the "[6 7 2 ]" form of the
                // constants below.
                for (int r : results) asked += std::to_string(r) + " ";
                questions_.push_back(asked + "]");
                return Next(replaceAnswers_, mrCancel);
            });
    }
    void TearDown() override
    {
        SetMessageResponder(nullptr);
        EngineFixture::TearDown();
    }
    // Next pops answers in queue order. An empty queue yields the given default, so a test need
    // script only the answers that differ from it.
    static int Next(std::deque<int>& answers, int otherwise)
    {
        if (answers.empty()) return otherwise;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Start and cursor are both 1-based positions.
    void ExpectSelection(TEngineEdit* edit, int start, int length, int cursor)
    {
        EXPECT_EQ(edit->SelStart(), start);
        EXPECT_EQ(edit->SelLength(), length);
        EXPECT_EQ(edit->CursorPos(), cursor);
    }

    std::deque<int> wrapAnswers_, replaceAnswers_;
    std::vector<std::string> questions_;
};

const std::string kAtBottom = "Search: At bottom ... restart from top?";
const std::string kAtTop = "Search: At top ... restart from bottom?";
// The confirmation's buttons as modal results: Yes, No, Cancel and, the first time, All.
const std::string kAskAll = "Confirm: Replace? [6 7 2 8 ]";
// In the tests shown, this three-button form appears when SearchAndReplace is called with its last
// argument true, and the four-button form when it is false.
const std::string kAskThree = "Confirm: Replace? [6 7 2 ]";

TEST_F(SearchTest, DownFromTheTopFindsTheLastCharacterBeforeAsking)
{
    TEngineEdit* edit = NewEdit("abc");
    // The arguments are text, start, case sensitivity, whole word and direction. The match "c"
    // sits at 3, and the cursor ends after it at 4. No question is asked because the match lies
    // before the end.
    EXPECT_TRUE(edit->Search("c", stTop, true, false, sdDown));
    ExpectSelection(edit, 3, 1, 4);
    EXPECT_TRUE(questions_.empty());
}

TEST_F(SearchTest, UpFromTheBottomLeavesTheCursorBeforeTheMatch)
{
    TEngineEdit* edit = NewEdit("xab ab");
    // Going up, the cursor lands at the start of the match, 5. The next upward search starts there
    // and finds "ab" at 2.
    EXPECT_TRUE(edit->Search("ab", stBottom, true, false, sdUp));
    ExpectSelection(edit, 5, 2, 5);
    // From the cursor the next one up is the first.
    EXPECT_TRUE(edit->Search("ab", stCursor, true, false, sdUp));
    ExpectSelection(edit, 2, 2, 2);
    EXPECT_TRUE(questions_.empty());
}

// The cursor stands at an end of the match: Shift and a move go on from the match, and
// typing replaces it.
TEST_F(SearchTest, AMatchIsExtendedFromTheCursor)
{
    // Up: from cursor 9 the match at 5 leaves the cursor at 5, so Shift moving to 4 selects 4 to
    // 7, a length of 3. Down: from cursor 4 the cursor ends at 7, so Shift moving to 8 selects 5
    // to 8, a length of 3.
    struct Case {
        TOBLSearchDirection direction;
        int move;           // the cursor moved to, with Shift held
        int start, length;  // the selection then
    };
    for (const Case& c : {Case{sdUp, 4, 4, 3}, Case{sdDown, 8, 5, 3}}) {
        SCOPED_TRACE(c.direction == sdUp ? "up" : "down");
        TEngineEdit* edit = NewEdit("xab ab x");
        edit->SetCursorPos(c.direction == sdUp ? 9 : 4);
        ASSERT_TRUE(edit->Search("ab", stCursor, true, false, c.direction));
        ASSERT_EQ(edit->SelStart(), 5);
        // The mode stands in for Shift being held during the cursor move, and is reset before the
        // check.
        SetMode({emInsert, emShift});
        edit->SetCursorPos(c.move);
        SetMode({emInsert});
        EXPECT_EQ(edit->SelStart(), c.start);
        EXPECT_EQ(edit->SelLength(), c.length);
    }
}

TEST_F(SearchTest, DownFromTheCursorGoesOnPastTheMatch)
{
    TEngineEdit* edit = NewEdit("ab ab ab");
    // The first match selects 1 to 3 and leaves the cursor at 3. The next search from the cursor
    // skips that match and finds 4, leaving the cursor at 6.
    ASSERT_TRUE(edit->Search("ab", stTop, true, false, sdDown));
    EXPECT_TRUE(edit->Search("ab", stCursor, true, false, sdDown));
    ExpectSelection(edit, 4, 2, 6);
}

TEST_F(SearchTest, WithoutCaseSensitivityLettersOfEitherCaseMatch)
{
    TEngineEdit* edit = NewEdit("one TWO three");
    EXPECT_TRUE(edit->Search("Two", stTop, false, false, sdDown));
    ExpectSelection(edit, 5, 3, 8);
    // The case-sensitive search runs to the bottom without a match, asks the wrap question, and
    // takes the default No, so it returns false.
    EXPECT_FALSE(edit->Search("Two", stTop, true, false, sdDown));
    EXPECT_EQ(questions_, std::vector<std::string>{kAtBottom});
}

struct WordCase {
    const char* name;
    std::string text;
    // When no match is expected, SelStart must stay at its initial 1.
    int start; // 0: no whole-word match
};

std::ostream& operator<<(std::ostream& os, const WordCase& c) { return os << c.name; }

class WholeWordTest : public SearchTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WholeWordTest, AWholeWordStandsBetweenDelimitersOrTheEnds)
{
    const WordCase& c = GetParam();
    TEngineEdit* edit = NewEdit(c.text);
    // In "cats cat" the first "cat" is rejected because 's' follows it, and the search goes on to
    // 6. In "cat." the period is not a delimiter, so the match is not whole.
    EXPECT_EQ(edit->Search("cat", stTop, true, true, sdDown), c.start != 0);
    EXPECT_EQ(edit->SelStart(), c.start != 0 ? c.start : 1);
}

const WordCase kWords[] = {
    {"BetweenSpaces", "a cat b", 3},    {"AtTheStart", "cat b", 1},       {"AtTheEnd", "a cat", 3},
    {"AllOfTheText", "cat", 1},         {"LetterBefore", "a scat b", 0},  {"LetterAfter", "a cats b", 0},
    {"SecondOneIsWhole", "cats cat", 6}, {"PunctuationIsNoDelimiter", "cat.", 0},
};

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Engine, WholeWordTest, ::testing::ValuesIn(kWords),
                         [](const ::testing::TestParamInfo<WordCase>& info) { return info.param.name; });

TEST_F(SearchTest, NoToTheWrapQuestionChangesNothing)
{
    TEngineEdit* edit = NewEdit("abc abc");
    edit->SetCursorPos(6);
    // The selection "bc" at 2 is made with the cursor left at 6. Only "bc" remains from the cursor
    // downward, so the search asks, gets No, and leaves selection and cursor as they were.
    edit->Select(2, 2);
    EXPECT_FALSE(edit->Search("ab", stCursor, true, false, sdDown));
    EXPECT_EQ(questions_, std::vector<std::string>{kAtBottom});
    ExpectSelection(edit, 2, 2, 6);
}

TEST_F(SearchTest, YesToTheWrapQuestionSearchesFromTheOtherEnd)
{
    TEngineEdit* edit = NewEdit("ab cd");
    edit->SetCursorPos(3);
    // Yes restarts from the top and finds "ab" at 1. Next, starting at the top but going up
    // reaches the top at once, asks kAtTop, and after Yes finds "cd" at 4 with the cursor at its
    // start.
    wrapAnswers_ = {IDYES};
    EXPECT_TRUE(edit->Search("ab", stCursor, true, false, sdDown));
    ExpectSelection(edit, 1, 2, 3);
    wrapAnswers_ = {IDYES};
    EXPECT_TRUE(edit->Search("cd", stTop, true, false, sdUp));
    ExpectSelection(edit, 4, 2, 4);
    EXPECT_EQ(questions_, (std::vector<std::string>{kAtBottom, kAtTop}));
}

TEST_F(SearchTest, NoMatchAnywhereAsksAtEachEndUntilNo)
{
    TEngineEdit* edit = NewEdit("abc");
    // Each Yes restarts from the top and runs to the bottom again, so two Yes answers and the
    // final default No give three identical questions.
    wrapAnswers_ = {IDYES, IDYES};
    EXPECT_FALSE(edit->Search("x", stTop, true, false, sdDown));
    EXPECT_EQ(questions_, (std::vector<std::string>{kAtBottom, kAtBottom, kAtBottom}));
}

TEST_F(SearchTest, FromACursorAfterTheLastCharacter)
{
    TEngineEdit* edit = NewEdit("abc");
    // In "abc", cursor 4 stands after the last character.
    edit->SetCursorPos(4);
    // Downwards nothing is left before the end: the question comes at once.
    EXPECT_FALSE(edit->Search("c", stCursor, true, false, sdDown));
    EXPECT_EQ(questions_, std::vector<std::string>{kAtBottom});
    // Upwards the last character is the first one examined.
    EXPECT_TRUE(edit->Search("c", stCursor, true, false, sdUp));
    ExpectSelection(edit, 3, 1, 3);
}

TEST_F(SearchTest, UpFromTheCursorPastAMatchAtTheStartAsksTheWrapQuestion)
{
    TEngineEdit* edit = NewEdit("a a a");
    edit->SetCursorPos(6);
    wrapAnswers_ = {IDYES};
    // Searched until a search fails, as a caller loops; bounded, so a search that keeps
    // finding the same match fails the test instead of running for ever.
    std::vector<int> found;
    while (found.size() < 10 && edit->Search("a", stCursor, true, false, sdUp)) found.push_back(edit->SelStart());
    // Upward matches at 5, 3 and 1 reach the top. The first Yes restarts from the bottom for
    // another 5, 3 and 1, and the second question gets the default No. Six results stay under the
    // bound of 10.
    EXPECT_EQ(found, (std::vector<int>{5, 3, 1, 5, 3, 1}));
    EXPECT_EQ(questions_, (std::vector<std::string>{kAtTop, kAtTop}));
    ExpectSelection(edit, 1, 1, 1);
}

// Upwards from the cursor the window starts at the cursor, whether or not a selection the
// user made begins there.
TEST_F(SearchTest, UpFromTheCursorStartsThereWithOrWithoutASelection)
{
    for (int selected : {0, 3}) {
        SCOPED_TRACE(selected);
        TEngineEdit* edit = NewEdit("abcde");
        edit->SetCursorPos(2);
        // Select(2, 0) and Select(2, 3) both start at the cursor, so both passes start the upward
        // search from the same place.
        edit->Select(2, selected);
        EXPECT_TRUE(edit->Search("ab", stCursor, true, false, sdUp));
        ExpectSelection(edit, 1, 2, 1);
    }
    EXPECT_TRUE(questions_.empty());
}

TEST_F(SearchTest, AnEmptySearchTextFindsNothingWithoutAsking)
{
    TEngineEdit* edit = NewEdit("abc");
    wrapAnswers_ = {IDYES, IDYES, IDYES};
    // Yes answers are queued, yet none is used: an empty search text fails before any wrap
    // question is asked.
    EXPECT_FALSE(edit->Search("", stTop, true, false, sdDown));
    EXPECT_FALSE(edit->SearchAndReplace("", "x", stTop, true, false, sdUp, false, true));
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(edit->Str(), "abc");
}

TEST_F(SearchTest, AnEmptyTextFindsNothing)
{
    TEngineEdit* edit = NewEdit();
    // Empty edit text also fails without asking.
    EXPECT_FALSE(edit->Search("a", stTop, true, false, sdDown));
    EXPECT_TRUE(questions_.empty());
}

TEST_F(SearchTest, ReplaceWithoutConfirmOrAllReplacesTheFirstMatchOnly)
{
    TEngineEdit* edit = NewEdit("a-a-a");
    // The last two arguments are confirm and replace all. With both false the run stops after the
    // first replacement, at position 1, before reaching the end.
    EXPECT_TRUE(edit->SearchAndReplace("a", "bb", stTop, true, false, sdDown, false, false));
    EXPECT_EQ(edit->Str(), "bb-a-a");
    EXPECT_TRUE(questions_.empty());
}

struct ReplaceAllCase {
    const char* name;
    std::string text, search, replace;
    bool caseSensitive;
    TOBLSearchStart start;
    TOBLSearchDirection direction;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const ReplaceAllCase& c) { return os << c.name; }

class ReplaceAllTest : public SearchTest, public ::testing::WithParamInterface<ReplaceAllCase> {};

// The run ends at the text's end with the wrap question, answered No.
TEST_P(ReplaceAllTest, ReplacesEveryMatchOnceAndEnds)
{
    const ReplaceAllCase& c = GetParam();
    TEngineEdit* edit = NewEdit(c.text);
    // Confirmation is off and replace all is on, so every match is replaced without asking until
    // the end is reached.
    EXPECT_TRUE(edit->SearchAndReplace(c.search, c.replace, c.start, c.caseSensitive, false, c.direction, false,
                                       true));
    EXPECT_EQ(edit->Str(), c.expected);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0], c.direction == sdDown ? kAtBottom : kAtTop);
}

// In the growing cases the inserted "abab" contains the search text itself, and the
// case-insensitive case inserts "A", which also matches. Each expected result shows that inserted
// text is not searched again. Going up, "xaax-aa" loses "aa" at 6 and then at 2, leaving "xx-".
const ReplaceAllCase kReplaceAll[] = {
    {"Down", "a-a-a", "a", "x", true, stTop, sdDown, "x-x-x"},
    {"Up", "a-a-a", "a", "x", true, stBottom, sdUp, "x-x-x"},
    {"DownGrowing", "ab ab", "ab", "abab", true, stTop, sdDown, "abab abab"},
    {"UpGrowing", "ab ab", "ab", "abab", true, stBottom, sdUp, "abab abab"},
    {"UpWithTheSameLettersInAnotherCase", "aAa", "a", "A", false, stBottom, sdUp, "AAA"},
    {"UpShrinking", "xaax-aa", "aa", "", true, stBottom, sdUp, "xx-"},
};

INSTANTIATE_TEST_SUITE_P(Engine, ReplaceAllTest, ::testing::ValuesIn(kReplaceAll),
                         [](const ::testing::TestParamInfo<ReplaceAllCase>& info) { return info.param.name; });

TEST_F(SearchTest, ConfirmAsksForEachMatch)
{
    TEngineEdit* edit = NewEdit("a a a a");
    // Yes, No, Yes, No are given for the matches at 1, 3, 5 and 7, giving "b a b a". The end is
    // then reached, and the wrap question takes the default No.
    replaceAnswers_ = {mrYes, mrNo, mrYes, mrNo};
    EXPECT_TRUE(edit->SearchAndReplace("a", "b", stTop, true, false, sdDown, true, true));
    EXPECT_EQ(edit->Str(), "b a b a");
    EXPECT_EQ(questions_, (std::vector<std::string>{kAskThree, kAskThree, kAskThree, kAskThree, kAtBottom}));
}

// Every match skipped and no more found: nothing selected, and SelStart is the cursor, so
// typing goes where the caret is drawn.
TEST_F(SearchTest, SkippedMatchesLeaveTheSelectionAtTheCursor)
{
    for (TOBLSearchDirection direction : {sdDown, sdUp}) {
        TEngineEdit* edit = NewEdit("ab ab");
        // Both matches are refused, so nothing is replaced and the call returns false.
        replaceAnswers_ = {mrNo, mrNo};
        EXPECT_FALSE(edit->SearchAndReplace("ab", "x", direction == sdDown ? stTop : stBottom, true, false,
                                            direction, true, true));
        EXPECT_EQ(edit->Str(), "ab ab");
        EXPECT_EQ(edit->SelLength(), 0);
        EXPECT_EQ(edit->SelStart(), edit->CursorPos());
    }
}

TEST_F(SearchTest, ConfirmUpwardsAsksForEachMatch)
{
    TEngineEdit* edit = NewEdit("a a a");
    // Going up, the matches come at 5, 3 and 1. Yes at 5 gives "a a aa", No at 3 keeps it, and Yes
    // at 1 gives "aa a aa".
    replaceAnswers_ = {mrYes, mrNo, mrYes};
    EXPECT_TRUE(edit->SearchAndReplace("a", "aa", stBottom, true, false, sdUp, true, true));
    EXPECT_EQ(edit->Str(), "aa a aa");
    EXPECT_EQ(questions_, (std::vector<std::string>{kAskThree, kAskThree, kAskThree, kAtTop}));
}

TEST_F(SearchTest, OneConfirmedReplacementEndsARunThatIsNotReplacingAll)
{
    TEngineEdit* edit = NewEdit("a a a");
    // Without replace all, the first answer ends the run. No replaces nothing and returns false,
    // Yes replaces the first "a", and neither answer leads to a wrap question.
    replaceAnswers_ = {mrNo};
    EXPECT_FALSE(edit->SearchAndReplace("a", "b", stTop, true, false, sdDown, true, false));
    EXPECT_EQ(edit->Str(), "a a a");
    replaceAnswers_ = {mrYes};
    EXPECT_TRUE(edit->SearchAndReplace("a", "b", stTop, true, false, sdDown, true, false));
    EXPECT_EQ(edit->Str(), "b a a");
    EXPECT_EQ(questions_, (std::vector<std::string>{kAskAll, kAskAll}));
}

TEST_F(SearchTest, AllReplacesThisAndEveryFollowingMatchWithoutAsking)
{
    TEngineEdit* edit = NewEdit("a a a");
    // The All answer replaces this match and the two after it without further confirmations, and
    // the run ends at the bottom with the wrap question.
    replaceAnswers_ = {mrAll};
    EXPECT_TRUE(edit->SearchAndReplace("a", "b", stTop, true, false, sdDown, true, false));
    EXPECT_EQ(edit->Str(), "b b b");
    EXPECT_EQ(questions_, (std::vector<std::string>{kAskAll, kAtBottom}));
}

TEST_F(SearchTest, CancelStopsAndAnswersFalse)
{
    TEngineEdit* edit = NewEdit("a a a");
    // After Yes replaces the first match, Cancel stops the run at once, so only two questions are
    // asked and no wrap question follows.
    replaceAnswers_ = {mrYes, mrCancel};
    EXPECT_FALSE(edit->SearchAndReplace("a", "b", stTop, true, false, sdDown, true, true));
    EXPECT_EQ(edit->Str(), "b a a");
    EXPECT_EQ(questions_.size(), 2u);
}

TEST_F(SearchTest, ReplacingInAReadOnlyEditReportsNothingReplaced)
{
    TEngineEdit* edit = NewEdit("a a");
    edit->SetReadOnly(true);
    // A read-only edit keeps its text, and the call returns false.
    EXPECT_FALSE(edit->SearchAndReplace("a", "b", stTop, true, false, sdDown, false, true));
    EXPECT_EQ(edit->Str(), "a a");
}

} // namespace
