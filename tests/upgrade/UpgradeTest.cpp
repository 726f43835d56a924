/*
 * Tests the upgrade dialog end to end. Each test prepares the sample data and report databases
 * through the fixture, starts the program, clicks its button and stops it, then reopens both files
 * to see what stayed. UpgradeProgram seeds clienti rows and offers probes that report a column as
 * absent when a select naming it throws. Successful runs are judged by the label, the column
 * values and the files on disk; failed runs by the label, the single reason line on standard
 * error, the boxes shown, and byte copies of the files taken before the click.
 */
#include "platform/win/gdi/Surface.h"
#include "tests/upgrade/ProgramFixture.h"
#include "tests/support/FormLayout.h"
#include "tests/upgrade/FailingWrites.h"
#include "tests/support/TestDisplay.h"
#include "upgrade/Unit1.h"
#include "upgrade/UnitInitialization.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// These must equal, byte for byte, the captions the program puts on Label2 after a run, escaped
// byte included.
const char* const kDone = "Il database \xE8 stato aggiornato";
const char* const kFailed = "Errore nell'aggiornamento del database";
// The program's own box for a report database that does not connect; the missing-report test
// checks that this box is not the one shown.
const ShownBox kReportMissingBox{"Non trovo il database dei reports: RPTDATA.mdb", "Upgrade databse"};

// Reads the whole file in binary, so two reads can be compared for any change, journal headers
// included; a file that cannot be opened reads as an empty string.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// withRitenuta is true where the upgrade adds Ritenuta beside CheckA; clienti alone gets only
// CheckA, as its first statement does.
struct UpgradedTable {
    const char* name;
    bool withRitenuta;
};
// The nine data tables the ALTER statements change; every one of them gains CheckA.
const UpgradedTable kUpgradedTables[] = {
    {"clienti", false},  {"documenti", true}, {"DDT", true},         {"ordini", true}, {"ordinicli", true},
    {"preventivi", true}, {"ricfisc", true},   {"notecredito", true}, {"fattpf", true},
};
// The seven report tables, each gaining a Ritenuta TEXT (255) column; the brackets used around
// them are needed because the names hold spaces and hyphens.
const char* const kHeaderTables[] = {
    "DDT-Intestazione",           "Fattura-Intestazione",     "Nota di credito-Intestazione",
    "Ordine Cliente-Intestazione", "Ordine Fornitore-Intestazione", "Preventivo-Intestazione",
    "Ricevuta Fiscale-Intestazione",
};

class UpgradeProgram : public ProgramFixture {
protected:
    UpgradeProgram() : ProgramFixture(InitializeUnits, FinalizeUnits)
    {
        // clienti starts empty in the samples: give the update rows to set.
        auto data = OpenData();
        data->Execute("insert into clienti (codice, nome) values('C1', 'Rossi')");
        data->Execute("insert into clienti (codice, nome) values('C2', 'Bianchi')");
    }

    // Every test starts with this title; the first test checks it, and the engine's box in the
    // missing-report test carries it as its caption.
    TForm1* Start() { return StartProgram(Form1, "Upgrade Vendaro 5"); }

    // Starts the program and clicks its button once.
    TForm1* StartAndUpgrade()
    {
        // The click opens the report database and then runs the whole upgrade. The form is
        // returned still running, so a test can read its label and button before StopProgram.
        TForm1* form = Start();
        Click(form->Button1);
        return form;
    }

    // Whether a statement on the data or the report database runs.
    static bool Runs(DbiConnection& db, const AnsiString& sql)
    {
        // Any std::exception counts as failure, so a select naming a column that is absent tells
        // the callers the column was never added.
        try {
            db.Execute(sql);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // Because every data ALTER adds CheckA, finding it missing from all nine tables shows that no
    // data statement kept its change.
    void ExpectDataNotUpgraded()
    {
        auto data = OpenData();
        for (const UpgradedTable& t : kUpgradedTables)
            EXPECT_FALSE(Runs(*data, AnsiString("select CheckA from ") + t.name)) << t.name;
    }

    void ExpectReportNotUpgraded()
    {
        auto report = OpenReport();
        for (const char* t : kHeaderTables)
            EXPECT_FALSE(Runs(*report, AnsiString("select Ritenuta from [") + t + "]")) << t;
    }
};

// Compares the dialog with its form description: caption, size, border, position, the three
// controls with their bounds and texts, and the database and query components with their names and
// drivers.
TEST_F(UpgradeProgram, DialogMatchesItsFormDescription)
{
    TForm1* form = StartProgram(Form1, "Upgrade Vendaro 5");
    EXPECT_EQ(Application->Title(), "Upgrade Vendaro 5");
    ExpectFormLayout(
        form, {"Gestione upgrade database Vendaro 5", 563, 161, bsDialog, 219, 198},
        {
            {form->Label1, form, Bounds(16, 24, 521, 17),
             "Questa procedura permette di aggiornare il database del programma Vendaro 5", -1, true, true},
            {form->Button1, form, Bounds(16, 64, 121, 33), "Aggiorna database", 0},
            {form->Label2, form, Bounds(16, 120, 529, 17), "-", -1, true, true},
        });
    EXPECT_TRUE(form->Button1->Enabled());
    EXPECT_EQ(form->Database1->DatabaseName(), "VenDar5");
    EXPECT_EQ(form->Database1->DriverName(), "STANDARD");
    EXPECT_EQ(form->Database2->DatabaseName(), "SVenDar5");
    EXPECT_EQ(form->Database2->DriverName(), "MSACCESS");
    EXPECT_FALSE(form->Database2->LoginPrompt());
    EXPECT_EQ(form->Query1->DatabaseName(), "VenDar5");
    EXPECT_EQ(form->Query2->DatabaseName(), "SVenDar5");
    EXPECT_TRUE(form->Query1->RequestLive() && form->Query2->RequestLive());
}

TEST_F(UpgradeProgram, ShowPointsBothDatabasesAtTheWorkingDirectory)
{
    // The form is created here without being shown, so FormShow never runs and AppPath stays
    // empty; only Start, which shows it, sets the path.
    UserResetWindowSystem();
    InitializeUnits();
    Application->CreateForm(Form1);
    EXPECT_EQ(Form1->AppPath(), "");
    FinalizeUnits();

    TForm1* form = Start();
    // FormShow builds the path from the working directory plus a trailing backslash, and the two
    // database parameters hang off it.
    const AnsiString appPath = GetCurrentDir() + "\\";
    EXPECT_EQ(form->AppPath(), appPath);
    ASSERT_EQ(form->Database1->Params()->Count(), 1);
    EXPECT_EQ(form->Database1->Params()->Strings(0), "PATH=" + appPath + "Dati");
    EXPECT_TRUE(form->Database1->Connected());
    ASSERT_EQ(form->Database2->Params()->Count(), 2);
    EXPECT_EQ(form->Database2->Params()->Strings(0), "DATABASE NAME=" + appPath + "ComponenteStampa\\RPTDATA.mdb");
    EXPECT_EQ(form->Database2->Params()->Strings(1), "OPEN MODE=READ/WRITE");
    // Showing the form only sets the report parameters; Database2 is opened by the click, in
    // Button1Click.
    EXPECT_FALSE(form->Database2->Connected());
}

TEST_F(UpgradeProgram, OneClickUpgradesBothDatabases)
{
    TForm1* form = StartAndUpgrade();
    EXPECT_EQ(form->Label2->Caption(), kDone);
    EXPECT_TRUE(boxes.empty());
    // Both the control's flag and its real window must be disabled, so the operator cannot start a
    // second run.
    EXPECT_FALSE(form->Button1->Enabled());
    EXPECT_FALSE(IsWindowEnabled(form->Button1->Handle()));
    StopProgram();

    auto data = OpenData();
    for (const UpgradedTable& t : kUpgradedTables) {
        // clienti gets only CheckA; the other tables get both columns. Every value must be "0",
        // since the update statements set them, and the non-empty check keeps the loop from
        // passing with no rows.
        const AnsiString columns = t.withRitenuta ? "CheckA, Ritenuta" : "CheckA";
        const auto rows = Rows(*data, "select " + columns + " from " + t.name);
        EXPECT_FALSE(rows.empty()) << t.name;
        for (const auto& row : rows)
            for (const AnsiString& value : row)
                EXPECT_EQ(value, "0") << t.name;
    }
    auto report = OpenReport();
    for (const char* t : kHeaderTables) {
        const DbiResult result = report->Execute(AnsiString("select Ritenuta from [") + t + "]");
        ASSERT_EQ(result.columns.size(), 1u) << t;
        EXPECT_EQ(result.columns[0].type, DbiFieldType::String) << t;
        EXPECT_EQ(result.columns[0].size, 255) << t;
        EXPECT_EQ(result.rows.size(), 1u) << t;
    }
}

// After a first run, the second run's first statement adds an existing CheckA column and fails, so
// everything rolls back. The values written between the runs survive, which shows that no update
// statement ran.
TEST_F(UpgradeProgram, SecondRunFailsAtTheFirstStatementAndChangesNothing)
{
    StartAndUpgrade();
    StopProgram();
    {
        auto data = OpenData();
        // Nonzero values, so any update that slipped through and set them back to 0 would show.
        data->Execute("update clienti set CheckA = 5");
        data->Execute("update documenti set CheckA = 6, Ritenuta = 7");
    }
    TForm1* form = StartAndUpgrade();
    EXPECT_EQ(form->Label2->Caption(), kFailed);
    EXPECT_TRUE(boxes.empty());
    // Button1Click disables the button after UpgradeDatabase whatever it returns, so a failed
    // upgrade also leaves it disabled.
    EXPECT_FALSE(form->Button1->Enabled());
    StopProgram();
    auto data = OpenData();
    EXPECT_EQ(Rows(*data, "select distinct CheckA from clienti"), (std::vector<std::vector<AnsiString>>{{"5"}}));
    EXPECT_EQ(Rows(*data, "select distinct CheckA, Ritenuta from documenti"),
              (std::vector<std::vector<AnsiString>>{{"6", "7"}}));
}

// The report statements are the last seven, so all eighteen data statements have already run when
// the first header table turns out missing; the rollback must undo them too.
TEST_F(UpgradeProgram, ReportDatabaseWithoutHeaderTablesLeavesTheDataUnchanged)
{
    {
        auto report = OpenReport();
        for (const char* t : kHeaderTables)
            report->Execute(AnsiString("DROP TABLE [") + t + "]");
        report->Execute("CREATE TABLE Altro (ID COUNTER, Nome TEXT(20))");
    }
    TForm1* form = StartAndUpgrade();
    EXPECT_EQ(form->Label2->Caption(), kFailed);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form->Button1->Enabled()) << "the click got past Open";
    StopProgram();
    ExpectDataNotUpgraded();
}

// With the last header table dropped, statement 25 fails after all 24 others have run: the widest
// rollback across both files.
TEST_F(UpgradeProgram, FailureOnTheLastStatementRollsBackBothDatabases)
{
    OpenReport()->Execute("DROP TABLE [Ricevuta Fiscale-Intestazione]");
    TForm1* form = StartAndUpgrade();
    EXPECT_EQ(form->Label2->Caption(), kFailed);
    StopProgram();
    ExpectDataNotUpgraded();
    ExpectReportNotUpgraded();
}

// The label keeps its text; whoever supports the user finds the engine's reason on
// standard error, one line, whatever the cause. A table is named as its database knows it,
// with the database's file.
TEST_F(UpgradeProgram, FailureSaysTheEnginesReasonOnStandardError)
{
    const std::string appPath = (GetCurrentDir() + "\\").c_str();
    // The first case's message has no schema in it, so NamedByFile adds no file. In the second,
    // the engine names main.clienti; the schema is dropped and the data folder added. In the
    // third, report. is dropped and the report file added.
    const struct {
        const char* data;   // changes of the data, before the run, and after it
        const char* report; // a change of the report database, before the run
        const char* undo;
        std::string reason;
    } cases[] = {
        {"ALTER TABLE clienti ADD CheckA SMALLINT", nullptr, "ALTER TABLE clienti DROP COLUMN CheckA",
         "Upgrade: the upgrade failed: duplicate column name: CheckA\n"},
        {"ALTER TABLE clienti RENAME TO clienti_altri", nullptr, "ALTER TABLE clienti_altri RENAME TO clienti",
         "Upgrade: the upgrade failed: no such table: clienti (in " + appPath + "Dati)\n"},
        {nullptr, "DROP TABLE [Ricevuta Fiscale-Intestazione]", nullptr,
         "Upgrade: the upgrade failed: no such table: Ricevuta Fiscale-Intestazione (in " + appPath +
             "ComponenteStampa\\RPTDATA.mdb)\n"},
    };
    // Each case's undo restores the seeded data schema before the next case. The report change is
    // never undone because its case comes last, and since every run fails, nothing else is
    // committed in between.
    for (const auto& c : cases) {
        if (c.data)
            OpenData()->Execute(c.data);
        if (c.report)
            OpenReport()->Execute(c.report);
        testing::internal::CaptureStderr();
        TForm1* form = StartAndUpgrade();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(form->Label2->Caption(), kFailed) << c.reason;
        EXPECT_TRUE(boxes.empty()) << c.reason;
        StopProgram();
        // The whole captured output must equal the one expected line, so any extra line also fails
        // the case.
        EXPECT_EQ(errors, c.reason);
        if (c.undo)
            OpenData()->Execute(c.undo);
    }
}

// A folder whose name holds a schema's name and a dot ("report.old") keeps it in the
// reason line: only names the engine gave through a schema lose it. The attach of a
// genuine Access report file fails naming the file.
TEST_F(UpgradeProgram, AFolderNamedLikeASchemaKeepsItsNameInTheReason)
{
    // The Access fixture sits outside this tree; when it is absent the test is skipped rather than
    // failed.
    const std::filesystem::path genuine = std::filesystem::path(VENDARO_SOURCE_DIR) / ".." / "shared" / "jet" / "nwind.mdb";
    if (!std::filesystem::is_regular_file(genuine))
        GTEST_SKIP() << "the genuine Access fixture is missing: no " << genuine.string();
    // The folder name contains "report." after a backslash. StartsAName rejects that position, so
    // DropSchema must leave the path whole.
    const std::string folder = Folder() + "/report.old";
    std::filesystem::create_directory(folder);
    MakeSamples(folder, {}, false);
    UseFolder(folder);
    const std::string report = InFolder("ComponenteStampa/RPTDATA.mdb");
    std::filesystem::copy_file(genuine, report, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(report, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    testing::internal::CaptureStderr();
    TForm1* form = StartAndUpgrade();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(form->Label2->Caption(), kFailed);
    StopProgram();
    const std::string file = (GetCurrentDir() + "\\ComponenteStampa\\RPTDATA.mdb").c_str();
    // Guards the test itself: without the folder in the path, the next check would not exercise
    // the schema rule.
    ASSERT_NE(file.find("\\report.old\\"), std::string::npos) << file;
    EXPECT_EQ(errors.rfind("Upgrade: the upgrade failed: Cannot attach database " + file + ":", 0), 0u) << errors;
}

// A data table missing while the report database holds a table of that name: the data
// statement reaches no other file; the upgrade fails and neither database changes.
TEST_F(UpgradeProgram, DataTableMissingFailsEvenWhenTheReportHoldsItsName)
{
    // The data statement names main.clienti, so the report's clienti is never reached. Unchanged
    // bytes in both files show the failed run left no trace, not even in a journal.
    OpenData()->Execute("DROP TABLE clienti");
    OpenReport()->Execute("CREATE TABLE clienti (ID COUNTER, Nome TEXT(20))");
    const std::string report = InFolder("ComponenteStampa/RPTDATA.mdb"), data = InFolder("Dati/tables.sqlite3");
    const std::string reportBefore = Bytes(report), dataBefore = Bytes(data);
    TForm1* form = StartAndUpgrade();
    EXPECT_EQ(form->Label2->Caption(), kFailed);
    EXPECT_TRUE(form->RunFailed());
    StopProgram();
    EXPECT_EQ(Bytes(report), reportBefore);
    EXPECT_EQ(Bytes(data), dataBefore);
    EXPECT_FALSE(Runs(*OpenReport(), "select CheckA from clienti"));
}

// A genuine Access report database is only read: the upgrade, which must write it, fails
// saying what the file is, nothing runs, the data keep their schema and the report file its
// bytes. The copy is writable, as a user's file is.
TEST_F(UpgradeProgram, GenuineAccessReportDatabaseIsRefusedAndNothingChanges)
{
    const std::filesystem::path genuine = std::filesystem::path(VENDARO_SOURCE_DIR) / ".." / "shared" / "jet" / "nwind.mdb";
    if (!std::filesystem::is_regular_file(genuine))
        GTEST_SKIP() << "the genuine Access fixture is missing: no " << genuine.string();
    const std::string report = InFolder("ComponenteStampa/RPTDATA.mdb");
    std::filesystem::copy_file(genuine, report, std::filesystem::copy_options::overwrite_existing);
    using std::filesystem::perms;
    // These permissions keep the copy writable by its owner, so the refusal must come from the
    // file's kind rather than from its permissions.
    std::filesystem::permissions(report, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    const std::string before = Bytes(report);
    testing::internal::CaptureStderr();
    TForm1* form = StartAndUpgrade();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.rfind("Upgrade: the upgrade failed: Cannot attach database ", 0), 0u) << errors;
    EXPECT_NE(errors.find("RPTDATA.mdb: the file is a genuine Access file, which this engine reads but never writes\n"),
              std::string::npos)
        << errors;
    // Exactly one newline: the reason is a single line even when the engine's message is long.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->Label2->Caption(), kFailed);
    StopProgram();
    ExpectDataNotUpgraded();
    EXPECT_EQ(Bytes(report), before);
}

// Statements 19 to 25 name the report's tables through its schema: a report table named
// as a data table (ignoring case), and a data table named as a report header table, take
// nothing from each other; each database gets exactly its own changes.
TEST_F(UpgradeProgram, SameTableNamesInBothDatabasesAreEachUpgradedInTheirOwn)
{
    // Each database gets a table named like one in the other: a report Clienti differing only in
    // case, and a data DDT-Intestazione. The schema in each statement keeps every change in its
    // own file.
    OpenReport()->Execute("CREATE TABLE Clienti (ID COUNTER, Nome TEXT(20))");
    OpenData()->Execute("CREATE TABLE [DDT-Intestazione] (ID AUTOINC, Numero INTEGER)");
    TForm1* form = StartAndUpgrade();
    EXPECT_EQ(form->Label2->Caption(), kDone);
    StopProgram();
    auto data = OpenData();
    auto report = OpenReport();
    EXPECT_EQ(Rows(*data, "select distinct CheckA from clienti"), (std::vector<std::vector<AnsiString>>{{"0"}}));
    EXPECT_FALSE(Runs(*data, "select Ritenuta from [DDT-Intestazione]"));
    EXPECT_TRUE(Runs(*report, "select Ritenuta from [DDT-Intestazione]"));
    EXPECT_FALSE(Runs(*report, "select CheckA from Clienti"));
    // The report's Clienti keeps its own columns and can still be read after the upgrade.
    EXPECT_TRUE(Runs(*report, "select Nome from Clienti"));
}

// FailingWrites fails the first write to RPTDATA.mdb or its -wal that carries "Ritenuta". It must
// be built before the click and live through it.
TEST_F(UpgradeProgram, FailedCommitOfTheReportDatabaseLeavesBothUnchanged)
{
    // The write that would store the report's upgraded schema fails (a full disk, say):
    // the data, whose part of the commit came first, must not keep the upgrade either.
    FailingWrites failing("RPTDATA.mdb", "Ritenuta");
    TForm1* form = StartAndUpgrade();
    // Confirms the fault really hit, so a pass cannot come from a run that never wrote that
    // schema.
    EXPECT_TRUE(failing.Failed());
    EXPECT_EQ(form->Label2->Caption(), kFailed);
    StopProgram();
    ExpectDataNotUpgraded();
    ExpectReportNotUpgraded();
}

// Database2->Open throws; Button1Click writes the reason, marks the run failed and rethrows, so
// the application shows the engine's box. UpgradeDatabase and the button's disabling are both
// skipped.
TEST_F(UpgradeProgram, MissingReportDatabaseShowsTheEnginesMessageAndNothingElse)
{
    std::filesystem::remove(InFolder("ComponenteStampa/RPTDATA.mdb"));
    TForm1* form = StartAndUpgrade();
    // The class library's default handling shows the engine's message; the program's own
    // box and texts do not appear.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0], kReportMissingBox);
    EXPECT_EQ(boxes[0].caption, "Upgrade Vendaro 5");
    // Copy counts from 1 here: 21 characters covers "Cannot open database " exactly, the trailing
    // blank included.
    EXPECT_EQ(Copy(boxes[0].text, 1, 21), "Cannot open database ");
    EXPECT_GT(Pos("RPTDATA.mdb", boxes[0].text), 0) << boxes[0].text.c_str();
    // One box, with the flags of a stop box, only an OK button.
    EXPECT_EQ(flags, std::vector<UINT>{MB_OK | MB_ICONSTOP});
    EXPECT_EQ(form->Label2->Caption(), "-");
    EXPECT_TRUE(form->Button1->Enabled()) << "the operator can put the file back and try again";
    StopProgram();
    ExpectDataNotUpgraded();
}

// The first click fails at Open and leaves the button enabled. Once the file is back, the second
// click runs the upgrade, and its success sets runFailed_ back to false.
TEST_F(UpgradeProgram, RetryAfterTheReportDatabaseIsBackSucceeds)
{
    const std::string report = InFolder("ComponenteStampa/RPTDATA.mdb");
    std::filesystem::rename(report, report + ".away");
    TForm1* form = StartAndUpgrade();
    ASSERT_EQ(form->Label2->Caption(), "-");
    ASSERT_TRUE(form->Button1->Enabled());
    EXPECT_TRUE(form->RunFailed());
    std::filesystem::rename(report + ".away", report);
    Click(form->Button1);
    EXPECT_EQ(form->Label2->Caption(), kDone);
    EXPECT_FALSE(form->Button1->Enabled());
    // The one box is still the first click's; the successful click adds none.
    EXPECT_EQ(boxes.size(), 1u);
    // The upgrade is done after all: the program will end with success.
    EXPECT_FALSE(form->RunFailed());
}

// Each segment is 62 characters (slash, 60-character name, digit), so six add 372 to the root,
// well beyond 255. AppPath must keep it whole for the data to be found.
TEST_F(UpgradeProgram, WorkingDirectoryLongerThan255BytesIsUsedWhole)
{
    std::string deep = root_.Path().string();
    for (int i = 0; i < 6; ++i)
        deep += "/cartella-con-un-nome-piuttosto-lungo-per-superare-il-limite-" + std::to_string(i);
    ASSERT_GT(deep.size(), 300u);
    MakeSamples(deep, {}, false);
    UseFolder(deep);
    TForm1* form = StartAndUpgrade();
    EXPECT_GT(form->AppPath().Length(), 300);
    EXPECT_EQ(form->Label2->Caption(), kDone);
    StopProgram();
    EXPECT_EQ(Rows(*OpenData(), "select count(*) from documenti where CheckA = 0"),
              (std::vector<std::vector<AnsiString>>{{"2"}}));
}

// Needs a real X display; it is skipped where Xvfb is missing. The window is read back after it is
// shown and compared with what the dialog painted.
TEST_F(UpgradeProgram, DialogShowsInARealWindowUnderXvfb)
{
    if (!TestDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TestDisplay display;
    UserResetWindowSystem();
    ASSERT_TRUE(display.Install());
    TForm1* form = Start();
    Surface shown;
    EXPECT_EQ(ReadBackWhenShown(form->Handle(), shown), 0) << "the real window shows what the dialog painted";
    // The bold label's text is drawn: dark pixels inside its rectangle.
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    const TPoint label = form->Label1->ClientToScreen(Point(0, 0));
    int dark = 0;
    // Screen coordinates of the label become window-relative by subtracting the window's origin.
    // More than 200 pixels of value 0 shows the label's text was drawn.
    for (int y = 0; y < form->Label1->Height(); ++y)
        for (int x = 0; x < form->Label1->Width(); ++x)
            dark += shown.Pixel(label.x - window.left + x, label.y - window.top + y) == 0;
    EXPECT_GT(dark, 200);
    EXPECT_TRUE(TestDisplay::SavePng(shown, "vendaro-upgrade-dialog.png"));
    StopProgram();
    display.Stop();
}


// Sorted so comparisons do not depend on directory order. A journal or -wal file beside a database
// would appear here.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(UpgradeProgram, RolledBackUpgradeLeavesBothDatabasesByteIdentical)
{
    OpenReport()->Execute("DROP TABLE [Ricevuta Fiscale-Intestazione]");
    const std::string report = InFolder("ComponenteStampa/RPTDATA.mdb"), data = InFolder("Dati/tables.sqlite3");
    const std::string reportBefore = Bytes(report), dataBefore = Bytes(data);
    TForm1* form = Start();
    // Connecting at FormShow must leave the data file's bytes untouched.
    EXPECT_EQ(Bytes(data), dataBefore) << "connecting changes nothing";
    Click(form->Button1);
    EXPECT_EQ(form->Label2->Caption(), kFailed);
    // Still open, after the rollback: the files are as they were, with nothing beside them.
    EXPECT_EQ(Bytes(report), reportBefore);
    EXPECT_EQ(Bytes(data), dataBefore);
    EXPECT_EQ(Names(InFolder("ComponenteStampa")), std::vector<std::string>{"RPTDATA.mdb"});
    EXPECT_EQ(Names(InFolder("Dati")), std::vector<std::string>{"tables.sqlite3"});
    StopProgram();
    EXPECT_EQ(Bytes(report), reportBefore);
    EXPECT_EQ(Bytes(data), dataBefore);
}

TEST_F(UpgradeProgram, UpgradedDataAreInTheFilesWhileTheProgramIsOpen)
{
    TForm1* form = StartAndUpgrade();
    ASSERT_EQ(form->Label2->Caption(), kDone);
    // The files are copied and their copies opened, so the checks see what was committed to disk,
    // not the running connection's view.
    TempFolder copy;
    std::filesystem::copy_file(InFolder("Dati/tables.sqlite3"), copy / "tables.sqlite3");
    std::filesystem::copy_file(InFolder("ComponenteStampa/RPTDATA.mdb"), copy / "RPTDATA.mdb");
    auto data = DbiOpenDatabase("STANDARD", {AnsiString("PATH=" + copy.Path().string())}, true);
    EXPECT_EQ(Rows(*data, "select distinct CheckA from clienti"), (std::vector<std::vector<AnsiString>>{{"0"}}));
    auto reportCopy = DbiOpenDatabase("MSACCESS", {AnsiString("DATABASE NAME=" + copy / "RPTDATA.mdb")}, true);
    for (const char* t : kHeaderTables)
        EXPECT_NO_THROW(reportCopy->Execute(AnsiString("select Ritenuta from [") + t + "]")) << t;
    EXPECT_EQ(Names(InFolder("ComponenteStampa")), std::vector<std::string>{"RPTDATA.mdb"});
    EXPECT_EQ(Names(InFolder("Dati")), std::vector<std::string>{"tables.sqlite3"});
}

// The Dati folder exists, so connecting succeeds; the first statement then fails without creating
// tables.sqlite3, and the empty folder listing proves it.
TEST_F(UpgradeProgram, DataFolderWithoutItsTablesFileFailsAtTheFirstStatementAndGetsNoFile)
{
    std::filesystem::remove(InFolder("Dati/tables.sqlite3"));
    TForm1* form = Start();
    EXPECT_TRUE(boxes.empty()) << "the folder exists: connecting succeeds";
    EXPECT_TRUE(form->Database1->Connected());
    Click(form->Button1);
    EXPECT_EQ(form->Label2->Caption(), kFailed);
    StopProgram();
    EXPECT_TRUE(Names(InFolder("Dati")).empty());
    ExpectReportNotUpgraded();
}

} // namespace
