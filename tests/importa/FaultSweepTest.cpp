// Faults injected into the file layer under the target tables: for an import of the
// sample data (each category, and all at once), the Nth operation on the target's files that
// can fail (an open, a write, a truncation, a sync, a delete, a lock refused as busy)
// fails, for every N of the run. After each run: a failure is said (the error box, the
// reason line, the failure status) and no transaction stays open; what was committed is
// whole (the firm's one row, each article with all its rows or none) and the file sound;
// and a retry without the fault completes with every row exactly once.
#include "tests/importa/ImportaFixture.h"
#include "tests/support/FaultyFileLayer.h"

#include <filesystem>

namespace {

using Boxes = std::vector<TCheckBox* TForm1::*>;

// What the target holds, as a user would compare it: every imported row by its code.
const char* const kTargetContent[] = {
    "select denominazioneA, citt\xE0 from studio order by id",
    "select codice, nome from clienti order by codice",
    "select codice, nome from fornitori order by codice",
    "select codice, nome from collaboratori order by codice",
    "select codice, nome from vettori order by codice",
    "select codice, nome from rappresentanti order by codice",
    "select codice, nome from consulenti order by codice",
    "select codiceinterno, descrizione, UM from articoli order by codiceinterno",
    "select a.codiceinterno, g.idmagazzino, g.giacenza, g.GiacenzaMin from giacenze g join articoli a on "
    "a.id = g.idarticolo order by 1, 2",
    "select a.codiceinterno, r.idlistino, r.Descrizione from righelistino r join articoli a on a.id = r.idarticolo "
    "order by 1, 2",
};

// Whole articles only: each has one stock row per warehouse and one row per price list.
const char* const kHalfWrittenArticles =
    "select count(*) from articoli a where (select count(*) from giacenze g where g.idarticolo = a.id) <> "
    "(select count(*) from magazzini) or (select count(*) from righelistino r where r.idarticolo = a.id) <> "
    "(select count(*) from listini)";

class FaultSweep : public ImportaFixture {
protected:
    // A lock refused is waited for briefly: the refusal then ends the run at once.
    FaultSweep() { DbiConnection::SetLockWait(5); }
    ~FaultSweep() override { DbiConnection::SetLockWait(DbiConnection::kLockWaitMilliseconds); }

    std::vector<TextRows> TargetContent() const
    {
        auto target = OpenData();
        std::vector<TextRows> content;
        for (const char* sql : kTargetContent)
            content.push_back(Rows(*target, sql));
        return content;
    }

    // The samples as made, put back before each run.
    void KeepSamples() const
    {
        std::filesystem::copy(InFolder("Dati"), pristine_ / "Dati", std::filesystem::copy_options::recursive);
    }
    void RestoreSamples() const
    {
        std::filesystem::remove_all(InFolder("Dati"));
        std::filesystem::copy(pristine_ / "Dati", InFolder("Dati"), std::filesystem::copy_options::recursive);
    }

    // Clicks the start button with the Nth operation on the target's files failing (none
    // when 0); the operations counted on the way.
    int RunWithFault(TForm1* form, int failing)
    {
        counted_ = 0;
        failing_ = failing;
        testing::internal::CaptureStderr();
        Click(form->OBLButton1);
        const std::string errors = testing::internal::GetCapturedStderr();
        failing_ = 0;
        if (failing > 0)
            CheckRun(form, errors);
        return counted_;
    }

    void CheckRun(TForm1* form, const std::string& errors)
    {
        SCOPED_TRACE("fault at operation " + std::to_string(failedAt_));
        ASSERT_FALSE(boxes.empty());
        EXPECT_FALSE(form->Database1->InTransaction());
        if (boxes.back() == kFailedBox) {
            EXPECT_TRUE(form->RunFailed());
            EXPECT_NE(errors.find("Importa: the import stopped: "), std::string::npos) << errors;
        } else {
            EXPECT_EQ(boxes, cleanBoxes_) << "a fault the engine got past";
            EXPECT_FALSE(form->RunFailed());
            // Said done, so done: every row is there before any retry.
            EXPECT_EQ(TargetContent(), imported_) << "a run said complete lost rows";
        }
        // What another program finds now: whole rows in a sound file.
        auto target = OpenData();
        EXPECT_EQ(Rows(*target, "PRAGMA integrity_check"), (TextRows{{"ok"}}));
        EXPECT_EQ(Rows(*target, "select count(*) from studio"), (TextRows{{"1"}}));
        EXPECT_EQ(Rows(*target, kHalfWrittenArticles), (TextRows{{"0"}}));
        target.reset();
        // The retry, once the fault has passed.
        boxes.clear();
        Click(form->OBLButton1);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), kCompletedBox);
        EXPECT_FALSE(form->RunFailed());
        EXPECT_FALSE(form->Database1->InTransaction());
    }

    // One program runs the whole sweep; before each run it lets go of the target, which is
    // put back as the samples had it, and its log starts empty.
    void Sweep(const Boxes& ticked)
    {
        KeepSamples();
        const std::string target = InFolder("Dati/");
        FaultyFileLayer layer([&](FaultyFileLayer::Operation, const std::string& path, std::string_view) {
            return path.starts_with(target) && ++counted_ == failing_;
        });
        TForm1* form = Start();
        Connect();
        for (auto box : ticked)
            Click(form->*box);
        const int total = RunWithFault(form, 0);
        cleanBoxes_ = boxes;
        imported_ = TargetContent();
        ASSERT_GT(total, 0);
        for (failedAt_ = 1; failedAt_ <= total && !HasFailure(); ++failedAt_) {
            form->Database1->Close();
            RestoreSamples();
            boxes.clear();
            form->ListBox1->Items()->Clear();
            RunWithFault(form, failedAt_);
            EXPECT_EQ(TargetContent(), imported_) << "every row once, after the fault at operation " << failedAt_;
        }
        StopProgram();
    }

    TempFolder pristine_;
    std::vector<ShownBox> cleanBoxes_;
    std::vector<TextRows> imported_; // what the clean run leaves in the target
    int counted_ = 0;  // operations on the target's files in this run
    int failing_ = 0;  // the one that fails; none when 0
    int failedAt_ = 0;
};

TEST_F(FaultSweep, CompanyData) { Sweep({&TForm1::CheckBox5}); }
TEST_F(FaultSweep, Customers) { Sweep({&TForm1::CheckBox1}); }
TEST_F(FaultSweep, Suppliers) { Sweep({&TForm1::CheckBox2}); }
TEST_F(FaultSweep, Collaborators) { Sweep({&TForm1::CheckBox3}); }
TEST_F(FaultSweep, Carriers) { Sweep({&TForm1::CheckBox6}); }
TEST_F(FaultSweep, Agents) { Sweep({&TForm1::CheckBox7}); }
TEST_F(FaultSweep, Consultants) { Sweep({&TForm1::CheckBox8}); }
TEST_F(FaultSweep, Articles) { Sweep({&TForm1::CheckBox4}); }
TEST_F(FaultSweep, EverythingAtOnce)
{
    Sweep({&TForm1::CheckBox5, &TForm1::CheckBox1, &TForm1::CheckBox2, &TForm1::CheckBox3, &TForm1::CheckBox6,
           &TForm1::CheckBox7, &TForm1::CheckBox8, &TForm1::CheckBox4});
}

} // namespace
