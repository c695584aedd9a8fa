#pragma once

#include "Error.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Thin RAII handles over the SQLite C API. Every failure throws StorageError carrying SQLite's
// own message. Values are always bound as parameters, never spliced into SQL text.
class SqliteStatement;

// The file's bytes are not a sound database (SQLite's "corrupt" or "not a database"): what a
// damaged disk or a torn copy leaves, as opposed to a busy, missing or unwritable file. Parts
// of such a file may still read.
class DatabaseDamaged : public StorageError {
public:
    using StorageError::StorageError;
};

class SqliteDatabase {
public:
    enum class Mode { ReadWriteCreate, ReadOnly };

    // Opens the file: creating it if needed (new files are owner-only), or read only, in which
    // case a missing file is an error and nothing is ever written.
    explicit SqliteDatabase(const QString &path, Mode mode = Mode::ReadWriteCreate);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    void exec(const QString &sql);
    SqliteStatement prepare(const QString &sql);
    int userVersion();
    void setUserVersion(int version);
    qint64 lastInsertRowId() const;
    int changes() const;
    const QString &path() const { return _path; }
    sqlite3 *handle() const { return _db; }

private:
    friend class SqliteStatement;
    [[noreturn]] void fail(const ErrorText &what) const;
    sqlite3 *_db = nullptr;
    QString _path;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteStatement &&other) noexcept;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Parameters count from 1. A null QVariant binds NULL; integers bind as INTEGER; a
    // QByteArray binds as a BLOB; anything else binds as its text.
    SqliteStatement &bind(int index, const QVariant &value);
    // Binds another statement's current column exactly as SQLite holds it: same type, same
    // bytes (text that is not valid UTF-8 included).
    SqliteStatement &bindColumn(int index, const SqliteStatement &from, int column);
    // Advances to the next row; false when done.
    bool step();
    // Back to before the first step, keeping the bound values, so the statement can run again.
    void reset();
    int columnCount() const;
    QString columnName(int column) const;
    // INTEGER → qint64, REAL → double, TEXT → QString, NULL → null QVariant.
    QVariant value(int column) const;
    // The column's bytes as SQLite holds them (TEXT as UTF-8), valid until the next step();
    // for reading large values without a conversion.
    QByteArrayView bytes(int column) const;
    qint64 int64(int column) const;
    bool isNull(int column) const;

private:
    friend class SqliteDatabase;
    SqliteStatement(SqliteDatabase &db, sqlite3_stmt *stmt) : _db(&db), _stmt(stmt) {}
    SqliteDatabase *_db;
    sqlite3_stmt *_stmt;
};
