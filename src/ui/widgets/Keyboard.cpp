/*
 * Lets a focused button be clicked with Enter through one event filter shared by the buttons
 * registered here, and takes scroll areas out of the focus order.
 */
#include "widgets/Keyboard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollArea>

namespace {

class EnterActivates : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, so that bit is masked out; with Ctrl, Shift
        // or Alt held the key passes on unhandled.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled())
            return false;
        // Returning true afterwards consumes the key press, so the button does not handle it a
        // second time.
        button->click();
        return true;
    }
};

EnterActivates *filter() {
    static auto *instance = new EnterActivates(QCoreApplication::instance());
    return instance;
}

} // namespace

void Keyboard::activateOnEnter(QAbstractButton *button) {
    button->installEventFilter(filter());
}

void Keyboard::noTabStop(QScrollArea *area) {
    area->setFocusPolicy(Qt::NoFocus);
}
