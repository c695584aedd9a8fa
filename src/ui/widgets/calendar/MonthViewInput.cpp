// The grid's input: taps, drags and the wheel for paging and formats, and the keyboard. What
// the user asks for goes out as a signal; the owner answers by setting the page.

#include "platform/DelayClock.h"
#include "widgets/calendar/MonthView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

using namespace CalendarPages;

void MonthView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press on a grid that already has the focus brings no focus-in event, so the ring has to be
    // taken away here as well.
    if (_showFocusRing) {
        _showFocusRing = false;
        updateDay(_focus);
    }
    _pressed = true;
    _dragging = false;
    _pressPos = event->position().toPoint();
    // Remembered so that the release can be compared with the day that was under the pointer at
    // the press.
    _pressDay = tappableDayAt(_pressPos);
}

void MonthView::mouseMoveEvent(QMouseEvent *event) {
    if (!_pressed)
        return;
    const QPoint travel = event->position().toPoint() - _pressPos;
    // Once set, the flag holds until the next press: dragging out and back to the start does not
    // count as a tap.
    if (!_dragging && travel.manhattanLength() >= QApplication::startDragDistance())
        _dragging = true;
}

void MonthView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    _pressed = false;
    const QPoint pos = event->position().toPoint();
    const QPoint travel = pos - _pressPos;
    // The last stretch may arrive with the release alone, without a move event before it, so the
    // distance is tested again.
    if (!_dragging && travel.manhattanLength() >= QApplication::startDragDistance())
        _dragging = true;
    if (!_dragging) {
        // Two absent days compare equal, so the first test is needed before the day is read. The
        // second drops the tap if the page changed under the pointer.
        if (_pressDay && tappableDayAt(pos) == _pressDay)
            emit dayTapped(*_pressDay);
        return;
    }
    // The longer axis decides, and a tie counts as horizontal. A travel of (-50, 20) asks for the
    // next page; (10, -50) steps the format.
    if (std::abs(travel.x()) >= std::abs(travel.y())) {
        // Dragging the page to the left brings the next one in.
        if (std::abs(travel.x()) >= kSwipeDistance)
            requestPage(travel.x() < 0 ? 1 : -1);
    } else if (std::abs(travel.y()) >= kSwipeDistance) {
        // Up folds the month towards a week; down unfolds it again.
        emit formatRequested(stepFormat(_format, travel.y() < 0 ? 1 : -1));
    }
}

void MonthView::wheelEvent(QWheelEvent *event) {
    const qint64 now = DelayClock::nowMs();
    if (event->phase() == Qt::ScrollBegin || _lastWheelMs < 0 ||
        now - _lastWheelMs > kWheelPauseMs) {
        _wheelTravel = 0;
        _wheelSpent = false;
    }
    // Vertical steps renew the time too, so a gesture that wavers between directions is not taken
    // for a new one.
    _lastWheelMs = now;
    const QPoint delta = event->angleDelta();
    // Vertical scrolling belongs to whatever scrolls around the calendar.
    if (std::abs(delta.x()) <= std::abs(delta.y())) {
        // Left to the parent widget; a step without any travel ends up here as well.
        event->ignore();
        return;
    }
    event->accept();
    if (_wheelSpent)
        return;
    // Steps of 50, 50 and 30 add up to 130, reach 120 and page back once. Later horizontal steps
    // of the gesture are accepted but dropped.
    _wheelTravel += delta.x();
    if (std::abs(_wheelTravel) >= kWheelStep) {
        _wheelSpent = true;
        // Positive x scrolls towards the left: the previous page.
        requestPage(_wheelTravel > 0 ? -1 : 1);
    }
}

void MonthView::keyPressEvent(QKeyEvent *event) {
    // Arrow keys on the numeric pad carry the keypad modifier and should work like the others.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    QDate target;
    switch (event->key()) {
    case Qt::Key_Left:
        target = _focus.addDays(-1);
        break;
    case Qt::Key_Right:
        target = _focus.addDays(1);
        break;
    case Qt::Key_Up:
        target = _focus.addDays(-7);
        break;
    case Qt::Key_Down:
        target = _focus.addDays(7);
        break;
    case Qt::Key_PageUp:
        // Qt shortens the day where the month is too short: from 31 March this gives the last day
        // of February.
        target = _focus.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        target = _focus.addMonths(1);
        break;
    case Qt::Key_Home:
        target = _today;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        _showFocusRing = true;
        updateDay(_focus);
        const CellKind kind = kindOf(_focus);
        if (kind == CellKind::Normal || kind == CellKind::Outside)
            emit dayTapped(_focus);
        // Leaves before the shared end of the method, since no target was set.
        return;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (!_showFocusRing) {
        _showFocusRing = true;
        updateDay(_focus);
    }
    requestFocus(clampToSpan(target));
}

void MonthView::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        _showFocusRing = true;
        break;
    case Qt::MouseFocusReason:
        _showFocusRing = false;
        break;
    default: // the window came back: keep what the user saw
        break;
    }
    // Repainted for every reason, as the ring may have to appear or go. The flag survives losing
    // the focus, which lets a returning window show the ring as before.
    updateDay(_focus);
    announceFocus();
}

void MonthView::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    updateDay(_focus);
}

// Stays silent when the step lands on the page already shown, so the owner is not asked for a
// change that would show nothing new.
void MonthView::requestPage(int direction) {
    const QDate target = stepPage(_focus, _format, direction);
    if (!samePage(target, _focus, _format))
        emit focusRequested(target);
}

void MonthView::requestFocus(const QDate &day) {
    if (day.isValid() && day != _focus)
        emit focusRequested(day);
}
