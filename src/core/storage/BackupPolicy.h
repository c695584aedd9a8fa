#pragma once

#include <QDate>
#include <QList>

// Which of the daily copies of the diary to keep: the newest copy of each of the last `daily`
// days that have one, of the last `weekly` ISO weeks and of the last `monthly` months.
//
// The rules are applied the way restic's --keep-daily/--keep-weekly/--keep-monthly are: the
// copies are walked newest first, and each rule on its own keeps a copy when it is the first
// one met in a day (week, month) that rule has not seen yet, until its count is used up. One
// copy may so be kept by several rules at once, and counts for each of them: the newest copy
// is the last day, the last week and the last month all together. A rule with a count of 0
// keeps nothing. Pure: the caller says which copies exist, the policy which of them stay.
struct BackupPolicy {
    int daily = 7;
    int weekly = 4;
    int monthly = 12;

    // The days among `days` (any order, duplicates allowed) whose copies stay, newest first.
    QList<QDate> keep(QList<QDate> days) const;
    // The others, newest first.
    QList<QDate> prune(const QList<QDate> &days) const;
};
