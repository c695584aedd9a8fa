// The whole write path against a model. Random sequences of what a person does (typing in the
// body or the title, choosing a day or today, saving, locking and unlocking, searching and
// opening a result, deleting, copying the diary to a second folder and switching to it, saves
// that fail, restarts) run against the real state and the real main screen, offscreen. Beside
// them a model says what each day of each folder must hold: what was typed last, and what the
// last acknowledged save left on disk.
//
// After every step the editor shows the model's text of the open day. After every restart and
// at the end, both diary files hold every acknowledged save.
//
// PENNORY_MODEL_SEED repeats one sequence (its seed is printed when it fails), and
// PENNORY_MODEL_FIRST_SEED a shard's whole run from the first seed it printed;
// PENNORY_MODEL_SEQUENCES and PENNORY_MODEL_STEPS make a longer run (2000 of 40 by default).

#include "app/Dialogs.h"
#include "crypto/DataEncryption.h"
#include "screens/MainScreen.h"
#include "models/Day.h"
#include "platform/DelayClock.h"
#include "screens/MainScreen.h"
#include "support/DiaryFixture.h"
#include "support/FailingWrites.h"
#include "widgets/editor/EditorWidget.h"
#include "widgets/editor/RichTextEdit.h"
#include "ui/FakeDesktop.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <map>
#include <random>
#include <set>

namespace {

struct Text {
    QString title;
    QString body;
    bool operator==(const Text &) const = default;
    bool isEmpty() const { return title.trimmed().isEmpty() && body.trimmed().isEmpty(); }
};

std::ostream &operator<<(std::ostream &os, const Text &t) {
    return os << "{title \"" << t.title.toStdString() << "\", body \"" << t.body.toStdString()
              << "\"}";
}

// The text of a stored body: its string inserts, without the line break that ends a document.
QString bodyOf(const QString &contentJson) {
    QString text;
    for (const QJsonValue &op : QJsonDocument::fromJson(contentJson.toUtf8()).array()) {
        const QJsonValue insert = op.toObject().value(QStringLiteral("insert"));
        if (insert.isString())
            text += insert.toString();
    }
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Key presses as the keyboard sends them, for any script (QTest's take Latin-1 only).
void typeText(QWidget *widget, const QString &text) {
    for (const QChar c : text) {
        const int key = c == u' '                  ? int(Qt::Key_Space)
                        : (c >= u'a' && c <= u'z') ? int(Qt::Key_A) + (c.unicode() - u'a')
                                                   : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// Runs the event loop until the future is done, without the polling pauses of QTest's waits:
// a sequence waits for the program dozens of times.
template <typename T> T finish(QFuture<T> future) {
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// The offscreen platform says at every new top-level window that it has no size hints: two
// thousand sequences would fill the log with it.
QtMessageHandler g_previousHandler = nullptr;
void quietAboutSizeHints(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (!text.contains(QLatin1String("propagateSizeHints")))
        g_previousHandler(type, context, text);
}

int envNumber(const char *name, int fallback) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : fallback;
}

class WritePathModel : public DiaryFixture {
protected:
    static constexpr const char *kPassword = "secret1";

    void SetUp() override {
        DiaryFixture::SetUp();
        g_previousHandler = qInstallMessageHandler(quietAboutSizeHints);
    }
    void TearDown() override {
        screen.reset();
        state.reset();
        qInstallMessageHandler(g_previousHandler);
        DiaryFixture::TearDown();
    }

    // The least key work Argon2id allows: a sequence unlocks several times.
    AppState::Environment leastKeyWork() {
        AppState::Environment e = environment();
        e.keyDerivation = KdfParams{1, 8};
        return e;
    }

    // --- The program ---------------------------------------------------------------------------

    void start() {
        closeRawDiary();
        // Thousands of saves: durability is the crash test's subject, not this one's.
        TestEnv::resetForTest(true);
        folders = {TestEnv::root() + "/a", TestEnv::root() + "/b"};
        QDir().mkpath(folders[1]);
        // The setup screen's steps, then an unlock.
        state = std::make_unique<AppState>(leastKeyWork());
        state->loadSettingsEarly();
        state->updateSettings(state->settings().copyWith({.dataDirectory = folders[0]}));
        finish(state->setPassword(kPassword));
        SettingsService::setFirstRunComplete();
        state->initialize();
        ASSERT_TRUE(finish(state->verifyPassword(kPassword)));
        state->unlockApp();
        showScreen();
    }

    void showScreen() {
        screen = std::make_unique<MainScreen>(*state, desktop);
        screen->resize(1000, 700);
        // Laid out and visible to itself, never painted: thousands of steps need no pixels.
        screen->setAttribute(Qt::WA_DontShowOnScreen);
        screen->show();
        settle();
        ASSERT_TRUE(screen->firstFrameDone());
    }

    // Queued rebuilds of the screens run.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    EditorWidget *editor() { return screen->editor(); }
    QLineEdit *titleField() {
        return editor()->findChild<QLineEdit *>(QStringLiteral("titleField"));
    }
    QString path(int folder) const { return folders[folder] + "/diary.db"; }

    void unlock() {
        ASSERT_TRUE(finish(state->verifyPassword(kPassword)));
        state->unlockApp();
        showScreen();
    }

    void restart() {
        screen.reset();
        state->shutdown(std::nullopt);
        state.reset();
        closeRawDiary();
        state = std::make_unique<AppState>(leastKeyWork());
        state->loadSettingsEarly();
        state->initialize();
        unlock();
    }

    // What the file of a folder holds, day by day (its newest row), deciphered with the open
    // key straight from the file.
    std::map<QDate, Text> onDisk(int folder) {
        std::map<QDate, Text> days;
        const std::optional<SecureBytes> key = storedMasterKey(kPassword);
        EXPECT_TRUE(key);
        if (!key || !QFile::exists(path(folder)))
            return days;
        SqliteDatabase db(path(folder), SqliteDatabase::Mode::ReadOnly);
        auto rows = db.prepare(QStringLiteral(
            "SELECT date, title, content FROM diary_entries ORDER BY created_at, id"));
        while (rows.step()) {
            const QDate d = Day::parseIso(rows.value(0).toString()).date();
            const QString title = rows.value(1).toString();
            const QString content = rows.value(2).toString();
            days[d] = Text{title.isEmpty() ? title : DataEncryption::decryptData(title, *key),
                           content.isEmpty() ? content
                                             : bodyOf(DataEncryption::decryptData(content, *key))};
        }
        return days;
    }

    // --- The model -----------------------------------------------------------------------------

    struct Model {
        std::array<std::map<QDate, Text>, 2> typed;  // what the person typed last
        std::array<std::map<QDate, Text>, 2> stored; // what acknowledged saves left on disk
        std::array<bool, 2> failing{false, false};
        int folder = 0;
        QDate open;
        bool dirty = false;

        Text &openText() { return typed[folder][open]; }
        // Every save the program makes: it stores the open entry when it changed, unless the
        // file refuses writes; then the text stays open and unsaved.
        bool save() {
            if (!dirty)
                return true;
            if (failing[folder])
                return false;
            const Text t = typed[folder][open];
            if (t.isEmpty())
                stored[folder].erase(open);
            else
                stored[folder][open] = t;
            dirty = false;
            return true;
        }
        // Another day is opened only once the open one is stored.
        void openDay(const QDate &day) {
            if (day != open && save())
                open = day;
        }
    };

    void check(const std::string &step) {
        SCOPED_TRACE(step);
        const Text expected = model.typed[model.folder][model.open];
        ASSERT_TRUE(state->currentEntry());
        ASSERT_EQ(state->selectedDate().date(), model.open);
        ASSERT_EQ(state->currentEntry()->date().date(), model.open);
        ASSERT_EQ((Text{titleField()->text(), editor()->textEdit()->toPlainText()}), expected)
            << "the editor shows another text than the open day's";
        // An empty day may count as changed (the editor hands over its empty document); a
        // day with text is unsaved exactly when the model says so.
        if (!expected.isEmpty()) {
            ASSERT_EQ(state->isCurrentEntryChanged(), model.dirty);
        }
    }

    void checkFiles(const std::string &when) {
        SCOPED_TRACE(when);
        for (int folder : {0, 1}) {
            std::map<QDate, Text> expected;
            for (const auto &[d, t] : model.stored[folder])
                if (!t.isEmpty())
                    expected[d] = t;
            ASSERT_EQ(onDisk(folder), expected) << "folder " << folder;
        }
    }

    QString word(std::mt19937 &rng) {
        static const QStringList syllables = {"ka", "lo", "mi", "ne", "su", "ta", "ri",
                                              "vo", "ze", "pu", "하", "늘", "바", "다"};
        QString w;
        const int n = 1 + int(rng() % 3);
        for (int i = 0; i < n; ++i)
            w += syllables[int(rng() % syllables.size())];
        return w;
    }

    void typeInBody(const QString &text) {
        RichTextEdit *edit = editor()->textEdit();
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        typeText(edit, text);
    }

    // One sequence; the log names each step so that a failure reads as a story.
    void runSequence(unsigned seed, int steps) {
        std::mt19937 rng(seed);
        start();
        const QDate today = now.date();
        pool = {today, today.addDays(-1), today.addDays(-3), today.addDays(-40)};
        model = Model{};
        model.open = today;
        std::string log = "seed " + std::to_string(seed) + ":";
        const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        check(log);

        for (int step = 0; step < steps && !HasFatalFailure(); ++step) {
            const int f = model.folder;
            std::string what;
            switch (pick(18)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const QString w = u' ' + word(rng);
                typeInBody(w);
                model.openText().body += w;
                model.dirty = true;
                what = "type \"" + w.toStdString() + "\"";
                break;
            }
            case 4: {
                const QString w = word(rng);
                titleField()->setFocus();
                titleField()->end(false);
                typeText(titleField(), w);
                model.openText().title += w;
                model.dirty = true;
                what = "title \"" + w.toStdString() + "\"";
                break;
            }
            case 5:
            case 6: {
                // The editor's delayed save, as its timer runs it.
                DelayTimer *timer = nullptr;
                for (DelayTimer *t :
                     editor()->findChildren<DelayTimer *>(Qt::FindDirectChildrenOnly))
                    if (t->isSingleShot() && t->interval() == EditorWidget::kSaveDelayMs)
                        timer = t;
                ASSERT_TRUE(timer);
                const bool pending = editor()->isSavePending();
                if (pending) {
                    timer->stop();
                    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
                    model.save();
                }
                what = pending ? "auto-save" : "(no save pending)";
                break;
            }
            case 7:
                screen->_onSaveAction();
                model.save();
                what = "Ctrl+S";
                break;
            case 8:
            case 9: {
                const QDate d = pool[pick(int(pool.size()))];
                screen->_onDayChosen(d);
                model.openDay(d);
                what = "choose " + d.toString(Qt::ISODate).toStdString();
                break;
            }
            case 10:
                screen->_onJumpToToday();
                model.openDay(today);
                what = "today";
                break;
            case 11: {
                screen->_onLockAction();
                model.save();
                screen.reset();
                settle();
                unlock();
                model.openDay(today);
                what = "lock, unlock";
                break;
            }
            case 12: {
                // A word of a stored day, or one nobody wrote.
                QString query = QStringLiteral("qqq");
                QStringList words;
                for (const auto &[d, t] : model.stored[f])
                    words += (t.title + u' ' + t.body).split(u' ', Qt::SkipEmptyParts);
                if (!words.isEmpty() && pick(4) != 0)
                    query = words[pick(int(words.size()))];
                screen->_onSearchAction();
                state->setSearchQuery(query);
                while (state->isSearchRunning())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                std::set<QDate> found, expected;
                for (const EntrySummary &e : state->searchResults())
                    found.insert(e.day());
                for (const auto &[d, t] : model.stored[f])
                    if ((t.title + u'\n' + t.body).contains(query))
                        expected.insert(d);
                ASSERT_EQ(found, expected) << log << " search \"" << query.toStdString() << "\"";
                what = "search \"" + query.toStdString() + "\"";
                if (!state->searchResults().isEmpty() && pick(2) == 0) {
                    const EntrySummary chosen =
                        state->searchResults()[pick(int(state->searchResults().size()))];
                    screen->_onEntryChosen(chosen);
                    model.openDay(chosen.day());
                    if (model.open == chosen.day())
                        what += ", open " + chosen.day().toString(Qt::ISODate).toStdString();
                }
                if (screen->isSearchMode())
                    screen->_onSearchAction();
                break;
            }
            case 13: {
                // The delete button's confirmed action. Only a stored entry can be deleted.
                const bool stored = model.stored[f].count(model.open) > 0;
                state->deleteCurrentEntry();
                if (stored && !model.failing[f]) {
                    model.stored[f].erase(model.open);
                    model.typed[f][model.open] = Text{};
                    model.dirty = false;
                }
                what = "delete";
                break;
            }
            case 14: {
                const int other = 1 - f;
                QFuture<AppState::FolderChange> change = state->changeDataDirectory(folders[other]);
                // Keys pressed while the other diary is read go nowhere, or to the diary they
                // were typed in: never into the other one.
                const QString w = QStringLiteral(" during");
                // The switch may end at once (the folder was read before the continuation was
                // attached), or run on while keys come.
                const bool running = !change.isFinished();
                const QString before = model.openText().body;
                typeInBody(w);
                const QString shownWhileRunning = editor()->textEdit()->toPlainText();
                bool switched = false;
                try {
                    switched = finish(change) == AppState::FolderChange::Switched;
                } catch (const std::exception &) {
                }
                settle();
                const bool saved = model.save();
                ASSERT_EQ(switched, saved) << log << " | only an unsaved text refuses a switch";
                if (switched)
                    model.folder = other;
                if (running) {
                    ASSERT_TRUE(switched) << log;
                    ASSERT_EQ(shownWhileRunning, before) << log << " | keys while switching";
                } else {
                    model.openText().body += w;
                    model.dirty = true;
                }
                what = switched ? "switch to folder " + std::to_string(other) : "switch refused";
                break;
            }
            case 15: {
                // The person copies the open diary to the other folder, as one moves a diary.
                if (model.failing[f])
                    break;
                const int other = 1 - f;
                QFile::remove(path(other));
                ASSERT_TRUE(QFile::copy(path(f), path(other)));
                model.stored[other] = model.stored[f];
                model.typed[other] = model.stored[f];
                model.failing[other] = false;
                what = "copy the diary to folder " + std::to_string(other);
                break;
            }
            case 16:
                setWritesFail(path(f), !model.failing[f]);
                model.failing[f] = !model.failing[f];
                what = model.failing[f] ? "writes start to fail" : "writes work again";
                break;
            case 17:
                // A failure at exit would have nothing left to tell the person: the file
                // works again first.
                if (model.failing[f]) {
                    setWritesFail(path(f), false);
                    model.failing[f] = false;
                }
                restart();
                model.save();
                model.open = today;
                what = "restart";
                log += " " + what;
                checkFiles(log);
                break;
            }
            if (what.empty())
                continue;
            log += " | " + what;
            settle();
            check(log);
        }
        if (HasFatalFailure())
            return;
        for (int folder : {0, 1})
            if (model.failing[folder])
                setWritesFail(path(folder), false);
        model.failing = {false, false};
        restart();
        model.save();
        model.open = today;
        checkFiles(log + " | end");
        screen.reset();
        state.reset();
    }

    FakeDesktop desktop;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainScreen> screen;
    std::array<QString, 2> folders;
    std::vector<QDate> pool;
    Model model;
};

} // namespace

// The sequences are dealt out to shards that CTest runs as tests of their own, so that none of
// them runs long and a failure names a small part of the run.
constexpr int kShards = 8;

class WritePathModelShard : public WritePathModel, public ::testing::WithParamInterface<int> {};

TEST_P(WritePathModelShard, randomSequencesKeepEveryWord) {
    const int shard = GetParam();
    const int steps = envNumber("PENNORY_MODEL_STEPS", 40);
    bool fixed = false;
    const unsigned fixedSeed = qEnvironmentVariable("PENNORY_MODEL_SEED").toUInt(&fixed);
    if (fixed) {
        if (shard != 0)
            GTEST_SKIP() << "PENNORY_MODEL_SEED runs its one sequence in shard 0";
        runSequence(fixedSeed, steps);
        return;
    }
    const int total = envNumber("PENNORY_MODEL_SEQUENCES", 2000);
    const int sequences = total / kShards + (shard < total % kShards ? 1 : 0);
    // PENNORY_MODEL_FIRST_SEED repeats a whole shard's run, for a fault that only the sequences
    // before it bring about.
    bool repeated = false;
    const unsigned firstSeed = qEnvironmentVariable("PENNORY_MODEL_FIRST_SEED").toUInt(&repeated);
    const unsigned base = repeated ? firstSeed : std::random_device{}();
    std::cout << "model sequences " << sequences << " of " << steps << " steps (shard " << shard
              << " of " << kShards << "), seeds " << base << " to "
              << base + unsigned(sequences) - 1 << std::endl;
    for (int i = 0; i < sequences && !HasFatalFailure(); ++i) {
        SCOPED_TRACE("PENNORY_MODEL_SEED=" + std::to_string(base + unsigned(i)));
        runSequence(base + unsigned(i), steps);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, WritePathModelShard, ::testing::Range(0, kShards));
