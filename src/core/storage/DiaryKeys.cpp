/*
 * Stores the password record and the wrapped keys as rows of a small table, and reads them back
 * into PasswordVault::Secrets. fields() pairs each row name with the member that holds its value,
 * and both read() and write() loop over it, so the two cannot disagree on names. Reading accepts a
 * file without the table; writing creates the table and changes all rows within one savepoint.
 */
#include "storage/DiaryKeys.h"

#include "services/SettingsService.h"
#include "storage/Sqlite.h"

#include <QFileInfo>
#include <array>

namespace {

using Field = std::optional<QString> PasswordVault::Secrets::*;

// The name is held by reference, so it must refer to a string that outlives the entry, as the
// SettingsService constants do.
struct Named {
    const QString &name;
    Field field;
};

// The preference keys name the rows: a value means the same in either place.
std::array<Named, 3> fields() {
    // A further secret needs an entry here and a larger array size; read() and write() then handle
    // it unchanged.
    return {
        {{SettingsService::kPasswordKey, &PasswordVault::Secrets::passwordRecord},
         {SettingsService::kMasterKeyKey, &PasswordVault::Secrets::wrappedKey},
         {SettingsService::kPreviousMasterKeyKey, &PasswordVault::Secrets::previousWrappedKey}}};
}

// A read-only connection cannot create the table, so read() asks first and gives no values when it
// is missing.
bool hasTable(SqliteDatabase &db) {
    auto stmt = db.prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'diary_keys'"));
    return stmt.step();
}

// A nestable transaction: inside the caller's it is a part of it, outside one it is one.
class Savepoint {
public:
    explicit Savepoint(SqliteDatabase &db) : _db(db) {
        _db.exec(QStringLiteral("SAVEPOINT diary_keys_write"));
    }
    ~Savepoint() {
        if (_released)
            return;
        try {
            // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE after it
            // closes it, and with it the transaction when there is no outer one.
            _db.exec(QStringLiteral("ROLLBACK TO diary_keys_write; RELEASE diary_keys_write"));
        } catch (const StorageError &) {
            // The failure that brought us here is the one worth passing on.
        }
    }
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;
    void release() {
        _db.exec(QStringLiteral("RELEASE diary_keys_write"));
        // Set only after RELEASE succeeded: if it throws, the destructor still rolls back.
        _released = true;
    }

private:
    SqliteDatabase &_db;
    bool _released = false;
};

} // namespace

namespace DiaryKeys {

void createSchema(SqliteDatabase &db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS diary_keys (\n"
                           "  name TEXT PRIMARY KEY,\n  value TEXT NOT NULL\n)"));
}

PasswordVault::Secrets read(SqliteDatabase &db) {
    PasswordVault::Secrets secrets;
    if (!hasTable(db))
        return secrets;
    auto stmt = db.prepare(QStringLiteral("SELECT name, value FROM diary_keys"));
    while (stmt.step()) {
        const QString name = stmt.value(0).toString();
        const QString value = stmt.value(1).toString();
        // Rows with an unknown name are passed over, and an empty value counts as absent, just as
        // write() treats it.
        for (const Named &f : fields())
            if (f.name == name && !value.isEmpty())
                secrets.*f.field = value;
    }
    return secrets;
}

PasswordVault::Secrets readFile(const QString &path) {
    // An empty file holds no table, so it is answered without opening it.
    if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0)
        return {};
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
    return read(db);
}

// Replaces the whole set rather than merging: secrets without a previousWrappedKey delete the
// stored one, so a caller changing one value must pass the others too.
void write(SqliteDatabase &db, const PasswordVault::Secrets &secrets) {
    Savepoint savepoint(db);
    createSchema(db);
    for (const Named &f : fields()) {
        const std::optional<QString> &value = secrets.*f.field;
        if (value && !value->isEmpty()) {
            auto stmt = db.prepare(
                QStringLiteral("INSERT OR REPLACE INTO diary_keys (name, value) VALUES (?, ?)"));
            stmt.bind(1, f.name).bind(2, *value);
            stmt.step();
        } else {
            auto stmt = db.prepare(QStringLiteral("DELETE FROM diary_keys WHERE name = ?"));
            stmt.bind(1, f.name);
            stmt.step();
        }
    }
    savepoint.release();
}

// Tests only that both values are present, not that a password fits them; previousWrappedKey does
// not count.
bool opensWithPassword(const PasswordVault::Secrets &secrets) {
    return secrets.passwordRecord && secrets.wrappedKey;
}

} // namespace DiaryKeys
