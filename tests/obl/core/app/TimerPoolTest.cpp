/*
 * Tests a timer pool in which one Windows timer, ticking at the pool's minimum interval, drives
 * many items. Each item fires on pool ticks divisible by its ratio, its interval divided by that
 * minimum. The fixture owns a 50 ms pool. Recorder objects note the test's tick counter, read
 * through a pointer, each time a handler fires, and Ticks advances that counter by one and runs
 * the message loop for one tick's worth of time. The tests cover adding and validation, call
 * counts, items removed or added by handlers, nested message loops, the Windows timer's lifetime,
 * handler exceptions, ending the pool from a handler, MinInterval rules and item construction.
 */
#include "obl/core/app/oblclass.h"

#include "AppFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Records on which pool tick each timer fired (ticks counted by the test, 1 = first 50 ms).
class Recorder : public TObject {
    VENDARO_CLASS(Recorder, TObject)
public:
    // pool_ is only used to check that each handler's sender is this pool.
    explicit Recorder(TOBLTimerPool* pool) : pool_(pool) {}

    void Fire(TObject* sender)
    {
        EXPECT_EQ(sender, pool_);
        // The tick is read through a pointer that NewRecorder sets, so it is the test's count at
        // the moment of firing.
        fired.push_back(*tick);
    }
    // The pool-wide handler receives the item's ident and its counter of firings.
    void PoolFire(TObject* sender, WORD ident, int counter)
    {
        EXPECT_EQ(sender, pool_);
        poolFired.push_back({ident, counter});
    }
    // Removes its own item while it fires.
    void RemoveSelf(TObject*)
    {
        fired.push_back(*tick);
        // Removes its own item while the pool is in the middle of a tick. The tick still goes on
        // to the items after it.
        pool_->RemoveTimer(selfIdent);
    }
    // Raise throws the class library's Exception. RaiseOther throws a std::runtime_error, which is
    // reported as "Unknown exception".
    void Raise(TObject*) { throw Exception("handler failed"); }
    void RaiseOther(TObject*) { throw std::runtime_error("not ours"); }
    // Runs a nested message loop, as a modal dialog opened from a handler would.
    void Nested(TObject*)
    {
        fired.push_back(*tick);
        // Only the first firing runs the nested loop. Otherwise every firing inside that loop
        // would nest again.
        if (fired.size() == 1) nested();
    }
    void Caught(TObject* sender, Exception& e) { caught.push_back(e.Message().str()); }

    // Null until NewRecorder sets it. Fire, RemoveSelf and Nested read it, so they need a Recorder
    // made by NewRecorder.
    const int* tick = nullptr;
    WORD selfIdent = 0;
    std::function<void()> nested;
    std::vector<int> fired;
    std::vector<std::pair<WORD, int>> poolFired;
    std::vector<std::string> caught;

private:
    TOBLTimerPool* pool_;
};

class TimerPoolTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // A 50 ms minimum interval with no owner, so the fixture alone ends it.
        pool_ = std::make_unique<TOBLTimerPool>(nullptr, 50);
    }
    void TearDown() override
    {
        // The pool is ended before AppFixture's teardown, so its window and timer go while the
        // application still exists.
        pool_.reset();
        AppFixture::TearDown();
    }

    Recorder* NewRecorder()
    {
        // Recorders are kept in the fixture, so they outlive every tick the pool can still deliver
        // during the test.
        recorders_.push_back(std::make_unique<Recorder>(pool_.get()));
        recorders_.back()->tick = &tick_;
        return recorders_.back().get();
    }
    // n pool ticks of 50 ms each.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The counter rises before Run, so handlers running during the first 50 ms see tick 1.
            ++tick_;
            Run(50);
        }
    }

    // A unique_ptr, so a test can end the pool early and TearDown's reset is then harmless.
    std::unique_ptr<TOBLTimerPool> pool_;
    std::vector<std::unique_ptr<Recorder>> recorders_;
    int tick_ = 0;
};

// The ratios are 50/50 = 1, 100/50 = 2 and 500/50 = 10. Over 20 ticks that gives 20, 10 and 2
// firings, and item 2's counter ends at 10.
TEST_F(TimerPoolTest, ItemsFireOnTicksDivisibleByTheirRatio)
{
    Recorder* every = NewRecorder();
    Recorder* second = NewRecorder();
    Recorder* tenth = NewRecorder();
    pool_->AddTimer(1, 50, TNotifyEvent(every, &Recorder::Fire));
    pool_->AddTimer(2, 100, TNotifyEvent(second, &Recorder::Fire));
    pool_->AddTimer(3, 500, TNotifyEvent(tenth, &Recorder::Fire));
    EXPECT_TRUE(pool_->Running());
    EXPECT_EQ(pool_->GetTimer(3)->Ratio(), 10);
    Ticks(20);
    EXPECT_EQ(every->fired.size(), 20u);
    EXPECT_EQ(second->fired, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
    EXPECT_EQ(tenth->fired, (std::vector<int>{10, 20}));
    EXPECT_EQ(pool_->GetTimer(2)->Counter(), 10);
}

// Without the restart, item 1 would fire again on test tick 4. The add at test tick 3 resets the
// count, so it fires on pool tick 2, which is test tick 5.
TEST_F(TimerPoolTest, EveryAddRestartsTheTickForAllItems)
{
    Recorder* second = NewRecorder();
    pool_->AddTimer(1, 100, TNotifyEvent(second, &Recorder::Fire));
    Ticks(3);  // fires on tick 2
    pool_->AddTimer(2, 50, TNotifyEvent(NewRecorder(), &Recorder::Fire));
    Ticks(3);  // restarted: the pool's ticks 1, 2, 3 are the test's 4, 5, 6
    EXPECT_EQ(second->fired, (std::vector<int>{2, 5}));
}

TEST_F(TimerPoolTest, AddTimerRefusesBadIntervalsAndDuplicateIdents)
{
    // Ident 7 is taken here so the last case below is a duplicate.
    pool_->AddTimer(7, 50, nullptr);
    struct Case {
        WORD ident;
        WORD interval;
        const char* message;
    };
    // Intervals that are not a positive multiple of the 50 ms minimum, here 75, 0 and 25, are
    // refused. A duplicate ident raises a list-index error naming the ident.
    const Case cases[] = {
        {8, 75, "Interval not compatible with MinInterval property!"},
        {8, 0, "Interval not compatible with MinInterval property!"},
        {8, 25, "Interval not compatible with MinInterval property!"},
        {7, 100, "List index out of bounds (7)"},
    };
    for (const Case& c : cases) {
        try {
            pool_->AddTimer(c.ident, c.interval, nullptr);
            ADD_FAILURE() << c.interval;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().str(), c.message);
        }
        // Every refused add leaves only the first item in the list.
        EXPECT_EQ(pool_->GetCount(), 1);
    }
    // AddTimer answers the new item's index. 150 is three times 50, so it is accepted.
    EXPECT_EQ(pool_->AddTimer(8, 150, nullptr), 1);
    EXPECT_EQ(pool_->IndexOf(8), 1);
    EXPECT_EQ(pool_->IndexOf(9), -1);
    EXPECT_EQ(pool_->GetTimer(9), nullptr);
}

TEST_F(TimerPoolTest, CallCountDisablesAfterThatManyFiringsAndEnablingStartsAgain)
{
    Recorder* r = NewRecorder();
    // Call count 3, enabled: the item fires on ticks 1 to 3, then disables itself, so ticks 4 and
    // 5 pass silently.
    pool_->AddTimerExt(1, 50, 3, true, TNotifyEvent(r, &Recorder::Fire));
    TOBLTimerItem* item = pool_->GetTimer(1);
    Ticks(5);
    EXPECT_EQ(r->fired, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(item->Enabled());
    EXPECT_EQ(item->Counter(), 3);
    // Enabling again resets the counter, so three more firings follow on test ticks 6, 7 and 8.
    item->SetEnabled(true);
    EXPECT_EQ(item->Counter(), 0);
    Ticks(5);
    EXPECT_EQ(r->fired, (std::vector<int>{1, 2, 3, 6, 7, 8}));
}

TEST_F(TimerPoolTest, ItemSettersFollowTheirRules)
{
    pool_->AddTimer(1, 100, nullptr);
    TOBLTimerItem* item = pool_->GetTimer(1);
    // A negative call count is stored as -1. A count of 0 disables the item and keeps
    // SetEnabled(true) from enabling it, while a count of 2 allows it.
    item->SetCallCount(-5);
    EXPECT_EQ(item->CallCount(), -1);
    item->SetCallCount(0);
    EXPECT_FALSE(item->Enabled());
    item->SetEnabled(true);
    EXPECT_FALSE(item->Enabled());
    item->SetCallCount(2);
    item->SetEnabled(true);
    EXPECT_TRUE(item->Enabled());

    struct Case {
        WORD value;
        WORD interval;
        int ratio;
    };
    // SetInterval rounds down to a multiple of 50: 120 becomes 100 with ratio 2. 0 and 65535 both
    // end at 50 with ratio 1, and 500 gives ratio 10.
    const Case cases[] = {{120, 100, 2}, {150, 150, 3}, {0, 50, 1}, {65535, 50, 1}, {500, 500, 10}};
    for (const Case& c : cases) {
        item->SetInterval(c.value);
        EXPECT_EQ(item->Interval(), c.interval) << c.value;
        EXPECT_EQ(item->Ratio(), c.ratio) << c.value;
    }
}

// Item 0x21 has no handler of its own, so its firings go to the pool's handler. With ratio 2, four
// ticks give two firings with counters 1 and 2.
TEST_F(TimerPoolTest, PoolHandlerServesItemsWithoutTheirOwn)
{
    Recorder* r = NewRecorder();
    pool_->SetOnTimer(TOBLTimerPoolEvent(r, &Recorder::PoolFire));
    EXPECT_TRUE(pool_->HasTimerProc());
    pool_->AddTimer(0x21, 100, nullptr);
    Ticks(4);
    EXPECT_EQ(r->poolFired, (std::vector<std::pair<WORD, int>>{{0x21, 1}, {0x21, 2}}));
}

// All three items have ratio 2. On tick 2, item 1 removes itself; items 2 and 3 still fire on that
// tick and again on tick 4, and two items remain.
TEST_F(TimerPoolTest, HandlerRemovingItsOwnItemStepsOnByIndex)
{
    Recorder* self = NewRecorder();
    Recorder* next = NewRecorder();
    Recorder* last = NewRecorder();
    self->selfIdent = 1;
    pool_->AddTimer(1, 100, TNotifyEvent(self, &Recorder::RemoveSelf));
    pool_->AddTimer(2, 100, TNotifyEvent(next, &Recorder::Fire));
    pool_->AddTimer(3, 100, TNotifyEvent(last, &Recorder::Fire));
    Ticks(4);
    // The item after the removed one fires on the same tick all the same.
    EXPECT_EQ(self->fired, (std::vector<int>{2}));
    EXPECT_EQ(next->fired, (std::vector<int>{2, 4}));
    EXPECT_EQ(last->fired, (std::vector<int>{2, 4}));
    EXPECT_EQ(pool_->GetCount(), 2);
}

TEST_F(TimerPoolTest, ItemAddedByAHandlerWaitsForTheNextTick)
{
    // A handler that removes its own item and adds it again, as a button restarting its
    // repeat timer does: once per tick, not again and again within one.
    struct Restarter : TObject {
        TOBLTimerPool* pool = nullptr;
        int firings = 0;
        void Restart(TObject*)
        {
            if (++firings > 1000) throw Exception("fires without end");
            pool->RemoveTimer(1);
            pool->AddTimer(1, 50, TNotifyEvent(this, &Restarter::Restart));
        }
    } restarter;
    restarter.pool = pool_.get();
    Recorder* other = NewRecorder();
    pool_->AddTimer(1, 50, TNotifyEvent(&restarter, &Restarter::Restart));
    pool_->AddTimer(2, 50, TNotifyEvent(other, &Recorder::Fire));
    Ticks(3);
    // Three firings in three ticks, and no error box, show that the re-added item waited for the
    // next tick each time.
    EXPECT_EQ(restarter.firings, 3);
    EXPECT_TRUE(boxes_.empty());
    // The other item fires on every tick, the first one too, though the restarted item
    // moved behind it in the list.
    EXPECT_EQ(other->fired, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pool_->GetCount(), 2);
}

TEST_F(TimerPoolTest, TicksArrivingWhileHandlersRunAreDropped)
{
    Recorder* modal = NewRecorder();
    Recorder* other = NewRecorder();
    // Inside the first handler, the nested loop runs for 100 ms, two ticks' worth, without the
    // test's counter moving.
    modal->nested = [this] { Run(100); };  // two ticks' worth inside the first handler
    pool_->AddTimer(1, 50, TNotifyEvent(modal, &Recorder::Nested));
    pool_->AddTimer(2, 100, TNotifyEvent(other, &Recorder::Fire));
    Ticks(3);
    // The nested ticks were lost, not queued: the pool counts on from where it was.
    EXPECT_EQ(modal->fired, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(other->fired, (std::vector<int>{2}));
}

TEST_F(TimerPoolTest, WindowsTimerRunsFromAddUntilTheLastItemGoes)
{
    // The window is made on the first add, not when the pool is constructed.
    EXPECT_EQ(pool_->WindowHandle(), nullptr);
    pool_->AddTimer(1, 50, nullptr);
    pool_->AddTimer(2, 50, nullptr);
    EXPECT_NE(pool_->WindowHandle(), nullptr);
    // One Windows timer serves both items.
    EXPECT_EQ(UserTimerCount(), 1);
    pool_->GetTimer(1)->SetEnabled(false);
    pool_->GetTimer(2)->SetEnabled(false);
    EXPECT_EQ(pool_->GetActiveTimers(), 0);
    EXPECT_TRUE(pool_->Running());  // enabling and disabling leave the Windows timer alone
    pool_->RemoveTimer(1);
    EXPECT_TRUE(pool_->Running());
    pool_->RemoveTimer(2);
    EXPECT_FALSE(pool_->Running());
    EXPECT_EQ(UserTimerCount(), 0);
    // An item with call count 0 still starts the Windows timer.
    pool_->AddTimerExt(3, 50, 0, true, nullptr);
    EXPECT_TRUE(pool_->Running());
    pool_->ClearTimers();
    EXPECT_FALSE(pool_->Running());
    EXPECT_EQ(pool_->GetCount(), 0);
    const HWND window = pool_->WindowHandle();
    pool_.reset();
    // Ending the pool destroys its window.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(TimerPoolTest, SetTimerFailureRaisesAndKeepsTheItem)
{
    // Makes SetTimer fail. The add raises but keeps its item, and the pool does not run.
    UserSetTimerFailure(true);
    try {
        pool_->AddTimer(1, 50, nullptr);
        ADD_FAILURE();
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message().str(), "Not enough timers available");
    }
    UserSetTimerFailure(false);
    EXPECT_EQ(pool_->GetCount(), 1);
    EXPECT_FALSE(pool_->Running());
}

// The failing item has ratio 2 and raises on ticks 2 and 4. other comes after it in the list and
// misses those ticks, so an exception ends the rest of that tick's firings.
TEST_F(TimerPoolTest, HandlerExceptionGoesToTheApplicationAndTicksGoOn)
{
    Recorder* failing = NewRecorder();
    Recorder* other = NewRecorder();
    pool_->AddTimer(1, 100, TNotifyEvent(failing, &Recorder::Raise));
    pool_->AddTimer(2, 50, TNotifyEvent(other, &Recorder::Fire));
    Ticks(4);
    // Shown by the class library: one box per failing tick; the other item fires on.
    EXPECT_EQ(boxes_, (std::vector<std::string>{"handler failed.", "handler failed."}));
    // The error boxes add a full stop to the exception's message, which the handler below receives
    // without it.
    EXPECT_EQ(other->fired, (std::vector<int>{1, 3}));
    Recorder* handler = NewRecorder();
    // With an OnException handler set, failures go to it instead of to a box. Tick 6 fails, and
    // other fires only on tick 5.
    Application->SetOnException(TExceptionEvent(handler, &Recorder::Caught));
    Ticks(2);
    EXPECT_EQ(handler->caught, (std::vector<std::string>{"handler failed"}));
    EXPECT_EQ(other->fired, (std::vector<int>{1, 3, 5}));
    // Failures outside the exception family are reported too, and the pool goes on.
    pool_->GetTimer(1)->SetOnTimer(TNotifyEvent(failing, &Recorder::RaiseOther));
    Ticks(2);
    // Ticks 7 and 8 run; tick 8's std::runtime_error arrives as "Unknown exception", and other
    // fires on tick 7.
    EXPECT_EQ(handler->caught, (std::vector<std::string>{"handler failed", "Unknown exception"}));
    EXPECT_EQ(other->fired, (std::vector<int>{1, 3, 5, 7}));
    // Clears the handler, so later tests see boxes again.
    Application->SetOnException(TExceptionEvent());
}

// Ends what the pool belongs to from inside a handler: the pool itself, or the form
// that owns it; the items after it in the same tick do not fire, and nothing of the
// pool is touched again (the sanitizer build checks that).
class PoolEnder : public TObject {
    VENDARO_CLASS(PoolEnder, TObject)
public:
    // Deletes either the pool or the form that owns it while the pool is still inside a tick.
    void End(TObject*)
    {
        ++ended;
        delete doomed;
        if (raise) throw Exception("ended and failed");
    }
    void Count(TObject*) { ++later; }

    TObject* doomed = nullptr;
    bool raise = false;
    int ended = 0;
    int later = 0;
};

TEST_F(TimerPoolTest, AHandlerMayFreeThePoolOrItsOwner)
{
    struct Case {
        const char* name;
        bool byOwner;
        bool raise;
    };
    for (const Case& c : {Case{"pool", false, false}, Case{"owning form", true, false},
                          Case{"pool, then raises", false, true}}) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        TForm* form = new TForm(nullptr);
        auto* pool = new TOBLTimerPool(c.byOwner ? form : nullptr, 50);
        PoolEnder ender;
        // doomed is the form when the form owns the pool, otherwise the pool itself.
        ender.doomed = c.byOwner ? static_cast<TObject*>(form) : pool;
        ender.raise = c.raise;
        pool->AddTimer(1, 50, TNotifyEvent(&ender, &PoolEnder::End));
        pool->AddTimer(2, 50, TNotifyEvent(&ender, &PoolEnder::Count));
        pool->AddTimer(3, 50, TNotifyEvent(&ender, &PoolEnder::Count));
        Ticks(3);
        EXPECT_EQ(ender.ended, 1);
        // End ran once and the Count items never fired, since the pool was gone after the first
        // handler of tick 1.
        EXPECT_EQ(ender.later, 0);
        EXPECT_EQ(boxes_, c.raise ? std::vector<std::string>{"ended and failed."} : std::vector<std::string>{});
        // When the form does not own the pool, it survived and must still be deleted here.
        if (!c.byOwner) delete form;
    }
}

TEST_F(TimerPoolTest, MinIntervalChangesOnlyWhileDesigning)
{
    // At run time SetInterval leaves MinInterval alone. In design state it sets MinInterval, and 0
    // becomes 1.
    pool_->SetInterval(100);
    EXPECT_EQ(pool_->MinInterval(), 50);
    pool_->SetDesigning(true);
    pool_->SetInterval(100);
    EXPECT_EQ(pool_->MinInterval(), 100);
    pool_->SetInterval(0);
    EXPECT_EQ(pool_->MinInterval(), 1);
    // In design state no window and no Windows timer are made.
    pool_->AddTimer(1, 100, nullptr);
    EXPECT_EQ(pool_->WindowHandle(), nullptr);
    EXPECT_FALSE(pool_->Running());

    // The constructor also turns 0 into 1. Without an interval argument the minimum is 1000.
    TOBLTimerPool zero(nullptr, 0);
    EXPECT_EQ(zero.MinInterval(), 1);
    TOBLTimerPool plain(nullptr);
    EXPECT_EQ(plain.MinInterval(), 1000);
}

TEST_F(TimerPoolTest, MinIntervalIsReadFromAFormDescription)
{
    // The class is registered so ReadComponent can create the pool from its name in the text, and
    // unregistered at the end.
    RegisterClass(TOBLTimerPool::StaticClass());
    struct Case {
        const char* value;
        WORD interval;
    };
    for (const Case& c : {Case{"200", 200}, Case{"0", 1}}) {
        TStringStream text(AnsiString("object Pool: TOBLTimerPool\n  MinInterval = ") + c.value + "\nend\n");
        TOwned<TComponent> read(text.ReadComponent(nullptr));
        auto* pool = dynamic_cast<TOBLTimerPool*>(read.get());
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->MinInterval(), c.interval);
        // Loading applies the streamed value, with "0" stored as 1. After loading, a run-time
        // SetInterval is ignored again.
        pool->SetInterval(500);  // loaded: run-time changes are ignored again
        EXPECT_EQ(pool->MinInterval(), c.interval);
    }
    UnRegisterClass(TOBLTimerPool::StaticClass());
}

TEST_F(TimerPoolTest, ItemNeedsPoolAndList)
{
    TList list;
    for (int c = 0; c < 2; ++c) {
        try {
            // A null pool in the first round, then a null list in the second; both raise.
            TOBLTimerItem item(c == 0 ? nullptr : pool_.get(), c == 0 ? &list : nullptr, 1);
            ADD_FAILURE();
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message().str(), "TOBLTimerItem: Invalid Owner or List");
        }
    }
    auto* item = new TOBLTimerItem(pool_.get(), &list, 4);
    // The item does not enter the list by itself, but deleting it takes it out of the list again.
    EXPECT_EQ(list.Count(), 0);  // it does not enter the list itself
    list.Add(item);
    // The default interval is 1000, so with the 50 ms pool the ratio is 1000 / 50 = 20.
    EXPECT_EQ(item->Interval(), 1000);
    EXPECT_EQ(item->Ratio(), 20);
    delete item;
    EXPECT_EQ(list.Count(), 0);
    // A base interval above the item's default still gives a usable ratio.
    TOBLTimerPool slow(nullptr, 2000);
    TOBLTimerItem fresh(&slow, &list, 5);
    // 1000 / 2000 would give 0, but the ratio is at least 1.
    EXPECT_EQ(fresh.Ratio(), 1);
}

}  // namespace
