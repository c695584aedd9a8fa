/*
 * Drives the settings screen with clicks and key presses against an encrypted diary on disk, and
 * checks what the widgets show as well as what is stored. The fixture sets up a diary with a known
 * password; a test then shows the screen with open(), finds widgets by object name and queues the
 * answers a person would give on a fake desktop, which also collects errors, passing messages and
 * opened addresses. Answers must be queued before the click that asks for them. Redraws, password
 * checks and file work end later in the event loop, so most steps are followed by a wait before
 * anything is compared. Two tests near the end need no screen and check the choice and content of
 * the licence texts alone.
 */
#include "screens/SettingsScreen.h"
#include "BuildConfig.h"
#include "app/UiContext.h"
#include "crypto/DataEncryption.h"
#include "crypto/MasterKeyManager.h"
#include "platform/DirectoryChooser.h"
#include "screens/BackupsDialog.h"
#include "screens/ExportDialog.h"
#include "screens/ChangePasswordDialog.h"
#include "screens/LicenseText.h"
#include "screens/PasswordPrompt.h"
#include "screens/PasswordScreen.h"
#include "screens/SettingsAssets.h"
#include "services/SettingsService.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryStore.h"
#include "support/DiaryFixture.h"
#include "support/LogCapture.h"
#include "support/WidgetTest.h"
#include "ui/FakeDesktop.h"
#include "utils/VersionUtil.h"
#include "widgets/ElidedLabel.h"
#include "widgets/SettingsTile.h"
#include "widgets/SwitchRow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Seven characters, so it passes the minimum of six that the password dialog enforces.
const QString kPassword = QStringLiteral("secret1");

// Writes to the preferences file fail from now on, while what was read stays in memory.
void breakPreferencesWrites() {
    // A failed ASSERT in a helper leaves the helper only: the calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(QDir(TestEnv::configDir()).removeRecursively());
    // A plain file now stands where the directory was, so nothing can be created beneath that
    // path. Unlike a read-only mode, this also holds when the tests run as root.
    QFile blocker(TestEnv::configDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

void writeFile(const QString &path, const QByteArray &bytes) {
    // QFile does not create folders, so the missing parents are made first; an existing folder is
    // no error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes reach the disk when the file object goes out of scope, so a caller can read the
    // file back as soon as this returns.
    file.write(bytes);
}

// Owns the state and the screen built on it. The state exists from SetUp on, while the screen is
// null until a test calls open(), so the helpers that look up widgets may be used only after that.
class SettingsScreenTest : public DiaryFixture {
protected:
    void SetUp() override {
        DiaryFixture::SetUp();
        state = setUpDiary(kPassword);
    }
    void TearDown() override {
        // A test that stops early on a failed ASSERT may leave a password change running, so its
        // end is awaited before anything is destroyed. The screen is tested first because dialog()
        // dereferences it.
        if (screen && dialog()) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !dialog()->isBusy(); }, 60000));
        }
        // The screen was built on *state, so it goes first; the base fixture cleans up only when
        // both are gone.
        screen.reset();
        state.reset();
        DiaryFixture::TearDown();
    }

    // May be called again within a test. The new screen is built before the assignment destroys
    // the old one, and widget pointers taken from the old one must not be used afterwards.
    SettingsScreen &open() {
        screen = std::make_unique<SettingsScreen>(*state, desktop);
        // A set size keeps results that depend on the layout, such as where a long path is cut,
        // from varying with a platform's default window size.
        screen->resize(900, 700);
        screen->show();
        // An EXPECT rather than an ASSERT, because ASSERT returns without a value and so cannot
        // stand in a function that returns one.
        EXPECT_TRUE(QTest::qWaitFor([this] { return screen->isLicenseLoaded(); }));
        return *screen;
    }
    // Shown, active and with the keyboard focus inside, as a person would have it.
    void activate() {
        // Qt reports a focus widget only while one of the application's windows is active, so
        // tests that set or follow the keyboard focus call this first.
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    // Searches the current screen at each call, so a fresh call after a second open() finds the
    // new widget.
    template <typename T> T *find(const char *name) { return findNamed<T>(screen.get(), name); }
    SettingsTile *tile(const char *name) { return find<SettingsTile>(name); }
    QSlider *slider() { return find<QSlider>("lockTimeoutSlider"); }
    QString timeoutText() { return find<QLabel>("lockTimeoutLabel")->text(); }
    // Can be null before the tile was first pressed. Closing only hides the dialog, so the same
    // object and its fields can still be examined afterwards.
    ChangePasswordDialog *dialog() {
        return screen->findChild<ChangePasswordDialog *>("changePasswordDialog");
    }
    QLineEdit *field(const char *name) { return findNamed<QLineEdit>(dialog(), name); }

    // Opens the dialog, types the three texts and presses Change; returns once the work ended.
    void changePassword(const QString &current, const QString &password, const QString &confirm) {
        // A refusal leaves the dialog open, and the next attempt then goes on in it; the tile is
        // pressed only when there is no visible dialog.
        if (!dialog() || !dialog()->isVisible())
            tile("changePasswordTile")->click();
        ASSERT_NE(dialog(), nullptr);
        ASSERT_TRUE(dialog()->isVisible());
        // The new texts survive a refusal or a cancel, and keyClicks() adds to what is there, so
        // each field is emptied before typing.
        for (auto [name, text] :
             {std::pair{"currentPasswordField", current}, std::pair{"newPasswordField", password},
              std::pair{"confirmNewPasswordField", confirm}}) {
            field(name)->clear();
            QTest::keyClicks(field(name), text);
        }
        QTest::mouseClick(findNamed<QPushButton>(dialog(), "changeButton"), Qt::LeftButton);
        // A minute instead of the default five seconds, since deriving keys and re-enciphering
        // entries may be slow on a busy machine.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog()->isBusy(); }, 60000));
    }
    // Asks the state which password holds, so the outcome is judged apart from what the dialog
    // says about it.
    bool passwordIs(const QString &password) {
        return await(state->checkCurrentPassword(password));
    }

    // Chooses a folder through the (scripted) directory chooser and waits for the outcome.
    void chooseFolder(const DirectoryChooser::Answer &answer) {
        auto *chooser = screen->findChild<DirectoryChooser *>();
        ASSERT_NE(chooser, nullptr);
        // The spies have to exist before the click, or a signal sent during it would be missed.
        QSignalSpy chosen(chooser, &DirectoryChooser::chosen);
        QSignalSpy cancelled(chooser, &DirectoryChooser::cancelled);
        QSignalSpy failed(chooser, &DirectoryChooser::failed);
        desktop.folderAnswers << answer;
        tile("dataDirectoryTile")->click();
        // One choice ends in one of the three signals, so a sum of 1 means the answer has arrived,
        // whichever it was.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return chosen.count() + cancelled.count() + failed.count() == 1; }));
        // The signal marks only the answer. The tile is enabled again once the chosen folder has
        // been dealt with, and only then are settings and errors final.
        ASSERT_TRUE(QTest::qWaitFor([this] { return tile("dataDirectoryTile")->isEnabled(); }));
        refreshed();
    }
    // Waits until the screen is redrawn from the state's last notice.
    void refreshed() {
        // Returns at once when no redraw is pending, so an extra call does no harm. Without it a
        // test could compare texts from before the change.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->isRefreshPending(); }));
    }

    // Declared ahead of the two references below, which bind to its lists during construction, and
    // ahead of the screen that uses it.
    FakeDesktop desktop;
    // An alias, not a copy: clearing it in a test empties the desktop's own list, so later checks
    // see only new errors.
    QStringList &errors = desktop.errors;
    // Each item is the message and a flag, which is true for the success messages checked in these
    // tests.
    QList<std::pair<QString, bool>> &transients = desktop.transients;
    std::unique_ptr<AppState> state;
    std::unique_ptr<SettingsScreen> screen;
};

} // namespace

// --- Changing the password ---------------------------------------------------------------------

TEST_F(SettingsScreenTest, changePassword_checksInOrderAndStoresOnlyAfterTheCurrentMatches) {
    open();
    // Each message under the field it concerns, none in a box.
    const struct {
        // The rows run one after another in the same dialog, so each also has to replace the
        // previous row's message. "abcde" with "abcdX" breaks two rules, being five characters
        // long and not matching; the mismatch is the one reported.
        const char *current, *password, *confirm;
        QString error;
        const char *under;
    } refused[] = {
        {"", "newpass1", "newpass1", "Please enter your current password", "currentPasswordField"},
        {"secret1", "", "", "Please enter a new password", "newPasswordField"},
        {"secret1", "abcde", "abcdX", "Passwords do not match", // before "too short"
         "confirmNewPasswordField"},
        {"secret1", "abcde", "abcde", "Password must be at least 6 characters", "newPasswordField"},
        {"wrong-one", "newpass1", "newpass1", "Current password is incorrect",
         "currentPasswordField"},
        {"secret1 ", "newpass1", "newpass1", "Current password is incorrect", // as typed
         "currentPasswordField"},
    };
    for (const auto &row : refused) {
        // Two rows expect the same message, so the current password is added to tell them apart in
        // a failure report.
        SCOPED_TRACE(row.error.toStdString() + " / " + row.current);
        errors.clear();
        changePassword(row.current, row.password, row.confirm);
        // The desktop's error list stands for message boxes; a refused input must not reach it.
        EXPECT_TRUE(errors.isEmpty());
        for (const char *name :
             {"currentPasswordField", "newPasswordField", "confirmNewPasswordField"}) {
            // The message label is named after its field: "newPasswordField" has
            // "newPasswordFieldError".
            auto *message = findNamed<QLabel>(dialog(), (QByteArray(name) + "Error").constData());
            // All three labels are compared on every pass, a hidden one counting as empty. So a
            // message under the wrong field fails, and so does one left over from the row before.
            EXPECT_EQ(message->isHidden() ? QString() : message->text(),
                      name == std::string(row.under) ? row.error : QString())
                << name;
        }
        EXPECT_TRUE(dialog()->isVisible()) << "the dialog stays under the error";
        EXPECT_EQ(field("newPasswordField")->text(), row.password) << "kept for another try";
        EXPECT_EQ(field("confirmNewPasswordField")->text(), row.confirm);
    }
    EXPECT_TRUE(field("currentPasswordField")->text().isEmpty()) << "dropped once the check had it";
    EXPECT_TRUE(transients.isEmpty());
    // After six refusals the original password must still be the valid one.
    EXPECT_TRUE(passwordIs(kPassword));

    errors.clear();
    changePassword(kPassword, "newpass1", "newpass1");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    // The dialog was still open from the last refusal and was used again; only success closes it.
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(transients,
              (QList<std::pair<QString, bool>>{{"Password changed successfully", true}}));
    for (const char *name : {"currentPasswordField", "newPasswordField", "confirmNewPasswordField"})
        EXPECT_TRUE(field(name)->text().isEmpty()) << name;
    EXPECT_TRUE(passwordIs("newpass1"));
    // Both directions are needed: a change that merely added the new password would pass the check
    // above.
    EXPECT_FALSE(passwordIs(kPassword));

    // The new password opens the diary after a lock.
    state->lockApp();
    closeRawDiary();
    EXPECT_TRUE(await(state->verifyPassword("newpass1")));
    EXPECT_FALSE(await(state->verifyPassword(kPassword)));
}

// A new master key is offered and on by default; unticked, the key stays and is only wrapped
// anew. The offer speaks the display language.
TEST_F(SettingsScreenTest, changePassword_replacesTheKeyUnlessTheOfferIsUnticked) {
    write(*state, day(2025, 1, 6), "kept through both changes");
    // Stored before the change, so that there is exactly one entry to re-encipher and the progress
    // text can be compared with "1 of 1".
    state->saveCurrentEntry();
    open();
    tile("changePasswordTile")->click();
    // This pointer is used through three openings of the dialog, which works because the dialog is
    // hidden and shown again rather than rebuilt.
    auto *rekey = findNamed<QCheckBox>(dialog(), "rekeyCheckBox");
    EXPECT_TRUE(rekey->isChecked());
    EXPECT_EQ(rekey->text(), "Also re-encipher every entry under a new key");
    // The master key itself is compared, not its stored form: wrapping under another password
    // changes the stored form even when the key stays.
    const SecureBytes first = storedMasterKey(kPassword);
    changePassword(kPassword, "newpass1", "newpass1");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    // The bar is hidden when the work has ended, but the label beside it keeps its last text,
    // which shows that the progress was reported.
    EXPECT_FALSE(findNamed<QProgressBar>(dialog(), "rekeyProgressBar")->isVisible());
    EXPECT_EQ(findNamed<QLabel>(dialog(), "rekeyProgressLabel")->text(),
              "Re-enciphering entries: 1 of 1")
        << "the last progress the dialog showed";
    const SecureBytes second = storedMasterKey("newpass1");
    EXPECT_FALSE(second == first);

    tile("changePasswordTile")->click();
    // click() toggles, so this unticks the box only because it is ticked again, or still, when the
    // dialog is reopened.
    rekey->click();
    changePassword("newpass1", "newpass2", "newpass2");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    // Compared with the second key, the one in force before this change; the first was already
    // replaced in the round above.
    EXPECT_TRUE(storedMasterKey("newpass2") == second);
    EXPECT_TRUE(passwordIs("newpass2"));
    state->lockApp();
    closeRawDiary();
    // Locking and unlocking forces the diary to be opened from its stored keys. The entry has by
    // then been re-enciphered once and its key wrapped anew once, and its title must still be
    // readable.
    ASSERT_TRUE(await(state->verifyPassword("newpass2")));
    EXPECT_EQ(state->currentEntry()->title(), "kept through both changes");

    state->updateSettings(state->settings().copyWith({.languageCode = QString("ja")}));
    tile("changePasswordTile")->click();
    // The checkbox made under English now reads Japanese, so the existing dialog is retranslated
    // when it is opened again.
    EXPECT_EQ(rekey->text(), "すべての日記を新しい鍵で暗号化し直す");
}

TEST_F(SettingsScreenTest, changePassword_aFailingWriteChangesNothing) {
    open();
    // Broken only after the screen is open, so the setup and the current password are already in
    // place. The key offer stays ticked, which makes this the failure of a change with a new key.
    breakPreferencesWrites();
    changePassword(kPassword, "newpass1", "newpass1");
    ASSERT_EQ(errors.size(), 1);
    // Only the start is compared, because the rest describes the system's failure and differs
    // between platforms. Unlike a refused input, this failure goes to the desktop's error list.
    EXPECT_TRUE(errors[0].startsWith("Error changing password: ")) << errors[0].toStdString();
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(field("newPasswordField")->text(), "newpass1");
    // The current password had already been checked when the write failed, so it is dropped here
    // as it is after a wrong one.
    EXPECT_TRUE(field("currentPasswordField")->text().isEmpty());
    EXPECT_TRUE(transients.isEmpty());
    EXPECT_TRUE(passwordIs(kPassword));
    EXPECT_FALSE(passwordIs("newpass1"));
    // The message may carry details of the failure, but never the password that was being set.
    EXPECT_FALSE(errors[0].contains("newpass1"));
}

TEST_F(SettingsScreenTest, changePassword_cancelKeepsTheNewTextsButNotTheCurrentOne) {
    open();
    tile("changePasswordTile")->click();
    // Typed by hand instead of through changePassword(), since that helper would press Change.
    QTest::keyClicks(field("currentPasswordField"), kPassword);
    QTest::keyClicks(field("newPasswordField"), "newpass1");
    // One character short of the new password, so the two kept texts can be told apart after
    // reopening.
    QTest::keyClicks(field("confirmNewPasswordField"), "newpass");
    // Only this field is uncovered. Its neighbour must still hide its text afterwards, which shows
    // that each field keeps its own choice.
    findNamed<QAction>(dialog(), "newPasswordFieldVisibility")->trigger();
    QTest::mouseClick(findNamed<QPushButton>(dialog(), "cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog()->isVisible());

    tile("changePasswordTile")->click();
    EXPECT_TRUE(field("currentPasswordField")->text().isEmpty());
    EXPECT_EQ(field("newPasswordField")->text(), "newpass1");
    EXPECT_EQ(field("newPasswordField")->echoMode(), QLineEdit::Normal) << "its eye as left";
    EXPECT_EQ(field("confirmNewPasswordField")->text(), "newpass");
    EXPECT_EQ(field("confirmNewPasswordField")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(passwordIs(kPassword));
}

// --- Lock, timeout, theme ----------------------------------------------------------------------

TEST_F(SettingsScreenTest, lockTimeout_storesEveryValueAndNamesItInTheLanguage) {
    open();
    const struct {
        const char *language;
        // 0 stands for no automatic lock and has words of its own instead of a number. English
        // tells "1 minute" from "60 minutes" and shortens both in the bubble, while the Korean and
        // Japanese rows read the same in both places.
        int minutes;
        QString text, whileDragging;
    } rows[] = {
        {"en", 0, "Never (manual lock only)", "Never"},
        {"en", 1, "1 minute", "1 min"},
        {"ko", 5, "5분", "5분"},
        {"en", 60, "60 minutes", "60 min"},
        {"ja", 1, "1分", "1分"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.minutes);
        setLanguage(*state, row.language);
        // The redraw for the new language must be over before the slider moves, so that the texts
        // compared below come from the move.
        refreshed();
        slider()->setSliderDown(true); // a drag: the value bubble shows
        slider()->setValue(row.minutes);
        // The value is stored while the slider is still held down, not on release. It is checked
        // both in the running state and in what the settings service returns.
        EXPECT_EQ(state->settings().lockTimeoutMinutes, row.minutes);
        EXPECT_EQ(SettingsService::getSettings().lockTimeoutMinutes, row.minutes);
        EXPECT_EQ(timeoutText(), row.text);
        auto *bubble = find<QLabel>("lockTimeoutBubble");
        EXPECT_TRUE(bubble->isVisible());
        EXPECT_EQ(bubble->text(), row.whileDragging);
        slider()->setSliderDown(false);
        EXPECT_FALSE(bubble->isVisible());
    }
}

TEST_F(SettingsScreenTest, switches_storeTheirSettingAndTheTimeoutRowFollowsTheLock) {
    open();
    // A value to recognise later: turning the lock off and on again must neither reset the slider
    // nor the stored minutes.
    slider()->setValue(25);
    auto *lock = find<SwitchRow>("appLockSwitchRow");
    lock->toggle()->click();
    EXPECT_FALSE(state->settings().isAppLockEnabled);
    refreshed();
    // isHidden() reads the row's own flag, so the answer does not depend on whether its parents
    // are shown.
    EXPECT_TRUE(find<QWidget>("lockTimeoutRow")->isHidden());
    lock->toggle()->click();
    refreshed();
    EXPECT_TRUE(state->settings().isAppLockEnabled);
    EXPECT_FALSE(find<QWidget>("lockTimeoutRow")->isHidden());
    EXPECT_EQ(slider()->value(), 25);
    EXPECT_EQ(state->settings().lockTimeoutMinutes, 25);

    find<SwitchRow>("darkThemeSwitchRow")->toggle()->click();
    EXPECT_TRUE(state->settings().isDarkTheme);
    EXPECT_TRUE(SettingsService::getSettings().isDarkTheme);

    // Remote pictures stay off until the person turns them on.
    auto *remote = find<SwitchRow>("remotePicturesSwitchRow");
    EXPECT_FALSE(remote->isChecked());
    remote->toggle()->click();
    EXPECT_TRUE(state->settings().loadRemotePictures);
    EXPECT_TRUE(SettingsService::getSettings().loadRemotePictures);
    // Changed past the switch, so a redraw is the only way the switch can learn of it.
    state->updateSettings(state->settings().copyWith({.loadRemotePictures = false}));
    refreshed();
    EXPECT_FALSE(remote->isChecked()) << "the switch follows the stored setting";
}

// --- Language ----------------------------------------------------------------------------------

// Someone stuck in a language they cannot read finds their own by its own name.
TEST_F(SettingsScreenTest, language_eachIsNamedInItsOwnScriptWhateverTheDisplayLanguage) {
    // The screen is built anew for each display language, so the names are also checked on a box
    // that was filled in that language from the start.
    for (const char *display : {"en", "ja"}) {
        SCOPED_TRACE(display);
        setLanguage(*state, display);
        open();
        refreshed();
        auto *box = find<QComboBox>("languageBox");
        QStringList names;
        // Starts at 1 because item 0 is "System default", the one item that is not named in a
        // script of its own.
        for (int i = 1; i < box->count(); ++i)
            names << box->itemText(i);
        EXPECT_EQ(names, (QStringList{"English", "한국어", "日本語", "中文"}));
    }
}

TEST_F(SettingsScreenTest, language_retranslatesThisAndEveryOtherOpenScreenAtOnce) {
    open();
    activate();
    // Never shown and not connected to the settings screen here. It shares only the state, so its
    // texts can change only through the state's notice.
    PasswordScreen other(*state, desktop);
    auto *box = find<QComboBox>("languageBox");
    EXPECT_EQ(box->currentText(), "System default");
    EXPECT_EQ(findNamed<QLabel>(&other, "titleLabel")->text(), "Pennory - 일기");
    const QString englishLicence = screen->licenseText();

    // Down twice from "System default": English, then Korean.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    // Down on a closed combo box selects at once, without opening the list. Index 0 goes to 1,
    // English, and then to 2, Korean, so English is chosen in passing.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(state->settings().languageCode, std::optional<QString>("ko"));
    EXPECT_EQ(SettingsService::getSettings().languageCode, std::optional<QString>("ko"));
    refreshed();
    EXPECT_EQ(find<QLabel>("settingsTitle")->text(), "설정");
    EXPECT_EQ(tile("clearDataTile")->title(), "모든 데이터 삭제");
    EXPECT_EQ(box->currentText(), "한국어");
    EXPECT_EQ(findNamed<QLabel>(&other, "titleLabel")->text(), "일기");
    EXPECT_EQ(findNamed<QPushButton>(&other, "unlockButton")->text(), "잠금 해제");
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->isLicenseLoaded(); }));
    EXPECT_TRUE(screen->licenseText().startsWith("아래는")) << "the Korean licence note";
    EXPECT_NE(screen->licenseText(), englishLicence);

    // Back to "System default": no code stored at all.
    QTest::keyClick(box, Qt::Key_Home);
    // No value at all, which differs from storing "en": the display locale decides again.
    EXPECT_EQ(state->settings().languageCode, std::nullopt);
    refreshed();
    EXPECT_EQ(box->currentText(), "System default");
}

// --- Data folder -------------------------------------------------------------------------------

TEST_F(SettingsScreenTest, dataFolder_takesAFolderItCanReadAndRefusesTheOthers) {
    write(*state, day(2025, 1, 6), "mine");
    state->saveCurrentEntry();
    open();
    EXPECT_EQ(tile("dataDirectoryTile")->subtitle(), dataDir);

    // Another key's diary and a file that is not a database: refused, nothing touched.
    const QString foreign = TestEnv::root() + "/foreign";
    {
        // The inner block closes the database before the screen examines the folder. Only the
        // entries table is created and no DiaryKeys are written, so the file does not say which
        // password would open it. That is why it is refused, where the diary in the next test is
        // offered with a prompt.
        QDir().mkpath(foreign);
        SqliteDatabase db(foreign + "/diary.db");
        db.exec("CREATE TABLE diary_entries (id INTEGER PRIMARY KEY, date TEXT NOT NULL, title "
                "TEXT, content TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)");
        // A freshly generated key, so the rows below are well-formed ciphertext that this diary's
        // key cannot open.
        const SecureBytes other = MasterKeyManager::_generateMasterKey();
        auto insert = db.prepare("INSERT INTO diary_entries VALUES (1, ?, ?, ?, ?, ?)");
        // The id is the literal 1 in the statement, so the placeholders count from the date: 1 is
        // the date, 2 the title, 3 the content, 4 and 5 the two times.
        insert.bind(1, "2024-01-01T00:00:00.000")
            .bind(2, DataEncryption::encryptData("theirs", other))
            .bind(3, DataEncryption::encryptData(kDoc, other))
            .bind(4, "2024-01-01T00:00:00.000")
            .bind(5, "2024-01-01T00:00:00.000");
        insert.step();
    }
    const QString notes = TestEnv::root() + "/notes";
    // Has the name that is looked for but is plain text, so it fails as a database and not for
    // want of the right key.
    writeFile(notes + "/diary.db", "shopping list\n");
    const struct {
        QString folder, error;
    } refused[] = {
        {foreign, "This folder holds a diary locked with another key. Choose another folder."},
        {notes, "This folder's diary.db is not a Pennory diary. Choose another folder."},
    };
    for (const auto &row : refused) {
        errors.clear();
        chooseFolder(DirectoryChooser::Answer::chosen(row.folder));
        EXPECT_EQ(errors, QStringList{row.error});
        // Setting and tile must both keep the old folder, as either could have changed without the
        // other.
        EXPECT_EQ(state->settings().dataDirectory, dataDir);
        EXPECT_EQ(tile("dataDirectoryTile")->subtitle(), dataDir);
    }
    QFile kept(notes + "/diary.db");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Read back in full, since trying a folder must not create a database over a file found there.
    EXPECT_EQ(kept.readAll(), "shopping list\n");

    // A cancelled or failed chooser changes nothing; a failure says so.
    errors.clear();
    chooseFolder(DirectoryChooser::Answer::cancelled());
    // Run after the cancelled choice without clearing the list, so the single error expected below
    // also shows that cancelling reported nothing.
    chooseFolder(DirectoryChooser::Answer::failed("no portal"));
    EXPECT_EQ(errors, QStringList{"Error selecting directory: no portal"});

    // An empty folder is taken: the list is read from it at once.
    errors.clear();
    // The folder exists but holds no diary.db, which sets it apart from both refused folders.
    const QString empty = TestEnv::root() + "/empty";
    QDir().mkpath(empty);
    chooseFolder(DirectoryChooser::Answer::chosen(empty));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(tile("dataDirectoryTile")->subtitle(), empty);
    // "mine" is no longer listed, because the entries now come from the new folder; the next line
    // checks that the old file was not moved or deleted.
    EXPECT_TRUE(state->entries().isEmpty());
    EXPECT_TRUE(QFile::exists(dataDir + "/diary.db")) << "the old diary stays where it was";
}

// A folder whose diary carries a key of its own is offered with that diary's password: a
// wrong one is said under the field and changes nothing, the right one opens that diary in
// place of this one.
TEST_F(SettingsScreenTest, dataFolder_aDiaryCarryingItsOwnKeyOpensWithItsPassword) {
    const QString carried = TestEnv::root() + "/carried";
    {
        // The block ends the store's life before the folder is chosen, so the screen finds a
        // finished file that nobody has open.
        const SecureBytes key = MasterKeyManager::_generateMasterKey();
        DiaryStore store(DiaryStore::pathFor(carried), key, DiaryLoader::Tags::Required);
        store.insertEntry(DiaryEntry(std::nullopt, day(2024, 3, 1), "theirs", kDoc, now, now));
        // The hash and the wrapped master key are made from the same password and stored inside
        // that diary's own file. This lets the folder be opened with "another1" alone, without
        // anything from the current diary.
        DiaryKeys::write(store.database(),
                         {MasterKeyManager::hashPassword("another1", kCheapKdf),
                          MasterKeyManager::wrapMasterKey(key, "another1", kCheapKdf),
                          std::nullopt});
    }
    write(*state, day(2025, 1, 6), "mine");
    open();
    chooseFolder(DirectoryChooser::Answer::chosen(carried));
    auto *offer = screen->findChild<PasswordPrompt *>("openDiaryPrompt");
    ASSERT_NE(offer, nullptr);
    // The chooser's work ends before the prompt is necessarily on screen, so its appearance is
    // awaited separately.
    ASSERT_TRUE(QTest::qWaitFor([offer] { return offer->isVisible(); }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    auto *password = findNamed<QLineEdit>(offer, "promptPasswordField");
    auto *button = findNamed<QPushButton>(offer, "promptConfirmButton");
    // The prompt deletes itself once the diary is open.
    const QPointer<PasswordPrompt> asking(offer);
    // Uses the field and button pointers taken above, so it may be called only while the prompt is
    // alive.
    const auto typeAndOpen = [&](const QString &text) {
        password->clear();
        QTest::keyClicks(password, text);
        QTest::mouseClick(button, Qt::LeftButton);
        // The pointer is tested before isBusy() because the prompt may be deleted during the wait;
        // success is seen either as a finished or as a vanished prompt.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !asking || !asking->isBusy(); }, 60000));
    };

    // The right password for the open diary but not for the chosen one, so it also shows that the
    // prompt checks against the chosen diary's keys.
    typeAndOpen(kPassword);
    ASSERT_TRUE(asking);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_EQ(findNamed<QLabel>(offer, "promptPasswordFieldError")->text(),
              "Incorrect password. Please try again.");
    EXPECT_EQ(state->settings().dataDirectory, dataDir);

    typeAndOpen("another1");
    // The deletion happens in the event loop, so no prompt being left is waited for rather than
    // expected at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->findChild<PasswordPrompt *>(); }));
    refreshed();
    EXPECT_EQ(state->settings().dataDirectory, carried);
    EXPECT_EQ(tile("dataDirectoryTile")->subtitle(), carried);
    ASSERT_EQ(state->entries().size(), 1);
    // A readable title shows that the other diary's key was unwrapped and is in use, not merely
    // that the folder setting changed.
    EXPECT_EQ(state->entries().first().title(), "theirs");
    // Exactly one message, so the wrong attempt before announced nothing.
    ASSERT_EQ(transients.size(), 1);
    EXPECT_EQ(transients.first().first, "The diary in " + carried + " is open");
    // What was typed in the diary before was stored there, and that diary keeps its key.
    EXPECT_TRUE(DiaryKeys::opensWithPassword(DiaryKeys::readFile(dataDir + "/diary.db")));
}

TEST_F(SettingsScreenTest, dataFolder_aLongPathShowsOnTwoLinesAtMost) {
    // Twelve times 22 characters, 264 in all besides the root, which is far more than two lines
    // hold at the width set in open(). The path is put straight into the settings, so no such
    // folder is needed.
    const QString deep = TestEnv::root() + "/" + QString("very-long-folder-name/").repeated(12);
    state->updateSettings(state->settings().copyWith({.dataDirectory = deep}));
    open();
    refreshed();
    const auto *subtitle = find<ElidedLabel>("dataDirectoryTileSubtitle");
    // text() keeps the whole path while shownLines() gives what is drawn, the last line ending in
    // the ellipsis character U+2026.
    EXPECT_EQ(subtitle->text(), deep);
    EXPECT_EQ(subtitle->shownLines().size(), 2);
    EXPECT_TRUE(subtitle->shownLines().last().endsWith(QChar(0x2026)));

    state->updateSettings(state->settings().copyWith({.dataDirectory = ""}));
    refreshed();
    EXPECT_EQ(tile("dataDirectoryTile")->subtitle(), "Default location");
}

// --- Clearing all data -------------------------------------------------------------------------

TEST_F(SettingsScreenTest, clearAllData_reportsSuccessOnlyAfterItSucceeded) {
    write(*state, day(2025, 1, 6), "mine");
    state->saveCurrentEntry();
    open();

    // The answer is queued first, then used up by the question the click raises. A No must leave
    // the row and the setup as they were.
    desktop.confirmAnswers << false;
    tile("clearDataTile")->click();
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(state->isSetUp());

    // Broken only after the No was checked, so the second click is the first one that tries to
    // clear anything and meets the failure.
    breakPreferencesWrites();
    desktop.confirmAnswers << true;
    tile("clearDataTile")->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Error clearing data: ")) << errors[0].toStdString();
    EXPECT_TRUE(transients.isEmpty());
    // The state still has its password after the failure, so the person is not sent to the setup
    // screen by a clearing that did not complete.
    EXPECT_TRUE(state->hasPassword());
}

TEST_F(SettingsScreenTest, clearAllData_returnsToFirstRunWithTheGreenMessage) {
    write(*state, day(2025, 1, 6), "mine");
    state->saveCurrentEntry();
    // Clearing also removes the stored language, yet the message below must still come in
    // Japanese, the language in use when the tile was pressed.
    setLanguage(*state, "ja");
    open();
    desktop.confirmAnswers << true;
    tile("clearDataTile")->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(transients,
              (QList<std::pair<QString, bool>>{{"すべてのデータを削除しました", true}}));
    EXPECT_FALSE(state->hasPassword()) << "routes to the setup screen";
    EXPECT_FALSE(state->isSetUp());
    // Asked of the settings service as well as of the state, so the first run holds for what is
    // stored and not just in memory.
    EXPECT_TRUE(SettingsService::isFirstRun());
    EXPECT_EQ(rowCount(), 0);
}

// --- Backups -----------------------------------------------------------------------------------

TEST_F(SettingsScreenTest, backups_listTheCopiesCopyNowAndRestoreOne) {
    // The unlock of the day made the day's copy of the empty diary.
    state->waitForBackup();
    // The entry is written only when the copy is finished. Otherwise it could get into the copy,
    // and the count of 0 entries checked below would not hold.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !state->isBackingUp(); }));
    write(*state, day(2025, 1, 6), "after the copy");
    state->saveCurrentEntry();
    open();
    // The expected day comes from the same formatter as the screen's, so the test depends on the
    // fixture's clock and not on a date format.
    EXPECT_EQ(tile("backupsTile")->subtitle(),
              "Last backup: " + Ui::l10n(*state).backupDay(now.date()));

    tile("backupsTile")->click();
    auto *dialog = screen->findChild<BackupsDialog *>("backupsDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    // The dialog can be visible before the copies have been read, so the rows are counted only
    // once it says they are listed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isListed(); }));
    auto *list = findNamed<QTreeWidget>(dialog, "backupList");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), Ui::l10n(*state).backupDay(now.date()));
    // The second column is the number of entries in the copy: 0 here, as it was made before the
    // entry above.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "0");
    auto *restore = findNamed<QPushButton>(dialog, "restoreBackupButton");
    EXPECT_FALSE(restore->isEnabled()) << "nothing chosen yet";

    // A copy now, into a folder of the person's choosing.
    const QString stick = TestEnv::root() + "/stick";
    // The test does not create this folder; the check that the copy exists shows that it is there
    // after the backup.
    desktop.folderAnswers << FakeDesktop::FolderAnswer::chosen(stick);
    findNamed<QPushButton>(dialog, "backUpNowButton")->click();
    // Waits for both the message and the end of the work, since either alone could come first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !transients.isEmpty() && !dialog->isBusy(); }));
    const QString copy = stick + "/" + DiaryBackup::fileNameFor(now.date());
    EXPECT_EQ(transients.last(), std::pair("The diary was copied to " + copy, true));
    EXPECT_TRUE(QFileInfo::exists(copy));

    // How many copies are kept is a setting.
    auto *daily = findNamed<QSpinBox>(dialog, "keepDailyBox");
    EXPECT_EQ(daily->value(), 7);
    daily->setValue(3);
    // setValue() does not send editingFinished(), which Qt emits when the field loses focus or
    // Enter is pressed. It is sent by hand here, as the number is stored when editing ends.
    emit daily->editingFinished();
    EXPECT_EQ(state->settings().backupKeepDaily, 3);
    EXPECT_EQ(SettingsService::getSettings().backupKeepDaily, 3);

    // Restoring asks first; a No changes nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isListed(); }));
    // The item is fetched from the list again rather than kept from above, because a new listing
    // may have replaced it.
    list->setCurrentItem(list->topLevelItem(0));
    ASSERT_TRUE(restore->isEnabled());
    desktop.confirmAnswers << false;
    restore->click();
    // Exactly one question, and marked as destructive, since restoring replaces the diary in use.
    ASSERT_EQ(desktop.questions.size(), 1);
    EXPECT_TRUE(desktop.questions[0].destructive);
    EXPECT_EQ(rowCount(), 1);
    desktop.confirmAnswers << true;
    restore->click();
    // The dialog closes itself after a successful restore, so both conditions mark the end; an
    // error would leave this wait to run out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy() && !dialog->isVisible(); }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(transients.last(),
              std::pair("The backup of " + Ui::l10n(*state).backupDay(now.date()) + " was restored",
                        true));
    EXPECT_TRUE(state->entries().isEmpty()) << "the diary is the copy made before the entry";
    closeRawDiary(); // a connection of before the restore reads the replaced file
    EXPECT_EQ(rowCount(), 0);
    // The diary as it was before is kept beside the copies.
    EXPECT_EQ(QDir(state->backupFolder())
                  .entryList({QStringLiteral("diary-*-before-restore-*.db")}, QDir::Files)
                  .size(),
              1);

    // That copy is offered too, newest first, and restoring it undoes the restore.
    tile("backupsTile")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && dialog->isListed(); }));
    // The day's copy and the one made before the restore. The copy in the "stick" folder is not
    // counted, as it lies outside the backup folder.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0),
              Ui::l10n(*state).beforeRestoreCopy(now.date(), now.time()));
    // This copy was taken just before the restore, when the diary held its one entry, so the count
    // is 1 where the day's copy has 0.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "1");
    list->setCurrentItem(list->topLevelItem(0));
    desktop.confirmAnswers << true;
    restore->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy() && !dialog->isVisible(); }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    // The entry lost by the first restore is back, read through the state and not just present in
    // the file.
    ASSERT_EQ(state->entries().size(), 1);
    EXPECT_EQ(state->entries().first().title(), "after the copy");
}

TEST_F(SettingsScreenTest, export_asksForThePasswordAgainAndWritesANewFolder) {
    write(*state, day(2025, 1, 6), "exported");
    // The export is expected to hold one entry, so it is first made certain that the entry was
    // stored and not merely typed.
    ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    open();
    tile("exportTile")->click();
    auto *dialog = screen->findChild<ExportDialog *>("exportDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    // The warning is there before a target or a password has been given.
    EXPECT_TRUE(findNamed<QLabel>(dialog, "exportWarning")->text().contains("not encrypted"));
    desktop.folderAnswers << FakeDesktop::FolderAnswer::chosen(TestEnv::root());
    findNamed<QPushButton>(dialog, "exportChooseTarget")->click();
    // The chooser answers later, as the system's does.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo(dialog->target()).absolutePath() == TestEnv::root(); }));
    // The wait above compares the target's parent with the chosen folder: the export goes into a
    // new folder inside it, not into the folder itself.
    const QString target = dialog->target();

    auto *password = findNamed<QLineEdit>(dialog, "exportPassword");
    auto *start = findNamed<QPushButton>(dialog, "exportStart");
    QTest::keyClicks(password, "not-the-password");
    start->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy(); }, 60000));
    EXPECT_TRUE(dialog->isVisible());
    // The target folder is created only after the password was accepted; a wrong one leaves
    // nothing on disk.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(transients.isEmpty());

    password->clear();
    QTest::keyClicks(password, kPassword);
    start->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy() && !dialog->isVisible(); }, 60000));
    ASSERT_FALSE(transients.isEmpty());
    // One entry, so the message uses the singular. The path is given in the platform's own
    // separators, which the target itself does not promise.
    EXPECT_EQ(transients.last(),
              std::pair("Exported 1 entry to " + QDir::toNativeSeparators(target) + ".", true));
    // One file for the day, inside a folder for the year: 6 January 2025 becomes
    // 2025/2025-01-06.md.
    EXPECT_TRUE(QFileInfo::exists(target + "/2025/2025-01-06.md"));
    EXPECT_TRUE(errors.isEmpty());
}

// --- Support banner ----------------------------------------------------------------------------

TEST_F(SettingsScreenTest, supportBanner_opensTheBuildsAddressAndSaysWhenItCannot) {
    open();
    tile("supportBanner")->click();
    EXPECT_EQ(desktop.openedUrls,
              QList<QUrl>{QUrl(QString::fromUtf8(pennory::build::kSupportUrl))});
    EXPECT_TRUE(errors.isEmpty());

    // From here on the fake desktop refuses to open addresses. The language is changed too, so the
    // error must come in the language in force at the click.
    desktop.urlsOpen = false;
    setLanguage(*state, "zh");
    refreshed();
    tile("supportBanner")->click();
    EXPECT_EQ(errors, QStringList{"无法打开支持链接。"});
}

// --- About and licences ------------------------------------------------------------------------

namespace {
// A compiled-in asset's text as the screen shows it.
QString readAsset(const char *name) {
    QFile file(QStringLiteral(":/") + QString::fromLatin1(name));
    // The marker text makes a missing asset fail the comparison plainly; an empty string could
    // match an empty label by chance.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed()
                                          : QStringLiteral("(missing)");
}
} // namespace

// The release year is the version's, not the clock's: it used to show the current year.
TEST_F(SettingsScreenTest, aboutSection_showsTheBuildsVersionItsReleaseYearAndTheCreator) {
    // Moves the fixture's clock to 2031 before the screen is built, so a year taken from the clock
    // would differ from kReleaseYear.
    now = QDateTime(QDate(2031, 7, 1), QTime(12, 0));
    open();
    EXPECT_EQ(tile("aboutTile")->title(), "Pennory - 일기");
    EXPECT_EQ(tile("aboutTile")->subtitle(), "v" + VersionUtil::getVersion());
    EXPECT_FALSE(find<QLabel>("versionInfoLabel")->isHidden());
    const QString year = QString::number(pennory::build::kReleaseYear);
    EXPECT_EQ(tile("releaseDateTile")->subtitle(), "AD " + year);
    EXPECT_EQ(find<QLabel>("versionInfoLabel")->text(), readAsset("VERSION.en.txt"));
    EXPECT_EQ(tile("createdByTile")->subtitle(), "Korvent.app");
    EXPECT_FALSE(find<QLabel>("appIcon")->pixmap().isNull());

    setLanguage(*state, "ko");
    refreshed();
    // Only the words around the year are translated; the number stays the one from the build.
    EXPECT_EQ(tile("releaseDateTile")->subtitle(), "서기 " + year);
    // The note under the version follows the language; it was the Korean one in all four.
    EXPECT_EQ(find<QLabel>("versionInfoLabel")->text(), readAsset("VERSION.ko.txt"));
    setLanguage(*state, "zh");
    refreshed();
    EXPECT_EQ(find<QLabel>("versionInfoLabel")->text(), readAsset("VERSION.zh.txt"));

    // Without the version note the row shows the version alone.
    QTemporaryDir assets;
    // The folder holds a licence text and nothing else, so both the version note and the icon
    // picture are absent from it.
    writeFile(assets.filePath("LICENSE.txt"), "MIT");
    desktop.useAssetFolder(assets.path());
    open();
    EXPECT_TRUE(find<QLabel>("versionInfoLabel")->isHidden());
    // The icon keeps its 80 by 80 place even though the folder has no picture, so the layout
    // around it does not shift.
    EXPECT_EQ(find<QLabel>("appIcon")->size(), QSize(80, 80));
}

TEST_F(SettingsScreenTest, aboutDialog_opensWithoutBlockingAndCarriesTheNotices) {
    open();
    tile("aboutTile")->click();
    auto *about = find<QDialog>("aboutDialog");
    ASSERT_NE(about, nullptr);
    // This line is reached while the dialog is still open, which would be impossible if the tile
    // ran it in a loop of its own.
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(findNamed<QLabel>(about, "aboutVersion")->text(), "v" + VersionUtil::getVersion());
    EXPECT_EQ(findNamed<QLabel>(about, "aboutYear")->text(),
              "AD " + QString::number(pennory::build::kReleaseYear));
    // The heart U+2764 is followed by U+FE0F, the variation selector that asks for the coloured
    // emoji form instead of the plain sign.
    EXPECT_TRUE(
        findNamed<QLabel>(about, "makerLine")->text().contains(QString::fromUtf8("\u2764\uFE0F")));
    EXPECT_FALSE(findNamed<QLabel>(about, "thankYouPicture")->pixmap().isNull());
    const QString notices = findNamed<QLabel>(about, "thirdPartyList")->text();
    for (const char *name : {"Qt 6", "LGPL", "OpenSSL", "libsodium", "SQLite", "ICU",
                             "nlohmann-json", "SIL Open Font License"})
        EXPECT_TRUE(notices.contains(QLatin1String(name))) << name;

    // "About Qt" opens over it and the test goes on: no nested event loop.
    QTest::mouseClick(findNamed<QPushButton>(about, "aboutQtButton"), Qt::LeftButton);
    auto *aboutQt = about->findChild<QDialog *>("aboutQtDialog");
    ASSERT_NE(aboutQt, nullptr);
    EXPECT_TRUE(aboutQt->isVisible());
    aboutQt->close();

    QTest::mouseClick(findNamed<QPushButton>(about, "closeButton"), Qt::LeftButton);
    // Unlike the password dialog, this one is deleted when closed. Deletion takes place in the
    // event loop, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !screen->findChild<QDialog *>("aboutDialog"); }));
}

TEST_F(SettingsScreenTest, licence_followsTheLanguageWithItsFallbacks) {
    QTemporaryDir assets;
    // Each file contains its own code, so the text on the screen tells which file was read.
    for (const auto &[name, text] : {std::pair{"LICENSE.txt", "base"},
                                     {"LICENSE.ja.txt", "ja"},
                                     {"LICENSE.zh_CN.txt", "zh_CN"},
                                     {"LICENSE.zh_TW.txt", "zh_TW"},
                                     {"LICENSE.fr.txt", "fr"}})
        writeFile(assets.filePath(name), text);
    desktop.useAssetFolder(assets.path());
    open();
    const struct {
        // "zh" leads to the zh_CN file. The stored codes "fr" and "zh_TW" get the base text
        // although files for them exist, because a file alone does not make a language one that
        // can be chosen.
        QString language, shown;
    } rows[] = {
        {"ja", "ja"},   {"zh", "zh_CN"}, {"ko", "base"}, // no Korean text: the English one
        {"fr", "base"}, {"en", "base"},  {"zh_TW", "base"},
    };
    for (const auto &row : rows) {
        setLanguage(*state, row.language);
        refreshed();
        // A change of language loads the licence again, and the redraw may be over before the new
        // text is there.
        ASSERT_TRUE(QTest::qWaitFor([this] { return screen->isLicenseLoaded(); }));
        EXPECT_EQ(screen->licenseText(), row.shown) << row.language.toStdString();
    }
}

TEST_F(SettingsScreenTest, licence_withoutTheBaseTextSaysSoOnceAndIsNotReadAgain) {
    QTemporaryDir assets;
    // A translation without the base text. It must not be shown on its own, as the last check of
    // this test confirms for Japanese.
    writeFile(assets.filePath("LICENSE.ja.txt"), "ja");
    desktop.useAssetFolder(assets.path());
    // Capturing starts before the screen is built, since the failed load is logged while open()
    // runs.
    LogCapture log;
    open();
    EXPECT_EQ(screen->licenseText(), "License information not available.");
    // Redraws for other reasons read nothing again.
    for (bool dark : {true, false, true}) {
        // Three real changes of the theme cause three redraws. If each one tried the files again,
        // the log would hold more than the single line expected below.
        state->updateSettings(state->settings().copyWith({.isDarkTheme = dark}));
        refreshed();
    }
    // Counted before the language changes, because a new language does make the screen look for
    // its texts again.
    EXPECT_EQ(log.lines().filter("Failed to load LICENSE files").size(), 1);

    setLanguage(*state, "ja");
    refreshed();
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->isLicenseLoaded(); }));
    // LICENSE.ja.txt is there, yet the Japanese message about the missing licence appears: without
    // the base text no translation is used.
    EXPECT_EQ(screen->licenseText(), "ライセンス情報を読み込めませんでした。");
}

TEST(LicenseTextTest, localeCode_fromTheStoredLanguageOrTheDisplayLocale) {
    const struct {
        // A supported stored language wins over the display locale: display "ko" with stored "zh"
        // gives zh_CN. Traditional Chinese is reached only through the display locale, since a
        // stored "zh_TW" gives "en" just as the unsupported "fr" does.
        const char *display;
        std::optional<QString> stored;
        QString code;
    } rows[] = {
        {"ko_KR", std::nullopt, "ko"},  {"ja", std::nullopt, "ja"},
        {"zh", std::nullopt, "zh_CN"},  {"zh_TW", std::nullopt, "zh_TW"},
        {"fr_FR", std::nullopt, ""},    {"en_US", QString(""), "en"},
        {"ko", QString("zh"), "zh_CN"}, {"ko", QString("en"), "en"},
        {"en", QString("ja"), "ja"},    {"en", QString("zh_TW"), "en"},
        {"ja", QString("fr"), "en"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(LicenseText::resolveLocaleCode(QLocale(row.display), row.stored), row.code)
            << row.display << " / " << row.stored.value_or("(none)").toStdString();
}

// The shipped texts: the translations are a note over the binding English text, and the
// English text carries every notice the libraries ask for.
TEST(LicenseTextTest, shippedTexts_translationsHoldTheEnglishTextAndTheNotices) {
    const auto base = SettingsAssets::readText(":/", "LICENSE.txt", nullptr);
    // An ASSERT, because the text is dereferenced in all the checks that follow.
    ASSERT_TRUE(base.has_value());
    EXPECT_TRUE(base->startsWith("MIT License"));
    for (const char *notice :
         {"GNU Lesser General Public License version 3", "replace these libraries",
          "Apache License, Version 2.0", "Copyright (c) 2013-2017 Frank Denis", "public domain",
          "UNICODE, INC. LICENSE AGREEMENT", "Niels Lohmann", "SIL Open Font License"})
        EXPECT_TRUE(base->contains(QLatin1String(notice))) << notice;
    for (const char *code : {"ko", "ja", "zh_CN", "zh_TW"}) {
        const auto text = SettingsAssets::readText(
            ":/", LicenseText::assetName(QString::fromLatin1(code)), nullptr);
        ASSERT_TRUE(text.has_value()) << code;
        // The translated file must end with the base text character for character, so any edit to
        // LICENSE.txt has to be made in all four translations too.
        EXPECT_TRUE(text->endsWith(*base)) << code;
        // The translations must be more than ten characters longer than the base, which rules out
        // a file that is just the English text or has only some blank space in front.
        EXPECT_GT(text->size(), base->size() + 10) << code << ": a note comes first";
    }
}

// --- Keyboard ----------------------------------------------------------------------------------

TEST_F(SettingsScreenTest, keyboard_tabVisitsEveryControlInReadingOrderAndEscapeGoesBack) {
    open();
    activate();
    QSignalSpy back(screen.get(), &SettingsScreen::backRequested);
    // Starts on the back button and presses Tab until the focus returns there. The i > 0 test
    // keeps the first pass from ending at once, and the limit of 20 ends the walk if the focus
    // never comes round; the full ring has 13 stops.
    auto walk = [this] {
        QStringList stops;
        find<QWidget>("backButton")->setFocus();
        for (int i = 0; i < 20; ++i) {
            QWidget *focused = QApplication::focusWidget();
            EXPECT_TRUE(focused && focused->isVisible()) << "an invisible stop after " << i;
            if (!focused || (i > 0 && focused->objectName() == "backButton"))
                break;
            stops << focused->objectName();
            // The key goes to the widget that has the focus now, so each step follows the real tab
            // chain rather than a prepared list.
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        return stops;
    };
    EXPECT_EQ(walk(), (QStringList{"backButton", "supportBanner", "changePasswordTile",
                                   "appLockSwitch", "lockTimeoutSlider", "remotePicturesSwitch",
                                   "dataDirectoryTile", "backupsTile", "exportTile",
                                   "clearDataTile", "languageBox", "darkThemeSwitch",
                                   "aboutTile"}));
    state->updateSettings(state->settings().copyWith({.isAppLockEnabled = false}));
    refreshed();
    // With the lock off the slider's row is hidden, and the walk must step over it instead of
    // stopping on something invisible.
    EXPECT_FALSE(walk().contains("lockTimeoutSlider"));

    // Enter works the focused switch and button.
    auto *darkTheme = find<QWidget>("darkThemeSwitch");
    darkTheme->setFocus();
    QTest::keyClick(darkTheme, Qt::Key_Return);
    EXPECT_TRUE(state->settings().isDarkTheme);
    auto *change = tile("changePasswordTile");
    change->setFocus();
    QTest::keyClick(change, Qt::Key_Return);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());
    // In the dialog Enter is the Change button's.
    QTest::keyClick(field("currentPasswordField"), Qt::Key_Return);
    // The dialog was opened with empty fields, so the first refusal under the current password
    // shows that Enter pressed Change.
    EXPECT_EQ(findNamed<QLabel>(dialog(), "currentPasswordFieldError")->text(),
              "Please enter your current password");
    dialog()->reject();

    // The dialog had taken the activation, so the screen is made active again before the focus is
    // set and read.
    activate();
    find<QWidget>("clearDataTile")->setFocus();
    // Sent to a tile inside the screen, not to the screen itself: Escape has to work wherever the
    // focus is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(back.count(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    // The spy's count runs on through all three ways back, Escape, Alt+Left and the button, so
    // each must add exactly one.
    EXPECT_EQ(back.count(), 2);
    QTest::mouseClick(find<QWidget>("backButton"), Qt::LeftButton);
    EXPECT_EQ(back.count(), 3);
}
