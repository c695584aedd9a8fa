#pragma once

#include "review/YearGlance.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

// A year painted at a glance: one row per month, one square per day, each shaded by how much
// was written that day, and the month's number of entries at the end of its row. A click on a
// square, or Enter on the day the keyboard is on, activates that day; the arrows move through
// the days (left and right by a day, up and down by a month), Home and End to the ends of the
// month.
//
// Everything a paint needs is worked out when the year is set; a paint only fills squares.
class YearView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSquare = 14;
    static constexpr int kGap = 4;
    static constexpr int kHeaderHeight = 18;

    struct Look {
        QColor text;
        QColor dimmedText;
        QColor emptyOutline; // a day without an entry
        // Fills from a little written (level 1) to a lot (the last).
        std::array<QColor, YearGlance::kLevels - 1> levels;
        QColor todayRing;
        QColor focusRing;
    };
    // Every colour that stands for a day keeps a contrast of 3:1 or more against the page.
    static Look themedLook(bool dark);

    explicit YearView(QWidget *parent = nullptr);

    void setLook(const Look &look);
    // Twelve month names, January first.
    void setMonthNames(const QStringList &names);
    // What a day's tooltip and accessible description say, given the day and its characters
    // (-1 without an entry).
    void setDescriber(std::function<QString(const QDate &, qsizetype)> describe);
    void setYear(const YearGlance::Year &year, const QDate &today);
    const YearGlance::Year &year() const { return _year; }

    // The day the keyboard is on; moved into the shown year.
    void setCurrentDay(const QDate &day);
    QDate currentDay() const { return _current; }

    // The square of a day of the shown year; empty for any other day.
    QRect squareRect(const QDate &day) const;
    std::optional<QDate> dayAt(const QPoint &pos) const;
    int levelOf(const QDate &day) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void dayActivated(const QDate &day);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateMetrics();
    QString describe(const QDate &day) const;
    QRect countRect(int month) const;

    Look _look;
    QStringList _monthNames;
    std::function<QString(const QDate &, qsizetype)> _describe;
    YearGlance::Year _year;
    std::array<std::array<quint8, 31>, 12> _levels{};
    QDate _today;
    QDate _current;
    QFont _labelFont;
    QFont _smallFont;
    int _labelWidth = 0;
    int _countWidth = 0;
};
