#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

// A storage failure the program cannot tell from a real one: triggers, added to the file by a
// connection of the test's own, make every write of the entries table fail until they are
// dropped. No waiting (a held lock would make every write wait for the busy timeout).
inline void setWritesFail(const QString &diaryFile, bool fail) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(diaryFile.toUtf8().constData(), &db), SQLITE_OK);
    // The day's backup may be reading the file just then; its read ends in well under this.
    sqlite3_busy_timeout(db, 10000);
    const char *sql =
        fail ? "CREATE TRIGGER fail_insert BEFORE INSERT ON diary_entries BEGIN "
               "SELECT RAISE(ABORT, 'disk I/O error (injected)'); END;"
               "CREATE TRIGGER fail_update BEFORE UPDATE ON diary_entries BEGIN "
               "SELECT RAISE(ABORT, 'disk I/O error (injected)'); END;"
               "CREATE TRIGGER fail_delete BEFORE DELETE ON diary_entries BEGIN "
               "SELECT RAISE(ABORT, 'disk I/O error (injected)'); END;"
             : "DROP TRIGGER fail_insert; DROP TRIGGER fail_update; DROP TRIGGER fail_delete;";
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}
