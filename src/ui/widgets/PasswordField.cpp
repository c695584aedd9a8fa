/*
 * Combines a line edit, its eye and padlock actions and a message label into one field. State
 * changes go through the setters, which store the new value and then call updateIcons() or
 * updateErrorLook() to derive the look again from that state. Colours come from the theme chosen
 * by _dark, so a theme change runs both. The eye action only flips the hidden state through
 * setTextHidden(), and Enter in the line edit is passed on as submitted().
 */
#include "widgets/PasswordField.h"

#include "app/Theme.h"
#include "widgets/PaintedIcons.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PasswordField::PasswordField(const QString &name, QWidget *parent)
    : QWidget(parent), _edit(new QLineEdit(this)), _error(new QLabel(this)) {
    setObjectName(name + QStringLiteral("Box"));
    _edit->setObjectName(name);
    _edit->setEchoMode(QLineEdit::Password);
    _edit->setMinimumHeight(42);

    _visibility = _edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    _visibility->setObjectName(name + QStringLiteral("Visibility"));
    connect(_visibility, &QAction::triggered, this, [this] { setTextHidden(!_hidden); });
    connect(_edit, &QLineEdit::returnPressed, this, &PasswordField::submitted);

    _error->setObjectName(name + QStringLiteral("Error"));
    _error->setWordWrap(true);
    _error->setContentsMargins(12, 0, 12, 0);
    QFont small = _error->font();
    small.setPixelSize(12);
    _error->setFont(small);
    // A hidden label takes no room in the layout, so the field is only as tall as the line edit
    // until there is a message.
    _error->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(_edit);
    layout->addWidget(_error);

    // Focus given to the wrapper goes to the line edit, so callers can call setFocus() on either.
    setFocusProxy(_edit);
    updateIcons();
    updateErrorLook();
}

QString PasswordField::text() const {
    return _edit->text();
}

void PasswordField::setPlaceholderText(const QString &text) {
    _edit->setPlaceholderText(text);
}

void PasswordField::setShowsPadlock(bool shows) {
    // The pointer doubles as the state: non-null means the padlock is shown. Asking for the
    // current state again does nothing, so no second padlock is added.
    if (shows == (_padlock != nullptr))
        return;
    if (shows) {
        _padlock = _edit->addAction(QIcon(), QLineEdit::LeadingPosition);
        _padlock->setObjectName(_edit->objectName() + QStringLiteral("Padlock"));
        // Only a sign: a click on it means "type here".
        connect(_padlock, &QAction::triggered, _edit, [this] { _edit->setFocus(); });
    } else {
        _edit->removeAction(_padlock);
        delete _padlock;
        // Has to be null before updateIcons() runs, which would otherwise set an icon on the
        // deleted action.
        _padlock = nullptr;
    }
    updateIcons();
}

void PasswordField::setTextHidden(bool hidden) {
    _hidden = hidden;
    _edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    updateIcons();
}

void PasswordField::setErrorText(const QString &text) {
    if (text == _error->text())
        return;
    // The text must be stored before updateErrorLook(), which reads the label to decide whether to
    // draw the outline.
    _error->setText(text);
    _error->setVisible(!text.isEmpty());
    updateErrorLook();
}

QString PasswordField::errorText() const {
    return _error->text();
}

void PasswordField::setDark(bool dark) {
    _dark = dark;
    updateIcons();
    updateErrorLook();
}

void PasswordField::setAccessibleTexts(const QString &name, const QString &showText,
                                       const QString &hideText) {
    _edit->setAccessibleName(name);
    _showText = showText;
    _hideText = hideText;
    updateIcons();
}

void PasswordField::updateIcons() {
    const QColor color = Theme::colors(_dark).hint;
    // Open eye while hidden: the button says what pressing it does.
    _visibility->setIcon(PaintedIcons::eye(color, !_hidden));
    const QString action = _hidden ? _showText : _hideText;
    _visibility->setText(action);
    _visibility->setToolTip(action);
    if (_padlock)
        _padlock->setIcon(PaintedIcons::padlock(color));
}

void PasswordField::updateErrorLook() {
    const QColor color = Theme::colors(_dark).errorText;
    _error->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    // The mask is set on the field itself too, so that it holds wherever the field is shown,
    // with or without the application's style sheet.
    const QString mask = QStringLiteral("QLineEdit {%1 }").arg(Theme::passwordMaskDeclaration());
    // Without a message the sheet holds the mask alone, which drops an earlier red outline. With
    // one, the padding shrinks by a pixel on focus to make up for a thicker border: at a focused
    // width of 2, 1 + 9 equals 2 + 8 vertically and 1 + 11 equals 2 + 10 horizontally, so the text
    // does not shift.
    if (_error->text().isEmpty()) {
        _edit->setStyleSheet(mask);
        return;
    }
    // Only the outline turns red; fill, radius and padding stay the application's.
    _edit->setStyleSheet(
        mask + QStringLiteral("QLineEdit { border: 1px solid %1; padding: 9px 11px; }"
                              "QLineEdit:focus { border: %2px solid %1; padding: 8px 10px; }")
                   .arg(color.name())
                   .arg(Theme::kFocusedBorderWidth));
}
