// One running program per user, with the real program started several times over.

#include "support/ProgramProcess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A started program whose merged output is collected as it comes.
class Started {
public:
    Started(const QString &home) {
        _process.setProcessEnvironment(ProgramProcess::environment(home));
        _process.setProcessChannelMode(QProcess::MergedChannels);
        _process.start(ProgramProcess::programPath(), {});
        EXPECT_TRUE(_process.waitForStarted(5000));
    }
    ~Started() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(5000);
        }
    }
    QString log() {
        _output += _process.readAll();
        return QString::fromUtf8(_output);
    }
    bool waitForLog(const QString &text, int timeoutMs = 10000) {
        return QTest::qWaitFor([&] { return log().contains(text); }, timeoutMs);
    }
    bool waitForEnd(int timeoutMs) {
        const bool ended =
            QTest::qWaitFor([&] { return _process.state() == QProcess::NotRunning; }, timeoutMs);
        log();
        return ended;
    }
    void signal(int signalNumber) { ::kill(_process.processId(), signalNumber); }
    bool endedNormally() const { return _process.exitStatus() == QProcess::NormalExit; }
    int exitCode() const { return _process.exitCode(); }

private:
    QProcess _process;
    QByteArray _output;
};

const QString kRouted = QStringLiteral("Route: Setup");
const QString kAsked = QStringLiteral("Another start asked for the window");
const QString kBroughtForward = QStringLiteral("Bringing the window to the front");
const QString kShown = QStringLiteral("Window shown");

} // namespace

TEST(SingleInstanceProcessTest, laterStarts_handOverToTheFirstAndEndWithZero) {
    if (!QFileInfo::exists(ProgramProcess::programPath()))
        GTEST_SKIP() << "program not built";
    QTemporaryDir home;
    Started first(home.path());
    ASSERT_TRUE(first.waitForLog(kRouted)) << first.log().toStdString();

    // The first later start usually comes while the window is still hidden (it shows about a
    // second after routing) and leaves it to show as planned; later ones come until one finds
    // the window shown and brings it to the front: the one after the window was shown at the
    // latest.
    int laterStarts = 0;
    while (!first.log().contains(kBroughtForward) && laterStarts < 3) {
        Started later(home.path());
        ++laterStarts;
        ASSERT_TRUE(later.waitForEnd(5000)) << later.log().toStdString();
        EXPECT_TRUE(later.endedNormally());
        EXPECT_EQ(later.exitCode(), 0) << later.log().toStdString();
        // It ended before reading any setting or building any screen.
        EXPECT_FALSE(later.log().contains("Loaded settings")) << later.log().toStdString();
        EXPECT_FALSE(later.log().contains("Route:")) << later.log().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.log().count(kAsked) == laterStarts; }, 2000))
            << first.log().toStdString();
        ASSERT_TRUE(first.waitForLog(kShown)) << first.log().toStdString();
    }
    EXPECT_TRUE(first.log().contains(kBroughtForward)) << first.log().toStdString();
    EXPECT_EQ(first.log().count(kAsked), laterStarts) << first.log().toStdString();

    first.signal(SIGTERM);
    ASSERT_TRUE(first.waitForEnd(5000));
    EXPECT_TRUE(first.endedNormally());
    EXPECT_EQ(first.exitCode(), 0) << first.log().toStdString();
}

TEST(SingleInstanceProcessTest, aFirstStartThatWasKilled_doesNotBlockTheNext) {
    if (!QFileInfo::exists(ProgramProcess::programPath()))
        GTEST_SKIP() << "program not built";
    QTemporaryDir home;
    {
        Started crashed(home.path());
        ASSERT_TRUE(crashed.waitForLog(kRouted)) << crashed.log().toStdString();
        crashed.signal(SIGKILL);
        ASSERT_TRUE(crashed.waitForEnd(5000));
    }
    // Its lock file and socket file are still there; the next start takes over both.
    Started next(home.path());
    ASSERT_TRUE(next.waitForLog(kRouted)) << next.log().toStdString();
    Started later(home.path());
    ASSERT_TRUE(later.waitForEnd(5000));
    EXPECT_EQ(later.exitCode(), 0) << later.log().toStdString();
    EXPECT_TRUE(next.waitForLog(kAsked)) << next.log().toStdString();

    next.signal(SIGTERM);
    ASSERT_TRUE(next.waitForEnd(5000));
    EXPECT_EQ(next.exitCode(), 0);
}
