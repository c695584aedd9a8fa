#pragma once

#include <QDate>
#include <QDialog>

class AppState;
class QLabel;
class QToolButton;
class YearView;

// The year at a glance, over the main screen: the year with arrows to the one before and after,
// the current and the longest streak of days written, and the painted year. Choosing a day
// (a click, or Enter) hands it on through daySelected() and closes; Escape closes without one.
//
// It shows the state's index as it is: it reads the year again whenever the state changes, and
// closes when the diary is locked, so nothing read from the diary outlives the lock.
class YearDialog : public QDialog {
    Q_OBJECT

public:
    // Opens on the year of `day`, with the keyboard on that day.
    YearDialog(AppState &state, const QDate &day, QWidget *parent);

    YearView *view() const { return _view; }
    int year() const { return _year; }
    void showYear(int year);

signals:
    void daySelected(const QDate &day);

private:
    void setupLayout();
    void applyLook();
    void reload();

    AppState &_state;
    int _year;
    QToolButton *_previous = nullptr;
    QLabel *_yearLabel = nullptr;
    QToolButton *_next = nullptr;
    QLabel *_currentStreak = nullptr;
    QLabel *_longestStreak = nullptr;
    YearView *_view = nullptr;
    bool _reloadQueued = false;
};
