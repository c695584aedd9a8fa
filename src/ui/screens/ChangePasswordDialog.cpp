/*
 * Changes the diary's password in two steps that run outside the dialog's event handling: the
 * current password is checked, and only if it is right is the new one stored, with or without a
 * new key. Control passes from _changePassword() to onChecked(), storeNewPassword() and
 * onStored(), each step started by the end of the one before. _busy covers both steps and _storing
 * only the second: the dialog can be closed during the check but not during the store. Mistakes in
 * typing appear under their field, other failures in a box.
 */
#include "screens/ChangePasswordDialog.h"

#include "Error.h"
#include "Log.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "platform/Desktop.h"
#include "state/AppState.h"
#include "widgets/Keyboard.h"
#include "widgets/PasswordField.h"
#include "widgets/Spinner.h"

#include <QCheckBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

// The two watchers live as long as the dialog and are connected once; each attempt only gives them
// a new future.
ChangePasswordDialog::ChangePasswordDialog(AppState &state, Desktop &desktop, QWidget *parent)
    : QDialog(parent), _state(state), _desktop(desktop), _check(new QFutureWatcher<bool>(this)),
      _store(new QFutureWatcher<void>(this)) {
    setObjectName(QStringLiteral("changePasswordDialog"));
    setWindowModality(Qt::WindowModal);
    setupLayout();
    connect(_check, &QFutureWatcherBase::finished, this, &ChangePasswordDialog::onChecked);
    connect(_store, &QFutureWatcherBase::finished, this, &ChangePasswordDialog::onStored);
    retranslate();
}

ChangePasswordDialog::~ChangePasswordDialog() = default;

// Appends a label and its field to the dialog's layout, so the order of the calls is the order on
// screen. The cast relies on setupLayout() having installed a QVBoxLayout already.
PasswordField *ChangePasswordDialog::addField(const char *name, QLabel **label) {
    auto *column = static_cast<QVBoxLayout *>(layout());
    *label = new QLabel(this);
    (*label)->setFont(Theme::pixelFont(font(), 14, QFont::DemiBold));
    column->addWidget(*label);
    column->addSpacing(6);
    auto *field = new PasswordField(QString::fromLatin1(name), this);
    // A message under the field goes once the field is typed in again.
    connect(field->lineEdit(), &QLineEdit::textEdited, field, [field] { field->setErrorText({}); });
    column->addWidget(field);
    column->addSpacing(14);
    (*label)->setBuddy(field->lineEdit());
    return field;
}

void ChangePasswordDialog::setupLayout() {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(0);
    // The title inside the dialog too: not every desktop draws a title bar on dialogs.
    _heading = new QLabel(this);
    _heading->setObjectName(QStringLiteral("changePasswordHeading"));
    _heading->setFont(Theme::pixelFont(font(), 20, QFont::DemiBold));
    column->addWidget(_heading);
    column->addSpacing(18);
    _current = addField("currentPasswordField", &_currentLabel);
    _new = addField("newPasswordField", &_newLabel);
    _confirm = addField("confirmNewPasswordField", &_confirmLabel);
    _rekey = new QCheckBox(this);
    _rekey->setObjectName(QStringLiteral("rekeyCheckBox"));
    _rekey->setChecked(true);
    column->addWidget(_rekey);
    column->addSpacing(10);
    _progressLabel = new QLabel(this);
    _progressLabel->setObjectName(QStringLiteral("rekeyProgressLabel"));
    _progressLabel->hide();
    column->addWidget(_progressLabel);
    _progress = new QProgressBar(this);
    _progress->setObjectName(QStringLiteral("rekeyProgressBar"));
    _progress->setTextVisible(false);
    _progress->hide();
    column->addWidget(_progress);
    column->addSpacing(10);
    // Enter in any field is the default button's, so the fields need no handler of their own.

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    _cancel = new QPushButton(this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setAutoDefault(false);
    connect(_cancel, &QPushButton::clicked, this, &ChangePasswordDialog::reject);
    Keyboard::activateOnEnter(_cancel);
    buttons->addWidget(_cancel);
    _change = new QPushButton(this);
    _change->setObjectName(QStringLiteral("changeButton"));
    _change->setDefault(true);
    _change->setMinimumWidth(96);
    // The spinner sits in the middle of the button, where the text would be; setBusy() empties the
    // text while it turns, so the two never overlap.
    auto *inButton = new QHBoxLayout(_change);
    inButton->setContentsMargins(0, 0, 0, 0);
    _spinner = new Spinner(18, _change);
    _spinner->setObjectName(QStringLiteral("changeSpinner"));
    _spinner->hide();
    inButton->addWidget(_spinner, 0, Qt::AlignCenter);
    connect(_change, &QPushButton::clicked, this, &ChangePasswordDialog::_changePassword);
    buttons->addWidget(_change);
    column->addSpacing(6);
    column->addLayout(buttons);
    setMinimumWidth(420);
}

void ChangePasswordDialog::present() {
    retranslate();
    open();
    _current->setFocus(Qt::OtherFocusReason);
}

// Tests what can be judged without the store first, and stops at the first mistake. Only input
// that passes all four tests is sent to be checked against the stored password.
void ChangePasswordDialog::_changePassword() {
    if (_busy)
        return;
    const AppLocalizations &l10n = Ui::l10n(_state);
    // Exactly as typed: a space is part of a password.
    const QString current = _current->text();
    const QString password = _new->text();
    // A null field clears the messages of an earlier attempt and leaves the focus where it is.
    showFieldError(nullptr, {});
    if (current.isEmpty()) {
        showFieldError(_current, l10n.emptyCurrentPassword());
        return;
    }
    if (password.isEmpty()) {
        showFieldError(_new, l10n.emptyNewPassword());
        return;
    }
    // The comparison is exact: "abc" and "abc " don't match. It comes before the length test, so a
    // password that is both mistyped and too short is first reported as mistyped.
    if (password != _confirm->text()) {
        showFieldError(_confirm, l10n.passwordsDoNotMatch());
        return;
    }
    // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two. A password of exactly the minimum length is accepted.
    if (password.size() < kMinimumPasswordLength) {
        showFieldError(_new, l10n.passwordTooShort());
        return;
    }
    // Set before the check starts, because onChecked() ignores an answer that arrives while _busy
    // is false. It also disables the fields, so the new password can't change between these tests
    // and the store.
    setBusy(true);
    QFuture<bool> check;
    try {
        check = _state.checkCurrentPassword(current);
    } catch (const std::exception &e) {
        setBusy(false);
        showError(l10n.errorChangingPassword(l10n.describe(e)));
        return;
    }
    // The check has its own copy; the field need not hold it any longer.
    _current->lineEdit()->clear();
    _check->setFuture(check);
}

void ChangePasswordDialog::onChecked() {
    if (!_busy)
        return; // closed while the check ran: nothing more is done with it
    const AppLocalizations &l10n = Ui::l10n(_state);
    bool right = false;
    try {
        QFuture<bool> result = _check->future();
        result.waitForFinished(); // rethrows a damaged store's failure
        // A future that ended without a result is treated as a wrong password; result() may only
        // be called when there is one.
        right = result.resultCount() > 0 && result.result();
    } catch (const std::exception &e) {
        setBusy(false);
        showError(l10n.errorChangingPassword(l10n.describe(e)));
        return;
    }
    // The current password's field was emptied when the check began, so it has to be typed again.
    // The new password and its repetition are still there.
    if (!right) {
        setBusy(false);
        showFieldError(_current, l10n.currentPasswordIncorrect());
        return;
    }
    storeNewPassword();
}

// Reads the new password from its field, which has been disabled since it was tested. With the box
// ticked, the key is replaced too and progress is reported; otherwise only the spinner shows that
// work is going on.
void ChangePasswordDialog::storeNewPassword() {
    // _storing has to be true before the work starts, since the progress callback drops reports
    // while it is false.
    setBusy(true, true);
    QFuture<void> stored;
    try {
        if (_rekey->isChecked()) {
            showProgress(0, 0);
            // The callback is handed out and may outlive the dialog; the QPointer then turns null.
            // The test of _storing keeps a late report from bringing back the bar after the store
            // has ended.
            QPointer<ChangePasswordDialog> self(this);
            stored = _state.setPasswordWithNewKey(_new->text(), [self](int done, int total) {
                if (self && self->_storing)
                    self->showProgress(done, total);
            });
        } else {
            stored = _state.setPassword(_new->text());
        }
    } catch (const std::exception &e) {
        setBusy(false);
        showError(Ui::l10n(_state).errorChangingPassword(Ui::l10n(_state).describe(e)));
        return;
    }
    _store->setFuture(stored);
}

void ChangePasswordDialog::onStored() {
    // Done first, so that after a failure the fields and buttons work again and the progress bar
    // is gone.
    setBusy(false);
    try {
        _store->future().waitForFinished(); // rethrows the failure of the store
    } catch (const std::exception &e) {
        // Nothing was stored; the typed texts stay for another try.
        PWARN() << "Changing the password failed: " << errorText(e);
        showError(Ui::l10n(_state).errorChangingPassword(Ui::l10n(_state).describe(e)));
        return;
    }
    PLOG() << "Password changed";
    // The dialog object can be opened again, so no password is left in its fields after a success.
    for (PasswordField *field : {_current, _new, _confirm})
        field->lineEdit()->clear();
    // The dialog is shut before the signal goes out, so a listener may open something else in its
    // place.
    QDialog::accept();
    emit passwordChanged();
}

// Cancel, Escape and the title bar's close button all end here. While the new password is being
// stored the call does nothing. During the check, clearing _busy is what makes onChecked() drop
// the answer.
void ChangePasswordDialog::reject() {
    if (_storing)
        return;
    // A check still running is abandoned: its answer changes nothing once the dialog is shut.
    setBusy(false);
    _current->lineEdit()->clear();
    QDialog::reject();
}

// A range of 0 to 0 makes QProgressBar show a moving busy indicator, and the label stays hidden.
// With 3 of 12 done the range is 0 to 12, the bar stands at a quarter and the label gives both
// numbers.
void ChangePasswordDialog::showProgress(int done, int total) {
    // Until the first row is done the bar only says that work is going on.
    _progress->setRange(0, total);
    _progress->setValue(done);
    _progressLabel->setText(total > 0 ? Ui::l10n(_state).rekeyProgress(done, total) : QString());
    _progressLabel->setVisible(total > 0);
    _progress->show();
}

// Three states: idle, checking (true) and storing (true, true). Cancel is disabled only in the
// last. `storing` counts only together with `busy`, so setBusy(false) resets both flags.
void ChangePasswordDialog::setBusy(bool busy, bool storing) {
    _busy = busy;
    _storing = busy && storing;
    _change->setEnabled(!busy);
    _cancel->setEnabled(!_storing);
    _rekey->setEnabled(!busy);
    // Hides the progress on entering the check or going idle; while storing it is left for
    // showProgress() to decide.
    if (!_storing) {
        _progress->hide();
        _progressLabel->hide();
    }
    for (PasswordField *field : {_current, _new, _confirm})
        field->setEnabled(!busy);
    _spinner->setVisible(busy);
    _change->setText(busy ? QString() : Ui::l10n(_state).changeButton());
}

// What was typed wrong is said under its field, as on the setup and password screens; only a
// failure of the store itself comes in a box.
void ChangePasswordDialog::showFieldError(PasswordField *field, const QString &message) {
    // Every field is written, so at most one message is visible at a time and the old one goes
    // without a separate call.
    for (PasswordField *f : {_current, _new, _confirm})
        f->setErrorText(f == field ? message : QString());
    if (field)
        field->setFocus(Qt::OtherFocusReason);
}

void ChangePasswordDialog::showError(const QString &message) {
    // Over the dialog, which stays open with what was typed.
    _desktop.showError(this, Ui::l10n(_state), message);
}

void ChangePasswordDialog::retranslate() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    setWindowTitle(l10n.changePasswordTitle());
    _heading->setText(l10n.changePasswordTitle());
    _currentLabel->setText(l10n.currentPasswordLabel());
    _current->setPlaceholderText(l10n.currentPasswordHint());
    _newLabel->setText(l10n.newPasswordLabel());
    _new->setPlaceholderText(l10n.newPasswordHint());
    _confirmLabel->setText(l10n.confirmNewPasswordLabel());
    _confirm->setPlaceholderText(l10n.confirmNewPasswordHint());
    const std::pair<PasswordField *, QString> names[] = {
        {_current, l10n.currentPasswordLabel()},
        {_new, l10n.newPasswordLabel()},
        {_confirm, l10n.confirmNewPasswordLabel()},
    };
    // Screen readers need a name on each field itself, and the action for showing or hiding the
    // password is translated with it.
    for (const auto &[field, name] : names)
        field->setAccessibleTexts(name, l10n.showPasswordAction(), l10n.hidePasswordAction());
    _rekey->setText(l10n.rekeyOption());
    _cancel->setText(l10n.cancelButton());
    // A change of language during the work mustn't put text beneath the spinner; setBusy(false)
    // sets the button's text afterwards.
    _change->setText(_busy ? QString() : l10n.changeButton());
}

void ChangePasswordDialog::applyTheme(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    setStyleSheet(QStringLiteral("QDialog#changePasswordDialog { background-color: %1; }")
                      .arg(Theme::css(c.card)));
    for (PasswordField *field : {_current, _new, _confirm})
        field->setDark(dark);
    _change->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                       " border-radius: 8px; font-weight: bold; padding: 8px 18px; }"
                       "QPushButton:hover { background-color: %3; }"
                       "QPushButton:focus { border: 2px solid %4; }"
                       "QPushButton:disabled { background-color: %5; }")
            .arg(Theme::css(c.primary), Theme::css(c.onPrimary), Theme::css(c.primary.darker(110)),
                 Theme::css(c.primary.darker(140)),
                 Theme::css(QColor(c.primary.red(), c.primary.green(), c.primary.blue(), 150))));
    // The spinner is drawn on the button, so it takes the colour meant for content on the primary
    // colour. The disabled background above is that primary colour at an alpha of 150 out of 255.
    _spinner->setColor(c.onPrimary);
}
