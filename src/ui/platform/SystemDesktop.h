#pragma once

#include "platform/Desktop.h"

#include <QPointer>

class QFileDialog;

// The desktop the program really runs on: the program's dialogs, QDesktopServices, QFileDialog,
// QCoreApplication::exit and the assets compiled in under ":/".
class SystemDesktop final : public Desktop {
public:
    SystemDesktop();
    ~SystemDesktop() override;

    void showError(QWidget *parent, const AppLocalizations &l10n, const QString &message) override;
    void confirm(QWidget *parent, const Question &question,
                 const std::function<void(bool)> &answered) override;
    void showTransientMessage(QWidget *window, const QString &text, bool success) override;
    bool openUrl(const QUrl &url) override;
    void chooseFolder(QWidget *parent, const QString &title, const QString &startDirectory,
                      const QObject *receiver,
                      std::function<void(const FolderAnswer &)> answered) override;
    void exitProcess(int code) override;
    QString assetRoot() const override;

private:
    QPointer<QFileDialog> _folderDialog;
};
