// A browse started with the button, and the edit, its dialog or the form that owns both
// freed by a handler at each step of the browse (the sanitizer build checks that nothing
// freed is touched again): the steps after it do not run, and nothing is freed twice.
#include "BrowseEditFixture.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

enum class TFreed { Edit, Dialog, Form };
enum class TWhen { BeforeBrowse, Execute, InTheBrowser, Browse };

class BrowseEditFreedTest : public BrowseEditFixture {
protected:
    void FreeOne(TFreed freed)
    {
        switch (freed) {
        case TFreed::Edit: edit_->Free(); break;
        case TFreed::Dialog: dialog_->Free(); break;
        case TFreed::Form: FreeAndNil(form_); break;
        }
    }

    void RunCase(TFreed freed, TWhen when)
    {
        log_.events.clear();
        edit_->SetOnBeforeBrowse(TNotifyEvent(this, &BrowseEditFreedTest::Before));
        log_.onExecute = [this](TOBLBrowseDlg* dialog) {
            dialog_ = dialog;
            if (when_ == TWhen::Execute) FreeOne(freed_);
        };
        freed_ = freed;
        when_ = when;
        UserSetFolderBrowseResponder([this](HWND) {
            log_.events.push_back("browser");
            if (when_ == TWhen::InTheBrowser) FreeOne(freed_);
            return std::optional<AnsiString>("C:\\Dati");
        });
        edit_->SetOnBrowse(TNotifyEvent(this, &BrowseEditFreedTest::Browse));
        ClickButton();
    }

    void Before(TObject*)
    {
        log_.events.push_back("before");
        if (when_ == TWhen::BeforeBrowse) FreeOne(freed_);
    }
    void Browse(TObject* sender)
    {
        log_.Browse(sender);
        if (when_ == TWhen::Browse) FreeOne(freed_);
    }

    TOBLBrowseDlg* dialog_ = nullptr;
    TFreed freed_ = TFreed::Edit;
    TWhen when_ = TWhen::BeforeBrowse;
};

TEST_F(BrowseEditFreedTest, EachStepMayFreeTheEditItsDialogOrTheirForm)
{
    struct Case {
        const char* name;
        TFreed freed;
        TWhen when;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"edit before browsing", TFreed::Edit, TWhen::BeforeBrowse, {"before"}},
        {"form before browsing", TFreed::Form, TWhen::BeforeBrowse, {"before"}},
        {"edit on execute", TFreed::Edit, TWhen::Execute, {"before", "execute"}},
        {"dialog on execute", TFreed::Dialog, TWhen::Execute, {"before", "execute", "browse:"}},
        {"form on execute", TFreed::Form, TWhen::Execute, {"before", "execute"}},
        {"edit in the browser", TFreed::Edit, TWhen::InTheBrowser, {"before", "execute", "browser"}},
        {"dialog in the browser", TFreed::Dialog, TWhen::InTheBrowser, {"before", "execute", "browser", "browse:"}},
        {"form in the browser", TFreed::Form, TWhen::InTheBrowser, {"before", "execute", "browser"}},
        {"edit after browsing", TFreed::Edit, TWhen::Browse, {"before", "execute", "browser", "browse:C:\\Dati"}},
        {"form after browsing", TFreed::Form, TWhen::Browse, {"before", "execute", "browser", "browse:C:\\Dati"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!form_) {
            form_ = new TForm(nullptr);
            form_->SetBounds(20, 20, 300, 200);
            form_->Show();
        }
        edit_ = NewEdit(10, 70, 200);
        const int components = form_->ComponentCount();
        RunCase(c.freed, c.when);
        EXPECT_THAT(log_.events, ElementsAreArray(c.events));
        if (!form_)
            continue;
        // No dialog is left behind; a freed edit is gone from the form.
        EXPECT_EQ(form_->ComponentCount(), components - (c.freed == TFreed::Edit ? 1 : 0));
        if (c.freed == TFreed::Dialog)
            EXPECT_EQ(edit_->Text().str(), "");
        Pump();
    }
}

} // namespace
