/*
 * Opens a SQLite connection, runs SQL over it and turns SQLite's result codes into exceptions.
 * prepare() gives a move-only statement that points back to its database, so that object must
 * outlive the statement's use. The usual path is bind (from 1), step until it returns false, and
 * read columns (from 0) after each true. Failures in statements meet in fail(), which reads the
 * connection's last error; the constructor and exec() build their own message.
 */
#include "storage/Sqlite.h"

#include "Error.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

SqliteDatabase::SqliteDatabase(const QString &path, Mode mode) : _path(path) {
    // Owner-only from creation: a new file is made here with mode 0600 before SQLite opens
    // it, and the journal files SQLite makes copy the main file's mode. The process-wide umask
    // is left alone, since another thread may be creating a file at the same moment.
    const QByteArray native = path.toUtf8();
    // ":memory:" names no file, so creating one here would leave a stray file of that name on
    // disk.
    if (mode == Mode::ReadWriteCreate && path != QLatin1String(":memory:")) {
        // O_EXCL makes this fail when the file exists, leaving its mode and contents alone. The
        // failure is not reported here, because the open below meets any real obstacle and has
        // SQLite's message for it.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(native.constData(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString why =
            _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // SQLite can hand back a handle even when opening fails. It is closed here because a
        // throwing constructor never reaches the destructor, and only after the message has been
        // copied out of it.
        sqlite3_close(_db);
        _db = nullptr;
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot open database %1: %2"), {path, why}));
    }
    // Another connection's lock is waited for up to two seconds before a call fails as busy.
    sqlite3_busy_timeout(_db, 2000);
}

SqliteDatabase::~SqliteDatabase() {
    if (_db)
        sqlite3_close_v2(_db);
}

// Call this straight after the failing call: another SQLite call on the connection may replace the
// message and code read here.
void SqliteDatabase::fail(const ErrorText &what) const {
    // SQLite's own message is English in every language.
    const ErrorText text(QT_TRANSLATE_NOOP("Errors", "%1: %2"),
                         {what, QString::fromUtf8(sqlite3_errmsg(_db))});
    // The low byte is the primary code, so extended codes are recognised too: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    const int code = sqlite3_errcode(_db) & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        throw DatabaseDamaged(text);
    throw StorageError(text);
}

void SqliteDatabase::exec(const QString &sql) {
    char *error = nullptr;
    const int rc = sqlite3_exec(_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString why = QString::fromUtf8(error ? error : "unknown error");
        // SQLite allocated this text, so SQLite must free it; `why` already has its own copy.
        sqlite3_free(error);
        const ErrorText text(QT_TRANSLATE_NOOP("Errors", "Database statement failed: %1"), {why});
        if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
            throw DatabaseDamaged(text);
        throw StorageError(text);
    }
}

SqliteStatement SqliteDatabase::prepare(const QString &sql) {
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement in the text is compiled. On failure `stmt` stays null, so there is
    // nothing to finalize before throwing.
    if (sqlite3_prepare_v2(_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        fail(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot prepare statement")));
    return SqliteStatement(*this, stmt);
}

int SqliteDatabase::userVersion() {
    auto stmt = prepare(QStringLiteral("PRAGMA user_version"));
    return stmt.step() ? stmt.value(0).toInt() : 0;
}

void SqliteDatabase::setUserVersion(int version) {
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

qint64 SqliteDatabase::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(_db);
}

int SqliteDatabase::changes() const {
    return sqlite3_changes(_db);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : _db(other._db), _stmt(other._stmt) {
    // The source gives up its handle, so the statement is finalized once.
    other._stmt = nullptr;
}

SqliteStatement::~SqliteStatement() {
    if (_stmt)
        sqlite3_finalize(_stmt);
}

// A statement that has been stepped must be reset before it is bound again, or SQLite refuses the
// call. Returning the statement lets calls be chained.
SqliteStatement &SqliteStatement::bind(int index, const QVariant &value) {
    int rc;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(_stmt, index);
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
               value.typeId() == QMetaType::UInt) {
        rc = sqlite3_bind_int64(_stmt, index, value.toLongLong());
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT has SQLite take its own copy, needed because the local bytes are gone
        // before step() runs.
        rc =
            sqlite3_bind_blob(_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        _db->fail(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot bind parameter %1"),
                            {QString::number(index)}));
    return *this;
}

SqliteStatement &SqliteStatement::bindColumn(int index, const SqliteStatement &from, int column) {
    if (sqlite3_bind_value(_stmt, index, sqlite3_column_value(from._stmt, column)) != SQLITE_OK)
        _db->fail(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot bind parameter %1"),
                            {QString::number(index)}));
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    _db->fail(ErrorText(QT_TRANSLATE_NOOP("Errors", "Database statement failed")));
}

void SqliteStatement::reset() {
    // The result is ignored: it only repeats an error that the last step() already threw.
    sqlite3_reset(_stmt);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(_stmt);
}

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(_stmt, column));
}

QVariant SqliteStatement::value(int column) const {
    switch (sqlite3_column_type(_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(_stmt, column));
    case SQLITE_NULL:
        return QVariant();
    // TEXT and BLOB both end here and are decoded as UTF-8; bytes() gives a BLOB unaltered. The
    // text is fetched before its length, so that the length is that of the UTF-8 form.
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(_stmt, column)));
    }
    }
}

QByteArrayView SqliteStatement::bytes(int column) const {
    // sqlite3_column_blob gives TEXT values' bytes unconverted as well.
    const void *data = sqlite3_column_blob(_stmt, column);
    const int size = sqlite3_column_bytes(_stmt, column);
    // NULL and a zero-length BLOB both come out as an empty view; isNull() tells them apart.
    return data ? QByteArrayView(static_cast<const char *>(data), size) : QByteArrayView();
}

qint64 SqliteStatement::int64(int column) const {
    return sqlite3_column_int64(_stmt, column);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(_stmt, column) == SQLITE_NULL;
}
