/*
 * Passes input events from the whole application to one callback without consuming them; nothing
 * is reported until watchApplication() has installed the filter.
 */
#include "app/ActivityFilter.h"

#include <QCoreApplication>
#include <QEvent>

ActivityFilter::ActivityFilter(std::function<void()> onInput, QObject *parent)
    : QObject(parent), _onInput(std::move(onInput)) {}

ActivityFilter::~ActivityFilter() {
    // The application object may be gone before this one.
    if (_watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void ActivityFilter::watchApplication() {
    if (_watching || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    _watching = true;
}

bool ActivityFilter::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::InputMethod:
        // One press can pass here more than once, on its way to the window and then to widgets, so
        // the callback must bear repeats.
        _onInput();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
