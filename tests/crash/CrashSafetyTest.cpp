// A writer killed with SIGKILL at random moments, again and again, on the same diary: after
// every kill the files must be whole, the diary must open with its password, and every save
// the writer had acknowledged must be there. A second run does the same while the writer
// changes its password back and forth between two: one of them must open the diary, and the
// one a finished change chose must be the only one.

#include "content/ContentDocument.h"
#include "platform/PreferencesStore.h"
#include "state/AppState.h"
#include "storage/DiaryBackup.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/Await.h"
#include "support/StoredDiary.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <map>
#include <random>

namespace {

const QString kPassword = QStringLiteral("crash-test password");
const QString kOtherPassword = QStringLiteral("another crash-test password");
constexpr int kKills = 60;
constexpr int kDays = 5;
const QDate kFirstDay(2024, 3, 1);

QString harnessPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/save-loop");
}

// What the writers acknowledged, over all runs.
struct Acknowledged {
    bool opened = false;             // some run got the diary open
    std::map<int, qint64> savedDays; // day -> highest counter acknowledged
    qint64 settings = -1;            // highest settings counter acknowledged
    int savesInAll = 0;
    int password = 0;      // the password the last finished change chose
    bool changing = false; // a change was begun and not answered
    int changes = 0;       // changes answered, over all runs

    void take(const QByteArray &line) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.value(0) == "ready") {
            opened = true;
        } else if (parts.value(0) == "saved" && parts.size() == 3) {
            qint64 &best = savedDays[parts[1].toInt()];
            best = qMax(best, parts[2].toLongLong());
            ++savesInAll;
        } else if (parts.value(0) == "settings" && parts.size() == 2) {
            settings = qMax(settings, parts[1].toLongLong());
        } else if (parts.value(0) == "changing") {
            changing = true;
        } else if (parts.value(0) == "password" && parts.size() == 2) {
            password = parts[1].toInt();
            changing = false;
            ++changes;
        }
    }
};

// One run of the writer with the test's home. Only whole lines count: a line is acknowledged
// once its newline has been written.
class Writer {
public:
    Writer(qint64 first, qint64 saves, int changePasswordEvery = 0) {
        _process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        _process.start(harnessPath(),
                       {QStringLiteral("--first"), QString::number(first),
                        QStringLiteral("--saves"), QString::number(saves), QStringLiteral("--days"),
                        QString::number(kDays), QStringLiteral("--change-password-every"),
                        QString::number(changePasswordEvery)});
        _started = _process.waitForStarted(5000);
        _process.write((kPassword + QLatin1Char('\n')).toUtf8());
        if (changePasswordEvery > 0)
            _process.write((kOtherPassword + QLatin1Char('\n')).toUtf8());
        _process.closeWriteChannel();
    }
    ~Writer() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(5000);
        }
    }

    bool started() const { return _started; }
    bool running() const { return _process.state() == QProcess::Running; }

    // Reads lines until `until` holds or the time is up; false when the writer ended first.
    template <typename F> bool pump(Acknowledged &ack, int timeoutMs, F until) {
        QElapsedTimer timer;
        timer.start();
        while (!until()) {
            if (timer.elapsed() >= timeoutMs)
                return true;
            if (!running()) {
                collect(ack);
                return false;
            }
            _process.waitForReadyRead(
                qMax<qint64>(1, qMin<qint64>(10, timeoutMs - timer.elapsed())));
            collect(ack);
        }
        return true;
    }

    void killNow(Acknowledged &ack) {
        ::kill(_process.processId(), SIGKILL);
        _process.waitForFinished(10000);
        collect(ack);
    }

    bool finish(Acknowledged &ack, int timeoutMs) {
        const bool done = _process.waitForFinished(timeoutMs);
        collect(ack);
        return done && _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == 0;
    }

    bool sawReady() const { return _sawReady; }
    QString errors() { return QString::fromUtf8(_process.readAllStandardError()); }

private:
    void collect(Acknowledged &ack) {
        _pending += _process.readAllStandardOutput();
        qsizetype newline;
        while ((newline = _pending.indexOf('\n')) >= 0) {
            const QByteArray line = _pending.left(newline);
            _pending.remove(0, newline + 1);
            if (line == "ready")
                _sawReady = true;
            ack.take(line);
        }
    }

    QProcess _process;
    QByteArray _pending;
    bool _started = false;
    bool _sawReady = false;
};

QStringList namesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Everything that must hold while no writer runs. `when` names the moment in failure messages.
// Opening the diary settles a change cut off by the kill: `ack` then names the password that
// opened it.
void expectWholeDiary(Acknowledged &ack, const QString &when,
                      const QStringList &passwords = {kPassword}, KdfParams kdf = {}) {
    SCOPED_TRACE(when.toStdString());
    const QString configDir = TestEnv::configDir();
    const QString dataDir = TestEnv::root() + QStringLiteral("/diary");

    // The atomic write leaves nothing behind but, when the kill cut one off, its temporary
    // file, which the next start removes (checked below); never a file put aside as damaged.
    static const QRegularExpression unfinishedWrite(
        QStringLiteral("^preferences\\.json\\.\\w{6}$"));
    for (const QString &name : namesIn(configDir)) {
        if (name != QStringLiteral("preferences.json")) {
            EXPECT_TRUE(unfinishedWrite.match(name).hasMatch())
                << "left in the config folder: " << name.toStdString();
        }
    }
    // A lock whose holder died and a journal waiting to be rolled back are expected after a
    // kill; the next open deals with both.
    static const QSet<QString> dataFiles = {
        QStringLiteral("diary.db"), QStringLiteral("diary.db-journal"),
        QStringLiteral("diary.db.lock"), QStringLiteral("backups")};
    for (const QString &name : namesIn(dataDir))
        EXPECT_TRUE(dataFiles.contains(name)) << "left in the data folder: " << name.toStdString();
    // A copy under a backup's name is whole whenever the writer died; a partial one keeps its
    // temporary name (the next copy removes it).
    const QString backups = dataDir + QStringLiteral("/backups");
    for (const QString &name : namesIn(backups)) {
        if (name.endsWith(QLatin1String(".partial")) ||
            name.endsWith(QLatin1String(".partial-journal")))
            continue;
        EXPECT_TRUE(DiaryBackup::dayOfFileName(name))
            << "left in the backups: " << name.toStdString();
        EXPECT_TRUE(DiaryBackup::passesCheck(backups + "/" + name, SecureBytes()))
            << "a torn backup: " << name.toStdString();
    }

    QFile preferences(TestEnv::preferencesPath());
    if (preferences.exists()) {
        ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
        const QByteArray bytes = preferences.readAll();
        const auto doc = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(),
                                               nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "the preferences file is not JSON";
        ASSERT_TRUE(doc.is_object());
        for (const auto &[key, value] : doc.items())
            EXPECT_TRUE(value.is_string() || value.is_boolean()) << key;
        if (doc.contains("app_settings")) {
            const auto settings =
                nlohmann::json::parse(doc["app_settings"].get<std::string>(), nullptr, false);
            EXPECT_TRUE(settings.is_object()) << "the stored settings are not a JSON object";
        }
    } else {
        EXPECT_FALSE(ack.opened) << "the preferences file of an opened diary is gone";
    }
    if (!ack.opened)
        return;

    const QString dbPath = dataDir + QStringLiteral("/diary.db");
    {
        // Opened for writing, as the program opens it, so that a journal left by the kill is
        // rolled back first.
        SqliteDatabase db(dbPath);
        auto check = db.prepare(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
    }

    PreferencesStore::resetInstance();
    closeRawDiary();
    {
        AppState state(AppState::Environment{.clock = Clock(), .keyDerivation = kdf});
        state.loadSettingsEarly();
        ASSERT_TRUE(state.isSetUp());
        EXPECT_EQ(namesIn(configDir), QStringList{QStringLiteral("preferences.json")})
            << "a start left a cut-off write of the secrets";
        if (ack.changing) {
            int opened = -1;
            for (int i = 0; i < passwords.size() && opened < 0; ++i)
                if (await(state.verifyPassword(passwords[i])))
                    opened = i;
            ASSERT_GE(opened, 0) << "neither password opens it";
            ack.password = opened;
            ack.changing = false;
        } else {
            for (int i = 0; i < passwords.size(); ++i) {
                if (i != ack.password) {
                    EXPECT_FALSE(await(state.verifyPassword(passwords[i])))
                        << "the password a finished change replaced still opens it";
                }
            }
            ASSERT_TRUE(await(state.verifyPassword(passwords[ack.password])))
                << "the password no longer opens it";
        }
        static const QRegularExpression titleForm(QStringLiteral("^day (\\d+) save (\\d+)$"));
        for (const auto &[day, counter] : ack.savedDays) {
            state.loadEntryForDate(kFirstDay.addDays(day).startOfDay());
            ASSERT_TRUE(state.currentEntry().has_value());
            const DiaryEntry &entry = *state.currentEntry();
            const auto match = titleForm.match(entry.title());
            ASSERT_TRUE(match.hasMatch()) << "day " << day << " lost its entry";
            EXPECT_EQ(match.captured(1).toInt(), day);
            const qint64 stored = match.captured(2).toLongLong();
            EXPECT_GE(stored, counter) << "day " << day << " lost an acknowledged save";
            // Title and body come from one save: one row update, never half of one.
            EXPECT_TRUE(Content::plainText(entry.content())
                            .startsWith(QStringLiteral("save %1\n").arg(stored)))
                << "day " << day << ": the body is not from the title's save";
        }
        if (ack.settings >= 0) {
            ASSERT_TRUE(state.settings().windowHeight.has_value());
            EXPECT_GE(*state.settings().windowHeight, double(ack.settings))
                << "an acknowledged settings write was lost";
        }
        state.shutdown(std::nullopt);
    }
    closeRawDiary();
    PreferencesStore::resetInstance();
}

} // namespace

TEST(CrashSafety, killedWriterLosesNoAcknowledgedSave) {
    ASSERT_TRUE(QFileInfo::exists(harnessPath())) << harnessPath().toStdString();
    std::random_device device;
    const unsigned seed = qEnvironmentVariableIsSet("PENNORY_CRASH_SEED")
                              ? unsigned(qEnvironmentVariableIntValue("PENNORY_CRASH_SEED"))
                              : device();
    std::mt19937 random(seed);
    std::printf("random seed %u (PENNORY_CRASH_SEED repeats it)\n", seed);
    RecordProperty("seed", std::to_string(seed));

    Acknowledged ack;
    int killedWhileOpening = 0, killedWhileSaving = 0;
    for (int run = 0; run < kKills; ++run) {
        const QString when = QStringLiteral("after kill %1 (seed %2)").arg(run + 1).arg(seed);
        Writer writer(qint64(run + 1) * 1'000'000, 0);
        ASSERT_TRUE(writer.started()) << harnessPath().toStdString();
        // A quarter of the kills land anywhere in the start (setup, unlock, the first reads);
        // the rest somewhere among the saves.
        const bool duringStart = std::uniform_int_distribution<int>(0, 3)(random) == 0;
        bool alive = true;
        if (duringStart) {
            const int delay = std::uniform_int_distribution<int>(0, 400)(random);
            alive = writer.pump(ack, delay, [] { return false; });
        } else {
            alive = writer.pump(ack, 30000, [&] { return writer.sawReady(); });
            if (alive) {
                const int delay = std::uniform_int_distribution<int>(0, 1000)(random);
                alive = writer.pump(ack, delay, [] { return false; });
            }
        }
        ASSERT_TRUE(alive) << "the writer ended by itself " << when.toStdString() << ": "
                           << writer.errors().toStdString();
        (writer.sawReady() ? killedWhileSaving : killedWhileOpening)++;
        writer.killNow(ack);
        expectWholeDiary(ack, when);
        if (HasFatalFailure())
            return;
    }

    // After all that, an ordinary run still works and ends normally.
    Writer last(qint64(kKills + 1) * 1'000'000, 50);
    ASSERT_TRUE(last.finish(ack, 60000)) << last.errors().toStdString();
    expectWholeDiary(ack, QStringLiteral("after the last, normal run"));

    std::printf("%d kills: %d while opening, %d while saving; %d saves acknowledged\n", kKills,
                killedWhileOpening, killedWhileSaving, ack.savesInAll);
    EXPECT_GE(killedWhileSaving, kKills / 2) << "too few kills landed among the saves";
    EXPECT_GT(ack.savesInAll, kKills * 5) << "too few saves to say anything";
}

// Kills during changes of password, a re-wrap and a re-key in turn: after each, one of the
// two passwords opens the diary with every acknowledged save. Fewer kills than above and
// cheap key work throughout, so that it stays within half a minute on two cores.
TEST(CrashSafety, killedPasswordChangesLeaveADiaryOnePasswordOpens) {
    ASSERT_TRUE(QFileInfo::exists(harnessPath())) << harnessPath().toStdString();
    constexpr int kChangeKills = 30;
    constexpr int kChangeEvery = 3;
    const QStringList passwords{kPassword, kOtherPassword};
    const KdfParams cheap{1, 8192};
    std::random_device device;
    const unsigned seed = qEnvironmentVariableIsSet("PENNORY_CRASH_SEED")
                              ? unsigned(qEnvironmentVariableIntValue("PENNORY_CRASH_SEED"))
                              : device();
    std::mt19937 random(seed);
    std::printf("random seed %u (PENNORY_CRASH_SEED repeats it)\n", seed);
    RecordProperty("seed", std::to_string(seed));

    Acknowledged ack;
    int killedWhileChanging = 0;
    for (int run = 0; run < kChangeKills; ++run) {
        const QString when = QStringLiteral("after kill %1 (seed %2)").arg(run + 1).arg(seed);
        Writer writer(qint64(run + 1) * 1'000'000, 0, kChangeEvery);
        ASSERT_TRUE(writer.started()) << harnessPath().toStdString();
        bool alive = writer.pump(ack, 30000, [&] { return writer.sawReady(); });
        if (alive) {
            const int delay = std::uniform_int_distribution<int>(0, 600)(random);
            alive = writer.pump(ack, delay, [] { return false; });
        }
        ASSERT_TRUE(alive) << "the writer ended by itself " << when.toStdString() << ": "
                           << writer.errors().toStdString();
        writer.killNow(ack);
        killedWhileChanging += ack.changing ? 1 : 0;
        expectWholeDiary(ack, when, passwords, cheap);
        if (HasFatalFailure())
            return;
    }
    std::printf("%d kills, %d of them during a change; %d changes answered, %d saves\n",
                kChangeKills, killedWhileChanging, ack.changes, ack.savesInAll);
    EXPECT_GT(ack.changes, kChangeKills) << "too few changes to say anything";
}
