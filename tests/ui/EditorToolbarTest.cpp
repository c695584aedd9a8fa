/*
 * Drives the formatting toolbar with simulated clicks, menu actions and keys, then compares the
 * JSON operations of the document with the expected ones. The fixture puts the line "word" into
 * the state, opens an editor on it and selects the text, so a button has a range to format from
 * the start. written() gives the document as the editor holds it and content() what the state has
 * received; the toggle test checks that both agree. Buttons and dialogs are looked up by object
 * name, so the tests rely on those names. The last test measures the toolbar's layout at many
 * widths instead.
 */
#include "EditorTestSupport.h"

#include "widgets/editor/EditorToolbar.h"
#include "widgets/editor/FindBar.h"

#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidgetAction>

namespace {

using Json = nlohmann::json;

class EditorToolbarTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The state must hold the text before open(), because the editor starts with what it finds
        // there. In the raw literal \n stays two characters, which the JSON parser reads as a line
        // break.
        state->updateCurrentEntryContent(R"([{"insert":"word\n"}])");
        open();
        text().setFocus();
        text().selectAll();
    }
    QToolButton *button(const char *name) {
        auto *b = editor->findChild<QToolButton *>(QString::fromLatin1(name));
        // Prints the name with the failure, as several tests look up buttons in a loop.
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // A format on the word splits it from its line break, so the word is operation 0. Without
    // formats the two form one operation "word\n" with no attributes, and the result is an empty
    // object.
    Json wordAttributes() { return written()[0].value("attributes", Json::object()); }
    // Line formats sit on the line break, which becomes operation 1 once it is split from the
    // word. Call this only while a format keeps the two apart; plain text has operation 0 alone.
    Json lineAttributes() { return written()[1].value("attributes", Json::object()); }
};

struct ButtonCase {
    const char *button;
    const char *key;
    // Parsed before the comparison, so a string needs its own quotes: "\"sub\"" gives the string
    // sub, while "true" gives a boolean.
    const char *value; // JSON
    // Chooses where the attribute is expected: true reads the line break's operation, false the
    // word's.
    bool line;
};

// Two buttons share the key script and three share list. They do not disturb each other, because
// the test switches one off before it tries the next.
const ButtonCase kButtons[] = {
    {"boldButton", "bold", "true", false},
    {"italicButton", "italic", "true", false},
    {"underlineButton", "underline", "true", false},
    {"strikeButton", "strike", "true", false},
    {"codeButton", "code", "true", false},
    {"subscriptButton", "script", "\"sub\"", false},
    {"superscriptButton", "script", "\"super\"", false},
    {"orderedListButton", "list", "\"ordered\"", true},
    {"bulletListButton", "list", "\"bullet\"", true},
    {"checklistButton", "list", "\"unchecked\"", true},
    {"codeBlockButton", "code-block", "true", true},
    {"quoteButton", "blockquote", "true", true},
};

TEST_F(EditorToolbarTest, eachToggleSetsItsAttributeShowsItAndRemovesIt) {
    for (const ButtonCase &c : kButtons) {
        SCOPED_TRACE(c.button);
        click(c.button);
        const Json attributes = c.line ? lineAttributes() : wordAttributes();
        // Compares the whole attribute object, so a button that also set a second attribute, or
        // left one from the pass before, would fail.
        EXPECT_EQ(attributes, Json::object({{c.key, Json::parse(c.value)}}));
        EXPECT_TRUE(button(c.button)->isChecked()) << "the button shows the state at the caret";
        EXPECT_EQ(content(), written()) << "pushed to the state";
        click(c.button);
        // Switching off must leave no trace: the word and its line break join again into a single
        // operation. The next pass relies on this and on the selection, which is still in place.
        EXPECT_EQ(written(), Json::parse(R"([{"insert":"word\n"}])"));
        EXPECT_FALSE(button(c.button)->isChecked());
    }
}

TEST_F(EditorToolbarTest, menusComboIndentAndClear) {
    button("fontButton")->menu()->actions().at(7)->trigger(); // Pacifico
    button("sizeButton")->menu()->actions().at(3)->trigger(); // huge
    auto *heading = editor->findChild<QComboBox *>("headingCombo");
    heading->setCurrentIndex(2);
    // QComboBox sends activated only when a person picks an item; setCurrentIndex alone does not
    // send it, so the test emits it by hand.
    emit heading->activated(2);
    click("indentMoreButton");
    click("indentMoreButton");
    // Two steps in and one step out leave the indent of 1 expected below.
    click("indentLessButton");
    EXPECT_EQ(written(),
              Json::parse(R"([{"insert":"word","attributes":{"font":"pacifico","size":"huge"}},)"
                          R"({"insert":"\n","attributes":{"header":2,"indent":1}}])"));
    // One click has to remove character formats (font, size) and line formats (header, indent)
    // alike.
    click("clearFormattingButton");
    EXPECT_EQ(written(), Json::parse(R"([{"insert":"word\n"}])"));
}

// Each colour button opens a palette: "Default color", ten named swatches, and "Custom…", which
// opens the full dialog (no longer the first step).
TEST_F(EditorToolbarTest, colourPalettesOfferDefaultPresetsAndCustom) {
    for (const auto &[name, key] :
         {std::pair{"colorButton", "color"}, std::pair{"backgroundButton", "background"}}) {
        SCOPED_TRACE(name);
        QMenu *palette = button(name)->menu();
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(button(name)->popupMode(), QToolButton::InstantPopup);
        EXPECT_EQ(palette->actions().first()->text(), "Default color");
        EXPECT_EQ(palette->actions().last()->text(), QString::fromUtf8("Custom…"));
        // The swatches are no plain menu entries but buttons inside a widget that a QWidgetAction
        // carries, so they are searched under that widget.
        QWidget *swatches = nullptr;
        for (QAction *action : palette->actions())
            if (auto *widgetAction = qobject_cast<QWidgetAction *>(action))
                swatches = widgetAction->defaultWidget();
        ASSERT_NE(swatches, nullptr);
        EXPECT_EQ(swatches->findChildren<QToolButton *>().size(), 10);
        auto *red = swatches->findChild<QToolButton *>("swatch2");
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->accessibleName(), "Red");
        red->click();
        // The opacity comes first in the stored text: FF is opaque, then E53935 for red, green and
        // blue.
        EXPECT_EQ(wordAttributes()[key], "#FFE53935");
        // The default colour takes the attribute away instead of writing a colour, so the key must
        // be gone.
        palette->actions().first()->trigger();
        EXPECT_FALSE(wordAttributes().contains(key));
    }
}

TEST_F(EditorToolbarTest, colourButtonsOpenAPickerAndWriteArgbUpperCase) {
    for (const auto &[name, key] :
         {std::pair{"colorButton", "color"}, std::pair{"backgroundButton", "background"}}) {
        button(name)->menu()->findChild<QAction *>("customColorAction")->trigger();
        auto *dialog = editor->findChild<QColorDialog *>("colorDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible()) << "opened without a nested event loop";
        // QColor takes red, green, blue, alpha, while the document stores alpha first: 12, ab, cd
        // with alpha 80 becomes #8012ABCD.
        dialog->setCurrentColor(QColor(0x12, 0xab, 0xcd, 0x80));
        dialog->accept();
        EXPECT_EQ(wordAttributes()[key], "#8012ABCD");
        // Both passes look for the same object name. Deleting the first dialog makes sure the
        // second pass finds its own.
        delete dialog;
    }
    // Both colours are set after the loop. Resetting the text colour must leave the background
    // colour alone.
    button("colorButton")->menu()->actions().at(0)->trigger(); // default colour
    EXPECT_EQ(wordAttributes(), Json::parse(R"({"background":"#8012ABCD"})"));
}

TEST_F(EditorToolbarTest, linkDialogSetsAndRemovesTheLink) {
    click("linkButton");
    auto *dialog = editor->findChild<QInputDialog *>("linkDialog");
    ASSERT_NE(dialog, nullptr);
    // The blanks around the address must not reach the stored link.
    dialog->setTextValue(QStringLiteral(" https://example.org/x "));
    dialog->accept();
    settle(); // the dialog deletes itself once closed
    EXPECT_EQ(wordAttributes(), Json::parse(R"({"link":"https://example.org/x"})"));

    QTextCursor c = text().textCursor();
    c.setPosition(2); // inside the link, nothing selected
    text().setTextCursor(c);
    // With no selection the shortcut works on the link around the caret: the dialog starts with
    // its address, and the empty text accepted below removes it from the whole word, not just from
    // position 2.
    QTest::keyClick(&text(), Qt::Key_K, Qt::ControlModifier);
    dialog = editor->findChild<QInputDialog *>("linkDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textValue(), "https://example.org/x");
    dialog->setTextValue(QString());
    dialog->accept();
    EXPECT_EQ(written(), Json::parse(R"([{"insert":"word\n"}])"));
}

TEST_F(EditorToolbarTest, undoAndRedoCoverFormattingAndEmbeds) {
    // Two undo steps are built here: the bold format first, then the pasted picture at the end of
    // the text.
    QTest::keyClick(&text(), Qt::Key_B, Qt::ControlModifier);
    QTextCursor c = text().textCursor();
    c.clearSelection();
    c.movePosition(QTextCursor::End);
    text().setTextCursor(c);
    auto *mime = new QMimeData;
    // A link on this machine where nothing answers: its fetch at the paste fails, and the
    // embed keeps the link.
    mime->setHtml(QStringLiteral("<img src=\"http://127.0.0.1:9/p.png\">"));
    // The clipboard takes ownership of the mime object, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);
    text().paste();
    // Kept as the goal of the two redo steps at the end.
    const Json full = written();
    ASSERT_EQ(full[1]["insert"], Json::parse(R"({"image":"http://127.0.0.1:9/p.png"})"));
    // The newest step goes first: this undo takes the picture away and keeps the bold word, and
    // the next one removes the bold.
    click("undoButton");
    EXPECT_EQ(written(),
              Json::parse(R"([{"insert":"word","attributes":{"bold":true}},{"insert":"\n"}])"));
    QTest::keyClick(&text(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(written(), Json::parse(R"([{"insert":"word\n"}])"));
    // Ctrl+Y and Ctrl+Shift+Z both mean redo. The first brings back the bold and the second the
    // picture, so the full document returns only if both keys work.
    QTest::keyClick(&text(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(&text(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(written(), full);
}

TEST_F(EditorToolbarTest, findHighlightsEveryMatchAndEscapeCloses) {
    state->updateCurrentEntryContent(R"([{"insert":"one two one\nOne\n"}])");
    state->loadEntryForDate(QDateTime(QDate(2025, 1, 7), QTime(0, 0)));
    state->loadEntryForDate(QDateTime(QDate(2025, 1, 6), QTime(0, 0)));
    // Put straight into the text widget, so the search runs on these two lines and not on the
    // fixture's "word".
    text().loadContent(R"([{"insert":"one two one\nOne\n"}])");
    QTest::keyClick(&text(), Qt::Key_F, Qt::ControlModifier);
    auto *bar = editor->findChild<FindBar *>("findBar");
    ASSERT_TRUE(bar->isVisible());
    QTest::keyClicks(editor->findChild<QLineEdit *>("findField"), "one");
    // Matches start at positions 0, 8 and 12. The third is "One", so the search ignores case.
    EXPECT_EQ(bar->matchCount(), 3);
    EXPECT_EQ(text().extraSelections().size(), 3);
    QTest::keyClick(editor->findChild<QLineEdit *>("findField"), Qt::Key_Return);
    const int first = text().textCursor().selectionStart();
    QTest::keyClick(editor->findChild<QLineEdit *>("findField"), Qt::Key_Return);
    // Return moves to another match and selects it. With three matches, two presses in a row
    // cannot land on the same one if the search advances.
    EXPECT_NE(text().textCursor().selectionStart(), first);
    // Escape has two duties: it hides the bar and takes the highlights out of the text.
    QTest::keyClick(editor->findChild<QLineEdit *>("findField"), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(text().extraSelections().isEmpty());
}

TEST_F(EditorToolbarTest, tooltipsFollowTheDisplayLanguage) {
    EXPECT_EQ(button("boldButton")->toolTip(), "Bold");
    // The image button just asks for a picture by signal; the spy proves that one click sends it
    // once.
    QSignalSpy image(editor.get(), &EditorWidget::insertImageRequested);
    click("insertImageButton");
    EXPECT_EQ(image.count(), 1);
    for (const auto &[code, bold] :
         {std::pair{"ko", "굵게"}, std::pair{"ja", "太字"}, std::pair{"zh", "粗体"}}) {
        state->updateSettings(state->settings().copyWith(
            {.languageCode = std::optional<QString>(QString::fromLatin1(code))}));
        settle();
        EXPECT_EQ(button("boldButton")->toolTip(), QString::fromUtf8(bold)) << code;
    }
}

} // namespace

namespace {

// A divider shows only between two controls of its own row; one that would start or end a row
// is out of sight. Checked at every width from one row of controls to several.
TEST_F(EditorToolbarTest, dividersShowOnlyBetweenControlsAtEveryWidth) {
    auto *toolbar = editor->findChild<EditorToolbar *>();
    ASSERT_NE(toolbar, nullptr);
    // Runs through 33 widths, from 260 to 1380 in steps of 35, so that the rows break at different
    // controls.
    for (int width = 260; width <= 1400; width += 35) {
        editor->resize(width, 700);
        // The new size reaches the toolbar's layout through events, and geometry read before they
        // run would be that of the last width.
        QApplication::processEvents();
        const QRect inside = toolbar->rect();
        QList<QWidget *> controls;
        for (QWidget *w : toolbar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !w->property("flowDivider").toBool())
                controls.append(w);
        for (QWidget *divider : toolbar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // A divider may be out of sight in two ways, hidden or placed outside the toolbar's
            // rectangle. Both are accepted and skipped.
            if (!divider->property("flowDivider").toBool() || !divider->isVisible() ||
                !inside.intersects(divider->geometry()))
                continue;
            const QRect d = divider->geometry();
            bool left = false, right = false;
            for (const QWidget *c : controls) {
                const QRect g = c->geometry();
                // A control counts as being in the divider's row when its vertical centre lies
                // between the divider's top and bottom, so controls of different heights still
                // match.
                if (g.center().y() < d.top() || g.center().y() > d.bottom())
                    continue;
                left = left || g.right() < d.left();
                right = right || g.left() > d.right();
            }
            EXPECT_TRUE(left && right)
                << "width " << width << ", divider at " << d.x() << "," << d.y();
        }
    }
}

} // namespace
