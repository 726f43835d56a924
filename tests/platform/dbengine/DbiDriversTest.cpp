/*
 * Tests how DbiOpenDatabase chooses and opens a database from a driver name and NAME=value
 * parameters: STANDARD keeps a folder's tables in one engine file, MSACCESS opens the file it is
 * given, and each failure must carry a message that names the file as the caller wrote it and
 * gives the reason. Other tests check read-only openings, parameter lookup, that opening, rollback
 * and write-ahead-log recovery leave just the database file behind, that a STANDARD folder gets
 * its file only from a statement that creates something, and that permission failures are not
 * reported as missing files. MessageOf, MakeAccessFile, Bytes and Names are the helpers these
 * tests share.
 */
#include "platform/dbengine/DbiDrivers.h"
#include "platform/dbengine/DbiError.h"
#include "platform/rtl/FileSystem.h"
#include "tests/platform/dbengine/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Returns the EDbiError message, or "(no error)" when nothing is raised, so a case that expected
// an error fails its fragment search; other exception types pass through.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EDbiError& e) {
        return e.Message().str();
    }
    return "(no error)";
}

// Builds a SqlDialect::Access database holding one row, Numero 1; the bracketed table name carries
// a hyphen, and the connection closes on return.
void MakeAccessFile(const std::string& path)
{
    DbiConnection db(path, SqlDialect::Access, false, true);
    db.Execute("CREATE TABLE [DDT-Intestazione] (ID COUNTER, Numero LONG)");
    db.Execute("insert into [DDT-Intestazione] (Numero) values(1)");
}

TEST(DbiDrivers, ParadoxFolderHoldsItsTablesInOneEngineFile)
{
    TempFolder folder;
    FileSystem::SetDriveRoot('X', folder.Path().string());
    std::filesystem::create_directory(folder.Path() / "Dati");
    {
        // With drive X mapped to the folder, X:\Dati resolves inside it, and the lower-case driver
        // name still selects the STANDARD driver.
        auto db = DbiOpenDatabase("standard", {"PATH=X:\\Dati"}, false);
        EXPECT_EQ(db->Dialect(), SqlDialect::Paradox);
        db->Execute("create table clienti (codice CHAR(20))");
        db->Execute("create table fornitori (codice CHAR(20))");
    }
    FileSystem::Reset();
    // After both tables are made and the connection closed, the folder holds exactly one entry,
    // the tables' file.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "Dati" / kParadoxTablesFile));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / "Dati"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(DbiDrivers, ConnectionsFailWithAClearMessage)
{
    TempFolder folder;
    // The temporary stream is closed at the end of this statement, before any case opens the file.
    std::ofstream(folder / "notadb.mdb") << "This is not a database file, only text that fills the header.\n"
                                            "Long enough to be read as a header by the engine.";
    const struct {
        const char* driver;
        std::vector<AnsiString> params;
        const char* fragment;
    } cases[] = {
        {"STANDARD", {"PATH=" + folder / "missing"}, "does not exist"},
        {"STANDARD", {}, "PATH"},
        {"MSACCESS", {"DATABASE NAME=" + folder / "missing.mdb", "OPEN MODE=READ/WRITE"}, "does not exist"},
        {"MSACCESS", {"DATABASE NAME=" + folder / "notadb.mdb"}, "not a database"},
        {"MSACCESS", {"OPEN MODE=READ/WRITE"}, "DATABASE NAME"},
        {"INTRBASE", {}, "Unknown database driver"},
    };
    for (const auto& c : cases) {
        const std::string message = MessageOf([&] { DbiOpenDatabase(c.driver, c.params, false); });
        EXPECT_NE(message.find(c.fragment), std::string::npos) << c.driver << ": " << message;
    }
    // Asking to open a missing file read/write must not create it.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.mdb"));
}

TEST(DbiDrivers, AccessDatabaseIsTheNamedFile)
{
    TempFolder folder;
    MakeAccessFile(folder / "RPTDATA.mdb");
    auto db = DbiOpenDatabase("MSACCESS", {"DATABASE NAME=" + folder / "RPTDATA.mdb", "OPEN MODE=READ/WRITE"}, false);
    EXPECT_EQ(db->Dialect(), SqlDialect::Access);
    // The column type is written TEXT (255), with a space before the length, and must come back as
    // String of size 255.
    db->Execute("ALTER TABLE [DDT-Intestazione] ADD COLUMN Ritenuta TEXT (255)");
    DbiResult r = db->Execute("select Numero, Ritenuta from [DDT-Intestazione]");
    EXPECT_EQ(r.rows.at(0).at(0).integer, 1);
    EXPECT_EQ(r.columns.at(1).type, DbiFieldType::String);
    EXPECT_EQ(r.columns.at(1).size, 255);
}

TEST(DbiDrivers, ReadOnlyAccessConnectionRefusesWrites)
{
    TempFolder folder;
    MakeAccessFile(folder / "dbVendaroBase4.mdb");
    const std::vector<AnsiString> params = {"DATABASE NAME=" + folder / "dbVendaroBase4.mdb"};
    // Either route gives a read-only connection: the read-only argument with no mode, or the
    // argument false with OPEN MODE=READ ONLY.
    const std::pair<std::vector<AnsiString>, bool> openings[] = {{params, true},
                                                                 {{params[0], "OPEN MODE=READ ONLY"}, false}};
    for (const auto& [openParams, readOnly] : openings) {
        auto db = DbiOpenDatabase("MSACCESS", openParams, readOnly);
        EXPECT_TRUE(db->ReadOnly());
        EXPECT_EQ(db->Execute("select Numero from [DDT-Intestazione]").rows.size(), 1u);
        EXPECT_NE(MessageOf([&] { db->Execute("insert into [DDT-Intestazione] (Numero) values(2)"); }).find("readonly"),
                  std::string::npos);
    }
}

TEST(DbiDrivers, ParamValuesAreFoundByNameIgnoringCase)
{
    // Names match ignoring case and a trailing space before '=', while the value is everything
    // after the first '=' untrimmed: " READ ONLY" keeps its space and C:\x=y.mdb keeps its second
    // '='; a missing name gives empty text.
    const std::vector<AnsiString> params = {"PATH=C:\\a", "open mode = READ ONLY", "DATABASE NAME=C:\\x=y.mdb"};
    EXPECT_EQ(DbiParamValue(params, "path"), "C:\\a");
    EXPECT_EQ(DbiParamValue(params, "OPEN MODE"), " READ ONLY");
    EXPECT_EQ(DbiParamValue(params, "DATABASE NAME"), "C:\\x=y.mdb");
    EXPECT_EQ(DbiParamValue(params, "USER NAME"), "");
}

} // namespace

#include <algorithm>
#include <iterator>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty text, since the stream fails and the iterator range
// is empty.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so comparisons do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DbiDrivers, OpeningAndRollingBackLeavesTheFileByteIdentical)
{
    TempFolder folder;
    MakeAccessFile(folder / "RPTDATA.mdb");
    const std::string before = Bytes(folder / "RPTDATA.mdb");
    {
        auto db = DbiOpenDatabase("MSACCESS", {"DATABASE NAME=" + folder / "RPTDATA.mdb", "OPEN MODE=READ/WRITE"},
                                  false);
        EXPECT_EQ(db->Execute("select Numero from [DDT-Intestazione]").rows.size(), 1u);
        db->StartTransaction();
        db->Execute("ALTER TABLE [DDT-Intestazione] ADD COLUMN Ritenuta TEXT (255)");
        db->Execute("insert into [DDT-Intestazione] (Numero) values(2)");
        db->Rollback();
        // While the connection is open after the rollback, no journal or other file sits beside
        // the database.
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"RPTDATA.mdb"});
    }
    // Neither the opening, the ALTER and insert nor the rollback may leave a changed byte.
    EXPECT_EQ(Bytes(folder / "RPTDATA.mdb"), before);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"RPTDATA.mdb"});
}

TEST(DbiDrivers, FileLeftInWriteAheadLogModeComesBackWhole)
{
    TempFolder folder;
    MakeAccessFile(folder / "RPTDATA.mdb");
    {
        sqlite3* raw = nullptr;
        // The file is opened with the SQLite library directly, switched to write-ahead-log mode
        // and given row 2.
        ASSERT_EQ(sqlite3_open(( folder / "RPTDATA.mdb").c_str(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; insert into [DDT-Intestazione] (Numero) values(2)", nullptr,
                     nullptr, nullptr);
        sqlite3_close(raw);
    }
    {
        auto db = DbiOpenDatabase("MSACCESS", {"DATABASE NAME=" + folder / "RPTDATA.mdb"}, false);
        // Opened through the driver, the file reports journal mode delete again, and after one
        // more insert the folder still holds only the file.
        EXPECT_EQ(db->Execute("PRAGMA journal_mode").rows.at(0).at(0).text, "delete");
        db->Execute("insert into [DDT-Intestazione] (Numero) values(3)");
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"RPTDATA.mdb"});
    }
    TempFolder copy;
    std::filesystem::copy_file(folder / "RPTDATA.mdb", copy / "RPTDATA.mdb");
    auto copied = DbiOpenDatabase("MSACCESS", {"DATABASE NAME=" + copy / "RPTDATA.mdb"}, true);
    // A copy of the file alone holds all three rows: 1 from MakeAccessFile, 2 from the direct
    // write, 3 from the driver.
    EXPECT_EQ(copied->Execute("select count(*) from [DDT-Intestazione]").rows.at(0).at(0).integer, 3);
}

TEST(DbiDrivers, AttachingToAFolderWithoutItsTablesFileIsRefusedAndMakesNoFile)
{
    TempFolder folder;
    TempFolder reports;
    MakeAccessFile(reports / "RPTDATA.mdb");
    auto db = DbiOpenDatabase("STANDARD", {"PATH=" + folder.Path().string()}, false);
    // The attached file exists; what is missing is the folder's own tables file, and the attach
    // must not create it.
    EXPECT_NE(MessageOf([&] { db->Attach(reports / "RPTDATA.mdb", "report"); }).find("does not exist"),
              std::string::npos);
    EXPECT_TRUE(Names(folder.Path()).empty());
}

TEST(DbiDrivers, AttachingNamesTheFileAsTheProgramsDo)
{
    TempFolder folder;
    auto db = DbiOpenDatabase("STANDARD", {"PATH=" + folder.Path().string()}, false);
    // The expected name is the drive form: a path /tmp/a/RPTDATA.mdb becomes C:\tmp\a\RPTDATA.mdb.
    // Here the attached file itself is missing.
    std::string windowsForm = "C:" + (folder / "RPTDATA.mdb");
    std::replace(windowsForm.begin(), windowsForm.end(), '/', '\\');
    EXPECT_EQ(MessageOf([&] { db->Attach(folder / "RPTDATA.mdb", "report"); }),
              "Cannot attach database " + windowsForm + ": the file does not exist");
}

TEST(DbiDrivers, ParadoxFolderWithoutItsTablesFileGetsNoFileBehindTheUsersBack)
{
    TempFolder folder;
    const AnsiString path = "PATH=" + folder.Path().string();
    // Both writable and read-only openings of a folder with no file must leave it empty: every
    // statement on the missing table fails with no such table, and select 1 + 1, which needs no
    // table, still runs.
    for (bool readOnly : {false, true}) {
        auto db = DbiOpenDatabase("STANDARD", {path}, readOnly);
        const struct {
            const char* statement;
            const char* fragment;
        } statements[] = {
            {"select * from clienti", "no such table: clienti"},
            {"insert into 'clienti.db' (codice) values('A')", "no such table: clienti"},
            {"ALTER TABLE 'clienti.db' ADD CheckA SMALLINT", "no such table: clienti"},
            {"update clienti set CheckA = 0", "no such table: clienti"},
        };
        for (const auto& s : statements)
            EXPECT_NE(MessageOf([&] { db->Execute(s.statement); }).find(s.fragment), std::string::npos)
                << s.statement;
        EXPECT_NE(MessageOf([&] { db->Open("select codice from clienti"); }).find("no such table"), std::string::npos);
        EXPECT_EQ(db->Execute("select 1 + 1").rows.at(0).at(0).integer, 2);
        if (readOnly) {
            // A read-only connection refuses even the create that would make the file.
            EXPECT_NE(MessageOf([&] { db->Execute("create table clienti (codice CHAR(20))"); }).find("readonly"),
                      std::string::npos);
        }
        EXPECT_TRUE(Names(folder.Path()).empty()) << (readOnly ? "read-only" : "read/write");
    }
    // A statement that makes something makes the file, inside the transaction it runs in.
    {
        auto db = DbiOpenDatabase("STANDARD", {path}, false);
        // A create and insert rolled back leave no table; the same statements outside a
        // transaction stay.
        db->StartTransaction();
        db->Execute("create table clienti (codice CHAR(20))");
        db->Execute("insert into clienti (codice) values('A')");
        db->Rollback();
        EXPECT_NE(MessageOf([&] { db->Execute("select * from clienti"); }).find("no such table"), std::string::npos);
        db->Execute("create table clienti (codice CHAR(20))");
        db->Execute("insert into clienti (codice) values('B')");
    }
    // After the scope ends the folder holds only the tables' file, and a read-only connection
    // reads the row B from it.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{kParadoxTablesFile});
    auto again = DbiOpenDatabase("STANDARD", {path}, true);
    EXPECT_EQ(again->Execute("select codice from clienti").rows.at(0).at(0).text, "B");
}

TEST(DbiDrivers, MessagesNameTheFileAsTheCallerNamedIt)
{
    TempFolder folder;
    FileSystem::SetDriveRoot('X', folder.Path().string());
    std::filesystem::create_directory(folder.Path() / "Dati");
    // A text file stands where the tables' file would be, so the STANDARD cases fail on its
    // content, not on a missing file.
    std::ofstream(folder / "Dati/tables.sqlite3") << "Not a database at all: only text long enough to fill a header.";
    std::ofstream(folder / "notadb.mdb") << "Not a database at all: only text long enough to fill a header.";
    const struct {
        const char* driver;
        AnsiString param;
        const char* name;
    } cases[] = {
        {"MSACCESS", "DATABASE NAME=X:\\notadb.mdb", "Cannot open database X:\\notadb.mdb: "},
        {"MSACCESS", "DATABASE NAME=X:\\missing.mdb", "Cannot open database X:\\missing.mdb: the file does not exist"},
        {"MSACCESS", "DATABASE NAME=X:\\Dati", "Cannot open database X:\\Dati: the name is a folder"},
        {"STANDARD", "PATH=X:\\Dati", "Cannot open database X:\\Dati\\tables.sqlite3: "},
        {"STANDARD", "PATH=X:\\Dati\\", "Cannot open database X:\\Dati\\tables.sqlite3: "},
    };
    for (const auto& c : cases) {
        const std::string message = MessageOf([&] { DbiOpenDatabase(c.driver, {c.param}, false); });
        // rfind(name, 0) == 0 holds only when the message begins with the expected text; the real
        // folder path must not appear anywhere, and a trailing backslash in PATH gives the same
        // name with no doubled separator.
        EXPECT_EQ(message.rfind(c.name, 0), 0u) << message;
        EXPECT_EQ(message.find(folder.Path().string()), std::string::npos) << message;
    }
    FileSystem::Reset();
}

TEST(DbiDrivers, ReadOnlyFileIsReportedAsSuch)
{
    TempFolder folder;
    MakeAccessFile(folder / "RPTDATA.mdb");
    MakeAccessFile(folder / "tables.sqlite3");
    for (const char* name : {"RPTDATA.mdb", "tables.sqlite3"})
        ASSERT_EQ(chmod((folder / name).c_str(), 0444), 0);
    const std::string before = Bytes(folder / "RPTDATA.mdb");
    const AnsiString access = "DATABASE NAME=" + folder / "RPTDATA.mdb";
    const AnsiString paradox = "PATH=" + folder.Path().string();
    EXPECT_NE(MessageOf([&] { DbiOpenDatabase("MSACCESS", {access, "OPEN MODE=READ/WRITE"}, false); })
                  .find(": the file is read-only"),
              std::string::npos);
    EXPECT_NE(MessageOf([&] { DbiOpenDatabase("STANDARD", {paradox}, false); }).find(": the file is read-only"),
              std::string::npos);
    // Read-only openings read it as before.
    EXPECT_EQ(DbiOpenDatabase("MSACCESS", {access}, true)->Execute("select Numero from [DDT-Intestazione]").rows.size(),
              1u);
    // The STANDARD folder's file here is the one MakeAccessFile wrote as tables.sqlite3, which is
    // why [DDT-Intestazione] is found through it.
    EXPECT_EQ(DbiOpenDatabase("STANDARD", {paradox, "OPEN MODE=READ ONLY"}, false)
                  ->Execute("select Numero from [DDT-Intestazione]")
                  .rows.size(),
              1u);
    EXPECT_EQ(Bytes(folder / "RPTDATA.mdb"), before);
}

// A user who may not read the file, or write in its folder, is told "permission denied",
// never that the file is missing. Run as an unprivileged user in a child process when the
// tests run as root, since root may read everything.
TEST(DbiDrivers, FileTheUserMayNotReadIsReportedAsPermissionDenied)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "locked");
    std::filesystem::create_directory(folder.Path() / "shut");
    MakeAccessFile(folder / "locked/RPTDATA.mdb");
    MakeAccessFile(folder / "shut/RPTDATA.mdb");
    // The top folder is 0755 so another user can reach both subfolders; locked holds a file only
    // its owner may read (0600), and shut is a folder only its owner may enter (0700).
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((folder / "locked/RPTDATA.mdb").c_str(), 0600), 0);
    ASSERT_EQ(chmod((folder / "locked").c_str(), 0755), 0);
    ASSERT_EQ(chmod((folder / "shut/RPTDATA.mdb").c_str(), 0666), 0);
    ASSERT_EQ(chmod((folder / "shut").c_str(), 0700), 0);
    // The child sends its messages through the pipe to the parent, which runs the checks.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        // A root child switches to uid 65534 and exits with 2 if it cannot; a non-root child runs
        // as it is.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        if (geteuid() != 0) {
            std::string report;
            // Two files times two modes give four messages, each followed by a newline, and the
            // STANDARD opening adds a fifth with none.
            for (const char* file : {"locked/RPTDATA.mdb", "shut/RPTDATA.mdb"})
                for (bool readOnly : {true, false})
                    report += MessageOf([&] {
                                  DbiOpenDatabase("MSACCESS", {AnsiString("DATABASE NAME=" + folder / file)}, readOnly);
                              }) + "\n";
            report += MessageOf([&] { DbiOpenDatabase("STANDARD", {AnsiString("PATH=" + folder / "shut")}, true); });
            [[maybe_unused]] ssize_t written = write(pipeFds[1], report.data(), report.size());
        }
        // _exit ends the child without running exit handlers or static destructors.
        _exit(0);
    }
    // The parent closes its write end so read sees end of file once the child has exited.
    close(pipeFds[1]);
    std::string report;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (report.empty())
        GTEST_SKIP() << "no unprivileged user to run as";
    std::vector<std::string> lines;
    // Splitting keeps a last piece with no newline: four newlines give five lines, and a trailing
    // newline would add an empty one.
    for (std::size_t start = 0; start <= report.size();) {
        const std::size_t end = std::min(report.find('\n', start), report.size());
        lines.push_back(report.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 5u) << report;
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("permission denied"), std::string::npos) << line;
        EXPECT_EQ(line.find("does not exist"), std::string::npos) << line;
    }
}

} // namespace
