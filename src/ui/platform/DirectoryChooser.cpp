/*
 * Turns the desktop's folder dialog callback into signals: choose() hands over the request and
 * deliver() emits the one signal that matches the answer.
 */
#include "platform/DirectoryChooser.h"

#include "Log.h"

#include <QStandardPaths>

DirectoryChooser::DirectoryChooser(Desktop &desktop, QObject *parent)
    : QObject(parent), _desktop(desktop) {}

DirectoryChooser::~DirectoryChooser() = default;

QString DirectoryChooser::documentsDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void DirectoryChooser::choose(QWidget *parent, const QString &title,
                              const QString &startDirectory) {
    // Passing this as the receiver as well as capturing it matters: the desktop drops the answer
    // once the receiver is gone, so the lambda never runs on a destroyed chooser.
    _desktop.chooseFolder(parent, title, startDirectory, this,
                          [this](const Answer &answer) { deliver(answer); });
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
