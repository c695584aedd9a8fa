#include "BuildConfig.h"
#include "Log.h"
#include "app/Commands.h"
#include "app/DiaryManagerApp.h"
#include "app/StartupTiming.h"
#include "crypto/CryptoLibrary.h"
#include "platform/CommandLine.h"
#include "platform/SignalWatcher.h"
#include "platform/SingleInstance.h"
#include "platform/SystemDesktop.h"
#include "platform/WindowManager.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleFactory>
#include <QThreadPool>
#include <csignal>
#include <cstdio>

int main(int argc, char **argv) {
    CryptoLibrary::initialiseWithoutExitCleanup();
    // Settings land in $XDG_CONFIG_HOME/pennory.
    QCoreApplication::setApplicationName(QStringLiteral("pennory"));
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationVersion(QString::fromLatin1(pennory::build::kVersion));

    // Before the application object: --help and --version must answer without a display.
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    // A command ("pennory export ...") runs in place of the window.
    if (!commandLine.subcommand().isEmpty())
        return Commands::run(commandLine, argc, argv);
    if (!commandLine.shouldStart())
        return commandLine.report();

    QApplication app(argc, argv);
    // Matches the installed .desktop file, so that shells find the window's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral(PENNORY_APP_ID));
    // The installed icon theme's sizes when there are any, the built-in picture otherwise. The
    // picture is read as the PNG it is, by Qt's own reader: left to guess (or even told the
    // format, with detection on), Qt loads every image plugin it has to ask each one, costing
    // start-up time and memory for formats nothing on the first screens shows.
    QImageReader iconReader(QStringLiteral(":/assets/icons/diary.png"), "png");
    iconReader.setAutoDetectImageFormat(false);
    QIcon builtInIcon;
    builtInIcon.addPixmap(QPixmap::fromImage(iconReader.read()));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(PENNORY_APP_ID), builtInIcon));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Only the shell ends the process, after its shutdown; a closed dialog must not.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start hands over to the running one and ends, before any preference is read.
    SingleInstance instance(QStringLiteral(PENNORY_APP_ID));
    if (!instance.claim()) {
        QObject::connect(&instance, &SingleInstance::handOverFinished, &app, [](bool delivered) {
            if (!delivered)
                std::fputs("Pennory is already running but does not answer.\n", stderr);
            QCoreApplication::exit(delivered ? 0 : 1);
        });
        instance.requestActivation();
        return app.exec();
    }

    // A preferences file that exists but cannot be read may hold the only key to the diary:
    // say so and end, rather than start over beside it.
    if (!DiaryManagerApp::preferencesReadable())
        return 1;

    WindowManager window;
    DiaryManagerApp::prepareWindow(window);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
        // Still starting up: the window shows as soon as its first screen is ready.
        if (!window.isVisible())
            return;
        PLOG() << "Bringing the window to the front";
        window.show();
        window.focus();
    });

    // A signal that cannot be watched keeps its default action; start-up goes on.
    SignalWatcher watcher;
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        if (!watcher.watch(signalNumber))
            PLOG() << "Not watching " << SignalWatcher::signalName(signalNumber);
    }

    SystemDesktop desktop;
    DiaryManagerApp root(window, desktop);
    // For the start-up benchmark: a line with the times of the first screen's first paint.
    if (qEnvironmentVariableIsSet("PENNORY_STARTUP_TIMING"))
        StartupTiming::watch(*root.router());
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, &root,
                     &DiaryManagerApp::_handleTerminationSignal);
    const int code = app.exec();
    // Key work still running on a worker reports to the state; let it end before that goes.
    QThreadPool::globalInstance()->waitForDone();
    return code;
}
