/*
 * Reads the time through now(), so an injected source moves todayMidnight too.
 */
#include "platform/Clock.h"

#include "models/Day.h"

QDateTime Clock::now() const {
    return _source ? _source() : QDateTime::currentDateTime();
}

QDateTime Clock::todayMidnight() const {
    return Day::normalize(now());
}
