#pragma once

#include <QDialog>

class AppState;
class Desktop;
class PasswordField;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class Spinner;
template <typename T> class QFutureWatcher;

// Changing the password: the current one, the new one typed twice. The current password is
// checked (Argon2id, on a worker) only after the new one passes its own checks, and the new one
// is stored only after that.
//
// The settings page keeps one dialog for its whole life and shows it again and again: what was
// typed as the new password, and whether each field shows its text, survive a Cancel. The
// current password never does; it is dropped as soon as the check has it and on every close.
//
// Replacing the master key as well is offered and on by default: a password is most often
// changed because the old one may be known, and without a new key the old password with any
// old copy of the preferences (a backup, a synced folder) keeps opening every entry, new ones
// included. Its cost is one rewrite of the diary, shown with its progress.
class ChangePasswordDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinimumPasswordLength = 6; // UTF-16 code units

    ChangePasswordDialog(AppState &state, Desktop &desktop, QWidget *parent);
    ~ChangePasswordDialog() override;

    // Opens window-modal over the page and returns at once.
    void present();
    bool isBusy() const { return _busy; }

    void retranslate();
    void applyTheme(bool dark);

public slots:
    // While the new key is being stored, a close would only hide the outcome.
    void reject() override;

signals:
    // The new password is stored; the dialog has closed and its fields are empty.
    void passwordChanged();

private:
    void setupLayout();
    PasswordField *addField(const char *name, QLabel **label);
    void _changePassword();
    void onChecked();
    void storeNewPassword();
    void onStored();
    void setBusy(bool busy, bool storing = false);
    void showError(const QString &message);
    void showFieldError(PasswordField *field, const QString &message);
    void showProgress(int done, int total);

    AppState &_state;
    Desktop &_desktop;
    QLabel *_heading = nullptr;
    QLabel *_currentLabel = nullptr;
    PasswordField *_current = nullptr;
    QLabel *_newLabel = nullptr;
    PasswordField *_new = nullptr;
    QLabel *_confirmLabel = nullptr;
    PasswordField *_confirm = nullptr;
    QCheckBox *_rekey = nullptr;
    QLabel *_progressLabel = nullptr;
    QProgressBar *_progress = nullptr;
    QPushButton *_cancel = nullptr;
    QPushButton *_change = nullptr;
    Spinner *_spinner = nullptr;
    QFutureWatcher<bool> *_check;
    QFutureWatcher<void> *_store;
    bool _busy = false;
    bool _storing = false;
};
