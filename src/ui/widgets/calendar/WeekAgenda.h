#pragma once

#include "models/EntrySummary.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QWidget>

class QLabel;
class QListWidget;

// Under the folded calendar (the week and two-week formats), the room the grid gave up lists
// the entries of the shown days: date and title, or the start of the text. A click opens that
// day as a tap on its cell does. The keyboard has the same days on the grid, so the list is not
// a Tab stop of its own.
class WeekAgenda : public QWidget {
    Q_OBJECT

public:
    explicit WeekAgenda(QWidget *parent = nullptr);

    // The entries of the days from `first` to `last` out of `entries`, oldest first.
    void showDays(const QList<EntrySummary> &entries, const QDate &first, const QDate &last,
                  const QString &languageCode, const QString &noEntriesText,
                  const QString &noContentText);
    void setColors(const QColor &text, const QColor &dimmedText, const QColor &hover);

    QListWidget *list() const { return _list; }

signals:
    void dayChosen(const QDate &day);

private:
    QListWidget *_list;
    QLabel *_empty;
};
