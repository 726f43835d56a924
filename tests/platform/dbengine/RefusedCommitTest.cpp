// A commit that another program's reader refuses: the change is not kept, the connection is
// left with no transaction open, and the same change made again once the reader has gone
// is kept exactly once.
#include "platform/dbengine/DbiDrivers.h"
#include "platform/dbengine/DbiError.h"
#include "tests/platform/dbengine/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class RefusedCommit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The refusal comes after the wait for the lock: a short one keeps the test fast.
        DbiConnection::SetLockWait(50);
        db = Open(false);
        db->Execute("CREATE TABLE 'clienti.db' (codice CHAR(20) UNIQUE, nome VARCHAR(40))");
    }
    void TearDown() override { DbiConnection::SetLockWait(DbiConnection::kLockWaitMilliseconds); }

    std::unique_ptr<DbiConnection> Open(bool readOnly) const
    {
        return DbiOpenDatabase("STANDARD", {"PATH=" + folder.Path().string()}, readOnly);
    }

    // Another program in the middle of reading the table.
    std::unique_ptr<DbiConnection> Reader() const
    {
        auto reader = Open(true);
        reader->StartTransaction();
        reader->Execute("select count(*) from clienti");
        return reader;
    }

    long long Count(const char* sql) const { return Open(true)->Execute(sql).rows.at(0).at(0).integer; }

    TempFolder folder;
    std::unique_ptr<DbiConnection> db;
};

TEST_F(RefusedCommit, EndsTheTransactionAndARetryKeepsTheChangeOnce)
{
    const struct {
        const char* what;
        std::function<void(DbiConnection&)> change;
    } cases[] = {
        {"a transaction's commit",
         [](DbiConnection& c) {
             c.StartTransaction();
             c.Execute("insert into clienti (codice) values('A')");
             c.Execute("insert into clienti (codice) values('B')");
             c.Commit();
         }},
        {"a statement of several parts, outside a transaction",
         [](DbiConnection& c) { c.Execute("ALTER TABLE clienti ADD x SMALLINT, ADD y SMALLINT"); }},
        {"a single statement, outside a transaction",
         [](DbiConnection& c) { c.Execute("insert into clienti (codice) values('C')"); }},
    };
    for (const auto& c : cases) {
        auto reader = Reader();
        EXPECT_THROW(c.change(*db), EDbiError) << c.what;
        EXPECT_FALSE(db->InTransaction()) << c.what;
        reader->Rollback();
        reader.reset();
        // Nothing of the refused change is there, and nothing joins it later.
        db->StartTransaction();
        db->Rollback();
        EXPECT_NO_THROW(c.change(*db)) << c.what;
        EXPECT_FALSE(db->InTransaction()) << c.what;
    }
    db.reset();
    EXPECT_EQ(Count("select count(*) from clienti where codice in ('A','B','C')"), 3);
    EXPECT_EQ(Count("select count(*) from clienti where x is null and y is null"), 3);
}

TEST_F(RefusedCommit, SaysTheEnginesReason)
{
    auto reader = Reader();
    db->StartTransaction();
    db->Execute("insert into clienti (codice) values('A')");
    try {
        db->Commit();
        FAIL() << "the commit was not refused";
    } catch (const EDbiError& e) {
        EXPECT_EQ(e.Message(), "database is locked");
    }
    reader.reset();
    EXPECT_EQ(Count("select count(*) from clienti"), 0);
}

} // namespace
