// Faults injected into the file layer under both databases: the Nth operation of the
// upgrade's run on their files that can fail (an open, a write, a truncation, a sync, a
// delete, a lock refused as busy) fails, for every N of the run. After each run: a failure
// is said (the status line or the engine's box, the reason line, the failure status) and
// no transaction stays open; the upgrade is in both databases or in neither, both files
// sound; and a run without the fault completes it.
#include "tests/support/FaultyFileLayer.h"
#include "tests/upgrade/ProgramFixture.h"
#include "upgrade/Unit1.h"
#include "upgrade/UnitInitialization.h"

#include <filesystem>
#include <span>

namespace {

const char* const kDone = "Il database \xE8 stato aggiornato";
const char* const kFailed = "Errore nell'aggiornamento del database";

const char* const kDataTables[] = {"clienti", "documenti", "DDT", "ordini", "ordinicli",
                                   "preventivi", "ricfisc", "notecredito", "fattpf"};
const char* const kHeaderTables[] = {
    "DDT-Intestazione",           "Fattura-Intestazione",          "Nota di credito-Intestazione",
    "Ordine Cliente-Intestazione", "Ordine Fornitore-Intestazione", "Preventivo-Intestazione",
    "Ricevuta Fiscale-Intestazione",
};

// How many of the tables have the column, in a sound file.
int TablesWithColumn(DbiConnection& db, std::span<const char* const> tables, const char* column)
{
    EXPECT_EQ(Rows(db, "PRAGMA integrity_check"), (std::vector<std::vector<AnsiString>>{{"ok"}}));
    int count = 0;
    for (const char* table : tables)
        count += Rows(db, AnsiString("select count(*) from pragma_table_info('") + table + "') where name='" +
                              column + "'")[0][0] == "1";
    return count;
}

class UpgradeFaultSweep : public ProgramFixture {
protected:
    UpgradeFaultSweep() : ProgramFixture(InitializeUnits, FinalizeUnits)
    {
        // A lock refused is waited for briefly: the refusal then ends the run at once.
        DbiConnection::SetLockWait(5);
        OpenData()->Execute("insert into clienti (codice, nome) values('C1', 'Rossi')");
        std::filesystem::copy(Folder(), pristine_.Path(), std::filesystem::copy_options::recursive);
    }
    ~UpgradeFaultSweep() override { DbiConnection::SetLockWait(DbiConnection::kLockWaitMilliseconds); }

    void RestoreSamples() const
    {
        for (const char* folder : {"Dati", "ComponenteStampa"}) {
            std::filesystem::remove_all(InFolder(folder));
            std::filesystem::copy(pristine_ / folder, InFolder(folder), std::filesystem::copy_options::recursive);
        }
    }

    // Whether both databases are upgraded; neither or both, never one of them or a part.
    bool Upgraded()
    {
        const int data = TablesWithColumn(*OpenData(), kDataTables, "CheckA");
        const int report = TablesWithColumn(*OpenReport(), kHeaderTables, "Ritenuta");
        const bool whole = data == static_cast<int>(std::size(kDataTables));
        EXPECT_TRUE((data == 0 && report == 0) || (whole && report == static_cast<int>(std::size(kHeaderTables))))
            << data << " data tables and " << report << " report tables upgraded";
        return whole;
    }

    // Starts the program and clicks its button, the Nth operation of the click on the
    // databases' files failing (none when 0); the operations counted.
    int UpgradeWithFault(int failing)
    {
        bool counting = false;
        int counted = 0;
        FaultyFileLayer layer([&](FaultyFileLayer::Operation, const std::string& path, std::string_view) {
            return counting && path.starts_with(Folder() + "/") && ++counted == failing;
        });
        TForm1* form = StartProgram(Form1, "Upgrade Vendaro 5");
        counting = true;
        testing::internal::CaptureStderr();
        Click(form->Button1);
        const std::string errors = testing::internal::GetCapturedStderr();
        counting = false;
        const bool failed = form->RunFailed();
        EXPECT_TRUE(!form->Database1->Connected() || !form->Database1->InTransaction());
        if (failed) {
            EXPECT_TRUE(form->Label2->Caption() == kFailed || !boxes.empty()) << "the failure is shown";
            EXPECT_EQ(errors.rfind("Upgrade: the upgrade failed: ", 0), 0u) << errors;
        } else {
            EXPECT_EQ(form->Label2->Caption(), kDone);
            EXPECT_TRUE(errors.empty()) << errors;
        }
        StopProgram();
        EXPECT_EQ(Upgraded(), !failed);
        if (failed && failing > 0) {
            // The run again, once the fault has passed.
            TForm1* again = StartProgram(Form1, "Upgrade Vendaro 5");
            Click(again->Button1);
            EXPECT_EQ(again->Label2->Caption(), kDone);
            StopProgram();
            EXPECT_TRUE(Upgraded());
        }
        return counted;
    }

    TempFolder pristine_; // the samples as made, put back before each run
};

TEST_F(UpgradeFaultSweep, AFaultAtEveryOperationLeavesBothOrNeitherUpgraded)
{
    const int total = UpgradeWithFault(0);
    ASSERT_GT(total, 0);
    for (int failing = 1; failing <= total; ++failing) {
        SCOPED_TRACE("fault at operation " + std::to_string(failing));
        RestoreSamples();
        boxes.clear();
        UpgradeWithFault(failing);
        if (HasFailure())
            return;
    }
}

} // namespace
