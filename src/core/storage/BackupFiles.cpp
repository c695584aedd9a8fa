/*
 * File steps for backups, done with POSIX calls so that permissions and flushing to disk are under
 * control. Failures surface as StorageError. To put a finished file in place durably, call
 * syncFile() on it before rename(), because rename() flushes only the folder that holds the new
 * name. copyBytes() flushes the contents of its copy itself, but not the folder.
 */
#include "storage/BackupFiles.h"

#include "Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Call it before any cleanup: a close() in between may overwrite errno.
QString systemError() {
    // strerror may hand back a buffer another thread is writing; Qt's form does not.
    return qt_error_string(errno);
}

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

// A new name survives a power loss only once its folder is flushed too. Errors are ignored here,
// as the rename itself has already taken place.
void syncFolderOf(const QString &path) {
    const int fd = ::open(native(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// write() may take less than it was given: if it accepts 600000 of 1048576 bytes, the next round
// starts at 600000 with 448576 left. An interrupted call is simply repeated.
bool writeAll(int fd, const char *data, ssize_t size) {
    for (ssize_t done = 0; done < size;) {
        const ssize_t w = ::write(fd, data + done, size_t(size - done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += w;
    }
    return true;
}

} // namespace

namespace BackupFiles {

void makeFolders(const QString &folder) {
    const QString absolute = QDir(folder).absolutePath();
    QStringList missing;
    // Walks up to the nearest folder that exists. For /a/b/c with only /a present, missing becomes
    // /a/b, /a/b/c, so parents are made first. The root is its own parent, which ends the walk.
    for (QString probe = absolute; !QFileInfo::exists(probe);) {
        missing.prepend(probe);
        const QString parent = QFileInfo(probe).absolutePath();
        if (parent == probe)
            break;
        probe = parent;
    }
    for (const QString &made : std::as_const(missing)) {
        // EEXIST is fine: something else may have made the folder since the look above. Only
        // folders made here get mode 0700; existing ones keep theirs.
        if (::mkdir(native(made).constData(), 0700) != 0 && errno != EEXIST)
            throw StorageError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot create the folder %1"), {made}));
    }
    // Also catches a plain file at that path, for which the loops above had nothing to do.
    if (!QFileInfo(absolute).isDir())
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot create the folder %1"), {absolute}));
}

void syncFile(const QString &path) {
    // Reading rights are enough: fsync() flushes the file's data whichever descriptor wrote it.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString why = systemError();
        if (fd >= 0)
            ::close(fd);
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot flush %1: %2"), {path, why}));
    }
    ::close(fd);
}

void rename(const QString &from, const QString &to) {
    // Replaces an existing target in one step, but works only within one file system.
    if (std::rename(native(from).constData(), native(to).constData()) != 0)
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"), {to, systemError()}));
    syncFolderOf(to);
}

void copyBytes(const QString &from, const QString &to) {
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot read %1: %2"), {from, systemError()}));
    // O_EXCL refuses a target that already exists, so the unlink() after a failure can only remove
    // what this call created. The copy is readable by its owner alone.
    const int out = ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const QString why = systemError();
        ::close(in);
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"), {to, why}));
    }
    static constexpr ssize_t kChunk = 1 << 20;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(kChunk));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the source and a success; a negative count is a read error.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(out, buffer.constData(), n)) {
            ok = false;
            break;
        }
    }
    const QString why = systemError();
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    // Some file systems report a failed write only at close, so its answer counts too.
    if (::close(out) != 0)
        ok = false;
    if (!ok) {
        ::unlink(native(to).constData());
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"), {to, why}));
    }
}

// SQLite's side files must go as well: a journal left behind could be played into another database
// later given the same name. A file that is not there counts as removed; any other failure throws
// at once and leaves the rest.
void removeWithJournals(const QString &path) {
    for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        if (::unlink(native(file).constData()) != 0 && errno != ENOENT)
            throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot remove %1"), {file}));
    }
}

} // namespace BackupFiles
