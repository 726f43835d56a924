/*
 * Publishes TOBLButton's drop-down properties for streaming and registers the class by name so
 * that form descriptions can create it.
 */
#include "obl/controls/buttons/OBLButton.h"

void TOBLButton::Publish(TClassBuilder<TOBLButton>& c)
{
    c.Property("DropDownMenu", &TOBLButton::DropDownMenu, &TOBLButton::SetDropDownMenu);
    // Reading checks the indent against MinCoordinate to MaxCoordinate; a value of 0 is not
    // written.
    c.Property("DropDownIndent", &TOBLButton::DropDownIndent, &TOBLButton::SetDropDownIndent)
        .Default(0)
        .ReadRange(MinCoordinate, MaxCoordinate);
    c.Property("DropDownRight", &TOBLButton::DropDownRight, &TOBLButton::SetDropDownRight).Default(false);
    c.Property("OnDropDown", &TOBLButton::OnDropDown, &TOBLButton::SetOnDropDown);
}

void OBLButtonInitialization()
{
    // The check on the name keeps a repeated initialization from registering the class a second
    // time.
    if (!GetClass(TOBLButton::StaticClassName)) RegisterClass(TOBLButton::StaticClass());
}
