/*
 * Turns stored diary rows into the collections of a Part. Each range or id list gets its own
 * read-only connection and its own RowReader, so calls share nothing but the file and the rules
 * passed in. RowReader takes a row through its date, its tag and its two enciphered fields in that
 * order, and the first step that fails counts the row as unreadable and ends its reading. The
 * deciphered bytes stay in the readers' buffers until the summary has been made from them. A scan
 * stopped by damage leaves in the Part the id to go on from.
 */
#include "storage/DiaryLoaderRows.h"

#include "Error.h"
#include "Log.h"
#include "content/DocumentText.h"
#include "crypto/Base64.h"
#include "crypto/DataEncryption.h"
#include "crypto/TextCipher.h"
#include "models/Day.h"
#include "storage/Sqlite.h"

#include <sodium.h>

namespace DiaryLoading {

namespace {

int digits(const char *p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

} // namespace

// The buffer still holds the last deciphered field, so it is wiped before its memory is given
// back; sodium_memzero is not optimized away as a plain memset could be.
FieldReader::~FieldReader() {
    if (!_buffer.isEmpty())
        sodium_memzero(_buffer.data(), size_t(_buffer.size()));
}

// On Read, `plain` points either into the buffer or at `stored` itself, so it lasts only until the
// next read or until the row's bytes go. That is why RowReader keeps one reader for the title and
// another for the content: both views are in use together.
FieldReader::Outcome FieldReader::read(QByteArrayView stored, QByteArrayView &plain, bool &weak) {
    weak = false;
    if (stored.isEmpty()) {
        plain = {};
        return Outcome::Read;
    }
    // The IV's Base64 is 24 characters, so the current form's colon is at 24; a second
    // colon makes the ciphertext's Base64 invalid, which the decoding below finds.
    if (stored.size() > 24 && stored[24] == ':') {
        // 24 Base64 characters can carry up to 18 bytes (24 / 4 * 3), so the array is longer than
        // the IV; only a decoded length of exactly kIvSize counts as the current form.
        char iv[TextCipher::kIvSize + 3];
        const QByteArrayView cipherText = stored.sliced(25);
        if (Base64::decodeTo(stored.first(24), iv) == TextCipher::kIvSize) {
            reserve(cipherText.size() / 4 * 3);
            const qsizetype n = Base64::decodeTo(cipherText, _buffer.data());
            if (n >= 0) {
                try {
                    const qsizetype size = TextCipher::decryptInPlace(
                        _buffer.data(), n, _key, QByteArrayView(iv, TextCipher::kIvSize));
                    plain = QByteArrayView(_buffer.constData(), size);
                    return Outcome::Read;
                } catch (const CryptoError &) {
                    // Both halves decoded, so this was the current form: falling through would
                    // pass the ciphertext off as plain text.
                    return Outcome::Unreadable;
                }
            }
        }
    }
    // Any other value with a colon is plain text.
    if (stored.contains(':')) {
        weak = true;
        plain = stored;
        return Outcome::Read;
    }
    // Without a colon the value is legacy or plain text, and weak either way. A plain "Home" is
    // also valid Base64, so a failed deciphering, not the decoding alone, settles that it is plain
    // text.
    weak = true;
    reserve(stored.size() / 4 * 3);
    const qsizetype n = Base64::decodeTo(stored, _buffer.data());
    if (n >= 0) {
        try {
            const qsizetype size =
                TextCipher::decryptInPlace(_buffer.data(), n, _key, DataEncryption::_getLegacyIV());
            plain = QByteArrayView(_buffer.constData(), size);
            return Outcome::Read;
        } catch (const CryptoError &) {
        }
    }
    // The attempt above may have overwritten the buffer, so the view goes to the stored bytes.
    plain = stored;
    return Outcome::Read;
}

// Makes room for `size` bytes plus slack and the padding the body's reader may read into: 48 asks
// for 64 + kPadding. The buffer only grows, and its old contents are wiped, not carried over, so
// earlier views into it end here.
void FieldReader::reserve(qsizetype size) {
    const qsizetype wanted = size + 16 + DocumentText::kPadding;
    if (_buffer.size() < wanted) {
        if (!_buffer.isEmpty())
            sodium_memzero(_buffer.data(), size_t(_buffer.size()));
        _buffer = QByteArray(wanted, Qt::Uninitialized);
    }
}

// "2024-03-09T07:05:30.250" has 23 characters and takes the quick path; without its milliseconds
// it has 19 and goes to the general reader, as does a month of 13. `day` and `time` mean something
// only when this returns true.
bool readDate(QByteArrayView text, QDate &day, QTime &time) {
    const char *p = text.data();
    if (text.size() == 23 && p[4] == '-' && p[7] == '-' && p[10] == 'T' && p[13] == ':' &&
        p[16] == ':' && p[19] == '.') {
        day = QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
        time = QTime(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2), digits(p + 20, 3));
        if (day.isValid() && time.isValid())
            return true;
    }
    const QDateTime parsed = Day::parseIso(QString::fromUtf8(text));
    if (!parsed.isValid())
        return false;
    day = parsed.date();
    time = parsed.time();
    return true;
}

std::unique_ptr<SqliteDatabase> openReader(const QString &path) {
    auto db = std::make_unique<SqliteDatabase>(path, SqliteDatabase::Mode::ReadOnly);
    // The setting belongs to the connection, not to the file, so each new connection has to ask
    // for it.
    db->exec(QStringLiteral("PRAGMA cell_size_check = ON"));
    return db;
}

// RowReader::read takes the columns by position, 0 to 6. NULL in place of the tag keeps those
// positions and makes each row of an older file read as untagged.
QString columns(bool hasTagColumn) {
    return QStringLiteral("SELECT id, date, title, content, created_at, updated_at, %1 FROM "
                          "diary_entries")
        .arg(hasTagColumn ? QStringLiteral("mac") : QStringLiteral("NULL"));
}

void RowReader::read(const SqliteStatement &stmt, Part &part, bool summarize) {
    const qint64 id = stmt.int64(0);
    // Noted before any check, so that unreadable rows are carried over too and a resumed scan does
    // not start before them.
    part.ids.append(id);
    part.highestSeen = qMax(part.highestSeen, id);
    QDate day;
    QTime time;
    if (!readDate(stmt.bytes(1), day, time)) {
        PWARN() << "Skipping unreadable entry " << id << ": its date cannot be read";
        ++part.unreadable;
        return;
    }
    // Starts as unreadable, so the early returns below can file it as it is. created_at is copied
    // because the statement's bytes do not outlast the row.
    DiaryLoader::Row row{id, stmt.bytes(4).toByteArray(), false};
    const bool tagged = !stmt.isNull(6);
    // The tag is checked over the bytes as stored, before anything is deciphered. A tag that is
    // present has to match under either setting; Tags decides only about a missing one.
    if (tagged ? !_tagger.matches({id, stmt.bytes(1), stmt.bytes(4), stmt.bytes(2), stmt.bytes(3)},
                                  stmt.bytes(6))
               : _tags == DiaryLoader::Tags::Required) {
        PWARN() << "Entry " << id
                << (tagged ? " failed its integrity check" : " has no integrity tag")
                << "; it is taken as damaged";
        ++part.unreadable;
        part.rows.append({day, row});
        return;
    }
    QByteArrayView title, content;
    bool titleWeak = false, contentWeak = false;
    if (_titleReader.read(stmt.bytes(2), title, titleWeak) == FieldReader::Outcome::Unreadable ||
        _contentReader.read(stmt.bytes(3), content, contentWeak) ==
            FieldReader::Outcome::Unreadable) {
        PWARN() << "Failed to decrypt entry " << id;
        ++part.unreadable;
        part.rows.append({day, row});
        return;
    }
    row.readable = true;
    part.rows.append({day, row});
    if (titleWeak || contentWeak)
        part.weakRows.append(id);
    if (!tagged)
        part.untaggedRows.append(id);

    QString titleText = QString::fromUtf8(title);
    if (day == _openDay) {
        QVariantMap map;
        map.insert(QStringLiteral("id"), id);
        map.insert(QStringLiteral("date"), stmt.value(1));
        map.insert(QStringLiteral("title"), titleText);
        map.insert(QStringLiteral("content"), QString::fromUtf8(content));
        map.insert(QStringLiteral("created_at"), stmt.value(4));
        map.insert(QStringLiteral("updated_at"), stmt.value(5));
        try {
            part.openDayEntries.insert(id, DiaryEntry::fromMap(map));
        } catch (const FormatError &e) {
            PWARN() << "Skipping unreadable entry " << id << ": " << e.message();
            ++part.unreadable;
            // The row was filed as readable above, and is still the last one there, so it is
            // corrected in place; returning here keeps it out of the entries.
            part.rows.last().second.readable = false;
            return;
        }
    }
    DocumentText::Texts texts = DocumentText::fromUtf8(content, _contentReader.readable(content));
    part.entries.append(EntrySummary(id, day, time, std::move(titleText), std::move(texts.preview),
                                     std::move(texts.search)));
    // A row in an older form or without its tag is rewritten first; its summary waits.
    if (summarize && !titleWeak && !contentWeak && tagged)
        part.unsummarized.append(
            {id, stmt.bytes(1).toByteArray(), row.createdAt, part.entries.last()});
}

Part loadRange(const QString &path, const ReadRules &rules, qint64 first, qint64 last,
               bool salvage) {
    Part part;
    part.last = last;
    const auto db = openReader(path);
    // No ORDER BY: the list is sorted once in memory, and a sort here would make SQLite spill
    // every body into temporary files first.
    auto stmt =
        db->prepare(columns(rules.hasTagColumn) + QStringLiteral(" WHERE id BETWEEN ? AND ?") +
                    (rules.useSummaries
                         ? QStringLiteral(" AND id NOT IN (SELECT entry_id FROM entry_summaries)")
                         : QString()));
    stmt.bind(1, first).bind(2, last);
    RowReader reader(rules);
    try {
        while (stmt.step())
            reader.read(stmt, part);
    } catch (const DatabaseDamaged &e) {
        if (!salvage)
            throw;
        // The scan goes in id order: what it gave before the damaged page stands.
        PLOG() << "A damaged page stopped the reading of entries: " << e.message();
        // For ids 101 to 200 with 140 the last one read, the reading goes on from 141; if no row
        // came at all, from 101.
        part.resumeFrom = part.ids.isEmpty() ? first : part.ids.last() + 1;
    }
    return part;
}

// An id that has no row is passed over without being counted. Damage is not caught here: the
// exception goes to the caller and the part is lost with it.
Part readEach(const QString &path, const ReadRules &rules,
              const QList<std::pair<qint64, bool>> &ids) {
    Part part;
    if (ids.isEmpty())
        return part;
    const auto db = openReader(path);
    auto stmt = db->prepare(columns(rules.hasTagColumn) + QStringLiteral(" WHERE id = ?"));
    RowReader reader(rules);
    for (const auto &[id, summarize] : ids) {
        // SQLite refuses a new binding on a statement that has been stepped and not reset, so the
        // reset comes first.
        stmt.reset();
        stmt.bind(1, id);
        if (stmt.step())
            reader.read(stmt, part, summarize);
    }
    return part;
}

} // namespace DiaryLoading
