#include "widgets/editor/FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), _spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) {
    _items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index) {
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

namespace {
bool isDivider(const QLayoutItem *item) {
    return item->widget() && item->widget()->property("flowDivider").toBool();
}

// A divider left out of every row. Its fixed size outlives an empty geometry, so it is moved
// out of sight instead (hiding it would drop it from the layout for good).
void park(QLayoutItem *item) {
    const QSize size = item->sizeHint();
    // Set on the widget itself: given through its layout item, the far-off place did not hold
    // and the divider came back at the top left corner.
    if (QWidget *widget = item->widget())
        widget->setGeometry(QRect(QPoint(-4 * size.width() - 100, -4 * size.height() - 100), size));
}
} // namespace

QList<QList<QLayoutItem *>> FlowLayout::rowsFor(int width) const {
    QList<QList<QLayoutItem *>> rows;
    qsizetype start = 0;
    while (start < _items.size()) {
        QList<QLayoutItem *> row;
        int rowWidth = 0;
        qsizetype end = start;
        for (; end < _items.size(); ++end) {
            QLayoutItem *item = _items[end];
            if (item->isEmpty() || (row.isEmpty() && isDivider(item)))
                continue;
            const int w = item->sizeHint().width();
            const int next = row.isEmpty() ? w : rowWidth + _spacing + w;
            if (next > width && !row.isEmpty())
                break;
            rowWidth = next;
            row.append(item);
        }
        while (!row.isEmpty() && isDivider(row.last()))
            row.removeLast();
        if (!row.isEmpty())
            rows.append(row);
        start = end;
    }
    return rows;
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QList<QLayoutItem *>> rows = rowsFor(area.width());
    if (rows.size() > 1) {
        // The narrowest width that still needs no more rows: the same rows, evenly filled.
        // Wrapping is monotonic in the width, so a bisection finds it.
        int low = 0;
        int high = area.width();
        while (low < high) {
            const int middle = (low + high) / 2;
            if (rowsFor(middle).size() <= rows.size())
                high = middle;
            else
                low = middle + 1;
        }
        rows = rowsFor(high);
    }

    int y = area.y();
    int total = 0;
    QList<const QLayoutItem *> placed;
    for (const QList<QLayoutItem *> &row : rows) {
        int rowWidth = -_spacing;
        int rowHeight = 0;
        for (const QLayoutItem *item : row) {
            rowWidth += item->sizeHint().width() + _spacing;
            rowHeight = qMax(rowHeight, item->sizeHint().height());
        }
        if (!testOnly) {
            int x = area.x() + qMax(0, (area.width() - rowWidth) / 2);
            for (QLayoutItem *item : row) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
                x += hint.width() + _spacing;
                placed.append(item);
            }
        }
        y += rowHeight + _spacing;
        total += rowHeight + _spacing;
    }
    if (!testOnly)
        for (QLayoutItem *item : _items)
            if (isDivider(item) && !placed.contains(item))
                park(item);
    const QMargins m = contentsMargins();
    return qMax(0, total - _spacing) + m.top() + m.bottom();
}
