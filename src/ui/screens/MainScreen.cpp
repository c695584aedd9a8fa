#include "screens/MainScreen.h"

#include "Log.h"
#include "app/ActivityFilter.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "models/Day.h"
#include "platform/DelayClock.h"
#include "platform/Desktop.h"
#include "screens/SearchView.h"
#include "screens/SettingsScreen.h"
#include "state/AppState.h"
#include "widgets/Keyboard.h"
#include "widgets/PaintedIcons.h"
#include "widgets/calendar/CalendarWidget.h"
#include "widgets/calendar/YearDialog.h"
#include "widgets/editor/EditorWidget.h"
#include "widgets/editor/RichTextEdit.h"
#include "widgets/review/OnThisDayPanel.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

MainScreen::MainScreen(AppState &state, Desktop &desktop, QWidget *parent)
    : QWidget(parent), _state(state), _desktop(desktop), _pages(new QStackedWidget(this)),
      _mainPage(new QWidget), _right(new QStackedWidget), _inactivityTimer(new DelayTimer(this)) {
    setObjectName(QStringLiteral("mainScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_pages);
    _pages->addWidget(_mainPage);

    auto *column = new QVBoxLayout(_mainPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setupAppBar();
    column->addWidget(_appBar);
    setupBody();
    setupShortcuts();

    connect(&_state, &AppState::changed, this, &MainScreen::scheduleRefresh);
    refresh();

    // The first turn of the event loop after construction is the first moment the screen can
    // have been laid out and drawn.
    QTimer::singleShot(0, this, &MainScreen::_onFirstFrame);
    _inactivityTimer->setInterval(kInactivityCheckMs);
    connect(_inactivityTimer, &DelayTimer::timeout, this, [this] { _state.checkAppLock(); });
    _inactivityTimer->start();
    // Whatever the person does anywhere in the program while the diary is open keeps it open:
    // working in settings or one of its dialogs is activity too.
    auto *activity = new ActivityFilter([this] { _state.updateActivity(); }, this);
    activity->watchApplication();
}

MainScreen::~MainScreen() = default;

bool MainScreen::isSettingsOpen() const {
    return _settings && _pages->currentWidget() == _settings;
}

QToolButton *MainScreen::addAction(const char *name, void (MainScreen::*handler)()) {
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    // Reached by Tab, but a click leaves the focus where the person was working: the search
    // field keeps it while settings open and close over it.
    button->setFocusPolicy(Qt::TabFocus);
    Keyboard::activateOnEnter(button);
    connect(button, &QToolButton::clicked, this, handler);
    _appBar->layout()->addWidget(button);
    return button;
}

void MainScreen::setupAppBar() {
    _appBar = new QWidget;
    _appBar->setObjectName(QStringLiteral("mainAppBar"));
    auto *row = new QHBoxLayout(_appBar);
    row->setContentsMargins(16, 6, 12, 6);
    row->setSpacing(4);
    _title = new QLabel;
    _title->setObjectName(QStringLiteral("appBarTitle"));
    _title->setFont(Theme::pixelFont(font(), 20, QFont::DemiBold));
    row->addWidget(_title, 1);
    _searchButton = addAction("searchAction", &MainScreen::_onSearchAction);
    _editorButton = addAction("editorAction", &MainScreen::_onEditorAction);
    _todayButton = addAction("todayAction", &MainScreen::_onJumpToToday);
    _saveButton = addAction("saveAction", &MainScreen::_onSaveAction);
    _lockButton = addAction("lockAction", &MainScreen::_onLockAction);
    _settingsButton = addAction("settingsAction", &MainScreen::_onSettingsAction);
}

void MainScreen::setupBody() {
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    _calendar = new CalendarWidget(_state);
    _calendar->setOnDateSelected([this](const QDate &day) { _onDayChosen(day); });
    connect(_calendar, &CalendarWidget::yearViewRequested, this, &MainScreen::_onYearView);
    // What was written on this day in earlier years, under the month.
    _onThisDay = new OnThisDayPanel(_state);
    _onThisDay->setOnEntryChosen([this](const EntrySummary &entry) {
        if (_searchMode)
            _onEntryChosen(entry); // opens it in the editor
        else
            _onDayChosen(entry.day());
    });
    auto *calendarColumn = new QVBoxLayout;
    calendarColumn->setSpacing(0);
    calendarColumn->addWidget(_calendar, 1);
    calendarColumn->addWidget(_onThisDay);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("calendarDivider"));
    divider->setFixedWidth(1);
    auto *left = new QHBoxLayout;
    left->setSpacing(0);
    left->addLayout(calendarColumn, 1);
    left->addWidget(divider);

    _editor = new EditorWidget(_state, _desktop);
    _searchView = new SearchView(_state);
    _searchView->setOnEntryChosen([this](const EntrySummary &entry) { _onEntryChosen(entry); });
    _right->addWidget(_editor);
    _right->addWidget(_searchView);

    // One third for the calendar, two thirds for the right pane, at every width.
    body->addLayout(left, 1);
    body->addWidget(_right, 2);
    static_cast<QVBoxLayout *>(_mainPage->layout())->addLayout(body, 1);

    // Reading order: the app bar, the calendar, then the pane on the right.
    setTabOrder(_settingsButton, _calendar);
}

void MainScreen::setupShortcuts() {
    const auto shortcut = [this](const QKeySequence &keys, QWidget *context, auto handler) {
        auto *s = new QShortcut(keys, context);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, handler);
        return s;
    };
    // Inside the editor Ctrl+F finds in the entry, as in any editor; everywhere else on the
    // screen it opens the search of all entries, which Ctrl+Shift+F opens from anywhere.
    const auto openSearch = [this] {
        if (!_searchMode)
            _onSearchAction();
        _searchView->focusField();
    };
    for (QWidget *context :
         {_appBar, static_cast<QWidget *>(_calendar), static_cast<QWidget *>(_searchView)})
        shortcut(QKeySequence::Find, context, openSearch);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), _mainPage, openSearch);
    shortcut(QKeySequence(Qt::Key_Escape), _searchView, [this] {
        if (_searchMode)
            _onSearchAction();
    });
    shortcut(QKeySequence::Save, _mainPage, [this] { _onSaveAction(); });
    // Locking works from the settings page as well.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this, [this] { _onLockAction(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), _mainPage, [this] { _onSettingsAction(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_T), _mainPage, [this] { _onJumpToToday(); });
    shortcut(QKeySequence::Print, _mainPage, [this] { _onPrint(); });
}

void MainScreen::_onFirstFrame() {
    if (_firstFrameDone)
        return;
    // A screen rebuilt after a switch to another day keeps that day open; only a screen that
    // starts on today (a fresh start or an unlock) opens it.
    const QDateTime today = _state.clock().todayMidnight();
    if (Day::normalize(_state.selectedDate()) == today)
        _state.loadEntryForDate(today);
    _state.updateActivity();
    _firstFrameDone = true;
    // Writing is what a person comes for.
    if (!_searchMode)
        _editor->textEdit()->setFocus(Qt::OtherFocusReason);
    PLOG() << "Main screen ready";
}

// --- Actions -------------------------------------------------------------------------------------

// Opening another day stores the open one first (the state does); when that fails the day
// stays open with its text and the error, and nothing else moves.
void MainScreen::_onDayChosen(const QDate &day) {
    _state.updateActivity();
    if (!_searchMode)
        _editor->forceSaveContent();
    _state.loadEntryForDate(day.startOfDay());
}

void MainScreen::_onSearchAction() {
    _state.updateActivity();
    if (!_searchMode) {
        _searchView->followState();
        setSearchMode(true);
        _searchView->focusField();
        return;
    }
    _state.clearSearch();
    _searchView->field()->clear();
    setSearchMode(false);
}

void MainScreen::_onEditorAction() {
    _state.updateActivity();
    const bool wasSearching = _searchMode;
    if (wasSearching) {
        _state.clearSearch();
        _searchView->field()->clear();
    } else {
        _editor->forceSaveContent();
    }
    _state.saveBeforeNavigation();
    if (wasSearching)
        _state.loadEntryForDate(Day::normalize(_state.selectedDate()));
    setSearchMode(false);
}

void MainScreen::_onJumpToToday() {
    _state.updateActivity();
    if (!_searchMode)
        _editor->forceSaveContent();
    if (!_state.loadEntryForDate(_state.clock().todayMidnight()))
        return;
    if (_searchMode)
        _state.clearSearch();
    setSearchMode(false);
}

void MainScreen::_onSaveAction() {
    _state.updateActivity();
    if (!_searchMode)
        _editor->forceSaveContent();
    // "Entry saved!" only when it was: a failed save has said so already (its error dialog)
    // and keeps the text in memory for the next try.
    if (_state.saveCurrentEntry() != AppState::SaveResult::Failed)
        _desktop.showTransientMessage(window(), Ui::l10n(_state).entrySavedMessage(), false);
}

void MainScreen::_onLockAction() {
    _state.updateActivity();
    if (!_searchMode)
        _editor->forceSaveContent();
    _state.lockApp();
}

void MainScreen::_onSettingsAction() {
    _state.updateActivity();
    if (isSettingsOpen())
        return;
    if (!_searchMode)
        _editor->forceSaveContent();
    _state.saveBeforeNavigation();
    QWidget *focused = QApplication::focusWidget();
    _focusBeforeSettings = focused && _mainPage->isAncestorOf(focused) ? focused : nullptr;
    auto *settings = new SettingsScreen(_state, _desktop);
    connect(settings, &SettingsScreen::backRequested, this, &MainScreen::closeSettings);
    _settings = settings;
    _pages->addWidget(settings);
    _pages->setCurrentWidget(settings);
    settings->setFocus(Qt::OtherFocusReason);
}

void MainScreen::closeSettings() {
    if (!_settings)
        return;
    QWidget *page = _settings;
    _pages->setCurrentWidget(_mainPage);
    _pages->removeWidget(page);
    page->deleteLater();
    // Back where the person was; the settings button when that place has gone.
    QWidget *back = _focusBeforeSettings && _focusBeforeSettings->isVisible()
                        ? _focusBeforeSettings.data()
                        : _settingsButton;
    _focusBeforeSettings = nullptr;
    back->setFocus(Qt::OtherFocusReason);
}

void MainScreen::_onEntryChosen(const EntrySummary &entry) {
    _state.updateActivity();
    if (!_state.loadEntryForDate(entry.date()))
        return;
    // The query and its results stay in the state: the search action shows them again.
    setSearchMode(false);
}

void MainScreen::_onYearView(const QDate &day) {
    _state.updateActivity();
    if (_yearDialog) {
        _yearDialog->raise();
        return;
    }
    auto *dialog = new YearDialog(_state, day, this);
    connect(dialog, &YearDialog::daySelected, this, &MainScreen::_onDayChosen);
    _yearDialog = dialog;
    dialog->open();
}

void MainScreen::_onPrint() {
    _state.updateActivity();
    // The open entry as it stands, typed a moment ago or not.
    if (!_searchMode)
        _editor->forceSaveContent();
    _editor->print();
}

void MainScreen::setSearchMode(bool on) {
    if (_searchMode == on)
        return;
    _searchMode = on;
    _right->setCurrentWidget(on ? static_cast<QWidget *>(_searchView) : _editor);
    if (!on && _editor->isVisible())
        _editor->textEdit()->setFocus(Qt::OtherFocusReason);
    refresh();
}

// --- Look ----------------------------------------------------------------------------------------

void MainScreen::scheduleRefresh() {
    if (_refreshPending)
        return;
    _refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _refreshPending = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void MainScreen::refresh() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    _title->setText(_searchMode ? l10n.searchResultsTitle() : QString());
    _searchButton->setToolTip(_searchMode ? l10n.closeSearchTooltip()
                                          : l10n.searchEntriesTooltip());
    _editorButton->setToolTip(l10n.editorTooltip());
    _todayButton->setToolTip(l10n.jumpToTodayTooltip());
    _saveButton->setToolTip(l10n.saveEntryTooltip());
    _lockButton->setToolTip(l10n.lockAppTooltip());
    _settingsButton->setToolTip(l10n.settingsTitle());
    for (QToolButton *b :
         {_searchButton, _editorButton, _todayButton, _saveButton, _lockButton, _settingsButton})
        b->setAccessibleName(b->toolTip());

    const bool dark = Ui::isDark(_state);
    const Theme::Colors &c = Theme::colors(dark);
    // The app bar's foreground: black at 87 % in the light theme, white in the dark one.
    const QColor ink = dark ? QColor(Qt::white) : QColor(0, 0, 0, 222);
    if (_dark != dark || _searchButton->property("searchIcon").toBool() != _searchMode) {
        _searchButton->setIcon(_searchMode ? PaintedIcons::cross(ink)
                                           : PaintedIcons::magnifier(ink));
        _searchButton->setProperty("searchIcon", _searchMode);
    }
    if (_dark == dark)
        return;
    _dark = dark;
    _editorButton->setIcon(PaintedIcons::pencil(ink));
    _todayButton->setIcon(PaintedIcons::calendarDay(ink));
    _saveButton->setIcon(PaintedIcons::disk(ink));
    _lockButton->setIcon(PaintedIcons::padlock(ink));
    _settingsButton->setIcon(PaintedIcons::gear(ink));
    _title->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(ink)));
    _mainPage->findChild<QFrame *>(QStringLiteral("calendarDivider"))
        ->setStyleSheet(QStringLiteral("background-color: %1;").arg(Theme::css(c.divider)));
}
