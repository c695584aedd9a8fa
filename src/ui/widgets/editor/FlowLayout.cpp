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

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int total = 0;
    qsizetype start = 0;
    while (start < _items.size()) {
        // Gather one row, then place it centred.
        int rowWidth = 0, rowHeight = 0;
        qsizetype end = start;
        for (; end < _items.size(); ++end) {
            const QLayoutItem *item = _items[end];
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            const int next = rowWidth == 0 ? hint.width() : rowWidth + _spacing + hint.width();
            if (next > area.width() && rowWidth > 0)
                break;
            rowWidth = next;
            rowHeight = qMax(rowHeight, hint.height());
        }
        if (!testOnly) {
            int x = area.x() + qMax(0, (area.width() - rowWidth) / 2);
            for (qsizetype i = start; i < end; ++i) {
                QLayoutItem *item = _items[i];
                if (item->isEmpty())
                    continue;
                const QSize hint = item->sizeHint();
                item->setGeometry(
                    QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
                x += hint.width() + _spacing;
            }
        }
        y += rowHeight + _spacing;
        total += rowHeight + _spacing;
        start = end;
    }
    const QMargins m = contentsMargins();
    return qMax(0, total - _spacing) + m.top() + m.bottom();
}
