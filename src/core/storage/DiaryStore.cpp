#include "storage/DiaryStore.h"

#include "Error.h"
#include "Log.h"
#include "crypto/DataEncryption.h"
#include "crypto/RowTag.h"
#include "models/Day.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryLock.h"
#include "storage/DiaryStoreRows.h"
#include "storage/Sqlite.h"
#include "storage/SummaryRecord.h"
#include "storage/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace StoredRow;

namespace StoredRow {

QString decryptField(const QString &text, const SecureBytes &key) {
    try {
        return DataEncryption::decryptData(text, key);
    } catch (const CryptoError &) {
        if (!DataEncryption::isEncrypted(text))
            return text;
        throw;
    }
}

QString textOf(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

static RowTag::Fields tagFieldsOf(const SqliteStatement &stmt) {
    return {stmt.int64(kId), stmt.bytes(kDate), stmt.bytes(kCreatedAt), stmt.bytes(kTitle),
            stmt.bytes(kContent)};
}

bool rowIsTrusted(const SqliteStatement &stmt, RowTag &tagger, bool tagsRequired) {
    const qint64 id = stmt.int64(kId);
    if (stmt.isNull(kMac)) {
        if (tagsRequired)
            PWARN() << "Entry " << id << " has no integrity tag; it is taken as damaged";
        return !tagsRequired;
    }
    if (tagger.matches(tagFieldsOf(stmt), stmt.bytes(kMac)))
        return true;
    PWARN() << "Entry " << id << " failed its integrity check; it is taken as damaged";
    return false;
}

} // namespace StoredRow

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
// 3: each row may have its summary beside it (SummaryRecord). A program that knows only
// version 2 reads and writes the rows as before; the triggers drop what its writes outdate.
// 4: the file carries its password record and wrapped key (DiaryKeys), in a table of its own
// that a program knowing only version 3 never looks at.
constexpr int kSchemaVersion = 4;
constexpr qsizetype kMasterKeySize = 32;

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
    if (from < 4)
        DiaryKeys::createSchema(db);
}

void makeFolderOf(const QString &path) {
    const QDir dir = QFileInfo(path).absoluteDir();
    if (dir.exists())
        return;
    // Walk down to the first missing folder so that only folders made here get the
    // owner-only mode; an existing folder of the user's keeps its own.
    // QDir::cdUp() refuses to step into a folder that does not exist, so the walk goes by
    // the path's text.
    QStringList missing;
    for (QFileInfo probe(dir.absolutePath()); !probe.exists() && !probe.isRoot();
         probe = QFileInfo(probe.absolutePath()))
        missing.prepend(probe.absoluteFilePath());
    if (!QDir().mkpath(dir.absolutePath()))
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot create the folder %1"),
                                     {dir.absolutePath()}));
    for (const QString &made : missing)
        QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
}

std::shared_ptr<DiaryLock> lockOf(const QString &path, std::shared_ptr<DiaryLock> given) {
    if (given && given->isHeld() && given->databasePath() == path)
        return given;
    given.reset();
    auto lock = std::make_shared<DiaryLock>(path);
    lock->acquire();
    return lock;
}

std::unique_ptr<SqliteDatabase> openDatabase(const QString &path) {
    PLOG() << "Database path: " << path;
    PLOG() << "Database exists: " << boolText(QFile::exists(path));
    auto db = std::make_unique<SqliteDatabase>(path);
    const int version = db->userVersion();
    if (version < kSchemaVersion) {
        Transaction transaction(*db);
        // A new file goes through the same steps as an old one, so both end up alike.
        if (version == 0)
            _onCreate(*db);
        _onUpgrade(*db, qMax(version, 1), kSchemaVersion);
        db->setUserVersion(kSchemaVersion);
        transaction.commit();
    }
    // Also where the version is already 3: a rebuilt file keeps the tables but not the
    // triggers, and without them a summary could outlive a change of its row.
    SummaryRecord::createSchema(*db);
    return db;
}

QVariantMap rowToMap(const SqliteStatement &stmt) {
    QVariantMap row;
    for (int c = 0; c < stmt.columnCount(); ++c)
        row.insert(stmt.columnName(c), stmt.value(c));
    return row;
}

// A nestable transaction around one entry's statements: rolled back unless released.
class Savepoint {
public:
    explicit Savepoint(SqliteDatabase &db) : _db(db) {
        _db.exec(QStringLiteral("SAVEPOINT entry_write"));
    }
    ~Savepoint() {
        if (!_released) {
            try {
                _db.exec(QStringLiteral("ROLLBACK TO entry_write; RELEASE entry_write"));
            } catch (const StorageError &) {
                // The failure that brought us here is the one worth passing on.
            }
        }
    }
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;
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

QString DiaryStore::pathFor(const QString &dataDirectory) {
    const QString folder =
        dataDirectory.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                  QStringLiteral("/diary")
            : dataDirectory;
    return QDir::toNativeSeparators(QDir(folder).absoluteFilePath(QStringLiteral("diary.db")));
}

std::shared_ptr<DiaryLock> DiaryStore::prepare(const QString &path) {
    makeFolderOf(path);
    auto lock = lockOf(path, nullptr);
    openDatabase(path);
    return lock;
}

DiaryStore::DiaryStore(const QString &path, SecureBytes masterKey, DiaryLoader::Tags tags,
                       std::shared_ptr<DiaryLock> lock)
    : _path(path), _tags(tags) {
    useKey(std::move(masterKey));
    makeFolderOf(path);
    _lock = lockOf(path, std::move(lock));
    _db = openDatabase(path);
}

DiaryStore::~DiaryStore() = default;

void DiaryStore::useKey(SecureBytes masterKey) {
    if (masterKey.size() != kMasterKeySize)
        throw CryptoError(QStringLiteral("The master key is not %1 bytes.").arg(kMasterKeySize));
    _tagKey = RowTag::deriveKey(masterKey);
    _summaries = std::make_unique<SummaryRecord>(masterKey);
    _masterKey = std::move(masterKey);
}

std::pair<QString, QString> DiaryStore::fieldsToStore(const DiaryEntry &entry) const {
    // Absent content is stored as the empty text, any other value as its text form.
    return {DataEncryption::encryptData(entry.title(), _masterKey),
            DataEncryption::encryptData(entry.contentText(), _masterKey)};
}

qint64 DiaryStore::insertEntry(const DiaryEntry &entry) {
    return insertEntry(entry, EntrySummary::fromEntry(entry));
}

qint64 DiaryStore::insertEntry(const DiaryEntry &entry, const EntrySummary &summary) {
    PLOG() << "Inserting entry for date: " << Day::toText(entry.date());
    const auto [title, content] = fieldsToStore(entry);
    const QByteArray date = Day::toIso(entry.date()).toUtf8();
    const QByteArray created = Day::toIso(entry.createdAt()).toUtf8();
    // The tag covers the id, which exists only once the row does: both in one transaction,
    // so no untagged row of ours is ever seen.
    Savepoint transaction(*_db);
    auto stmt = _db->prepare(QStringLiteral(
        "INSERT OR REPLACE INTO diary_entries (date, title, content, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?)"));
    stmt.bind(1, QString::fromUtf8(date))
        .bind(2, title)
        .bind(3, content)
        .bind(4, QString::fromUtf8(created))
        .bind(5, Day::toIso(entry.updatedAt()));
    stmt.step();
    const qint64 id = _db->lastInsertRowId();
    RowTag tagger(_tagKey);
    writeTag(*_db, tagger, {id, date, created, title.toUtf8(), content.toUtf8()});
    _summaries->write(*_db, id, date, created, summary);
    transaction.release();
    return id;
}

int DiaryStore::updateEntry(const DiaryEntry &entry) {
    return updateEntry(entry, EntrySummary::fromEntry(entry));
}

int DiaryStore::updateEntry(const DiaryEntry &entry, const EntrySummary &summary) {
    PLOG() << "Updating entry for date: " << Day::toText(entry.date());
    if (!entry.id())
        return 0;
    const auto [title, content] = fieldsToStore(entry);
    RowTag tagger(_tagKey);
    Savepoint transaction(*_db);
    auto read = _db->prepare(kSelectAll + QStringLiteral(" WHERE id = ?"));
    read.bind(1, *entry.id());
    if (!read.step())
        return 0;
    // A damaged row is kept as it is, for whoever looks into it: the edit becomes a row of
    // its own.
    if (!rowIsTrusted(read, tagger, tagsRequired()))
        return 0;
    const QByteArray date = read.bytes(kDate).toByteArray();
    const QByteArray created = read.bytes(kCreatedAt).toByteArray();
    read.reset();
    const QByteArray tag =
        tagger.compute({*entry.id(), date, created, title.toUtf8(), content.toUtf8()});
    auto stmt = _db->prepare(QStringLiteral(
        "UPDATE diary_entries SET title = ?, content = ?, updated_at = ?, mac = ? WHERE id = ?"));
    stmt.bind(1, title)
        .bind(2, content)
        .bind(3, Day::toIso(entry.updatedAt()))
        .bind(4, tag)
        .bind(5, *entry.id());
    stmt.step();
    const int changed = _db->changes();
    if (changed > 0)
        _summaries->write(*_db, *entry.id(), date, created, summary);
    transaction.release();
    return changed;
}

void DiaryStore::deleteEntry(qint64 id) {
    auto stmt = _db->prepare(QStringLiteral("DELETE FROM diary_entries WHERE id = ?"));
    stmt.bind(1, id);
    stmt.step();
}

// The row under a statement of kSelectAll into a record, deciphered with the key. Absent when
// it cannot be read or is damaged.
std::optional<DiaryEntry> DiaryStore::readRow(const SqliteStatement &stmt) const {
    RowTag tagger(_tagKey);
    if (!rowIsTrusted(stmt, tagger, tagsRequired()))
        return std::nullopt;
    QVariantMap row = rowToMap(stmt);
    const QString title = textOf(row.value(QStringLiteral("title")));
    const QString content = textOf(row.value(QStringLiteral("content")));
    try {
        row[QStringLiteral("title")] = decryptField(title, _masterKey);
        row[QStringLiteral("content")] = decryptField(content, _masterKey);
    } catch (const CryptoError &) {
        return std::nullopt;
    }
    return DiaryEntry::fromMap(row);
}

std::optional<DiaryEntry> DiaryStore::getEntryById(qint64 id) {
    auto stmt = _db->prepare(kSelectAll + QStringLiteral(" WHERE id = ?"));
    stmt.bind(1, id);
    if (!stmt.step())
        return std::nullopt;
    return readRow(stmt);
}

std::optional<DiaryEntry> DiaryStore::getEntryByDate(const QDateTime &date) {
    const QString dayText = Day::toIso(date).section(QLatin1Char('T'), 0, 0);
    PLOG() << "Database query - searching for date: " << Day::toText(date);
    PLOG() << "Date string: " << dayText;
    auto stmt = _db->prepare(kSelectAll +
                             QStringLiteral(" WHERE date LIKE ? ORDER BY created_at DESC LIMIT 1"));
    stmt.bind(1, dayText + QLatin1Char('%'));
    if (!stmt.step())
        return std::nullopt;
    return readRow(stmt);
}

QList<DiaryEntry> DiaryStore::getEntriesOfDay(const QDate &day) {
    auto stmt =
        _db->prepare(kSelectAll + QStringLiteral(" WHERE date LIKE ? ORDER BY created_at DESC"));
    stmt.bind(1, Day::toIso(day.startOfDay()).section(QLatin1Char('T'), 0, 0) + QLatin1Char('%'));
    QList<DiaryEntry> entries;
    while (stmt.step()) {
        if (auto entry = readRow(stmt))
            entries.append(std::move(*entry));
    }
    return entries;
}

QList<DiaryEntry> DiaryStore::getAllEntries() {
    auto stmt = _db->prepare(kSelectAll + QStringLiteral(" ORDER BY created_at DESC"));
    RowTag tagger(_tagKey);
    QList<QVariantMap> rows;
    int damaged = 0;
    while (stmt.step()) {
        if (rowIsTrusted(stmt, tagger, tagsRequired()))
            rows.append(rowToMap(stmt));
        else
            ++damaged;
    }
    PLOG() << "getAllEntries query returned " << rows.size() + damaged << " results, " << damaged
           << " of them damaged";

    QList<DiaryEntry> entries;
    entries.reserve(rows.size());
    PLOG() << "Master key available - decrypting " << rows.size() << " entries";
    for (QVariantMap &row : rows) {
        const QString id = textOf(row.value(QStringLiteral("id")));
        const QString title = textOf(row.value(QStringLiteral("title")));
        const QString content = textOf(row.value(QStringLiteral("content")));
        PLOG() << "Decrypting entry " << id << " - title length: " << title.size()
               << ", content length: " << content.size();
        try {
            row[QStringLiteral("title")] = decryptField(title, _masterKey);
            row[QStringLiteral("content")] = decryptField(content, _masterKey);
        } catch (const CryptoError &e) {
            PWARN() << "Failed to decrypt entry " << id;
            PLOG() << "Stack trace: " << e.message();
            continue;
        }
        // One unreadable row must not hide the whole diary.
        try {
            entries.append(DiaryEntry::fromMap(row));
        } catch (const FormatError &e) {
            PWARN() << "Skipping unreadable entry " << id << ": " << e.message();
        }
    }
    return entries;
}
