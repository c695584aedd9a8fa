// What the controls of the settings page do.

#include "screens/SettingsScreen.h"

#include "BuildConfig.h"
#include "Error.h"
#include "Log.h"
#include "app/UiContext.h"
#include "platform/Desktop.h"
#include "platform/DirectoryChooser.h"
#include "screens/AboutDialog.h"
#include "screens/BackupsDialog.h"
#include "screens/ExportDialog.h"
#include "screens/ChangePasswordDialog.h"
#include "screens/PasswordPrompt.h"
#include "screens/SettingsAssets.h"
#include "state/AppState.h"
#include "widgets/SettingsTile.h"
#include "widgets/Spinner.h"
#include "widgets/TimeoutSlider.h"

#include <QComboBox>
#include <QDir>
#include <QFutureWatcher>
#include <QLabel>
#include <QUrl>

// Carries out what the page's controls ask for: opening dialogs, changing the diary's folder,
// clearing all data and storing settings. Folder work hands back a future; a watcher owned by the
// page or by a prompt waits for it, and _folderBusy bars another folder choice meanwhile. Settings
// leave through storeSettings() and return to the controls with the state's change notice, while
// failures end in an error dialog or the log. The password, backups and export dialogs are built
// at first use and held in QPointers, which turn null if a dialog is destroyed.
void SettingsScreen::_openSharewareSupport() {
    static const QUrl supportUrl(QString::fromUtf8(pennory::build::kSupportUrl));
    if (!_desktop.openUrl(supportUrl))
        _showErrorDialog(Ui::l10n(_state).supportLinkFailed());
}

void SettingsScreen::_showChangePasswordDialog() {
    // The signal is connected only when the dialog is built. Connecting at each press would add
    // one more receiver every time and repeat the message after a single change.
    if (!_changePasswordDialog) {
        // One dialog for the page's life: what was typed survives a Cancel.
        _changePasswordDialog = new ChangePasswordDialog(_state, _desktop, this);
        connect(_changePasswordDialog, &ChangePasswordDialog::passwordChanged, this, [this] {
            _desktop.showTransientMessage(window(), Ui::l10n(_state).passwordChanged(), true);
        });
    }
    // Needed at each opening: the page's applyTheme() reaches only a dialog that already exists,
    // so one just built has not had its colours from there.
    _changePasswordDialog->applyTheme(Ui::isDark(_state));
    _changePasswordDialog->present();
}

void SettingsScreen::_showBackupsDialog() {
    if (!_backupsDialog) {
        _backupsDialog = new BackupsDialog(_state, _desktop, this);
        // The language is looked up when the signal arrives, not when the dialog is built, because
        // the kept dialog can live through a change of language.
        connect(_backupsDialog, &BackupsDialog::restored, this, [this](const QDate &day) {
            _desktop.showTransientMessage(window(), Ui::l10n(_state).restoredBackup(day), true);
        });
    }
    _backupsDialog->applyTheme(Ui::isDark(_state));
    _backupsDialog->present();
}

void SettingsScreen::_showExportDialog() {
    if (!_exportDialog) {
        _exportDialog = new ExportDialog(_state, _desktop, this);
        connect(_exportDialog, &ExportDialog::exported, this,
                [this](int entries, const QString &target) {
                    // The message goes to the top-level window rather than to the dialog, so it
                    // does not depend on the dialog staying open.
                    _desktop.showTransientMessage(
                        window(), Ui::l10n(_state).exportDone(entries, target), true);
                });
    }
    _exportDialog->applyTheme(Ui::isDark(_state));
    _exportDialog->present();
}

void SettingsScreen::_selectDataDirectory() {
    if (_folderBusy)
        return;
    const QString current = _state.settings().dataDirectory;
    // An empty stored path stands for the default location and gives the chooser nowhere to start,
    // so it then opens at the documents directory.
    _chooser->choose(this, Ui::l10n(_state).dataDirectoryLabel(),
                     current.isEmpty() ? DirectoryChooser::documentsDirectory() : current);
}

// A failure can come in two ways: thrown at once by the call, or carried by the future and
// rethrown in the finished handler. Both end in the same error dialog.
void SettingsScreen::changeDataDirectory(const QString &folder) {
    const AppLocalizations &l10n = Ui::l10n(_state);
    QFuture<AppState::FolderChange> change;
    try {
        change = _state.changeDataDirectory(folder);
    } catch (const std::exception &e) {
        // The page is not marked busy yet, so there is nothing to undo before returning.
        _showErrorDialog(l10n.errorSelectingDirectory(l10n.describe(e)));
        return;
    }
    setFolderBusy(true);
    // The watcher belongs to the page: a page closed meanwhile shows nothing, while the state
    // finishes the change (or the refusal) on its own.
    auto *watcher = new QFutureWatcher<AppState::FolderChange>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, folder] {
        // The watcher is the sender of the signal being handled, so it must not be deleted on the
        // spot. deleteLater() leaves it usable until control is back in the event loop, and its
        // result is still read below.
        watcher->deleteLater();
        // Lifted before the result is looked at, so that a rethrown failure cannot leave the page
        // busy.
        setFolderBusy(false);
        // Fetched afresh instead of captured: the display language may have changed while the work
        // ran.
        const AppLocalizations &l10n = Ui::l10n(_state);
        try {
            watcher->future().waitForFinished(); // rethrows a failure
            switch (watcher->result()) {
            // Nothing to announce: retranslate() takes the folder shown on the tile from the
            // settings.
            case AppState::FolderChange::Switched:
                break;
            case AppState::FolderChange::LockedWithAnotherKey:
                // This marks the page busy again within the same handler, so no click can slip in
                // between the two steps.
                offerOtherDiary(folder);
                break;
            case AppState::FolderChange::NotADiary:
                _showErrorDialog(l10n.folderNotADiary());
                break;
            }
        } catch (const std::exception &e) {
            _showErrorDialog(l10n.errorSelectingDirectory(l10n.describe(e)));
        }
    });
    // Set only after the connection is made; a future that has already finished would otherwise be
    // able to report before anyone listens.
    watcher->setFuture(change);
}

// Works in three steps, each started by the end of the one before: look into the folder, ask for
// the password, open the diary with it. The page is busy only during the first; after that the
// prompt carries the exchange.
void SettingsScreen::offerOtherDiary(const QString &folder) {
    // Another key locks the folder's diary; when the file carries that key, its own password
    // opens it here. Otherwise it needs the preferences file it was set up with.
    setFolderBusy(true);
    auto *watcher = new QFutureWatcher<AppState::FolderContents>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, folder] {
        watcher->deleteLater();
        setFolderBusy(false);
        bool carriesItsKey = false;
        try {
            // result() rethrows what went wrong in the background. The flag then keeps its false,
            // so a folder that could not be examined is refused just like one whose diary lacks
            // its key.
            carriesItsKey = watcher->result() == AppState::FolderContents::DiaryWithItsKey;
        } catch (const std::exception &e) {
            PWARN() << "Could not look into the chosen folder: " << errorText(e);
        }
        if (!carriesItsKey) {
            _showErrorDialog(Ui::l10n(_state).folderHoldsOtherDiary({}));
            return;
        }
        const AppLocalizations &l10n = Ui::l10n(_state);
        auto *prompt = new PasswordPrompt({.title = l10n.openOtherDiaryTitle(),
                                           .detail = QDir::toNativeSeparators(folder),
                                           .explanation = l10n.openOtherDiaryNotice(),
                                           .hint = l10n.openDiaryPasswordHint(),
                                           .confirm = l10n.openDiaryButton(),
                                           .cancel = l10n.cancelButton()},
                                          Ui::isDark(_state), this);
        prompt->setObjectName(QStringLiteral("openDiaryPrompt"));
        // Each offer builds its own prompt, unlike the dialogs kept for the page's life, so
        // closing it must also free it.
        prompt->setAttribute(Qt::WA_DeleteOnClose);
        connect(prompt, &PasswordPrompt::submitted, this, [this, prompt, folder](const QString &password) {
            // The prompt is both the watcher's parent and the receiver of its signal. If the
            // prompt is destroyed before the answer comes, the connection goes with it and the
            // handler never touches a deleted prompt.
            auto *opening = new QFutureWatcher<bool>(prompt);
            connect(opening, &QFutureWatcherBase::finished, prompt, [this, prompt, opening, folder] {
                opening->deleteLater();
                const AppLocalizations &l10n = Ui::l10n(_state);
                try {
                    // False means a wrong password: the prompt is told so and can submit again,
                    // each attempt getting a new watcher. An exception is a different failure,
                    // which ends the prompt and is shown by the page.
                    if (!opening->result()) {
                        prompt->refuse(l10n.incorrectPassword());
                        return;
                    }
                } catch (const std::exception &e) {
                    prompt->abandon();
                    _showErrorDialog(l10n.errorSelectingDirectory(l10n.describe(e)));
                    return;
                }
                prompt->finish();
                _desktop.showTransientMessage(
                    window(), l10n.otherDiaryOpened(QDir::toNativeSeparators(folder)), true);
            });
            opening->setFuture(_state.openDiaryInFolder(folder, password));
        });
        prompt->present();
    });
    watcher->setFuture(_state.folderContents(folder));
}

// A plain flag, not a counter: one call with false ends the busy state however often true was
// passed. Every true therefore needs a false in the matching finished handler. The spinner and the
// chevron take turns, so the tile shows one or the other.
void SettingsScreen::setFolderBusy(bool busy) {
    _folderBusy = busy;
    _folderSpinner->setVisible(busy);
    _dataDirectory->setTrailing(busy ? SettingsTile::Trailing::None
                                     : SettingsTile::Trailing::Chevron);
    // Nothing else may touch the diary's files while they change hands.
    _dataDirectory->setEnabled(!busy);
    _clearData->setEnabled(!busy);
}

void SettingsScreen::_showClearDataDialog() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    // The answer arrives through a callback, possibly after the page has been destroyed. The
    // QPointer is null by then, and the confirmation is dropped instead of reaching a dead object.
    QPointer<SettingsScreen> self(this);
    _desktop.confirm(this,
                     {.title = l10n.clearAllData(),
                      .text = l10n.clearAllDataWarning(),
                      .cancelText = l10n.cancelButton(),
                      .confirmText = l10n.clearAllData(),
                      .destructive = true},
                     [self](bool confirmed) {
                         if (confirmed && self)
                             self->_clearAllData();
                     });
}

void SettingsScreen::_clearAllData() {
    // Taken now: the clearing takes the stored language with it.
    const AppLocalizations &l10n = Ui::l10n(_state);
    try {
        _state.clearAllData();
    } catch (const std::exception &e) {
        PWARN() << "Clearing all data failed: " << errorText(e);
        _showErrorDialog(l10n.errorClearingData(l10n.describe(e)));
        // Leaves before the message below, which may only appear when the clearing has succeeded.
        return;
    }
    // The state is back at its first run and the routing shows the setup screen; the window
    // stays, and the message with it.
    _desktop.showTransientMessage(window(), l10n.allDataCleared(), true);
}

void SettingsScreen::_showAboutDialog() {
    // At most one About dialog exists at a time: the QPointer is null before the first opening and
    // again once the dialog is destroyed, and only then is a new one built.
    if (_aboutDialog) {
        _aboutDialog->raise();
        return;
    }
    AboutDialog::Info info;
    info.versionLabel = _versionLabel;
    info.versionInfo = _versionInfo;
    info.year = pennory::build::kReleaseYear;
    QString error;
    const QString root = _desktop.assetRoot();
    info.icon = SettingsAssets::readImage(root, QStringLiteral("assets/icons/diary.png"), &error);
    info.thankYou = SettingsAssets::readImage(
        root, QStringLiteral("assets/images/vovuvizoze-thankyou.webp"), &error);
    // Only the missing thank-you picture is logged here; _loadVersionInfo() reads the same icon
    // file and logs its failure.
    if (info.thankYou.isNull())
        PWARN() << "Failed to load the thank-you picture: " << error;
    _aboutDialog = new AboutDialog(Ui::l10n(_state), info, Ui::isDark(_state), this);
    _aboutDialog->open();
}

void SettingsScreen::chooseLanguage(int index) {
    const QString code = _languageBox->itemData(index).toString();
    // languageCode is an optional inside an optional: the outer one says whether the field
    // changes, the inner one holds the new value. emplace() fills the outer one in both cases, so
    // an empty code is stored as "no language" and not taken as "no change".
    AppSettings::Changes changes;
    // "System default" stores no code at all.
    changes.languageCode.emplace(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    storeSettings(_state.settings().copyWith(changes));
}

void SettingsScreen::setLockTimeout(int minutes) {
    const AppLocalizations &l10n = Ui::l10n(_state);
    // The texts are set directly so that they follow the slider at once, without waiting for the
    // redraw that the stored change brings. retranslate() sets the same texts and must stay in
    // step with these.
    _timeoutText->setText(l10n.lockTimeoutText(minutes));
    _timeoutSlider->setBubbleText(l10n.lockTimeoutSliderLabel(minutes));
    _timeoutSlider->setAccessibleTexts(l10n.lockTimeoutTitle(), l10n.lockTimeoutText(minutes));
    storeSettings(_state.settings().copyWith({.lockTimeoutMinutes = minutes}));
}

// Exceptions stop here because this runs from handlers of Qt signals, and Qt does not support
// throwing through a signal's emission.
void SettingsScreen::storeSettings(const AppSettings &settings) {
    // A store that cannot be written is not this page's to report: the value is held for this
    // run, and the next change tries again.
    try {
        _state.updateSettings(settings);
    } catch (const std::exception &e) {
        PWARN() << "Could not store the settings: " << errorText(e);
    }
}

void SettingsScreen::_showErrorDialog(const QString &message) {
    _desktop.showError(this, Ui::l10n(_state), message);
}
