/*
 * Packs an entry's title, preview and search text into one enciphered, tagged blob, and unpacks it
 * again. write() lays the three fields out behind a version byte, enciphers them under a new IV
 * and tags the result; read() undoes this in reverse, checking the tag before it deciphers
 * anything. Both must agree on field order and on the id, date and creation time given to the tag.
 * Triggers on diary_entries delete a summary when its row changes, so a row has to be written
 * before its summary.
 */
#include "storage/SummaryRecord.h"

#include "crypto/DataEncryption.h"
#include "crypto/TextCipher.h"
#include "storage/Sqlite.h"

#include <QtEndian>
#include <sodium.h>

namespace {

constexpr char kVersion = 1;
constexpr qsizetype kLengthSize = 4;

// Writes at `at` and moves it past the field; the caller must have sized `out` for it. "Hi"
// becomes 00 00 00 02 48 69 and moves `at` by 6.
void appendField(SecureBytes &out, qsizetype &at, QByteArrayView field) {
    qToBigEndian(quint32(field.size()), out.data() + at);
    at += kLengthSize;
    if (!field.isEmpty())
        memcpy(out.data() + at, field.data(), size_t(field.size()));
    at += field.size();
}

// The next field of a deciphered summary; false when the bytes end before it does.
bool nextField(QByteArrayView &rest, QByteArrayView &field) {
    if (rest.size() < kLengthSize)
        return false;
    const quint32 size = qFromBigEndian<quint32>(rest.data());
    rest = rest.sliced(kLengthSize);
    // The length is checked before slicing: a field claiming 10 bytes with 7 left is refused. The
    // field is a view into the same bytes, not a copy.
    if (size > quint32(rest.size()))
        return false;
    field = rest.first(qsizetype(size));
    rest = rest.sliced(qsizetype(size));
    return true;
}

} // namespace

SummaryRecord::SummaryRecord(const SecureBytes &masterKey)
    : _key(masterKey), _tagger(RowTag::deriveKey(masterKey, RowTag::Purpose::Summary)) {}

SummaryRecord::~SummaryRecord() {
    // The buffer still holds deciphered text from the last read.
    if (!_buffer.isEmpty())
        sodium_memzero(_buffer.data(), size_t(_buffer.size()));
}

void SummaryRecord::createSchema(SqliteDatabase &db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS entry_summaries (\n"
                           "  entry_id INTEGER PRIMARY KEY,\n  date TEXT NOT NULL,\n"
                           "  created_at TEXT NOT NULL,\n  summary BLOB NOT NULL,\n"
                           "  mac BLOB NOT NULL\n)"));
    // Whoever writes a row (an older version of the program, a tool) drops its summary with it.
    db.exec(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS entry_summaries_follow_insert AFTER INSERT ON "
        "diary_entries BEGIN DELETE FROM entry_summaries WHERE entry_id = new.id; END"));
    // Both ids are cleared because an update may change the id itself, which would otherwise leave
    // a summary under the old number.
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS entry_summaries_follow_update AFTER "
                           "UPDATE ON diary_entries BEGIN DELETE FROM entry_summaries WHERE "
                           "entry_id IN (old.id, new.id); END"));
    db.exec(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS entry_summaries_follow_delete AFTER DELETE ON "
        "diary_entries BEGIN DELETE FROM entry_summaries WHERE entry_id = old.id; END"));
}

bool SummaryRecord::hasTable(SqliteDatabase &db) {
    auto stmt = db.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'entry_summaries'"));
    return stmt.step() && stmt.int64(0) > 0;
}

void SummaryRecord::write(SqliteDatabase &db, qint64 id, QByteArrayView date,
                          QByteArrayView createdAt, const EntrySummary &summary) {
    QByteArray title = summary.title().toUtf8();
    QByteArray preview = summary.preview().toUtf8();
    const QByteArrayView search = summary.searchText();
    // Sized exactly: fields of 2, 5 and 10 bytes need 1 + 12 + 17 = 30.
    SecureBytes plain(1 + 3 * kLengthSize + title.size() + preview.size() + search.size());
    plain.data()[0] = kVersion;
    qsizetype at = 1;
    appendField(plain, at, title);
    appendField(plain, at, preview);
    appendField(plain, at, search);
    // The UTF-8 copies held the text too.
    secureWipe(title);
    secureWipe(preview);

    // Each write needs its own IV: in counter mode, two texts under the same key and IV share a
    // keystream and reveal each other.
    const QByteArray iv = DataEncryption::_generateRandomIV();
    const QByteArray blob = iv + TextCipher::encryptBytes(plain.view(), _key.view(), iv);
    // The tag covers the IV and ciphertext, so read() can check it without deciphering. The empty
    // field stands in the title's place.
    const QByteArray tag = _tagger.compute({id, date, createdAt, {}, blob});
    // entry_id is the primary key, so REPLACE leaves one summary per entry.
    auto stmt = db.prepare(QStringLiteral("INSERT OR REPLACE INTO entry_summaries "
                                          "(entry_id, date, created_at, summary, mac) "
                                          "VALUES (?, ?, ?, ?, ?)"));
    stmt.bind(1, id)
        .bind(2, QString::fromUtf8(date))
        .bind(3, QString::fromUtf8(createdAt))
        .bind(4, blob)
        .bind(5, tag);
    stmt.step();
}

std::optional<EntrySummary> SummaryRecord::read(qint64 id, QByteArrayView date,
                                                QByteArrayView createdAt, QByteArrayView blob,
                                                QByteArrayView tag, QDate day, QTime time) {
    // A blob too short for an IV and one cipher block is refused first, so the slices below stay
    // in range.
    if (blob.size() < TextCipher::kIvSize + TextCipher::kBlockSize ||
        !_tagger.matches({id, date, createdAt, {}, blob}, tag))
        return std::nullopt;
    const QByteArrayView iv = blob.first(TextCipher::kIvSize);
    const QByteArrayView cipherText = blob.sliced(TextCipher::kIvSize);
    if (_buffer.size() < cipherText.size()) {
        // The buffer only grows. The old one is wiped before it is released, since it may hold
        // another entry's text.
        if (!_buffer.isEmpty())
            sodium_memzero(_buffer.data(), size_t(_buffer.size()));
        _buffer = QByteArray(cipherText.size(), Qt::Uninitialized);
    }
    // Deciphering overwrites its input, and the blob is a read-only view of the caller's bytes.
    memcpy(_buffer.data(), cipherText.data(), size_t(cipherText.size()));
    qsizetype size = 0;
    try {
        size = TextCipher::decryptInPlace(_buffer.data(), cipherText.size(), _key.view(), iv);
    } catch (const CryptoError &) {
        return std::nullopt;
    }
    // Only the first `size` bytes belong to this summary; the reused buffer may be longer and hold
    // remains of an earlier one.
    QByteArrayView rest(_buffer.constData(), size);
    QByteArrayView title, preview, search;
    if (rest.isEmpty() || rest[0] != kVersion)
        return std::nullopt;
    rest = rest.sliced(1);
    // Bytes left over after the third field also make the summary unreadable.
    if (!nextField(rest, title) || !nextField(rest, preview) || !nextField(rest, search) ||
        !rest.isEmpty())
        return std::nullopt;
    // The strings and search bytes are copied out, so the result survives the next read() into the
    // same buffer. `day` and `time` are not stored in the blob but passed through from the caller.
    return EntrySummary(id, day, time, QString::fromUtf8(title), QString::fromUtf8(preview),
                        search.toByteArray());
}
