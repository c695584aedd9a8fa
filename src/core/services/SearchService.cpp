#include "services/SearchService.h"

#include "content/ContentDocument.h"
#include "models/Day.h"

#include <QRegularExpression>

namespace {

bool isAsciiDigits(const QString &s, qsizetype from, qsizetype count) {
    for (qsizetype i = from; i < from + count; ++i)
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
            return false;
    return true;
}

bool matchesDate(const QDate &date, const QString &q) {
    // A year.
    if (q.size() == 4 && isAsciiDigits(q, 0, 4))
        return q.toInt() == date.year();

    static const QRegularExpression yearMonth(
        QStringLiteral(R"(^([0-9]{4})[-/]([0-9]{1,2})$|^([0-9]{1,2})[-/]([0-9]{4})$)"));
    if (const auto m = yearMonth.match(q); m.hasMatch()) {
        const bool yearFirst = m.capturedLength(1) > 0;
        const int year = (yearFirst ? m.captured(1) : m.captured(4)).toInt();
        const int month = (yearFirst ? m.captured(2) : m.captured(3)).toInt();
        if (month >= 1 && month <= 12 && year == date.year() && month == date.month())
            return true;
    }

    static const QRegularExpression fullDate(
        QStringLiteral(R"(^([0-9]{4})[-/]([0-9]{1,2})[-/]([0-9]{1,2})$)"));
    if (const auto m = fullDate.match(q); m.hasMatch()) {
        const int year = m.captured(1).toInt();
        const int month = m.captured(2).toInt();
        const int day = m.captured(3).toInt();
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31 && year == date.year() &&
            month == date.month() && day == date.day())
            return true;
    }
    return false;
}

bool matchesDateText(const QDateTime &dt, const QString &q) {
    if (Day::toText(dt).contains(q))
        return true;
    const QDate d = dt.date();
    const QString y = QString::number(d.year());
    const QString mm = QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    const QString dd = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    const QString m = QString::number(d.month());
    const QString dn = QString::number(d.day());
    for (const QString &form : {y + u'-' + mm + u'-' + dd, y + u'/' + mm + u'/' + dd,
                                y + u'-' + m + u'-' + dn, y + u'/' + m + u'/' + dn})
        if (form.contains(q))
            return true;
    return false;
}

} // namespace

QString SearchService::prepareQuery(const QString &query) {
    return Content::trimmed(query.toLower());
}

QString SearchService::searchableContent(const QVariant &content) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = Content::plainText(content);
    text.replace(tags, QStringLiteral(" "));
    return text.toLower();
}

bool SearchService::_matchesSearch(const DiaryEntry &entry, const QString &q,
                                   const QString *lowerContent) {
    if (!entry.title().isEmpty() && entry.title().toLower().contains(q))
        return true;
    if (lowerContent ? lowerContent->contains(q) : searchableContent(entry.content()).contains(q))
        return true;
    if (matchesDate(entry.date().date(), q))
        return true;
    return matchesDateText(entry.date(), q);
}

QList<DiaryEntry> SearchService::searchEntries(const QList<DiaryEntry> &entries,
                                               const QString &query) {
    if (Content::isBlank(query))
        return entries;
    const QString q = prepareQuery(query);
    QList<DiaryEntry> result;
    for (const DiaryEntry &e : entries)
        if (_matchesSearch(e, q))
            result.append(e);
    return result;
}

const QString &SearchIndex::lowerContentOf(const DiaryEntry &entry) {
    static const QString none;
    const QString raw = entry.contentText();
    if (!entry.id())
        return none;
    Cached &c = _cache[*entry.id()];
    // The entry list and the cache share the content's data, so the pointer test settles
    // nearly every lookup without reading megabytes of embedded images.
    const bool same = !c.rawContent.isNull() && c.rawContent.size() == raw.size() &&
                      (c.rawContent.constData() == raw.constData() || c.rawContent == raw);
    if (!same) {
        c.rawContent = raw;
        c.lowerContent = SearchService::searchableContent(entry.content());
    }
    return c.lowerContent;
}

QList<DiaryEntry> SearchIndex::search(const QList<DiaryEntry> &entries, const QString &query) {
    if (Content::isBlank(query))
        return entries;
    const QString q = SearchService::prepareQuery(query);
    QList<DiaryEntry> result;
    for (const DiaryEntry &e : entries) {
        if (!e.id()) {
            if (SearchService::_matchesSearch(e, q))
                result.append(e);
            continue;
        }
        const QString &lower = lowerContentOf(e);
        if (SearchService::_matchesSearch(e, q, &lower))
            result.append(e);
    }
    return result;
}
