#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class AppSettings;
class AppState;
class Desktop;
class QWidget;

// One run of the first-run steps: settings first, then the password and master key (stored
// together with the first-run flag), then the initialisation. A failed step ends the run, and
// what was done stays done. The run belongs to the state, not to the screen that started it:
// the routing replaces the screen as soon as the key step is stored, and the last step goes on
// without it. Settings without a stored key do not count as set up, so after a failure (or a
// close during the key work) the setup screen is shown again with the folder kept.
class SetupRun : public QObject {
public:
    // From start() until the last step has ended (or the state is gone).
    static bool isRunning();

    // `screen` shows a failure (through the desktop) while it is still the screen shown;
    // otherwise the state reports it. `finished` runs when the last step has ended, whatever
    // the outcome.
    static void start(AppState &state, Desktop &desktop, QWidget *screen,
                      const AppSettings &settings, const QString &password,
                      std::function<void()> finished = {});

    ~SetupRun() override;

private:
    SetupRun(AppState &state, Desktop &desktop, QWidget *screen, std::function<void()> finished);
    void run(const AppSettings &settings, const QString &password);
    void fail(const std::exception &e);
    void finish();
    void release();

    AppState &_state;
    Desktop &_desktop;
    QPointer<QWidget> _screen;
    std::function<void()> _finished;
};
