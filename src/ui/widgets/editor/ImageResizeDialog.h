#pragma once

#include <QDialog>

class AppLocalizations;
class QLabel;
class QPushButton;
class QSlider;

// The dialog that sets a picture's display width; the height follows the proportions. It
// previews every slider move at once and leaves the writing to its owner.
//
// It is a popup that opens window-modal without a nested event loop: a click beside it closes it
// like a sheet of paper pushed aside (dismissed(), the preview stays), Escape is Cancel and Enter
// is Apply. Exactly one of applied(), resetRequested(), cancelled() or dismissed() ends it.
class ImageResizeDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinWidth = 50;
    static constexpr int kMaxWidth = 800;
    static constexpr int kStep = 10; // 75 divisions between the ends

    // startWidth may lie outside the slider's range: the texts show it as it is and the slider
    // stands at its nearest end.
    ImageResizeDialog(QWidget *parent, const AppLocalizations &l10n, double startWidth,
                      double aspectRatio);

    double workingWidth() const { return _width; }
    // Opens over the middle of the parent's window.
    void openCentred();
    // Escape and Cancel: the preview is undone by the owner.
    void reject() override;

signals:
    void previewed(double width);
    void applied(double width);
    void resetRequested();
    void cancelled();
    void dismissed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setupTexts(const AppLocalizations &l10n);
    void setupSlider();
    void setupButtons(const AppLocalizations &l10n);
    void setupLayout();
    void showWidth();
    void finish(void (ImageResizeDialog::*outcome)());

    const AppLocalizations &_l10n;
    double _width;
    double _aspectRatio;
    bool _finished = false;
    QLabel *_title;
    QLabel *_widthText;
    QLabel *_heightText;
    QLabel *_sliderValue;
    QSlider *_slider;
    QPushButton *_reset;
    QPushButton *_cancel;
    QPushButton *_apply;
};
