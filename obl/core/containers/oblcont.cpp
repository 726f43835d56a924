#include "obl/core/containers/oblcont.h"

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------------------------------
// TOBLChangeLink

TOBLChangeLink::~TOBLChangeLink()
{
    std::vector<TOBLBaseContainer*> containers = registrations_;
    for (TOBLBaseContainer* container : containers)
        container->UnRegisterChanges(this);
}

void TOBLChangeLink::Change() { onChange_(sender_); }

void TOBLChangeLink::Joined(TOBLBaseContainer* container)
{
    registrations_.push_back(container);
    sender_ = container;
}

void TOBLChangeLink::Left(TOBLBaseContainer* container)
{
    auto it = std::find(registrations_.begin(), registrations_.end(), container);
    if (it != registrations_.end())
        registrations_.erase(it);
    sender_ = registrations_.empty() ? nullptr : registrations_.back();
}

// ---------------------------------------------------------------------------------------
// TOBLBaseContainer

TOBLBaseContainer::TOBLBaseContainer(TComponent* AOwner) : TOBLCustomComponent(AOwner), links_(new TList)
{
    TComponentStyle style = ComponentStyle();
    style.Exclude(csInheritable);
    SetComponentStyle(style);
}

TOBLBaseContainer::~TOBLBaseContainer()
{
    while (links_->Count() > 0)
        UnRegisterChanges(Links(links_->Count() - 1));
    links_.reset();
}

void TOBLBaseContainer::RegisterChanges(TOBLChangeLink* Link)
{
    Link->Joined(this);
    links_->Add(Link);
}

void TOBLBaseContainer::UnRegisterChanges(TOBLChangeLink* Link)
{
    if (!links_)
        return;
    int index = links_->IndexOf(Link);
    if (index < 0)
        return;
    links_->Delete(index);
    Link->Left(this);
}

void TOBLBaseContainer::Change()
{
    // The links registered when the change starts are told, each while it is still
    // registered: a link may leave, or be freed, while another one is told.
    std::vector<TOBLChangeLink*> links;
    for (int i = 0; i < links_->Count(); ++i)
        links.push_back(Links(i));
    for (TOBLChangeLink* link : links)
        if (links_->IndexOf(link) >= 0)
            link->Change();
    inherited::Change();
}

// ---------------------------------------------------------------------------------------
// TOBLListItem

TOBLListItem::TOBLListItem(TComponent* AOwner) : TOBLCustomComponent(AOwner) {}

// An own item let go of by a clearing container tells it nothing else when it goes.
TOBLListItem::~TOBLListItem()
{
    if (clearedBy_)
        clearedBy_->ClearedItemGone(this);
}

BYTE TOBLListItem::WriteFlag()
{
    BYTE flags = 0;
    if (compressed_)
        flags |= 0x01;
    if (!description_.IsEmpty())
        flags |= 0x02;
    if (ident_ != 0)
        flags |= 0x04;
    return flags;
}

void TOBLListItem::Change()
{
    inherited::Change();
    if (auto* container = dynamic_cast<TOBLCustomContainer*>(Owner()))
        container->Update(this);
}

void TOBLListItem::ReadState(TReader* Reader)
{
    inherited::ReadState(Reader);
    // An item read into a container that already lists it (a description read again
    // into the same components) keeps its one place.
    auto* container = dynamic_cast<TOBLCustomContainer*>(Reader->Parent());
    if (container && container->IndexOf(this) < 0)
        container->Add(this);
}

int TOBLListItem::GetIndex() const
{
    auto* container = dynamic_cast<TOBLCustomContainer*>(Owner());
    return container ? container->IndexOf(const_cast<TOBLListItem*>(this)) : -1;
}

void TOBLListItem::AssignStd(TOBLListItem* Source)
{
    compressed_ = Source->compressed_;
    description_ = Source->description_;
    ident_ = Source->ident_;
}

// ---------------------------------------------------------------------------------------
// TOBLCustomContainer

TOBLCustomContainer::TOBLCustomContainer(TComponent* AOwner) : TOBLBaseContainer(AOwner) {}

// The list only orders the items; they die with the component, after the links are gone.
TOBLCustomContainer::~TOBLCustomContainer() { items_.Clear(); }

TOBLListItem* TOBLCustomContainer::GetItem(int Index) { return static_cast<TOBLListItem*>(items_.Items(Index)); }

TOBLListItem* TOBLCustomContainer::GetItemByName(const AnsiString& Name)
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetItem(i)->Description() == Name)
            return GetItem(i);
    return nullptr;
}

int TOBLCustomContainer::IndexOf(TOBLListItem* Item) const { return items_.IndexOf(Item); }

TOBLListItem* TOBLCustomContainer::CreateItem()
{
    if (!itemClass_ || !itemClass_->InheritsFrom(TOBLListItem::StaticClass()))
        throw EAbstractError(ClassName() + " has no item class");
    makingItem_ = true;
    struct Made {
        bool& making;
        ~Made() { making = false; }
    } made{makingItem_};
    return static_cast<TOBLListItem*>(itemClass_->Create(this));
}

// An item owned elsewhere must still leave the list when it is freed.
void TOBLCustomContainer::Track(TOBLListItem* Item)
{
    if (Item->Owner() != this)
        Item->FreeNotification(this);
}

int TOBLCustomContainer::Add(TOBLListItem* Item)
{
    if (Item)
        Track(Item);
    else
        Item = CreateItem();
    int index = items_.Add(Item);
    Change();
    return index;
}

void TOBLCustomContainer::Insert(int Index, TOBLListItem* Item)
{
    // Checked first, so that a bad index creates no item.
    if (Index < 0 || Index > items_.Count())
        throw EListError(SListIndexError, {Index});
    if (Item)
        Track(Item);
    else
        Item = CreateItem();
    items_.Insert(Index, Item);
    Change();
}

void TOBLCustomContainer::AddList(TOBLCustomContainer* Source)
{
    int count = Source->GetCount();
    for (int i = 0; i < count; ++i) {
        TOBLListItem* item = CreateItem();
        items_.Add(item);
        item->Assign(Source->GetItem(i));
    }
    Change();
}

void TOBLCustomContainer::Delete(int Index)
{
    TOBLListItem* item = GetItem(Index);
    items_.Delete(Index);
    item->Free();
    Change();
}

void TOBLCustomContainer::Clear()
{
    // The items leave the list first, so that their removal notices have nothing to look
    // through. Meanwhile each knows its slot among those to free, and the notice of one
    // that goes by itself (freed with another) empties its slot; an item listed twice
    // keeps one slot only. The container lets go of its own items from the last to the
    // first, each leaving the end of its components, then frees every item in the list's
    // order (mostly the order they were made in, which the memory allocator prefers): two
    // passes over the items, whatever their number.
    std::vector<TOBLListItem*> items(static_cast<std::size_t>(items_.Count()));
    clearing_ = &items;
    struct Cleared {
        std::vector<TOBLListItem*>*& clearing;
        ~Cleared() { clearing = nullptr; }
    } cleared{clearing_};
    for (int i = items_.Count() - 1; i >= 0; --i) {
        TOBLListItem* item = GetItem(i);
        if (item->clearSlot_ >= 0)
            continue;
        if (item->Owner() == this)
            RemoveComponent(item);
        item->clearSlot_ = i;
        item->clearedBy_ = this;
        items[static_cast<std::size_t>(i)] = item;
    }
    items_.Clear();
    for (TOBLListItem*& slot : items)
        if (TOBLListItem* item = std::exchange(slot, nullptr))
            item->Free();
    Change();
}

void TOBLCustomContainer::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    items_.Move(CurIndex, NewIndex);
    Change();
}

void TOBLCustomContainer::Update(TOBLListItem* Item) { OnChange()(Item); }

void TOBLCustomContainer::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TOBLCustomContainer*>(Source);
    if (!source || !source->InheritsFrom(ClassType())) {
        inherited::Assign(Source);
        return;
    }
    // Clearing first would lose the very items to be copied.
    if (source == this)
        return;
    BeginUpdate();
    try {
        Clear();
        defaultCompressed_ = source->defaultCompressed_;
        AddList(source);
    } catch (...) {
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

void TOBLCustomContainer::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    for (int i = 0; i < items_.Count(); ++i)
        Proc(GetItem(i));
}

void TOBLCustomContainer::Notification(TComponent* AComponent, TOperation Operation)
{
    if (OwnItemNotice(AComponent, Operation)) {
        if (Operation == opRemove)
            RemoveFreeNotification(AComponent);
    } else {
        inherited::Notification(AComponent, Operation);
    }
    if (Operation != opRemove)
        return;
    if (clearing_) {
        if (auto* item = dynamic_cast<TOBLListItem*>(AComponent))
            ClearedItemGone(item);
        return;
    }
    for (int index = items_.IndexOf(AComponent); index >= 0; index = items_.IndexOf(AComponent))
        items_.Delete(index);
}

void TOBLCustomContainer::ClearedItemGone(TOBLListItem* Item)
{
    const auto slot = static_cast<std::size_t>(Item->clearSlot_);
    if (clearing_ && slot < clearing_->size() && (*clearing_)[slot] == Item)
        (*clearing_)[slot] = nullptr;
}

// Items look at no other component, so the coming and going of one of the container's own
// items is not passed on to every item it holds (a walk that would make filling and
// emptying a list cost the square of its length).
bool TOBLCustomContainer::OwnItemNotice(TComponent* AComponent, TOperation Operation) const
{
    if (Operation == opInsert)
        return makingItem_;
    return AComponent && AComponent->Owner() == this && dynamic_cast<TOBLListItem*>(AComponent);
}

void TOBLCustomContainer::SetSource(TOBLContainerSource Value)
{
    if (source_ == Value)
        return;
    FreeSourcedData();
    source_ = Value;
    Change();
}

void TOBLCustomContainer::SetFileName(const AnsiString& Value)
{
    if (fileName_ == Value)
        return;
    // Data of the component's own is no fetched copy: it stays.
    if (source_ != sdComponent)
        FreeSourcedData();
    fileName_ = Value;
    Change();
}

// Unless loading, every item drops its data, so that it is fetched again from where the
// container now points.
void TOBLCustomContainer::FreeSourcedData()
{
    if (ComponentState().Contains(csLoading))
        return;
    for (int i = 0; i < items_.Count(); ++i)
        GetItem(i)->FreeData();
}

void TOBLCustomContainer::SetPrefix(TOBLPathPrefix Value)
{
    if (prefix_ == Value)
        return;
    prefix_ = Value;
    Change();
}

void TOBLCustomContainer::Publish(TClassBuilder<TOBLCustomContainer>& c)
{
    c.Property("About", &TOBLCustomContainer::About, &TOBLCustomContainer::SetAbout);
}
