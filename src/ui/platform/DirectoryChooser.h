#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

// The platform's folders for the diary: the user's documents folder and a folder dialog that
// does not block the event loop. Tests script the dialog through setNextAnswerForTesting().
class DirectoryChooser : public QObject {
    Q_OBJECT

public:
    // What the dialog would have answered.
    struct Answer {
        enum class Kind { Chosen, Cancelled, Failed };
        Kind kind;
        QString text; // the chosen path, or the error's text

        static Answer chosen(const QString &path) { return {Kind::Chosen, path}; }
        static Answer cancelled() { return {Kind::Cancelled, {}}; }
        static Answer failed(const QString &error) { return {Kind::Failed, error}; }
    };

    explicit DirectoryChooser(QObject *parent = nullptr);
    ~DirectoryChooser() override;

    // The user's documents folder as the platform names it; empty when it has none.
    static QString documentsDirectory();

    // Opens a folder dialog over `parent` (window-modal) and returns at once; exactly one of
    // chosen(), cancelled() or failed() follows. While a dialog is open, another call only
    // raises it.
    void choose(QWidget *parent, const QString &title, const QString &startDirectory);

    // The next choose() answers this, asynchronously as a dialog would, instead of opening one.
    // The answer is used once.
    static void setNextAnswerForTesting(std::optional<Answer> answer);

signals:
    void chosen(const QString &path);
    void cancelled();
    void failed(const QString &error);

private:
    void deliver(const Answer &answer);

    QPointer<QFileDialog> _dialog;
};
