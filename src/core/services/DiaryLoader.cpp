#include "services/DiaryLoader.h"

#include "Error.h"
#include "Log.h"
#include "content/DocumentText.h"
#include "models/Day.h"
#include "services/Sqlite.h"
#include "utils/Base64.h"
#include "utils/DataEncryption.h"
#include "utils/RowTag.h"
#include "utils/TextCipher.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <sodium.h>

namespace {

// The deciphered bytes of one field, in a buffer that is reused from field to field and wiped
// when the reader is done.
class FieldReader {
public:
    explicit FieldReader(const SecureBytes &key) : _key(key.view()) {}
    ~FieldReader() {
        if (!_buffer.isEmpty())
            sodium_memzero(_buffer.data(), size_t(_buffer.size()));
    }

    enum class Outcome { Read, Unreadable };

    // The same reading as the database's deciphering of one stored value: the current form
    // deciphers or the row cannot be read; a value without ":" is the legacy form or plain
    // text; a value with ":" that is not the current form is plain text.
    Outcome read(QByteArrayView stored, QByteArrayView &plain, bool &weak) {
        weak = false;
        if (stored.isEmpty()) {
            plain = {};
            return Outcome::Read;
        }
        // The IV's Base64 is 24 characters, so the current form's colon is at 24; a second
        // colon makes the ciphertext's Base64 invalid, which the decoding below finds.
        if (stored.size() > 24 && stored[24] == ':') {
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
        weak = true;
        reserve(stored.size() / 4 * 3);
        const qsizetype n = Base64::decodeTo(stored, _buffer.data());
        if (n >= 0) {
            try {
                const qsizetype size = TextCipher::decryptInPlace(_buffer.data(), n, _key,
                                                                  DataEncryption::_getLegacyIV());
                plain = QByteArrayView(_buffer.constData(), size);
                return Outcome::Read;
            } catch (const CryptoError &) {
            }
        }
        plain = stored;
        return Outcome::Read;
    }

private:
    void reserve(qsizetype size) {
        if (_buffer.size() < size + 16) {
            if (!_buffer.isEmpty())
                sodium_memzero(_buffer.data(), size_t(_buffer.size()));
            _buffer = QByteArray(size + 16, Qt::Uninitialized);
        }
    }

    QByteArrayView _key;
    QByteArray _buffer;
};

int digits(const char *p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// The stored date: the form the program writes, read without a regular expression; anything
// else the general reader takes.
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

struct Part {
    QList<EntrySummary> entries;
    QList<std::pair<QDate, DiaryLoader::Row>> rows;
    QHash<qint64, DiaryEntry> openDayEntries;
    QList<qint64> weakRows;
    QList<qint64> untaggedRows;
    int unreadable = 0;
};

Part loadRange(const QString &path, const SecureBytes &key, const QDate &openDay,
               DiaryLoader::Tags tags, bool hasTagColumn, qint64 first, qint64 last) {
    Part part;
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
    // No ORDER BY: the list is sorted once in memory, and a sort here would make SQLite spill
    // every body into temporary files first. A file from before tags (read without being
    // upgraded, as a folder's diary is before it is taken) has no tag column.
    auto stmt = db.prepare(QStringLiteral("SELECT id, date, title, content, created_at, "
                                          "updated_at, %1 FROM diary_entries WHERE id BETWEEN ? "
                                          "AND ?")
                               .arg(hasTagColumn ? QStringLiteral("mac") : QStringLiteral("NULL")));
    stmt.bind(1, first).bind(2, last);
    FieldReader titleReader(key), contentReader(key);
    RowTag tagger(RowTag::deriveKey(key));
    while (stmt.step()) {
        const qint64 id = stmt.int64(0);
        QDate day;
        QTime time;
        if (!readDate(stmt.bytes(1), day, time)) {
            PLOG() << "Skipping unreadable entry " << id << ": its date cannot be read";
            ++part.unreadable;
            continue;
        }
        DiaryLoader::Row row{id, stmt.bytes(4).toByteArray(), false};
        const bool tagged = !stmt.isNull(6);
        if (tagged
                ? !tagger.matches({id, stmt.bytes(1), stmt.bytes(4), stmt.bytes(2), stmt.bytes(3)},
                                  stmt.bytes(6))
                : tags == DiaryLoader::Tags::Required) {
            PLOG() << "Entry " << id
                   << (tagged ? " failed its integrity check" : " has no integrity tag")
                   << "; it is taken as damaged";
            ++part.unreadable;
            part.rows.append({day, row});
            continue;
        }
        QByteArrayView title, content;
        bool titleWeak = false, contentWeak = false;
        if (titleReader.read(stmt.bytes(2), title, titleWeak) == FieldReader::Outcome::Unreadable ||
            contentReader.read(stmt.bytes(3), content, contentWeak) ==
                FieldReader::Outcome::Unreadable) {
            PLOG() << "Failed to decrypt entry " << id;
            ++part.unreadable;
            part.rows.append({day, row});
            continue;
        }
        row.readable = true;
        part.rows.append({day, row});
        if (titleWeak || contentWeak)
            part.weakRows.append(id);
        if (!tagged)
            part.untaggedRows.append(id);

        QString titleText = QString::fromUtf8(title);
        if (day == openDay) {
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
                PLOG() << "Skipping unreadable entry " << id << ": " << e.message();
                ++part.unreadable;
                part.rows.last().second.readable = false;
                continue;
            }
        }
        DocumentText::Texts texts = DocumentText::fromUtf8(content);
        part.entries.append(EntrySummary(id, day, time, std::move(titleText),
                                         std::move(texts.preview), std::move(texts.search)));
    }
    return part;
}

} // namespace

const DiaryLoader::Row *DiaryLoader::newestOf(const QList<Row> &rows) {
    const Row *newest = nullptr;
    for (const Row &row : rows)
        if (!newest || row.createdAt > newest->createdAt ||
            (row.createdAt == newest->createdAt && row.id > newest->id))
            newest = &row;
    return newest;
}

DiaryLoader::Result DiaryLoader::load(const QString &path, const SecureBytes &key,
                                      const QDate &openDay, Tags tags, int threads) {
    qint64 first = 0, last = -1;
    bool hasTagColumn = false;
    {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        auto column = db.prepare(QStringLiteral(
            "SELECT COUNT(*) FROM pragma_table_info('diary_entries') WHERE name = 'mac'"));
        hasTagColumn = column.step() && column.int64(0) > 0;
        // Each on its own, so that each is one step down the primary key: asked together,
        // SQLite reads every row of the table to answer them.
        auto range = db.prepare(QStringLiteral("SELECT (SELECT min(id) FROM diary_entries), "
                                               "(SELECT max(id) FROM diary_entries)"));
        if (range.step() && !range.isNull(0)) {
            first = range.value(0).toLongLong();
            last = range.value(1).toLongLong();
        }
    }
    Result result;
    if (last < first)
        return result;

    // The rows are split by id into one range per core; each range is read over its own
    // connection.
    const qint64 wanted = threads > 0 ? threads : QThread::idealThreadCount();
    const int parts = int(std::clamp<qint64>(wanted, 1, last - first + 1));
    QList<QFuture<Part>> others;
    qint64 begin = first;
    const qint64 span = (last - first + 1 + parts - 1) / parts;
    QList<std::pair<qint64, qint64>> ranges;
    for (int i = 0; i < parts && begin <= last; ++i, begin += span)
        ranges.append({begin, qMin(last, begin + span - 1)});
    for (qsizetype i = 1; i < ranges.size(); ++i)
        others.append(QtConcurrent::run(loadRange, path, key, openDay, tags, hasTagColumn,
                                        ranges[i].first, ranges[i].second));
    QList<Part> parts_;
    parts_.append(
        loadRange(path, key, openDay, tags, hasTagColumn, ranges[0].first, ranges[0].second));
    for (QFuture<Part> &f : others)
        parts_.append(f.result()); // rethrows a failure of that range

    for (Part &part : parts_) {
        result.entries.append(std::move(part.entries));
        for (auto &[day, row] : part.rows)
            result.rowsByDay[day].append(std::move(row));
        result.openDayEntries.insert(part.openDayEntries);
        result.weakRows.append(part.weakRows);
        result.untaggedRows.append(part.untaggedRows);
        result.unreadable += part.unreadable;
    }
    std::stable_sort(result.entries.begin(), result.entries.end(), EntrySummary::newerFirst);
    PLOG() << "Loaded " << result.entries.size() << " entries; " << result.unreadable
           << " could not be read";
    return result;
}
