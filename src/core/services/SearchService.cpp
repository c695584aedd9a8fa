/*
 * Decides which diary entries match a typed query by title, body text and date. The query is taken
 * apart once by prepareQuery and then put to one entry after another: title and text first, then
 * the year, month or day it names, and last the written date forms. The rules exist twice, over
 * UTF-16 strings for full entries and over UTF-8 bytes for summaries, so a change to one has to be
 * made in the other. Long summary lists are split over threads that share the prepared query and
 * write to separate slots.
 */
#include "services/SearchService.h"

#include "content/ContentDocument.h"
#include "models/Day.h"

#include <QRegularExpression>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstring>
#include <string.h>

namespace {

// Accepts '0' to '9' only, not the digits of other scripts, and refuses an empty string.
bool isAsciiDigits(const QString &s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

} // namespace

// For "abcd" the table holds 3, 2 and 1 for a, b and c, and 4 for everything else. The last unit
// is left out of the loop: its shift would be 0 and the search would stand still. Capping at
// 0xFFFF only shortens a shift, which costs time but skips no match.
SearchService::Finder::Finder(const QString &needle) : _needle(needle) {
    const auto n = quint16(qMin<qsizetype>(needle.size(), 0xFFFF));
    _skip.fill(n);
    // Units that share a low byte share a slot; the smallest shift keeps the search exact.
    for (qsizetype i = 0; i + 1 < needle.size(); ++i)
        _skip[needle[i].unicode() & 0xFF] = quint16(qMin<qsizetype>(needle.size() - 1 - i, 0xFFFF));
}

bool SearchService::Finder::in(QStringView haystack) const {
    const qsizetype n = _needle.size();
    // Shifts of at most three units gain little, and an empty needle must leave here because the
    // code below reads its last unit.
    if (n < 4)
        return haystack.contains(_needle);
    const qsizetype h = haystack.size();
    if (h < n)
        return false;
    const auto *hay = reinterpret_cast<const char16_t *>(haystack.utf16());
    const auto *needle = reinterpret_cast<const char16_t *>(_needle.utf16());
    const char16_t last = needle[n - 1];
    for (qsizetype pos = 0; pos <= h - n;) {
        const char16_t c = hay[pos + n - 1];
        // The unit under the needle's end is compared first, so most positions cost one
        // comparison; the same unit then picks the shift.
        if (c == last && std::char_traits<char16_t>::compare(hay + pos, needle, size_t(n - 1)) == 0)
            return true;
        pos += _skip[c & 0xFF];
    }
    return false;
}

SearchService::ByteFinder::ByteFinder(QByteArray needle) : _needle(std::move(needle)) {}

bool SearchService::ByteFinder::in(QByteArrayView haystack) const {
    // glibc's memmem compares pairs of bytes with a shift table of its own and is faster on
    // these texts than any skip table kept here.
    if (_needle.isEmpty())
        return true;
    // An empty text may have no buffer at all, and memmem must not be handed a null pointer.
    if (haystack.size() < _needle.size())
        return false;
    return ::memmem(haystack.data(), size_t(haystack.size()), _needle.constData(),
                    size_t(_needle.size())) != nullptr;
}

// Text, finder and bytes all come from the same lower-cased, trimmed string, so the texts searched
// must be lower-case too. A field the query does not name keeps its -1. An empty text would pass
// the date test below, which is why both searches turn blank queries away first.
SearchService::Query SearchService::prepareQuery(const QString &raw) {
    Query q;
    q.text = Content::trimmed(raw.toLower());
    q.finder = Finder(q.text);
    q.bytes = ByteFinder(q.text.toUtf8());
    const QString &t = q.text;
    q.mayMatchDateText = std::all_of(t.begin(), t.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
               c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('.') ||
               c == QLatin1Char(' ');
    });

    if (t.size() == 4 && isAsciiDigits(t))
        q.year = t.toInt();

    static const QRegularExpression yearMonth(
        QStringLiteral(R"(^([0-9]{4})[-/]([0-9]{1,2})$|^([0-9]{1,2})[-/]([0-9]{4})$)"));
    if (const auto m = yearMonth.match(t); m.hasMatch()) {
        // Only one alternative of the pattern takes part: "2024-3" fills groups 1 and 2, "03/2024"
        // fills groups 3 and 4 and leaves group 1 with no length.
        const bool yearFirst = m.capturedLength(1) > 0;
        const int month = (yearFirst ? m.captured(2) : m.captured(3)).toInt();
        // "2024-13" names no month and stays a plain text query.
        if (month >= 1 && month <= 12) {
            q.monthYear = (yearFirst ? m.captured(1) : m.captured(4)).toInt();
            q.month = month;
        }
    }

    static const QRegularExpression fullDate(
        QStringLiteral(R"(^([0-9]{4})[-/]([0-9]{1,2})[-/]([0-9]{1,2})$)"));
    if (const auto m = fullDate.match(t); m.hasMatch()) {
        const int month = m.captured(2).toInt();
        const int day = m.captured(3).toInt();
        // The day is not checked against the month's length: "2024-02-31" passes, but no entry's
        // date can equal it.
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31) {
            q.dateYear = m.captured(1).toInt();
            q.dateMonth = month;
            q.dateDay = day;
        }
    }
    return q;
}

QString SearchService::searchableContent(const QVariant &content) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = Content::plainText(content);
    // The plain look for '<' spares most texts the regular expression. A tag becomes a space so
    // that "one<br>two" does not run together into "onetwo".
    if (text.contains(QLatin1Char('<')))
        text.replace(tags, QStringLiteral(" "));
    return text.toLower();
}

// For 5 March 2024 the written forms are 2024-03-05, 2024/03/05, 2024-3-5 and 2024/3/5, after the
// standard text.
SearchService::Searchable SearchService::searchable(const DiaryEntry &entry) {
    Searchable s;
    s.lowerTitle = entry.title().toLower();
    s.lowerContent = searchableContent(entry.content());
    s.date = entry.day();
    const QString y = QString::number(s.date.year());
    const QString mm = QStringLiteral("%1").arg(s.date.month(), 2, 10, QLatin1Char('0'));
    const QString dd = QStringLiteral("%1").arg(s.date.day(), 2, 10, QLatin1Char('0'));
    const QString m = QString::number(s.date.month());
    const QString d = QString::number(s.date.day());
    s.dateTexts = {Day::toText(entry.date()), y + u'-' + mm + u'-' + dd, y + u'/' + mm + u'/' + dd,
                   y + u'-' + m + u'-' + d, y + u'/' + m + u'/' + d};
    return s;
}

bool SearchService::_matchesSearch(const Searchable &e, const Query &q) {
    if (!e.lowerTitle.isEmpty() && e.lowerTitle.contains(q.text))
        return true;
    if (q.finder.in(e.lowerContent))
        return true;
    if (q.year == e.date.year())
        return true;
    if (q.month > 0 && q.monthYear == e.date.year() && q.month == e.date.month())
        return true;
    // Comparing numbers finds what the written forms miss: "2024-3-05" mixes padded and unpadded
    // parts and occurs in none of them.
    if (q.dateDay > 0 && q.dateYear == e.date.year() && q.dateMonth == e.date.month() &&
        q.dateDay == e.date.day())
        return true;
    if (q.mayMatchDateText)
        for (const QString &form : e.dateTexts)
            if (form.contains(q.text))
                return true;
    return false;
}

// The query is prepared once, but each entry's texts are built anew through the DiaryEntry
// overload, which makes this the costlier of the two searches.
QList<DiaryEntry> SearchService::searchEntries(const QList<DiaryEntry> &entries,
                                               const QString &query) {
    if (Content::isBlank(query))
        return entries;
    const Query q = prepareQuery(query);
    QList<DiaryEntry> result;
    for (const DiaryEntry &e : entries)
        if (_matchesSearch(e, q))
            result.append(e);
    return result;
}

namespace {
// Writes at least `width` digits and moves `out` past them. Digits come out lowest first, so 5 at
// width 2 is gathered as '5', '0' and copied backwards as "05". The value must not be negative,
// and the do-while makes 0 give one digit.
void putNumber(char *&out, int value, int width) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n < width)
        digits[n++] = '0';
    while (n > 0)
        *out++ = digits[--n];
}

// The entry's date in its standard text form and its four written forms, one after another
// with a line break between them (no query that may match a date holds one). Written by hand:
// a query of digits asks this of every entry, at every key press.
QByteArrayView dateForms(const EntrySummary &e, char (&buffer)[128]) {
    // Even a year of ten digits needs no more than 98 of the 128 bytes: 30 for the standard form
    // and 17 for each of the others. The view returned points into the caller's buffer and is good
    // only as long as that is.
    const QDate d = e.day();
    const QTime t = e.time();
    const int year = qAbs(d.year());
    char *out = buffer;
    if (d.year() < 0)
        *out++ = '-';
    putNumber(out, year, 4);
    *out++ = '-';
    putNumber(out, d.month(), 2);
    *out++ = '-';
    putNumber(out, d.day(), 2);
    *out++ = ' ';
    putNumber(out, t.hour(), 2);
    *out++ = ':';
    putNumber(out, t.minute(), 2);
    *out++ = ':';
    putNumber(out, t.second(), 2);
    *out++ = '.';
    putNumber(out, t.msec(), 3);
    for (const char separator : {'-', '/'}) {
        *out++ = '\n';
        putNumber(out, year, 1);
        *out++ = separator;
        putNumber(out, d.month(), 2);
        *out++ = separator;
        putNumber(out, d.day(), 2);
    }
    for (const char separator : {'-', '/'}) {
        *out++ = '\n';
        putNumber(out, year, 1);
        *out++ = separator;
        putNumber(out, d.month(), 1);
        *out++ = separator;
        putNumber(out, d.day(), 1);
    }
    return QByteArrayView(buffer, out - buffer);
}
} // namespace

// Byte comparison works because title and text are held as lower-case UTF-8, the same form as the
// query's bytes. The date forms are put together last, and only for a query such as "03-05" that
// could occur in one.
bool SearchService::_matchesSearch(const EntrySummary &e, const Query &q) {
    if (!e.searchTitle().isEmpty() && q.bytes.in(e.searchTitle()))
        return true;
    if (q.bytes.in(e.searchText()))
        return true;
    const QDate date = e.day();
    if (q.year == date.year())
        return true;
    if (q.month > 0 && q.monthYear == date.year() && q.month == date.month())
        return true;
    if (q.dateDay > 0 && q.dateYear == date.year() && q.dateMonth == date.month() &&
        q.dateDay == date.day())
        return true;
    if (q.mayMatchDateText) {
        char buffer[128];
        return q.bytes.in(dateForms(e, buffer));
    }
    return false;
}

QList<EntrySummary> SummarySearch::search(const QList<EntrySummary> &entries, const QString &query,
                                          int threads) {
    if (Content::isBlank(query))
        return entries;
    const SearchService::Query q = SearchService::prepareQuery(query);
    const qsizetype n = entries.size();
    // One char per entry, not vector<bool>: that packs several flags into a byte, and threads
    // writing neighbouring flags would race.
    std::vector<char> matches(size_t(n), 0);
    const auto scan = [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            matches[size_t(i)] = SearchService::_matchesSearch(entries[i], q) ? 1 : 0;
    };
    // A query runs on every key press: long lists are split over the cores. The calling
    // thread scans the first part itself.
    const int parts = n >= 2048 ? qMax(1, threads > 0 ? threads : QThread::idealThreadCount()) : 1;
    QList<QFuture<void>> others;
    // Each part ends where the next begins, so rounding loses nothing: 2050 entries in 4 parts
    // split at 512, 1025 and 1537.
    for (int p = 1; p < parts; ++p)
        others.append(QtConcurrent::run(scan, n * p / parts, n * (p + 1) / parts));
    scan(0, n / parts);
    // The workers hold references to the query, the entries and the flags, so all must be done
    // before the flags are read or this function returns.
    for (QFuture<void> &f : others)
        f.waitForFinished();

    QList<EntrySummary> result;
    // Collecting by index keeps the given order, whichever part finished first.
    for (qsizetype i = 0; i < n; ++i)
        if (matches[size_t(i)])
            result.append(entries[i]);
    return result;
}
