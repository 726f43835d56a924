/*
 * Keeps a collection of special buttons, each item owning a TOBLSpeedButton made on the
 * collection's owner control, with its caption, hint, glyph, font and other settings copied onto
 * it. Making and Made bracket each item's construction so that Update waits until every item has
 * its button. A watch component clears an item's btn_ when the owner control frees the button
 * first. A click runs the item's OnClick and then the host's SpecialButtonClicked. A change
 * renumbers the button tags and, with notifyOwner_ set, calls the host's SpecialButtonsChanged.
 */
#include "obl/controls/graphic/oblsbtn.h"

#include <functional>
#include <memory>

namespace {

// Tells its item when the button goes first: the owner control frees the components it
// owns, and the item must not free the button a second time.
class TOBLSpecialButtonWatch : public TComponent {
    VENDARO_CLASS(TOBLSpecialButtonWatch, TComponent)
public:
    // Made with no owner, so only the item's watch_ frees it.
    TOBLSpecialButtonWatch(TComponent* Btn, std::function<void()> Freed)
        : TComponent(nullptr), btn_(Btn), freed_(std::move(Freed))
    {
        Btn->FreeNotification(this);
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // btn_ is cleared before freed_ runs, so the watch never refers to a freed button.
        if (Operation == opRemove && AComponent == btn_) {
            btn_ = nullptr;
            freed_();
        }
    }

private:
    TComponent* btn_;
    std::function<void()> freed_;
};

TWinControl* OwnerOf(TCollection* Collection)
{
    auto* buttons = dynamic_cast<TOBLSpecialButtons*>(Collection);
    // Null for any other collection type; the button is then made with no owner or parent.
    return buttons ? buttons->OwnerControl() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TOBLSpecialButton

TOBLSpecialButton::TOBLSpecialButton(TCollection* Collection)
try : TCollectionItem(TOBLSpecialButtons::Making(Collection, this)), glyph_(new TBitmap),
      layout_(new TOBLButtonLayout), font_(new TFont), fontFX_(new TOBLFxCaption)
{
    // One handler serves all four sub-objects; GetChange tells a font change apart by its Sender.
    const TNotifyEvent change(this, &TOBLSpecialButton::GetChange);
    glyph_->SetOnChange(change);
    layout_->SetOnChange(change);
    font_->SetOnChange(change);
    fontFX_->SetOnChange(change);

    TWinControl* owner = OwnerOf(Collection);
    // The owner control owns the button and may free it before the item does, which is what the
    // watch is there to catch.
    btn_ = new TOBLSpeedButton(owner);
    watch_.reset(new TOBLSpecialButtonWatch(btn_, [this] { btn_ = nullptr; }));
    btn_->SetParent(owner);
    btn_->SetOnClick(TNotifyEvent(this, &TOBLSpecialButton::DoOnClick));
    btn_->SetEnabled(true);
    btn_->SetColor(clBtnFace);
    btn_->SetCursor(crArrow);
    // The tag holds the item's index; RenumberTags keeps it current.
    btn_->SetTag(Index());
    // However the item is made, its collection hears of it once it is whole.
    if (TOBLSpecialButtons::Made(Collection, this))
        Changed(true);
} catch (...) {
    // Clears the item from making_ even when construction throws, so Update is not held back for
    // good. The catch block of a constructor rethrows when it ends.
    TOBLSpecialButtons::Made(Collection, this);
}

TOBLSpecialButton::~TOBLSpecialButton()
{
    // Handlers are cleared first, so freeing the sub-objects reports nothing to a half-destroyed
    // item.
    glyph_->SetOnChange(TNotifyEvent());
    layout_->SetOnChange(TNotifyEvent());
    font_->SetOnChange(TNotifyEvent());
    fontFX_->SetOnChange(TNotifyEvent());
    fontFX_.reset();
    font_.reset();
    layout_.reset();
    // btn_ is null here if the owner control already freed the button.
    if (btn_) {
        btn_->SetOnClick(TNotifyEvent());
        FreeObject(btn_);
    }
    watch_.reset();
    glyph_.reset();
}

void TOBLSpecialButton::SetString(int Index, const AnsiString& S)
{
    // Index 0 sets the caption; any other value sets the hint.
    if (Index == 0) {
        caption_ = S;
        if (btn_)
            btn_->SetCaption(S);
    } else {
        hint_ = S;
        if (btn_)
            btn_->SetHint(S);
    }
}

void TOBLSpecialButton::SetGlyph(TBitmap* B)
{
    glyph_->Assign(B);
    if (btn_)
        btn_->SetGlyph(glyph_.get());
}

void TOBLSpecialButton::SetBtn(TOBLSpeedButton* B)
{
    // Copies B's settings into the existing button; the button pointer itself stays the same.
    if (btn_)
        btn_->Assign(B);
}

void TOBLSpecialButton::SetEnabled(bool Value)
{
    enabled_ = Value;
    if (btn_)
        btn_->SetEnabled(Value);
}

void TOBLSpecialButton::SetCursor(TCursor Value)
{
    cursor_ = Value;
    if (btn_)
        btn_->SetCursor(Value);
}

void TOBLSpecialButton::SetInteger(int Value)
{
    groupIndex_ = Value;
    if (btn_)
        btn_->SetGroupIndex(Value);
}

// Read from the button while it exists, since setting the button's font clears its ParentFont.
bool TOBLSpecialButton::GetParentFont() const { return btn_ ? btn_->ParentFont() : parentFont_; }

void TOBLSpecialButton::SetParentFont(bool Value)
{
    parentFont_ = Value;
    if (btn_)
        btn_->SetParentFont(Value);
}

void TOBLSpecialButton::GetChange(TObject* Sender)
{
    if (btn_) {
        btn_->SetGlyph(glyph_.get());
        btn_->SetButtonLayout(layout_.get());
        btn_->SetFontFX(fontFX_.get());
        // Setting the button's font clears its ParentFont: only a change of the font
        // itself may do that, not one of the glyph, layout or caption effect.
        if (Sender == font_.get())
            btn_->Font()->Assign(font_.get());
    }
    // Sends this item's change to the collection's Update.
    Changed(false);
}

void TOBLSpecialButton::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TOBLSpecialButton*>(Source);
    if (!source) {
        inherited::Assign(Source);
        return;
    }
    // Each value goes through its setter, so the button is updated too.
    SetCaption(source->Caption());
    SetHint(source->Hint());
    SetGlyph(source->Glyph());
    SetEnabled(source->Enabled());
    SetCursor(source->Cursor());
    SetInteger(source->GroupIndex());
    SetLayout(source->Layout());
    SetFont(source->Font());
    SetFontFX(source->FontFX());
    SetParentFont(source->GetParentFont());
    SetOnClick(source->OnClick());
}

void TOBLSpecialButton::DoOnClick(TObject* Sender)
{
    // The index is taken before the handler runs, because the item may not survive the call.
    const int index = Index();
    // The handler may free this item, with the control that holds its collection; the
    // watch goes with the item.
    const std::weak_ptr<const void> alive = watch_->Liveness();
    if (Assigned(onClick_))
        onClick_(this, index);
    if (alive.expired())
        return;
    if (auto* host = dynamic_cast<TOBLSpecialButtonsHost*>(OwnerOf(Collection())))
        host->SpecialButtonClicked(btn_, index);
}

void TOBLSpecialButton::Publish(TClassBuilder<TOBLSpecialButton>& c)
{
    using C = TOBLSpecialButton;
    c.Property("Caption", &C::Caption, &C::SetCaption);
    c.Property("Cursor", &C::Cursor, &C::SetCursor).Default(crArrow);
    c.Property("Hint", &C::Hint, &C::SetHint);
    c.Property("Glyph", &C::Glyph, &C::SetGlyph);
    c.Property("Enabled", &C::Enabled, &C::SetEnabled).Default(true);
    c.Property("Layout", &C::Layout, &C::SetLayout);
    c.Property("ParentFont", &C::GetParentFont, &C::SetParentFont).Default(true);
    // A button that takes its owner's font stores none: read back, the font would end it.
    c.Property("Font", &C::Font, &C::SetFont).Stored(&C::IsFontStored);
    c.Property("FontFX", &C::FontFX, &C::SetFontFX);
    c.Property("GroupIndex", &C::GroupIndex, &C::SetInteger).Default(0);
    // Both come from the collection and are not written.
    c.Property("Index", &C::GetIndexValue, &C::SetIndexValue).Stored(false);
    c.Property("DisplayName", &C::GetDisplayNameValue, &C::SetDisplayName).Stored(false);
    c.Property("OnClick", &C::OnClick, &C::SetOnClick);
}

// ---------------------------------------------------------------------------------------
// TOBLSpecialButtons

TOBLSpecialButtons::TOBLSpecialButtons(TWinControl* Owner, bool NotifyOwner)
    : TCollection(TOBLSpecialButton::StaticClass()), owner_(Owner), notifyOwner_(NotifyOwner)
{
}

TOBLSpecialButtons::~TOBLSpecialButtons()
{
    owner_ = nullptr;
}

TPersistent* TOBLSpecialButtons::GetOwner() { return owner_; }

// Records the item before TCollectionItem's constructor runs and returns Collection so it can be
// passed straight through. Any other collection type is passed through without a record.
TCollection* TOBLSpecialButtons::Making(TCollection* Collection, const void* Item)
{
    if (auto* buttons = dynamic_cast<TOBLSpecialButtons*>(Collection))
        buttons->making_.insert(Item);
    return Collection;
}

// The constructor calls Changed(true) only when this returns true.
bool TOBLSpecialButtons::Made(TCollection* Collection, const void* Item)
{
    auto* buttons = dynamic_cast<TOBLSpecialButtons*>(Collection);
    if (buttons)
        buttons->making_.erase(Item);
    return buttons != nullptr;
}

void TOBLSpecialButtons::Update(TCollectionItem* Item)
{
    // An item still being made has no button yet (items are known by their address).
    for (int i = 0; i < Count(); ++i)
        if (making_.contains(static_cast<const void*>(Items(i))))
            return;
    RenumberTags();
    if (!notifyOwner_)
        return;
    if (auto* host = dynamic_cast<TOBLSpecialButtonsHost*>(owner_))
        host->SpecialButtonsChanged();
}

void TOBLSpecialButtons::RenumberTags()
{
    // The tag is the item's position; items with no button are skipped.
    for (int i = 0; i < Count(); ++i)
        if (TOBLSpeedButton* btn = GetItem(i)->Btn())
            btn->SetTag(i);
}
