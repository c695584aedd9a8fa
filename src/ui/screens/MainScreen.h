#pragma once

#include "widgets/calendar/YearDialog.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppState;
class CalendarWidget;
class Desktop;
class EditorWidget;
class EntrySummary;
class OnThisDayPanel;
class QLabel;
class QShortcut;
class QStackedWidget;
class DelayTimer;
class QToolButton;
class SearchView;

// The screen of an unlocked diary: the month calendar on the left and, on the right, the
// editor of the open entry or the search view. Its app bar carries search, editor, jump to
// today, save, lock and settings; the settings page opens on top of it. It also owns the
// inactivity check that locks the diary after the configured time.
//
// Every action first records activity. Before another day is opened or the screen is left, the
// open entry is stored (when it changed), then the next step runs.
class MainScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kInactivityCheckMs = 10'000;

    MainScreen(AppState &state, Desktop &desktop, QWidget *parent = nullptr);
    ~MainScreen() override;

    bool firstFrameDone() const { return _firstFrameDone; }
    bool isSearchMode() const { return _searchMode; }
    bool isSettingsOpen() const;

    CalendarWidget *calendar() const { return _calendar; }
    EditorWidget *editor() const { return _editor; }
    SearchView *searchView() const { return _searchView; }
    OnThisDayPanel *onThisDay() const { return _onThisDay; }
    // The year at a glance while it is open.
    YearDialog *yearDialog() const { return _yearDialog; }

    // The app bar's actions, as the buttons run them.
    void _onSearchAction();
    void _onEditorAction();
    void _onJumpToToday();
    void _onSaveAction();
    void _onLockAction();
    void _onSettingsAction();
    void _onDayChosen(const QDate &day);
    void _onEntryChosen(const EntrySummary &entry);
    void _onYearView(const QDate &day);
    void _onPrint();

private:
    void setupAppBar();
    void setupBody();
    void setupShortcuts();
    QToolButton *addAction(const char *name, void (MainScreen::*handler)());
    void _onFirstFrame();
    void setSearchMode(bool on);
    void closeSettings();
    void scheduleRefresh();
    void refresh();

    AppState &_state;
    Desktop &_desktop;
    QStackedWidget *_pages; // the main page, and the settings page on top of it
    QWidget *_mainPage;
    QStackedWidget *_right; // the editor, or the search view
    QWidget *_appBar = nullptr;
    QLabel *_title = nullptr;
    QToolButton *_searchButton = nullptr;
    QToolButton *_editorButton = nullptr;
    QToolButton *_todayButton = nullptr;
    QToolButton *_saveButton = nullptr;
    QToolButton *_lockButton = nullptr;
    QToolButton *_settingsButton = nullptr;
    CalendarWidget *_calendar = nullptr;
    EditorWidget *_editor = nullptr;
    SearchView *_searchView = nullptr;
    OnThisDayPanel *_onThisDay = nullptr;
    QPointer<YearDialog> _yearDialog;
    QPointer<QWidget> _settings;
    QPointer<QWidget> _focusBeforeSettings;
    DelayTimer *_inactivityTimer;

    bool _searchMode = false;
    bool _firstFrameDone = false;
    bool _refreshPending = false;
    std::optional<bool> _dark;
    QString _language;
};
