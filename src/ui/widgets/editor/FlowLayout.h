#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and wraps onto further rows, each row centred. Rows are
// balanced: when the items need several rows, they are filled as evenly as that number of rows
// allows, rather than full rows and a short last one.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 2);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem *itemAt(int index) const override { return _items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return doLayout(QRect(0, 0, width, 0), true); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect &rect) override;

private:
    int doLayout(const QRect &rect, bool testOnly) const;
    // The rows the items fill in `width`, wrapped where the next would not fit; a divider
    // never starts or ends a row.
    QList<QList<QLayoutItem *>> rowsFor(int width) const;

    QList<QLayoutItem *> _items;
    int _spacing;
};
