#include "obl/controls/edits/OBLCustomBrowseEdit.h"

#include <memory>

TOBLCustomBrowseEdit::TOBLCustomBrowseEdit(TComponent* AOwner) : TOBLCustomEdit(AOwner)
{
    TOBLSpecialButton* button = CustomButtons()->Add();
    SetCustomButtonWidth(18);
    button->SetOnClick(TOBLOnCustomBtnClick(this, &TOBLCustomBrowseEdit::DoOnBrowseClick));
}

void TOBLCustomBrowseEdit::Publish(TClassBuilder<TOBLCustomBrowseEdit>& c)
{
    using C = TOBLCustomBrowseEdit;
    c.Redeclare("OnChange");
    c.Property("OnBeforeBrowse", &C::OnBeforeBrowse, &C::SetOnBeforeBrowse);
    c.Property("OnBrowse", &C::OnBrowse, &C::SetOnBrowse);
}

// Each step may free the edit (a handler, or one the browser's modal loop runs): what
// follows a step runs only while the edit lives.
void TOBLCustomBrowseEdit::DoOnBrowseClick(TObject* Sender, int Index)
{
    const std::weak_ptr<const void> alive = Liveness();
    if (Assigned(onBeforeBrowse_)) onBeforeBrowse_(this);
    if (alive.expired()) return;
    DoBrowse();
    if (alive.expired()) return;
    if (Assigned(onBrowse_)) onBrowse_(this);
}
