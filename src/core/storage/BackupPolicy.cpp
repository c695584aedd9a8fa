#include "storage/BackupPolicy.h"

#include <algorithm>
#include <array>

namespace {

// The bucket a day falls in for each rule: the day itself, its ISO week (with the week's own
// year, so that 2024-12-30 is in the first week of 2025), its month.
int dayBucket(const QDate &d) {
    return int(d.toJulianDay());
}

int weekBucket(const QDate &d) {
    int year = 0;
    const int week = d.weekNumber(&year);
    return year * 100 + week;
}

int monthBucket(const QDate &d) {
    return d.year() * 100 + d.month();
}

} // namespace

QList<QDate> BackupPolicy::keep(QList<QDate> days) const {
    std::sort(days.begin(), days.end(), std::greater<>());
    days.erase(std::unique(days.begin(), days.end()), days.end());

    struct Rule {
        int (*bucket)(const QDate &);
        int left;
        int last = -1; // no bucket is negative
    };
    std::array<Rule, 3> rules{{{dayBucket, std::max(daily, 0)},
                               {weekBucket, std::max(weekly, 0)},
                               {monthBucket, std::max(monthly, 0)}}};
    QList<QDate> kept;
    for (const QDate &day : std::as_const(days)) {
        bool keepIt = false;
        for (Rule &rule : rules) {
            if (rule.left == 0)
                continue;
            const int bucket = rule.bucket(day);
            if (bucket == rule.last)
                continue;
            rule.last = bucket;
            --rule.left;
            keepIt = true;
        }
        if (keepIt)
            kept.append(day);
    }
    return kept;
}

QList<QDate> BackupPolicy::prune(const QList<QDate> &days) const {
    const QList<QDate> kept = keep(days);
    QList<QDate> gone;
    for (const QDate &day : days) {
        if (!kept.contains(day) && !gone.contains(day))
            gone.append(day);
    }
    std::sort(gone.begin(), gone.end(), std::greater<>());
    return gone;
}
