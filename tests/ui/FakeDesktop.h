#pragma once

#include "platform/Desktop.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <utility>

// A desktop scripted by the test: it records what the person would have been shown, answers
// questions and folder dialogs from queues, and reads assets from a folder of the test's own.
// A question or folder dialog with no queued answer stays unanswered, as a dialog nobody has
// clicked yet.
class FakeDesktop final : public Desktop {
public:
    QStringList errors;
    QList<std::pair<QString, bool>> transients; // text, and whether it was the green kind
    QList<Question> questions;                  // every question asked, answered or not
    QList<bool> confirmAnswers;
    QList<FolderAnswer> folderAnswers;
    QList<QUrl> openedUrls;
    bool urlsOpen = true; // what openUrl() answers
    QList<int> exitCodes;

    // Empty for the compiled-in assets.
    void useAssetFolder(const QString &folder) { _assetFolder = folder; }

    void showError(QWidget *, const AppLocalizations &, const QString &message) override {
        errors << message;
    }
    void confirm(QWidget *, const Question &question,
                 const std::function<void(bool)> &answered) override {
        questions << question;
        if (!confirmAnswers.isEmpty())
            answered(confirmAnswers.takeFirst());
    }
    void showTransientMessage(QWidget *, const QString &text, bool success) override {
        transients << std::pair{text, success};
    }
    bool openUrl(const QUrl &url) override {
        openedUrls << url;
        return urlsOpen;
    }
    // Answers on a later turn of the event loop, as a dialog would, and not at all once the
    // receiver is gone.
    void chooseFolder(QWidget *, const QString &, const QString &, const QObject *receiver,
                      std::function<void(const FolderAnswer &)> answered) override {
        if (folderAnswers.isEmpty())
            return;
        QTimer::singleShot(0, receiver,
                           [answered = std::move(answered), answer = folderAnswers.takeFirst()] {
                               answered(answer);
                           });
    }
    void exitProcess(int code) override { exitCodes << code; }
    QString assetRoot() const override {
        if (_assetFolder.isEmpty())
            return QStringLiteral(":/");
        return _assetFolder.endsWith(QLatin1Char('/')) ? _assetFolder
                                                       : _assetFolder + QLatin1Char('/');
    }

private:
    QString _assetFolder;
};
