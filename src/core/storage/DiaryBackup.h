#pragma once

#include "crypto/SecureBytes.h"
#include "storage/BackupPolicy.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QList>
#include <QString>
#include <optional>

// Copies of the diary file kept in a backup folder, one a day, named "diary-yyyy-MM-dd.db".
//
// A copy is taken through SQLite from a connection of its own, never by copying the bytes of a
// file that may be written meanwhile: what is copied is one consistent state of the diary. It
// is written under a temporary name in the backup folder, flushed, checked and only then given
// its name, so that a copy under a backup's name is always whole and sound. Copies and the
// folders made for them are owner-only. Every function may run on a worker; failures throw
// StorageError and leave no partial file behind.
namespace DiaryBackup {

struct Info {
    QString path;
    QDate day;
    // Rows in the copy; -1 when it cannot be read.
    qint64 entries = -1;
    qint64 size = 0;
    // When set, this is not a daily copy but the diary as it was just before a restore, kept
    // at this time of `day`.
    std::optional<QTime> keptBeforeRestore;
};

// A "backups" folder beside the diary file.
QString defaultFolderFor(const QString &diaryPath);
QString fileNameFor(const QDate &day);
// The day of a backup's file name; absent for any other name.
std::optional<QDate> dayOfFileName(const QString &fileName);

// How a consistent copy of a live diary is taken: SQLite's online backup in one step, page by
// page as stored, or VACUUM INTO, which writes the live rows anew and leaves free pages out.
enum class CopyMethod { OnlineBackup, VacuumInto };
// The fastest of the two where it was measured; both are consistent.
inline constexpr CopyMethod kCopyMethod = CopyMethod::OnlineBackup;
// Copies the diary at `diaryPath` through SQLite into the new owner-only file `to` (which must
// not exist) and flushes it. Does not check the copy.
void copyDatabase(const QString &diaryPath, const QString &to, CopyMethod method = kCopyMethod);

// Writes a checked copy of the diary at `diaryPath` as `folder`/`fileName` (replacing a copy of
// that name), making the folder when it is missing. `key` is the diary's master key (see
// check()). Gives the copy's path.
QString write(const QString &diaryPath, const QString &folder, const QString &fileName,
              const SecureBytes &key);

// Throws DatabaseDamaged unless the file is a sound SQLite database (PRAGMA integrity_check)
// holding a diary, and, when `key` is not empty, that key opens it: one of its tagged rows
// verifies under the key, or it has no tagged rows at all (an empty diary, or one from before
// tags). An empty key leaves the key out (the diary is locked and its key unknown).
void check(const QString &path, const SecureBytes &key);
// The two halves of check(): a sound SQLite file holding a diary (throws DatabaseDamaged), and
// whether the key opens it (false for a file that does not open at all).
void checkSound(const QString &path);
bool keyOpens(const QString &path, const SecureBytes &key);
bool passesCheck(const QString &path, const SecureBytes &key);

// The backups in the folder, newest day first; none when the folder does not exist.
QList<Info> list(const QString &folder);
// The same with the copies kept before a restore, newest first: what the person may restore.
QList<Info> listWithKeptCopies(const QString &folder);
// The name of the copy kept before a restore at `at`.
QString keptBeforeRestoreName(const QDateTime &at);
// The newest backup of the folder that passes check() under `key`.
std::optional<Info> latestGood(const QString &folder, const SecureBytes &key);
// Removes the backups the policy does not keep. Gives the paths removed.
QStringList prune(const QString &folder, const BackupPolicy &policy);
// Removes every file this program made in the folder (backups, copies kept before a restore,
// what an interrupted write left), then the folder itself if that left it empty.
void removeAll(const QString &folder);

// A copy of the diary as it is before a restore, "diary-yyyy-MM-dd-before-restore-HHmmss.db"
// in the folder (with "-2", "-3"… when that name is taken): through SQLite when the file opens at all, else byte for byte (a damaged file
// is kept as it is). Nothing is made when the file does not exist. Gives the copy's path
// (empty when none was made). The caller holds the diary's lock and no connection writes it.
QString keepBeforeRestore(const QString &diaryPath, const QString &folder, const QString &fileName);

// Puts a copy of the backup in place of the diary file: copied to a temporary file beside it,
// flushed, and renamed over it, so that the diary is at every moment either the old file or
// the whole backup. Journals of the old file are removed first, so that none is played into
// the new one. The caller holds the diary's lock and has closed every connection to it.
void replaceDiary(const QString &backupPath, const QString &diaryPath);

} // namespace DiaryBackup
