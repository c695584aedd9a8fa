#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;

// A password text field: characters hidden until the eye button shows them, an optional padlock
// before the text and a validation message under the field. The owner decides when to validate;
// the field never checks its own text.
class PasswordField : public QWidget {
    Q_OBJECT

public:
    // The text field itself is named `name` (what tests and focus handling look for); its eye
    // button is the action `name + "Visibility"` and the message label `name + "Error"`.
    explicit PasswordField(const QString &name, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return _edit; }
    QString text() const;
    void setPlaceholderText(const QString &text);
    void setShowsPadlock(bool shows);

    bool isTextHidden() const { return _hidden; }
    void setTextHidden(bool hidden);

    // The message under the field; an empty text removes it (and the red outline).
    void setErrorText(const QString &text);
    QString errorText() const;

    void setDark(bool dark);
    // What a screen reader calls the field (its label's text) and the eye button in each of its
    // two states, in the display language.
    void setAccessibleTexts(const QString &name, const QString &showText, const QString &hideText);

signals:
    // Enter was pressed in the field.
    void submitted();

private:
    void updateIcons();
    void updateErrorLook();

    QLineEdit *_edit;
    QLabel *_error;
    QAction *_padlock = nullptr;
    QAction *_visibility;
    bool _hidden = true;
    bool _dark = false;
    QString _showText;
    QString _hideText;
};
