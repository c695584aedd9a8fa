#include "screens/MainScreen.h"
#include "platform/DelayClock.h"
#include "screens/SearchView.h"
#include "state/AppState.h"
#include "storage/DiaryStore.h"
#include "support/DiaryFixture.h"
#include "support/FailingWrites.h"
#include "support/WidgetTest.h"
#include "ui/FakeDesktop.h"
#include "widgets/calendar/CalendarWidget.h"
#include "widgets/editor/EditorWidget.h"
#include "widgets/editor/RichTextEdit.h"
#include "widgets/entrylist/EntryCardDelegate.h"
#include "widgets/entrylist/EntryListModel.h"
#include "widgets/entrylist/EntryListView.h"
#include "widgets/entrylist/ListViewWidget.h"
#include <QLabel>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

class MainScreenTest : public DiaryFixture {
protected:
    void SetUp() override {
        DiaryFixture::SetUp();
        state = setUpDiary();
    }
    void TearDown() override {
        screen.reset();
        state.reset();
        DiaryFixture::TearDown();
    }

    MainScreen &open() {
        screen = std::make_unique<MainScreen>(*state, desktop);
        screen->resize(1000, 700);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->firstFrameDone(); }));
        return *screen;
    }
    QToolButton *action(const char *name) { return findNamed<QToolButton>(screen.get(), name); }
    void click(const char *name) { QTest::mouseClick(action(name), Qt::LeftButton); }
    void typeInEditor(const QString &text) {
        RichTextEdit *edit = screen->editor()->textEdit();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    QString storedTitle(const QDate &d) {
        const auto entry = storedEntryOf(d.startOfDay());
        return entry ? entry->title() : QStringLiteral("(none)");
    }

    FakeDesktop desktop;
    QStringList &errors = desktop.errors;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainScreen> screen;
};

} // namespace

TEST_F(MainScreenTest, opensTodayAndChecksTheLockEvery10Seconds) {
    ManualDelayClock clock;
    open();
    EXPECT_EQ(state->currentEntry()->date().date(), QDate(2025, 1, 6));
    EXPECT_EQ(state->lastActivity(), now);
    EXPECT_EQ(QApplication::focusWidget(), screen->editor()->textEdit()) << "ready to write";

    clock.advance(MainScreen::kInactivityCheckMs);
    EXPECT_FALSE(state->isLocked()) << "not idle long enough";
    // Idle past the 15-minute timeout: the next check locks, and nothing before it.
    now = now.addSecs(16 * 60);
    clock.advance(MainScreen::kInactivityCheckMs - 1);
    EXPECT_FALSE(state->isLocked());
    clock.advance(1);
    EXPECT_TRUE(state->isLocked());
}

// Choosing a day stores the open entry first (it changed), then opens the chosen day; two
// quick choices end on the last one.
TEST_F(MainScreenTest, dayChoicesStoreTheOpenEntryAndTheLastChoiceWins) {
    ManualDelayClock clock;
    open();
    state->updateCurrentEntryTitle("monday's title");
    typeInEditor("written on monday");
    screen->_onDayChosen(QDate(2025, 1, 3));
    screen->_onDayChosen(QDate(2025, 1, 4));
    EXPECT_EQ(storedTitle(QDate(2025, 1, 6)), "monday's title");
    EXPECT_EQ(state->selectedDate().date(), QDate(2025, 1, 4));
    EXPECT_EQ(state->currentEntry()->date().date(), QDate(2025, 1, 4));
    clock.advance(1000); // the save's late notice and the calendar's settling
    QCoreApplication::processEvents();
    EXPECT_EQ(state->currentEntry()->date().date(), QDate(2025, 1, 4));
    EXPECT_TRUE(state->hasEntryForDay(QDate(2025, 1, 6)));
}

// The save action used to say "Entry saved!" after any save, a failed one too.
TEST_F(MainScreenTest, entrySavedOnlyWhenItWasAndAFailureKeepsTheText) {
    open();
    click("saveAction");
    EXPECT_EQ(desktop.transients, (QList<std::pair<QString, bool>>{{"Entry saved!", false}}))
        << "nothing to store is not a failure";

    state->updateCurrentEntryTitle("precious words");
    setWritesFail(diaryFile(), true); // storing must fail now
    desktop.transients.clear();
    QSignalSpy failed(state.get(), &AppState::saveFailed); // the shell shows it over the window
    click("saveAction");
    EXPECT_TRUE(desktop.transients.isEmpty());
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(state->currentEntry()->title(), "precious words");
    EXPECT_TRUE(state->isCurrentEntryChanged());
}

// The lock action used to save nothing: a crash while locked lost the last seconds of writing.
TEST_F(MainScreenTest, lockingStoresTheOpenEntryFirst) {
    open();
    state->updateCurrentEntryTitle("typed before locking");
    QTest::keyClick(screen.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(state->isLocked());
    // The lock let go of the key: the next unlock reads what was stored.
    EXPECT_FALSE(state->holdsKey());
    ASSERT_TRUE(await(state->verifyPassword("secret1")));
    EXPECT_EQ(storedTitle(QDate(2025, 1, 6)), "typed before locking");
}

TEST_F(MainScreenTest, searchViewFollowsTheStateAndLeavesItsQueryWhenAnEntryIsChosen) {
    write(*state, day(2024, 12, 24), "Christmas eve");
    state->saveCurrentEntry();
    state->loadEntryForDate(day(2025, 1, 6));
    open();

    click("searchAction");
    ASSERT_TRUE(screen->isSearchMode());
    EXPECT_EQ(QApplication::focusWidget(), screen->searchView()->field());
    QTest::keyClicks(screen->searchView()->field(), "christmas");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->isSearchRunning(); }));
    ASSERT_EQ(state->searchResults().size(), 1);

    screen->_onEntryChosen(state->searchResults().first());
    EXPECT_FALSE(screen->isSearchMode());
    EXPECT_EQ(state->currentEntry()->title(), "Christmas eve");
    EXPECT_EQ(state->searchQuery(), "christmas") << "the state keeps the query";

    // Back in search mode, the same text and results; closing the search clears them.
    click("searchAction");
    EXPECT_EQ(screen->searchView()->field()->text(), "christmas");
    EXPECT_EQ(state->searchResults().size(), 1);
    click("searchAction");
    EXPECT_FALSE(screen->isSearchMode());
    EXPECT_FALSE(state->isSearching());
    EXPECT_TRUE(screen->searchView()->field()->text().isEmpty());
}

TEST_F(MainScreenTest, editorActionAndJumpToTodayLeaveSearchMode) {
    open();
    screen->_onDayChosen(QDate(2025, 1, 2));
    click("searchAction");
    QTest::keyClicks(screen->searchView()->field(), "x");
    click("editorAction");
    EXPECT_FALSE(screen->isSearchMode());
    EXPECT_FALSE(state->isSearching());
    EXPECT_EQ(state->currentEntry()->date().date(), QDate(2025, 1, 2));

    click("searchAction");
    click("todayAction");
    EXPECT_FALSE(screen->isSearchMode());
    EXPECT_EQ(state->currentEntry()->date().date(), QDate(2025, 1, 6));
}

// Ctrl+F finds within the entry while one is being written, and opens the search of all
// entries from anywhere else; Escape closes that search.
TEST_F(MainScreenTest, keyboardShortcuts) {
    open();
    QTest::keyClick(screen->editor()->textEdit(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(screen->isSearchMode()) << "inside the editor, Ctrl+F finds in the entry";

    screen->calendar()->setFocus();
    QTest::keyClick(screen->calendar(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(screen->isSearchMode());
    QTest::keyClick(screen->searchView()->field(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isSearchMode());

    QTest::keyClick(screen->editor()->textEdit(), Qt::Key_F,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(screen->isSearchMode());
    QTest::keyClick(screen->searchView()->field(), Qt::Key_Escape);

    screen->_onDayChosen(QDate(2025, 1, 1));
    QTest::keyClick(screen->calendar(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(state->currentEntry()->date().date(), QDate(2025, 1, 6));

    state->updateCurrentEntryTitle("saved by keyboard");
    QTest::keyClick(screen->calendar(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(storedTitle(QDate(2025, 1, 6)), "saved by keyboard");

    QTest::keyClick(screen->calendar(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(screen->isSettingsOpen());
}

TEST_F(MainScreenTest, settingsOpenOnTopAndGoingBackKeepsTheScreen) {
    open();
    click("searchAction");
    QTest::keyClicks(screen->searchView()->field(), "kept");
    click("settingsAction");
    ASSERT_TRUE(screen->isSettingsOpen());
    auto *settings = screen->findChild<QStackedWidget *>()->currentWidget();
    QTest::keyClick(settings, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isSettingsOpen(); }));
    EXPECT_TRUE(screen->isSearchMode());
    EXPECT_EQ(screen->searchView()->field()->text(), "kept");
}

// Coming back from settings, the focus is where the person left it, though the settings
// button was clicked; Ctrl+L locks from the settings page as from the main page.
TEST_F(MainScreenTest, settingsGiveTheFocusBackAndCtrlLLocksFromThem) {
    open();
    click("searchAction");
    QLineEdit *field = screen->searchView()->field();
    ASSERT_EQ(QApplication::focusWidget(), field);
    for (const bool byKeyboard : {false, true}) {
        SCOPED_TRACE(byKeyboard);
        if (byKeyboard)
            QTest::keyClick(field, Qt::Key_Comma, Qt::ControlModifier);
        else
            click("settingsAction");
        ASSERT_TRUE(screen->isSettingsOpen());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isSettingsOpen(); }));
        EXPECT_EQ(QApplication::focusWidget(), field);
    }

    click("settingsAction");
    ASSERT_TRUE(screen->isSettingsOpen());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(state->isLocked());
}

// Any input counts as activity, wherever it goes: the settings page, and another window of the
// program such as a dialog opened from it.
TEST_F(MainScreenTest, inputAnywhereInTheProgramKeepsTheDiaryOpen) {
    ManualDelayClock clock;
    open();
    click("settingsAction");
    ASSERT_TRUE(screen->isSettingsOpen());
    QWidget *settings = screen->findChild<QStackedWidget *>()->currentWidget();

    now = now.addSecs(14 * 60);
    QTest::mouseClick(settings, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(state->lastActivity(), now);

    QDialog dialog(screen.get());
    dialog.show();
    now = now.addSecs(14 * 60);
    QTest::keyClick(&dialog, Qt::Key_Shift);
    EXPECT_EQ(state->lastActivity(), now);
    dialog.hide();

    clock.advance(MainScreen::kInactivityCheckMs);
    EXPECT_FALSE(state->isLocked()) << "28 minutes open, none of them idle";
    now = now.addSecs(16 * 60);
    clock.advance(MainScreen::kInactivityCheckMs);
    EXPECT_TRUE(state->isLocked()) << "idle past the 15-minute timeout";
}

// A search says how many entries matched, and each card shows where: the passage around the
// first match with the match marked, found in the title, early in the text, or past what the
// one-line preview holds. The preview runs on to the end of the card.
TEST_F(MainScreenTest, searchResultsShowTheirCountAndThePassageAroundEachMatch) {
    const QString filler = QStringLiteral("The morning was grey and the tea went cold. ");
    const auto doc = [](const QString &text) {
        return QStringLiteral(R"([{"insert":"%1\n"}])").arg(text);
    };
    const auto store = [&](const QDateTime &d, const QString &title, const QString &text) {
        write(*state, d, title, doc(text));
        ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    };
    store(day(2024, 12, 20), "Walk",
          filler.repeated(3) + "We walked to the Lighthouse at noon. " + filler.repeated(3));
    store(day(2024, 12, 21), "", filler.repeated(9) + "A lighthouse keeper waved.");
    store(day(2024, 12, 22), "By the lighthouse", "Nothing else.");
    store(day(2024, 12, 23), "Other", filler);
    state->loadEntryForDate(day(2025, 1, 6));
    open();
    click("searchAction");
    QTest::keyClicks(screen->searchView()->field(), "lighthouse ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->isSearchRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->searchView()->resultCount()->text(), "3 entries found");
    EXPECT_TRUE(screen->searchView()->resultCount()->isVisible());

    auto *view = findNamed<EntryListView>(screen->searchView()->list(), "entryListView");
    auto *model = static_cast<EntryListModel *>(view->model());
    ASSERT_EQ(model->rowCount(), 3);
    EntryCardDelegate *cards = view->cardDelegate();
    const auto marked = [](const QString &shown, const EntryCardDelegate::Match &m) {
        return m.start < 0 ? QString() : shown.mid(m.start, m.length);
    };
    struct Row {
        QDate day;
        const char *titleMark;
        const char *previewMark;
        bool passageStartsTheText;
    };
    const Row rows[] = {
        {QDate(2024, 12, 22), "lighthouse", "", true},
        {QDate(2024, 12, 21), "", "lighthouse", false},
        {QDate(2024, 12, 20), "", "Lighthouse", false},
    };
    for (int row = 0; row < 3; ++row) {
        const Row &r = rows[row];
        SCOPED_TRACE(r.day.toString(Qt::ISODate).toStdString());
        const EntrySummary &entry = model->entryAt(row);
        ASSERT_EQ(entry.day(), r.day);
        const QRect rect = view->visualRect(model->index(row));
        const EntryCardDelegate::Texts texts = cards->textsFor(entry, rect.width());
        const EntryCardDelegate::Layout layout = cards->layoutFor(entry, rect);
        EXPECT_EQ(marked(texts.title, texts.titleMatch), r.titleMark);
        EXPECT_EQ(marked(texts.preview, texts.previewMatch), r.previewMark);
        EXPECT_EQ(!texts.preview.startsWith(QChar(0x2026)), r.passageStartsTheText);
        EXPECT_TRUE(layout.card.contains(layout.preview));
    }
    // A short title leaves the rest of the card to the passage.
    const QRect rect = view->visualRect(model->index(2));
    const EntryCardDelegate::Layout walk = cards->layoutFor(model->entryAt(2), rect);
    EXPECT_GT(walk.preview.right(), walk.card.right() - EntryCardDelegate::kPaddingX - 40);

    // Back to all entries: no count, and the cards show the start of their text again.
    QTest::keyClick(screen->searchView()->field(), Qt::Key_Escape);
    click("searchAction");
    EXPECT_FALSE(screen->searchView()->resultCount()->isVisible());
}
