#pragma once

#include <QDateTime>
#include <functional>

// Where "now" comes from: the system's clock, or a source the owner hands in (the tests step
// over lock timeouts and midnights with one of their own).
class Clock {
public:
    Clock() = default;
    explicit Clock(std::function<QDateTime()> source) : _source(std::move(source)) {}

    QDateTime now() const;
    // The first instant of today's calendar day.
    QDateTime todayMidnight() const;

private:
    std::function<QDateTime()> _source;
};
