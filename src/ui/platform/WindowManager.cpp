/*
 * Owns a single top-level window and turns its close events into a signal while closing is
 * prevented. initialize() builds the window hidden, with an empty layout that setContent() fills
 * later. The window calls back into the manager on a close event, so the manager has to outlive
 * it.
 */
#include "platform/WindowManager.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

namespace {

// A plain top-level widget whose close can be turned into a request.
class ShellWindow final : public QWidget {
public:
    std::function<bool()> shouldPreventClose;
    std::function<void()> onCloseRequested;

protected:
    void closeEvent(QCloseEvent *event) override {
        // The answer is asked for at each close event; with no callback set, the window closes
        // normally.
        if (shouldPreventClose && shouldPreventClose()) {
            event->ignore();
            if (onCloseRequested)
                onCloseRequested();
            return;
        }
        QWidget::closeEvent(event);
    }
};

} // namespace

WindowManager::WindowManager(QObject *parent) : QObject(parent) {}

WindowManager::~WindowManager() {
    // The window has no parent that would delete it. If it is already gone, the guarded pointer is
    // null and the delete does nothing.
    delete _window.data();
}

void WindowManager::initialize() {
    if (_window)
        return;
    auto *window = new ShellWindow;
    // Reads the flag when a close arrives, so setPreventClose() also works on a window already
    // made.
    window->shouldPreventClose = [this] { return _preventClose; };
    // Queued, so that whoever handles the request runs outside the window's close event.
    window->onCloseRequested = [this] {
        QMetaObject::invokeMethod(this, &WindowManager::closeRequested, Qt::QueuedConnection);
    };
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _window = window;
}

QWidget *WindowManager::window() const {
    return _window;
}

void WindowManager::setContent(QWidget *content) {
    if (!_window)
        return;
    QLayout *layout = _window->layout();
    // Deleting an item removes a widget from the layout but does not delete the widget, which
    // stays a child of the window.
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
    if (content)
        layout->addWidget(content);
}

void WindowManager::setPreventClose(bool prevent) {
    _preventClose = prevent;
}

void WindowManager::hide() {
    if (_window)
        _window->hide();
}

void WindowManager::show() {
    if (!_window)
        return;
    // Clears only the minimised bit, so a window that was also maximised comes back maximised.
    if (_window->isMinimized())
        _window->setWindowState(_window->windowState() & ~Qt::WindowMinimized);
    _window->show();
}

void WindowManager::focus() {
    if (!_window)
        return;
    _window->raise();
    _window->activateWindow();
}

bool WindowManager::isVisible() const {
    return _window && _window->isVisible();
}

bool WindowManager::isMinimized() const {
    return _window && _window->isMinimized();
}

void WindowManager::setMinimumSize(const QSize &size) {
    if (_window)
        _window->setMinimumSize(size);
}

void WindowManager::setTitle(const QString &title) {
    if (_window)
        _window->setWindowTitle(title);
}

QString WindowManager::title() const {
    return _window ? _window->windowTitle() : QString();
}

void WindowManager::setSize(const QSize &size) {
    if (_window)
        _window->resize(size);
}

std::optional<QSize> WindowManager::size() const {
    if (!_window)
        return std::nullopt;
    return _window->size();
}
