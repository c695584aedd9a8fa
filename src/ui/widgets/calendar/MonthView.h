#pragma once

#include "widgets/calendar/CalendarPages.h"

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

// The painted grid of the calendar: a row of weekday labels over one page of days. It shows
// what its owner sets and reports what the user asks for (a tap, another focused day or page,
// another format); the owner decides what happens and sets the result back.
//
// Drawing asks the entry lookup once per shown day and never walks the diary, so a redraw
// costs the same with no entries or with thousands.
class AppLocalizations;

class MonthView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWeekdayRowHeight = 16;
    static constexpr int kMinRowHeight = 52;
    // Rows share extra height up to this, so a tall pane or a single week does not give
    // giant cells; what is left stays empty below the grid.
    static constexpr int kMaxRowHeight = 60;
    // A drag this long pages or changes the format; a shorter one does nothing. A press that
    // moves less than the platform's drag distance stays a tap.
    static constexpr int kSwipeDistance = 40;
    // Horizontal wheel travel that pages once (one notch of a tilting wheel). Touchpads send
    // many small steps: one gesture pages once, until it ends or pauses.
    static constexpr int kWheelStep = 120;
    static constexpr int kWheelPauseMs = 250;

    struct Look {
        QColor text;
        QColor weekendText;
        QColor outsideText;  // days of the neighbouring months in the week formats
        QColor disabledText; // days outside the span
        QColor today;
        QColor selected;
        QColor onToday; // the number on the today circle
        QColor onSelected;
        QColor marker;
        QColor focusRing;
    };

    explicit MonthView(QWidget *parent = nullptr);

    void setLook(const Look &look);
    // Seven short weekday names, Sunday first.
    void setWeekdayNames(const QStringList &names);
    void setEntryLookup(std::function<bool(const QDate &)> hasEntry);
    // The language in which assistive technology reads the days.
    void setTexts(const AppLocalizations &texts);

    void setPage(const QDate &focus, CalendarFormat format);
    void setToday(const QDate &today);
    void setSelectedDay(const QDate &day);
    // Asks again whether the shown days have entries; repaints only the cells that changed.
    void refreshMarkers();

    QDate focusedDay() const { return _focus; }
    CalendarFormat format() const { return _format; }
    // The cell of a shown day, or an empty rectangle when the day is not on the page.
    QRect cellRect(const QDate &day) const;
    // The day a tap at the point chooses; absent over a blank or disabled cell or no cell.
    std::optional<QDate> tappableDayAt(const QPoint &pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dayTapped(const QDate &day);
    // Keyboard moves and paging by drag or wheel: the day that should become the focused one.
    void focusRequested(const QDate &day);
    void formatRequested(CalendarFormat format);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Reads the grid for assistive technology, cell by cell.
    friend class MonthViewAccessible;
    friend class MonthDayCell;

    enum class CellKind { Normal, Outside, Blank, Disabled };
    static constexpr int kMaxCells = 42;

    int cellCount() const { return _rows * 7; }
    qreal rowHeight() const;
    QRectF cellRectAt(int index) const;
    int indexOf(const QDate &day) const; // -1 when not shown
    CellKind kindOf(const QDate &day) const;
    void updateDay(const QDate &day);
    void readMarkers();
    void updateFonts();
    const QPixmap &markerDot(qreal diameter, qreal dpr);

    void paintWeekdays(QPainter &painter);
    void paintCell(QPainter &painter, int index);

    void requestPage(int direction);
    void requestFocus(const QDate &day);
    // Tells assistive technology that the keyboard's day or the selected day moved.
    void announceFocus();
    void announceSelection(const QDate &day, bool selected);
    void announcePage();

    const AppLocalizations *_texts = nullptr;
    Look _look;
    // Made once per font change rather than per cell and redraw.
    QFont _dayFont;
    QFont _circleFont; // bold, for today and the selected day
    QFont _weekdayFont;
    QPixmap _dot;
    qreal _dotDiameter = 0;
    QStringList _weekdayNames;
    std::function<bool(const QDate &)> _hasEntry;

    QDate _focus;
    CalendarFormat _format = CalendarFormat::Month;
    QDate _start; // first shown day
    int _rows = 0;
    QDate _today;
    QDate _selected;
    std::array<bool, kMaxCells> _marked{};

    bool _pressed = false;
    bool _dragging = false;
    QPoint _pressPos;
    std::optional<QDate> _pressDay;

    int _wheelTravel = 0;
    bool _wheelSpent = false;
    qint64 _lastWheelMs = -1; // on DelayClock; -1 before the first step

    // The ring shows where the keyboard is; a click focuses the grid without it.
    bool _showFocusRing = false;
};
