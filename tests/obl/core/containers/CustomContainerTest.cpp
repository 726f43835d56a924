/*
 * Exercises the container behaviour of TOBLCustomContainer through the TTextList fixture. The
 * areas covered are item creation, ordering and index errors, name lookup, Assign and AddList,
 * source and prefix changes, item ownership while clearing or freeing, and form-description
 * streaming. Each test gets one list, a change link and a call log. Watch routes the link's
 * notices to First and the container's own event to Third, so a test can count which side was
 * told. Tests that register classes for streaming unregister them before they end.
 */
#include "obl/core/containers/oblcont.h"
#include "tests/obl/core/containers/ContainerFixtures.h"

#include <gtest/gtest.h>

namespace {

using Call = TCallLog::Call;

struct CustomContainerTest : ::testing::Test {
    // Declared before list, so it is destroyed after it; the list's event handlers point into it.
    TCallLog log;
    TOwned<TTextList> list{new TTextList(nullptr)};
    TOBLChangeLink link;

    // Called after a test's setup, so the items added during setup leave no entries in the log.
    void Watch()
    {
        list->RegisterChanges(&link);
        link.SetOnChange(TNotifyEvent(&log, &TCallLog::First));
        list->SetOnChange(TNotifyEvent(&log, &TCallLog::Third));
    }
    std::vector<AnsiString> Texts()
    {
        std::vector<AnsiString> texts;
        for (int i = 0; i < list->GetCount(); ++i)
            texts.push_back(list->Items(i)->Text());
        return texts;
    }
};

TEST_F(CustomContainerTest, StartsEmptyWithItsDefaults)
{
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_TRUE(list->GetEmpty());
    EXPECT_EQ(list->Source(), sdComponent);
    EXPECT_EQ(list->Prefix(), ppProgram);
    EXPECT_TRUE(list->FileName().IsEmpty());
    EXPECT_FALSE(list->DefaultCompressed());
    EXPECT_EQ(list->Kind(), icStringList);
}

TEST_F(CustomContainerTest, AddNilMakesAnItemOfTheItemClassOwnedByTheContainer)
{
    Watch();
    // Each Add sends one notice to the link and one to the container's event. That is why two adds
    // give two of each.
    EXPECT_EQ(list->Add(nullptr), 0);
    EXPECT_EQ(list->Add(nullptr), 1);
    TOBLListItem* item = list->GetItem(1);
    EXPECT_EQ(item->ClassType(), TTextItem::StaticClass());
    EXPECT_EQ(item->Owner(), list.get());
    EXPECT_EQ(item->GetIndex(), 1);
    EXPECT_FALSE(list->GetEmpty());
    EXPECT_EQ(log.Count(1), 2);
    EXPECT_EQ(log.Count(3), 2);
}

TEST_F(CustomContainerTest, ListWithoutItemClassRaisesInsteadOfMakingAnything)
{
    TOBLCustomContainer bare(nullptr);
    // The failed Add leaves no half-made item, neither in the list nor among the owned components.
    EXPECT_THROW(bare.Add(nullptr), EAbstractError);
    EXPECT_EQ(bare.GetCount(), 0);
    EXPECT_EQ(bare.ComponentCount(), 0);
}

TEST_F(CustomContainerTest, ListOperationsKeepOrder)
{
    list->AddTexts({"a", "b", "c", "d"});
    list->Insert(1, nullptr);
    list->Items(1)->SetText("x");
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"a", "x", "b", "c", "d"}));
    // Move(0, 4) takes "a" out of index 0 and puts it at index 4: a,x,b,c,d becomes x,b,c,d,a.
    list->Move(0, 4);
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"x", "b", "c", "d", "a"}));
    int destroyed = TTextItem::Destroyed;
    list->Delete(2);
    EXPECT_EQ(TTextItem::Destroyed, destroyed + 1);
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"x", "b", "d", "a"}));
    EXPECT_EQ(list->ComponentCount(), 4);
    // Clear frees the four remaining items, bringing the total to five destroyed since the mark,
    // counting the one from Delete.
    list->Clear();
    EXPECT_EQ(TTextItem::Destroyed, destroyed + 5);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->ComponentCount(), 0);
}

TEST_F(CustomContainerTest, IndexErrorsRaiseAndChangeNothing)
{
    list->AddTexts({"a", "b", "c"});
    Watch();
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    // With three items, the valid indexes are 0..2 for GetItem, Delete and Move, and 0..3 for
    // Insert. Each case here lies outside those ranges. It must raise EListError without changing
    // the items or their ownership, and without sending any notice.
    const Case cases[] = {
        {"GetItem(3)", [&] { list->GetItem(3); }},
        {"GetItem(-1)", [&] { list->GetItem(-1); }},
        {"Delete(3)", [&] { list->Delete(3); }},
        {"Insert(4)", [&] { list->Insert(4, nullptr); }},
        {"Insert(-1)", [&] { list->Insert(-1, nullptr); }},
        {"Move(0, 3)", [&] { list->Move(0, 3); }},
        {"Move(5, 1)", [&] { list->Move(5, 1); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.run(), EListError) << c.what;
        EXPECT_EQ(Texts(), (std::vector<AnsiString>{"a", "b", "c"})) << c.what;
        EXPECT_EQ(list->ComponentCount(), 3) << c.what;
    }
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(CustomContainerTest, MoveToTheSamePlaceSendsNothing)
{
    list->AddTexts({"a", "b", "c"});
    Watch();
    // Moving an item to its own place changes nothing and sends nothing. Moving 2 to 0 gives c,a,b
    // and two logged calls.
    list->Move(2, 2);
    EXPECT_TRUE(log.calls.empty());
    list->Move(2, 0);
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"c", "a", "b"}));
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST_F(CustomContainerTest, ItemByNameFindsTheFirstExactMatch)
{
    list->AddTexts({"one", "two", "three"});
    list->Items(0)->SetDescription("Logo");
    list->Items(1)->SetDescription("Logo");
    list->Items(2)->SetDescription("logo");
    struct Case {
        const char* name;
        int index;
    };
    // The match is exact and case-sensitive: "LOGO" finds nothing, and "Logo" returns index 0 even
    // though index 1 also carries it.
    for (const Case& c : {Case{"Logo", 0}, Case{"logo", 2}, Case{"LOGO", -1}, Case{"", -1}}) {
        TOBLListItem* found = list->GetItemByName(c.name);
        EXPECT_EQ(found ? found->GetIndex() : -1, c.index) << c.name;
    }
}

TEST_F(CustomContainerTest, ItemChangeReachesTheContainersEventButNotTheLinks)
{
    list->AddTexts({"a", "b"});
    Watch();
    TCallLog itemLog;
    TOBLListItem* item = list->GetItem(1);
    item->SetOnChange(TNotifyEvent(&itemLog, &TCallLog::Second));
    // An item's Change reaches its own event and the container's event, with the item as sender.
    // The link receives nothing, so no First call is logged.
    item->Change();
    EXPECT_EQ(itemLog.calls, (std::vector<Call>{{2, item}}));
    EXPECT_EQ(log.calls, (std::vector<Call>{{3, item}}));
    // The container's update flag does not hold item changes back.
    list->BeginUpdate();
    item->Change();
    EXPECT_EQ(log.calls.size(), 2u);
    list->EndUpdate(false);
}

TEST_F(CustomContainerTest, ItemOutsideAContainerHasNoIndex)
{
    TComponent holder(nullptr);
    TTextItem loose(&holder);
    // With no container, the index is -1, and Change still runs without raising.
    EXPECT_EQ(loose.GetIndex(), -1);
    EXPECT_NO_THROW(loose.Change());
}

TEST_F(CustomContainerTest, AssignCopiesItemsWithOneContainerEvent)
{
    TTextList source(nullptr);
    source.AddTexts({"p", "q"});
    source.Items(1)->SetDescription("second");
    source.Items(1)->SetIdent(7);
    source.Items(1)->SetCompressed(true);
    source.SetDefaultCompressed(true);
    list->AddTexts({"old"});
    Watch();
    // The old item is replaced by copies of the source's items. These are new objects owned by
    // this list, carrying Description, Ident and Compressed. DefaultCompressed comes across as
    // well.
    list->Assign(&source);
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"p", "q"}));
    EXPECT_TRUE(list->DefaultCompressed());
    TOBLListItem* copy = list->GetItem(1);
    EXPECT_NE(copy, source.GetItem(1));
    EXPECT_EQ(copy->Owner(), list.get());
    EXPECT_EQ(copy->Description(), "second");
    EXPECT_EQ(copy->Ident(), 7);
    EXPECT_TRUE(copy->Compressed());
    EXPECT_EQ(log.Count(3), 1);
    EXPECT_EQ(log.Count(1), 3);  // Clear, AddList and the end of the bracket
}

TEST_F(CustomContainerTest, AssignFromAnotherClassRaises)
{
    TOtherList other(nullptr);
    list->AddTexts({"keep"});
    // Neither direction is allowed between different container classes. The target keeps its
    // items.
    EXPECT_THROW(list->Assign(&other), EConvertError);
    EXPECT_THROW(other.Assign(list.get()), EConvertError);
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"keep"}));
}

TEST_F(CustomContainerTest, AssignFromItselfKeepsTheItems)
{
    list->AddTexts({"a", "b"});
    // Assigning a list to itself leaves its items in place rather than clearing them and copying
    // from an empty list.
    list->Assign(list.get());
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"a", "b"}));
}

TEST_F(CustomContainerTest, AddListAppendsCopies)
{
    TTextList source(nullptr);
    source.AddTexts({"x", "y"});
    list->AddTexts({"a"});
    Watch();
    list->AddList(&source);
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"a", "x", "y"}));
    EXPECT_EQ(source.GetCount(), 2);
    EXPECT_EQ(log.Count(3), 1);
    // Adding the list to itself copies only the three items it held when the call began, so a,x,y
    // becomes a,x,y,a,x,y.
    list->AddList(list.get());
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"a", "x", "y", "a", "x", "y"}));
}

TEST_F(CustomContainerTest, SourceChangeDropsDataUnlessLoading)
{
    list->AddTexts({"a", "b"});
    Watch();
    // Setting the value the list already has sends no notice. A different value frees each item's
    // data once and sends one container event.
    list->SetSource(sdComponent);
    EXPECT_TRUE(log.calls.empty());
    list->SetSource(sdFile);
    EXPECT_EQ(list->Source(), sdFile);
    EXPECT_EQ(list->Items(0)->Freed(), 1);
    EXPECT_EQ(list->Items(1)->Freed(), 1);
    EXPECT_TRUE(list->Items(1)->GetEmpty());
    EXPECT_EQ(log.Count(3), 1);
}

TEST_F(CustomContainerTest, SourceReadFromAFormDescriptionKeepsTheData)
{
    RegisterClass(TTextList::StaticClass());
    list->AddTexts({"a"});
    TStringStream in("object Texts: TTextList\n  Source = sdFile\nend\n");
    // A Source value read during component loading keeps the items' data. The same change made
    // later through the setter frees it.
    in.ReadComponent(list.get());
    EXPECT_EQ(list->Source(), sdFile);
    EXPECT_EQ(list->Items(0)->Freed(), 0);
    EXPECT_EQ(list->Items(0)->Text(), "a");
    list->SetSource(sdPath);
    EXPECT_EQ(list->Items(0)->Freed(), 1);
    UnRegisterClass(TTextList::StaticClass());
}

TEST_F(CustomContainerTest, FreedContainerFreesItsItemsAfterLeavingItsLinks)
{
    list->AddTexts({"a", "b", "c"});
    list->RegisterChanges(&link);
    int destroyed = TTextItem::Destroyed;
    // Destroying the list frees all three items and detaches the link, whose Sender becomes null.
    list.reset();
    EXPECT_EQ(TTextItem::Destroyed, destroyed + 3);
    EXPECT_EQ(link.Sender(), nullptr);
}

TEST_F(CustomContainerTest, PrefixChangeNotifiesOnce)
{
    Watch();
    // Setting the prefix the list already has stays silent. A new prefix sends one container
    // event.
    list->SetPrefix(ppProgram);
    EXPECT_TRUE(log.calls.empty());
    list->SetPrefix(ppFixed);
    EXPECT_EQ(list->Prefix(), ppFixed);
    EXPECT_EQ(log.Count(3), 1);
}

TEST_F(CustomContainerTest, ItemFreedFromOutsideLeavesTheList)
{
    list->AddTexts({"a", "b", "c"});
    // Freeing an item from outside takes it out of the list, so a,b,c becomes a,c.
    list->GetItem(1)->Free();
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"a", "c"}));

    TComponent elsewhere(nullptr);
    auto* foreign = new TTextItem(&elsewhere);
    foreign->SetText("f");
    // This item stays owned by elsewhere, yet freeing it still removes it from the list.
    list->Add(foreign);
    EXPECT_EQ(list->GetCount(), 3);
    foreign->Free();
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"a", "c"}));
}

TEST_F(CustomContainerTest, ItemListedTwiceIsFreedOnce)
{
    list->AddTexts({"a"});
    // The same item now sits at indexes 0 and 1. Clear must destroy it only once and still empty
    // both places.
    list->Add(list->GetItem(0));
    int destroyed = TTextItem::Destroyed;
    list->Clear();
    EXPECT_EQ(TTextItem::Destroyed, destroyed + 1);
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(CustomContainerTest, ItemsAreNotToldOfTheirSiblingsComingAndGoing)
{
    const int notices = TTextItem::Notices;
    // Forty adds plus the insert below make 41 items. Those items then go through a save, a load,
    // a delete and a clear. The Notices counter staying unchanged shows that no TTextItem received
    // a Notification during any of it.
    for (int i = 0; i < 40; ++i)
        list->AddTexts({"x"});
    list->Insert(3, nullptr);
    TMemoryStream stream;
    list->SaveToStream(&stream);
    stream.SetPosition(0);
    list->LoadFromStream(&stream);
    ASSERT_EQ(list->GetCount(), 41);
    list->Delete(7);
    list->Clear();
    EXPECT_EQ(TTextItem::Notices, notices);
}

TEST_F(CustomContainerTest, AnItemFreedWithAnotherWhileClearingIsFreedOnce)
{
    list->AddTexts({"a", "b"});
    // Listed after its owner, which is freed first and frees it.
    auto* inner = new TTextItem(list->Items(1));
    // The list is now a, b, inner (owned by b), and a again. Clear destroys a and b, and b takes
    // inner with it. The destroyed count must rise by three, with no second free of inner or of
    // the repeated a.
    list->Add(inner);
    list->Add(list->Items(0));
    const int destroyed = TTextItem::Destroyed;
    list->Clear();
    EXPECT_EQ(TTextItem::Destroyed, destroyed + 3);
    EXPECT_EQ(list->GetCount(), 0);
}

// An item that frees another item of the list when it goes.
class TPartnerItem : public TTextItem {
    VENDARO_CLASS(TPartnerItem, TTextItem)
public:
    TPartnerItem(TComponent* AOwner, TOBLListItem* Partner) : TTextItem(AOwner), partner_(Partner) {}
    // The partner must still be alive when this destructor runs; this is what the test below
    // arranges.
    ~TPartnerItem() override { partner_->Free(); }

private:
    TOBLListItem* partner_;
};

TEST_F(CustomContainerTest, AnItemFreedByAnEarlierItemWhileClearingIsFreedOnce)
{
    list->AddTexts({"a", "b"});
    // Listed first, the partner item frees the list's own "b" when it goes.
    list->Insert(0, new TPartnerItem(list.get(), list->Items(1)));
    const int destroyed = TTextItem::Destroyed;
    list->Clear();
    EXPECT_EQ(TTextItem::Destroyed, destroyed + 3);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->ComponentCount(), 0);
}

TEST_F(CustomContainerTest, FormDescriptionStoresItemsAsChildren)
{
    RegisterClasses({TTextList::StaticClass(), TTextItem::StaticClass()});
    list->SetName("Texts");
    list->AddTexts({"first", "second"});
    list->Items(1)->SetIdent(9);
    TStringStream text;
    // Items are written as child objects of the list, each with its Text property. Reading them
    // back builds a new TTextList that owns its items, with texts and Ident restored.
    text.WriteComponent(list.get());
    EXPECT_NE(Pos("Text = 'second'", text.DataString()), 0) << text.DataString().c_str();

    TStringStream in(text.DataString());
    TOwned<TComponent> read(in.ReadComponent(nullptr));
    auto* copy = dynamic_cast<TTextList*>(read.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->Items(0)->Text(), "first");
    EXPECT_EQ(copy->Items(1)->Text(), "second");
    EXPECT_EQ(copy->Items(1)->Ident(), 9);
    EXPECT_EQ(copy->Items(1)->Owner(), copy);
    UnRegisterClass(TTextList::StaticClass());
    UnRegisterClass(TTextItem::StaticClass());
}

TEST_F(CustomContainerTest, ItemReadAgainIntoItsContainerKeepsItsOnePlace)
{
    list->AddTexts({"first", "second"});
    TStringStream text("object Two: TTextItem\n  Text = 'again'\nend\n");
    TReader reader(&text);
    reader.SetOwner(list.get());
    reader.SetParent(list.get());
    // Reading into an item the list already holds changes its text in place, with no second entry
    // for it.
    reader.ReadComponent(list->Items(1));
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"first", "again"}));

    // One read into the container for the first time is appended.
    auto* loose = new TTextItem(list.get());
    TStringStream more("object Three: TTextItem\n  Text = 'third'\nend\n");
    TReader next(&more);
    next.SetOwner(list.get());
    next.SetParent(list.get());
    next.ReadComponent(loose);
    EXPECT_EQ(Texts(), (std::vector<AnsiString>{"first", "again", "third"}));
}

} // namespace
