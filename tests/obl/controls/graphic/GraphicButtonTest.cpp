// The graphic button engine, driven through speed buttons: groups, the hot state and its
// polling timer, repeated click, the drop-down menu and its arrow area, the accelerator,
// capture loss and handlers that free the button.
#include "obl/controls/graphic/OBLCustomMMButton.h"
#include "obl/controls/graphic/OBLSpeedButton.h"
#include "obl/core/containers/oblcont.h"
#include "tests/obl/core/containers/ResourceBitmapList.h"

#include "platform/classlib/ActnList.h"
#include "platform/classlib/ImgList.h"

#include "GraphicFixture.h"

namespace {

// Counts its calls and frees whichever component raised the event. The tests wire it to the click,
// drop-down and accelerator paths to show that a button may be freed from inside its own handler.
class TFreeingHandler : public TObject {
    VENDARO_CLASS(TFreeingHandler, TObject)
public:
    void FreeSender(TObject* sender)
    {
        // The count goes up before Free, so it is recorded even though the sender is gone once the
        // handler returns. Every event this is attached to in the tests here is raised by a speed
        // button, so the cast to TComponent matches the sender.
        ++calls;
        static_cast<TComponent*>(sender)->Free();
    }
    int calls = 0;
};

// Adds speed buttons to the fixture's form and sends their OnClick to the shared event log. Tests
// that replace OnClick stop that logging and keep counts of their own instead.
class GraphicButtonTest : public GraphicFixture {
protected:
    TOBLSpeedButton* Button(int left, int top, TWinControl* parent = nullptr)
    {
        auto* button = Add<TOBLSpeedButton>(left, top, parent);
        button->SetOnClick(TNotifyEvent(&log_, &TEventLog::Click));
        return button;
    }
    // The count covers the whole log. Tests that run several cases against one log clear
    // log_.events between them.
    int Clicks() const { return log_.Count("click"); }
};

// The 12-pixel combo width explains the jump from 23 to 35 when the combo arrow is switched on.
// The delay of 500 and the interval of 100 set the repeat timeline checked further down.
TEST_F(GraphicButtonTest, ANewSpeedButtonHasItsDocumentedSettings)
{
    auto* b = Button(10, 10);
    EXPECT_EQ(b->Width(), 23);
    EXPECT_EQ(b->Height(), 22);
    EXPECT_EQ(b->Style(), ubsAutoDetect);
    EXPECT_TRUE(b->AllowMouseOver());
    EXPECT_FALSE(b->AllowTransparency());
    EXPECT_TRUE(b->CtlXP());
    EXPECT_EQ(b->ControlStyle(), (TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable}));
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_EQ(b->RepeatingDelay(), 500);
    EXPECT_EQ(b->RepeatingInterval(), 100);
    EXPECT_EQ(b->DropDownComboWidth(), 12);
}

// Group exclusivity: pressing b[1] raises b[0] from bsOptionSet back to bsUp. Each of these two
// clicks also fires OnClick, which gives the count of 2.
TEST_F(GraphicButtonTest, OneButtonOfAGroupIsDownAtATime)
{
    TOBLSpeedButton* b[3] = {Button(10, 10), Button(40, 10), Button(70, 10)};
    for (TOBLSpeedButton* button : b)
        button->SetGroupIndex(1);
    ClickAt(b[0], 5, 5);
    EXPECT_TRUE(b[0]->Pressed());
    EXPECT_EQ(b[0]->State(), bsOptionSet);
    ClickAt(b[1], 5, 5);
    EXPECT_FALSE(b[0]->Pressed());
    EXPECT_EQ(b[0]->State(), bsUp);
    EXPECT_TRUE(b[1]->Pressed());
    EXPECT_EQ(Clicks(), 2);

    // Without AllowAllUp the pressed one stays down and does not click.
    ClickAt(b[1], 5, 5);
    // The count stays at 2. Without AllowAllUp, clicking the member that is already down neither
    // releases it nor fires OnClick.
    EXPECT_TRUE(b[1]->Pressed());
    EXPECT_EQ(Clicks(), 2);

    // AllowAllUp set on one member spreads to the group; then a click releases.
    b[2]->SetAllowAllUp(true);
    // The flag was set on b[2] alone, yet b[0] and b[1] report it, so the setter copies it to
    // every member with the same group index.
    EXPECT_TRUE(b[0]->AllowAllUp());
    EXPECT_TRUE(b[1]->AllowAllUp());
    // With AllowAllUp, clicking the down member releases it and does fire OnClick, taking the
    // count from 2 to 3. No member of the group is left down.
    ClickAt(b[1], 5, 5);
    EXPECT_FALSE(b[1]->Pressed());
    EXPECT_EQ(Clicks(), 3);
    for (TOBLSpeedButton* button : b)
        EXPECT_FALSE(button->Pressed());
}

// Pressed only holds for a button with a group index. With index 0, SetPressed(true) is ignored.
// In group 2 it sticks, and SetPressed(false) is refused because AllowAllUp is off. The disabled
// and re-enabled states keep the down look.
TEST_F(GraphicButtonTest, PressedCountsOnlyInAGroup)
{
    auto* b = Button(10, 10);
    b->SetPressed(true);
    EXPECT_FALSE(b->Pressed());
    b->SetGroupIndex(2);
    b->SetPressed(true);
    EXPECT_TRUE(b->Pressed());
    b->SetPressed(false);
    EXPECT_TRUE(b->Pressed()) << "a group without AllowAllUp keeps one down";
    b->SetEnabled(false);
    EXPECT_EQ(b->State(), bsDisabledDown);
    b->SetEnabled(true);
    EXPECT_EQ(b->State(), bsOptionSet);
}

// Dragging off the button while the mouse is held drops it from bsDown to bsUp. Releasing there
// gives no click and ends the capture.
TEST_F(GraphicButtonTest, ReleaseOutsideFiresNoClick)
{
    auto* b = Button(10, 10);
    MoveTo(b, 5, 5);
    Press(b, 5, 5);
    EXPECT_EQ(b->State(), bsDown);
    MoveTo(b, 60, 60);
    EXPECT_EQ(b->State(), bsUp);
    Release(b, 60, 60);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(b->Captured());
}

TEST_F(GraphicButtonTest, HitTestingExcludesTheRightAndBottomEdges)
{
    auto* b = Button(10, 10);
    struct Case {
        int x, y;
        bool clicks;
    };
    // The button is 23 by 22, so x runs 0..22 and y runs 0..21. The cases (23,5) and (5,22) are
    // the first column and the first row outside the button, so releasing there must not click.
    const Case cases[] = {{0, 0, true}, {22, 21, true}, {23, 5, false}, {5, 22, false}};
    for (const Case& c : cases) {
        log_.events.clear();
        MoveTo(b, 5, 5);
        Press(b, 5, 5);
        MoveTo(b, c.x, c.y);
        Release(b, c.x, c.y);
        EXPECT_EQ(Clicks(), c.clicks ? 1 : 0) << c.x << "," << c.y;
    }
}

// Timeline from the press at 0 ms: the first click comes at once, nothing more happens by 450 ms,
// the second click comes at 500 ms, then one click every 100 ms. Timer slot 1 holds the repeat
// timer.
TEST_F(GraphicButtonTest, RepeatedClickFiresAtOnceAfterTheDelayAndAtTheInterval)
{
    auto* b = Button(10, 10);
    b->SetRepeatedClick(true);
    MoveTo(b, 5, 5);
    Press(b, 5, 5);
    EXPECT_EQ(Clicks(), 1) << "the press clicks at once";
    ASSERT_NE(b->TimerId(1), 0);
    Run(450);
    EXPECT_EQ(Clicks(), 1);
    Run(50);
    EXPECT_EQ(Clicks(), 2) << "after the delay";
    Run(100);
    EXPECT_EQ(Clicks(), 3);
    Run(100);
    EXPECT_EQ(Clicks(), 4);
    // Outside the button the repetitions pause.
    MoveTo(b, 60, 60);
    // While the cursor is outside, the repeat timer keeps running but fires no click. Back inside,
    // the next tick at the 100 ms interval clicks again.
    Run(300);
    EXPECT_EQ(Clicks(), 4);
    MoveTo(b, 5, 5);
    Run(100);
    EXPECT_EQ(Clicks(), 5);
    const WORD timer = b->TimerId(1);
    Release(b, 5, 5);
    EXPECT_EQ(Clicks(), 5) << "the release adds no click";
    EXPECT_EQ(b->TimerId(1), 0);
    // The release frees the repeat timer's entry in the application's pool as well as clearing the
    // slot.
    EXPECT_EQ(OBLApplication->GetTimer(timer), nullptr);
}

// Counts the repetitions a descendant hears of.
class TRepeatCountingButton : public TOBLSpeedButton {
    VENDARO_CLASS(TRepeatCountingButton, TOBLSpeedButton)
public:
    explicit TRepeatCountingButton(TComponent* owner) : TOBLSpeedButton(owner) {}
    int repetitions = 0;

protected:
    // The count is raised before inherited is called, and the inherited call still fires OnClick.
    // The test relies on this by checking that Clicks() matches the repetitions.
    void DoRepeatedClick() override
    {
        ++repetitions;
        inherited::DoRepeatedClick();
    }
};

// The press itself is routed through DoRepeatedClick: repetitions is 1 before any timer has run.
TEST_F(GraphicButtonTest, EveryRepetitionGoesThroughDoRepeatedClickTheFirstToo)
{
    auto* b = Add<TRepeatCountingButton>(10, 10);
    b->SetOnClick(TNotifyEvent(&log_, &TEventLog::Click));
    b->SetRepeatedClick(true);
    MoveTo(b, 5, 5);
    Press(b, 5, 5);
    EXPECT_EQ(b->repetitions, 1) << "the press";
    EXPECT_EQ(Clicks(), 1);
    Run(500);
    EXPECT_EQ(b->repetitions, 2) << "after the delay";
    Run(100);
    EXPECT_EQ(b->repetitions, 3);
    EXPECT_EQ(Clicks(), 3);
    Release(b, 5, 5);
}

// Repeat timers run on a pool that ticks every 50 ms, so a delay or an interval is rounded up to
// the next tick. For example, delay 120 gives the first repeat at 150 and interval 100 stays 100.
// Delay 30 gives 50 and interval 70 gives 100. Delay 499 gives 500 and interval 1 gives 50.
TEST_F(GraphicButtonTest, ADelayOrIntervalBetweenThePoolsPaceWaitsForItsNextTick)
{
    struct Case {
        WORD delay, interval;
        int firstAfter, nextAfter;  // ms, at the pool's 50 ms pace
    };
    for (const Case& c : {Case{120, 100, 150, 100}, Case{30, 70, 50, 100}, Case{499, 1, 500, 50}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " interval " << c.interval);
        log_.events.clear();
        auto* b = Button(10, 10);
        b->SetRepeatedClick(true);
        b->SetRepeatingDelay(c.delay);
        b->SetRepeatingInterval(c.interval);
        MoveTo(b, 5, 5);
        // A second press on the same button checks that the timers are armed the same way again
        // after the first release cleared them.
        for (int press = 0; press < 2; ++press) {
            const int before = Clicks();
            ASSERT_NO_THROW(Press(b, 5, 5));
            EXPECT_EQ(Clicks(), before + 1) << "the press clicks at once";
            Run(c.firstAfter - 50);
            EXPECT_EQ(Clicks(), before + 1);
            Run(50);
            EXPECT_EQ(Clicks(), before + 2) << "after the delay";
            Run(c.nextAfter);
            EXPECT_EQ(Clicks(), before + 3) << "after the interval";
            Release(b, 5, 5);
            EXPECT_EQ(b->TimerId(1), 0);
            EXPECT_FALSE(b->Captured());
        }
        // Each case makes a new button at (10,10) and frees it at the end, so no button from an
        // earlier case stays under the cursor.
        b->Free();
    }
}

TEST_F(GraphicButtonTest, TimersEndWhenTheCaptureGoesElsewhere)
{
    auto* b = Button(10, 10);
    b->SetRepeatedClick(true);
    MoveTo(b, 5, 5);
    Press(b, 5, 5);
    const WORD timer = b->TimerId(1);
    ASSERT_NE(timer, 0);
    // Another window takes the mouse: the release will never come to the button.
    auto* other = new TForm(nullptr);
    other->SetBounds(400, 300, 50, 50);
    other->Show();
    // The other form takes the capture, so the release will never reach the button. Within 600 ms
    // the button must notice this by itself: it stops the repeat timer, drops its capture and
    // leaves bsDown, with only the press's click counted.
    SetCapture(other->Handle());
    Run(600);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(b->TimerId(1), 0);
    EXPECT_EQ(OBLApplication->GetTimer(timer), nullptr);
    EXPECT_FALSE(b->Captured());
    EXPECT_NE(b->State(), bsDown);
    ReleaseCapture();
    FreeObject(other);

    // The class library's cancel-mode message ends a press the same way.
    MoveTo(b, 5, 5);
    Press(b, 5, 5);
    ASSERT_NE(b->TimerId(1), 0);
    // CM_CANCELMODE ends a held press in the same way, clearing the repeat timer and the capture.
    b->Perform(CM_CANCELMODE, 0, 0);
    EXPECT_EQ(b->TimerId(1), 0);
    EXPECT_FALSE(b->Captured());
}

// Timer slot 0 is the hot-state poll. Moving the button sends no mouse message, so Pump alone
// leaves the state at bsMouseOver. Only the poll, within 100 ms, finds the cursor outside; it then
// returns the state to bsUp and frees its own timer.
TEST_F(GraphicButtonTest, TheHotStateIsPolledAndItsTimerLivesOnlyWhileHot)
{
    auto* b = Button(10, 10);
    MoveTo(b, 5, 5);
    EXPECT_EQ(b->State(), bsMouseOver);
    const WORD timer = b->TimerId(0);
    ASSERT_NE(timer, 0);
    Run(300);
    EXPECT_EQ(b->State(), bsMouseOver) << "the cursor is still over it";
    // The button moves away from under a resting cursor: no mouse message tells it.
    b->SetLeft(150);
    Pump();
    EXPECT_EQ(b->State(), bsMouseOver);
    Run(100);
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_EQ(b->TimerId(0), 0);
    EXPECT_EQ(OBLApplication->GetTimer(timer), nullptr);
}

TEST_F(GraphicButtonTest, MouseEnterAndExitFollowTheHotState)
{
    auto* b = Button(10, 10);
    b->SetOnMouseEnter(TNotifyEvent(&log_, &TEventLog::Enter));
    b->SetOnMouseExit(TNotifyEvent(&log_, &TEventLog::Exit));
    MoveTo(b, 5, 5);
    MoveAway();
    // The enter and exit events follow the hot state in order. A disabled button under the cursor
    // shows bsDisabledUp and starts no poll.
    EXPECT_EQ(log_.events, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_FALSE(b->MouseOver());
    b->SetEnabled(false);
    MoveTo(b, 5, 5);
    EXPECT_EQ(b->State(), bsDisabledUp);
    EXPECT_EQ(b->TimerId(0), 0);
}

TEST_F(GraphicButtonTest, DropDownComboOpensOnlyFromTheArrowArea)
{
    auto* b = Button(10, 10);
    auto* menu = new TPopupMenu(form_);
    b->SetDropDown(menu);
    b->SetOnDropDown(TNotifyEvent(&log_, &TEventLog::DropDown));
    b->SetDropDownCombo(true);
    // Switching the combo on adds the 12-pixel arrow, making the width 35, so x 23..34 is the
    // arrow area.
    EXPECT_EQ(b->Width(), 35);
    EXPECT_TRUE(b->ComboArrow());
    std::vector<TOBLButtonState> statesWhileOpen;
    std::vector<POINT> popupAt;
    // The responder stands in for the popup menu's loop. It records the state and the position at
    // the moment the menu opens, and returning 0 means no item is chosen.
    UserSetPopupMenuResponder([&](HMENU, POINT at) -> UINT {
        statesWhileOpen.push_back(b->State());
        popupAt.push_back(at);
        return 0;
    });
    // x=10 is in the body: it fires only OnClick and opens no menu. x=30 is in the arrow: it fires
    // OnDropDown instead, and the menu opens at the button's bottom-left in screen coordinates
    // while the state is bsDropDownOpen.
    ClickAt(b, 10, 5);
    EXPECT_EQ(log_.events, std::vector<std::string>{"click"});
    EXPECT_TRUE(statesWhileOpen.empty());
    log_.events.clear();
    ClickAt(b, 30, 5);
    EXPECT_EQ(log_.events, std::vector<std::string>{"dropdown"});
    EXPECT_EQ(statesWhileOpen, std::vector<TOBLButtonState>{bsDropDownOpen});
    ASSERT_EQ(popupAt.size(), 1u);
    const TPoint below = b->ClientToScreen(Point(0, b->Height()));
    EXPECT_EQ(popupAt[0].x, below.x);
    EXPECT_EQ(popupAt[0].y, below.y);
    EXPECT_FALSE(b->GetDroppedState());
    // Without the combo, a press anywhere opens the menu. DropDownRight then places the menu at
    // the top-right corner, moved down by the indent of 4.
    b->SetDropDownCombo(false);
    EXPECT_EQ(b->Width(), 23);
    // At the right edge, moved down by the indent.
    b->SetDropDownRight(true);
    b->SetDropDownIndent(4);
    ClickAt(b, 5, 5);
    ASSERT_EQ(popupAt.size(), 2u);
    const TPoint right = b->ClientToScreen(Point(b->Width(), 0));
    EXPECT_EQ(popupAt[1].x, right.x);
    EXPECT_EQ(popupAt[1].y, right.y + 4);
}

TEST_F(GraphicButtonTest, AFreedMenuTakesTheArrowAreaWithIt)
{
    auto* b = Button(10, 10);
    auto* menu = new TPopupMenu(form_);
    b->SetDropDown(menu);
    b->SetDropDownCombo(true);
    ASSERT_TRUE(b->ComboArrow());
    // Freeing the menu clears the button's reference to it. With it goes the arrow area, so x=30
    // now fires a plain click.
    FreeObject(menu);
    EXPECT_EQ(b->DropDownMenu(), nullptr);
    EXPECT_FALSE(b->ComboArrow());
    ClickAt(b, 30, 5);
    EXPECT_EQ(Clicks(), 1) << "the whole button clicks again";
}

TEST_F(GraphicButtonTest, AHandlerMayFreeTheButton)
{
    TFreeingHandler handler;
    // From the click of a release.
    auto* b = Button(10, 10);
    b->SetOnClick(TNotifyEvent(&handler, &TFreeingHandler::FreeSender));
    ClickAt(b, 5, 5);
    EXPECT_EQ(handler.calls, 1);
    // A control count of 0 shows that the freed button was taken off the form.
    EXPECT_EQ(form_->ControlCount(), 0);

    // From the repeat timer: the pool's item is removed while it fires.
    b = Button(10, 10);
    b->SetRepeatedClick(true);
    int clicksBeforeFree = 0;
    struct Counter : TObject {
        int* clicks = nullptr;
        TFreeingHandler* handler = nullptr;
        void Click(TObject* sender)
        {
            // The press is click 1, so the free happens on click 2, the first repeat from the
            // timer. This means the pool item is removed while it is firing.
            if (++*clicks == 2)
                handler->FreeSender(sender);
        }
    } counter;
    counter.clicks = &clicksBeforeFree;
    counter.handler = &handler;
    b->SetOnClick(TNotifyEvent(&counter, &Counter::Click));
    MoveTo(b, 5, 5);
    Press(b, 5, 5);
    Run(600);
    EXPECT_EQ(clicksBeforeFree, 2);
    EXPECT_EQ(form_->ControlCount(), 0);
    // The release goes to the form at the form coordinates matching (5,5) on the button, since the
    // button no longer exists.
    EXPECT_EQ(OBLApplication->TimerPool()->GetCount(), 0);
    Release(form_, 15, 15);

    // From the drop-down event and from the accelerator.
    b = Button(10, 10);
    // A menu without the combo arrow makes the press open the drop-down and fire OnDropDown, which
    // frees the button before the release arrives.
    b->SetDropDown(new TPopupMenu(form_));
    b->SetOnDropDown(TNotifyEvent(&handler, &TFreeingHandler::FreeSender));
    MoveTo(b, 5, 5);
    Press(b, 5, 5);
    Release(form_, 15, 15);
    EXPECT_EQ(form_->ControlCount(), 0);
    b = Button(10, 10);
    b->SetCaption("&Apri");
    b->SetOnClick(TNotifyEvent(&handler, &TFreeingHandler::FreeSender));
    // 'A' matches the caption's accelerator, so the message reports 1 even though the click
    // handler has freed the button.
    EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'A', 0), 1);
    EXPECT_EQ(form_->ControlCount(), 0);
}

TEST_F(GraphicButtonTest, TheAcceleratorClicksAndTestsTheCursorInTheButtonsOwnCoordinates)
{
    // The panel sits at (100,80) in the form and the button at (10,10) in the panel, so the button
    // covers form points from (110,90) onward.
    auto* panel = Add<TGradientPanel>(100, 80);
    panel->SetBounds(100, 80, 150, 100);
    auto* b = Button(10, 10, panel);
    b->SetCaption("&Salva");
    // The cursor rests over the button: it stays hot after the click.
    MoveTo(b, 5, 5);
    EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'S', 0), 1);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(b->MouseOver());
    // A cursor at the button's position in the form's coordinates is not over it.
    MoveTo(form_, 12, 12);
    b->Perform(CM_DIALOGCHAR, 'S', 0);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_FALSE(b->MouseOver());
    // 'X' is not the accelerator: the message answers 0 and nothing clicks.
    EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'X', 0), 0);
    EXPECT_EQ(Clicks(), 2);

    // In a group the key toggles.
    b->SetGroupIndex(3);
    b->SetAllowAllUp(true);
    // In a group with AllowAllUp, each accelerator key press toggles Pressed rather than only
    // clicking.
    b->Perform(CM_DIALOGCHAR, 'S', 0);
    EXPECT_TRUE(b->Pressed());
    b->Perform(CM_DIALOGCHAR, 'S', 0);
    EXPECT_FALSE(b->Pressed());
}

TEST_F(GraphicButtonTest, ALazilyLoadingListShowsWithoutAPictureBeingAskedFirst)
{
    // The list loads its pictures lazily and nothing has asked it for one yet. Setting the index
    // must still fill the 8-wide glyph with the lime picture.
    TOBLBitmapList* list = NewResourceBitmapList(form_, 23201, {clRed, clLime}, 8, 6);
    auto* b = Button(10, 10);
    b->SetImageList(list);
    b->SetIndex(1, 1);
    ASSERT_EQ(b->Glyph()->Width(), 8);
    EXPECT_EQ(b->Glyph()->Canvas()->Pixels(4, 4), clLime);
}

TEST_F(GraphicButtonTest, AnActionGivesItsPictureAndOneWithoutAPictureClearsTheGlyph)
{
    auto* images = new TImageList(form_);
    images->SetWidth(8);
    images->SetHeight(8);
    for (TColor color : {clRed, clLime}) {
        TBitmap picture;
        picture.SetSize(8, 8);
        picture.Canvas()->Brush()->SetColor(color);
        picture.Canvas()->FillRect(Rect(0, 0, 8, 8));
        images->Add(&picture, nullptr);
    }
    auto* actions = new TActionList(form_);
    actions->SetImages(images);
    auto* action = new TAction(form_);
    action->SetActionList(actions);

    auto* empty = Button(10, 10);
    auto* own = Button(40, 10);
    TBitmap mine;
    mine.SetSize(5, 5);
    own->SetGlyph(&mine);
    empty->SetAction(action);
    own->SetAction(action);
    // An action with no image index empties the glyph, including the 5x5 picture the second button
    // was given directly.
    EXPECT_TRUE(empty->Glyph()->Empty());
    EXPECT_TRUE(own->Glyph()->Empty()) << "an action without a picture sets the glyph to nil";

    action->SetImageIndex(1);
    for (TOBLSpeedButton* b : {empty, own}) {
        ASSERT_EQ(b->Glyph()->Width(), 8);
        EXPECT_EQ(b->Glyph()->Canvas()->Pixels(4, 4), clLime);
    }
    action->SetImageIndex(0);
    for (TOBLSpeedButton* b : {empty, own})
        EXPECT_EQ(b->Glyph()->Canvas()->Pixels(4, 4), clRed) << "the glyph follows the action's picture";
    // A change of the caption alone leaves the glyph as it is. Only the image index changes the
    // picture, and setting it to -1 empties the glyph again.
    action->SetCaption("Di nuovo");
    EXPECT_EQ(own->Glyph()->Canvas()->Pixels(4, 4), clRed);
    action->SetImageIndex(-1);
    for (TOBLSpeedButton* b : {empty, own})
        EXPECT_TRUE(b->Glyph()->Empty()) << "the action lost its picture";
}

TEST_F(GraphicButtonTest, WhenTheActionLosesItsPictureTheButtonsOwnListShowsAgain)
{
    auto* list = new TOBLBitmapList(form_);
    TBitmap blue;
    blue.SetSize(6, 6);
    blue.Canvas()->Brush()->SetColor(clBlue);
    blue.Canvas()->FillRect(Rect(0, 0, 6, 6));
    list->Items(list->Add(nullptr))->SetBitmap(&blue);
    auto* images = new TImageList(form_);
    images->SetWidth(8);
    images->SetHeight(8);
    TBitmap lime;
    lime.SetSize(8, 8);
    lime.Canvas()->Brush()->SetColor(clLime);
    lime.Canvas()->FillRect(Rect(0, 0, 8, 8));
    images->Add(&lime, nullptr);
    auto* actions = new TActionList(form_);
    actions->SetImages(images);
    auto* action = new TAction(form_);
    action->SetActionList(actions);
    action->SetImageIndex(0);

    auto* speed = Button(10, 10);
    auto* multimedia = new TOBLCustomMMButton(form_);
    multimedia->SetParent(form_);
    // Both kinds of button are driven through the base class. While the action has a picture, the
    // 8x8 lime picture from the action's list replaces the 6x6 entry of the button's own list.
    for (TOBLBaseGraphicButton* b : std::initializer_list<TOBLBaseGraphicButton*>{speed, multimedia}) {
        b->SetImageList(list);
        b->SetAction(action);
        ASSERT_EQ(b->Glyph()->Width(), 8);
    }
    // Once the action loses its picture, the button's own list, which was never cleared, gives
    // back the 6x6 blue glyph.
    action->SetImageIndex(-1);
    for (TOBLBaseGraphicButton* b : std::initializer_list<TOBLBaseGraphicButton*>{speed, multimedia}) {
        EXPECT_EQ(b->ImageList(), list);
        ASSERT_EQ(b->Glyph()->Width(), 6);
        EXPECT_EQ(b->Glyph()->Canvas()->Pixels(3, 3), clBlue);
    }
}

} // namespace

namespace {

// The button is owned by an MDI child but parented to form_. While no window is active, so the
// application is inactive, a mouse-enter still sets MouseOver but the state stays bsUp. Only after
// activation does the same message show bsMouseOver.
TEST_F(GraphicButtonTest, InAnMDIChildOfAnInactiveApplicationTheHotStateStaysAway)
{
    TOwned<TForm> child(new TForm(nullptr));
    child->SetFormStyle(fsMDIChild);
    auto* b = new TOBLSpeedButton(child.get());
    b->SetParent(form_);
    b->SetBounds(10, 10, 23, 22);
    Pump();
    SetActiveWindow(nullptr);
    ASSERT_FALSE(Application->Active());
    b->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_TRUE(b->MouseOver());
    SetActiveWindow(form_->Handle());
    ASSERT_TRUE(Application->Active());
    b->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(b->State(), bsMouseOver);
    b->Free();
}

} // namespace

namespace {

TEST_F(GraphicButtonTest, ARotatedCaptionNeedsATrueTypeFont)
{
    auto* b = Button(10, 10);
    ASSERT_EQ(b->Font()->Name(), "MS Sans Serif");
    // Setting the height gives the button a font of its own. A 90-degree angle switches the font
    // name to Arial, and setting the old name back resets the angle to 0.
    b->Font()->SetHeight(-13);
    EXPECT_FALSE(b->ParentFont()) << "a font of its own";
    b->FontFX()->SetAngle(90);
    EXPECT_EQ(b->Font()->Name(), "Arial") << "the caption effect changes the font";
    EXPECT_EQ(b->FontFX()->Angle(), 90);
    b->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(b->FontFX()->Angle(), 0) << "the font changes the caption effect";
}

} // namespace

namespace {

// Two injected clicks at one point: a plain button gets two OnClicks and no OnDblClick. The same
// pair raises OnDblClick once when the button is a pressed member of group 5.
TEST_F(GraphicButtonTest, OnlyAPressedGroupMemberReportsADoubleClick)
{
    auto* b = Button(10, 10);
    int doubleClicks = 0;
    struct Counter : TObject {
        int* count = nullptr;
        void DblClick(TObject*) { ++*count; }
    } counter;
    counter.count = &doubleClicks;
    b->SetOnDblClick(TNotifyEvent(&counter, &Counter::DblClick));
    const TPoint p = ScreenPoint(b, 5, 5);
    MoveTo(b, 5, 5);
    UserInjectClick(p.x, p.y);
    UserInjectClick(p.x, p.y);
    Pump();
    EXPECT_EQ(doubleClicks, 0);
    EXPECT_EQ(Clicks(), 2) << "the second press clicks again";
    b->SetGroupIndex(5);
    b->SetPressed(true);
    UserInjectClick(p.x, p.y);
    UserInjectClick(p.x, p.y);
    Pump();
    EXPECT_EQ(doubleClicks, 1);
}

} // namespace
