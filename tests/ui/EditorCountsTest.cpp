#include "EditorTestSupport.h"

#include "support/WidgetTest.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
using EditorCounts = EditorFixture;
} // namespace

// Typing only makes sure a count is coming: the counts follow on the editor's timer, once for a
// burst of keys. Another entry's counts are shown at once, and the text follows the language.
TEST_F(EditorCounts, followTheTextOnATimerAndTheOpenEntryAtOnce) {
    state->loadEntryForDate(QDate(2025, 1, 5).startOfDay());
    state->updateCurrentEntryContent(QStringLiteral(R"([{"insert":"one two three\n"}])"));
    ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    state->loadEntryForDate(QDate(2025, 1, 6).startOfDay());
    open();
    QLabel *label = editor->countsLabel();
    EXPECT_EQ(label->text(), "0 words · 0 characters");

    text().setFocus();
    QTest::keyClicks(&text(), QStringLiteral("Hello world "));
    // QTest types only ASCII; an input method hands over the rest as key events with text.
    for (const QString &ideograph : {QStringLiteral("東"), QStringLiteral("京")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ideograph);
        QCoreApplication::sendEvent(&text(), &press);
    }
    EXPECT_EQ(editor->counts(), TextCounts{}) << "not counted on the keystroke";
    settle(EditorWidget::kCountDelayMs - 1);
    EXPECT_EQ(editor->counts(), TextCounts{});
    settle(1);
    EXPECT_EQ(editor->counts(), (TextCounts{4, 12}));
    EXPECT_EQ(label->text(), "4 words · 12 characters");

    setLanguage(*state, "ko");
    settle();
    EXPECT_EQ(label->text(), "단어 4개 · 12자");

    state->loadEntryForDate(QDate(2025, 1, 5).startOfDay());
    settle();
    EXPECT_EQ(editor->counts(), (TextCounts{3, 11})) << "at once, no timer";
}
