/*
 * Drives a PasswordScreen with key and mouse events over a diary that is already set up, and reads
 * the result from its named widgets and from the AppState behind it. The fixture builds that state
 * before each test, and a test calls open() before it looks up a widget. A password check ends
 * only while the event loop runs, so the tests start it, see the busy state at once, and wait for
 * the unlock button to come back before they read the outcome. Two tests overwrite the diary file
 * on disk to see how the screen tells damage from a wrong password.
 */
#include "screens/PasswordScreen.h"
#include "app/UiContext.h"
#include "crypto/PasswordVault.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryStore.h"
#include "support/Await.h"
#include "support/StoredDiary.h"
#include "support/TestEnv.h"

#include "support/WidgetTest.h"
#include "ui/FakeDesktop.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QString kPassword = QStringLiteral("secret1");

// Holds the state, the fake desktop and the screen that refers to both. TearDown takes them apart
// in a fixed order, and the member order gives the same one if it is ever left out.
class PasswordScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        closeRawDiary();
        // A finished setup: settings with a data directory, the password and its key.
        state = std::make_unique<AppState>(testEnvironment());
        // Settings are loaded first because the update below copies them and replaces only the
        // data directory. The directory is in place before the password is set, and it is the one
        // where later tests overwrite diary.db.
        state->loadSettingsEarly();
        state->updateSettings(
            state->settings().copyWith({.dataDirectory = TestEnv::root() + "/diary"}));
        await(state->setPassword(kPassword));
        SettingsService::setFirstRunComplete();
        state->initialize();
    }
    void TearDown() override {
        // A check still running would finish into a state that is gone.
        if (screen) {
            // EXPECT and not ASSERT: an ASSERT that failed would return from here and skip the
            // resets and the close below.
            EXPECT_TRUE(waitUntilIdle());
        }
        // The screen was given a reference to the state, so it has to go first.
        screen.reset();
        state.reset();
        closeRawDiary();
    }

    // The leading :: is needed, since this member hides the free function of the same name and a
    // plain call would look only here.
    void setLanguage(const QString &code) { ::setLanguage(*state, code); }

    // Can be called again within a test. The new screen is built before the old one is destroyed,
    // and widget pointers fetched from the old one dangle afterwards. Whatever the screen should
    // pick up at its start, such as the language or the asset folder, has to be set before the
    // call.
    PasswordScreen &open(int width = 800) {
        screen = std::make_unique<PasswordScreen>(*state, desktop);
        screen->resize(width, 600);
        screen->show();
        return *screen;
    }

    template <typename T> T *find(const char *name) { return findNamed<T>(screen.get(), name); }
    QLineEdit *field() { return find<QLineEdit>("passwordField"); }
    QPushButton *unlockButton() { return find<QPushButton>("unlockButton"); }
    QWidget *errorBox() { return find<QWidget>("errorBox"); }
    // A hidden label reads as an empty string, so text left over in it does not count as a
    // message.
    QString validationMessage() {
        auto *label = find<QLabel>("passwordFieldError");
        return label->isHidden() ? QString() : label->text();
    }
    // The unlock button is disabled for as long as a check runs, and already so when the click or
    // key press returns. Called right after one, this cannot mistake "not started yet" for
    // "finished"; with no check under way it returns true at once. The limit is 60000 ms because
    // deriving the key takes time.
    bool waitUntilIdle() {
        return QTest::qWaitFor([this] { return unlockButton()->isEnabled(); }, 60000);
    }

    // Members are destroyed in reverse order, so the screen goes before the state and the desktop
    // it uses.
    FakeDesktop desktop;
    std::unique_ptr<AppState> state;
    std::unique_ptr<PasswordScreen> screen;
};

TEST_F(PasswordScreenTest, emptyFieldAsksForThePasswordAndChecksNothing) {
    open();
    // Attached after open(), so that signals sent while the screen is being built are not counted.
    QSignalSpy changed(state.get(), &AppState::changed);
    QTest::mouseClick(unlockButton(), Qt::LeftButton);
    EXPECT_EQ(validationMessage(), "Please enter your password");
    EXPECT_TRUE(unlockButton()->isEnabled()) << "no check started";
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_TRUE(unlockButton()->isEnabled());
    // A check would run on the thread pool and answer through the event loop.
    QThreadPool::globalInstance()->waitForDone();
    // Delivers what a finished check would have posted; without this the count below would be 0
    // even if one had run.
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(state->isAuthenticated());
    EXPECT_TRUE(errorBox()->isHidden());

    QTest::keyClicks(field(), "s");
    EXPECT_EQ(validationMessage(), "Please enter your password")
        << "it stays until the next unlock";
}

TEST_F(PasswordScreenTest, wrongPasswordThenTheRightOne) {
    // Locking first lets both flags be followed: a wrong password has to leave isLocked() true,
    // and the right one has to clear it.
    state->lockApp();
    open();
    QTest::keyClicks(field(), "wrong-one");
    QTest::mouseClick(unlockButton(), Qt::LeftButton);
    EXPECT_FALSE(unlockButton()->isEnabled()) << "busy while the key is derived";
    EXPECT_TRUE(find<QWidget>("unlockSpinner")->isVisible());
    ASSERT_TRUE(waitUntilIdle());

    EXPECT_FALSE(errorBox()->isHidden());
    EXPECT_EQ(find<QLabel>("errorMessage")->text(), "Incorrect password. Please try again.");
    // The retry below relies on this too: left in place, the old text would turn the next attempt
    // into "wrong-onesecret1".
    EXPECT_TRUE(field()->text().isEmpty())
        << "the field lets go of the password once the key work has it";
    EXPECT_EQ(unlockButton()->text(), "Unlock");
    EXPECT_FALSE(find<QWidget>("unlockSpinner")->isVisible());
    EXPECT_FALSE(state->isAuthenticated());
    EXPECT_TRUE(state->isLocked());

    QTest::keyClicks(field(), kPassword);
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_TRUE(errorBox()->isHidden()) << "the old message goes while the new check runs";
    EXPECT_FALSE(unlockButton()->isEnabled());
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return state->isAuthenticated() && !state->isLocked(); }, 60000));
    EXPECT_TRUE(waitUntilIdle());
    EXPECT_TRUE(errorBox()->isHidden());
}

TEST_F(PasswordScreenTest, fieldHidesCharactersUntilTheEyeShowsThem) {
    open();
    // Qt reports a focus widget only while one of the program's windows is active.
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    EXPECT_EQ(QApplication::focusWidget(), field()) << "the field takes the focus when shown";

    auto *eye = find<QAction>("passwordFieldVisibility");
    EXPECT_EQ(field()->echoMode(), QLineEdit::Password);
    eye->trigger();
    EXPECT_EQ(field()->echoMode(), QLineEdit::Normal);
    eye->trigger();
    EXPECT_EQ(field()->echoMode(), QLineEdit::Password);
}

TEST_F(PasswordScreenTest, versionNotesAndLogo) {
    // The compiled-in assets: both notes and the logo.
    open();
    EXPECT_FALSE(find<QLabel>("versionNoteEn")->text().isEmpty());
    EXPECT_FALSE(find<QLabel>("versionNoteKo")->text().isEmpty());
    EXPECT_FALSE(find<QLabel>("versionNoteEn")->text().front().isSpace());
    EXPECT_FALSE(find<QWidget>("versionNotes")->isHidden());
    EXPECT_FALSE(find<QLabel>("logo")->pixmap().isNull());
    EXPECT_EQ(find<QLabel>("logo")->size(), QSize(80, 80));

    // A folder of assets without the logo and with some of the notes.
    struct Case {
        std::optional<QByteArray> en, ko;
        QString shownEn, shownKo;
    };
    // A missing value means the file is not written at all. Surrounding white space is dropped, so
    // "  Release one\n" shows as "Release one", and " \n\t" counts as no note: in the third case
    // the whole notes area is hidden, just as with no files.
    const Case cases[] = {
        {"  Release one\n", "\n첫 출시  \n", "Release one", "첫 출시"},
        {std::nullopt, "첫 출시", {}, "첫 출시"},
        {" \n\t", std::nullopt, {}, {}},
        {std::nullopt, std::nullopt, {}, {}},
    };
    for (const Case &c : cases) {
        QTemporaryDir assets;
        for (const auto &[name, content] :
             {std::pair{"VERSION.en.txt", c.en}, std::pair{"VERSION.ko.txt", c.ko}}) {
            if (!content)
                continue;
            // Declared inside the loop so that its destructor closes the file and its content is
            // on disk before open() below.
            QFile file(assets.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*content);
        }
        desktop.useAssetFolder(assets.path());
        open();
        auto *en = find<QLabel>("versionNoteEn");
        auto *ko = find<QLabel>("versionNoteKo");
        EXPECT_EQ(en->isHidden() ? QString() : en->text(), c.shownEn);
        EXPECT_EQ(ko->isHidden() ? QString() : ko->text(), c.shownKo);
        EXPECT_EQ(find<QWidget>("versionNotes")->isHidden(),
                  c.shownEn.isEmpty() && c.shownKo.isEmpty());
        EXPECT_TRUE(find<QLabel>("logo")->pixmap().isNull());
        EXPECT_EQ(find<QLabel>("logo")->size(), QSize(80, 80)) << "the place stays";
    }
}

TEST_F(PasswordScreenTest, cardIsHalfTheWindowWidth) {
    // The odd width pins the rounding: 1281 / 2 is 640 in whole numbers, beside 400 and 500 for
    // the others.
    for (const int width : {800, 1000, 1281}) {
        open(width);
        auto *card = find<QFrame>("passwordCard");
        EXPECT_TRUE(QTest::qWaitFor([&] { return card->width() == width / 2; }))
            << width << " -> " << card->width();
        EXPECT_GE(card->x(), 0);
    }
}

TEST_F(PasswordScreenTest, titleAndTextsFollowTheLanguage) {
    struct Case {
        QString language, title, button;
    };
    const Case cases[] = {
        {"en", "Pennory - 일기", "Unlock"},
        {"ko", "일기", "잠금 해제"},
        {"ja", "日記", "ロック解除"},
        {"zh", "日记", "解锁"},
    };
    for (const Case &c : cases) {
        setLanguage(c.language);
        open();
        EXPECT_EQ(find<QLabel>("titleLabel")->text(), c.title);
        EXPECT_EQ(unlockButton()->text(), c.button);
    }
    // A change while the screen is shown.
    setLanguage("ja");
    // The label is looked up anew on each try, so it does not matter whether the screen updates it
    // or replaces it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return find<QLabel>("titleLabel")->text() == "日記"; }));
    EXPECT_EQ(find<QLabel>("promptLabel")->text(),
              "日記にアクセスするにはパスワードを入力してください");
}

} // namespace

namespace {

// A diary that cannot be opened is not a wrong password: the screen used to say "Incorrect
// password" for every failure, which pushes people into deleting files.
TEST_F(PasswordScreenTest, aDiaryThatCannotBeOpenedSaysWhyWithTheErrorPrefix) {
    closeRawDiary();
    QFile db(TestEnv::root() + "/diary/diary.db");
    ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write(QByteArray(4096, 'x'));
    db.close();
    open();
    // The password is the right one, so the failure can come only from the overwritten file.
    QTest::keyClicks(field(), kPassword);
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    const QString message = find<QLabel>("errorMessage")->text();
    EXPECT_TRUE(message.startsWith("Error verifying password: Could not open the diary: "))
        << message.toStdString();
    EXPECT_FALSE(state->isAuthenticated());
}

// A diary.db that does not open at all: the newest sound copy of it is offered under the error,
// and once it is back in place the password opens it.
TEST_F(PasswordScreenTest, aDiaryThatDoesNotOpenOffersItsLatestSoundBackup) {
    state->loadEntryForDate(QDate(2025, 1, 6).startOfDay());
    state->updateCurrentEntryTitle("kept in the copy");
    state->updateCurrentEntryContent(R"([{"insert":"written\n"}])");
    state->saveCurrentEntry();
    // The copy has to be complete before diary.db is overwritten below, as it is then the only
    // place that still holds the entry.
    const QString copy = await(state->backUpNow(state->backupFolder()));
    state->waitForBackup();
    state->lockApp();
    closeRawDiary();
    QFile db(TestEnv::root() + "/diary/diary.db");
    ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write(QByteArray(4096, 'x'));
    db.close();

    open();
    auto *offer = find<QWidget>("restoreOffer");
    EXPECT_TRUE(offer->isHidden()) << "nothing offered before anything failed";
    QTest::keyClicks(field(), kPassword);
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    // Waited for separately, so the offer may appear later than the moment the button is enabled
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return offer->isVisible(); }));
    EXPECT_TRUE(find<QLabel>("errorMessage")->text().startsWith("Error verifying password: "));
    // Taken from the state's clock and not the system's, so the expected day follows whatever time
    // the test environment sets.
    const QString dayText = Ui::l10n(*state).backupDay(state->clock().now().date());
    EXPECT_EQ(find<QLabel>("restoreOfferText")->text(),
              "A sound backup of the diary from " + dayText +
                  " is there, with 1 entry. Restoring it keeps the damaged file beside it.");

    // The answer is queued before the click, because the question has already been asked when the
    // click returns.
    desktop.confirmAnswers << true;
    QTest::mouseClick(find<QPushButton>("restoreOfferButton"), Qt::LeftButton);
    ASSERT_EQ(desktop.questions.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return offer->isHidden(); }));
    EXPECT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('|').toStdString();
    // The label that held the error now carries the good news, so this text also shows that the
    // old message is gone.
    EXPECT_EQ(find<QLabel>("errorMessage")->text(),
              "The backup of " + dayText +
                  " is now the diary. Enter the password it was made with to open it.");

    QTest::keyClicks(field(), kPassword);
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return state->isAuthenticated(); }, 60000));
    ASSERT_EQ(state->entries().size(), 1);
    EXPECT_EQ(state->entries()[0].title(), "kept in the copy");
    // Restoring must leave the backup itself where it was.
    EXPECT_TRUE(QFileInfo::exists(copy));
}

TEST_F(PasswordScreenTest, keyboardStartsInTheFieldAndEnterOnTheButtonUnlocks) {
    open();
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    EXPECT_EQ(QApplication::focusWidget(), field());
    QTest::keyClicks(field(), kPassword);
    QTest::keyClick(field(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), unlockButton()) << "no invisible stop in between";
    // Sent to the button and not to the field, so the field's own handling of Return plays no
    // part.
    QTest::keyClick(unlockButton(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return state->isAuthenticated(); }, 60000));
    EXPECT_TRUE(waitUntilIdle());
}

} // namespace
