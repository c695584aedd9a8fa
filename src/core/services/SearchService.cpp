#include "services/SearchService.h"

#include "content/ContentDocument.h"
#include "models/Day.h"

#include <QRegularExpression>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

namespace {

bool isAsciiDigits(const QString &s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

// Equal texts that share their data are the same value: this settles nearly every lookup
// without reading megabytes of embedded images.
bool sameText(const QString &a, const QString &b) {
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

} // namespace

SearchService::Finder::Finder(const QString &needle) : _needle(needle) {
    const auto n = quint16(qMin<qsizetype>(needle.size(), 0xFFFF));
    _skip.fill(n);
    // Units that share a low byte share a slot; the smallest shift keeps the search exact.
    for (qsizetype i = 0; i + 1 < needle.size(); ++i)
        _skip[needle[i].unicode() & 0xFF] = quint16(qMin<qsizetype>(needle.size() - 1 - i, 0xFFFF));
}

bool SearchService::Finder::in(QStringView haystack) const {
    const qsizetype n = _needle.size();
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
        if (c == last && std::char_traits<char16_t>::compare(hay + pos, needle, size_t(n - 1)) == 0)
            return true;
        pos += _skip[c & 0xFF];
    }
    return false;
}

SearchService::Query SearchService::prepareQuery(const QString &raw) {
    Query q;
    q.text = Content::trimmed(raw.toLower());
    q.finder = Finder(q.text);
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
        const bool yearFirst = m.capturedLength(1) > 0;
        const int month = (yearFirst ? m.captured(2) : m.captured(3)).toInt();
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
    if (text.contains(QLatin1Char('<')))
        text.replace(tags, QStringLiteral(" "));
    return text.toLower();
}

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
    if (q.dateDay > 0 && q.dateYear == e.date.year() && q.dateMonth == e.date.month() &&
        q.dateDay == e.date.day())
        return true;
    if (q.mayMatchDateText)
        for (const QString &form : e.dateTexts)
            if (form.contains(q.text))
                return true;
    return false;
}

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

const SearchService::Searchable &SearchIndex::searchableOf(const DiaryEntry &entry) {
    Cached &c = _cache[*entry.id()];
    const QString content = entry.contentText();
    if (c.rawContent.isNull() || !sameText(c.rawTitle, entry.title()) ||
        !sameText(c.rawContent, content) || c.day != entry.day()) {
        c.rawTitle = entry.title();
        c.rawContent = content;
        c.day = entry.day();
        c.texts = SearchService::searchable(entry);
    }
    return c.texts;
}

QList<DiaryEntry> SearchIndex::search(const QList<DiaryEntry> &entries, const QString &query) {
    if (Content::isBlank(query))
        return entries;
    const SearchService::Query q = SearchService::prepareQuery(query);

    // The cache is brought up to date here, on the calling thread; the scan itself only reads,
    // so it is split over the cores: a query runs on every key press and must fit in a frame.
    // Two passes: inserting into the hash may move its values, so pointers are taken only
    // once every entry has its place.
    for (const DiaryEntry &e : entries)
        if (e.id())
            searchableOf(e);
    std::vector<const SearchService::Searchable *> texts;
    std::vector<SearchService::Searchable> uncached;
    texts.reserve(size_t(entries.size()));
    uncached.reserve(size_t(std::count_if(entries.begin(), entries.end(),
                                          [](const DiaryEntry &e) { return !e.id(); })));
    for (const DiaryEntry &e : entries) {
        if (e.id()) {
            texts.push_back(&_cache.find(*e.id())->texts);
        } else {
            uncached.push_back(SearchService::searchable(e));
            texts.push_back(&uncached.back());
        }
    }

    std::vector<char> matches(texts.size(), 0);
    const auto scan = [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            matches[size_t(i)] = SearchService::_matchesSearch(*texts[size_t(i)], q) ? 1 : 0;
    };
    const qsizetype n = qsizetype(texts.size());
    const int parts = n >= 2048 ? qMax(1, QThread::idealThreadCount()) : 1;
    if (parts == 1) {
        scan(0, n);
    } else {
        QList<std::pair<qsizetype, qsizetype>> ranges;
        for (int p = 0; p < parts; ++p)
            ranges.append({n * p / parts, n * (p + 1) / parts});
        QtConcurrent::blockingMap(
            ranges, [&](const std::pair<qsizetype, qsizetype> &r) { scan(r.first, r.second); });
    }

    QList<DiaryEntry> result;
    for (qsizetype i = 0; i < n; ++i)
        if (matches[size_t(i)])
            result.append(entries[i]);
    return result;
}
