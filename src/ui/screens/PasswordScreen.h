#pragma once

#include "Error.h"

#include <QDate>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

class AppState;
class Desktop;
class PasswordField;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RestoreOffer;
class Spinner;

// Asks for the password before the diary is shown: the title and logo, the two version notes,
// the password field and the Unlock button in a card half as wide as the window. A right
// password unlocks the state; the routing then shows the diary.
class PasswordScreen : public QWidget {
    Q_OBJECT

public:
    // The logo and the version notes come from the desktop's assets.
    PasswordScreen(AppState &state, Desktop &desktop, QWidget *parent = nullptr);
    ~PasswordScreen() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Message { None, Incorrect, Failure, Restored };

    void setupLayout();
    void setupHeader(QVBoxLayout *column);
    void setupForm(QVBoxLayout *column);

    void _loadVersionInfo();
    void _loadLogo();
    void _verifyPassword();

    void revealForm();
    void setBusy(bool busy);
    void setMessage(Message message, const ErrorText &detail = {});
    void refresh();
    void retranslate();
    void applyTheme(bool dark);

    AppState &_state;
    Desktop &_desktop;
    QTimer _refreshTimer;

    QScrollArea *_scroll = nullptr;
    QFrame *_card = nullptr;
    QLabel *_title = nullptr;
    QLabel *_logo = nullptr;
    QWidget *_notes = nullptr;
    QLabel *_noteEn = nullptr;
    QLabel *_noteKo = nullptr;
    QLabel *_prompt = nullptr;
    QLabel *_fieldLabel = nullptr;
    PasswordField *_field = nullptr;
    QFrame *_errorBox = nullptr;
    QWidget *_errorGap = nullptr;
    QLabel *_errorIcon = nullptr;
    QLabel *_errorText = nullptr;
    RestoreOffer *_restoreOffer = nullptr;
    QPushButton *_unlock = nullptr;
    Spinner *_spinner = nullptr;

    bool _busy = false;
    bool _emptyPassword = false; // the last unlock found the field empty
    Message _message = Message::None;
    // The failure as the core raised it, shown in the display language of each drawing.
    ErrorText _messageDetail;
    // The day of the backup that was put in place of the diary (Message::Restored).
    QDate _restoredDay;
    std::optional<bool> _appliedDark;
    // Diagnostics of the logo's loading and first drawing.
    bool _isReady = false;
    bool _imageLoaded = false;
    bool _imagePainted = false;
};
