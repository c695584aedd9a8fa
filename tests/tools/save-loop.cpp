// A diary that is written to without pause, through the same state operations the screens use:
// set up on the first start, unlocked on every later one, then one day after another opened,
// edited and saved, with settings writes in between. Used to kill a writer at random moments
// and check what survives.
//
// Reads the password from the first line of standard input. Writes one line to standard output
// for each step that has been acknowledged, flushed at once:
//   ready                   the diary is open
//   saved <day> <counter>   saveCurrentEntry() answered Stored for that day
//   settings <counter>      updateSettings() returned; the window height now holds the counter
//   changing <i>            a change to password i (0 or 1) begins
//   password <i>            that change answered: password i opens the diary from now on
// Failures go to standard error, without anything of the diary in them.
//
// Usage: save-loop [--first N] [--saves N] [--days N] [--change-password-every N]
//   --first   the counter of the first save (counters only grow, across runs too)
//   --saves   stop after this many saves and shut down normally (0: never stop)
//   --days    how many days the saves go round (from 2024-03-01)
//   --change-password-every
//             after every Nth save the password changes to the other of two (the second is
//             the second line of standard input), by a re-wrap and a re-key in turn; a start
//             tries both (0: never)

#include "Error.h"
#include "crypto/CryptoLibrary.h"
#include "crypto/PasswordVault.h"
#include "services/SettingsService.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFuture>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

template <typename T> T wait(QFuture<T> future) {
    while (!future.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    if constexpr (std::is_void_v<T>)
        future.waitForFinished(); // rethrows
    else
        return future.result();
}

void say(const QByteArray &line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &what) {
    std::fprintf(stderr, "save-loop: %s\n", qPrintable(what));
    std::exit(2);
}

// A document whose size changes from save to save, so that rows grow and shrink and SQLite
// moves them between pages: a torn write would show in more than one place.
QString documentFor(qint64 counter) {
    QString text = QStringLiteral("save %1\\n").arg(counter);
    const int words = int(counter % 97) * 12;
    for (int i = 0; i < words; ++i)
        text += QStringLiteral("word%1 ").arg((counter + i) % 1000);
    return QStringLiteral("[{\"insert\":\"") + text + QStringLiteral("\\n\"}]");
}

} // namespace

int main(int argc, char **argv) {
    CryptoLibrary::initialiseWithoutExitCleanup();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pennory"));
    QCoreApplication::setOrganizationName(QString());

    qint64 first = 1;
    qint64 saves = 0;
    int days = 5;
    qint64 changeEvery = 0;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--first"))
            first = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--saves"))
            saves = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--days"))
            days = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--change-password-every"))
            changeEvery = qMax<qint64>(0, args[i + 1].toLongLong());
        else
            fail(QStringLiteral("unknown option %1").arg(args[i]));
    }
    QStringList passwords;
    for (int i = 0; i < (changeEvery > 0 ? 2 : 1); ++i) {
        std::string line;
        std::getline(std::cin, line);
        passwords << QString::fromStdString(line);
        if (passwords.last().isEmpty())
            fail(QStringLiteral("no password on standard input"));
    }
    qsizetype current = 0;

    // New wrapped keys cheap to derive, so that many restarts fit in a test; the password
    // record keeps its normal cost.
    AppState state(AppState::Environment{.clock = Clock(), .keyDerivation = KdfParams{1, 8192}});
    try {
        state.loadSettingsEarly();
        state.initialize();
        if (!state.isSetUp()) {
            // The setup screen's steps.
            const QString folder = QDir::homePath() + QStringLiteral("/diary");
            state.updateSettings(state.settings().copyWith({.dataDirectory = folder}));
            wait(state.setPassword(passwords[0]));
            SettingsService::setFirstRunComplete();
            state.initialize();
        }
        // The password screen's, with whichever password a change cut off left.
        while (!wait(state.verifyPassword(passwords[current])))
            if (++current == passwords.size())
                fail(QStringLiteral("the password does not open the diary"));
        state.unlockApp();
    } catch (const std::exception &e) {
        fail(QStringLiteral("could not open the diary: ") + errorText(e));
    }
    say("ready");

    const QDate firstDay(2024, 3, 1);
    for (qint64 n = 0; saves == 0 || n < saves; ++n) {
        const qint64 counter = first + n;
        const int day = int(counter % days);
        state.loadEntryForDate(firstDay.addDays(day).startOfDay());
        state.updateCurrentEntryTitle(QStringLiteral("day %1 save %2").arg(day).arg(counter));
        state.updateCurrentEntryContent(documentFor(counter));
        const AppState::SaveResult result = state.saveCurrentEntry();
        if (result != AppState::SaveResult::Stored)
            fail(QStringLiteral("save %1 answered %2").arg(counter).arg(int(result)));
        say(QByteArray("saved ") + QByteArray::number(day) + ' ' + QByteArray::number(counter));

        if (counter % 4 == 0) {
            try {
                state.updateSettings(
                    state.settings().copyWith({.isDarkTheme = !state.settings().isDarkTheme,
                                               .windowWidth = 800.0 + double(counter % 400),
                                               .windowHeight = double(counter)}));
            } catch (const std::exception &e) {
                fail(QStringLiteral("settings write failed: ") + errorText(e));
            }
            say(QByteArray("settings ") + QByteArray::number(counter));
        }
        if (changeEvery > 0 && counter % changeEvery == 0) {
            const qsizetype next = 1 - current;
            say(QByteArray("changing ") + QByteArray::number(next));
            try {
                if ((counter / changeEvery) % 2 == 0)
                    wait(state.setPassword(passwords[next]));
                else
                    wait(state.setPasswordWithNewKey(passwords[next]));
            } catch (const std::exception &e) {
                fail(QStringLiteral("password change failed: ") + errorText(e));
            }
            current = next;
            say(QByteArray("password ") + QByteArray::number(next));
        }
        // The auto-save timers and the list's updates run between saves in the program.
        QCoreApplication::processEvents();
    }
    state.shutdown(std::nullopt);
    return 0;
}
