#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

// The program's one top-level window and the calls the shell makes on it. The window is made
// by initialize(); before that, and after the window is gone, the calls do nothing and size()
// is absent.
//
// With close prevented, a close click (or the window system asking the window to close) leaves
// the window open and emits closeRequested: the shell decides when the process ends.
class WindowManager : public QObject {
    Q_OBJECT

public:
    explicit WindowManager(QObject *parent = nullptr);
    ~WindowManager() override;

    void initialize();
    QWidget *window() const;
    // Puts the widget into the window as its only content, filling it.
    void setContent(QWidget *content);

    void setPreventClose(bool prevent);
    bool isPreventClose() const { return _preventClose; }

    void hide();
    // Shows the window, restoring it first when it is minimised.
    void show();
    void focus();
    bool isVisible() const;
    bool isMinimized() const;

    void setMinimumSize(const QSize &size);
    void setTitle(const QString &title);
    QString title() const;
    void setSize(const QSize &size);
    // The size of the window's content area in logical pixels; absent when there is no window.
    std::optional<QSize> size() const;

signals:
    void closeRequested();

private:
    QPointer<QWidget> _window;
    bool _preventClose = false;
};
