// The built program itself: started with a home of its own, ended by a signal.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The path is only made absolute, not checked to exist, so the test looks for the file itself and
// skips when it is absent.
QString programPath() {
    // The test program is built in <build>/tests, the program in <build>.
    return QFileInfo(QCoreApplication::applicationDirPath() + "/../pennory").absoluteFilePath();
}

// The defaults describe a failed run: if the program never starts, exit code -1 and CrashExit
// reach the caller and its checks fail.
struct ProcessRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString log;
    QJsonObject storedSettings;
};

// Starts the program on an empty or given preferences file, waits until its first real screen
// is routed, sends the signal and collects what it left behind.
ProcessRun runUntilSignal(const QString &locale, int signalNumber,
                          const std::optional<QByteArray> &preferences = std::nullopt) {
    ProcessRun run;
    // The directory is deleted on return, so everything the caller needs is copied into run first.
    // The process is declared later and so is destroyed before its home is.
    QTemporaryDir home;
    const QString configDir = home.path() + "/.config/pennory";
    QDir().mkpath(configDir);
    QDir().mkpath(home.path() + "/Documents");
    // The file is closed at the end of this block, which flushes it to disk before the program
    // starts and reads it.
    if (preferences) {
        QFile file(configDir + "/preferences.json");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*preferences);
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home and XDG paths all point into the temporary directory, so the run neither reads nor
    // changes the settings of the user running the tests.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "pennory.debug=true");
    // LC_ALL overrides the other locale variables, but LANGUAGE can still take precedence for the
    // choice of texts, so it is removed.
    env.insert("LC_ALL", locale);
    env.remove("LANGUAGE");

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(programPath(), {});
    if (!process.waitForStarted(5000)) {
        ADD_FAILURE() << "could not start " << programPath().toStdString();
        return run;
    }
    QByteArray output;
    const bool routed = QTest::qWaitFor(
        [&] {
            // readAll() drains the buffer, so the pieces are gathered; a marker split over two
            // reads is still found.
            output += process.readAll();
            return output.contains("Route: Setup") || output.contains("Route: Password");
        },
        10000);
    // A missed route is recorded without returning, so the signal is still sent and the log still
    // collected.
    EXPECT_TRUE(routed) << output.toStdString();
    ::kill(process.processId(), signalNumber);
    EXPECT_TRUE(process.waitForFinished(5000));
    output += process.readAll();

    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.log = QString::fromUtf8(output);
    QFile stored(configDir + "/preferences.json");
    if (stored.open(QIODevice::ReadOnly)) {
        // The preferences are JSON whose app_settings value is a string holding JSON again, hence
        // two parses. If either fails, the result is an empty object.
        const QJsonObject preferencesObject = QJsonDocument::fromJson(stored.readAll()).object();
        run.storedSettings =
            QJsonDocument::fromJson(preferencesObject.value("app_settings").toString().toUtf8())
                .object();
    }
    return run;
}

} // namespace

TEST(ShutdownProcessTest, signal_endsWithCodeZeroAfterSavingTheWindowSize) {
    if (!QFileInfo::exists(programPath()))
        GTEST_SKIP() << "program not built at " << programPath().toStdString();

    const QByteArray savedSize =
        R"({"app_settings":"{\"dataDirectory\":\"\",\"isDarkTheme\":true,\"windowWidth\":1234.0,\"windowHeight\":777.0}"})";
    struct Row {
        const char *locale;
        int signalNumber;
        std::optional<QByteArray> preferences;
        QString signalName;
        QString language;
        double width;
        double height;
    };
    const QList<Row> rows = {
        // A valid saved size comes back and is written again; the system's Korean is taken.
        {"ko_KR.UTF-8", SIGTERM, savedSize, "SIGTERM", "ko", 1234, 777},
        // Nothing stored: the window keeps its minimum size; French has no texts, so English.
        {"fr_FR.UTF-8", SIGINT, std::nullopt, "SIGINT", "en", 800, 600},
    };
    for (const Row &row : rows) {
        // Names the locale in each failure of this row, including those raised inside
        // runUntilSignal().
        SCOPED_TRACE(row.locale);
        const ProcessRun run = runUntilSignal(row.locale, row.signalNumber, row.preferences);
        // A signal left to its default action would give CrashExit; NormalExit shows the program
        // handled it and ended by itself.
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.log.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
        EXPECT_TRUE(run.log.contains("Termination signal received: " + row.signalName +
                                     ". Performing graceful shutdown..."))
            << run.log.toStdString();
        EXPECT_TRUE(run.log.contains("Display language: " + row.language)) << run.log.toStdString();
        // A missing key reads as 0, so 800 in the second row can only come from a size the program
        // stored.
        EXPECT_EQ(run.storedSettings.value("windowWidth").toDouble(), row.width)
            << run.log.toStdString();
        EXPECT_EQ(run.storedSettings.value("windowHeight").toDouble(), row.height);
    }
}
