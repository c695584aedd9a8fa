#pragma once

#include <QDateTime>
#include <functional>

// The one source of "now". Tests replace it to step over lock timeouts and midnights.
class Clock {
public:
    static QDateTime now();
    static QDateTime todayMidnight();

    static void setNowForTesting(std::function<QDateTime()> source);
    static void resetForTesting();
};
