// The settings page following the state: the controls set from the settings, the texts in the
// display language, the theme's colours, and the version and licence texts it shows.

#include "screens/SettingsScreen.h"

#include "BuildConfig.h"
#include "Log.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "l10n/AppLocalizations.h"
#include "platform/Desktop.h"
#include "screens/BackupsDialog.h"
#include "screens/ChangePasswordDialog.h"
#include "screens/ExportDialog.h"
#include "screens/SettingsAssets.h"
#include "state/AppState.h"
#include "utils/VersionUtil.h"
#include "widgets/SettingsTile.h"
#include "widgets/Spinner.h"
#include "widgets/SwitchRow.h"
#include "widgets/TimeoutSlider.h"

#include <QComboBox>
#include <QFrame>
#include <QFutureWatcher>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

// Brings the page in line with the state. refresh() is the full redraw: colours if the theme
// changed, then control values, texts and the licence check. The values must come before the
// texts, because retranslate() reads the timeout from the slider. The licence is read on a worker
// thread, and onLicenseLoaded() runs retranslate() again to show it. The version label and icon
// loaded here are kept in members that retranslate(), applyTheme() and the About dialog use.
void SettingsScreen::_loadVersionInfo() {
    _versionLabel = QStringLiteral("v") + VersionUtil::getVersion();
    QString error;
    const QImage icon = SettingsAssets::readImage(_desktop.assetRoot(),
                                                  QStringLiteral("assets/icons/diary.png"), &error);
    const qreal ratio = devicePixelRatioF();
    QPixmap picture;
    // Without it a book of the theme's colour stands in its place.
    if (icon.isNull()) {
        PWARN() << "Failed to load the application icon: " << error;
    } else {
        // Scaled to device pixels and then marked with the ratio, so that it stays sharp and still
        // takes 80 by 80 on the page. At a ratio of 2, a square icon becomes 160 by 160 pixels.
        picture = QPixmap::fromImage(
            icon.scaled(QSize(80, 80) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        picture.setDevicePixelRatio(ratio);
        _appIcon->setPixmap(picture);
        // Tells applyTheme() to leave the label alone; otherwise the next change of theme would
        // put the drawn book over the picture.
        _appIconLoaded = true;
    }
}

// The note under the version in the display language, or in English for a language without
// one. Compiled in and a line long: reading it here costs less than a frame.
void SettingsScreen::readVersionNote(const QString &language) {
    // Recorded before the read and kept even if it fails, so retranslate() does not try the files
    // again at each redraw but waits for another language.
    _versionNoteLanguage = language;
    _versionInfo.clear();
    QString error;
    // The first file that can be read wins. For "de" the order is VERSION.de.txt, then
    // VERSION.en.txt; if neither can be read, the note stays empty and its label is hidden.
    for (const QString &code : {language, QStringLiteral("en")}) {
        const QString name = QStringLiteral("VERSION.%1.txt").arg(code);
        if (const auto text = SettingsAssets::readText(_desktop.assetRoot(), name, &error)) {
            _versionInfo = text->trimmed();
            return;
        }
    }
    PWARN() << "Failed to load the version note: " << error;
}

QString SettingsScreen::licenseText() const {
    // This is the label's text, not the content of _license. While another licence is being read
    // it still holds the previous text, so check isLicenseLoaded() first.
    return _licenseLabel->text();
}

// Run at every redraw: a new display language means another licence text, while the same code
// is never read twice (not even after a failed read).
void SettingsScreen::checkLicense() {
    const QString code = LicenseText::resolveLocaleCode(QLocale(Ui::languageCode(_state)),
                                                        _state.settings().languageCode);
    // An empty optional equals no string, so the first call starts a read whatever the code is.
    if (_licenseCode == code)
        return;
    _loadLicenseText(code);
}

// The code is recorded before the read starts, which keeps redraws in the meantime from starting
// it again. With _licenseLoaded false, retranslate() leaves the hidden label untouched. The worker
// gets its own copies of the asset path and the code and uses no member of the page.
void SettingsScreen::_loadLicenseText(const QString &code) {
    _licenseCode = code;
    _licenseLoaded = false;
    _licenseSpinner->show();
    _licenseLabel->hide();
    // A read still running for another code is left to finish unheard.
    _licenseWatcher->setFuture(QtConcurrent::run(LicenseText::load, _desktop.assetRoot(), code));
}

// Expects the watcher to have finished, since result() would otherwise block the interface. The
// result and the flag must both be set before retranslate(), which reads them to choose between
// the licence text and the "not available" message.
void SettingsScreen::onLicenseLoaded() {
    _license = _licenseWatcher->result();
    _licenseLoaded = true;
    _licenseSpinner->hide();
    _licenseLabel->show();
    retranslate();
}

void SettingsScreen::refresh() {
    const bool dark = Ui::isDark(_state);
    // _appliedDark is empty until the first refresh, so the first comparison always differs and
    // the theme is applied at least once. Later redraws skip this work unless the theme has really
    // changed.
    if (_appliedDark != dark) {
        _appliedDark = dark;
        applyTheme(dark);
    }
    syncControls();
    retranslate();
    checkLicense();
}

// Copies the settings into the controls, never the other way. The blockers keep a value set here
// from being taken for a user's choice and stored again, which would bring another change notice
// and another redraw.
void SettingsScreen::syncControls() {
    const AppSettings &settings = _state.settings();
    {
        const QSignalBlocker block(_appLock);
        _appLock->setChecked(settings.isAppLockEnabled);
    }
    _timeoutRow->setVisible(settings.isAppLockEnabled);
    // While the user holds the thumb, a redraw must not pull it back to the stored value. The
    // value catches up at a refresh after the release.
    if (!_timeoutSlider->isSliderDown())
        _timeoutSlider->showValue(settings.lockTimeoutMinutes);
    {
        const QSignalBlocker block(_remotePictures);
        _remotePictures->setChecked(settings.loadRemotePictures);
    }
    {
        const QSignalBlocker block(_darkTheme);
        _darkTheme->setChecked(settings.isDarkTheme);
    }
    {
        // The blocker matters for the index -1 too: chooseLanguage() would read an empty code from
        // it and replace the unrecognised code with "System default".
        const QSignalBlocker block(_languageBox);
        // An unrecognised stored code matches no item, and the box shows none.
        _languageBox->setCurrentIndex(
            _languageBox->findData(settings.languageCode.value_or(QString())));
    }
}

// Sets the texts again from the current language and settings, so it can run any number of times.
// Call it after syncControls() when the settings have changed, or the timeout texts describe the
// slider's old value.
void SettingsScreen::retranslate() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    const AppSettings &settings = _state.settings();
    _title->setText(l10n.settingsTitle());
    _back->setToolTip(l10n.backTooltip());
    _back->setAccessibleName(l10n.backTooltip());
    _banner->setTitle(l10n.supportBannerTitle());
    _banner->setSubtitle(l10n.supportBannerText());

    _securityHeader->setText(l10n.securitySection());
    _changePassword->setTitle(l10n.changePasswordTitle());
    _changePassword->setSubtitle(l10n.changePasswordSubtitle());
    _appLock->setTitle(l10n.appLockTitle());
    _appLock->setSubtitle(l10n.settingsAppLockSubtitle());
    _timeoutTitle->setText(l10n.lockTimeoutTitle());
    // Taken from the slider and not from the settings: during a drag the two differ, and the text
    // has to match the thumb.
    _timeoutText->setText(l10n.lockTimeoutText(_timeoutSlider->value()));
    _timeoutSlider->setBubbleText(l10n.lockTimeoutSliderLabel(_timeoutSlider->value()));
    _timeoutSlider->setAccessibleTexts(l10n.lockTimeoutTitle(),
                                       l10n.lockTimeoutText(_timeoutSlider->value()));
    _timeoutSlider->setRangeTexts(l10n.lockTimeoutRangeStart(), l10n.lockTimeoutRangeEnd());
    _remotePictures->setTitle(l10n.remotePicturesTitle());
    _remotePictures->setSubtitle(l10n.remotePicturesSubtitle());

    _dataHeader->setText(l10n.dataSection());
    _dataDirectory->setTitle(l10n.dataDirectoryLabel());
    _dataDirectory->setSubtitle(settings.dataDirectory.isEmpty() ? l10n.defaultLocation()
                                                                 : settings.dataDirectory);
    _backups->setTitle(l10n.backupsTitle());
    {
        // A missing date becomes an empty string, which parses to an invalid date, as does a
        // malformed one; both show "no backup yet". A stored "2024-03-05" is valid and is shown as
        // the day of the last backup.
        const QDate last =
            QDate::fromString(settings.lastBackupDate.value_or(QString()), Qt::ISODate);
        _backups->setSubtitle(last.isValid() ? l10n.lastBackupOn(last) : l10n.noBackupYet());
    }
    _clearData->setTitle(l10n.clearAllData());
    _clearData->setSubtitle(l10n.clearAllDataSubtitle());

    _appearanceHeader->setText(l10n.appearanceSection());
    _language->setTitle(l10n.languageTitle());
    _language->setSubtitle(l10n.languageSubtitle());
    // Item 0 must remain the system default: it is named in the display language, while the loop
    // below starts at 1 and names the items by their codes.
    _languageBox->setItemText(0, l10n.languageSystemDefault());
    // Each language by its own name, in its own script: someone who landed in a language they
    // cannot read still finds theirs.
    for (int i = 1; i < _languageBox->count(); ++i) {
        const QString code = _languageBox->itemData(i).toString();
        _languageBox->setItemText(i, AppLocalizations::forLanguage(code).languageName(code));
    }
    _languageBox->setAccessibleName(l10n.languageTitle());
    _darkTheme->setTitle(l10n.darkThemeTitle());
    _darkTheme->setSubtitle(l10n.darkThemeSubtitle());

    _aboutHeader->setText(l10n.aboutSection());
    _about->setTitle(l10n.appTitle());
    _about->setSubtitle(_versionLabel);
    // Has to come before the label is filled below, since it replaces _versionInfo. The note is
    // read only when the language differs from that of the last attempt.
    if (const QString language = Ui::languageCode(_state); language != _versionNoteLanguage)
        readVersionNote(language);
    _versionInfoLabel->setText(_versionInfo);
    _versionInfoLabel->setVisible(!_versionInfo.isEmpty());
    _releaseDate->setTitle(l10n.releaseDateTitle());
    _releaseDate->setSubtitle(l10n.releaseYear(pennory::build::kReleaseYear));
    _createdBy->setTitle(l10n.createdByTitle());
    _createdBy->setSubtitle(settings.createdBy);

    _licensesHeader->setText(l10n.licensesSection());
    // Until a read has ended the label keeps what it had. The fallback message is chosen here and
    // not when loading, so it follows a change of language without another read.
    if (_licenseLoaded)
        _licenseLabel->setText(_license.available ? _license.text : l10n.licenseNotAvailable());

    // The dialogs are created on demand, so each pointer may be null here; one that exists is kept
    // up to date even between openings.
    if (_changePasswordDialog)
        _changePasswordDialog->retranslate();
    if (_backupsDialog)
        _backupsDialog->retranslate();
    _export->setTitle(l10n.exportRowTitle());
    _export->setSubtitle(l10n.exportRowSubtitle());
    if (_exportDialog)
        _exportDialog->retranslate();
}

void SettingsScreen::applyTheme(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    // %1 is the page background, %2 the divider colour and %3 the card colour. The rules select by
    // object name, so a new card or divider needs the matching name to be coloured, and the
    // widgets inside are not restyled by accident.
    setStyleSheet(
        QStringLiteral("QWidget#settingsScreen, QWidget#settingsPage,"
                       " QWidget#settingsAppBar { background-color: %1; }"
                       "QWidget#settingsAppBar { border-bottom: 1px solid %2; }"
                       "QFrame#settingsCard { background-color: %3;"
                       " border: 1px solid %2; border-radius: 12px; }"
                       "QFrame#settingsDivider { background-color: %2; border: none;"
                       " margin: 0 16px; }")
            .arg(Theme::css(c.pageBackground), Theme::css(c.divider), Theme::css(c.card)));
    const QString header = QStringLiteral("color: %1;").arg(Theme::css(c.primary));
    for (QLabel *label :
         {_securityHeader, _dataHeader, _appearanceHeader, _aboutHeader, _licensesHeader})
        label->setStyleSheet(header);
    const QString dimmed = QStringLiteral("color: %1;").arg(Theme::css(c.dimmedText));
    // as_const keeps the loop from detaching the list, which would copy it if it were shared.
    for (QLabel *label : std::as_const(_dimmedLabels))
        label->setStyleSheet(dimmed);
    const qreal ratio = devicePixelRatioF();
    // The icons are drawn in a fixed colour, so a change of theme needs new ones; a style sheet
    // would not recolour them.
    _back->setIcon(SettingsIcons::arrowBack(c.foreground));
    _timeoutIcon->setPixmap(SettingsIcons::timer(c.primary).pixmap(QSize(24, 24), ratio));
    if (!_appIconLoaded)
        _appIcon->setPixmap(SettingsIcons::book(c.primary).pixmap(QSize(80, 80), ratio));
    // Tiles are coloured one by one: a tile added to the page must be listed here too, or it
    // misses changes of theme.
    for (SettingsTile *tile : {_banner, _changePassword, _dataDirectory, _backups, _export, _clearData,
                               _language, _about, _releaseDate, _createdBy})
        tile->setDark(dark);
    _appLock->setDark(dark);
    _remotePictures->setDark(dark);
    _darkTheme->setDark(dark);
    _folderSpinner->setColor(c.primary);
    _licenseSpinner->setColor(c.primary);
    _timeoutSlider->setDark(dark);
    if (_changePasswordDialog)
        _changePasswordDialog->applyTheme(dark);
    if (_backupsDialog)
        _backupsDialog->applyTheme(dark);
    if (_exportDialog)
        _exportDialog->applyTheme(dark);
}
