#include "models/Day.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace Day {

QDateTime normalize(const QDateTime &dt) {
    // Not a constructed local midnight: where the clock jumps forward at midnight that time
    // does not exist, and the day's first valid instant is what stands for it.
    return dt.date().startOfDay();
}

bool isSameDay(const QDateTime &a, const QDateTime &b) {
    return a.date() == b.date();
}

static QString yearText(int year) {
    // At least four digits, as the stored and printed forms require.
    return year < 0 ? QStringLiteral("-%1").arg(-year, 4, 10, QLatin1Char('0'))
                    : QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

static QString format(const QDateTime &dt, QChar separator) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString s = yearText(d.year()) + QStringLiteral("-%1-%2")
                                         .arg(d.month(), 2, 10, QLatin1Char('0'))
                                         .arg(d.day(), 2, 10, QLatin1Char('0'));
    s += separator;
    s += QStringLiteral("%1:%2:%3.%4")
             .arg(t.hour(), 2, 10, QLatin1Char('0'))
             .arg(t.minute(), 2, 10, QLatin1Char('0'))
             .arg(t.second(), 2, 10, QLatin1Char('0'))
             .arg(t.msec(), 3, 10, QLatin1Char('0'));
    return s;
}

QString toIso(const QDateTime &dt) {
    QString s = format(dt, QLatin1Char('T'));
    if (dt.timeSpec() == Qt::UTC)
        s += QLatin1Char('Z');
    return s;
}

QString toText(const QDateTime &dt) {
    QString s = format(dt, QLatin1Char(' '));
    if (dt.timeSpec() == Qt::UTC)
        s += QLatin1Char('Z');
    return s;
}

QDateTime parseIso(const QString &text) {
    // Date, optional time with optional fraction (any number of digits), optional zone.
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?)"
        R"(\s*(Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return {};
    int msec = 0;
    if (m.capturedLength(7) > 0)
        msec = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    if (!time.isValid())
        return {};
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        QDateTime local(date, time, Qt::LocalTime);
        // A local time that the clock skipped (a zone that jumps forward over midnight, for
        // instance) still names that day: move it forward by as much as was skipped, so an
        // older "T00:00:00.000" becomes the day's first valid instant.
        if (!local.isValid())
            local = date.startOfDay().addMSecs(time.msecsSinceStartOfDay());
        return local;
    }
    if (zone == QLatin1String("Z"))
        return QDateTime(date, time, Qt::UTC);
    const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
    QString digits = zone.mid(1).remove(QLatin1Char(':'));
    const int hours = digits.left(2).toInt();
    const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
    return QDateTime(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60))).toUTC();
}

} // namespace Day
