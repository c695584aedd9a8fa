#pragma once

#include <QFrame>
#include <QStringList>

class AppLocalizations;
class QLabel;
class QPushButton;

// The strip above the text while the open entry holds pictures from the web that were not
// fetched: why they are missing, and one button that fetches them for this entry. The button
// takes the keyboard focus like any other, so the choice never needs the mouse.
class RemotePicturesBar : public QFrame {
    Q_OBJECT

public:
    explicit RemotePicturesBar(QWidget *parent = nullptr);

    // The hosts whose pictures are held back; none hides the bar.
    void setHosts(const QStringList &hosts, const AppLocalizations &l10n);
    void setDark(bool dark);
    QPushButton *button() const { return _button; }

signals:
    void allowRequested();

private:
    QLabel *_notice;
    QPushButton *_button;
};
