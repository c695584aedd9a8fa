#pragma once

#include <QDialog>
#include <QString>

class PasswordField;
class QLabel;
class QPushButton;
class Spinner;

// A window-modal question for one password that opens something other than the open diary (a
// diary in another folder, a backup made under an earlier key). It only asks: its owner does
// the work and answers with finish(), or with refuse() under the field, where a wrong password
// is said so that it can be typed again.
class PasswordPrompt : public QDialog {
    Q_OBJECT

public:
    struct Texts {
        QString title;
        QString detail; // a line of its own under the title (a folder, a day), may be empty
        QString explanation;
        QString hint;
        QString confirm;
        QString cancel;
    };
    PasswordPrompt(const Texts &texts, bool dark, QWidget *parent);

    // Opens window-modal over the parent and returns at once.
    void present();
    // The work ended well: the field is emptied and the prompt closes.
    void finish();
    // The password did not open it: said under the field, which keeps the keyboard.
    void refuse(const QString &message);
    // The work failed for another reason: the prompt closes without telling (its owner does).
    void abandon();
    bool isBusy() const { return _busy; }

public slots:
    // While the work runs, a close would only hide the outcome.
    void reject() override;

signals:
    // The person asked for the work with this password; the prompt is busy until answered.
    void submitted(const QString &password);

private:
    void _submit();
    void setBusy(bool busy);

    PasswordField *_password;
    QPushButton *_cancel;
    QPushButton *_confirm;
    Spinner *_spinner;
    bool _busy = false;
};
