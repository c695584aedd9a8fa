#pragma once

#include <QList>
#include <QString>

// What is done with a diary file that turned out to be damaged: a byte copy of it is kept
// beside it, and a fresh file is built from the rows that still read and put in its place. No
// step ever writes into the damaged file itself.
namespace DiarySalvage {

// Copies the file byte for byte to "<file>.damaged-<yyyyMMdd-HHmmss>" (with "-2", "-3"... when
// that name is taken: a kept copy is never overwritten), owner-only, flushed to disk. Gives the
// copy's path; throws StorageError when it cannot be made complete (the partial copy is
// removed).
QString keepCopy(const QString &path);

// Builds a new file beside `path` holding the damaged file's schema, its user version, the
// entries with the given ids (every column copied as stored, ids kept) and what still reads of
// the other tables; the id sequence goes on after `highestId`, so a lost row's id is never given
// to a new entry. Once complete and on disk, the new file is renamed over `path`. Throws
// StorageError when it cannot be built; `path` is then left as it was.
void rebuild(const QString &path, const QList<qint64> &ids, qint64 highestId);

// Removes the copies keepCopy made of `path` and what an interrupted rebuild left beside it.
// Throws StorageError naming the first that could not be removed.
void removeKeptCopies(const QString &path);

} // namespace DiarySalvage
