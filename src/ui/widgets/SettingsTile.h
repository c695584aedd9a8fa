#pragma once

#include "widgets/SettingsIcons.h"

#include <QAbstractButton>

class ElidedLabel;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// One row of a settings card: an icon, a title, a dimmed subtitle and something at the end
// (a chevron, an "opens outside" sign or a control of its own). A tile that does something is
// a button: it takes the keyboard focus, and a click, Space or Enter activates it. A tile that
// only shows a value is not a Tab stop.
class SettingsTile : public QAbstractButton {
    Q_OBJECT

public:
    enum class Trailing { None, Chevron, OpenExternal };

    // The tile is named `name`, its subtitle `name + "Subtitle"`.
    explicit SettingsTile(const QString &name, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setTitleFont(const QFont &font);
    // An empty subtitle takes no room.
    void setSubtitle(const QString &subtitle);
    QString subtitle() const;
    void setSubtitleMaxLines(int lines);
    void setLeadingIcon(SettingsIcons::Painter painter);
    void setTrailing(Trailing trailing);
    // A widget of its own at the end, before the trailing sign (if it has one).
    void setTrailingWidget(QWidget *widget);
    // Room under the subtitle for more lines of the tile's own.
    QVBoxLayout *textColumn() const { return _texts; }

    void setInteractive(bool interactive);
    bool isInteractive() const { return _interactive; }
    // A rounded, tinted box with a thin border, for a banner.
    void setFramed(bool framed);
    void setDark(bool dark);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateIcons();

    QHBoxLayout *_row;
    QVBoxLayout *_texts;
    QLabel *_leading;
    QLabel *_title;
    ElidedLabel *_subtitle;
    QLabel *_trailingSign;
    QWidget *_trailingWidget = nullptr;
    SettingsIcons::Painter _leadingPainter = nullptr;
    Trailing _trailing = Trailing::None;
    bool _interactive = true;
    bool _framed = false;
    bool _dark = false;
    bool _hovered = false;
};
