#include "screens/MainScreenPlaceholder.h"

#include "models/Day.h"
#include "services/AppState.h"
#include "services/Clock.h"
#include "widgets/editor/EditorWidget.h"

#include <QTimer>
#include <QVBoxLayout>

MainScreenPlaceholder::MainScreenPlaceholder(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _inactivityTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("mainScreen"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    // The entry editor stands here until the main screen hosts it beside the calendar.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new EditorWidget(_state, this));

    // The first turn of the event loop after construction is the first moment the screen can
    // have been laid out and drawn.
    QTimer::singleShot(0, this, &MainScreenPlaceholder::_onFirstFrame);

    _inactivityTimer->setInterval(kInactivityCheckMs);
    connect(_inactivityTimer, &QTimer::timeout, this, [this] { _state.checkAppLock(); });
    _inactivityTimer->start();
}

void MainScreenPlaceholder::_onFirstFrame() {
    if (_firstFrameDone)
        return;
    // A screen rebuilt after a switch to another day keeps that day open; only a screen that
    // starts on today (a fresh start or an unlock) opens it.
    const QDateTime today = Clock::todayMidnight();
    if (Day::normalize(_state.selectedDate()) == today)
        _state.loadEntryForDate(today);
    _state.updateActivity();
    _firstFrameDone = true;
}
