/*
 * Checks the dialog that resizes a picture in the editor, and above all when a new size is merely
 * shown and when it is written. Moving the slider changes the size on screen at once, while the
 * document's value changes only through Apply, Enter or Reset. Most tests use two pictures with
 * the same value, so a write that looked the picture up by its value instead of its place would
 * show up in the wrong one. Sizes are stored as a "|w=…|h=…" suffix on the source, and the height
 * follows from the width and the natural aspect ratio.
 */
#include "l10n/AppLocalizations.h"
#include "support/ImageEditor.h"
#include "support/WidgetTest.h"
#include "widgets/editor/ImageResizeDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWindow>

namespace {

// A document "A", picture, "B", picture, "C" whose two pictures share one value.
class TwoPictures : public ::testing::Test {
protected:
    void SetUp() override {
        source = dataUri(filledImage(400, 200)); // aspect ratio 2
        editor.appendText("A");
        first = editor.appendImage(source);
        editor.appendText("B");
        QTextCursor cursor(editor.document());
        cursor.movePosition(QTextCursor::End);
        // Read before the insertion: the end of the text is the position the new embed will take.
        second = cursor.position();
        // Copies the first picture's stored value as it is, so that nothing but the position tells
        // the two apart.
        EmbedDocument::insert(cursor, "image", editor.valueAt(first));
        editor.appendText("C");
        editor.settle();
        // Kept as the reference for "nothing was written" in the tests below.
        original = editor.valueAt(first);
    }

    // What a click on a picture opens.
    ImageResizeDialog *clickOn(int position) {
        // Goes through the viewport like a user's click, so the dialog is bound to whichever
        // picture lies under that point.
        QTest::mouseClick(editor.edit.viewport(), Qt::LeftButton, {}, editor.centreOf(position));
        auto *dialog = editor.edit.findChild<ImageResizeDialog *>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // The size as laid out on screen, which during a preview differs from the size in the stored
    // value.
    QSize shown(int position) { return editor.object()->rectAt(position).size().toSize(); }
    QString text() { return editor.document()->toPlainText(); }

    ImageEditor editor;
    QString source;
    QString original;
    int first = 0;
    int second = 0;
};

} // namespace

TEST_F(TwoPictures, applyWritesTheNewSizeIntoTheClickedPictureOnly) {
    ImageResizeDialog *dialog = clickOn(second);
    ASSERT_NE(dialog, nullptr);
    auto *slider = findNamed<QSlider>(dialog, "widthSlider");
    // One slider step is 10 pixels of width: 42 gives 420, and the aspect ratio of 2 gives a
    // height of 210.
    slider->setValue(42);
    EXPECT_EQ(shown(second), QSize(420, 210)) << "the preview shows at once";
    EXPECT_EQ(shown(first), QSize(400, 200));
    EXPECT_EQ(editor.valueAt(second), original) << "nothing is written while sliding";

    const QString before = text();
    findNamed<QPushButton>(dialog, "applyButton")->click();

    EXPECT_EQ(editor.valueAt(second), ImageReference::toJsonString(source + "|w=420|h=210"));
    EXPECT_EQ(editor.valueAt(first), original);
    // The picture still takes up one character, so a changed value must leave the plain text as it
    // was.
    EXPECT_EQ(text(), before);
    // Painted at once, with no settle() in between, so the Ready state below can't be owed to a
    // wait for a second load.
    editor.edit.viewport()->repaint();
    EXPECT_EQ(shown(second), QSize(420, 210));
    EXPECT_EQ(editor.object()->viewAt(second)->state(), ImageEmbedView::State::Ready)
        << "the new value's view reuses the picture at hand";

    editor.document()->undo();
    EXPECT_EQ(editor.valueAt(second), original) << "one undo step takes it back";
}

TEST_F(TwoPictures, theWrittenSizeFollowsThePictureThroughEditsWhileTheDialogIsOpen) {
    ImageResizeDialog *dialog = clickOn(second);
    ASSERT_NE(dialog, nullptr);
    // A new cursor stands at position 0, so the three letters push both pictures 3 places on while
    // the dialog is open. A dialog that remembered a bare number would now write to the wrong
    // place.
    QTextCursor(editor.document()).insertText("xyz");
    findNamed<QSlider>(dialog, "widthSlider")->setValue(30);
    findNamed<QPushButton>(dialog, "applyButton")->click();
    EXPECT_EQ(editor.valueAt(second + 3), ImageReference::toJsonString(source + "|w=300|h=150"));
    EXPECT_EQ(editor.valueAt(first + 3), original);
}

TEST_F(TwoPictures, nothingIsWrittenWhenThePictureIsGone) {
    ImageResizeDialog *dialog = clickOn(second);
    ASSERT_NE(dialog, nullptr);
    QTextCursor cursor(editor.document());
    cursor.setPosition(second);
    cursor.deleteChar();
    // Counted after the deletion, so that the deletion's own undo step doesn't hide one added by
    // Apply.
    const int undoSteps = editor.document()->availableUndoSteps();
    const QString before = text();
    findNamed<QPushButton>(dialog, "applyButton")->click();
    EXPECT_EQ(editor.document()->availableUndoSteps(), undoSteps);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(editor.valueAt(first), original);
}

TEST_F(TwoPictures, cancelAndEscapeRestoreTheSizeAndWriteNothing) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        // Taken anew in each round. The revision grows with any change to the document, so it also
        // catches a write that was taken back again.
        const int revision = editor.document()->revision();
        ImageResizeDialog *dialog = clickOn(first);
        ASSERT_NE(dialog, nullptr);
        // End moves the slider to its maximum, 80, which is 800 pixels wide and 400 high.
        QTest::keyClick(findNamed<QSlider>(dialog, "widthSlider"), Qt::Key_End);
        EXPECT_EQ(shown(first), QSize(800, 400));
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            findNamed<QPushButton>(dialog, "cancelButton")->click();
        EXPECT_EQ(shown(first), QSize(400, 200));
        EXPECT_EQ(editor.valueAt(first), original);
        EXPECT_EQ(editor.document()->revision(), revision);
        QCoreApplication::processEvents(); // the closed dialog is deleted
    }
}

TEST_F(TwoPictures, enterApplies) {
    ImageResizeDialog *dialog = clickOn(first);
    ASSERT_NE(dialog, nullptr);
    auto *slider = findNamed<QSlider>(dialog, "widthSlider");
    QTest::keyClick(slider, Qt::Key_Left); // 400 -> 390
    // Return is sent to the slider, which has no use for it, so the dialog has to apply from
    // there.
    QTest::keyClick(slider, Qt::Key_Return);
    EXPECT_EQ(editor.valueAt(first), ImageReference::toJsonString(source + "|w=390|h=195"));
}

TEST_F(TwoPictures, aClickBesideTheDialogKeepsThePreviewUnwritten) {
    ImageResizeDialog *dialog = clickOn(first);
    ASSERT_NE(dialog, nullptr);
    // Set up before the click, since a spy records only what is emitted after it was created.
    QSignalSpy dismissed(dialog, &ImageResizeDialog::dismissed);
    findNamed<QSlider>(dialog, "widthSlider")->setValue(25);
    // Through the window system, as a real click arrives, so that the popup sees it.
    QWindow *window = editor.edit.window()->windowHandle();
    // The click goes to the window and not to the viewport, so the point has to be mapped into the
    // window's coordinates.
    QTest::mouseClick(window, Qt::LeftButton, {},
                      editor.edit.viewport()->mapTo(editor.edit.window(), QPoint(1000, 650)));
    EXPECT_EQ(dismissed.count(), 1);
    QCoreApplication::processEvents();
    // The closed dialog has to be gone by now, or the next clickOn() could find the old one.
    EXPECT_EQ(editor.edit.findChild<ImageResizeDialog *>(), nullptr);
    EXPECT_EQ(shown(first), QSize(250, 125));
    EXPECT_EQ(shown(second), QSize(400, 200));
    // The screen and the document now differ on purpose: 250 by 125 is shown, but the value still
    // has no size.
    EXPECT_EQ(editor.valueAt(first), original);

    // Opened again, the dialog starts from the size on screen, and Cancel returns to it.
    dialog = clickOn(first);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(findNamed<QLabel>(dialog, "widthText")->text(), "Width: 250px");
    // Previews 600 pixels, so that Cancel has something to undo. It must go back to 250, the size
    // at opening, and not to the natural 400.
    findNamed<QSlider>(dialog, "widthSlider")->setValue(60);
    findNamed<QPushButton>(dialog, "cancelButton")->click();
    EXPECT_EQ(shown(first), QSize(250, 125));
}

TEST(ImageResize, resetStoresTheNaturalSize) {
    ImageEditor editor;
    const QString source = dataUri(filledImage(1024, 768));
    const int position = editor.appendImage(source + "|w=300|h=225");
    editor.settle();
    ImageResizeDialog *dialog = editor.embeds->openResizeDialog(position);
    ASSERT_NE(dialog, nullptr);
    findNamed<QPushButton>(dialog, "resetButton")->click();
    // Reset writes without Apply, and it stores the natural size explicitly instead of dropping
    // the suffix.
    EXPECT_EQ(editor.valueAt(position), ImageReference::toJsonString(source + "|w=1024|h=768"));
}

TEST(ImageResize, textsShowWholeNumbersAndWidthsBeyondTheSlider) {
    struct Case {
        const char *language;
        QSize natural;
        QString suffix;
        QString widthText;
        QString heightText;
        // The slider runs from 5 to 80, so a width of 1024 puts it at 80 and a width of 40 at 5,
        // while the label keeps the true width.
        int sliderValue;
        // The width Apply must store when the slider was not touched: the picture's own, not the
        // slider's limit.
        int startWidth;
    };
    // A stored height of 1 is ignored: 600 by 400 has a ratio of 1.5, so a width of 350 gives
    // 233.33, shown as 233.
    const std::vector<Case> cases = {
        {"en", {1024, 768}, "", "Width: 1024px", "Height: 768px (auto)", 80, 1024},
        {"en", {600, 400}, "|w=350|h=1", "Width: 350px", "Height: 233px (auto)", 35, 350},
        {"en", {40, 20}, "", "Width: 40px", "Height: 20px (auto)", 5, 40},
        {"ja", {600, 400}, "|w=350|h=1", "幅: 350px", "高さ: 233px（自動）", 35, 350},
        {"ko", {600, 400}, "|w=350|h=1", "너비: 350px", "높이: 233px (자동)", 35, 350},
        {"zh", {600, 400}, "|w=350|h=1", "宽度：350px", "高度：233px（自动）", 35, 350},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language + c.suffix.toStdString());
        ImageEditor editor;
        setLanguage(editor.state, c.language);
        const QString source = dataUri(filledImage(c.natural.width(), c.natural.height()));
        const int position = editor.appendImage(source + c.suffix);
        editor.settle();
        ImageResizeDialog *dialog = editor.embeds->openResizeDialog(position);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(),
                  AppLocalizations::forLanguage(c.language).resizeImageTitle());
        EXPECT_EQ(findNamed<QLabel>(dialog, "widthText")->text(), c.widthText);
        EXPECT_EQ(findNamed<QLabel>(dialog, "heightText")->text(), c.heightText);
        EXPECT_EQ(findNamed<QSlider>(dialog, "widthSlider")->value(), c.sliderValue);
        // Applied without moving the slider. A picture of 1024 must not shrink to 800, nor one of
        // 40 grow to 50, just because the dialog was opened.
        findNamed<QPushButton>(dialog, "applyButton")->click();
        // Applying the start width stores it whole, the height cut to a whole number too.
        const double aspect = double(c.natural.width()) / c.natural.height();
        EXPECT_EQ(editor.valueAt(position), ImageReference::toJsonString(ImageReference::withSize(
                                                source, c.startWidth, c.startWidth / aspect)));
    }
}
