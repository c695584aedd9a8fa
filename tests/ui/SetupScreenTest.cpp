/*
 * Drives the setup screen with real widget events against a fake desktop, then checks the three
 * places where a run leaves its mark: the stored preferences, the AppState and the list of error
 * dialogs. The fixture makes a fresh state for each test. A test then calls open(), fills the
 * fields, presses the button and waits on the static isSetupRunning() flag before it reads what
 * was stored. Widgets are found by object name in the current screen, so open() has to come before
 * any lookup. Answers for the folder chooser are queued on the desktop before the browse button is
 * pressed.
 */
#include "screens/SetupScreen.h"
#include "app/Dialogs.h"
#include "crypto/PasswordVault.h"
#include "platform/DirectoryChooser.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryStore.h"
#include "support/Await.h"
#include "support/StoredDiary.h"
#include "support/TestEnv.h"
#include "ui/FakeDesktop.h"
#include "widgets/SwitchRow.h"

#include "support/WidgetTest.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// An upper bound only: qWaitFor returns as soon as its condition holds, so a passing test never
// sits out the full minute.
constexpr int kRunTimeoutMs = 60000;

class SetupScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        closeRawDiary();
        // The state has loaded its settings before a test body starts. A test that needs it to
        // start from other preferences has to change them, reset the store and build the state
        // again.
        state = std::make_unique<AppState>(testEnvironment());
        state->loadSettingsEarly();
    }
    void TearDown() override {
        // A run still going would outlive the state it belongs to.
        EXPECT_TRUE(QTest::qWaitFor([] { return !SetupScreen::isSetupRunning(); }, kRunTimeoutMs));
        // The screen was built on a reference to *state, so it has to go first.
        screen.reset();
        state.reset();
        closeRawDiary();
    }

    // The leading :: is needed: inside the class this member hides the free function of the same
    // name, and a plain call would find only the one-argument version.
    void setLanguage(const QString &code) { ::setLanguage(*state, code); }

    // Replaces any earlier screen. The new one is fully built before the assignment destroys the
    // old one, so two exist for a moment, and widget pointers taken from the old screen are dead
    // afterwards.
    SetupScreen &open() {
        screen = std::make_unique<SetupScreen>(*state, desktop);
        screen->resize(800, 600);
        screen->show();
        return *screen;
    }

    template <typename T> T *find(const char *name) { return findNamed<T>(screen.get(), name); }

    // Sends one key event per character and adds to what the field already holds; clear the field
    // first when its text is to be replaced.
    void type(const char *field, const QString &text) {
        QTest::keyClicks(find<QLineEdit>(field), text);
    }
    void pressComplete() {
        QTest::mouseClick(find<QPushButton>("completeSetupButton"), Qt::LeftButton);
    }
    // Returns at once when no run is going, so it also suits presses that validation turned down.
    // A failed ASSERT leaves only this helper: after a timeout the calling test goes on with its
    // next line.
    void waitForRun() {
        ASSERT_TRUE(QTest::qWaitFor([] { return !SetupScreen::isSetupRunning(); }, kRunTimeoutMs));
    }

    // The message under a field, empty when none is shown.
    QString messageUnder(const char *field) {
        // The label's name is the field's name plus "Error": "passwordField" gives
        // "passwordFieldError". The joined QByteArray lives until the end of the full expression,
        // so its constData() stays valid during the lookup. isHidden() looks at the label's own
        // flag, not at whether its parents are on screen.
        auto *label = find<QLabel>((QByteArray(field) + "Error").constData());
        return label && !label->isHidden() ? label->text() : QString();
    }

    // Reads the store and not the state, so it shows what was really written. A missing entry or
    // text that does not parse gives an empty object, in which each value() is undefined.
    static QJsonObject storedSettings() {
        const auto text = PreferencesStore::instance().getString(SettingsService::kSettingsKey);
        return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
    }

    // Declared before the state and the screen so that it is destroyed after them; the screen
    // holds on to it by reference.
    FakeDesktop desktop;
    // An alias, not a copy: clearing it empties the desktop's own list. It has to be declared
    // after desktop, which it binds to.
    QStringList &dialogs = desktop.errors; // the error dialogs shown
    std::unique_ptr<AppState> state;
    std::unique_ptr<SetupScreen> screen;
};

// --- Validation --------------------------------------------------------------------------------

struct ValidationCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters and digits, as GoogleTest requires.
    const char *name;
    QString password;
    QString confirmation;
    QString passwordMessage;
    QString confirmationMessage;
    // The one error box expected, or empty for none. The whole table leaves it empty, which pins
    // down that validation messages appear under the fields and open no box.
    QString dialog;
    bool completes;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ValidationCase &c, std::ostream *os) {
    *os << c.name;
}

class SetupValidationTest : public SetupScreenTest,
                            public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(SetupValidationTest, messagesAndOutcome) {
    const ValidationCase &c = GetParam();
    open();
    // insert() puts the text in as a whole. Key clicks would go in one UTF-16 unit at a time and
    // split each emoji into its two surrogates.
    find<QLineEdit>("passwordField")->insert(c.password);
    find<QLineEdit>("confirmField")->insert(c.confirmation);
    pressComplete();

    // Read straight after the click with no wait, so validation has to put its messages up within
    // the click itself.
    EXPECT_EQ(messageUnder("passwordField"), c.passwordMessage);
    EXPECT_EQ(messageUnder("confirmField"), c.confirmationMessage);
    EXPECT_EQ(dialogs, c.dialog.isEmpty() ? QStringList() : QStringList{c.dialog});
    waitForRun();
    // The password, the stored settings and the first-run flag must all agree with the one
    // expected outcome: a rejected press leaves no trace in any of them.
    EXPECT_EQ(state->hasPassword(), c.completes);
    EXPECT_EQ(PreferencesStore::instance().contains(SettingsService::kSettingsKey), c.completes);
    EXPECT_EQ(SettingsService::isFirstRun(), !c.completes);
    if (c.completes) {
        EXPECT_TRUE(await(state->verifyPassword(c.password))) << "the password as typed unlocks";
    }
}

// The English texts. They match only while the state's language is English; the language test
// below compares with its own Korean strings.
const QString kEmpty = QStringLiteral("Please enter a password");
const QString kShort = QStringLiteral("Password must be at least 6 characters");
const QString kNoConfirmation = QStringLiteral("Please confirm your password");
const QString kMismatch = QStringLiteral("Passwords do not match");

// The cases mark the edges of the rules. Five units fail and six pass, and nothing is trimmed: "
// abcde" is 1 + 5 = 6 and passes, while "abcdef " differs from "abcdef" and is a mismatch. An
// emoji takes two units, so three of them make 6. Both fields can carry a message at once when
// both are empty, but a short password keeps the mismatch quiet: "abc" against "abd" reports only
// the length.
INSTANTIATE_TEST_SUITE_P(
    SetupScreen, SetupValidationTest,
    ::testing::Values(
        ValidationCase{"bothEmpty", "", "", kEmpty, kNoConfirmation, {}, false},
        ValidationCase{"fiveCharacters", "abcde", "abcde", kShort, {}, {}, false},
        // Length counts UTF-16 units: two emoji and a letter are five.
        ValidationCase{"fiveUtf16Units", "😀😀a", "😀😀a", kShort, {}, {}, false},
        ValidationCase{"sixCharacters", "abcdef", "abcdef", {}, {}, {}, true},
        ValidationCase{"threeEmojiAreSixUnits", "😀😀😀", "😀😀😀", {}, {}, {}, true},
        ValidationCase{"leadingSpaceCounts", " abcde", " abcde", {}, {}, {}, true},
        ValidationCase{"emptyConfirmation", "abcdef", "", {}, kNoConfirmation, {}, false},
        ValidationCase{"shortAndDifferent", "abc", "abd", kShort, {}, {}, false},
        // Under the confirmation, as the other messages: it used to be an error box.
        ValidationCase{"differentCase", "abcdef", "abcdeF", {}, kMismatch, {}, false},
        ValidationCase{"trailingSpace", "abcdef", "abcdef ", {}, kMismatch, {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Data directory ----------------------------------------------------------------------------

TEST_F(SetupScreenTest, dataDirectoryStartsAsTheDocumentsFolderItself) {
    open();
    // Both sides are cleaned so that a trailing or doubled separator makes no difference.
    EXPECT_EQ(QDir::cleanPath(find<QLineEdit>("dataDirectoryField")->text()),
              QDir::cleanPath(TestEnv::documentsDir()));
    EXPECT_TRUE(find<QLineEdit>("dataDirectoryField")->isReadOnly());
}

TEST_F(SetupScreenTest, chooserAnswers) {
    open();
    auto *field = find<QLineEdit>("dataDirectoryField");
    auto *chooser = screen->findChild<DirectoryChooser *>();
    ASSERT_NE(chooser, nullptr);
    const QString documents = field->text();

    struct Case {
        DirectoryChooser::Answer answer;
        QString shown;
        QStringList dialogs;
    };
    // The order matters, since all cases run on one screen. The first cancel leaves the documents
    // folder in the field; the last one comes after "/srv/diaries" was chosen and must leave that,
    // so cancelling keeps the current folder and does not go back to the first.
    const Case cases[] = {
        {DirectoryChooser::Answer::cancelled(), documents, {}},
        {DirectoryChooser::Answer::failed("the disk went away"),
         documents,
         {"Error selecting directory: the disk went away"}},
        {DirectoryChooser::Answer::chosen("/srv/diaries"), "/srv/diaries", {}},
        {DirectoryChooser::Answer::cancelled(), "/srv/diaries", {}},
    };
    for (const Case &c : cases) {
        dialogs.clear();
        // New spies on each turn start from zero, so the sum below reaches 1 whichever of the
        // three ways the answer goes.
        QSignalSpy chosen(chooser, &DirectoryChooser::chosen);
        QSignalSpy cancelled(chooser, &DirectoryChooser::cancelled);
        QSignalSpy failed(chooser, &DirectoryChooser::failed);
        desktop.folderAnswers << c.answer;
        QTest::mouseClick(find<QPushButton>("browseButton"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return chosen.count() + cancelled.count() + failed.count() == 1; }));
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(dialogs, c.dialogs);
    }
}

// --- Preferences -------------------------------------------------------------------------------

TEST_F(SetupScreenTest, appLockOffHidesTheTimeoutButKeepsItsValue) {
    open();
    auto *row = find<QWidget>("lockTimeoutRow");
    // Set before the switch is turned off, while the row still shows. App lock starts switched on,
    // so a single click turns it off.
    find<QSlider>("lockTimeoutSlider")->setValue(42);
    QTest::mouseClick(find<ToggleSwitch>("appLockSwitch"), Qt::LeftButton);
    EXPECT_TRUE(row->isHidden());

    type("passwordField", "secret1");
    type("confirmField", "secret1");
    pressComplete();
    waitForRun();
    const QJsonObject stored = storedSettings();
    EXPECT_EQ(stored.value("isAppLockEnabled"), QJsonValue(false));
    EXPECT_EQ(stored.value("lockTimeoutMinutes"), QJsonValue(42));

    // The screen is still there after the run because nothing in the test routes away from it.
    // Switching the lock on again must bring back 42, which shows that hiding the row did not
    // reset the slider.
    QTest::mouseClick(find<ToggleSwitch>("appLockSwitch"), Qt::LeftButton);
    EXPECT_FALSE(row->isHidden());
    EXPECT_EQ(find<QLabel>("lockTimeoutLabel")->text(), "42 minutes");
}

TEST_F(SetupScreenTest, timeoutTexts) {
    struct Case {
        QString language;
        int minutes;
        QString text;
        QString whileDragging;
    };
    // Zero means no automatic lock and has its own wording. In English 1 and 2 differ to catch the
    // plural, and the bubble uses a shorter text than the label. The Japanese and Chinese rows
    // expect the same text in both places.
    const Case cases[] = {
        {"en", 0, "Never (manual lock only)", "Never"},
        {"en", 1, "1 minute", "1 min"},
        {"en", 2, "2 minutes", "2 min"},
        {"en", 60, "60 minutes", "60 min"},
        {"ja", 1, "1分", "1分"},
        {"ko", 0, "안 함 (수동 잠금만)", "안 함"},
        {"zh", 1, "1 分钟", "1 分钟"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.language + " " + QString::number(c.minutes)).toStdString());
        // Set before open(), so the screen is built in this language. Changing it under a screen
        // already shown is tested separately.
        setLanguage(c.language);
        open();
        auto *slider = find<QSlider>("lockTimeoutSlider");
        auto *bubble = find<QLabel>("lockTimeoutBubble");
        EXPECT_EQ(slider->value(), 15) << "a new diary locks after 15 minutes";
        // Stands in for a mouse drag: the bubble shows only while the slider is held down, so the
        // value has to change between the two setSliderDown() calls.
        slider->setSliderDown(true);
        slider->setValue(c.minutes);
        EXPECT_EQ(find<QLabel>("lockTimeoutLabel")->text(), c.text);
        EXPECT_TRUE(bubble->isVisible());
        EXPECT_EQ(bubble->text(), c.whileDragging);
        slider->setSliderDown(false);
        EXPECT_FALSE(bubble->isVisible());
    }
}

TEST_F(SetupScreenTest, followsALanguageChangeWhileShown) {
    open();
    pressComplete(); // leaves both messages under the fields
    ASSERT_EQ(messageUnder("passwordField"), kEmpty);

    setLanguage("ko");
    // The new texts may arrive after setLanguage() has returned, so the heading is polled. Once it
    // has changed, the button and both messages must have changed as well, without another press.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return find<QLabel>("setupHeading")->text() == "일기 설정"; }));
    EXPECT_EQ(find<QPushButton>("completeSetupButton")->text(), "설정 완료");
    EXPECT_EQ(messageUnder("passwordField"), "비밀번호를 입력하세요");
    EXPECT_EQ(messageUnder("confirmField"), "비밀번호 확인을 입력하세요");
}

// --- The first-run steps -----------------------------------------------------------------------

TEST_F(SetupScreenTest, completeRunStoresEverythingOnce) {
    open();
    type("passwordField", "secret1");
    type("confirmField", "secret1");
    QTest::mouseClick(find<ToggleSwitch>("darkThemeSwitch"), Qt::LeftButton);
    QSignalSpy changed(state.get(), &AppState::changed);
    QSignalSpy reported(state.get(), &AppState::errorReported);

    pressComplete();
    ASSERT_TRUE(SetupScreen::isSetupRunning())
        << "the folder check and key work run in the background";
    // The folder's diary is looked into on a worker first; the settings are announced then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 1; }, kRunTimeoutMs));
    // A run may announce more than one change, so the count so far is kept and compared instead of
    // a fixed number.
    const int changesOfFirstRun = changed.count();
    pressComplete();
    EXPECT_EQ(changed.count(), changesOfFirstRun) << "a second press during the run does nothing";
    waitForRun();

    const QJsonObject stored = storedSettings();
    EXPECT_EQ(QDir::cleanPath(stored.value("dataDirectory").toString()),
              QDir::cleanPath(TestEnv::documentsDir()));
    EXPECT_EQ(stored.value("isDarkTheme"), QJsonValue(true));
    EXPECT_EQ(stored.value("isAppLockEnabled"), QJsonValue(true));
    EXPECT_EQ(stored.value("lockTimeoutMinutes"), QJsonValue(15));
    EXPECT_EQ(stored.value("version"), QJsonValue("1.0.0"));
    EXPECT_EQ(stored.value("createdBy"), QJsonValue("Korvent.app"));
    // The keys must be present with a JSON null. A key that is missing gives an undefined value,
    // for which isNull() is false, so leaving one out of the stored object would fail here.
    for (const char *absent : {"languageCode", "lastSelectedDate", "windowWidth", "windowHeight"})
        EXPECT_TRUE(stored.value(absent).isNull()) << absent;

    // Two separate records, told apart by their start: the password record begins with a dollar
    // sign, the wrapped master key does not. On failure only the first 12 characters are printed.
    const auto record = PreferencesStore::instance().getString(SettingsService::kPasswordKey);
    const auto wrapped = PreferencesStore::instance().getString(SettingsService::kMasterKeyKey);
    ASSERT_TRUE(record && wrapped);
    EXPECT_TRUE(record->startsWith("$argon2id$")) << record->left(12).toStdString();
    EXPECT_TRUE(wrapped->startsWith("argon2id$")) << wrapped->left(12).toStdString();
    EXPECT_FALSE(record->contains("secret1"));
    EXPECT_FALSE(SettingsService::isFirstRun());
    EXPECT_FALSE(state->isLoading());
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(reported.count(), 0);

    EXPECT_FALSE(await(state->verifyPassword("secret2")));
    EXPECT_TRUE(await(state->verifyPassword("secret1")));
}

TEST_F(SetupScreenTest, failureAfterTheScreenWasReplacedGoesToTheState) {
    // A password record without an open key: storing the new password must fail.
    PreferencesStore::instance().setString(SettingsService::kPasswordKey,
                                           "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA");
    open();
    type("passwordField", "secret1");
    type("confirmField", "secret1");
    QSignalSpy reported(state.get(), &AppState::errorReported);

    pressComplete();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->hasPassword(); }, kRunTimeoutMs));
    screen.reset(); // what the routing does once the settings are announced
    // With its screen gone, the run has to report through the state instead of a dialog.
    // at(0).at(0) is the first argument of the first signal, the message itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.count() == 1; }, kRunTimeoutMs));
    const QString message = reported.at(0).at(0).toString();
    EXPECT_TRUE(message.startsWith("Setup failed: ")) << message.toStdString();
    // Longer than the bare prefix, so some reason must follow it.
    EXPECT_GT(message.size(), QStringLiteral("Setup failed: ").size());
    EXPECT_TRUE(dialogs.isEmpty());
    // The flag is static and outlives the screen. If a failed run left it set, TearDown and later
    // tests would wait until they timed out.
    EXPECT_FALSE(SetupScreen::isSetupRunning());
    EXPECT_TRUE(SettingsService::isFirstRun()) << "no step after the failed one ran";
}

TEST_F(SetupScreenTest, failureWhileShownOpensTheDialogAndAllowsAnotherTry) {
    // The preferences cannot be written: where their folder should be is a file.
    QDir(TestEnv::root()).mkpath(".config");
    // Opening for writing creates an empty file at the path where a directory belongs, so nothing
    // can be stored below it. The parent folder has to exist first, hence the mkpath().
    QFile blocker(TestEnv::configDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Drops the store already in use, so that the next access starts over with the blocker in
    // place.
    PreferencesStore::resetInstance();
    open();
    type("passwordField", "secret1");
    type("confirmField", "secret1");
    QSignalSpy reported(state.get(), &AppState::errorReported);

    pressComplete();
    waitForRun();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.at(0).startsWith("Setup failed: ")) << dialogs.at(0).toStdString();
    // Nothing is typed again. Empty fields would stop this press at validation and open no dialog,
    // so the count of 2 also shows that a failed run leaves the passwords in the fields.
    pressComplete();
    waitForRun();
    EXPECT_EQ(dialogs.size(), 2) << "the screen is ready for another try";
    EXPECT_EQ(reported.count(), 0);
}

} // namespace

namespace {

// --- A store that cannot be used as it is ------------------------------------------------------

// Settings that name a folder but no key (a close or a failure during the key step) are not a
// diary: the setup screen comes back with that folder, so the person can finish.
TEST_F(SetupScreenTest, anUnfinishedSetupKeepsItsFolder) {
    const QString folder = TestEnv::root() + "/chosen";
    // Only the folder is replaced; the other settings are copied as they are. That alone must not
    // count as set up, as the next check shows.
    state->updateSettings(state->settings().copyWith({.dataDirectory = folder}));
    EXPECT_FALSE(state->isSetUp());
    open();
    EXPECT_EQ(find<QLineEdit>("dataDirectoryField")->text(), folder);
    type("passwordField", "secret1");
    type("confirmField", "secret1");
    pressComplete();
    waitForRun();
    EXPECT_TRUE(state->isSetUp());
    EXPECT_EQ(state->settings().dataDirectory, folder);
}

// After a damaged preferences file was moved aside, the screen says where it went, and it
// refuses to make a new key over the diary that the old key opens.
TEST_F(SetupScreenTest, aKeptPreferencesFileIsNamedAndItsDiaryIsNotOverwritten) {
    // A diary enciphered under a key whose preferences are now damaged.
    const QString folder = TestEnv::documentsDir();
    {
        // Scoped so that this state is gone before its preferences are overwritten below. The
        // password is set and verified before the entry is saved, so the folder really holds a
        // diary made under this key.
        AppState first;
        first.loadSettingsEarly();
        first.updateSettings(first.settings().copyWith({.dataDirectory = folder}));
        await(first.setPassword("first-key1"));
        ASSERT_TRUE(await(first.verifyPassword("first-key1")));
        first.updateCurrentEntryTitle("kept safe");
        first.saveCurrentEntry();
    }
    closeRawDiary();
    QFile prefs(TestEnv::preferencesPath());
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Cut off inside a string, so it cannot be parsed as JSON.
    prefs.write("{\"app_settings\": \"truncated");
    prefs.close();
    // The store must be dropped before the new state loads its settings, or the damaged file would
    // not be read afresh.
    PreferencesStore::resetInstance();
    state = std::make_unique<AppState>(testEnvironment());
    state->loadSettingsEarly();

    open();
    const QString kept = PreferencesStore::instance().damagedFileKeptAs();
    ASSERT_FALSE(kept.isEmpty());
    auto *notice = find<QLabel>("damagedPreferencesNotice");
    EXPECT_FALSE(notice->isHidden());
    EXPECT_TRUE(notice->text().contains(kept)) << notice->text().toStdString();

    type("passwordField", "another1");
    type("confirmField", "another1");
    pressComplete();
    waitForRun();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().startsWith("This folder holds a diary locked with another key."))
        << dialogs.first().toStdString();
    EXPECT_TRUE(dialogs.first().contains(kept));
    // The refusal has to come before anything is written: a new key stored here would not open the
    // diary in that folder.
    EXPECT_FALSE(PasswordVault::hasStoredSecrets());
    EXPECT_FALSE(state->hasPassword()) << "nothing was stored";

    // Another folder is fine.
    desktop.folderAnswers << DirectoryChooser::Answer::chosen(TestEnv::root() + "/fresh");
    QTest::mouseClick(find<QPushButton>("browseButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find<QLineEdit>("dataDirectoryField")->text().endsWith("/fresh"); }));
    // The passwords typed before the refusal are still in the fields, so a new folder is all this
    // second press needs. The dialog count staying at 1 shows that it raised no further error.
    pressComplete();
    waitForRun();
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(state->isSetUp());
}

// A folder whose diary.db carries its key (a copy brought to a new account) is offered to be
// opened with its password: a wrong one says so and stores nothing, the right one sets up and
// opens that diary. A folder without one offers nothing.
TEST_F(SetupScreenTest, aFolderWhoseDiaryCarriesItsKeyIsOfferedToBeOpened) {
    const QString folder = TestEnv::documentsDir();
    {
        AppState first(testEnvironment());
        first.loadSettingsEarly();
        first.updateSettings(first.settings().copyWith({.dataDirectory = folder}));
        await(first.setPassword("first-key1"));
        ASSERT_TRUE(await(first.verifyPassword("first-key1")));
        first.updateCurrentEntryTitle("brought along");
        first.saveCurrentEntry();
        // Ends the first session in full before the file is reused. Together with the deleted
        // preferences this leaves a folder that is offered for opening, where the diary in the
        // test above is refused.
        first.shutdown(std::nullopt);
    }
    closeRawDiary();
    // A new account: no preferences at all, only the diary file.
    ASSERT_TRUE(QFile::remove(TestEnv::preferencesPath()));
    PreferencesStore::resetInstance();
    state = std::make_unique<AppState>(testEnvironment());
    state->loadSettingsEarly();

    open();
    auto *panel = find<QWidget>("openDiaryPanel");
    // The folder is looked into in the background, so the panel appears some time after open()
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isHidden(); }));
    EXPECT_TRUE(find<QLabel>("openDiaryNotice")->text().contains("already holds a diary"));

    type("openDiaryPasswordField", "not-it-1");
    QTest::mouseClick(find<QPushButton>("openDiaryButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messageUnder("openDiaryPasswordField").isEmpty(); },
                                kRunTimeoutMs));
    EXPECT_EQ(messageUnder("openDiaryPasswordField"), "Incorrect password. Please try again.");
    EXPECT_FALSE(PasswordVault::hasStoredSecrets());
    EXPECT_FALSE(state->isSetUp());

    // Typing adds to the field, so the wrong password has to be removed first.
    find<QLineEdit>("openDiaryPasswordField")->clear();
    type("openDiaryPasswordField", "first-key1");
    // Return in the field must do the same as the button pressed for the first try.
    QTest::keyClick(find<QLineEdit>("openDiaryPasswordField"), Qt::Key_Return);
    // Opening an existing diary also signs in, so its entry can be read right away. The wait for
    // the run comes after, since signing in may happen before the run has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->isAuthenticated(); }, kRunTimeoutMs));
    waitForRun();
    EXPECT_TRUE(state->isSetUp());
    EXPECT_EQ(QDir::cleanPath(state->settings().dataDirectory), QDir::cleanPath(folder));
    ASSERT_EQ(state->entries().size(), 1);
    EXPECT_EQ(state->entries().first().title(), "brought along");
    EXPECT_TRUE(dialogs.isEmpty());

    desktop.folderAnswers << DirectoryChooser::Answer::chosen(TestEnv::root() + "/fresh");
    QTest::mouseClick(find<QPushButton>("browseButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find<QLineEdit>("dataDirectoryField")->text().endsWith("/fresh"); }));
    // Checked without a wait: by the time the field shows the new folder, the offer for the old
    // one must be gone.
    EXPECT_TRUE(panel->isHidden());
}

// --- Keyboard ----------------------------------------------------------------------------------

TEST_F(SetupScreenTest, keyboardStartsAtThePasswordAndHasNoInvisibleStops) {
    open();
    // focusWidget() gives null while no window of the application is active, so the window is
    // activated before focus is looked at.
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>("passwordField"));

    // Tab through the whole screen: every stop is a visible control of the form.
    QList<QWidget *> stops;
    // The focus is noted before each Tab, so the first stop is the password field. Twelve steps
    // must be enough to reach the complete button; raise the number if the form gains more
    // controls.
    for (int i = 0; i < 12; ++i) {
        stops << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget *stop : stops) {
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(qobject_cast<QAbstractScrollArea *>(stop), nullptr)
            << "a scroll area took a turn: " << stop->metaObject()->className();
        EXPECT_TRUE(stop->isVisible()) << stop->objectName().toStdString();
    }
    EXPECT_TRUE(stops.contains(find<QPushButton>("completeSetupButton")));
}

TEST_F(SetupScreenTest, enterActivatesTheFocusedButtonAndTogglesTheFocusedSwitch) {
    open();
    auto *dark = find<QAbstractButton>("darkThemeSwitch");
    dark->setFocus();
    // Return switches it on and Space switches it off again, so both keys are proved to toggle and
    // the theme ends where it began.
    QTest::keyClick(dark, Qt::Key_Return);
    EXPECT_TRUE(dark->isChecked());
    QTest::keyClick(dark, Qt::Key_Space);
    EXPECT_FALSE(dark->isChecked());

    desktop.folderAnswers << DirectoryChooser::Answer::chosen(TestEnv::root() + "/by-keyboard");
    auto *browse = find<QPushButton>("browseButton");
    browse->setFocus();
    // Key_Enter is the keypad key, distinct from Key_Return, and has to press the button as well.
    QTest::keyClick(browse, Qt::Key_Enter);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return find<QLineEdit>("dataDirectoryField")->text() == TestEnv::root() + "/by-keyboard";
    }));

    type("passwordField", "secret1");
    type("confirmField", "secret1");
    auto *complete = find<QPushButton>("completeSetupButton");
    complete->setFocus();
    QTest::keyClick(complete, Qt::Key_Return);
    EXPECT_TRUE(SetupScreen::isSetupRunning());
    // The key work starts once the folder has been looked into, on a worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->hasPassword(); }, kRunTimeoutMs));
    EXPECT_TRUE(find<QLineEdit>("passwordField")->text().isEmpty())
        << "the fields let go of the password once the key work has it";
    EXPECT_TRUE(find<QLineEdit>("confirmField")->text().isEmpty());
    waitForRun();
    EXPECT_TRUE(state->isSetUp());
}

} // namespace
