#include "app/AppRouter.h"

#include "Log.h"
#include "platform/WindowManager.h"
#include "screens/MainScreen.h"
#include "screens/PasswordScreen.h"
#include "screens/SetupScreen.h"
#include "screens/SplashScreen.h"
#include "state/AppState.h"
#include "platform/DelayClock.h"

#include <QMetaEnum>
#include <QTimer>
#include <QVBoxLayout>

AppRouter::Route AppRouter::routeFor(const AppState &state) {
    if (state.isLoading())
        return Route::Splash;
    if (!state.isSetUp())
        return Route::Setup;
    if (state.isLocked() || !state.isAuthenticated())
        return Route::Password;
    return Route::Main;
}

AppRouter::AppRouter(AppState &state, WindowManager &window, Desktop &desktop, QWidget *parent)
    : QWidget(parent), _state(state), _window(window), _desktop(desktop),
      _layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("appRouter"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    showScreen(Route::Splash);
    connect(&_state, &AppState::changed, this, &AppRouter::scheduleRebuild);
    QTimer::singleShot(0, this, &AppRouter::_initializeApp);
}

AppRouter::~AppRouter() = default;

void AppRouter::_initializeApp() {
    _state.initialize();
}

void AppRouter::scheduleRebuild() {
    if (_rebuildPending)
        return;
    _rebuildPending = true;
    QMetaObject::invokeMethod(this, &AppRouter::rebuild, Qt::QueuedConnection);
}

void AppRouter::rebuild() {
    _rebuildPending = false;
    const Route route = routeFor(_state);
    if (route != _route)
        showScreen(route);
    if (_route != Route::Splash && !_windowShown && !_showPending) {
        _showPending = true;
        // The screen has been built; it is drawn when the event loop next gets to it.
        QTimer::singleShot(0, this, &AppRouter::_showWindowWhenReady);
    }
}

void AppRouter::showScreen(Route route) {
    QWidget *old = _screen;
    _route = route;
    _screen = createScreen(route);
    _layout->addWidget(_screen);
    if (old) {
        // The old screen may be the sender of what brought us here (a button's handler that
        // changed the state): it goes on the next turn, and hears no more from the state now.
        disconnect(&_state, nullptr, old, nullptr);
        _layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    _screen->show();
    PLOG() << "Route: " << QMetaEnum::fromType<Route>().valueToKey(int(route));
    emit routeChanged(route);
}

QWidget *AppRouter::createScreen(Route route) {
    switch (route) {
    case Route::Splash:
        return new SplashScreen(this);
    case Route::Setup:
        return new SetupScreen(_state, _desktop, this);
    case Route::Password:
        return new PasswordScreen(_state, _desktop, this);
    case Route::Main:
        return new MainScreen(_state, _desktop, this);
    }
    return new SplashScreen(this);
}

void AppRouter::_showWindowWhenReady() {
    if (_windowShown)
        return;
    DelayClock::singleShot(kShowFirstWaitMs, this, [this] { showStep(0); });
}

// Timers parented to the router die with it, so "still mounted" needs no check of its own.
void AppRouter::showStep(int step) {
    if (_windowShown)
        return;
    if (step < kShowSteps) {
        DelayClock::singleShot(kShowStepMs, this, [this, step] { showStep(step + 1); });
        return;
    }
    DelayClock::singleShot(kShowLastWaitMs, this, [this] {
        if (_windowShown)
            return;
        _windowShown = true;
        _showPending = false;
        _window.show();
        _window.focus();
        PLOG() << "Window shown";
        emit windowShownNow();
    });
}
