#pragma once

#include "state/AppState.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

class AppRouter;
class AppSettings;
class Desktop;
class QTranslator;
class ThemeApplier;
class WindowManager;

// The root of the running program: it owns the one AppState for the life of the process, puts
// the routed screens into the window, keeps theme, language and window title in step with the
// settings, tracks the window's size and ends the process through one graceful shutdown on a
// window close or a termination signal.
class DiaryManagerApp : public QObject {
    Q_OBJECT

public:
    static constexpr QSize kMinimumWindowSize{800, 600};
    static constexpr QSize kMaximumRestoredSize{4000, 3000};
    static constexpr int kFirstSizePollMs = 1000;
    static constexpr int kSizePollIntervalMs = 2000;
    static constexpr int kExitDelayAfterCloseMs = 100;
    static const QString kStartTitle; // "Pennory - 일기"

    // The window steps of start-up: made, close turned into a request, hidden, minimum size,
    // title, and the saved size restored when it is within bounds. Never fails.
    static void prepareWindow(WindowManager &window);
    // Opens the preferences store. When its file exists but cannot be read, tells the person
    // (a message box, and the same line on standard error) and gives false: nothing may be
    // started or written beside a store that could hold the diary's only key.
    static bool preferencesReadable();
    // The stored size when both values are present and within 800..4000 x 600..3000.
    static std::optional<QSize> restorableSize(const AppSettings &settings);

    // Takes over the prepared window; reads the settings at once and initialises the state on
    // the next turn of the event loop. Dialogs, links, folders, assets and the end of the
    // process go through the desktop, which must outlive the shell.
    DiaryManagerApp(WindowManager &window, Desktop &desktop,
                    AppState::Environment environment = AppState::Environment{},
                    QObject *parent = nullptr);
    ~DiaryManagerApp() override;

    AppState &appState() const { return *_appState; }
    AppRouter *router() const;
    std::optional<QSizeF> lastKnownSize() const { return _lastKnownSize; }
    // The resolved display language ("en", "ko", "ja", "zh" or an unsupported stored code).
    QString language() const { return _language; }
    bool isShuttingDown() const { return _isShuttingDown; }

    // Saves the open entry and the window size and closes the database. Runs once: while it
    // runs, and after it has run, further calls return at once. Never throws.
    void _performGracefulShutdown();
    // SIGINT or SIGTERM: the graceful shutdown, then exit code 0.
    void _handleTerminationSignal(const QString &signalName);

private:
    void _onWindowCloseRequested();
    void _closeNow();
    void _onApplicationStateChanged(Qt::ApplicationState state);
    void _initializeLastKnownSize();
    void _setupWindowResizeListener();
    void _checkWindowSize();
    void scheduleFrameUpdate();
    void updateFrame(bool animate);
    void applyLanguage(const QString &language);
    static void applyHanFont(const QString &language);
    void showError(const QString &message);
    void exitProcess(int code);

    WindowManager &_window;
    Desktop &_desktop;
    std::unique_ptr<AppState> _appState;
    ThemeApplier *_theme;
    QPointer<AppRouter> _router;
    std::unique_ptr<QTranslator> _qtTranslator;
    QString _language;
    std::optional<QSizeF> _lastKnownSize;
    QMetaObject::Connection _lifecycleConnection;
    QMetaObject::Connection _closeConnection;
    bool _frameUpdatePending = false;
    bool _isShuttingDown = false;
    bool _shutdownDone = false;
    bool _isHandlingSignal = false;
    bool _exitRequested = false;
    bool _askingToClose = false;
    bool _exitCalled = false;
};
