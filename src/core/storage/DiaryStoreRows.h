#pragma once

// How DiaryStore's files read a stored row, shared by its one-entry and its bulk operations.
// For the store's own files only.

#include "crypto/RowTag.h"

#include <QString>

class QVariant;
class SqliteStatement;

namespace StoredRow {

inline const QString kSelectAll = QStringLiteral(
    "SELECT id, date, title, content, created_at, updated_at, mac FROM diary_entries");
enum Column { kId, kDate, kTitle, kContent, kCreatedAt, kUpdatedAt, kMac };

// A value that fails to decipher but does not have an enciphered form is plain text written
// before field encryption; only a value that looks enciphered is a real failure.
QString decryptField(const QString &text, const SecureBytes &key);

// A column's text; NULL is the empty text.
QString textOf(const QVariant &v);

// Whether the row under the statement (read with kSelectAll) is the person's own: its tag
// matches, or it has none in a diary from before tags. A row that fails is damaged: it is
// neither shown nor written over.
bool rowIsTrusted(const SqliteStatement &stmt, RowTag &tagger, bool tagsRequired);

} // namespace StoredRow
