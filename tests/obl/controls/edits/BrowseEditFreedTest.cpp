// A browse started with the button, and the edit, its dialog or the form that owns both
// freed by a handler at each step of the browse (the sanitizer build checks that nothing
// freed is touched again): the steps after it do not run, and nothing is freed twice.
#include "BrowseEditFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

enum class TFreed { Edit, Dialog, Form };
enum class TWhen { BeforeBrowse, Execute, InTheBrowser, Browse };

// Logs the edit's events into the fixture's log and frees what it is told at its step.
class TStepFreer : public TObject {
    VENDARO_CLASS(TStepFreer, TObject)
public:
    void Before(TObject*)
    {
        log->events.push_back("before");
        At(TWhen::BeforeBrowse);
    }
    void Browse(TObject* sender)
    {
        log->Browse(sender);
        At(TWhen::Browse);
    }
    void At(TWhen step)
    {
        if (step == when) free();
    }

    TBrowseLog* log = nullptr;
    TWhen when = TWhen::BeforeBrowse;
    std::function<void()> free;
};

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
        freer_.log = &log_;
        freer_.when = when;
        freer_.free = [this, freed] { FreeOne(freed); };
        edit_->SetOnBeforeBrowse(TNotifyEvent(&freer_, &TStepFreer::Before));
        edit_->SetOnBrowse(TNotifyEvent(&freer_, &TStepFreer::Browse));
        edit_->SetOnExecute(TOBLBrowseExecuteEvent(&log_, &TBrowseLog::Execute));
        log_.onExecute = [this](TOBLBrowseDlg* dialog) {
            dialog_ = dialog;
            freer_.At(TWhen::Execute);
        };
        UserSetFolderBrowseResponder([this](HWND) {
            log_.events.push_back("browser");
            freer_.At(TWhen::InTheBrowser);
            return std::optional<AnsiString>("C:\\Dati");
        });
        ClickButton();
    }

    TOBLBrowseDlg* dialog_ = nullptr;
    TStepFreer freer_;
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
    std::weak_ptr<const void> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!form_) {
            form_ = new TForm(nullptr);
            form_->SetBounds(20, 20, 300, 200);
            form_->Show();
        }
        // One browse edit at a time: the one of the case before goes, when it is still there.
        if (!previous.expired())
            delete edit_;
        edit_ = NewEdit(10, 70, 200);
        previous = edit_->Liveness();
        const int components = form_->ComponentCount();
        RunCase(c.freed, c.when);
        EXPECT_THAT(log_.events, ElementsAreArray(c.events));
        if (!form_)
            continue;
        // No dialog is left behind; a freed edit is gone from the form.
        EXPECT_EQ(form_->ComponentCount(), components - (c.freed == TFreed::Edit ? 1 : 0));
        if (c.freed == TFreed::Dialog) {
            EXPECT_EQ(edit_->Text().str(), "");
        }
        Pump();
    }
}

} // namespace
