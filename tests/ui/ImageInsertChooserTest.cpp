/*
 * Drives the image insert chooser through its real buttons and text field and checks what ends up
 * in the document. The fixture selects a word and opens the chooser over the editor, so the tests
 * can tell replacing a selection from merely inserting. From there a test submits a link, picks a
 * file or cancels, then reads the stored value back as JSON at position 6. The plain tests at the
 * end need no editor: they check the link rule and the translated texts directly.
 */
#include "widgets/editor/ImageInsertChooser.h"
#include "l10n/AppLocalizations.h"
#include "support/ImageEditor.h"
#include "support/TestEnv.h"
#include "support/WidgetTest.h"
#include "widgets/editor/ImageTexts.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// An editor showing "Hello world" with "world" selected, and the chooser opened over it.
class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        editor.appendText("Hello world");
        QTextCursor selection(editor.document());
        // "world" fills positions 6 to 11. The first call sets the anchor and the second moves
        // only the caret, which leaves the word selected.
        selection.setPosition(6);
        selection.setPosition(11, QTextCursor::KeepAnchor);
        editor.edit.setTextCursor(selection);
        editor.embeds->chooseAndInsert(&editor.edit);
        chooser = editor.edit.window()->findChild<ImageInsertChooser *>();
        // A fatal failure in SetUp skips the test body, so the tests can use the pointer without
        // checking it again.
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->isVisible());
    }
    // The embed takes the place of the selection, so its value sits where "world" began.
    QString inserted() { return editor.valueAt(6); }

    ImageEditor editor;
    ImageInsertChooser *chooser = nullptr;
};

} // namespace

TEST_F(Chooser, aTypedLinkReplacesTheSelection) {
    findNamed<QPushButton>(chooser, "linkButton")->click();
    auto *field = findNamed<QLineEdit>(chooser, "linkField");
    auto *insert = findNamed<QPushButton>(chooser, "insertButton");
    // Without a scheme the link is refused: the button stays disabled and a message explains why.
    QTest::keyClicks(field, "example.org/a.png");
    EXPECT_FALSE(insert->isEnabled());
    EXPECT_FALSE(findNamed<QLabel>(chooser, "linkError")->text().isEmpty());

    field->clear();
    // The surrounding spaces are part of the test: they don't block the button, and the stored
    // value below lacks them.
    QTest::keyClicks(field, " https://example.org/a.png ");
    EXPECT_TRUE(insert->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);

    EXPECT_EQ(editor.document()->toPlainText(), QString("Hello ") + EmbedFormat::kCharacter);
    EXPECT_EQ(inserted(), "\"https://example.org/a.png\"");
    // The embed is one character at 6, so the caret belongs right after it, at 7.
    EXPECT_EQ(editor.edit.textCursor().position(), 7);
    editor.document()->undo();
    EXPECT_EQ(editor.document()->toPlainText(), "Hello world") << "one undo step";
}

TEST_F(Chooser, aChosenFileBecomesTheReference) {
    // The space and the Hangul in the name check that a path survives the trip into JSON and back.
    const QString path = TestEnv::root() + "/사진 1.png";
    ASSERT_TRUE(filledImage(10, 10).save(path, "PNG"));
    findNamed<QPushButton>(chooser, "chooseFileButton")->click();
    QFileDialog *files = chooser->fileDialog();
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->isVisible());
    files->selectFile(path);
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own handling still runs.
    static_cast<QDialog *>(files)->accept(); // as the Open button does
    EXPECT_EQ(inserted(), ImageReference::toJsonString(path));
    EXPECT_EQ(ImageReference::parseValueJson(inserted()).source, path);
    editor.settle();
    EXPECT_EQ(editor.object()->viewAt(6)->state(), ImageEmbedView::State::Ready);
}

TEST_F(Chooser, theCameraIsListedButUnavailableAndCancelInsertsNothing) {
    auto *camera = findNamed<QPushButton>(chooser, "cameraButton");
    EXPECT_FALSE(camera->isEnabled());
    EXPECT_EQ(camera->text(), "Camera (unavailable)");
    findNamed<QPushButton>(chooser, "cancelButton")->click();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(editor.document()->toPlainText(), "Hello world");
}

TEST(ImageInsertChooser, onlyHttpLinksWithAHostAreAccepted) {
    for (const char *good : {"https://example.org/a.png", "http://127.0.0.1:8080/x?y=1",
                             "  https://例え.jp/画像.png "})
        EXPECT_TRUE(ImageInsertChooser::isValidLink(good)) << good;
    // Covers a missing scheme, schemes other than http and https, an empty host and a space inside
    // the host.
    for (const char *bad : {"", "example.org/a.png", "ftp://example.org/a.png", "https://",
                            "file:///etc/passwd", "javascript:alert(1)", "https://exa mple.org"})
        EXPECT_FALSE(ImageInsertChooser::isValidLink(bad)) << bad;
}

TEST(ImageTexts, everyTextExistsInTheFourLanguages) {
    for (const char *language : {"en", "ja", "ko", "zh"}) {
        const AppLocalizations &l10n = AppLocalizations::forLanguage(language);
        // The ids are walked as numbers from 0, so TimedOut has to remain the last one: an id
        // added after it would not be checked.
        for (int id = 0; id <= int(ImageTexts::Id::TimedOut); ++id)
            EXPECT_FALSE(ImageTexts::text(l10n, ImageTexts::Id(id)).isEmpty())
                << language << " " << id;
    }
    // The loop would also accept a text in the wrong language, so one translation is compared
    // literally.
    EXPECT_EQ(
        ImageTexts::text(AppLocalizations::forLanguage("zh"), ImageTexts::Id::CameraUnavailable),
        QString::fromUtf8("相机（不可用）"));
}
