#pragma once

#include "models/EntrySummary.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class AppState;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// One entry of an earlier year: its year, its title and the start of its text.
class OnThisDayRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 48;

    struct Look {
        QColor text;
        QColor dimmedText;
        QColor hover;
        QColor focusRing;
    };

    explicit OnThisDayRow(QWidget *parent = nullptr);
    void setEntry(const EntrySummary &entry, const QString &noContent);
    const EntrySummary &entry() const { return _entry; }
    void setLook(const Look &look);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    EntrySummary _entry;
    QString _noContent;
    Look _look;
};

// Under the calendar: the entries written on the open day's date in earlier years, newest
// first, read from the state's index whenever the state changes. A click (or Enter) on one
// hands it to the owner, which opens its day. With nothing to show the panel hides itself.
class OnThisDayPanel : public QWidget {
    Q_OBJECT

public:
    // Rows shown without scrolling; more scroll.
    static constexpr int kVisibleRows = 4;

    explicit OnThisDayPanel(AppState &state, QWidget *parent = nullptr);

    // Called on the next turn of the event loop, so the handler may open another day (which
    // rebuilds the rows).
    void setOnEntryChosen(std::function<void(const EntrySummary &)> handler);

    // The rows in use, in order.
    QList<OnThisDayRow *> rows() const;
    // Whether a change of the state is still to be shown.
    bool isRefreshPending() const { return _refreshTimer.isActive(); }

private:
    void refresh();
    void applyLook(bool dark);
    void choose(const EntrySummary &entry);

    AppState &_state;
    std::function<void(const EntrySummary &)> _onEntryChosen;
    QTimer _refreshTimer;
    QLabel *_title;
    QScrollArea *_scroll;
    QWidget *_rowsHost;
    QVBoxLayout *_rowsLayout;
    QList<OnThisDayRow *> _rows;
    int _used = 0;
    std::optional<bool> _dark;
    QString _language;
};
