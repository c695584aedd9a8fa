#pragma once

#include <QFrame>
#include <QString>

class AppState;
class Desktop;
class PasswordField;
class QLabel;
class QPushButton;

// Offered by the setup screen while the chosen folder's diary.db carries its key: that diary
// opens with its own password (the state adopts it, then unlocks it), instead of the folder
// being refused for a new one. Hidden otherwise.
class SetupOpenDiary : public QFrame {
    Q_OBJECT

public:
    SetupOpenDiary(AppState &state, Desktop &desktop, QWidget *parent = nullptr);

    // Hides itself, looks into the folder on a worker and shows itself when its diary carries
    // its key. Only the latest folder's answer counts.
    void offerFor(const QString &folder);
    // From a press of the button until the diary is open or refused, whatever became of the
    // panel meanwhile: no other setup may run then.
    static bool isOpening();
    // Gives its password field the keyboard when it is offered (shown or about to be); false
    // when it is not.
    bool takeFocus();

    void retranslate();
    void setDark(bool dark);

private:
    void open();
    void setBusy(bool busy);

    AppState &_state;
    Desktop &_desktop;
    QString _folder;
    quint64 _check = 0;
    QLabel *_text;
    PasswordField *_password;
    QPushButton *_button;
};
