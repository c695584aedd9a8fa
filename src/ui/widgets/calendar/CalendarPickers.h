#pragma once

#include "app/Theme.h"

#include <QDate>
#include <QDialog>

class AppLocalizations;
class QListWidget;

// A small modal list from which one year or one month is picked. It opens window-modal with
// open() and answers through selected(); clicking a row or Enter on it picks and closes, and
// Escape closes without a choice. The row of the year or month being shown is drawn in the
// primary colour and bold, and the list opens with it in view.
class PickerDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kListSide = 200;

    QListWidget *list() const { return _list; }
    // The row drawn as the chosen one, or -1.
    int highlightedRow() const { return _highlighted; }

signals:
    void selected(const QDate &date);

protected:
    void showEvent(QShowEvent *event) override;
    PickerDialog(const QString &title, const Theme::Colors &colors, QWidget *parent);

    // `inView` is the row the list opens at when no row is highlighted.
    void setRows(const QStringList &rows, int highlighted, int inView);
    // The date the row stands for: the initial date with that year or month.
    virtual QDate dateForRow(int row) const = 0;

private:
    void setupLayout(const QString &title);
    void highlight(int row);
    void pick(int row);

    Theme::Colors _colors;
    QListWidget *_list = nullptr;
    int _highlighted = -1;
    int _inView = 0;
    bool _picked = false;
};

// Fifty years around the current one (25 before, 24 after), ascending. The list opens at the
// shown year, or this year when the shown one is not in the list; the keyboard starts there.
class YearPicker : public PickerDialog {
    Q_OBJECT

public:
    static constexpr int kYearsBefore = 25;
    static constexpr int kYearCount = 50;

    YearPicker(const QDate &initialDate, int currentYear, const AppLocalizations &l10n,
               const Theme::Colors &colors, QWidget *parent);

    int firstYear() const { return _firstYear; }

protected:
    QDate dateForRow(int row) const override;

private:
    QDate _initialDate;
    int _firstYear;
};

// The twelve month names of the display language.
class MonthPicker : public PickerDialog {
    Q_OBJECT

public:
    MonthPicker(const QDate &initialDate, const QString &languageCode, const AppLocalizations &l10n,
                const Theme::Colors &colors, QWidget *parent);

protected:
    QDate dateForRow(int row) const override;

private:
    QDate _initialDate;
};
