#include "review/YearGlance.h"

#include "state/EntryIndex.h"

#include <QChar>
#include <algorithm>
#include <utility>

namespace YearGlance {

Streaks streaksOf(QList<QDate> days, const QDate &today) {
    days.removeIf([&](const QDate &d) { return !d.isValid() || d > today; });
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());

    Streaks streaks;
    int run = 0;
    QDate previous;
    for (const QDate &d : std::as_const(days)) {
        // Calendar days, not 24-hour spans: a day the clock skips an hour of is still one day.
        run = previous.isValid() && previous.daysTo(d) == 1 ? run + 1 : 1;
        streaks.longest = std::max(streaks.longest, run);
        previous = d;
    }
    if (previous.isValid() && previous.daysTo(today) <= 1)
        streaks.current = run;
    return streaks;
}

int levelOf(bool hasEntry, qsizetype characters) {
    if (!hasEntry)
        return 0;
    // A short note, a page, a long page, more; in characters, so that a language written
    // without spaces weighs the same as one written with them.
    if (characters < 200)
        return 1;
    if (characters < 600)
        return 2;
    if (characters < 1500)
        return 3;
    return 4;
}

qsizetype charactersIn(QByteArrayView utf8) {
    qsizetype count = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            count += (lead > 0x20 && lead != 0x7F) ? 1 : 0;
            ++p;
            continue;
        }
        // Only the few non-ASCII spaces are worth decoding for; anything else is one character.
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t code = 0;
        if (length == 3 && end - p >= 3)
            code = char32_t((lead & 0x0F) << 12) | char32_t((p[1] & 0x3F) << 6) |
                   char32_t(p[2] & 0x3F);
        else if (length == 2 && end - p >= 2)
            code = char32_t((lead & 0x1F) << 6) | char32_t(p[1] & 0x3F);
        if (!(code && QChar::isSpace(code)))
            ++count;
        p += std::min<qsizetype>(length, end - p);
    }
    return count;
}

qsizetype Year::amountOn(const QDate &day) const {
    if (day.year() != year)
        return -1;
    const int index = day.dayOfYear() - 1;
    return index >= 0 && index < written.size() ? written[index] : -1;
}

Year of(const EntryIndex &index, int year, const QDate &today) {
    Year glance;
    glance.year = year;
    const QDate first(year, 1, 1);
    const int days = first.daysInYear();
    glance.written.fill(-1, days);
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        const QList<EntrySummary> *entries = index.entriesOn(day);
        if (!entries)
            continue;
        qsizetype characters = 0;
        for (const EntrySummary &e : *entries)
            characters += charactersIn(e.searchText());
        glance.written[i] = characters;
        glance.entriesPerMonth[size_t(day.month() - 1)] += int(entries->size());
    }
    glance.streaks = streaksOf(index.writtenDays(), today);
    return glance;
}

} // namespace YearGlance
