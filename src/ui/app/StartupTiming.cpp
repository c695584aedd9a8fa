#include "app/StartupTiming.h"

#include "app/AppRouter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {
qint64 nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

void StartupTiming::watch(AppRouter &router) {
    new StartupTiming(router);
}

StartupTiming::StartupTiming(AppRouter &router) : QObject(&router) {
    connect(&router, &AppRouter::routeChanged, this, [this, &router](AppRouter::Route route) {
        if (_screen || route == AppRouter::Route::Splash)
            return;
        _routedUs = nowUs();
        _route = QMetaEnum::fromType<AppRouter::Route>().valueToKey(int(route));
        _screen = router.currentScreen();
        // Watched through the application: a screen covered by opaque children is never
        // painted itself, only they are.
        qApp->installEventFilter(this);
    });
    connect(&router, &AppRouter::windowShownNow, this, [this] { _shownUs = nowUs(); });
}

bool StartupTiming::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint && !_painted && _screen && watched->isWidgetType() &&
        (watched == _screen || _screen->isAncestorOf(static_cast<QWidget *>(watched)))) {
        _painted = true;
        // The whole window is painted and flushed within this event's delivery: the next turn
        // of the event loop comes after it.
        QTimer::singleShot(0, this, &StartupTiming::report);
    }
    return QObject::eventFilter(watched, event);
}

void StartupTiming::report() {
    std::fprintf(stderr,
                 "Startup timing: %s screen routed at %lld us, window shown at %lld us, first "
                 "paint done at %lld us\n",
                 _route, static_cast<long long>(_routedUs), static_cast<long long>(_shownUs),
                 static_cast<long long>(nowUs()));
    std::fflush(stderr);
    qApp->removeEventFilter(this);
}
