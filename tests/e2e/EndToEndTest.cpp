// The real program, driven as a person drives it: on a private virtual display, from a fresh
// home, with key presses sent through the X server (xdotool). What the diary holds afterwards is
// read by a separate tool with the program's own storage code, never through its screens.

#include "e2e/X11Display.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

const QString kPassword = QStringLiteral("correct horse 42");
constexpr int kStartMs = 30000; // a start under a loaded CI machine, the key work included
constexpr int kKeyWorkMs = 60000;

// One virtual display for the whole test program, with a number of its own choosing: tests of
// other programs may run their own at the same time.
class VirtualDisplay {
public:
    static VirtualDisplay &instance() {
        static VirtualDisplay display;
        return display;
    }
    bool isUp() const { return _x11 != nullptr; }
    QString name() const { return _name; }
    X11Display &x11() { return *_x11; }
    QString failure() const { return _failure; }

    ~VirtualDisplay() {
        _x11.reset();
        if (_server.state() != QProcess::NotRunning) {
            _server.terminate();
            if (!_server.waitForFinished(5000))
                _server.kill();
            _server.waitForFinished(5000);
        }
    }

private:
    VirtualDisplay() {
        // -displayfd writes the number it found free, once the server accepts connections.
        _server.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x900x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!_server.waitForStarted(10000)) {
            _failure = QStringLiteral("Xvfb did not start: ") + _server.errorString();
            return;
        }
        QByteArray number;
        QElapsedTimer timer;
        timer.start();
        while (!number.contains('\n') && timer.elapsed() < 20000 &&
               _server.state() == QProcess::Running) {
            _server.waitForReadyRead(200);
            number += _server.readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            _failure = QStringLiteral("Xvfb gave no display number: ") +
                       QString::fromLocal8Bit(_server.readAllStandardError());
            return;
        }
        _name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        _x11 = X11Display::open(_name);
        if (!_x11)
            _failure = QStringLiteral("Could not connect to ") + _name;
    }

    QProcess _server;
    QString _name;
    QString _failure;
    std::unique_ptr<X11Display> _x11;
};

// The environment of every process a test starts: the fresh home of the test, the virtual
// display, and the diagnostic lines that say which screen is shown.
QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), VirtualDisplay::instance().name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pennory.debug=true"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), TestEnv::root() + QStringLiteral("/run"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    return env;
}

// xdotool against the virtual display; false when it failed.
bool xdotool(const QStringList &arguments) {
    QProcess tool;
    tool.setProcessEnvironment(childEnvironment());
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

bool typeText(const QString &text) {
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

bool pressKey(const QString &key) {
    return xdotool({QStringLiteral("key"), key});
}

// The program as started by a test.
class Pennory {
public:
    Pennory() {
        _process.setProcessEnvironment(childEnvironment());
        _process.start(QStringLiteral(PENNORY_PROGRAM), {});
    }
    ~Pennory() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(5000);
        }
    }

    // Waits for the diagnostic line "Route: <screen>" (the screen is shown) and, the first
    // time, for the window; then gives the window the keyboard.
    [[nodiscard]] bool reaches(const char *screen, int timeoutMs = kStartMs) {
        const QByteArray line = QByteArray("Route: ") + screen;
        if (!waitFor([&] { return _errors.indexOf(line, _seen) >= 0; }, timeoutMs))
            return false;
        _seen = _errors.indexOf(line, _seen) + line.size();
        if (!_window && !waitFor(
                            [&] {
                                _window = VirtualDisplay::instance().x11().viewableWindowOf(
                                    _process.processId());
                                return _window.has_value();
                            },
                            timeoutMs))
            return false;
        // No window manager here: the window takes the focus itself once shown; this makes
        // sure of it before the first key.
        return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                        QString::number(_window->id)});
    }

    bool requestClose() {
        return _window && VirtualDisplay::instance().x11().requestClose(_window->id);
    }

    // Waits for a diagnostic line that comes after the last one waited for.
    [[nodiscard]] bool says(const char *text, int timeoutMs = kStartMs) {
        const QByteArray line(text);
        if (!waitFor([&] { return _errors.indexOf(line, _seen) >= 0; }, timeoutMs))
            return false;
        _seen = _errors.indexOf(line, _seen) + line.size();
        return true;
    }

    void signal(int number) { ::kill(pid_t(_process.processId()), number); }

    // Waits for the end; true when it ended by itself with status 0.
    [[nodiscard]] bool endsCleanly(int timeoutMs = kStartMs) {
        const bool ended = _process.waitForFinished(timeoutMs);
        collect();
        return ended && _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == 0;
    }

    bool running() const { return _process.state() == QProcess::Running; }
    qint64 pid() const { return _process.processId(); }
    QString log() {
        collect();
        return QString::fromUtf8(_errors);
    }

private:
    template <typename F> bool waitFor(F done, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (true) {
            collect();
            if (done())
                return true;
            if (timer.elapsed() >= timeoutMs || _process.state() == QProcess::NotRunning)
                return false;
            _process.waitForReadyRead(100);
        }
    }
    void collect() {
        _errors += _process.readAllStandardError();
        _errors += _process.readAllStandardOutput();
    }

    QProcess _process;
    QByteArray _errors;
    qsizetype _seen = 0;
    std::optional<X11Display::Window> _window;
};

// Which of the needles some readable mapping of the process holds (read through /proc, as a
// debugger or a core dump would); empty when none.
QList<QByteArray> foundInMemory(qint64 pid, const QList<QByteArray> &needles) {
    QList<QByteArray> found;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    const int mem =
        ::open(QStringLiteral("/proc/%1/mem").arg(pid).toLocal8Bit().constData(), O_RDONLY);
    if (!maps.open(QIODevice::ReadOnly) || mem < 0) {
        ADD_FAILURE() << "cannot read the memory of process " << pid;
        if (mem >= 0)
            ::close(mem);
        return found;
    }
    qsizetype longest = 0;
    for (const QByteArray &n : needles)
        longest = qMax(longest, n.size());
    const QList<QByteArray> lines = maps.readAll().split('\n');
    QByteArray chunk;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || !fields[1].startsWith('r') || line.contains("[vvar]") ||
            line.contains("[vsyscall]"))
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        const quint64 begin = range.value(0).toULongLong(nullptr, 16);
        const quint64 end = range.value(1).toULongLong(nullptr, 16);
        constexpr quint64 kStep = 1 << 20;
        for (quint64 at = begin; at < end; at += kStep) {
            const quint64 size = qMin<quint64>(kStep + quint64(longest), end - at);
            chunk.resize(qsizetype(size));
            const ssize_t got = ::pread(mem, chunk.data(), size, off_t(at));
            if (got <= 0)
                break;
            chunk.truncate(got);
            for (const QByteArray &n : needles)
                if (!found.contains(n) && chunk.contains(n))
                    found.append(n);
        }
    }
    ::close(mem);
    return found;
}

struct StoredEntry {
    QString day, title, text;
};

// What the diary of this test's home holds, read with the password.
std::optional<QList<StoredEntry>> readDiary(QString *failure) {
    QProcess reader;
    reader.setProcessEnvironment(childEnvironment());
    reader.start(QStringLiteral(DIARY_READ_PROGRAM), {});
    reader.write((kPassword + QLatin1Char('\n')).toUtf8());
    reader.closeWriteChannel();
    if (!reader.waitForFinished(kKeyWorkMs) || reader.exitCode() != 0) {
        *failure = QString::fromUtf8(reader.readAllStandardError());
        return std::nullopt;
    }
    QList<StoredEntry> entries;
    for (const QByteArray &line : reader.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        entries.append({o.value(QStringLiteral("day")).toString(),
                        o.value(QStringLiteral("title")).toString(),
                        o.value(QStringLiteral("text")).toString().trimmed()});
    }
    return entries;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        VirtualDisplay &display = VirtualDisplay::instance();
        ASSERT_TRUE(display.isUp()) << display.failure().toStdString();
        QDir(TestEnv::root()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(TestEnv::root() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }

    // The first run's setup screen, completed from the keyboard with the folder it offers; the
    // password screen follows, and the new password opens the new diary.
    static void completeSetup(Pennory &pennory) {
        ASSERT_TRUE(pennory.reaches("Setup")) << pennory.log().toStdString();
        // The password field has the focus; Enter moves on to the confirmation, and Enter
        // there completes the setup.
        ASSERT_TRUE(typeText(kPassword));
        ASSERT_TRUE(pressKey(QStringLiteral("Return")));
        ASSERT_TRUE(typeText(kPassword));
        ASSERT_TRUE(pressKey(QStringLiteral("Return")));
        ASSERT_TRUE(pennory.reaches("Password", kKeyWorkMs)) << pennory.log().toStdString();
        enterPassword(pennory);
    }

    static void unlock(Pennory &pennory) {
        ASSERT_TRUE(pennory.reaches("Password")) << pennory.log().toStdString();
        enterPassword(pennory);
    }

    static void enterPassword(Pennory &pennory) {
        ASSERT_TRUE(typeText(kPassword));
        ASSERT_TRUE(pressKey(QStringLiteral("Return")));
        ASSERT_TRUE(pennory.reaches("Main", kKeyWorkMs)) << pennory.log().toStdString();
        // The main screen opens today's entry and gives the editor the keyboard on its first
        // frame.
        ASSERT_TRUE(pennory.says("Main screen ready")) << pennory.log().toStdString();
    }

    // Waits until the editor has every key typed so far: the program reads keys in order and
    // reports the find bar that Ctrl+F opens after them. Opening it stores nothing, so what is
    // stored afterwards was stored by the way the program ended.
    static void keysRead(Pennory &pennory) {
        ASSERT_TRUE(pressKey(QStringLiteral("ctrl+f")));
        ASSERT_TRUE(pennory.says("Find bar open")) << pennory.log().toStdString();
    }

    static QList<StoredEntry> diary() {
        QString failure;
        const auto entries = readDiary(&failure);
        EXPECT_TRUE(entries.has_value()) << failure.toStdString();
        return entries.value_or(QList<StoredEntry>{});
    }
};

TEST_F(EndToEnd, firstRunWriteCloseAndTheEntryIsThereAfterTheNextUnlock) {
    const QString first = QStringLiteral("Written on the first run, 한국어 too.");
    const QString second = QStringLiteral(" Read and added to on the second.");
    // Keys of their own for the Korean letters, bound before the program reads any key.
    ASSERT_TRUE(VirtualDisplay::instance().x11().addKeysFor(first));
    {
        Pennory pennory;
        completeSetup(pennory);
        ASSERT_TRUE(typeText(first));
        keysRead(pennory);
        ASSERT_TRUE(pennory.requestClose());
        ASSERT_TRUE(pennory.endsCleanly()) << pennory.log().toStdString();
    }
    QList<StoredEntry> entries = diary();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, first);
    EXPECT_EQ(entries[0].day, QDate::currentDate().toString(Qt::ISODate));

    {
        Pennory pennory;
        unlock(pennory);
        // Added at the end of what the editor shows: the stored text can only be both parts
        // when the editor opened with the first run's entry.
        ASSERT_TRUE(pressKey(QStringLiteral("ctrl+End")));
        ASSERT_TRUE(typeText(second));
        keysRead(pennory);
        ASSERT_TRUE(pennory.requestClose());
        ASSERT_TRUE(pennory.endsCleanly()) << pennory.log().toStdString();
    }
    entries = diary();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, first + second);
}

class EndToEndSignal : public EndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(EndToEndSignal, aTerminationSignalWhileTypingKeepsWhatWasTyped) {
    const QString text = QStringLiteral("Typed just before the signal came");
    Pennory pennory;
    completeSetup(pennory);
    ASSERT_TRUE(typeText(text));
    keysRead(pennory);
    pennory.signal(GetParam());
    ASSERT_TRUE(pennory.endsCleanly()) << pennory.log().toStdString();

    const QList<StoredEntry> entries = diary();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, text);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndToEndSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == SIGTERM ? "SIGTERM" : "SIGINT";
                         });

// A new machine: an account with no preferences at all, whose data folder holds only a diary.db
// copied from the old one. Setup offers to open it, and its password brings every entry back.
TEST_F(EndToEnd, aCopiedDiaryOpensInAFreshAccountWithItsPassword) {
    const QString text = QStringLiteral("Written on the old machine.");
    {
        Pennory pennory;
        completeSetup(pennory);
        ASSERT_TRUE(typeText(text));
        keysRead(pennory);
        ASSERT_TRUE(pennory.requestClose());
        ASSERT_TRUE(pennory.endsCleanly()) << pennory.log().toStdString();
    }
    ASSERT_TRUE(QDir(TestEnv::configDir()).removeRecursively());
    {
        Pennory pennory;
        ASSERT_TRUE(pennory.reaches("Setup")) << pennory.log().toStdString();
        ASSERT_TRUE(pennory.says("opening it is offered")) << pennory.log().toStdString();
        enterPassword(pennory);
        ASSERT_TRUE(pennory.requestClose());
        ASSERT_TRUE(pennory.endsCleanly()) << pennory.log().toStdString();
    }
    const QList<StoredEntry> entries = diary();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, text);
}

TEST_F(EndToEnd, aWrongPasswordIsRefusedAndTheRightOneStillOpens) {
    {
        Pennory pennory;
        completeSetup(pennory);
        ASSERT_TRUE(pennory.requestClose());
        ASSERT_TRUE(pennory.endsCleanly()) << pennory.log().toStdString();
    }
    const QString wrong = QStringLiteral("not the password");
    const QString marker = QStringLiteral("Opened with the right password");
    Pennory pennory;
    ASSERT_TRUE(pennory.reaches("Password")) << pennory.log().toStdString();
    ASSERT_TRUE(typeText(wrong));
    ASSERT_TRUE(pressKey(QStringLiteral("Return")));
    ASSERT_TRUE(pennory.says("Password refused", kKeyWorkMs)) << pennory.log().toStdString();
    EXPECT_FALSE(pennory.log().contains("Route: Main")) << pennory.log().toStdString();
    EXPECT_TRUE(pennory.running());

    // Had the wrong password opened the diary, what follows would be typed into the entry.
    enterPassword(pennory);
    ASSERT_TRUE(typeText(marker));
    keysRead(pennory);
    ASSERT_TRUE(pennory.requestClose());
    ASSERT_TRUE(pennory.endsCleanly()) << pennory.log().toStdString();

    const QList<StoredEntry> entries = diary();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, marker);
}

// A lock lets go of the diary: afterwards nothing of what was written, nor the password, can be
// read out of the process's memory.
TEST_F(EndToEnd, afterALockNeitherTheTextNorThePasswordRemainsInMemory) {
    const QString marker =
        QStringLiteral("Quokkamarker%1").arg(QDateTime::currentMSecsSinceEpoch());
    Pennory pennory;
    completeSetup(pennory);
    ASSERT_TRUE(typeText(marker));
    ASSERT_TRUE(pressKey(QStringLiteral("ctrl+s")));
    ASSERT_TRUE(pressKey(QStringLiteral("ctrl+l")));
    ASSERT_TRUE(pennory.reaches("Password")) << pennory.log().toStdString();

    const auto utf16 = [](const QString &s) {
        return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
    };
    const QList<QByteArray> needles = {marker.toUtf8(),           utf16(marker),
                                       marker.toLower().toUtf8(), utf16(marker.toLower()),
                                       kPassword.toUtf8(),        utf16(kPassword)};
    // The main screen goes at the next turn of the program's event loop: the memory is read
    // until nothing is found or the time is up.
    const auto expectNothingLeft = [&](const char *when) {
        QList<QByteArray> found;
        QElapsedTimer waited;
        waited.start();
        do {
            found = foundInMemory(pennory.pid(), needles);
        } while (!found.isEmpty() && waited.elapsed() < 10000 && pennory.running());
        QStringList names;
        for (const QByteArray &n : found)
            names << QStringLiteral("%1 form %2")
                         .arg(needles.indexOf(n) < 4 ? "text" : "password")
                         .arg(needles.indexOf(n));
        EXPECT_TRUE(found.isEmpty())
            << when << ", still in memory: " << names.join(", ").toStdString();
    };
    expectNothingLeft("after the lock");

    // The next unlock reads the entry from the file (the list, the search texts, the open day);
    // the lock after it lets go of all that too.
    enterPassword(pennory);
    ASSERT_TRUE(pressKey(QStringLiteral("ctrl+l")));
    ASSERT_TRUE(pennory.reaches("Password")) << pennory.log().toStdString();
    expectNothingLeft("after a lock of the diary as read from the file");

    // Let go, not lost.
    enterPassword(pennory);
    ASSERT_TRUE(pennory.requestClose());
    ASSERT_TRUE(pennory.endsCleanly()) << pennory.log().toStdString();
    const QList<StoredEntry> entries = diary();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, marker);
}

} // namespace
