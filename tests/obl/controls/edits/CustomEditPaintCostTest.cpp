// The single-line edit's line costs what the edit shows: a 64 KB line drawn with each 3D
// style of Font3D, the outline among them (which strokes the letters' path), and a line in
// a tall font, each paint at once.
#include "CustomEditFixture.h"

#include <chrono>
#include <string>

namespace {

class CustomEditPaintCostTest : public CustomEditFixture {};

TEST_F(CustomEditPaintCostTest, ALongOrTallLineCostsWhatTheEditShows)
{
    struct Case {
        const char* name;
        TOBLThreeDStyle style;
        int height;
        std::size_t length;
        bool inked;  // the edit's rows show ink (a tall font's rows show the room above its letters)
    };
    const Case cases[] = {
        {"64 KB outline", tdOutline, -11, 65536, true},     {"64 KB raised shadow", tdRaisedShadow, -11, 65536, true},
        {"64 KB extruded", tdExtrudeEnh, -11, 65536, true}, {"tall outline", tdOutline, -20000, 2, false},
        {"tall shadow", tdShadow, 30000, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOBLCustomEdit* edit = NewEdit(10, 10, "", 200);
        edit->Font3D()->SetDepth(1, 3);
        edit->Font3D()->SetStyle(c.style);
        edit->Font()->SetName("Arial");
        edit->Font()->SetHeight(c.height);
        edit->SetText(AnsiString(std::string(c.length, 'W')));
        Pump();
        const auto start = std::chrono::steady_clock::now();
        edit->Invalidate();
        form_->Update();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
        bool inked = false;
        for (int y = 0; y < edit->ClientHeight(); ++y)
            for (int x = 0; x < edit->ClientWidth(); ++x)
                inked = inked || PixelOf(edit, x, y) == Rgb(edit->Font()->Color());
        EXPECT_EQ(inked, c.inked);
        edit->Free();
    }
}

} // namespace
