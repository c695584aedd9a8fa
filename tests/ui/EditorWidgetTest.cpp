/*
 * Tests the editor as a person uses it: typing, the delayed save, deleting, focus order, list and
 * heading lines, checklist boxes and links. Input goes through real key and mouse events, and
 * results are read at three places: written() for the editor's own document, the state's current
 * entry for what was pushed, and storedEntries() for what was saved. Typing pushes into the state
 * at once, while storing waits for a timer that restarts with each key, and many tests watch the
 * gap between these two steps. Tests that need an existing entry store it before open().
 */
#include "EditorTestSupport.h"
#include "support/DeepDocuments.h"
#include "support/StoredDiary.h"

#include "widgets/editor/EditorToolbar.h"
#include "widgets/editor/FormatCommands.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

namespace {

using Json = nlohmann::json;

// A body with a picture and no text at all, for the rule that decides whether an entry has
// content.
const QString kImageOnly = QStringLiteral(
    R"([{"insert":{"image":"data:image/png;base64,iVBORw0KGgo=|w=4|h=2"}},{"insert":"\n"}])");

class EditorWidgetTest : public EditorFixture {
protected:
    QToolButton *deleteButton() { return editor->findChild<QToolButton *>("deleteEntryButton"); }
    QLineEdit *title() { return editor->findChild<QLineEdit *>("titleField"); }
    // Fills the current entry and saves it, which must really store something. The ASSERT leaves
    // this helper alone when it fails; the test that called it goes on with the failure recorded.
    void store(const QString &title, const QString &content) {
        state->updateCurrentEntryTitle(title);
        state->updateCurrentEntryContent(content);
        ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    }
};

TEST_F(EditorWidgetTest, typingPushesAtOnceAndSavesTwoSecondsAfterTheLastKey) {
    open();
    text().setFocus();
    QTest::keyClicks(&text(), "Hi");
    EXPECT_EQ(content(), Json::parse(R"([{"insert":"Hi\n"}])"));
    EXPECT_TRUE(editor->isSavePending());
    EXPECT_EQ(storedCount(), 0);

    // Part of the delay passes before the next key. Had that key not restarted the timer, the save
    // would fall due during the following wait, which ends 1199 ms later than the first key's
    // delay.
    settle(1200);
    QTest::keyClicks(&text(), "!");
    settle(EditorWidget::kSaveDelayMs - 1);
    EXPECT_EQ(storedCount(), 0) << "the timer restarted with the last key";
    EXPECT_TRUE(editor->isSavePending());
    // The last missing millisecond: the save comes exactly at the end of the delay, not before.
    settle(1);
    ASSERT_EQ(storedCount(), 1);
    EXPECT_EQ(storedEntries()[0].contentText(), R"([{"insert":"Hi!\n"}])");

    // A caret move is activity, not a change: nothing is pushed and no save is started.
    settle(150);
    // Left and Home move the caret without changing the text, so the body must stay the same
    // string and no timer may start.
    const QString before = state->currentEntry()->contentText();
    QTest::keyClick(&text(), Qt::Key_Left);
    QTest::keyClick(&text(), Qt::Key_Home);
    EXPECT_FALSE(editor->isSavePending());
    EXPECT_EQ(state->currentEntry()->contentText(), before);
}

TEST_F(EditorWidgetTest, firstSaveKeepsCaretAndUndoHistory) {
    open();
    text().setFocus();
    QTest::keyClicks(&text(), "Hello world");
    QTextCursor c = text().textCursor();
    c.setPosition(5);
    text().setTextCursor(c);
    // Typed after a caret move, so the comma is an undo step of its own and the caret stands at 6.
    QTest::keyClicks(&text(), ",");

    // The first save gives the entry its id, and the state then notifies the editor about it.
    // Loading the document anew at that moment would put the caret elsewhere and empty the undo
    // history.
    ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    settle(250); // the state notifies 100 ms after a save
    ASSERT_TRUE(state->currentEntry()->id());

    EXPECT_EQ(text().textCursor().position(), 6) << "the caret stays where the person typed";
    EXPECT_EQ(text().toPlainText(), "Hello, world");
    EXPECT_TRUE(text().document()->isUndoAvailable());
    // One undo takes back just the comma, which shows that the history from before the save is
    // still in use.
    text().undo();
    EXPECT_EQ(text().toPlainText(), "Hello world");
}

TEST_F(EditorWidgetTest, forceSaveHandsTheDocumentOverWithoutTheTimer) {
    open();
    text().setFocus();
    QTest::keyClicks(&text(), "now");
    // Stops the timer and passes the document to the state. It does not store by itself, so
    // whoever calls it has to save afterwards.
    editor->forceSaveContent();
    EXPECT_FALSE(editor->isSavePending());
    EXPECT_EQ(content(), written());
    EXPECT_EQ(storedCount(), 0) << "the caller saves";
}

// What the editor cannot hold byte for byte (plain text from older versions, a body nested
// beyond any document) stays stored as it is until the person edits it: leaving the day hands
// the editor's form of it over only when there was an edit.
TEST_F(EditorWidgetTest, leavingADayWithoutAnEditNeverRewritesItsBody) {
    // Three bodies that the editor would write differently from how they are stored: text that is
    // no JSON, nesting that is too deep, and a last operation that is a video with no line break
    // after it.
    for (const QString &body :
         {QStringLiteral("plain words"),
          DeepDocuments::deepAttributes(DeepDocuments::kObjectLevels),
          QString(R"([{"insert":"text\n"},{"insert":{"video":"https://v/1"}}])")}) {
        store(QStringLiteral("title"), body);
        open();
        // Called as if the day were being left. Without an edit it must not push the editor's
        // form, or the save below would find a change and rewrite the body.
        editor->forceSaveContent();
        EXPECT_EQ(state->saveBeforeDateSwitch(), AppState::SaveResult::Nothing)
            << body.left(40).toStdString();
        EXPECT_EQ(storedEntries()[0].contentText(), body);
    }
    // The editor still shows the last body of the loop. One typed character is a real edit, and
    // now the changed form has to be stored.
    QTest::keyClick(&text(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&text(), "x");
    editor->forceSaveContent();
    EXPECT_EQ(state->saveBeforeDateSwitch(), AppState::SaveResult::Stored);
}

TEST_F(EditorWidgetTest, titleOnlyEditIsSaved) {
    open();
    QTest::keyClicks(title(), "A title");
    EXPECT_EQ(state->currentEntry()->title(), "A title");
    // A title change starts the same delayed save as a change of the text, although the body stays
    // empty.
    EXPECT_TRUE(editor->isSavePending());
    settle(EditorWidget::kSaveDelayMs);
    ASSERT_EQ(storedCount(), 1);
    EXPECT_EQ(storedEntries()[0].title(), "A title");
}

TEST_F(EditorWidgetTest, removingTheEditorCancelsThePendingSave) {
    open();
    text().setFocus();
    QTest::keyClicks(&text(), "unsaved");
    ASSERT_TRUE(editor->isSavePending());
    EXPECT_EQ(EditorWidget::of(&text()), editor.get());
    EXPECT_EQ(EditorWidget::of(editor.get()), nullptr) << "only enclosing editors count";
    // Destroyed with a save still pending. Its timer has to end with it, and waiting ten delays
    // shows that no late save arrives.
    editor.reset();
    settle(10 * EditorWidget::kSaveDelayMs);
    EXPECT_EQ(storedCount(), 0);
    EXPECT_EQ(state->currentEntry()->contentText(), R"([{"insert":"unsaved\n"}])")
        << "the pushed content stays in the state";
}

TEST_F(EditorWidgetTest, deleteAsksFirstAndCancelChangesNothing) {
    store(QString(), R"([{"insert":"kept\n"}])");
    open();
    ASSERT_TRUE(deleteButton()->isVisible());
    EXPECT_EQ(deleteButton()->toolTip(), "Delete entry");

    // The answer is queued before the click, ready for the question that the click raises.
    desktop.confirmAnswers << false;
    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(desktop.questions.size(), 1);
    EXPECT_TRUE(desktop.questions[0].destructive) << "Enter must not delete";
    // After a "no" both sides are checked: the stored entry is still there and the text on screen
    // is unchanged.
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(text().toPlainText(), "kept");

    desktop.confirmAnswers << true;
    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(storedCount(), 0);
    // An entry without an id is one that has not been stored. Deleting leaves the day open with
    // such an entry.
    EXPECT_FALSE(state->currentEntry()->id());
    EXPECT_EQ(text().toPlainText(), "") << "the editor shows the empty entry of the same day";
    EXPECT_FALSE(deleteButton()->isVisible());
}

// Goes through three situations: never stored, stored with a picture alone, and stored but now
// blank on screen. The button needs both a stored entry and some content.
TEST_F(EditorWidgetTest, deleteButtonFollowsTheHasContentRule) {
    open();
    EXPECT_FALSE(deleteButton()->isVisible()) << "never stored";
    store(QString(), kImageOnly);
    // Opened again, the editor shows what was stored.
    state->loadEntryForDate(state->currentEntry()->date().addDays(1));
    state->loadEntryForDate(state->currentEntry()->date().addDays(-1));
    settle(150);
    EXPECT_TRUE(deleteButton()->isVisible()) << "a picture without text is content";
    // Compares with Deleted alone, because a save that finds nothing to do would be just as right
    // here.
    EXPECT_NE(state->saveCurrentEntry(), AppState::SaveResult::Deleted)
        << "an image-only entry is never deleted for being empty";
    EXPECT_EQ(storedCount(), 1);

    // Stored, but its text is now blank: nothing left to delete.
    text().setFocus();
    text().selectAll();
    QTest::keyClick(&text(), Qt::Key_Delete);
    // Two spaces are text for the document but not content for the button. The entry still has its
    // id, so the button hides because of the blank text.
    QTest::keyClicks(&text(), "  ");
    settle();
    ASSERT_TRUE(state->currentEntry()->id());
    EXPECT_FALSE(deleteButton()->isVisible());
}

TEST_F(EditorWidgetTest, tabFromTheTitleGoesIntoTheText) {
    open();
    title()->setFocus();
    QTest::keyClick(title(), Qt::Key_Tab);
    // Tab jumps over the toolbar although that lies between the two; the next test covers the way
    // back, which does not.
    EXPECT_EQ(QApplication::focusWidget(), &text());
    QTest::keyClick(&text(), Qt::Key_Tab);
    EXPECT_EQ(text().toPlainText(), "\t") << "Tab in plain text is a tab";
}

// The toolbar sits between the title and the text: Shift+Tab out of the text walks back
// through it in reverse reading order, then reaches the title.
TEST_F(EditorWidgetTest, shiftTabFromTheTextWalksBackThroughTheToolbarToTheTitle) {
    open();
    QList<QWidget *> expected;
    // controls() runs in reading order, and prepending turns it round: A, B, C becomes C, B, A,
    // with the title added last. Hidden, disabled or unfocusable controls are left out, as Tab
    // does not stop there.
    for (QWidget *control : editor->findChild<EditorToolbar *>()->controls())
        if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus))
            expected.prepend(control);
    // Guards the comparison below, which would prove little if hardly a control had passed the
    // filter.
    ASSERT_GT(expected.size(), 3);
    expected.append(title());

    text().setFocus();
    QList<QWidget *> visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus now, so each press continues from where
        // the last one arrived.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        visited.append(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(text().toPlainText().isEmpty()) << "Shift+Tab typed nothing";
}

TEST_F(EditorWidgetTest, linesBehaveAsInTheReferenceEditor) {
    open();
    text().setFocus();
    // The value is JSON text, which is why bullet carries its own quotes and the header level
    // below does not.
    FormatCommands::setLine(&text(), DeltaAttr::List, QStringLiteral("\"bullet\""));
    QTest::keyClicks(&text(), "one");
    QTest::keyClick(&text(), Qt::Key_Return);
    QTest::keyClicks(&text(), "two");
    QTest::keyClick(&text(), Qt::Key_Return);
    QTest::keyClick(&text(), Qt::Key_Return); // an empty item leaves the list
    // The second Return turned the empty item into a plain line, and that same line now becomes
    // the heading. No blank line is therefore expected between "two" and "Head".
    FormatCommands::setLine(&text(), DeltaAttr::Header, QStringLiteral("1"));
    QTest::keyClicks(&text(), "Head");
    QTest::keyClick(&text(), Qt::Key_Return); // a heading ends at its end
    QTest::keyClicks(&text(), "body");
    EXPECT_EQ(written(),
              Json::parse(R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},)"
                          R"({"insert":"two"},{"insert":"\n","attributes":{"list":"bullet"}},)"
                          R"({"insert":"Head"},{"insert":"\n","attributes":{"header":1}},)"
                          R"({"insert":"body\n"}])"));

    // Backspace at the start of a list item removes the list first, then joins the lines.
    QTextCursor c(text().document()->findBlockByNumber(1));
    text().setTextCursor(c);
    // The caret is at the start of "two". The list goes first, and as "two" is then as plain as
    // "Head", both fall into one operation, "two\nHead".
    QTest::keyClick(&text(), Qt::Key_Backspace);
    EXPECT_EQ(written()[2], Json::parse(R"({"insert":"two\nHead"})"));
    // Now that the line is plain, the same key joins it to "one" above, and the result is no list
    // item.
    QTest::keyClick(&text(), Qt::Key_Backspace);
    EXPECT_EQ(text().document()->firstBlock().text(), "onetwo");
    EXPECT_TRUE(text().document()->firstBlock().textList() == nullptr)
        << "the joined line keeps the attributes of the line that was joined";
}

TEST_F(EditorWidgetTest, clickingAChecklistBoxTogglesIt) {
    state->updateCurrentEntryContent(
        R"([{"insert":"task"},{"insert":"\n","attributes":{"list":"unchecked"}}])");
    open();
    const QTextBlock block = text().document()->firstBlock();
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout->lineAt(0);
    const QPoint box(int(layout->position().x() + line.x() - line.height() * 0.6),
                     int(layout->position().y() + line.y() + line.height() / 2));
    QTest::mouseClick(text().viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(written()[1]["attributes"]["list"], "checked");
    QTest::mouseClick(text().viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(written()[1]["attributes"]["list"], "unchecked");
    EXPECT_EQ(content(), written()) << "a toggle is a change like any other";
    text().setFocus();
    // Two clicks made two steps. Undoing the second one brings back "checked", the state between
    // them.
    QTest::keyClick(&text(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(written()[1]["attributes"]["list"], "checked") << "a toggle is one undo step";
}

// Receives the addresses that would otherwise go to the system's browser or file handler.
// QDesktopServices calls the slot by its name, so it has to stay a slot called open that takes a
// QUrl, and the class needs Q_OBJECT.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

TEST_F(EditorWidgetTest, ctrlClickOpensWebLinksOnly) {
    state->updateCurrentEntryContent(
        R"([{"insert":"site","attributes":{"link":"https://example.org/"}},{"insert":" "},)"
        R"({"insert":"file","attributes":{"link":"file:///etc/passwd"}},{"insert":"\n"}])");
    open();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    // File addresses are caught too, so a file link opened by mistake would be counted in the
    // list.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    // findBlock takes a character position, not a line number: position 1 lies in the first line.
    // The cursor stands before "site", and 4 pixels further right is inside the word.
    const QRect site = text().cursorRect(QTextCursor(text().document()->findBlock(1)));
    const QPoint sitePoint = site.center() + QPoint(4, 0);
    QTest::mouseClick(text().viewport(), Qt::LeftButton, {}, sitePoint);
    EXPECT_TRUE(catcher.opened.isEmpty()) << "a plain click places the caret";
    QTest::mouseClick(text().viewport(), Qt::LeftButton, Qt::ControlModifier, sitePoint);
    QTextCursor fileCursor(text().document());
    // The text is "site file", so the second link covers positions 5 to 8 and 7 is in its middle.
    fileCursor.setPosition(7);
    const QPoint filePoint = text().cursorRect(fileCursor).center() + QPoint(4, 0);
    QTest::mouseClick(text().viewport(), Qt::LeftButton, Qt::ControlModifier, filePoint);
    // Handlers are set for the whole process while the catcher is local. They are removed before
    // the ASSERT, which may leave the test early.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl("https://example.org/"));
}

} // namespace

#include "EditorWidgetTest.moc"

// A pasted title longer than a line edit's default limit (32767) is kept whole, through a save
// and a reopening of the day from the file.
TEST_F(EditorWidgetTest, pastedTitleOfFortyThousandCharacters_survivesSaveAndReopen) {
    QString longTitle;
    // Numbered words make each part of the title different, so a lost or repeated piece would
    // show. The loop runs past 40000 characters and the cut makes the length exact.
    for (int i = 0; longTitle.size() < 40000; ++i)
        longTitle += QStringLiteral("word%1 ").arg(i);
    longTitle.truncate(40000);
    open();
    title()->setFocus();
    QGuiApplication::clipboard()->setText(longTitle);
    title()->paste();
    EXPECT_EQ(title()->text().size(), 40000);
    ASSERT_EQ(state->currentEntry()->title(), longTitle);
    ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);

    // The old editor goes away and the day is left and loaded again, so the title compared below
    // cannot come from the old field.
    editor.reset();
    state->loadEntryForDate(QDate(2025, 1, 7).startOfDay());
    state->loadEntryForDate(QDate(2025, 1, 6).startOfDay());
    open();
    EXPECT_EQ(title()->text(), longTitle);
    const QList<DiaryEntry> stored = storedEntries();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].title(), longTitle);
}
