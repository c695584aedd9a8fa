#pragma once

#include <QColor>
#include <QWidget>

// Text wrapped onto at most a given number of lines, the last one ending in "…" when the text
// does not fit (a long folder path under its title). Breaks inside words where it must.
class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString &text);
    void setMaxLines(int lines);
    // The text colour; the palette's window text until one is set.
    void setColor(const QColor &color);
    // The lines as drawn at the current width.
    QStringList shownLines() const { return linesFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList linesFor(int width) const;

    QString _text;
    int _maxLines = 2;
    QColor _color;
};
