#include "storage/Sqlite.h"
#include "storage/Transaction.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

int rows(SqliteDatabase &db) {
    auto stmt = db.prepare("SELECT COUNT(*) FROM t");
    stmt.step();
    return stmt.value(0).toInt();
}

// What a guard leaves behind, for each way out of its scope.
TEST(TransactionTest, onlyACommitKeepsTheWrites) {
    SqliteDatabase db(TestEnv::root() + "/t.db");
    db.exec("CREATE TABLE t (v INTEGER)");
    struct Case {
        const char *how;
        void (*run)(SqliteDatabase &);
        int kept;
    };
    const Case cases[] = {
        {"committed",
         [](SqliteDatabase &d) {
             Transaction tx(d);
             d.exec("INSERT INTO t VALUES (1)");
             tx.commit();
         },
         1},
        {"left without a commit",
         [](SqliteDatabase &d) {
             Transaction tx(d, Transaction::Kind::Exclusive);
             d.exec("INSERT INTO t VALUES (1)");
         },
         0},
        {"left by an exception",
         [](SqliteDatabase &d) {
             try {
                 Transaction tx(d, Transaction::Kind::Deferred);
                 d.exec("INSERT INTO t VALUES (1)");
                 throw std::runtime_error("a later step failed");
             } catch (const std::runtime_error &) {
             }
         },
         0},
        {"rolled back by hand, then left",
         [](SqliteDatabase &d) {
             Transaction tx(d);
             d.exec("INSERT INTO t VALUES (1)");
             tx.rollback();
             d.exec("INSERT INTO t VALUES (2)"); // outside any transaction: stays
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        db.exec("DELETE FROM t");
        c.run(db);
        EXPECT_EQ(rows(db), c.kept);
        // The connection is out of the transaction: a new one can begin.
        EXPECT_NO_THROW(Transaction(db).commit());
    }
}

// A commit that SQLite refuses (another connection holds a read lock) leaves the transaction
// open; the guard then rolls it back, so the connection is usable and nothing was applied.
TEST(TransactionTest, aRefusedCommitIsRolledBackByTheGuard) {
    const QString path = TestEnv::root() + "/t.db";
    SqliteDatabase db(path);
    db.exec("CREATE TABLE t (v INTEGER)");
    db.exec("INSERT INTO t VALUES (0)");
    db.exec("PRAGMA busy_timeout = 0");
    SqliteDatabase reader(path);
    reader.exec("PRAGMA busy_timeout = 0");
    {
        Transaction tx(db);
        db.exec("INSERT INTO t VALUES (1)");
        Transaction reading(reader, Transaction::Kind::Deferred);
        auto stmt = reader.prepare("SELECT COUNT(*) FROM t");
        ASSERT_TRUE(stmt.step());
        EXPECT_THROW(tx.commit(), StorageError);
        EXPECT_TRUE(tx.isOpen());
    }
    EXPECT_EQ(rows(db), 1);
    EXPECT_NO_THROW(Transaction(db).commit());
}

} // namespace
