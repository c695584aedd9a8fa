#include "storage/Transaction.h"

#include "storage/Sqlite.h"

#include <sqlite3.h>

namespace {
QString beginText(Transaction::Kind kind) {
    switch (kind) {
    case Transaction::Kind::Deferred:
        return QStringLiteral("BEGIN");
    case Transaction::Kind::Immediate:
        return QStringLiteral("BEGIN IMMEDIATE");
    case Transaction::Kind::Exclusive:
        return QStringLiteral("BEGIN EXCLUSIVE");
    }
    return QStringLiteral("BEGIN");
}
} // namespace

Transaction::Transaction(SqliteDatabase &db, Kind kind) : _db(db) {
    _db.exec(beginText(kind));
}

Transaction::~Transaction() {
    rollback();
}

void Transaction::commit() {
    if (!_open)
        throw StorageError(QStringLiteral("The transaction has already ended."));
    _db.exec(QStringLiteral("COMMIT"));
    _open = false;
}

void Transaction::rollback() noexcept {
    if (!_open)
        return;
    _open = false;
    // SQLite may have rolled back by itself (a full disk, an I/O error); then there is nothing
    // left to end and the call's error means nothing.
    if (!sqlite3_get_autocommit(_db.handle()))
        sqlite3_exec(_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}
