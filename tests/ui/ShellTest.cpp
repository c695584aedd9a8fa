#include "Log.h"
#include "app/AppRouter.h"
#include "app/DiaryManagerApp.h"
#include "app/Theme.h"
#include "crypto/PasswordVault.h"
#include "models/AppSettings.h"
#include "platform/Clock.h"
#include "platform/DelayClock.h"
#include "platform/PreferencesStore.h"
#include "platform/SignalWatcher.h"
#include "platform/WindowManager.h"
#include "screens/MainScreen.h"
#include "screens/PasswordScreen.h"
#include "screens/SetupScreen.h"
#include "screens/SplashScreen.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/Await.h"
#include "support/FailingWrites.h"
#include "support/LogCapture.h"
#include "support/StoredDiary.h"
#include "support/TestEnv.h"
#include "support/WidgetTest.h"
#include "ui/FakeDesktop.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using Route = AppRouter::Route;

namespace {

const QString kPassword = QStringLiteral("secret1");

// Counts how often the window was shown and hidden.
class ShowCounter : public QObject {
public:
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

QString storedTitleCipher() {
    SqliteDatabase db(diaryFile());
    auto statement = db.prepare(QStringLiteral("SELECT title FROM diary_entries"));
    QStringList titles;
    while (statement.step())
        titles << statement.value(0).toString();
    return titles.join(QLatin1Char('|'));
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        closeRawDiary();
    }

    void TearDown() override {
        app.reset();
        window.reset();
        closeRawDiary();
        QLocale::setDefault(QLocale::system());
        // The theme is the application's; later tests start from the plain style.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // What the entry point does, with exits recorded instead of performed.
    void start(AppState::Environment environment = testEnvironment()) {
        window = std::make_unique<WindowManager>();
        DiaryManagerApp::prepareWindow(*window);
        window->window()->installEventFilter(&showCounter);
        app = std::make_unique<DiaryManagerApp>(*window, desktop, std::move(environment));
    }

    AppState &state() { return app->appState(); }
    AppRouter &router() { return *app->router(); }

    // Runs what is already queued (a rebuild, a deferred delete); it waits for no time.
    static void runQueued() { QCoreApplication::processEvents(); }

    bool waitForRoute(Route route, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return router().route() == route; }, timeoutMs);
    }

    // Setup done from the state, as the setup screen would, then the password verified.
    void unlockedDiary() {
        ASSERT_TRUE(waitForRoute(Route::Setup));
        state().updateSettings(
            state().settings().copyWith({.dataDirectory = TestEnv::root() + "/diary"}));
        await(state().setPassword(kPassword));
        SettingsService::setFirstRunComplete();
        ASSERT_TRUE(await(state().verifyPassword(kPassword)));
        ASSERT_TRUE(waitForRoute(Route::Main));
    }

    FakeDesktop desktop;
    QList<int> &exitCodes = desktop.exitCodes;
    QStringList &errors = desktop.errors;
    std::unique_ptr<WindowManager> window;
    std::unique_ptr<DiaryManagerApp> app;
    ShowCounter showCounter;
};

} // namespace

TEST(AppRouterTest, routeFor_followsLoadingThenSetupThenLockAndAuthentication) {
    closeRawDiary();
    AppState s{testEnvironment()};
    s.loadSettingsEarly();
    QList<Route> seen;
    QObject::connect(&s, &AppState::changed, [&] { seen << AppRouter::routeFor(s); });

    const QString directory = TestEnv::root() + "/diary";
    struct Step {
        const char *what;
        std::function<void()> action;
        Route first; // the route at the step's first notification
        Route last;  // the route once the step is done
    };
    const QList<Step> steps = {
        {"initialising an empty store", [&] { s.initialize(); }, Route::Splash, Route::Setup},
        // Settings alone are not a diary anyone can open: setup stays until its key is stored.
        {"setup stores a data directory",
         [&] { s.updateSettings(s.settings().copyWith({.dataDirectory = directory})); },
         Route::Setup, Route::Setup},
        {"setup stores the key", [&] { await(s.setPassword("secret1")); }, Route::Password,
         Route::Password},
        {"unlocked", [&] { s.unlockApp(); }, Route::Main, Route::Main},
        {"reading another day", [&] { s.loadEntryForDate(QDateTime(QDate(2020, 2, 3), QTime())); },
         Route::Splash, Route::Main},
        {"locked", [&] { s.lockApp(); }, Route::Password, Route::Password},
        {"unlocked again", [&] { s.unlockApp(); }, Route::Main, Route::Main},
        {"data directory gone",
         [&] { s.updateSettings(s.settings().copyWith({.dataDirectory = ""})); }, Route::Setup,
         Route::Setup},
    };
    for (const Step &step : steps) {
        seen.clear();
        step.action();
        ASSERT_FALSE(seen.isEmpty()) << step.what;
        EXPECT_EQ(seen.first(), step.first) << step.what;
        EXPECT_EQ(AppRouter::routeFor(s), step.last) << step.what;
    }
    closeRawDiary();
}

TEST_F(ShellTest, firstRun_showsSplashThenSetup_andTheWindowOnce950msLater) {
    ManualDelayClock clock;
    start();
    EXPECT_EQ(router().route(), Route::Splash);
    EXPECT_NE(qobject_cast<SplashScreen *>(router().currentScreen()), nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->title(), QStringLiteral("Pennory - 일기"));
    EXPECT_GE(window->size()->width(), 800);
    EXPECT_GE(window->size()->height(), 600);

    QSignalSpy shown(&router(), &AppRouter::windowShownNow);
    ASSERT_TRUE(waitForRoute(Route::Setup));
    EXPECT_NE(qobject_cast<SetupScreen *>(router().currentScreen()), nullptr);
    // A minimised window is restored when it is first shown.
    window->window()->setWindowState(Qt::WindowMinimized);
    // More notifications before the showing still end in one.
    state().updateSettings(state().settings().copyWith({.lockTimeoutMinutes = 5}));

    const int showAfterMs = AppRouter::kShowFirstWaitMs +
                            AppRouter::kShowSteps * AppRouter::kShowStepMs +
                            AppRouter::kShowLastWaitMs;
    ASSERT_EQ(showAfterMs, 950);
    clock.advance(showAfterMs - 1);
    EXPECT_FALSE(window->isVisible());
    clock.advance(1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(router().windowShown());
    state().updateSettings(state().settings().copyWith({.lockTimeoutMinutes = 10}));
    clock.advance(10 * showAfterMs);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ShellTest, screensFollowTheState_replacedOnlyWhenTheRouteChanges_windowShownOnce) {
    start();
    ASSERT_TRUE(waitForRoute(Route::Setup));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));

    QPointer<QWidget> setupScreen = router().currentScreen();
    state().updateSettings(
        state().settings().copyWith({.dataDirectory = TestEnv::root() + "/diary"}));
    runQueued();
    EXPECT_EQ(router().currentScreen(), setupScreen.data()) << "no key is stored yet";
    await(state().setPassword("secret1"));
    ASSERT_TRUE(waitForRoute(Route::Password));
    QPointer<QWidget> passwordScreen = router().currentScreen();
    EXPECT_NE(qobject_cast<PasswordScreen *>(passwordScreen.data()), nullptr);

    // A notification that keeps the route keeps the screen; the theme follows at once, over
    // its short transition.
    state().updateSettings(state().settings().copyWith({.isDarkTheme = true}));
    runQueued();
    EXPECT_EQ(router().currentScreen(), passwordScreen.data());
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QApplication::palette().color(QPalette::Window) == QColor(0x12, 0x12, 0x12); },
        1000));
    EXPECT_EQ(router().currentScreen(), passwordScreen.data());

    state().unlockApp();
    ASSERT_TRUE(waitForRoute(Route::Main));
    EXPECT_NE(qobject_cast<MainScreen *>(router().currentScreen()), nullptr);
    // The old screen is gone by the next turn of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return passwordScreen.isNull(); }, 1000));

    state().lockApp();
    ASSERT_TRUE(waitForRoute(Route::Password));
    runQueued();
    EXPECT_EQ(showCounter.shows, 1);
    EXPECT_EQ(showCounter.hides, 0);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ShellTest, mainScreen_opensTodayAndRecordsActivity_thenChecksTheLockEvery10Seconds) {
    QDateTime now(QDate(2025, 3, 4), QTime(10, 0));
    ManualDelayClock clock;
    start(testEnvironment(Clock([&] { return now; })));
    unlockedDiary();
    auto *main = qobject_cast<MainScreen *>(router().currentScreen());
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->firstFrameDone(); }, 1000));
    ASSERT_TRUE(state().currentEntry().has_value());
    EXPECT_EQ(state().currentEntry()->date(), QDateTime(QDate(2025, 3, 4), QTime(0, 0)));
    EXPECT_EQ(state().lastActivity(), now);

    // The inactivity check runs every 10 seconds, counted from the screen's start.
    clock.advance(MainScreen::kInactivityCheckMs);
    EXPECT_FALSE(state().isLocked()); // not idle long enough
    // Past the default 15-minute timeout, the next check locks, and not before it.
    now = now.addSecs(16 * 60);
    clock.advance(MainScreen::kInactivityCheckMs - 1);
    EXPECT_FALSE(state().isLocked());
    clock.advance(1);
    EXPECT_TRUE(state().isLocked());
    ASSERT_TRUE(waitForRoute(Route::Password, 1000));
}

TEST(WindowSizeTest, savedSize_isRestoredOnlyWithinBounds) {
    struct Row {
        std::optional<double> width;
        std::optional<double> height;
        bool applied;
    };
    const QList<Row> rows = {
        {800, 600, true},           {4000, 3000, true},
        {1234, 777, true},          {799, 600, false},
        {800, 599, false},          {4001, 800, false},
        {1200, 3001, false},        {1200, std::nullopt, false},
        {std::nullopt, 900, false}, {std::nullopt, std::nullopt, false},
    };
    // The size the host gave the window before the saved one is looked at.
    const QSize hostSize(1000, 700);
    for (const Row &row : rows) {
        AppSettings settings;
        settings.windowWidth = row.width;
        settings.windowHeight = row.height;
        SettingsService::saveSettings(settings);

        WindowManager window;
        window.initialize();
        window.setSize(hostSize);
        DiaryManagerApp::prepareWindow(window);
        const QSize expected =
            row.applied ? QSize(qRound(*row.width), qRound(*row.height)) : hostSize;
        EXPECT_EQ(window.size(), expected)
            << row.width.value_or(-1) << " x " << row.height.value_or(-1);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.window()->minimumSize(), QSize(800, 600));
    }
}

TEST(WindowSizeTest, unreadableSettings_leaveTheHostSize) {
    QDir().mkpath(TestEnv::configDir());
    QFile file(TestEnv::preferencesPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"app_settings": true})"); // not the string the record is stored as
    file.close();
    PreferencesStore::resetInstance();

    WindowManager window;
    window.initialize();
    window.setSize({1000, 700});
    DiaryManagerApp::prepareWindow(window);
    EXPECT_EQ(window.size(), QSize(1000, 700));
    EXPECT_EQ(window.title(), QStringLiteral("Pennory - 일기"));
}

TEST_F(ShellTest, closeRequest_savesEntryAndLastPolledSize_closesDatabase_exitsOnceAfter100ms) {
    ManualDelayClock clock;
    start();
    window->setSize({1111, 777});
    unlockedDiary();
    clock.advance(DiaryManagerApp::kFirstSizePollMs);
    EXPECT_TRUE(app->lastKnownSize() == QSizeF(1111, 777));
    clock.advance(1000); // the window has been shown
    ASSERT_TRUE(window->isVisible());

    // Suspension saves the open entry and the program goes on; a mere loss of focus does not.
    state().updateCurrentEntryTitle("Before suspending");
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(storedTitleCipher(), "");
    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    const QString afterSuspend = storedTitleCipher();
    EXPECT_FALSE(afterSuspend.isEmpty());
    EXPECT_TRUE(exitCodes.isEmpty());

    // Resized after the last poll: the polled size is the one saved.
    state().updateCurrentEntryTitle("Before closing");
    window->setSize({1300, 900});
    window->window()->close();
    // The close request arrives on the next turn of the event loop; the exit follows 100 ms
    // after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().holdsKey(); }, 2000));
    clock.advance(DiaryManagerApp::kExitDelayAfterCloseMs - 1);
    EXPECT_TRUE(exitCodes.isEmpty());
    clock.advance(1);
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_TRUE(window->isVisible()); // the close was only a request

    const AppSettings stored = SettingsService::getSettings();
    EXPECT_EQ(stored.windowWidth, 1111);
    EXPECT_EQ(stored.windowHeight, 777);
    const QString afterClose = storedTitleCipher();
    EXPECT_NE(afterClose, afterSuspend);    // the changed title was written again
    EXPECT_FALSE(afterClose.contains('|')); // still one entry
    EXPECT_FALSE(state().holdsKey());

    // Whatever asks again, nothing more is written and the exit is not repeated.
    app->_performGracefulShutdown();
    window->window()->close();
    app->_handleTerminationSignal("SIGTERM");
    runQueued();
    clock.advance(10 * DiaryManagerApp::kExitDelayAfterCloseMs);
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_EQ(storedTitleCipher(), afterClose);
    EXPECT_EQ(SettingsService::getSettings().windowWidth, 1111);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Closing while the open entry cannot be stored used to end the process and lose the text.
// Now the window asks, keeps everything when told to, and closes only when told that.
TEST_F(ShellTest, closeWhileTheEntryCannotBeStored_asksAndKeepsTheTextUnlessToldToClose) {
    start();
    unlockedDiary();
    state().updateCurrentEntryTitle("Not stored yet");
    setWritesFail(diaryFile(), true);

    desktop.confirmAnswers << false;
    window->window()->close();
    // The request arrives on the next turn of the event loop; the failure shows it was handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 5000));
    EXPECT_TRUE(state().holdsKey()) << "no shutdown ran";
    ASSERT_TRUE(state().currentEntry());
    EXPECT_EQ(state().currentEntry()->title(), "Not stored yet");
    EXPECT_TRUE(exitCodes.isEmpty());

    desktop.confirmAnswers << true;
    window->window()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exitCodes.isEmpty(); }, 5000));
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_FALSE(state().holdsKey());
}

TEST_F(ShellTest, terminationSignals_runOneShutdown_andARepeatSkips) {
    start();
    ASSERT_TRUE(waitForRoute(Route::Setup));
    SignalWatcher watcher;
    ASSERT_TRUE(watcher.watch(SIGINT));
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, app.get(),
                     &DiaryManagerApp::_handleTerminationSignal);
    LogCapture log;

    std::raise(SIGINT);
    std::raise(SIGINT);
    // Both signals are read before the exit is due.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return log.lines().count(
                       "Signal SIGINT received but handler already running; skipping.") == 1;
        },
        2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exitCodes.isEmpty(); }, 2000));

    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_EQ(
        log.lines().count("Termination signal received: SIGINT. Performing graceful shutdown..."),
        1);
    EXPECT_EQ(log.lines().count("Signal SIGINT received but handler already running; skipping."),
              1);
    const QSize size = *window->size();
    EXPECT_EQ(SettingsService::getSettings().windowWidth, size.width());
    EXPECT_EQ(SettingsService::getSettings().windowHeight, size.height());
}

TEST_F(ShellTest, languageSetting_drivesTitleLocaleAndQtTexts) {
    start();
    ASSERT_TRUE(waitForRoute(Route::Setup));
    const auto setLanguage = [&](std::optional<QString> code) {
        state().updateSettings(state().settings().copyWith({.languageCode = code}));
        runQueued();
    };
    const QString qtCancel = [] {
        return QCoreApplication::translate("QPlatformTheme", "Cancel");
    }();
    ASSERT_EQ(qtCancel, "Cancel");
    const bool haveQtTranslations =
        QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm");

    struct Row {
        std::optional<QString> code;
        QString title;
        QLocale::Language locale;
    };
    const QList<Row> rows = {
        {"ja", "日記", QLocale::Japanese},
        {"ko", "일기", QLocale::Korean},
        {"zh", "日记", QLocale::Chinese},
        {"fr", "Pennory - 일기", QLocale::French}, // no texts of its own: English ones
        {"en", "Pennory - 일기", QLocale::English},
    };
    QStringList cancelTexts;
    for (const Row &row : rows) {
        setLanguage(row.code);
        EXPECT_EQ(window->title(), row.title) << row.code->toStdString();
        EXPECT_EQ(QLocale().language(), row.locale) << row.code->toStdString();
        cancelTexts << QCoreApplication::translate("QPlatformTheme", "Cancel");
    }
    if (haveQtTranslations) {
        // Japanese, Korean and Chinese each have their own; English is Qt's own text.
        EXPECT_NE(cancelTexts[0], "Cancel");
        EXPECT_NE(cancelTexts[1], cancelTexts[0]);
        EXPECT_NE(cancelTexts[2], cancelTexts[1]);
        EXPECT_EQ(cancelTexts[4], "Cancel");
    }
}

TEST_F(ShellTest, errorsFromTheState_areShownOverTheWindow) {
    start();
    ASSERT_TRUE(waitForRoute(Route::Setup));
    state().reportError("Setup failed: disk full");
    emit state().saveFailed("database is locked");
    EXPECT_EQ(errors, (QStringList{"Setup failed: disk full",
                                   "Could not save the entry: database is locked"}));
}

namespace {

// Closing the window during setup's key work used to exit before the key was stored: the
// settings named a folder, no password opened it, and every password was "incorrect".
TEST_F(ShellTest, closeDuringSetupsKeyWork_storesTheKeyBeforeTheProcessEnds) {
    start();
    ASSERT_TRUE(waitForRoute(Route::Setup));
    auto *screen = router().currentScreen();
    QTest::keyClicks(findNamed<QLineEdit>(screen, "passwordField"), "secret1");
    QTest::keyClicks(findNamed<QLineEdit>(screen, "confirmField"), "secret1");
    QTest::mouseClick(findNamed<QPushButton>(screen, "completeSetupButton"), Qt::LeftButton);
    // The folder is looked into first, on a worker; then the settings are stored and the key
    // work starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().hasPassword(); }, 5000));
    window->window()->close(); // at once, while the key is being derived
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exitCodes.isEmpty(); }, 5000));

    const auto secrets = PasswordVault::readSecrets();
    EXPECT_TRUE(secrets.passwordRecord.has_value());
    EXPECT_TRUE(secrets.wrappedKey.has_value());
    EXPECT_FALSE(SettingsService::isFirstRun());
    EXPECT_TRUE(state().isSetUp());
    EXPECT_TRUE(QTest::qWaitFor([] { return !SetupScreen::isSetupRunning(); }, 5000));
}

} // namespace
