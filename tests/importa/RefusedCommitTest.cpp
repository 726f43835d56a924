// Another program reads the target tables while an import commits: the commit is refused,
// the run says so (box, reason line, failure status) and keeps no transaction open; a
// retry once the reader has gone imports every row once, and they are there after the
// program ends.
#include "tests/importa/ImportaFixture.h"

namespace {

class RefusedCommit : public ImportaFixture {
protected:
    // The refusal comes after the wait for the lock: a short one keeps the test fast.
    RefusedCommit() { DbiConnection::SetLockWait(100); }
    ~RefusedCommit() override { DbiConnection::SetLockWait(DbiConnection::kLockWaitMilliseconds); }

    // A reader in the middle of reading the target tables.
    std::unique_ptr<DbiConnection> Reader() const
    {
        auto reader = DbiOpenDatabase("STANDARD", {AnsiString("PATH=" + InFolder("Dati"))}, true);
        reader->StartTransaction();
        reader->Execute("select count(*) from studio");
        return reader;
    }
};

TEST_F(RefusedCommit, RetryAfterTheReaderHasGoneImportsEveryRowOnce)
{
    const struct {
        TCheckBox* TForm1::*box;
        const char* counts; // a query of the target that tells every imported row
        TextRows expected;
        const char* reason;
    } cases[] = {
        {&TForm1::CheckBox2, "select count(*) from fornitori", {{"3"}},
         "Importa: the import stopped: database is locked\n"},
        // The firm's row is committed on its own, while it is being written.
        {&TForm1::CheckBox5, "select count(*), min(denominazioneA) from studio",
         {{"1", "Ferramenta dell`Orso di Colombo Andrea"}}, "Importa: the import stopped: studio: database is locked\n"},
        {&TForm1::CheckBox4,
         "select (select count(*) from articoli), (select count(*) from giacenze), "
         "(select count(*) from righelistino)",
         {{"6", "18", "12"}}, "Importa: the import stopped: database is locked\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        const TextRows before = Target(c.counts);
        TForm1* form = Start();
        Connect();
        auto reader = Reader();
        testing::internal::CaptureStderr();
        RunImport({form->*c.box});
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(boxes, std::vector<ShownBox>{kFailedBox});
        EXPECT_TRUE(form->RunFailed());
        EXPECT_EQ(errors, c.reason);
        EXPECT_FALSE(form->Database1->InTransaction());
        reader.reset();
        EXPECT_EQ(Target(c.counts), before) << "the refused rows are not kept";

        boxes.clear();
        Click(form->OBLButton1);
        EXPECT_EQ(boxes, std::vector<ShownBox>{kCompletedBox});
        EXPECT_FALSE(form->RunFailed());
        EXPECT_FALSE(form->Database1->InTransaction());
        StopProgram();
        EXPECT_EQ(Target(c.counts), c.expected);
        boxes.clear();
    }
}

// An article fails in the middle of the articles while the reader holds the file: the
// articles before it cannot be committed either, and the reason says both.
TEST_F(RefusedCommit, FailureInABatchSaysThatTheRowsBeforeItAreNotKept)
{
    ChangeSource("update tblMagazzino set iQtaDisp1='tanti' where idarticolo=3");
    TForm1* form = Start();
    Connect();
    auto reader = Reader();
    testing::internal::CaptureStderr();
    RunImport({form->CheckBox4});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, std::vector<ShownBox>{kFailedBox});
    EXPECT_EQ(errors, "Importa: the import stopped: articoli, row CAVO-3G15: 'tanti' is not a number; the rows "
                      "written before it are not kept: database is locked\n");
    EXPECT_FALSE(form->Database1->InTransaction());
    reader.reset();
    EXPECT_EQ(Target("select count(*) from articoli"), (TextRows{{"0"}}));

    ChangeSource("update tblMagazzino set iQtaDisp1='5' where idarticolo=3");
    boxes.clear();
    Click(form->OBLButton1);
    EXPECT_EQ(boxes, std::vector<ShownBox>{kCompletedBox});
    StopProgram();
    EXPECT_EQ(Target("select count(*), (select count(*) from giacenze), (select count(*) from righelistino) from "
                     "articoli"),
              (TextRows{{"6", "18", "12"}}));
}

} // namespace
