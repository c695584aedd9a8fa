#pragma once

#include <QListView>

class EntryCardDelegate;

// The scrolling list of entry cards: one row per entry, all of one height, painted by
// EntryCardDelegate. A click on a card or Enter on the current card reports that card; the
// gaps between cards belong to no card. Arrows, Page Up/Down, Home and End move the current
// card; Tab leaves the list, which is one stop in the Tab order.
class EntryListView : public QListView {
    Q_OBJECT

public:
    explicit EntryListView(QWidget *parent = nullptr);

    EntryCardDelegate *cardDelegate() const { return _delegate; }

    QModelIndex indexAt(const QPoint &point) const override;

signals:
    void entryChosen(const QModelIndex &index);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    EntryCardDelegate *_delegate;
    bool _pointingHand = false;
};
