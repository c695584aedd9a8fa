/*
 * Narrows QListView so that the pointer meets only the cards, not the full rows they stand in.
 * indexAt is the one hit test: the hover code below asks it which cursor to show, and the base
 * class finds the clicked index through the same virtual call. Mouse and keyboard then meet in
 * entryChosen, emitted with a valid index only.
 */
#include "widgets/entrylist/EntryListView.h"

#include "widgets/entrylist/EntryCardDelegate.h"

#include <QHoverEvent>
#include <QKeyEvent>
#include <QScrollBar>

EntryListView::EntryListView(QWidget *parent)
    : QListView(parent), _delegate(new EntryCardDelegate(this)) {
    setObjectName(QStringLiteral("entryListView"));
    _delegate->setBaseFont(font());
    setItemDelegate(_delegate);
    // One height for every row: the view places rows by arithmetic instead of asking the
    // delegate about each of ten thousand entries.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_Hover);
    setMouseTracking(true);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit entryChosen(index);
    });
}

QModelIndex EntryListView::indexAt(const QPoint &point) const {
    const QModelIndex index = QListView::indexAt(point);
    // The base class answers for the whole row. A point in the row but outside its card gets an
    // invalid index, as empty space would.
    if (index.isValid() && !EntryCardDelegate::cardRect(visualRect(index)).contains(point))
        return {};
    return index;
}

void EntryListView::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange)
        _delegate->setBaseFont(font());
    QListView::changeEvent(event);
}

void EntryListView::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad arrives with KeypadModifier, so that bit is masked out first. Enter
    // with Ctrl, Shift or Alt falls through to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (currentIndex().isValid())
            emit entryChosen(currentIndex());
        // Accepted even without a current card, so Enter does not travel on to the parent widget.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

bool EntryListView::viewportEvent(QEvent *event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        const QPoint pos = static_cast<QHoverEvent *>(event)->position().toPoint();
        const bool onCard = indexAt(pos).isValid();
        if (onCard != _pointingHand) {
            _pointingHand = onCard;
            viewport()->setCursor(onCard ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        break;
    }
    case QEvent::HoverLeave:
        // Reset along with the cursor: left true, the next entry straight onto a card would look
        // like no change and set no hand.
        _pointingHand = false;
        viewport()->unsetCursor();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}
