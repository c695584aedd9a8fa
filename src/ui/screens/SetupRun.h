#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AppSettings;
class AppState;
class QWidget;

// One run of the first-run steps: settings first, then the password and master key, then the
// first-run flag, then the initialisation. A failed step ends the run, and what was done stays
// done. The run belongs to the state, not to the screen that started it: the routing replaces
// the screen as soon as the settings are stored, and the steps go on without it.
class SetupRun : public QObject {
public:
    // From start() until the last step has ended (or the state is gone).
    static bool isRunning();

    // `screen` shows a failure while it is still the screen shown; otherwise the state reports it.
    static void start(AppState &state, QWidget *screen, const AppSettings &settings,
                      const QString &password);

    ~SetupRun() override;

private:
    SetupRun(AppState &state, QWidget *screen);
    void run(const AppSettings &settings, const QString &password);
    void fail(const QString &error);
    void finish();
    void release();

    AppState &_state;
    QPointer<QWidget> _screen;
    bool _settingsAnnounced = false;
};
