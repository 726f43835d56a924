// Speed buttons through a form description and back: what differs from the defaults is
// written, nothing else, and a menu of the form is found again by name.
#include "ButtonScene.h"
#include "GraphicFixture.h"

#include "tests/support/FormText.h"

namespace {

// Each test streams the fixture's form, renamed Host here; the classes met while reading a
// description back are registered in SetUp, and only the speed button's registration is dropped
// again in TearDown, before the base fixture ends.
class StreamingTest : public GraphicFixture {
protected:
    void SetUp() override
    {
        GraphicFixture::SetUp();
        RegisterMenuClasses();
        RegisterClass(TForm::StaticClass());
        RegisterClass(TOBLSpeedButton::StaticClass());
        // The descriptions built by hand below begin with "object Host: TForm", the name given
        // here.
        form_->SetName("Host");
    }
    void TearDown() override
    {
        UnRegisterClass(TOBLSpeedButton::StaticClass());
        GraphicFixture::TearDown();
    }
};

TEST_F(StreamingTest, ADefaultSpeedButtonWritesOnlyItsBounds)
{
    auto* b = Add<TOBLSpeedButton>(8, 9);
    b->SetName("Plain");
    const std::string text = ObjectText(WriteFormText(form_), "Plain");
    ASSERT_FALSE(text.empty());
    const std::vector<std::string> lines = {"object Plain: TOBLSpeedButton", "Left = 8", "Top = 9", "Width = 23",
                                            "Height = 22"};
    // Counting newline characters gives the line count less one: the five expected lines allow
    // exactly four newlines, so any further written property makes count + 1 exceed five.
    std::size_t count = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ++count;
    EXPECT_EQ(count + 1, lines.size()) << text;
    for (const std::string& line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(StreamingTest, SettingsAndTheMenuComeBack)
{
    auto* menu = new TPopupMenu(form_);
    menu->SetName("Menu1");
    auto* b = Add<TOBLSpeedButton>(8, 9);
    b->SetName("Tool");
    b->SetStyle(ubsFlat);
    b->SetGroupIndex(4);
    b->SetAllowAllUp(true);
    b->SetPressed(true);
    b->SetDropDown(menu);
    b->SetDropDownCombo(true);
    b->SetDropDownIndent(3);
    b->SetRepeatedClick(true);
    b->SetEnterColor(clRed);
    b->SetCaption("Vai");
    TBitmap glyph;
    SmallGlyph(&glyph);
    b->SetGlyph(&glyph);
    b->FontFX()->SetAngle(90);
    const std::string text = WriteFormText(form_);
    EXPECT_NE(ObjectText(text, "Tool").find("Style = ubsFlat"), std::string::npos) << text;
    EXPECT_NE(ObjectText(text, "Tool").find("DropDownMenu = Menu1"), std::string::npos) << text;

    // The live form gives up the name Host before the text, whose form is also called Host, is
    // read into a second form.
    form_->SetName("Old");
    TOwned<TComponent> copy(ReadFormText(text));
    auto* read = dynamic_cast<TOBLSpeedButton*>(copy->FindComponent("Tool"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Style(), ubsFlat);
    EXPECT_EQ(read->GroupIndex(), 4);
    EXPECT_TRUE(read->AllowAllUp());
    EXPECT_TRUE(read->Pressed());
    // The link must resolve to the copy's own Menu1, not to the menu on the original form.
    EXPECT_EQ(read->DropDownMenu(), copy->FindComponent("Menu1"));
    EXPECT_TRUE(read->DropDownCombo());
    // ComboArrow and Width are checked only on the copy; an equal width to the original shows that
    // the arrow's width was not added again on load.
    EXPECT_TRUE(read->ComboArrow()) << "worked out again once loaded";
    EXPECT_EQ(read->Width(), b->Width()) << "loading does not widen it twice";
    EXPECT_EQ(read->DropDownIndent(), 3);
    EXPECT_TRUE(read->RepeatedClick());
    EXPECT_EQ(read->EnterColor(), clRed);
    EXPECT_EQ(read->Caption(), "Vai");
    EXPECT_EQ(read->Glyph()->Width(), 10);
    EXPECT_EQ(read->FontFX()->Angle(), 90);
}

// A description giving the arrow width or the menu indent outside the coordinate space is
// refused with the property's name; nothing of the button is made from it.
TEST_F(StreamingTest, AnArrowWidthOrIndentOutOfRangeIsRefused)
{
    // Each property is tried with both extremes of a 32-bit int and with 134217728, six
    // descriptions in all, each under its own trace.
    for (const char* property : {"DropDownComboWidth", "DropDownIndent"})
        for (const char* value : {"2147483647", "-2147483648", "134217728"}) {
            SCOPED_TRACE(std::string(property) + " = " + value);
            const std::string text = std::string("object Host: TForm\n  object Tool: TOBLSpeedButton\n") +
                                     "    DropDownCombo = True\n    " + property + " = " + value +
                                     "\n  end\nend\n";
            form_->SetName("Old");
            try {
                TOwned<TComponent> copy(ReadFormText(text));
                // Reaching this line means the description was read without an exception, which
                // fails the case.
                ADD_FAILURE() << "read";
            } catch (const Exception& e) {
                // An Exception passes only if its message names the property that was out of
                // range; other exception types are not caught here.
                EXPECT_NE(e.Message().str().find(property), std::string::npos) << e.Message().str();
            }
        }
}

} // namespace
