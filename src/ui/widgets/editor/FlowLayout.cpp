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

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int total = 0;
    qsizetype start = 0;
    while (start < _items.size()) {
        // Gather one row; a divider never starts or ends a row.
        QList<QLayoutItem *> row;
        int rowWidth = 0;
        qsizetype end = start;
        for (; end < _items.size(); ++end) {
            QLayoutItem *item = _items[end];
            if (item->isEmpty())
                continue;
            if (row.isEmpty() && isDivider(item)) {
                if (!testOnly)
                    park(item);
                continue;
            }
            const int w = item->sizeHint().width();
            const int next = row.isEmpty() ? w : rowWidth + _spacing + w;
            if (next > area.width() && !row.isEmpty())
                break;
            rowWidth = next;
            row.append(item);
        }
        while (!row.isEmpty() && isDivider(row.last())) {
            rowWidth -= row.last()->sizeHint().width() + _spacing;
            if (!testOnly)
                park(row.last());
            row.removeLast();
        }
        int rowHeight = 0;
        for (const QLayoutItem *item : row)
            rowHeight = qMax(rowHeight, item->sizeHint().height());
        if (!testOnly) {
            int x = area.x() + qMax(0, (area.width() - rowWidth) / 2);
            for (QLayoutItem *item : row) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
                x += hint.width() + _spacing;
            }
        }
        if (!row.isEmpty()) {
            y += rowHeight + _spacing;
            total += rowHeight + _spacing;
        }
        start = end;
    }
    const QMargins m = contentsMargins();
    return qMax(0, total - _spacing) + m.top() + m.bottom();
}
