#pragma once

#include "screens/LicenseText.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

class AboutDialog;
class BackupsDialog;
class ExportDialog;
class AppSettings;
class AppState;
class ChangePasswordDialog;
class Desktop;
class DirectoryChooser;
class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class SettingsTile;
class Spinner;
class SwitchRow;
class TimeoutSlider;
template <typename T> class QFutureWatcher;

// The settings page, opened on top of the main screen: a support banner and the Security,
// Data, Appearance, About and Licenses sections. Every control shows the state's settings and
// changes one of them through AppState::updateSettings; the page follows the state's changed()
// signal like every screen, so a new language or theme shows at once everywhere.
//
// The page does not close itself: the back arrow, Escape, Alt+Left and the mouse's back button
// ask the host to close it through backRequested().
class SettingsScreen : public QWidget {
    Q_OBJECT

public:
    // The version note, the licence texts and the pictures come from the desktop's assets.
    SettingsScreen(AppState &state, Desktop &desktop, QWidget *parent = nullptr);
    ~SettingsScreen() override;

    // The licence text and whether its reading has ended (tests, screenshots).
    bool isLicenseLoaded() const { return _licenseLoaded; }
    // A notice of the state has arrived and the screen is not yet redrawn from it.
    bool isRefreshPending() const { return _refreshTimer.isActive(); }
    QString licenseText() const;

signals:
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Layout (SettingsScreen.cpp).
    void setupLayout();
    void setupAppBar(QVBoxLayout *outer);
    void setupBanner(QVBoxLayout *column);
    void setupSecurity(QVBoxLayout *column);
    void setupLockTimeout(QVBoxLayout *card);
    void setupRemotePictures(QVBoxLayout *card);
    void setupData(QVBoxLayout *column);
    void setupAppearance(QVBoxLayout *column);
    void setupAbout(QVBoxLayout *column);
    void setupLicenses(QVBoxLayout *column);
    void setupShortcuts();
    QLabel *addSection(QVBoxLayout *column, QVBoxLayout **card);
    void addDivider(QVBoxLayout *card);
    SettingsTile *addTile(QVBoxLayout *card, const char *name);

    // What the controls do (SettingsScreenActions.cpp).
    void _openSharewareSupport();
    void _showChangePasswordDialog();
    void _selectDataDirectory();
    void _showBackupsDialog();
    void _showExportDialog();
    void changeDataDirectory(const QString &folder);
    // The folder's diary is locked with another key: opened with its own password when it
    // carries that key, refused otherwise.
    void offerOtherDiary(const QString &folder);
    void _showClearDataDialog();
    void _clearAllData();
    void _showAboutDialog();
    void chooseLanguage(int index);
    void setLockTimeout(int minutes);
    void storeSettings(const AppSettings &settings);
    void _showErrorDialog(const QString &message);
    void setFolderBusy(bool busy);

    // Following the state (SettingsScreenView.cpp).
    void _loadVersionInfo();
    void readVersionNote(const QString &language);
    void checkLicense();
    void _loadLicenseText(const QString &code);
    void onLicenseLoaded();
    void refresh();
    void syncControls();
    void retranslate();
    void applyTheme(bool dark);

    AppState &_state;
    Desktop &_desktop;
    DirectoryChooser *_chooser;
    QTimer _refreshTimer;
    QFutureWatcher<LicenseText::Loaded> *_licenseWatcher;
    QPointer<ChangePasswordDialog> _changePasswordDialog;
    QPointer<AboutDialog> _aboutDialog;
    QPointer<BackupsDialog> _backupsDialog;
    QPointer<ExportDialog> _exportDialog;

    QWidget *_appBar = nullptr;
    QToolButton *_back = nullptr;
    QLabel *_title = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_page = nullptr;
    QList<QFrame *> _cards;
    QList<QFrame *> _dividers;
    QList<QLabel *> _dimmedLabels;
    SettingsTile *_banner = nullptr;
    QLabel *_securityHeader = nullptr;
    SettingsTile *_changePassword = nullptr;
    SwitchRow *_appLock = nullptr;
    QWidget *_timeoutRow = nullptr;
    QLabel *_timeoutIcon = nullptr;
    QLabel *_timeoutTitle = nullptr;
    QLabel *_timeoutText = nullptr;
    TimeoutSlider *_timeoutSlider = nullptr;
    SwitchRow *_remotePictures = nullptr;
    QLabel *_dataHeader = nullptr;
    SettingsTile *_dataDirectory = nullptr;
    Spinner *_folderSpinner = nullptr;
    SettingsTile *_backups = nullptr;
    SettingsTile *_export = nullptr;
    SettingsTile *_clearData = nullptr;
    QLabel *_appearanceHeader = nullptr;
    SettingsTile *_language = nullptr;
    QComboBox *_languageBox = nullptr;
    SwitchRow *_darkTheme = nullptr;
    QLabel *_aboutHeader = nullptr;
    QLabel *_appIcon = nullptr;
    SettingsTile *_about = nullptr;
    QLabel *_versionInfoLabel = nullptr;
    SettingsTile *_releaseDate = nullptr;
    SettingsTile *_createdBy = nullptr;
    QLabel *_licensesHeader = nullptr;
    Spinner *_licenseSpinner = nullptr;
    QLabel *_licenseLabel = nullptr;

    QString _versionLabel;
    QString _versionInfo;
    QString _versionNoteLanguage;
    bool _appIconLoaded = false;
    // The licence: the code of the last load started, whether it has ended, and what it read.
    std::optional<QString> _licenseCode;
    bool _licenseLoaded = false;
    LicenseText::Loaded _license;
    bool _folderBusy = false;
    std::optional<bool> _appliedDark;
};
