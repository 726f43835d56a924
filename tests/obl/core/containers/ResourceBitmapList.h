// A bitmap list that fetches its entries from the program's bitmap resources when they are
// first asked for: entry i is the picture of the i-th colour inside a one-pixel white frame
// (its see-through colour), registered under the numeric identifier FirstIdent + i (a range
// of its own per test, as resources stay registered).
#pragma once

#include "obl/core/containers/oblcont.h"
#include "platform/win/kernel/Resources.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

inline TOBLBitmapList* NewResourceBitmapList(TComponent* Owner, int FirstIdent, std::initializer_list<TColor> Colors,
                                             int Width, int Height)
{
    auto* list = new TOBLBitmapList(Owner);
    list->SetSource(sdAppResource);
    int ident = FirstIdent;
    for (TColor color : Colors) {
        TBitmap picture;
        picture.SetPixelFormat(pf24bit);
        picture.SetSize(Width, Height);
        picture.Canvas()->Brush()->SetColor(clWhite);
        picture.Canvas()->FillRect(Rect(0, 0, Width, Height));
        picture.Canvas()->Brush()->SetColor(color);
        picture.Canvas()->FillRect(Rect(1, 1, Width - 1, Height - 1));
        TMemoryStream file;
        picture.SaveToStream(&file);
        const auto* bytes = static_cast<const BYTE*>(file.Memory());
        EXPECT_TRUE(RegisterBitmapFileResource(nullptr, MAKEINTRESOURCEA(ident),
                                               std::vector<BYTE>(bytes, bytes + file.Size())));
        list->Items(list->Add(nullptr))->SetIdent(static_cast<WORD>(ident++));
    }
    return list;
}
