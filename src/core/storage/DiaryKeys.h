#pragma once

#include "crypto/PasswordVault.h"

#include <QString>

class SqliteDatabase;

// The password record and the wrapped master key kept in diary.db beside the rows they open,
// in the very forms the preferences hold them: the file alone (a backup, a copy taken to
// another account) then opens with its password. One row per value, named by its preference
// key, in the table diary_keys.
namespace DiaryKeys {

// Makes the table unless the file has it.
void createSchema(SqliteDatabase &db);

// What the file holds; every value absent when it holds none (a file from before the table,
// or one rebuilt without it). Throws StorageError when the file cannot be read.
PasswordVault::Secrets read(SqliteDatabase &db);
// The same for a file by its path, read only; a missing file holds none.
PasswordVault::Secrets readFile(const QString &path);

// The file holds these from now on; an absent value is removed. Atomic on its own, and inside
// a transaction the caller holds on `db` it becomes part of it (committed or rolled back with
// it). Throws StorageError.
void write(SqliteDatabase &db, const PasswordVault::Secrets &secrets);

// Enough to open the diary with a password: a record and a wrapped key.
bool opensWithPassword(const PasswordVault::Secrets &secrets);

} // namespace DiaryKeys
