#include "storage/DatabaseService.h"

#include "Error.h"
#include "Log.h"
#include "models/Day.h"
#include "storage/DiaryLock.h"
#include "platform/PreferencesStore.h"
#include "storage/DiarySalvage.h"
#include "services/SettingsService.h"
#include "storage/Sqlite.h"
#include "crypto/DataEncryption.h"
#include "crypto/RowTag.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kCreateEntries = QStringLiteral(
    "      CREATE TABLE diary_entries (\n        id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "        date TEXT NOT NULL,\n        title TEXT,\n        content TEXT,\n"
    "        created_at TEXT NOT NULL,\n        updated_at TEXT NOT NULL\n      )\n    ");
const QString kCreateAttachments = QStringLiteral(
    "      CREATE TABLE attachments (\n        id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "        entry_id INTEGER NOT NULL,\n        file_path TEXT NOT NULL,\n"
    "        file_type TEXT NOT NULL,\n        file_size INTEGER NOT NULL,\n"
    "        created_at TEXT NOT NULL,\n"
    "        FOREIGN KEY (entry_id) REFERENCES diary_entries (id)\n      )\n    ");
// 2: every row may carry an integrity tag. A nullable column added at the end, so a program
// that knows only version 1 still reads and writes the file as before.
const QString kAddTagColumn = QStringLiteral("ALTER TABLE diary_entries ADD COLUMN mac BLOB");
constexpr int kSchemaVersion = 2;

struct State {
    bool isInitialized = false;
    std::unique_ptr<SqliteDatabase> database;
    QString currentPath;
    // Which password the cached connection was opened under, as a generation number: the
    // password itself is not kept.
    quint64 openedWithGeneration = 0;
    quint64 passwordGeneration = 0;
    bool hasPassword = false;
    std::optional<SecureBytes> masterKey;
    // Derived from the master key; present exactly when it is.
    std::optional<SecureBytes> tagKey;
    // Held while a connection to the file is open: two processes never write one diary.
    std::unique_ptr<DiaryLock> lock;
};

State &state() {
    static State s;
    return s;
}

QString boolText(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

void _onCreate(SqliteDatabase &db) {
    db.exec(kCreateEntries);
    db.exec(kCreateAttachments);
}

void _onUpgrade(SqliteDatabase &db, int from, int) {
    if (from < 2)
        db.exec(kAddTagColumn);
}

std::unique_ptr<SqliteDatabase> _initDatabase() {
    const QString path = DatabaseService::_getDatabasePath();
    State &s = state();
    if (!s.lock || s.lock->databasePath() != path) {
        s.lock.reset();
        auto lock = std::make_unique<DiaryLock>(path);
        lock->acquire();
        s.lock = std::move(lock);
    }
    const bool exists = QFile::exists(path);
    PLOG() << "Database path: " << path;
    PLOG() << "Database exists: " << boolText(exists);
    PLOG() << "Using field-level encryption: " << boolText(state().hasPassword);
    auto db = std::make_unique<SqliteDatabase>(path);
    const int version = db->userVersion();
    if (version < kSchemaVersion) {
        db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // A new file goes through the same steps as an old one, so both end up alike.
            if (version == 0)
                _onCreate(*db);
            _onUpgrade(*db, qMax(version, 1), kSchemaVersion);
            db->setUserVersion(kSchemaVersion);
            db->exec(QStringLiteral("COMMIT"));
        } catch (...) {
            sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    return db;
}

// Without a key, entries go in plain text only while no password was ever set: once a
// password record exists, writing the diary unenciphered would undo its protection.
void _ensureMasterKey() {
    if (state().masterKey)
        return;
    if (SettingsService::hasPasswordRecord())
        throw StorageError(QStringLiteral(
            "The diary is locked: its key is not available, so nothing was written."));
}

// A value that fails to decipher but does not have an enciphered form is plain text written
// before field encryption; only a value that looks enciphered is a real failure.
QString decryptField(const QString &text, const SecureBytes &key) {
    try {
        return DataEncryption::decryptData(text, key);
    } catch (const CryptoError &) {
        if (!DataEncryption::isEncrypted(text))
            return text;
        throw;
    }
}

std::pair<QString, QString> fieldsToStore(const DiaryEntry &entry) {
    QString title = entry.title();
    // Absent content is stored as the empty text, any other value as its text form.
    QString content = entry.contentText();
    if (const auto &key = state().masterKey) {
        title = DataEncryption::encryptData(title, *key);
        content = DataEncryption::encryptData(content, *key);
    }
    return {title, content};
}

QVariantMap rowToMap(const SqliteStatement &stmt) {
    QVariantMap row;
    for (int c = 0; c < stmt.columnCount(); ++c)
        row.insert(stmt.columnName(c), stmt.value(c));
    return row;
}

QString textOf(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

const QString kSelectAll = QStringLiteral(
    "SELECT id, date, title, content, created_at, updated_at, mac FROM diary_entries");
enum Column { kId, kDate, kTitle, kContent, kCreatedAt, kUpdatedAt, kMac };

RowTag::Fields tagFieldsOf(const SqliteStatement &stmt) {
    return {stmt.int64(kId), stmt.bytes(kDate), stmt.bytes(kCreatedAt), stmt.bytes(kTitle),
            stmt.bytes(kContent)};
}

// Whether the row under the statement (read with kSelectAll) is the person's own: its tag
// matches, or it has none in a diary from before tags. A row that fails is damaged: it is
// neither shown nor written over.
bool rowIsTrusted(const SqliteStatement &stmt, RowTag *tagger, bool tagsRequired) {
    const qint64 id = stmt.int64(kId);
    if (stmt.isNull(kMac)) {
        if (tagsRequired)
            PLOG() << "Entry " << id << " has no integrity tag; it is taken as damaged";
        return !tagsRequired;
    }
    if (tagger && tagger->matches(tagFieldsOf(stmt), stmt.bytes(kMac)))
        return true;
    PLOG() << "Entry " << id << " failed its integrity check; it is taken as damaged";
    return false;
}

std::unique_ptr<RowTag> taggerOf(const std::optional<SecureBytes> &tagKey) {
    return tagKey ? std::make_unique<RowTag>(*tagKey) : nullptr;
}

// A nestable transaction around one entry's statements: rolled back unless released.
class Savepoint {
public:
    explicit Savepoint(SqliteDatabase &db) : _db(db) {
        _db.exec(QStringLiteral("SAVEPOINT entry_write"));
    }
    ~Savepoint() {
        if (!_released)
            sqlite3_exec(_db.handle(), "ROLLBACK TO entry_write; RELEASE entry_write", nullptr,
                         nullptr, nullptr);
    }
    void release() {
        _db.exec(QStringLiteral("RELEASE entry_write"));
        _released = true;
    }

private:
    SqliteDatabase &_db;
    bool _released = false;
};

void writeTag(SqliteDatabase &db, RowTag &tagger, const RowTag::Fields &row) {
    auto stmt = db.prepare(QStringLiteral("UPDATE diary_entries SET mac = ? WHERE id = ?"));
    stmt.bind(1, tagger.compute(row)).bind(2, row.id);
    stmt.step();
}

} // namespace

void DatabaseService::initialize() {
    if (state().isInitialized)
        return;
    sqlite3 *probe = nullptr;
    sqlite3_open(":memory:", &probe);
    sqlite3_close(probe);
    state().isInitialized = true;
}

QString DatabaseService::_getDatabasePath() {
    QString folder = SettingsService::getSettings().dataDirectory;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                 QStringLiteral("/diary");
    QDir dir(folder);
    if (!dir.exists()) {
        // Walk down to the first missing folder so that only folders made here get the
        // owner-only mode; an existing folder of the user's keeps its own.
        QStringList missing;
        QDir probe(dir.absolutePath());
        while (!probe.exists()) {
            missing.prepend(probe.absolutePath());
            if (!probe.cdUp())
                break;
        }
        if (!QDir().mkpath(dir.absolutePath()))
            throw StorageError(QStringLiteral("Cannot create the folder %1").arg(folder));
        for (const QString &made : missing)
            QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
    }
    return QDir::toNativeSeparators(dir.absoluteFilePath(QStringLiteral("diary.db")));
}

SqliteDatabase &DatabaseService::database() {
    initialize();
    State &s = state();
    const QString path = _getDatabasePath();
    if (s.database && s.currentPath == path) {
        if (s.openedWithGeneration == s.passwordGeneration)
            return *s.database;
        s.database.reset();
    } else if (s.database) {
        s.database.reset();
    }
    s.currentPath = path;
    s.openedWithGeneration = s.passwordGeneration;
    s.database = _initDatabase();
    return *s.database;
}

void DatabaseService::setPassword(const QString &password, const SecureBytes &masterKey) {
    State &s = state();
    PLOG() << "Initializing master key with the password just verified";
    s.hasPassword = !password.isEmpty();
    ++s.passwordGeneration;
    s.database.reset();
    if (masterKey.size() == 32) {
        s.masterKey = masterKey;
        s.tagKey = RowTag::deriveKey(masterKey);
    } else {
        s.masterKey.reset();
        s.tagKey.reset();
        PLOG() << "=== ERROR initializing master key: the key is not 32 bytes ===";
    }
}

qint64 DatabaseService::insertEntry(const DiaryEntry &entry) {
    _ensureMasterKey();
    SqliteDatabase &db = database();
    PLOG() << "Inserting entry for date: " << Day::toText(entry.date());
    PLOG() << "Master key available: " << boolText(hasMasterKey());
    const auto [title, content] = fieldsToStore(entry);
    const QByteArray date = Day::toIso(entry.date()).toUtf8();
    const QByteArray created = Day::toIso(entry.createdAt()).toUtf8();
    // The tag covers the id, which exists only once the row does: both in one transaction,
    // so no untagged row of ours is ever seen.
    Savepoint transaction(db);
    auto stmt = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO diary_entries (date, title, content, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?)"));
    stmt.bind(1, QString::fromUtf8(date))
        .bind(2, title)
        .bind(3, content)
        .bind(4, QString::fromUtf8(created))
        .bind(5, Day::toIso(entry.updatedAt()));
    stmt.step();
    const qint64 id = db.lastInsertRowId();
    if (const auto tagger = taggerOf(state().tagKey))
        writeTag(db, *tagger, {id, date, created, title.toUtf8(), content.toUtf8()});
    transaction.release();
    return id;
}

int DatabaseService::updateEntry(const DiaryEntry &entry) {
    _ensureMasterKey();
    SqliteDatabase &db = database();
    PLOG() << "Updating entry for date: " << Day::toText(entry.date());
    if (!entry.id())
        return 0;
    const auto [title, content] = fieldsToStore(entry);
    const auto tagger = taggerOf(state().tagKey);
    Savepoint transaction(db);
    auto read = db.prepare(kSelectAll + QStringLiteral(" WHERE id = ?"));
    read.bind(1, *entry.id());
    if (!read.step())
        return 0;
    // A damaged row is kept as it is, for whoever looks into it: the edit becomes a row of
    // its own.
    if (!rowIsTrusted(read, tagger.get(), SettingsService::rowsTagged()))
        return 0;
    const QByteArray date = read.bytes(kDate).toByteArray();
    const QByteArray created = read.bytes(kCreatedAt).toByteArray();
    read.reset();
    QVariant tag;
    if (tagger)
        tag = tagger->compute({*entry.id(), date, created, title.toUtf8(), content.toUtf8()});
    auto stmt = db.prepare(QStringLiteral(
        "UPDATE diary_entries SET title = ?, content = ?, updated_at = ?, mac = ? WHERE id = ?"));
    stmt.bind(1, title)
        .bind(2, content)
        .bind(3, Day::toIso(entry.updatedAt()))
        .bind(4, tag)
        .bind(5, *entry.id());
    stmt.step();
    const int changed = db.changes();
    transaction.release();
    return changed;
}

void DatabaseService::deleteEntry(qint64 id) {
    auto stmt = database().prepare(QStringLiteral("DELETE FROM diary_entries WHERE id = ?"));
    stmt.bind(1, id);
    stmt.step();
}

namespace {
// The row under a statement of kSelectAll into a record: deciphered with the key, or, without
// one, only when nothing of it looks enciphered. Absent when it cannot be read or is damaged.
std::optional<DiaryEntry> readRow(const SqliteStatement &stmt) {
    const auto tagger = taggerOf(state().tagKey);
    if (!rowIsTrusted(stmt, tagger.get(), SettingsService::rowsTagged()))
        return std::nullopt;
    QVariantMap row = rowToMap(stmt);
    const QString title = textOf(row.value(QStringLiteral("title")));
    const QString content = textOf(row.value(QStringLiteral("content")));
    if (const auto &key = state().masterKey) {
        try {
            row[QStringLiteral("title")] = decryptField(title, *key);
            row[QStringLiteral("content")] = decryptField(content, *key);
        } catch (const CryptoError &) {
            return std::nullopt;
        }
    } else if (DataEncryption::isEncrypted(title) || DataEncryption::isEncrypted(content)) {
        return std::nullopt;
    }
    return DiaryEntry::fromMap(row);
}
} // namespace

std::optional<DiaryEntry> DatabaseService::getEntryById(qint64 id) {
    auto stmt = database().prepare(kSelectAll + QStringLiteral(" WHERE id = ?"));
    stmt.bind(1, id);
    if (!stmt.step())
        return std::nullopt;
    return readRow(stmt);
}

std::optional<DiaryEntry> DatabaseService::getEntryByDate(const QDateTime &date) {
    SqliteDatabase &db = database();
    const QString dayText = Day::toIso(date).section(QLatin1Char('T'), 0, 0);
    PLOG() << "Database query - searching for date: " << Day::toText(date);
    PLOG() << "Date string: " << dayText;
    auto stmt = db.prepare(kSelectAll +
                           QStringLiteral(" WHERE date LIKE ? ORDER BY created_at DESC LIMIT 1"));
    stmt.bind(1, dayText + QLatin1Char('%'));
    if (!stmt.step())
        return std::nullopt;
    return readRow(stmt);
}

QString DatabaseService::preparedDatabasePath() {
    return database().path();
}

QList<DiaryEntry> DatabaseService::getAllEntries() {
    SqliteDatabase &db = database();
    const std::optional<SecureBytes> &key = state().masterKey;
    PLOG() << "Master key status after ensure: " << boolText(key.has_value());
    auto stmt = db.prepare(kSelectAll + QStringLiteral(" ORDER BY created_at DESC"));
    const auto tagger = taggerOf(state().tagKey);
    const bool tagsRequired = SettingsService::rowsTagged();
    QList<QVariantMap> rows;
    int damaged = 0;
    while (stmt.step()) {
        if (rowIsTrusted(stmt, tagger.get(), tagsRequired))
            rows.append(rowToMap(stmt));
        else
            ++damaged;
    }
    PLOG() << "getAllEntries query returned " << rows.size() + damaged << " results, " << damaged
           << " of them damaged";

    QList<DiaryEntry> entries;
    entries.reserve(rows.size());
    if (key)
        PLOG() << "Master key available - decrypting " << rows.size() << " entries";
    for (QVariantMap &row : rows) {
        const QString id = textOf(row.value(QStringLiteral("id")));
        const QString title = textOf(row.value(QStringLiteral("title")));
        const QString content = textOf(row.value(QStringLiteral("content")));
        if (key) {
            PLOG() << "Decrypting entry " << id << " - title length: " << title.size()
                   << ", content length: " << content.size();
            try {
                row[QStringLiteral("title")] = decryptField(title, *key);
                row[QStringLiteral("content")] = decryptField(content, *key);
            } catch (const CryptoError &e) {
                PLOG() << "Failed to decrypt entry " << id;
                PLOG() << "Stack trace: " << e.message();
                continue;
            }
        } else {
            const bool titleEnc = DataEncryption::isEncrypted(title);
            const bool contentEnc = DataEncryption::isEncrypted(content);
            PLOG() << "Entry " << id << " - title encrypted: " << boolText(titleEnc)
                   << ", content encrypted: " << boolText(contentEnc);
            if (titleEnc || contentEnc) {
                PLOG() << "Skipping encrypted entry " << id << " - master key not available";
                continue;
            }
            PLOG() << "Entry (unencrypted): " << textOf(row.value(QStringLiteral("date")))
                   << " - title of " << title.size() << " characters";
        }
        // One unreadable row must not hide the whole diary.
        try {
            entries.append(DiaryEntry::fromMap(row));
        } catch (const FormatError &e) {
            PLOG() << "Skipping unreadable entry " << id << ": " << e.message();
        }
    }
    if (!key)
        PLOG() << "Returning " << entries.size() << " unencrypted entries out of " << rows.size()
               << " total";
    return entries;
}

namespace {

// Reads one row by id and, when it is the person's own and opens with `from`, writes it back
// enciphered under `to` (when `reencipher`, or when a field is in an older form) and tagged
// with `toTags`. False when the row was left as it was.
bool rewriteRow(SqliteDatabase &db, SqliteStatement &read, qint64 id, const SecureBytes &from,
                RowTag &fromTags, const SecureBytes &to, RowTag &toTags, bool tagsRequired,
                bool reencipher) {
    read.reset();
    read.bind(1, id);
    if (!read.step() || !rowIsTrusted(read, &fromTags, tagsRequired))
        return false;
    QString title = textOf(read.value(kTitle));
    QString content = textOf(read.value(kContent));
    const QByteArray date = read.bytes(kDate).toByteArray();
    const QByteArray created = read.bytes(kCreatedAt).toByteArray();
    read.reset();
    const auto weak = [](const QString &v) {
        return !v.isEmpty() && !DataEncryption::isCurrentForm(v);
    };
    if (reencipher || weak(title) || weak(content)) {
        try {
            QString plainTitle = decryptField(title, from);
            QString plainContent = decryptField(content, from);
            title = DataEncryption::encryptData(plainTitle, to);
            content = DataEncryption::encryptData(plainContent, to);
            secureWipe(plainTitle);
            secureWipe(plainContent);
        } catch (const CryptoError &) {
            PLOG() << "Entry " << id << " does not open with the key; it is left as it is";
            return false;
        }
    }
    const QByteArray tag = toTags.compute({id, date, created, title.toUtf8(), content.toUtf8()});
    auto write = db.prepare(
        QStringLiteral("UPDATE diary_entries SET title = ?, content = ?, mac = ? WHERE id = ?"));
    write.bind(1, title).bind(2, content).bind(3, tag).bind(4, id);
    write.step();
    return true;
}

QList<qint64> allRowIds(SqliteDatabase &db) {
    QList<qint64> ids;
    auto stmt = db.prepare(QStringLiteral("SELECT id FROM diary_entries ORDER BY id"));
    while (stmt.step())
        ids.append(stmt.int64(0));
    return ids;
}

} // namespace

void DatabaseService::sealRows(SqliteDatabase &db, const SecureBytes &key, const QList<qint64> &ids,
                               bool tagsRequired) {
    if (ids.isEmpty())
        return;
    RowTag tags(RowTag::deriveKey(key));
    int rewritten = 0;
    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        auto read = db.prepare(kSelectAll + QStringLiteral(" WHERE id = ?"));
        for (const qint64 id : ids)
            rewritten += rewriteRow(db, read, id, key, tags, key, tags, tagsRequired, false);
        db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Older forms that were rewritten must not linger in free pages of the file.
    db.exec(QStringLiteral("VACUUM"));
    PLOG() << "Tagged " << rewritten << " entries stored before tags or in older forms";
}

int DatabaseService::rekeyRows(SqliteDatabase &db, const SecureBytes &oldKey,
                               const SecureBytes &newKey, bool tagsRequired,
                               const std::function<void(int, int)> &progress) {
    RowTag oldTags(RowTag::deriveKey(oldKey));
    RowTag newTags(RowTag::deriveKey(newKey));
    // Exclusive from the start: once every row is rewritten, nothing another connection holds
    // can stand in the way of the commit.
    db.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    try {
        const QList<qint64> ids = allRowIds(db);
        auto read = db.prepare(kSelectAll + QStringLiteral(" WHERE id = ?"));
        int left = 0;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (!rewriteRow(db, read, ids[i], oldKey, oldTags, newKey, newTags, tagsRequired, true))
                ++left;
            if (progress)
                progress(int(i + 1), int(ids.size()));
        }
        if (left)
            PLOG() << left << " damaged or unreadable entries were left under the old key";
        return left;
    } catch (...) {
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool DatabaseService::folderHoldsEncipheredDiary(const QString &folder) {
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("diary.db"));
    if (folder.isEmpty() || !QFile::exists(path))
        return false;
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        auto stmt = db.prepare(QStringLiteral("SELECT title, content FROM diary_entries"));
        while (stmt.step()) {
            if (DataEncryption::isEncrypted(textOf(stmt.value(0))) ||
                DataEncryption::isEncrypted(textOf(stmt.value(1))))
                return true;
        }
    } catch (const StorageError &e) {
        // Not a diary (or no table yet): nothing here that a new key would lock away.
        PLOG() << "The chosen folder's diary.db could not be read: " << e.message();
    }
    return false;
}

void DatabaseService::closeDatabase() {
    state().database.reset();
    state().lock.reset();
}

void DatabaseService::clearAllData() {
    SqliteDatabase &db = database();
    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        db.exec(QStringLiteral("DELETE FROM attachments"));
        db.exec(QStringLiteral("DELETE FROM diary_entries"));
        db.exec(QStringLiteral("DELETE FROM sqlite_sequence"));
        db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Reclaim the pages so deleted (enciphered) text does not linger in the file.
    db.exec(QStringLiteral("VACUUM"));
    const QString path = db.path();
    SettingsService::clearAll();
    State &s = state();
    s.database.reset();
    s.lock.reset();
    s.masterKey.reset();
    s.tagKey.reset();
    s.hasPassword = false;
    ++s.passwordGeneration;
    // Copies kept of damaged files go too: a preferences copy holds the wrapped key and the
    // password record, a diary copy the entries.
    PreferencesStore::instance().removeDamagedCopies();
    DiarySalvage::removeKeptCopies(path);
}

bool DatabaseService::hasMasterKey() {
    return state().masterKey.has_value();
}

std::optional<SecureBytes> DatabaseService::currentMasterKey() {
    return state().masterKey;
}

void DatabaseService::forgetMasterKey() {
    state().masterKey.reset();
    state().tagKey.reset();
}

void DatabaseService::resetForTesting() {
    State &s = state();
    s.database.reset();
    s.lock.reset();
    s.masterKey.reset();
    s.tagKey.reset();
    s.currentPath.clear();
    s.hasPassword = false;
    ++s.passwordGeneration;
}
