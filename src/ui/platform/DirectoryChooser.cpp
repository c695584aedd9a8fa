#include "platform/DirectoryChooser.h"

#include "Log.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

namespace {
std::optional<DirectoryChooser::Answer> &nextAnswer() {
    static std::optional<DirectoryChooser::Answer> answer;
    return answer;
}
} // namespace

DirectoryChooser::DirectoryChooser(QObject *parent) : QObject(parent) {}

DirectoryChooser::~DirectoryChooser() {
    // The dialog belongs to its parent window; a chooser that goes first takes its dialog along
    // so that no answer arrives for nobody.
    if (_dialog)
        _dialog->deleteLater();
}

QString DirectoryChooser::documentsDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void DirectoryChooser::choose(QWidget *parent, const QString &title,
                              const QString &startDirectory) {
    if (auto answer = std::exchange(nextAnswer(), std::nullopt)) {
        QTimer::singleShot(0, this, [this, answer = *answer] { deliver(answer); });
        return;
    }
    if (_dialog) {
        _dialog->raise();
        _dialog->activateWindow();
        return;
    }
    auto *dialog = new QFileDialog(parent, title, startDirectory);
    dialog->setObjectName(QStringLiteral("directoryChooserDialog"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result != QDialog::Accepted || files.isEmpty() || files.first().isEmpty())
            deliver(Answer::cancelled());
        else
            deliver(Answer::chosen(QDir::cleanPath(files.first())));
    });
    _dialog = dialog;
    dialog->open();
}

void DirectoryChooser::deliver(const Answer &answer) {
    switch (answer.kind) {
    case Answer::Kind::Chosen:
        PLOG() << "Directory chosen: " << answer.text;
        emit chosen(answer.text);
        break;
    case Answer::Kind::Cancelled:
        emit cancelled();
        break;
    case Answer::Kind::Failed:
        PWARN() << "Directory chooser failed: " << answer.text;
        emit failed(answer.text);
        break;
    }
}

void DirectoryChooser::setNextAnswerForTesting(std::optional<Answer> answer) {
    nextAnswer() = std::move(answer);
}
