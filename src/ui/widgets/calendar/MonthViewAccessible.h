#pragma once

#include <QAccessibleWidget>
#include <QDate>
#include <array>

class MonthView;
class MonthDayCell;

// The grid of days as assistive technology sees it: a table of seven columns whose cells are
// the shown days, each named by its full date in the display language and described by what
// the drawing shows by colour and marks (today, an entry). The keyboard's day is the focused
// cell and the day open in the editor the selected one, so a reader follows the arrow keys.
class MonthViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    static constexpr int kMaxCells = 42;

    explicit MonthViewAccessible(MonthView *view);
    ~MonthViewAccessible() override;
    MonthViewAccessible(const MonthViewAccessible &) = delete;
    MonthViewAccessible &operator=(const MonthViewAccessible &) = delete;

    // Makes every MonthView read this way; more calls change nothing.
    static void install();

    MonthView *view() const;
    // The cell of an index of the page, made on first use and kept with the table.
    QAccessibleInterface *cell(int index) const;
    // The cell showing a day, or null when the day is not on the page.
    QAccessibleInterface *cellOf(const QDate &day) const;

    // QAccessibleInterface
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override;
    QAccessibleInterface *summary() const override;
    QAccessibleInterface *cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    mutable std::array<QAccessible::Id, kMaxCells> _cells{};
};
