// The program's command line, run for real with no display at all: any window or display
// connection made before the answer would end the run with an error.

#include "BuildConfig.h"
#include "support/ProgramProcess.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runWithoutDisplay(const QString &home, const QStringList &arguments) {
    QProcessEnvironment env = ProgramProcess::environment(home);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The X11 backend aborts without a display, unlike offscreen.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(ProgramProcess::programPath(), arguments);
    ProgramRun run;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "did not end: " << arguments.join(' ').toStdString();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

TEST(CommandLineProcessTest, answersWithoutADisplayAndWithoutTouchingPreferences) {
    if (!QFileInfo::exists(ProgramProcess::programPath()))
        GTEST_SKIP() << "program not built";
    const QString version = QStringLiteral("pennory %1\n").arg(pennory::build::kVersion);
    const QString usage = QStringLiteral("Usage: pennory [options]");
    struct Row {
        QStringList arguments;
        int exitCode;
        QString outStart; // stdout starts with it (empty: stdout is empty)
        QString errStart; // stderr starts with it (empty: stderr is empty)
    };
    const QList<Row> rows = {
        {{"--version"}, 0, version, {}},
        {{"-v"}, 0, version, {}},
        {{"--help"}, 0, usage, {}},
        {{"-h"}, 0, usage, {}},
        // Help wins over version, as it does in most programs.
        {{"--version", "--help"}, 0, usage, {}},
        // Qt's own options stay usable and do not hide ours.
        {{"-platform", "offscreen", "--version"}, 0, version, {}},
        {{"-session", "1234", "-reverse", "--version"}, 0, version, {}},
        {{"--bogus"}, 1, {}, "pennory: Unknown option 'bogus'.\n\n" + usage},
        {{"-x", "--version"}, 1, {}, "pennory: Unknown option 'x'.\n\n" + usage},
        {{"notes.txt"}, 1, {}, "pennory: Unexpected argument 'notes.txt'.\n\n" + usage},
        {{"-style"}, 1, {}, "pennory: Missing value after '-style'.\n\n" + usage},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        QTemporaryDir home;
        const ProgramRun run = runWithoutDisplay(home.path(), row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
        if (row.outStart.isEmpty())
            EXPECT_EQ(run.out, QString());
        else
            EXPECT_TRUE(run.out.startsWith(row.outStart)) << run.out.toStdString();
        if (row.errStart.isEmpty())
            EXPECT_EQ(run.err, QString());
        else
            EXPECT_TRUE(run.err.startsWith(row.errStart)) << run.err.toStdString();
        // No preference was read or written: the config folder was never made.
        EXPECT_FALSE(QFileInfo::exists(home.path() + "/.config/pennory"));
    }
}
