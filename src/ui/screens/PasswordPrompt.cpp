/*
 * Builds a dialog that takes one password, hands it on through a signal and stays locked until its
 * owner answers. _submit() turns the busy state on and emits; finish(), refuse() and abandon()
 * turn it off again before anything else. While busy, reject() does nothing, so Cancel, Escape and
 * the window's close button cannot end the dialog.
 */
#include "screens/PasswordPrompt.h"

#include "app/Theme.h"
#include "widgets/Keyboard.h"
#include "widgets/PasswordField.h"
#include "widgets/Spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordPrompt::PasswordPrompt(const Texts &texts, bool dark, QWidget *parent)
    : QDialog(parent), _password(new PasswordField(QStringLiteral("promptPasswordField"), this)),
      _cancel(new QPushButton(texts.cancel, this)), _confirm(new QPushButton(texts.confirm, this)),
      _spinner(new Spinner(18, _confirm)) {
    setObjectName(QStringLiteral("passwordPrompt"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(texts.title);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);
    // The title inside the dialog too: not every desktop draws a title bar on dialogs.
    auto *heading = new QLabel(texts.title, this);
    heading->setObjectName(QStringLiteral("promptHeading"));
    heading->setFont(Theme::pixelFont(font(), 20, QFont::DemiBold));
    heading->setWordWrap(true);
    column->addWidget(heading);
    if (!texts.detail.isEmpty()) {
        auto *detail = new QLabel(texts.detail, this);
        detail->setObjectName(QStringLiteral("promptDetail"));
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        detail->setWordWrap(true);
        column->addWidget(detail);
    }
    auto *explanation = new QLabel(texts.explanation, this);
    explanation->setObjectName(QStringLiteral("promptExplanation"));
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    _password->setPlaceholderText(texts.hint);
    _password->lineEdit()->setAccessibleName(texts.hint);
    _password->setDark(dark);
    column->addWidget(_password);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    _cancel->setObjectName(QStringLiteral("promptCancelButton"));
    // Buttons in a dialog are auto-default, so a focused Cancel would take the default role from
    // Confirm; switched off, Confirm keeps it wherever the focus is.
    _cancel->setAutoDefault(false);
    Keyboard::activateOnEnter(_cancel);
    connect(_cancel, &QPushButton::clicked, this, &PasswordPrompt::reject);
    buttons->addWidget(_cancel);
    _confirm->setObjectName(QStringLiteral("promptConfirmButton"));
    // Enter in the field is the default button's.
    _confirm->setDefault(true);
    // A layout on the button itself keeps the spinner centred on it at whatever size the button
    // gets.
    auto *inButton = new QHBoxLayout(_confirm);
    inButton->setContentsMargins(0, 0, 0, 0);
    _spinner->hide();
    inButton->addWidget(_spinner, 0, Qt::AlignCenter);
    connect(_confirm, &QPushButton::clicked, this, &PasswordPrompt::_submit);
    buttons->addWidget(_confirm);
    column->addLayout(buttons);
    setMinimumWidth(440);
}

void PasswordPrompt::present() {
    open();
    _password->setFocus(Qt::OtherFocusReason);
}

void PasswordPrompt::finish() {
    setBusy(false);
    _password->lineEdit()->clear();
    accept();
}

void PasswordPrompt::refuse(const QString &message) {
    // Must come before setFocus(): a disabled field cannot take the keyboard. The refused text
    // stays selected, so the next typing replaces it.
    setBusy(false);
    _password->setErrorText(message);
    _password->lineEdit()->selectAll();
    _password->setFocus(Qt::OtherFocusReason);
}

void PasswordPrompt::abandon() {
    setBusy(false);
    _password->lineEdit()->clear();
    // The base class's reject() gives the same Rejected result as a cancel, so that result alone
    // does not tell the owner the two apart.
    QDialog::reject();
}

void PasswordPrompt::reject() {
    if (_busy)
        return;
    _password->lineEdit()->clear();
    QDialog::reject();
}

void PasswordPrompt::_submit() {
    const QString password = _password->text();
    if (_busy || password.isEmpty())
        return;
    _password->setErrorText({});
    // Busy before the signal: a directly connected slot may answer inside emit, and its
    // setBusy(false) would be undone if the prompt turned busy afterwards.
    setBusy(true);
    emit submitted(password);
}

void PasswordPrompt::setBusy(bool busy) {
    _busy = busy;
    _password->setEnabled(!busy);
    _cancel->setEnabled(!busy);
    _confirm->setEnabled(!busy);
    _spinner->setVisible(busy);
}
