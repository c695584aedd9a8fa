#pragma once

#include <QString>
#include <functional>

class AppLocalizations;
class QObject;
class QUrl;
class QWidget;

// What the program asks of the desktop it runs on: dialogs and messages for the person, a
// browser, a folder dialog, the end of the process and the compiled-in assets. The shell is
// given one and hands it to every screen it builds; SystemDesktop is the real one, and tests
// give a scripted one of their own.
class Desktop {
public:
    // A question with a cancel and a confirm button.
    struct Question {
        QString title;
        QString text;
        QString cancelText;
        QString confirmText;
        // The confirm button is drawn in the error colour and is not the default one.
        bool destructive = false;
    };

    // What a folder dialog answered.
    struct FolderAnswer {
        enum class Kind { Chosen, Cancelled, Failed };
        Kind kind;
        QString text; // the chosen path, or the error's text

        static FolderAnswer chosen(const QString &path) { return {Kind::Chosen, path}; }
        static FolderAnswer cancelled() { return {Kind::Cancelled, {}}; }
        static FolderAnswer failed(const QString &error) { return {Kind::Failed, error}; }
    };

    Desktop() = default;
    virtual ~Desktop() = default;
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    // "Error" with the message and one "OK" button, in the active language, window-modal over
    // `parent`; returns at once.
    virtual void showError(QWidget *parent, const AppLocalizations &l10n,
                           const QString &message) = 0;

    // Asks the question window-modal over `parent` and returns at once; `answered` gets true
    // for confirm, later, once the person has answered.
    virtual void confirm(QWidget *parent, const Question &question,
                         const std::function<void(bool)> &answered) = 0;

    // A short message at the bottom of the window, green for a completed sensitive action.
    virtual void showTransientMessage(QWidget *window, const QString &text, bool success) = 0;

    // Opens a page in the user's browser: true when the desktop took the link.
    virtual bool openUrl(const QUrl &url) = 0;

    // Opens a folder dialog over `parent` (window-modal) and returns at once; exactly one answer
    // follows, later, unless `receiver` is gone by then (the dialog goes with it). While a
    // folder dialog is open, another call only raises it.
    virtual void chooseFolder(QWidget *parent, const QString &title, const QString &startDirectory,
                              const QObject *receiver,
                              std::function<void(const FolderAnswer &)> answered) = 0;

    // Ends the process with the code, once the event loop gets back to it.
    virtual void exitProcess(int code) = 0;

    // Where the compiled-in assets are read from, ending in "/".
    virtual QString assetRoot() const = 0;
    QString assetPath(const QString &name) const { return assetRoot() + name; }
};
