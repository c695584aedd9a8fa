#pragma once

#include <QPointer>
#include <QWidget>

class AppState;
class Desktop;
class QVBoxLayout;
class WindowManager;

// The screen shown in the window, chosen from the state each time it notifies, and the first
// showing of the window once a real screen is there.
//
// Notifications are coalesced: the state may notify several times within one operation, and
// the route is worked out once, on the next turn of the event loop. A screen is replaced only
// when the route changes; between changes each screen follows the state itself.
class AppRouter : public QWidget {
    Q_OBJECT

public:
    enum class Route { Splash, Setup, Password, Main };
    Q_ENUM(Route)

    // The window appears this long after the first screen other than the splash screen:
    // a first wait, a few short ones that can be cut short, and a last one (950 ms in all).
    static constexpr int kShowFirstWaitMs = 500;
    static constexpr int kShowStepMs = 50;
    static constexpr int kShowSteps = 5;
    static constexpr int kShowLastWaitMs = 200;

    static Route routeFor(const AppState &state);

    // Starts on the splash screen and initialises the state on the next turn of the event loop.
    // The screens it builds are given the desktop.
    AppRouter(AppState &state, WindowManager &window, Desktop &desktop, QWidget *parent = nullptr);
    ~AppRouter() override;

    Route route() const { return _route; }
    QWidget *currentScreen() const { return _screen; }
    bool windowShown() const { return _windowShown; }

signals:
    void routeChanged(AppRouter::Route route);
    void windowShownNow();

private:
    void scheduleRebuild();
    void rebuild();
    void showScreen(Route route);
    QWidget *createScreen(Route route);
    void _initializeApp();
    void _showWindowWhenReady();
    void showStep(int step);

    AppState &_state;
    WindowManager &_window;
    Desktop &_desktop;
    QVBoxLayout *_layout;
    QPointer<QWidget> _screen;
    Route _route = Route::Splash;
    bool _rebuildPending = false;
    bool _windowShown = false;
    bool _showPending = false;
};
