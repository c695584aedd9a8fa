/*
 * Passes desktop requests on to the shared dialogs and to Qt's own services. Most calls go
 * straight through; the folder chooser is the one that keeps state. It opens without blocking, so
 * its answer reaches the caller through a callback after chooseFolder() has returned, and a
 * guarded pointer to the open dialog limits this object to one chooser at a time.
 */
#include "platform/SystemDesktop.h"

#include "Log.h"
#include "app/Dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>
#include <utility>

SystemDesktop::SystemDesktop() = default;

SystemDesktop::~SystemDesktop() = default;

void SystemDesktop::showError(QWidget *parent, const AppLocalizations &l10n,
                              const QString &message) {
    Dialogs::showError(parent, l10n, message);
}

void SystemDesktop::confirm(QWidget *parent, const Question &question,
                            const std::function<void(bool)> &answered) {
    Dialogs::confirm(parent, question.title, question.text, question.cancelText,
                     question.confirmText, question.destructive, answered);
}

void SystemDesktop::showTransientMessage(QWidget *window, const QString &text, bool success) {
    Dialogs::showTransientMessage(window, text, success);
}

bool SystemDesktop::openUrl(const QUrl &url) {
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        PWARN() << "Could not open " << url.toString();
    return opened;
}

void SystemDesktop::chooseFolder(QWidget *parent, const QString &title,
                                 const QString &startDirectory, const QObject *receiver,
                                 std::function<void(const FolderAnswer &)> answered) {
    // While a chooser is open, a further call only brings it to the front: its title, start
    // folder, receiver and callback are dropped, and that callback is not run.
    if (_folderDialog) {
        _folderDialog->raise();
        _folderDialog->activateWindow();
        return;
    }
    auto *dialog = new QFileDialog(parent, title, startDirectory);
    dialog->setObjectName(QStringLiteral("directoryChooserDialog"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // Closing deletes the dialog, which clears _folderDialog and lets the next call open a new
    // one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(
        dialog, &QDialog::finished, receiver, [dialog, answered = std::move(answered)](int result) {
            const QStringList files = dialog->selectedFiles();
            // Accepting without a usable path counts as cancelling. A chosen "/data/docs/" is
            // answered as "/data/docs", because cleanPath() drops the trailing slash.
            if (result != QDialog::Accepted || files.isEmpty() || files.first().isEmpty())
                answered(FolderAnswer::cancelled());
            else
                answered(FolderAnswer::chosen(QDir::cleanPath(files.first())));
        });
    // The dialog belongs to its parent window; a receiver that goes first takes its dialog
    // along, so that no answer arrives for nobody.
    QObject::connect(receiver, &QObject::destroyed, dialog, &QObject::deleteLater);
    _folderDialog = dialog;
    dialog->open();
}

void SystemDesktop::exitProcess(int code) {
    // Only asks the event loop to end, so the code after this call still runs.
    QCoreApplication::exit(code);
}

QString SystemDesktop::assetRoot() const {
    return QStringLiteral(":/");
}
