#include "platform/Clock.h"

#include "models/Day.h"

namespace {
std::function<QDateTime()> &source() {
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime Clock::now() {
    return source() ? source()() : QDateTime::currentDateTime();
}

QDateTime Clock::todayMidnight() {
    return Day::normalize(now());
}

void Clock::setNowForTesting(std::function<QDateTime()> s) {
    source() = std::move(s);
}

void Clock::resetForTesting() {
    source() = nullptr;
}
