#include "storage/DiaryLock.h"

#include "Error.h"
#include "Log.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kApp = QByteArrayLiteral("pennory");

QByteArray digest(const QString &databasePath, const QList<QByteArray> &parts) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The diary's path goes in first, so the same machine gives another value for every
    // diary: the files cannot be matched up with each other.
    hash.addData(databasePath.toUtf8());
    for (const QByteArray &part : parts) {
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(part);
    }
    return QByteArrayLiteral("sha256:") + hash.result().toHex();
}

QByteArray machineTag(const QString &databasePath) {
    return digest(databasePath,
                  {QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId()});
}

QByteArray bootTag(const QString &databasePath) {
    return digest(databasePath, {QSysInfo::bootUniqueId()});
}

[[noreturn]] void refuse() {
    PLOG() << "The diary file is locked by another process";
    throw StorageError(
        ErrorText(QT_TRANSLATE_NOOP("Errors", "This diary is open in another Pennory window.")));
}

[[noreturn]] void cannotMake(int error) {
    if (error == EACCES || error == EPERM || error == EROFS) {
        PWARN() << "The diary's lock file cannot be made: no permission";
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP(
            "Errors",
            "The diary cannot be opened for writing: its folder does not allow changes.")));
    }
    PWARN() << "The diary's lock file cannot be made (error " << error << ")";
    throw StorageError(ErrorText(QT_TRANSLATE_NOOP(
        "Errors", "The diary cannot be opened: its lock file could not be made.")));
}

QByteArray readAll(int fd) {
    QByteArray content;
    char buffer[512];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n <= 0)
            return content;
        content.append(buffer, n);
        offset += n;
        if (content.size() > 4096)
            return content;
    }
}

// Where the file system keeps no native locks, the record is all there is to go by: a
// holder on this machine and boot whose process still runs keeps the lock; one from another
// machine is never taken over, since whether it runs cannot be seen from here.
bool recordShowsALiveHolder(const QByteArray &record, const QString &databasePath) {
    const QList<QByteArray> lines = record.split('\n');
    if (record.isEmpty())
        return false;
    if (lines.size() < 4 || lines[2] != machineTag(databasePath))
        return true;
    if (lines[3] != bootTag(databasePath))
        return false; // the machine was restarted since
    bool ok = false;
    const qint64 pid = lines[0].toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    if (pid == ::getpid())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool sameFile(int fd, const QByteArray &path) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

DiaryLock::DiaryLock(const QString &databasePath) : _databasePath(databasePath) {}

DiaryLock::~DiaryLock() {
    release();
}

QString DiaryLock::lockPathFor(const QString &databasePath) {
    return databasePath + QStringLiteral(".lock");
}

QByteArray DiaryLock::holderRecord() const {
    return QByteArray::number(qint64(::getpid())) + '\n' + kApp + '\n' + machineTag(_databasePath) +
           '\n' + bootTag(_databasePath) + '\n';
}

void DiaryLock::acquire() {
    if (isHeld())
        return;
    const QByteArray path = QFile::encodeName(lockPathFor(_databasePath));
    // A holder that releases unlinks the file: what was opened just before that is a file no
    // longer in the folder, and the lock is taken again on the one that is.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            cannotMake(errno);
        // The kernel drops a native lock with its process: a lock file that can be locked is
        // one whose holder has died, whatever it says.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK || error == EINTR) {
                ::close(fd);
                refuse();
            }
            if (recordShowsALiveHolder(readAll(fd), _databasePath)) {
                ::close(fd);
                refuse();
            }
        }
        if (!sameFile(fd, path)) {
            ::close(fd);
            continue;
        }
        // A lock file left by an older version may be readable by others: it is made private
        // before this process's record goes in.
        const QByteArray record = holderRecord();
        if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, record.constData(), size_t(record.size()), 0) != record.size()) {
            const int error = errno;
            ::close(fd);
            cannotMake(error);
        }
        _fd = fd;
        return;
    }
    refuse();
}

void DiaryLock::release() {
    if (_fd < 0)
        return;
    // Unlinked while still locked, so that no one takes over a file that is about to go.
    ::unlink(QFile::encodeName(lockPathFor(_databasePath)).constData());
    ::close(_fd);
    _fd = -1;
}

bool DiaryLock::isHeld() const {
    return _fd >= 0;
}
