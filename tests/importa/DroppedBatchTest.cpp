// The engine itself drops a worker's whole transaction while a row is written (an I/O error
// does so; here a trigger of the target that rolls back): the run says the engine's own
// reason for the row, and that the rows before it are not kept; a retry once the cause has
// gone imports every row once.
#include "tests/importa/ImportaFixture.h"

namespace {

class DroppedBatch : public ImportaFixture {
protected:
    // The target's own SQL, which the programs' drivers do not speak.
    void ChangeTargetFile(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(InFolder("Dati/tables.sqlite3").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    void Refuse(const std::string& table, const char* code) const
    {
        ChangeTargetFile("CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN NEW." +
                         (table == "articoli" ? "codiceinterno" : "codice") + " = '" + code +
                         "' BEGIN SELECT RAISE(ROLLBACK, 'refused by the target'); END");
    }
};

TEST_F(DroppedBatch, SaysTheEnginesReasonAndThatTheRowsBeforeAreNotKept)
{
    const struct {
        TCheckBox* TForm1::*box;
        const char* table;
        const char* code; // not the first row of its batch
        const char* counts;
        TextRows expected;
    } cases[] = {
        {&TForm1::CheckBox2, "fornitori", "F002", "select count(*) from fornitori", {{"3"}}},
        {&TForm1::CheckBox4, "articoli", "CAVO-3G15",
         "select (select count(*) from articoli), (select count(*) from giacenze), "
         "(select count(*) from righelistino)",
         {{"6", "18", "12"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const TextRows before = Target(c.counts);
        Refuse(c.table, c.code);
        TForm1* form = Start();
        Connect();
        testing::internal::CaptureStderr();
        RunImport({form->*c.box});
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(boxes, std::vector<ShownBox>{kFailedBox});
        EXPECT_TRUE(form->RunFailed());
        EXPECT_EQ(errors, std::string("Importa: the import stopped: ") + c.table + ", row " + c.code +
                              ": refused by the target; the rows written before it are not kept\n");
        EXPECT_FALSE(form->Database1->InTransaction());
        EXPECT_EQ(Target(c.counts), before);

        ChangeTargetFile("DROP TRIGGER refuse");
        boxes.clear();
        Click(form->OBLButton1);
        EXPECT_EQ(boxes, std::vector<ShownBox>{kCompletedBox});
        StopProgram();
        EXPECT_EQ(Target(c.counts), c.expected);
        boxes.clear();
    }
}

} // namespace
