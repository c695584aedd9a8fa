#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

class AppState;
class Desktop;
class DirectoryChooser;
class PasswordField;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SetupOpenDiary;
class SwitchRow;
class TimeoutSlider;

// The first screen of a fresh installation: the password (typed twice), the data directory and
// three preferences, then the first-run steps. The routing replaces the screen as soon as the
// new settings are stored; the remaining steps finish without it.
class SetupScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumPasswordLength = 6; // UTF-16 code units, as the field counts

    SetupScreen(AppState &state, Desktop &desktop, QWidget *parent = nullptr);
    ~SetupScreen() override;

    // From the moment "Complete Setup" starts storing until its last step has ended, whatever
    // became of the screen meanwhile. A second run then could make a second master key, so
    // "Complete Setup" is ignored while this holds.
    static bool isSetupRunning();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class PasswordProblem { None, Empty, TooShort };

    void setupLayout();
    void setupHeader(QVBoxLayout *column);
    void setupSecurity(QVBoxLayout *column);
    void setupStorage(QVBoxLayout *column);
    void setupPreferences(QVBoxLayout *column);
    void setupLockTimeout(QVBoxLayout *column);
    QLabel *addSectionTitle(QVBoxLayout *column);
    QLabel *addFieldLabel(QVBoxLayout *column);

    void _initializeDataDirectory();
    void _selectDataDirectory();
    void _completeSetup();
    void _startRun(const QString &password);
    void _showErrorDialog(const QString &message);

    bool validate();
    void setDataDirectory(const QString &path);
    void setLockTimeout(int minutes);
    void setRunning(bool running);
    void refresh();
    void retranslate();
    void applyTheme(bool dark);

    AppState &_state;
    Desktop &_desktop;
    DirectoryChooser *_chooser;
    QTimer _refreshTimer;

    QFrame *_card = nullptr;
    QLabel *_heading = nullptr;
    QLabel *_introduction = nullptr;
    QLabel *_notice = nullptr;
    QLabel *_securityTitle = nullptr;
    QLabel *_passwordLabel = nullptr;
    PasswordField *_password = nullptr;
    QLabel *_confirmLabel = nullptr;
    PasswordField *_confirm = nullptr;
    QLabel *_storageTitle = nullptr;
    QLabel *_directoryLabel = nullptr;
    QLineEdit *_directoryField = nullptr;
    QPushButton *_browse = nullptr;
    SetupOpenDiary *_openDiary = nullptr;
    QLabel *_preferencesTitle = nullptr;
    SwitchRow *_darkTheme = nullptr;
    SwitchRow *_appLock = nullptr;
    QWidget *_timeoutRow = nullptr;
    QLabel *_timeoutTitle = nullptr;
    QLabel *_timeoutText = nullptr;
    TimeoutSlider *_timeoutSlider = nullptr;
    QPushButton *_complete = nullptr;

    QString _dataDirectory;
    int _lockTimeout = 15;
    PasswordProblem _passwordProblem = PasswordProblem::None;
    bool _confirmationMissing = false;
    bool _confirmationDiffers = false; // found by the last press of the complete button
    std::optional<bool> _appliedDark;
};
