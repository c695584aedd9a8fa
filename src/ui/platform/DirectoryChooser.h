#pragma once

#include "platform/Desktop.h"

#include <QObject>
#include <QString>

class QWidget;

// The platform's folders for the diary: the user's documents folder and a folder dialog that
// does not block the event loop, asked of the desktop and answered through signals that end
// with the chooser.
class DirectoryChooser : public QObject {
    Q_OBJECT

public:
    using Answer = Desktop::FolderAnswer;

    DirectoryChooser(Desktop &desktop, QObject *parent);
    ~DirectoryChooser() override;

    // The user's documents folder as the platform names it; empty when it has none.
    static QString documentsDirectory();

    // Opens a folder dialog over `parent` (window-modal) and returns at once; exactly one of
    // chosen(), cancelled() or failed() follows. While a dialog is open, another call only
    // raises it.
    void choose(QWidget *parent, const QString &title, const QString &startDirectory);

signals:
    void chosen(const QString &path);
    void cancelled();
    void failed(const QString &error);

private:
    void deliver(const Answer &answer);

    Desktop &_desktop;
};
