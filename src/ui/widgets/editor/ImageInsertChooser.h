#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QPointer>

class AppLocalizations;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The toolbar's "insert image" choice: a picture file (its path becomes the reference), a typed
// http(s) link, or the camera, which is listed but not available on the desktop. Opens
// window-modal without a nested event loop and answers through chosen(); closing it any other
// way answers nothing.
class ImageInsertChooser : public QDialog {
    Q_OBJECT

public:
    ImageInsertChooser(QWidget *parent, const AppLocalizations &l10n);

    // A typed link that may become a reference: http or https with a host.
    static bool isValidLink(const QString &text);
    // The file dialog while it is open (for tests); null otherwise.
    QFileDialog *fileDialog() const { return _fileDialog; }

signals:
    void chosen(const QString &reference);

private:
    void setupChoices();
    void setupLinkPage();
    void chooseFile();
    void showLinkPage();
    void linkEdited();

    const AppLocalizations &_l10n;
    QStackedWidget *_pages;
    QPushButton *_fileButton;
    QPushButton *_linkButton;
    QPushButton *_cameraButton;
    QLineEdit *_linkField;
    QLabel *_linkError;
    QPushButton *_insertButton;
    QPointer<QFileDialog> _fileDialog;
};
