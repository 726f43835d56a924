/*
 * Implements a growable bit array, a tree of owned components with two-way free-notification
 * links, and a collection of numbered items. A component registers itself with its owner on
 * construction; InsertComponent and RemoveComponent keep components_ and owner_ consistent and
 * broadcast opInsert or opRemove down the tree. Teardown first marks the subtree csDestroying,
 * then tells linked components, then frees the children and leaves the owner. Collection items
 * join and leave through SetCollection, which calls InsertItem and RemoveItem. Each change reaches
 * Update only while updateCount_ is zero, so BeginUpdate and EndUpdate calls must pair.
 */
#include "platform/classlib/Classes.h"

#include <algorithm>
#include <iterator>

// ---------------------------------------------------------------------------------------
// TBits

inline constexpr const char* SBitsIndexError = "Bits index out of range";

// Reading never grows the array: any index outside 0..Size()-1 throws, unlike SetBits.
bool TBits::Bits(int index) const
{
    if (index < 0 || index >= Size())
        throw EBitsError(SBitsIndexError);
    return bits_[static_cast<std::size_t>(index)];
}

void TBits::SetBits(int index, bool value)
{
    if (index < 0)
        throw EBitsError(SBitsIndexError);
    // Writing past the end grows the array to fit, e.g. Size 3 and SetBits(7, true) give size 8,
    // with bits 3..6 false.
    if (index >= Size())
        SetSize(index + 1);
    bits_[static_cast<std::size_t>(index)] = value;
}

void TBits::SetSize(int size)
{
    if (size < 0)
        throw EBitsError(SBitsIndexError);
    // New bits start false; shrinking drops the high bits.
    bits_.resize(static_cast<std::size_t>(size), false);
}

int TBits::OpenBit() const
{
    auto it = std::find(bits_.begin(), bits_.end(), false);
    // Returns the first clear bit, or Size() when all are set, e.g. 4 set bits give 4, the index
    // SetBits would grow to.
    return static_cast<int>(it - bits_.begin());
}

// ---------------------------------------------------------------------------------------
// TComponent

bool IsValidIdent(const AnsiString& ident)
{
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // AnsiString indexes from 1. Only ASCII letters and underscore may start the name and digits
    // may follow, so "a1" passes and "1a" or "" fails.
    if (ident.IsEmpty() || !alpha(ident[1]))
        return false;
    for (int i = 2; i <= ident.Length(); ++i)
        if (!alpha(ident[i]) && !(ident[i] >= '0' && ident[i] <= '9'))
            return false;
    return true;
}

void TComponent::Publish(TClassBuilder<TComponent>& c)
{
    c.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    c.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

TComponent::TComponent(TComponent* owner)
{
    // Registration goes through the owner, so name checks and the opInsert broadcast happen there.
    if (owner)
        owner->InsertComponent(this);
}

void TComponent::BeforeDestruction()
{
    // The subtree is flagged before any notification goes out, so components told of this one
    // already find csDestroying set on it and its children.
    Destroying();
    SendFreeNotifications();
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent::~TComponent()
{
    // Nothing left to do for a component ended by delete or Free (BeforeDestruction ran);
    // one that was not on the heap, a local or a member, gets the protocol here.
    Destroying();
    SendFreeNotifications();
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::SendFreeNotifications()
{
    // ForgetNotification drops the back-link before Notification runs. Looping until empty
    // tolerates a receiver changing this list.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        other->ForgetNotification(this);
        other->Notification(this, opRemove);
    }
}

void TComponent::Destroying()
{
    // The guard makes a second run, from the destructor after BeforeDestruction, do nothing.
    if (state_.Contains(csDestroying))
        return;
    state_.Include(csDestroying);
    for (TComponent* c : components_)
        c->Destroying();
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* child = components_.back();
        // A child with links goes through RemoveComponent so the owner broadcasts opRemove; others
        // are dropped quietly. Either way the child leaves components_ before Free, so the loop
        // ends.
        if (child->state_.Contains(csFreeNotification))
            RemoveComponent(child);
        else
            Detach(child);
        child->Free();
    }
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(SListIndexError, {index});
    return components_[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int index)
{
    int current = ComponentIndex();
    if (current < 0)
        return;
    auto& list = owner_->components_;
    // Out-of-range targets clamp, e.g. with 3 children SetComponentIndex(10) moves to 2.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current)
        return;
    // The target index applies to the list after removal: moving A of [A,B,C] to 2 gives [B,C,A].
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

TComponent* TComponent::FindComponent(const AnsiString& name) const
{
    // An empty name never matches, so unnamed components never clash.
    if (name.IsEmpty())
        return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name))
            return c;
    return nullptr;
}

void TComponent::ValidateRename(TComponent* component, const AnsiString& curName, const AnsiString& newName)
{
    // Checks only a component owned here whose name changes other than by letter case; with no
    // component nothing is checked.
    if (component && !SameText(curName, newName) && component->owner_ == this) {
        TComponent* taken = FindComponent(newName);
        if (taken && taken != component)
            throw EComponentError(SDuplicateName, {newName});
    }
}

void TComponent::SetName(const AnsiString& name)
{
    // Equal names are a no-op; an empty name is allowed and clears the name.
    if (name_ == name)
        return;
    if (!name.IsEmpty() && !IsValidIdent(name))
        throw EComponentError(SInvalidName, {name});
    if (owner_)
        owner_->ValidateRename(this, name_, name);
    else
        ValidateRename(nullptr, name_, name);
    name_ = name;
}

void TComponent::Attach(TComponent* component)
{
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::Detach(TComponent* component)
{
    // A component is attached once. Searched from the end, where components mostly leave
    // (the last made first), so that freeing many costs no more than making them.
    auto it = std::find(components_.rbegin(), components_.rend(), component);
    if (it != components_.rend())
        components_.erase(std::next(it).base());
    // owner_ is cleared even when the component was not in the list.
    component->owner_ = nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // A component moving from another owner first leaves it, with that owner's opRemove broadcast.
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    ValidateRename(component, AnsiString(), component->name_);
    Attach(component);
    if (state_.Contains(csDesigning))
        component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (component->owner_ != this)
        return;
    // The broadcast runs before Detach, so receivers still find the component owned here and in
    // components_.
    Notification(component, opRemove);
    Detach(component);
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // On removal, links in both directions are dropped so nothing later notifies the departing
    // component; the event then passes to every owned component, recursively.
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
    // Index-based: a component told of the change may change the list.
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->Notification(component, operation);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // Siblings under one owner are not linked, since the owner's broadcast reaches them. The
    // recursive call adds the reverse link, and the find check stops it recursing again.
    if (!owner_ || component->owner_ != owner_) {
        if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
            freeNotifies_.push_back(component);
            component->FreeNotification(this);
        }
    }
    state_.Include(csFreeNotification);
}

void TComponent::ForgetNotification(TComponent* component)
{
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component), freeNotifies_.end());
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    ForgetNotification(component);
    component->ForgetNotification(this);
}

void TComponent::SetDesigning(bool value, bool setChildren)
{
    if (value)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    if (setChildren)
        for (TComponent* c : components_)
            c->SetDesigning(value);
}

AnsiString TComponent::GetNamePath() { return name_; }

// Clears csLoading.
void TComponent::Loaded() { state_.Exclude(csLoading); }

// ---------------------------------------------------------------------------------------
// TCollectionItem

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* collection)
{
    // A move leaves the old collection before joining the new one; RemoveItem and InsertItem set
    // collection_.
    if (collection_ == collection)
        return;
    if (collection_)
        collection_->RemoveItem(this);
    if (collection)
        collection->InsertItem(this);
}

int TCollectionItem::Index() const { return collection_ ? collection_->items_.IndexOf(const_cast<TCollectionItem*>(this)) : -1; }

void TCollectionItem::SetIndex(int index)
{
    int current = Index();
    if (current >= 0 && current != index) {
        collection_->items_.Move(current, index);
        // Order changed, so the whole collection is reported (Update(nullptr)).
        Changed(true);
    }
}

void TCollectionItem::SetDisplayName(const AnsiString&) { Changed(false); }

void TCollectionItem::Changed(bool allItems)
{
    // Suppressed during BeginUpdate; the final EndUpdate reports once instead.
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() { return collection_; }

AnsiString TCollectionItem::GetNamePath()
{
    if (!collection_)
        return ClassName();
    // Gives e.g. the collection's path followed by "[2]".
    return collection_->GetNamePath() + "[" + IntToStr(Index()) + "]";
}

// ---------------------------------------------------------------------------------------
// TCollection

TCollection::TCollection(TClass itemClass) : itemClass_(itemClass) {}

TCollection::~TCollection()
{
    // With the count at 1, Clear's Begin/EndUpdate returns to 1, so no Update fires while the
    // collection is torn down.
    updateCount_ = 1;
    Clear();
}

TCollectionItem* TCollection::Add()
{
    // The collection hears of the new item once the item is whole: the constructor of its
    // class may still be setting up what an Update looks at.
    BeginUpdate();
    TObject* made = nullptr;
    try {
        made = itemClass_->Create(this);
    } catch (...) {
        EndUpdate();
        throw;
    }
    auto* item = dynamic_cast<TCollectionItem*>(made);
    // The item class's constructor must have joined this collection through SetCollection;
    // otherwise the object is freed and an error thrown.
    if (!item || item->collection_ != this) {
        FreeObject(made);
        EndUpdate();
        throw EInvalidOperation("Invalid collection item class " + itemClass_->ClassName());
    }
    // If this brings the count to zero, one Update(nullptr) reports the new item.
    EndUpdate();
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    TCollectionItem* item = Add();
    try {
        // Add appends at the end; a failing move frees the new item rather than leaving it
        // misplaced.
        item->SetIndex(index);
    } catch (...) {
        item->Free();
        throw;
    }
    return item;
}

void TCollection::Delete(int index) { Items(index)->Free(); }

void TCollection::Clear()
{
    if (items_.Count() == 0)
        return;
    BeginUpdate();
    while (items_.Count() > 0)
        static_cast<TCollectionItem*>(items_.Last())->Free();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    // IDs come from nextId_ and never repeat, so they stay stable when items are reordered.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ID() == id)
            return Items(i);
    return nullptr;
}

void TCollection::Assign(TPersistent* source)
{
    // Copies item by item under one update, so a single Update follows; other sources go to the
    // base Assign.
    if (auto* other = dynamic_cast<TCollection*>(source)) {
        BeginUpdate();
        try {
            Clear();
            for (int i = 0; i < other->Count(); ++i)
                Add()->Assign(other->Items(i));
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

void TCollection::EndUpdate()
{
    --updateCount_;
    Changed();
}

void TCollection::Changed()
{
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item)
{
    items_.Add(item);
    item->collection_ = this;
    // nextId_ only increases; Clear does not reset it.
    item->id_ = nextId_++;
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    items_.Remove(item);
    item->collection_ = nullptr;
    Changed();
}

AnsiString TCollection::GetNamePath()
{
    TPersistent* owner = GetOwner();
    if (!owner)
        return ClassName();
    AnsiString path = owner->GetNamePath();
    // An empty owner path is returned unchanged, without a property suffix.
    if (path.IsEmpty())
        return path;
    // Finds the owner's class property that returns this collection, giving the owner's path, a
    // dot and that property's name.
    for (PPropInfo p : GetPropList(owner->ClassType()))
        if (p->Kind() == tkClass && p->GetObject && p->GetObject(owner) == this)
            return path + "." + p->Name;
    return path;
}
