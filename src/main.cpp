#include "Log.h"
#include "app/DiaryManagerApp.h"
#include "l10n/DateFormats.h"
#include "platform/SignalWatcher.h"
#include "platform/WindowManager.h"

#include <QApplication>
#include <QStyleFactory>
#include <QThreadPool>
#include <csignal>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // Settings land in $XDG_CONFIG_HOME/pennory.
    QCoreApplication::setApplicationName(QStringLiteral("pennory"));
    QCoreApplication::setOrganizationName(QString());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Only the shell ends the process, after its shutdown; a closed dialog must not.
    QApplication::setQuitOnLastWindowClosed(false);

    // A preferences file that exists but cannot be read may hold the only key to the diary:
    // say so and end, rather than start over beside it.
    if (!DiaryManagerApp::preferencesReadable())
        return 1;

    DateFormats::loadDateFormattingData();

    WindowManager window;
    DiaryManagerApp::prepareWindow(window);

    // A signal that cannot be watched keeps its default action; start-up goes on.
    SignalWatcher watcher;
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        if (!watcher.watch(signalNumber))
            PLOG() << "Not watching " << SignalWatcher::signalName(signalNumber);
    }

    DiaryManagerApp root(window);
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, &root,
                     &DiaryManagerApp::_handleTerminationSignal);
    const int code = app.exec();
    // Key work still running on a worker reports to the state; let it end before that goes.
    QThreadPool::globalInstance()->waitForDone();
    return code;
}
