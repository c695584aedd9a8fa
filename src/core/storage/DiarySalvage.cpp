/*
 * Rescues a damaged SQLite diary: copies its bytes aside, or builds a replacement file from what
 * still reads and renames it over the original. A rebuild reads through a read-only connection and
 * writes the schema, the chosen entries, the attachments and the id sequences in one transaction,
 * then flushes the new file, renames it and flushes the folder, in that order. It makes no copy of
 * the damaged file itself, so a caller who wants those bytes calls keepCopy first. The cleanup
 * finds its files by the name suffixes the other two functions give them, so these must change
 * together.
 */
#include "storage/DiarySalvage.h"

#include "Error.h"
#include "Log.h"
#include "storage/Sqlite.h"
#include "storage/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {

// Reads errno, so it has to run before any other call that may overwrite it.
QString systemError() {
    // strerror may hand back a buffer another thread is writing; Qt's form does not.
    return qt_error_string(errno);
}

// A rename or a new name is durable only once the folder's entry is on disk too.
void syncFolderOf(const QString &path) {
    // A failure here is passed over: the file itself is already flushed and under its name when
    // this runs.
    const int fd =
        ::open(QFileInfo(path).absolutePath().toUtf8().constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Has to succeed before the rename in rebuild; otherwise a power cut could leave the diary's name
// on a file whose contents never reached the disk.
void syncFile(const QString &path) {
    const int fd = ::open(path.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Taken before close, which may set errno itself.
        const QString why = systemError();
        if (fd >= 0)
            ::close(fd);
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot flush %1: %2"), {path, why}));
    }
    ::close(fd);
}

// On false, errno still holds the reason for the caller to read. Both descriptors stay open and
// remain the caller's to close.
bool copyAll(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            // A signal interrupted the call before any data was moved, so it is simply repeated.
            if (errno == EINTR)
                continue;
            return false;
        }
        // One write may take less than asked: if 40000 of 65536 bytes go out, the next round
        // writes the remaining 25536 from buffer + 40000.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
    }
}

// Only what the program itself creates is carried over: a table or an index. A damaged file
// can hold any text in its schema; a trigger or a view copied into the new file would run there.
bool isTableOrIndex(const QString &type, const QString &sql) {
    // The type column alone is not enough: SQLite also lists a virtual table as "table", but its
    // text starts with CREATE VIRTUAL TABLE and fails the prefix test.
    const QString start = sql.left(32).simplified().toUpper();
    return (type == QLatin1String("table") && start.startsWith(QLatin1String("CREATE TABLE "))) ||
           (type == QLatin1String("index") &&
            (start.startsWith(QLatin1String("CREATE INDEX ")) ||
             start.startsWith(QLatin1String("CREATE UNIQUE INDEX "))));
}

// For 3 columns the values part is "(?, ?, ?)". No columns are named, so the target must have the
// source's columns in the same order, which holds because it was created from the same schema
// text.
QString insertInto(const QString &table, int columns) {
    QString marks = QStringLiteral("?");
    for (int i = 1; i < columns; ++i)
        marks += QStringLiteral(", ?");
    return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks);
}

// The attachments rows that still read, in order; a damaged page ends the copy there.
void copyAttachments(SqliteDatabase &from, SqliteDatabase &to) {
    // Rows written before the damage was met stay in the caller's transaction and are committed
    // with the rest. Errors other than DatabaseDamaged end the whole rebuild.
    try {
        auto read = from.prepare(QStringLiteral("SELECT * FROM attachments"));
        auto write = to.prepare(insertInto(QStringLiteral("attachments"), read.columnCount()));
        while (read.step()) {
            write.reset();
            for (int c = 0; c < read.columnCount(); ++c)
                write.bindColumn(c + 1, read, c);
            write.step();
        }
    } catch (const DatabaseDamaged &e) {
        PLOG() << "Attachment rows after a damaged page were left behind: " << e.message();
    }
}

// The id sequences as the damaged file kept them, as far as they still read.
std::map<QString, qint64> sequencesOf(SqliteDatabase &from) {
    // When reading breaks off, the names gathered so far are still returned, possibly none; build
    // supplies the value for diary_entries itself.
    std::map<QString, qint64> sequences;
    try {
        auto read = from.prepare(QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        while (read.step())
            sequences[read.value(0).toString()] = read.int64(1);
    } catch (const DatabaseDamaged &e) {
        PWARN() << "The id sequences of the damaged file cannot be read: " << e.message();
    }
    return sequences;
}

// Never lowers a sequence: with 7 stored and 12 asked for it becomes 12, with 20 stored it stays
// 20. SQLite adds a table's row here only at its first insert, so an empty table needs the INSERT,
// which skips names that are no table in the new file.
void raiseSequence(SqliteDatabase &to, const QString &table, qint64 atLeast) {
    auto update =
        to.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"));
    update.bind(1, atLeast).bind(2, table);
    update.step();
    if (to.changes() == 0) {
        auto insert = to.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) "
                                                "SELECT ?, ? WHERE EXISTS (SELECT 1 FROM "
                                                "sqlite_master WHERE name = ?)"));
        insert.bind(1, table).bind(2, atLeast).bind(3, table);
        insert.step();
    }
}

// Both connections are local, so they are closed on return, before rebuild flushes and renames the
// new file.
void build(const QString &damaged, const QString &fresh, const QList<qint64> &ids,
           qint64 highestId) {
    SqliteDatabase from(damaged, SqliteDatabase::Mode::ReadOnly);
    SqliteDatabase to(fresh);
    Transaction transaction(to, Transaction::Kind::Deferred);
    // Objects without SQL text are indexes SQLite makes by itself, and names starting with
    // "sqlite_" are reserved for it; neither can be created by hand. The underscore is escaped
    // because LIKE takes a bare one for any character. Rowid order puts a table ahead of its
    // indexes.
    auto schema = from.prepare(QStringLiteral(
        "SELECT type, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
        "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (schema.step()) {
        const QString type = schema.value(0).toString();
        const QString sql = schema.value(1).toString();
        if (isTableOrIndex(type, sql))
            to.exec(sql);
        else
            PLOG() << "Left out a schema object of type " << type << " from the rebuilt diary";
    }
    // Left at 0, the version would make DiaryStore take the file for a new one and try to create
    // tables that already exist.
    to.setUserVersion(from.userVersion());

    // Looking up each id by primary key touches only the pages leading to that row, so damage
    // elsewhere in the table does not stop the copy. An id must not be listed twice, since the
    // second insert would break the primary key.
    auto read = from.prepare(QStringLiteral("SELECT * FROM diary_entries WHERE id = ?"));
    auto write = to.prepare(insertInto(QStringLiteral("diary_entries"), read.columnCount()));
    for (const qint64 id : ids) {
        read.reset();
        read.bind(1, id);
        // These rows were read a moment ago; one that no longer reads means the file is still
        // changing, and the new file would not hold what the person was shown.
        if (!read.step())
            throw StorageError(ErrorText(
                QT_TRANSLATE_NOOP("Errors", "A row that was read is gone from the file")));
        write.reset();
        // Columns count from 0, statement parameters from 1.
        for (int c = 0; c < read.columnCount(); ++c)
            write.bindColumn(c + 1, read, c);
        write.step();
    }
    copyAttachments(from, to);

    std::map<QString, qint64> sequences = sequencesOf(from);
    // A missing name starts at 0 here, so an unreadable sequence still ends up at highestId; a
    // stored 40 with a highestId of 42 gives 42.
    qint64 &entries = sequences[QStringLiteral("diary_entries")];
    entries = qMax(entries, highestId);
    for (const auto &[table, seq] : sequences)
        raiseSequence(to, table, seq);
    transaction.commit();
}

} // namespace

QString DiarySalvage::keepCopy(const QString &path) {
    const int source = ::open(path.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot read %1: %2"), {path, systemError()}));
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n <= 100; ++n) {
        QString copy = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        // O_EXCL tests for the name and creates the file in a single step, so an existing file or
        // symbolic link is never written through; it gives EEXIST and the next number is tried.
        const int target = ::open(copy.toUtf8().constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (target < 0 && errno == EEXIST)
            continue;
        if (target < 0) {
            const QString why = systemError();
            ::close(source);
            throw StorageError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot make the copy %1: %2"), {copy, why}));
        }
        // The flush counts as part of the copy, because a write error may only show up there.
        const bool copied = copyAll(source, target) && ::fsync(target) == 0;
        const QString why = systemError();
        ::close(target);
        ::close(source);
        if (!copied) {
            QFile::remove(copy);
            throw StorageError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot make the copy %1: %2"), {copy, why}));
        }
        syncFolderOf(copy);
        PLOG() << "The damaged diary file was kept as " << copy;
        return copy;
    }
    ::close(source);
    throw StorageError(ErrorText(
        QT_TRANSLATE_NOOP("Errors", "Cannot make a copy of %1: too many copies kept"), {path}));
}

void DiarySalvage::rebuild(const QString &path, const QList<qint64> &ids, qint64 highestId) {
    // In the same folder, so the rename stays within one file system and replaces the diary in a
    // single step.
    const QString fresh = path + QStringLiteral(".rebuilding");
    const auto removeFresh = [&fresh] {
        QFile::remove(fresh);
        // SQLite could take a leftover journal for that of the new file and roll its old pages
        // back into it.
        QFile::remove(fresh + QStringLiteral("-journal"));
    };
    removeFresh(); // what an interrupted rebuild left
    try {
        build(path, fresh, ids, highestId);
        syncFile(fresh);
        // A connection opened before this point keeps using the old file; the diary has to be
        // opened again to see the new one.
        if (::rename(fresh.toUtf8().constData(), path.toUtf8().constData()) != 0)
            throw StorageError(ErrorText(
                QT_TRANSLATE_NOOP("Errors", "Cannot put the rebuilt diary in place of %1: %2"),
                {path, systemError()}));
    } catch (...) {
        removeFresh();
        throw;
    }
    syncFolderOf(path);
    PLOG() << "Rebuilt the diary file from " << ids.size() << " rows that could be read";
}

void DiarySalvage::removeKeptCopies(const QString &path) {
    const QFileInfo info(path);
    QDir folder(info.absolutePath());
    // For "diary.db" this also finds "diary.db.rebuilding-journal". Symbolic links are left alone.
    const QStringList kept =
        folder.entryList({info.fileName() + QStringLiteral(".damaged-*"),
                          info.fileName() + QStringLiteral(".rebuilding*")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    // One failure does not stop the loop, so as many files as possible are gone before the error
    // is thrown.
    QString failed;
    for (const QString &name : kept)
        if (!folder.remove(name) && failed.isEmpty())
            failed = folder.absoluteFilePath(name);
    if (!failed.isEmpty())
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot remove %1"), {failed}));
}
