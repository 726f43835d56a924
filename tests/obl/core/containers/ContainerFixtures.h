// A small concrete list for the container tests: items carry one text payload, stored
// as a string8 after the item header.
#pragma once

#include "obl/core/formats/Oblstreamutils.h"
#include "obl/core/containers/oblcont.h"

#include <vector>

// A list item whose only payload is one text. Its static counters are shared by every instance,
// subclasses included. Tests therefore read a counter before an action and compare the difference
// after it, never its absolute value.
class TTextItem : public TOBLListItem {
    VENDARO_CLASS(TTextItem, TOBLListItem)
public:
    explicit TTextItem(TComponent* AOwner) : TOBLListItem(AOwner) {}
    ~TTextItem() override { ++Destroyed; }

    // Counts the notices the item is told, of any component.
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        ++Notices;
        inherited::Notification(AComponent, Operation);
    }

    // From another TTextItem, this copies the standard item fields through AssignStd and then the
    // text. Any other source is handed to the base class's Assign unchanged.
    void Assign(TPersistent* Source) override
    {
        auto* source = dynamic_cast<TTextItem*>(Source);
        if (!source) {
            inherited::Assign(Source);
            return;
        }
        AssignStd(source);
        text_ = source->text_;
    }
    // Empties the text and counts the call. Tests read Freed() to tell whether the container
    // dropped each item's data.
    void FreeData() override
    {
        text_ = AnsiString();
        ++freed_;
    }
    bool GetEmpty() override { return text_.IsEmpty(); }
    // Payload: a string8 text when bit 3 says there is one.
    BYTE WriteFlag() override { return inherited::WriteFlag() | (text_.IsEmpty() ? 0 : OBLIF_DATA); }
    // The text is written only when it is non-empty, which matches the OBLIF_DATA bit set by
    // WriteFlag. A reader learns whether a string follows only from that bit.
    void WriteData(TStream* Stream) override
    {
        WriteStd(Stream);
        if (!text_.IsEmpty())
            stWriteString(Stream, text_);
    }
    void ReadData(TStream* Stream) override
    {
        // Cleared first, so an item read without the data bit ends up empty rather than keeping
        // its earlier text.
        text_ = AnsiString();
        if (ReadStd(Stream) & OBLIF_DATA)
            stReadString(Stream, text_);
    }

    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& value) { text_ = value; }
    int Freed() const { return freed_; }

    // Registers Text and Ident as properties for form-description streaming, with 0 given as
    // Ident's default.
    static void Publish(TClassBuilder<TTextItem>& c)
    {
        c.Property("Text", &TTextItem::Text, &TTextItem::SetText);
        c.Property("Ident", &TTextItem::Ident, &TTextItem::SetIdent).Default(0);
    }

    static inline int Destroyed = 0;
    static inline int Notices = 0;

private:
    AnsiString text_;
    int freed_ = 0;
};

// A container whose Add(nullptr) makes TTextItem objects, with kind icStringList.
class TTextList : public TOBLCustomContainer {
    VENDARO_CLASS(TTextList, TOBLCustomContainer)
public:
    explicit TTextList(TComponent* AOwner) : TOBLCustomContainer(AOwner)
    {
        // Without an item class, Add(nullptr) has nothing to make. A bare TOBLCustomContainer
        // raises EAbstractError there instead.
        SetItemClass(TTextItem::StaticClass());
        SetKind(icStringList);
    }
    void UseKind(TOBLListItemClassType kind) { SetKind(kind); }
    static void Publish(TClassBuilder<TTextList>& c)
    {
        c.Property("Source", &TTextList::Source, &TTextList::SetSource).Default(sdComponent);
    }
    // The static_cast relies on every listed item being a TTextItem or a subclass of it, which
    // holds for the items these tests add.
    TTextItem* Items(int index) { return static_cast<TTextItem*>(GetItem(index)); }
    // Appends items of these texts.
    void AddTexts(std::initializer_list<const char*> texts)
    {
        // Add returns the new item's index, which Items uses to reach it. On a list of two, adding
        // {"a"} gives index 2 and sets its text.
        for (const char* text : texts)
            Items(Add(nullptr))->SetText(text);
    }
};

// Another list class, for assignments across classes.
class TOtherList : public TOBLCustomContainer {
    VENDARO_CLASS(TOtherList, TOBLCustomContainer)
public:
    // Same item class as TTextList but a different container class. Assign between the two raises
    // EConvertError in either direction.
    explicit TOtherList(TComponent* AOwner) : TOBLCustomContainer(AOwner) { SetItemClass(TTextItem::StaticClass()); }
};

// Records who called, in order.
class TCallLog : public TObject {
    VENDARO_CLASS(TCallLog, TObject)
public:
    TCallLog() = default;
    void First(TObject* sender) { calls.push_back({1, sender}); }
    void Second(TObject* sender) { calls.push_back({2, sender}); }
    void Third(TObject* sender) { calls.push_back({3, sender}); }
    // Counts the entries from one handler. For example, calls {1, 3, 1} give Count(1) == 2 and
    // Count(2) == 0.
    int Count(int who) const
    {
        int n = 0;
        for (const Call& c : calls)
            n += c.who == who;
        return n;
    }
    struct Call {
        int who;
        TObject* sender;
        // The defaulted equality compares both the handler number and the sender pointer, so tests
        // can compare whole call vectors.
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;
};
