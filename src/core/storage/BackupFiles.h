#pragma once

// The file steps the backups are made of. For the backup code's own files only.

#include <QString>

namespace BackupFiles {

// Makes the folder and every missing folder above it, each owner-only from the moment it
// exists; a folder that exists keeps its own mode. Throws StorageError.
void makeFolders(const QString &folder);
// Flushes the file's bytes to disk. Throws StorageError.
void syncFile(const QString &path);
// Renames over `to` and flushes the folder's entry. Throws StorageError.
void rename(const QString &from, const QString &to);
// A new owner-only file `to` with the bytes of `from`, flushed. `to` must not exist. Throws
// StorageError, leaving no partial file.
void copyBytes(const QString &from, const QString &to);
// Removes the file and the journals SQLite may have left beside it; a missing one is no
// failure. Throws StorageError naming the first that stays.
void removeWithJournals(const QString &path);

} // namespace BackupFiles
