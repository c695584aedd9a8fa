#pragma once

#include <QObject>
#include <QPointer>

class AppRouter;
class QWidget;

// For the start-up benchmark (PENNORY_STARTUP_TIMING set): one line on standard error once the
// first screen after the splash screen has been painted, with the wall-clock times (in
// microseconds since the epoch) of its routing, of the window being shown and of the end of its
// first paint. The benchmark subtracts the deliberate wait between routing and showing.
class StartupTiming : public QObject {
public:
    static void watch(AppRouter &router);

private:
    explicit StartupTiming(AppRouter &router);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void report();

    QPointer<QWidget> _screen;
    const char *_route = "";
    qint64 _routedUs = 0;
    qint64 _shownUs = 0;
    bool _painted = false;
};
