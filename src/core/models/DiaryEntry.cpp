/*
 * Checks a database row on its way into an entry, then lets callers take changed copies, compare,
 * hash and print the result. fromMap throws before an entry exists, so a bad id, title or date
 * never gets into one this way. The constructor derives the day and the instant from the date, and
 * nothing here changes the date afterwards, which keeps the three in step.
 */
#include "models/DiaryEntry.h"

#include "Error.h"
#include "models/Day.h"

#include <QHash>
#include <QJsonDocument>

// Members initialise in declaration order, so _day and _dateMSecs read _date after it has been
// filled; keep them declared below it. An invalid date gives 0, the same number as the start of
// 1970 UTC.
DiaryEntry::DiaryEntry(std::optional<qint64> id, QDateTime date, QString title, QVariant content,
                       QDateTime createdAt, QDateTime updatedAt)
    : _id(id), _date(std::move(date)), _day(_date.date()),
      _dateMSecs(_date.isValid() ? _date.toMSecsSinceEpoch() : 0), _title(std::move(title)),
      _content(std::move(content)), _createdAt(std::move(createdAt)),
      _updatedAt(std::move(updatedAt)) {}

namespace {
// A key absent from the row yields an invalid variant, a typed NULL a valid but null one; both
// count as no value.
bool isNull(const QVariant &v) {
    return !v.isValid() || v.isNull();
}

bool isString(const QVariant &v) {
    return v.typeId() == QMetaType::QString;
}

// Tests the stored type, not convertibility: the text "12" would convert to a number but is
// refused as an id.
bool isInteger(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QDateTime requireDate(const QVariantMap &row, const char *key) {
    const QVariant v = row.value(QLatin1String(key));
    if (!isString(v))
        throw FormatError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Column \"%1\" is not a date-time text"),
                      {QString::fromLatin1(key)}));
    QDateTime dt = Day::parseIso(v.toString());
    if (!dt.isValid())
        throw FormatError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Invalid date-time in \"%1\": %2"),
                                    {QString::fromLatin1(key), v.toString()}));
    return dt;
}

bool sameMoment(const QDateTime &a, const QDateTime &b) {
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    // QDateTime's == compares instants alone, so 12:00 UTC equals 14:00 local in a zone two hours
    // ahead. The second test tells those two apart.
    return a == b && (a.timeSpec() == Qt::UTC) == (b.timeSpec() == Qt::UTC);
}

QString printContent(const QVariant &content) {
    if (isNull(content))
        return QStringLiteral("null");
    if (isString(content))
        return content.toString();
    // Only a map or a list forms a JSON document; a bare number, for instance, gives empty text.
    return QString::fromUtf8(QJsonDocument::fromVariant(content).toJson(QJsonDocument::Compact));
}
} // namespace

DiaryEntry DiaryEntry::fromMap(const QVariantMap &row) {
    std::optional<qint64> id;
    const QVariant idValue = row.value(QStringLiteral("id"));
    if (!isNull(idValue)) {
        if (!isInteger(idValue))
            throw FormatError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "Column \"id\" is not an integer")));
        id = idValue.toLongLong();
    }
    const QDateTime date = requireDate(row, "date");

    QString title;
    const QVariant titleValue = row.value(QStringLiteral("title"));
    if (!isNull(titleValue)) {
        if (!isString(titleValue))
            throw FormatError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "Column \"title\" is not a text")));
        title = titleValue.toString();
    }
    // Content goes in unchecked, and a missing column becomes an invalid variant, which reads as
    // null.
    return DiaryEntry(id, date, title, row.value(QStringLiteral("content")),
                      requireDate(row, "created_at"), requireDate(row, "updated_at"));
}

DiaryEntry DiaryEntry::copyWith(const Changes &c) const {
    DiaryEntry copy = *this;
    if (c.id)
        copy._id = c.id;
    if (c.title)
        copy._title = *c.title;
    // An engaged optional holding a null variant clears the content, while std::nullopt leaves it
    // alone.
    if (c.content)
        copy._content = *c.content;
    if (c.updatedAt)
        copy._updatedAt = *c.updatedAt;
    return copy;
}

QString DiaryEntry::contentText() const {
    if (isNull(_content))
        return QString();
    if (isString(_content))
        return _content.toString();
    return printContent(_content);
}

bool DiaryEntry::operator==(const DiaryEntry &o) const {
    return _id == o._id && sameMoment(_date, o._date) && _title == o._title &&
           _content == o._content && sameMoment(_createdAt, o._createdAt) &&
           sameMoment(_updatedAt, o._updatedAt);
}

QString DiaryEntry::toString() const {
    // The texts go into a single arg() call, which substitutes in one pass, so a "%2" typed in a
    // title is printed as it stands.
    return QStringLiteral("DiaryEntry(id: %1, date: %2, title: %3, content: %4, createdAt: %5, "
                          "updatedAt: %6)")
        .arg(_id ? QString::number(*_id) : QStringLiteral("null"), Day::toText(_date), _title,
             printContent(_content), Day::toText(_createdAt), Day::toText(_updatedAt));
}

// Local or UTC is left out: the same instant in both forms hashes alike though == tells them
// apart, which a hash may do. Invalid dates hash to 0, in line with sameMoment treating them as
// equal.
size_t qHash(const DiaryEntry &e, size_t seed) noexcept {
    const auto hashDate = [](const QDateTime &dt) {
        return dt.isValid() ? ::qHash(dt.toMSecsSinceEpoch()) : size_t(0);
    };
    const size_t idHash = e.id() ? ::qHash(*e.id()) : size_t(0);
    return (idHash ^ hashDate(e.date()) ^ ::qHash(e.title()) ^ ::qHash(e.contentText()) ^
            hashDate(e.createdAt()) ^ hashDate(e.updatedAt())) ^
           seed;
}
