#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A small turning arc for a task under way. It only ticks while it is visible.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int size = 22, QWidget *parent = nullptr);
    void setColor(const QColor &color);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer _timer;
    int _angle = 0;
    QColor _color = Qt::white;
};
