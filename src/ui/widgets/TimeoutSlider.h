#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// The lock timeout in minutes, on a slider between the texts of its two ends. While the handle
// is dragged its value shows in a bubble above it, in room the widget keeps there so that the
// bubble covers no text. The wheel moves the slider only while the person is working it (it is
// held, or it has the focus and the pointer has not left it since): a page scrolled past it
// scrolls on and the value stays.
class TimeoutSlider : public QWidget {
    Q_OBJECT

public:
    explicit TimeoutSlider(int maximum, QWidget *parent = nullptr);

    int value() const;
    // Shows a value without reporting it as changed: the stored value shown again.
    void showValue(int minutes);
    bool isSliderDown() const;

    void setRangeTexts(const QString &start, const QString &end);
    void setBubbleText(const QString &text);
    void setDark(bool dark);
    // A reader names the slider and says its value as the display language does ("5 minutes"),
    // not as a bare number.
    void setAccessibleTexts(const QString &name, const QString &valueText);

signals:
    // The user moved the slider.
    void valueChanged(int minutes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeBubble();

    QLabel *_rangeStart;
    QLabel *_rangeEnd;
    QSlider *_slider;
    QLabel *_bubble;
    bool _wheelWorksSlider = false;
};
