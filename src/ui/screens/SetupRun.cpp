#include "screens/SetupRun.h"

#include "Error.h"
#include "Log.h"
#include "app/UiContext.h"
#include "models/AppSettings.h"
#include "platform/Desktop.h"
#include "state/AppState.h"

#include <QFutureWatcher>
#include <QWidget>

namespace {
SetupRun *g_activeRun = nullptr;
} // namespace

bool SetupRun::isRunning() {
    return g_activeRun != nullptr;
}

void SetupRun::start(AppState &state, Desktop &desktop, QWidget *screen,
                     const AppSettings &settings, const QString &password,
                     std::function<void()> finished) {
    auto *run = new SetupRun(state, desktop, screen, std::move(finished));
    run->run(settings, password);
}

SetupRun::SetupRun(AppState &state, Desktop &desktop, QWidget *screen,
                   std::function<void()> finished)
    : QObject(&state), _state(state), _desktop(desktop), _screen(screen),
      _finished(std::move(finished)) {
    g_activeRun = this;
}

SetupRun::~SetupRun() {
    release();
}

void SetupRun::run(const AppSettings &settings, const QString &password) {
    PLOG() << "Setup: storing settings, data directory " << settings.dataDirectory;
    try {
        _state.updateSettings(settings);
    } catch (const std::exception &e) {
        fail(e);
        return;
    }
    QFuture<void> stored;
    try {
        stored = _state.setPassword(password);
    } catch (const std::exception &e) {
        fail(e);
        return;
    }
    // A watcher rather than a continuation with a context: it is simply dropped if the state
    // goes first, where a continuation's context must outlive the future.
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        try {
            watcher->future().waitForFinished(); // rethrows the failure of the key step
            if (watcher->future().isCanceled()) {
                PLOG() << "Setup: storing the password was cancelled";
                finish();
                return;
            }
            _state.completeSetup();
        } catch (const std::exception &e) {
            fail(e);
            return;
        }
        PLOG() << "Setup completed";
        finish();
    });
    watcher->setFuture(stored);
}

void SetupRun::fail(const std::exception &e) {
    PWARN() << "Setup failed: " << errorText(e);
    const AppLocalizations &l10n = Ui::l10n(_state);
    const QString error = l10n.describe(e);
    // Once the key step has been stored, the routing is replacing the screen, and a dialog on
    // it would vanish with it: the shell shows the message instead.
    const bool screenShown = _screen && !_screen->isHidden() && !_state.isSetUp();
    if (screenShown)
        _desktop.showError(_screen, l10n, l10n.setupFailed(error));
    else
        _state.reportError(l10n.setupFailed(error));
    finish();
}

void SetupRun::finish() {
    release();
    if (_finished)
        std::exchange(_finished, nullptr)();
    deleteLater();
}

void SetupRun::release() {
    if (g_activeRun == this)
        g_activeRun = nullptr;
}
