#pragma once

#include <QAbstractButton>
#include <QWidget>

class QLabel;
class QVariantAnimation;

// An on/off switch: a rounded track with a sliding thumb, checkable like any button (click,
// Space key, toggled()).
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void setDark(bool dark);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *_slide;
    qreal _position = 0; // 0 off, 1 on; between while the thumb moves
    bool _dark = false;
};

// A row with a title, a dimmed subtitle and a switch at its end; a click anywhere on the row
// flips the switch.
class SwitchRow : public QWidget {
    Q_OBJECT

public:
    // The switch is named `switchName`.
    explicit SwitchRow(const QString &switchName, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    bool isChecked() const;
    void setChecked(bool checked);
    ToggleSwitch *toggle() const { return _switch; }
    void setDark(bool dark);

signals:
    void toggled(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *_title;
    QLabel *_subtitle;
    ToggleSwitch *_switch;
};
