/*
 * Presents the painted grid of days to assistive technology as a table and sends the events that
 * tell a reader when the focus, the selection or the page moved. Qt calls the installed factory
 * for a view, and the table then makes a MonthDayCell per index on first request and keeps its
 * registered id. Neither table nor cells copy any dates: answers are worked out from the view's
 * current page, focus and selection, so the view has to be updated before an event goes out. The
 * announce methods at the end belong to the view and reach its table through QAccessible.
 */
#include "widgets/calendar/MonthViewAccessible.h"

#include "l10n/AppLocalizations.h"
#include "widgets/calendar/MonthView.h"

#include <QPointer>
#include <QStringList>
#include <QWindow>

// One day of the grid. It holds no state of its own: every answer is read from the view, so a
// cell kept by a reader across a page change tells about the day it shows now.
class MonthDayCell : public QAccessibleInterface,
                     public QAccessibleTableCellInterface,
                     public QAccessibleActionInterface {
public:
    MonthDayCell(MonthView *view, int index) : _view(view), _index(index) {}

    // An index can fall off the page when the format shrinks: index 10 is valid with two rows (14
    // cells) and invalid with one (7). The same cell answers again once the page has enough rows.
    bool isValid() const override { return _view && _index < _view->cellCount(); }
    // Cells have no QObject behind them, so events about a cell must be built from its interface,
    // as the announce methods do.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return _view ? _view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text t) const override {
        // The validity test has to come first: kind() goes through the view, which may be gone.
        if (!isValid() || kind() == MonthView::CellKind::Blank)
            return {};
        const QDate day = this->day();
        const AppLocalizations *texts = _view->_texts;
        switch (t) {
        case QAccessible::Name:
            // Until setTexts() has been called there is no language to name the day in, so the ISO
            // date stands in.
            return texts ? texts->calendarDayName(day) : day.toString(Qt::ISODate);
        case QAccessible::Description: {
            if (!texts)
                return {};
            QStringList parts;
            if (day == _view->_today)
                parts << texts->dayIsToday();
            // Uses the marker the view last read rather than asking the entry lookup again, so a
            // reader hears what that last reading found.
            if (_view->_marked[_index])
                parts << texts->dayHasEntry();
            return parts.join(QStringLiteral(", "));
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        // Cell rectangles are fractional; rounding outwards gives whole pixels that cover the
        // entire cell.
        const QRect local = _view->cellRectAt(_index).toAlignedRect();
        return QRect(_view->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        const MonthView::CellKind kind = this->kind();
        // A blank cell keeps its place in the table so that rows stay seven wide, but it is
        // neither focusable nor selectable, which also leaves it without an action.
        if (kind == MonthView::CellKind::Blank) {
            s.invisible = true;
            return s;
        }
        const QDate day = this->day();
        // Days of neighbouring months count as enabled here; only days outside the span are
        // disabled.
        const bool enabled = kind != MonthView::CellKind::Disabled;
        s.disabled = !enabled;
        s.focusable = enabled;
        s.selectable = enabled;
        // The view's focused day is reported as focused only while the view holds the keyboard
        // focus, in step with focusChild().
        s.focused = enabled && _view->hasFocus() && day == _view->_focus;
        s.active = s.focused;
        s.selected = enabled && day == _view->_selected;
        return s;
    }

    // The casts matter: with several base classes each interface sits at its own address inside
    // the object, and a plain void pointer to this would point at the wrong one.
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return _index % 7; }
    int rowIndex() const override { return _index / 7; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // QAccessibleActionInterface: pressing a day opens it, as a tap does.
    QStringList actionNames() const override {
        // Focusable doubles as the test for a usable day, so invalid, blank and disabled cells
        // offer no action and doAction() ignores them.
        return state().focusable ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override {
        if (name == pressAction() && state().focusable)
            emit _view->dayTapped(day());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Needs a live view, so callers check isValid() or state() first. Index 9 is nine days after
    // the first shown day, in row 1, column 2.
    QDate day() const { return _view->_start.addDays(_index); }
    MonthView::CellKind kind() const { return _view->kindOf(day()); }

    // Turns null when the view is destroyed, which makes isValid() false for a cell a reader still
    // holds.
    QPointer<MonthView> _view;
    int _index;
};

// ---------------------------------------------------------------------------------------------

namespace {

// Qt tries the class name of the object and then those of its base classes, so a subclass of
// MonthView gets this table too unless another factory claims it first. The name match is what
// justifies the static cast.
QAccessibleInterface *monthViewFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("MonthView") && object && object->isWidgetType())
        return new MonthViewAccessible(static_cast<MonthView *>(object));
    return nullptr;
}

} // namespace

void MonthViewAccessible::install() {
    // The initialiser of a local static runs once, on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(monthViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

MonthViewAccessible::MonthViewAccessible(MonthView *view)
    : QAccessibleWidget(view, QAccessible::Table) {}

MonthViewAccessible::~MonthViewAccessible() {
    // The cells belong to QAccessible's registry, not to the array, so they are released by id. An
    // id of 0 marks an index that was never asked for.
    for (const QAccessible::Id id : _cells) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
}

MonthView *MonthViewAccessible::view() const {
    return static_cast<MonthView *>(widget());
}

// Rejects -1, which indexOf() gives for a day not shown. The page must not exceed kMaxCells, six
// rows of seven, because the index goes straight into the array.
QAccessibleInterface *MonthViewAccessible::cell(int index) const {
    if (index < 0 || index >= view()->cellCount())
        return nullptr;
    QAccessible::Id &id = _cells[index];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new MonthDayCell(view(), index));
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface *MonthViewAccessible::cellOf(const QDate &day) const {
    return cell(view()->indexOf(day));
}

int MonthViewAccessible::childCount() const {
    return view()->cellCount();
}

QAccessibleInterface *MonthViewAccessible::child(int index) const {
    return cell(index);
}

// Compares only cells that exist already; one that was never made cannot be the child asked about,
// so the search creates nothing.
int MonthViewAccessible::indexOfChild(const QAccessibleInterface *child) const {
    for (int i = 0; i < view()->cellCount(); ++i) {
        if (_cells[i] && QAccessible::accessibleInterface(_cells[i]) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface *MonthViewAccessible::childAt(int x, int y) const {
    const QPoint local = view()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < view()->cellCount(); ++i) {
        // QRectF counts its edges as inside, so on an edge shared by two cells the lower index
        // wins.
        if (view()->cellRectAt(i).contains(local))
            return cell(i);
    }
    return nullptr;
}

QAccessibleInterface *MonthViewAccessible::focusChild() const {
    return view()->hasFocus() ? cellOf(view()->focusedDay()) : nullptr;
}

void *MonthViewAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface *MonthViewAccessible::caption() const {
    return nullptr;
}

QAccessibleInterface *MonthViewAccessible::summary() const {
    return nullptr;
}

QAccessibleInterface *MonthViewAccessible::cellAt(int row, int column) const {
    // Without the column check, row 0 and column 7 would give index 7, the first cell of the next
    // row.
    if (column < 0 || column >= 7 || row < 0 || row >= rowCount())
        return nullptr;
    return cell(row * 7 + column);
}

int MonthViewAccessible::columnCount() const {
    return 7;
}

int MonthViewAccessible::rowCount() const {
    return view()->_rows;
}

// The names start with Sunday, like the columns. Before they are set the description is empty.
QString MonthViewAccessible::columnDescription(int column) const {
    const QStringList &names = view()->_weekdayNames;
    return column >= 0 && column < names.size() ? names.at(column) : QString();
}

QString MonthViewAccessible::rowDescription(int) const {
    return {};
}

int MonthViewAccessible::selectedCellCount() const {
    return int(selectedCells().size());
}

int MonthViewAccessible::selectedColumnCount() const {
    return 0;
}

int MonthViewAccessible::selectedRowCount() const {
    return 0;
}

// Holds one cell at most. Asking the cell's own state drops a selected day that is blank or
// disabled, so table and cell agree.
QList<QAccessibleInterface *> MonthViewAccessible::selectedCells() const {
    QAccessibleInterface *selected = cellOf(view()->_selected);
    if (selected && selected->state().selected)
        return {selected};
    return {};
}

QList<int> MonthViewAccessible::selectedColumns() const {
    return {};
}

QList<int> MonthViewAccessible::selectedRows() const {
    return {};
}

bool MonthViewAccessible::isColumnSelected(int) const {
    return false;
}

bool MonthViewAccessible::isRowSelected(int) const {
    return false;
}

// One day is chosen at a time: rows and columns are never selected.
bool MonthViewAccessible::selectRow(int) {
    return false;
}

bool MonthViewAccessible::selectColumn(int) {
    return false;
}

bool MonthViewAccessible::unselectRow(int) {
    return false;
}

bool MonthViewAccessible::unselectColumn(int) {
    return false;
}

// Nothing to refresh: cells are tied to positions and read their day anew at each question.
void MonthViewAccessible::modelChange(QAccessibleTableModelChangeEvent *) {}

// --- The view's side --------------------------------------------------------------------------

namespace {

// Stops early when no assistive technology is listening, so no interfaces are made for nobody. The
// dynamic cast gives null if Qt answers with another kind of interface, as it does when install()
// was not called.
MonthViewAccessible *tableOf(MonthView *view) {
    if (!QAccessible::isActive())
        return nullptr;
    return dynamic_cast<MonthViewAccessible *>(QAccessible::queryAccessibleInterface(view));
}

} // namespace

void MonthView::announceFocus() {
    if (!hasFocus())
        return;
    MonthViewAccessible *table = tableOf(this);
    QAccessibleInterface *cell = table ? table->cellOf(_focus) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

// The state in the event says which flag changed, not its new value; the reader fetches that from
// the cell. So _selected must already hold the new day, or the old value is read. Losing the
// selection sends the state change alone.
void MonthView::announceSelection(const QDate &day, bool selected) {
    MonthViewAccessible *table = tableOf(this);
    QAccessibleInterface *cell = table ? table->cellOf(day) : nullptr;
    if (!cell)
        return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent stateEvent(cell, changed);
    QAccessible::updateAccessibility(&stateEvent);
    if (selected) {
        QAccessibleEvent selection(cell, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
}

// A reset tells readers to drop what they remember: the cells keep their ids across pages while
// the days they show differ.
void MonthView::announcePage() {
    if (!tableOf(this))
        return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}
