/*
 * Shows the diary's entry list in a real window and checks its order, its cards, its empty note,
 * the search, and mouse and keyboard use. Entries are stored through the state, the list builds
 * its model from them, and a delegate works out the texts and rectangles of each card, which the
 * tests ask for by row. Changes reach the list late, as refreshes are gathered and searches run in
 * the background. So a test calls settle() after a change and awaitSearch() after a query before
 * it looks. Rows run from the newest day down, so the entry stored last is often row 0.
 */
#include "widgets/entrylist/ListViewWidget.h"

#include "app/Theme.h"
#include "l10n/AppLocalizations.h"
#include "l10n/DateFormats.h"
#include "support/DiaryFixture.h"
#include "support/WidgetTest.h"
#include "widgets/entrylist/EntryCardDelegate.h"
#include "widgets/entrylist/EntryListModel.h"
#include "widgets/entrylist/EntryListView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The two line breaks in a row must show in the preview as a single space.
const QString kHelloWorld = QStringLiteral(R"([{"insert":"Hello\n\nWorld\n"}])");
const QString kImageOnly = QStringLiteral(
    R"([{"insert":{"image":"data:image/png;base64,iVBORw0KGgo="}},{"insert":"\n"}])");

class EntryListTest : public DiaryFixture {
protected:
    void SetUp() override {
        DiaryFixture::SetUp();
        state = setUpDiary();
    }
    void TearDown() override {
        // The list holds a reference to the state, so the window that owns the list has to go
        // first.
        window.reset();
        state.reset();
        DiaryFixture::TearDown();
    }

    // Writes the entry of one day and saves it. A second call for another day adds an entry; the
    // list learns of it only later if it is already open.
    void store(const QDate &d, const QString &title, const QString &content = kDoc) {
        write(*state, d.startOfDay(), title, content);
        ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    }

    // The list in a window between two other Tab stops, as in the search view.
    ListViewWidget &open() {
        // The window owns the three widgets below as their parent, so the plain pointers are good
        // only from open() until the window is reset.
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        before = new QLineEdit(window.get());
        list = new ListViewWidget(*state, window.get());
        after = new QPushButton(QStringLiteral("after"), window.get());
        column->addWidget(before);
        column->addWidget(list, 1);
        column->addWidget(after);
        list->setOnEntryTap([this](const EntrySummary &e) { taps.push_back(e); });
        window->resize(700, 500);
        window->show();
        settle();
        return *list;
    }
    // Runs the queued taps and waits for the coalesced refresh.
    void settle() {
        // Taps are delivered through the event queue, so a click or key has no entry in taps until
        // the events have run.
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !list->isRefreshPending(); }));
    }
    void awaitSearch() {
        // The order matters: the results have to be in before the list's refresh for them can be
        // awaited.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !state->isSearchRunning(); }));
        settle();
    }

    EntryListView *view() { return findNamed<EntryListView>(list, "entryListView"); }
    EntryListModel *model() { return static_cast<EntryListModel *>(view()->model()); }
    const EntrySummary &entry(int row) { return model()->entryAt(row); }
    QRect rowRect(int row) { return view()->visualRect(model()->index(row)); }
    EntryCardDelegate::Texts texts(int row) {
        // The texts are cut to the width the row has at this moment, so they depend on the
        // window's size and need a list that has been laid out.
        return view()->cardDelegate()->textsFor(entry(row), rowRect(row).width());
    }
    EntryCardDelegate::Layout layout(int row) {
        return view()->cardDelegate()->layoutFor(entry(row), rowRect(row));
    }
    std::vector<QDate> shownDays() {
        std::vector<QDate> days;
        for (int row = 0; row < model()->rowCount(); ++row)
            days.push_back(entry(row).day());
        return days;
    }
    bool showsEmptyState() {
        auto *empty = findNamed<QWidget>(list, "emptyState");
        // Checked at each call: either the note or the cards are visible, not both and not
        // neither.
        EXPECT_NE(empty->isVisible(), view()->isVisible());
        return empty->isVisible();
    }
    QString label(const char *name) { return findNamed<QLabel>(list, name)->text(); }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> window;
    QLineEdit *before = nullptr;
    ListViewWidget *list = nullptr;
    QPushButton *after = nullptr;
    std::vector<EntrySummary> taps;
};

TEST_F(EntryListTest, listsNewestDayFirstWithoutReorderingTheState) {
    // Stored as March, January, February, so neither this order nor its reverse is the expected
    // one; the list has to sort.
    store(QDate(2025, 3, 3), "march");
    store(QDate(2025, 1, 1), "january");
    store(QDate(2025, 2, 2), "february");
    // A copy from before the list exists. The comparison at the end shows that the list sorts its
    // own rows and leaves the state's order alone.
    const QList<EntrySummary> stateOrder = state->entries();
    open();

    EXPECT_EQ(shownDays(),
              (std::vector<QDate>{QDate(2025, 3, 3), QDate(2025, 2, 2), QDate(2025, 1, 1)}));
    ASSERT_EQ(state->entries().size(), stateOrder.size());
    for (qsizetype i = 0; i < stateOrder.size(); ++i)
        EXPECT_EQ(state->entries()[i].id(), stateOrder[i].id());
}

TEST_F(EntryListTest, cardShowsDateTitleAndPreview) {
    struct Case {
        const char *name;
        QString title;
        QString content;
        // Whether the card has a title part. An empty title gives none, but a title of one space
        // does, as the third case shows.
        bool titleColumn;
        QString preview;
    };
    const std::vector<Case> cases = {
        {"text with line breaks", "Trip", kHelloWorld, true, "Hello World"},
        {"only an image", "", kImageOnly, false, "(no content)"},
        {"a blank title", " ", kHelloWorld, true, "Hello World"},
        {"plain text with tabs", "", "one\ttwo\n\n three ", false, "one two three"},
    };
    QDate d(2025, 1, 1);
    for (const Case &c : cases) {
        store(d, c.title, c.content);
        d = d.addDays(1);
    }
    open();

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        // The cases get rising dates and the newest comes first, so they appear in reverse: of
        // four cases, case 0 is in row 3.
        const int row = int(cases.size() - 1 - i);
        ASSERT_EQ(entry(row).title(), c.title);
        const EntryCardDelegate::Texts shown = texts(row);
        const EntryCardDelegate::Layout l = layout(row);
        EXPECT_EQ(shown.date, DateFormats::listDate(entry(row).day(), "en"));
        EXPECT_EQ(shown.preview, c.preview);
        // A null rectangle means the part is not laid out. The separator after the title comes and
        // goes with it.
        EXPECT_EQ(!l.title.isNull(), c.titleColumn);
        EXPECT_EQ(!l.secondSeparator.isNull(), c.titleColumn);
        if (c.titleColumn) {
            EXPECT_EQ(shown.title, c.title);
        }
        EXPECT_TRUE(l.card.contains(l.preview));
    }
}

TEST_F(EntryListTest, longTitleAndPreviewAreCutToTheirShareOfTheCard) {
    store(QDate(2025, 1, 1), QString("Title ").repeated(40),
          QStringLiteral(R"([{"insert":"%1\n"}])").arg(QString("preview ").repeated(40)));
    store(QDate(2025, 1, 2), "", R"([{"insert":"word\n"}])");
    open();

    // Row 1 is the entry of 1 January with the long texts; the short one is a day newer and takes
    // row 0.
    const auto l = layout(1);
    const auto shown = texts(1);
    // 0x2026 is the ellipsis character, which marks a text that was cut.
    EXPECT_TRUE(shown.title.endsWith(QChar(0x2026)));
    EXPECT_TRUE(shown.preview.endsWith(QChar(0x2026)));
    // Two parts of what the date and separators leave to the title, three to the preview.
    const int rest = l.title.width() + l.preview.width();
    // Two parts of five are 0.4. With 500 pixels to share the title would get 200, and anything
    // from 185 to 215 passes, which leaves room for rounding.
    EXPECT_NEAR(double(l.title.width()) / rest, 0.4, 0.03);
    // From here on the parts must follow each other from left to right without overlapping and end
    // inside the card.
    EXPECT_LT(l.title.right(), l.secondSeparator.left());
    EXPECT_LT(l.secondSeparator.right(), l.preview.left());
    EXPECT_LE(l.preview.right(), l.card.right());
    // A short preview takes its own width, not its share.
    EXPECT_EQ(texts(0).preview, "word");
    EXPECT_LT(layout(0).preview.width(), l.preview.width() / 4);
}

TEST_F(EntryListTest, emptyDiaryAndSearchWithoutResultsShowTheEmptyState) {
    open();
    EXPECT_TRUE(showsEmptyState());
    EXPECT_EQ(label("emptyTitle"), "No entries found");
    EXPECT_EQ(label("emptyHint"), "Start writing your first diary entry!");
    EXPECT_FALSE(findNamed<QLabel>(list, "emptyIcon")->pixmap().isNull());

    store(QDate(2025, 1, 1), "apple");
    // The list is already open and hears of the new entry with a delay, so this waits for up to
    // two seconds instead of looking once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !showsEmptyState(); }, 2000));

    state->setSearchQuery("zebra");
    awaitSearch();
    EXPECT_TRUE(showsEmptyState());
    EXPECT_EQ(label("emptyTitle"), "No entries found");

    state->clearSearch();
    settle();
    EXPECT_FALSE(showsEmptyState());
    EXPECT_EQ(model()->rowCount(), 1);
}

TEST_F(EntryListTest, followsTheSearchAndItsClearing) {
    store(QDate(2025, 1, 1), "apple pie");
    store(QDate(2025, 1, 2), "banana bread");
    store(QDate(2025, 1, 3), "apple juice");
    open();
    ASSERT_EQ(model()->rowCount(), 3);

    state->setSearchQuery("apple");
    awaitSearch();
    // Search results keep the order of the full list, newest day first.
    EXPECT_EQ(shownDays(), (std::vector<QDate>{QDate(2025, 1, 3), QDate(2025, 1, 1)}));

    // A blank query is no search: everything again.
    state->setSearchQuery("   ");
    // A blank query starts no scan, so waiting for the refresh is enough.
    settle();
    EXPECT_EQ(model()->rowCount(), 3);

    state->setSearchQuery("banana");
    awaitSearch();
    EXPECT_EQ(shownDays(), std::vector<QDate>{QDate(2025, 1, 2)});

    state->clearSearch();
    settle();
    EXPECT_EQ(model()->rowCount(), 3);
}

TEST_F(EntryListTest, resetsOnlyWhenTheShownListChanges) {
    store(QDate(2025, 1, 1), "first");
    store(QDate(2025, 1, 2), "second");
    open();
    // Created after open(), so the first filling of the model is not counted.
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);

    // Notifications that leave the entries as they are.
    state->updateSettings(state->settings().copyWith({.isDarkTheme = true}));
    setLanguage(*state, "ko");
    state->loadEntryForDate(day(2025, 1, 1));
    settle();
    // A reset makes a view forget its current row, so changes of theme, language or day must not
    // cause one.
    EXPECT_EQ(resets.count(), 0);

    // An edit stored in place keeps the list's length; the card must still change.
    state->updateCurrentEntryTitle("renamed");
    ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    // The state tells of a stored entry a little later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return resets.count() > 0; }, 2000));
    settle();
    // One stored edit may cause one reset, no more. The settle() before it gives a second one the
    // time to show up.
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model()->rowCount(), 2);
    // The edited day is 1 January, the older of the two, hence row 1.
    EXPECT_EQ(texts(1).title, "renamed");
}

TEST_F(EntryListTest, clickOrEnterHandsOverThatCardsEntryOnce) {
    for (int d = 1; d <= 5; ++d)
        store(QDate(2025, 1, d), QStringLiteral("day %1").arg(d));
    open();

    // With five days, row 2 is 3 January. The size check below also fails if one click were
    // reported twice.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rowRect(2).center());
    settle();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].day(), QDate(2025, 1, 3));
    EXPECT_EQ(taps[0].title(), "day 3");

    // The gap between two cards belongs to neither.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                      QPoint(rowRect(2).center().x(), rowRect(2).bottom()));
    settle();
    EXPECT_EQ(taps.size(), 1u);

    view()->setFocus();
    // Row 3 is 2 January. Return opens the current row, wherever the mouse clicked before.
    view()->setCurrentIndex(model()->index(3));
    QTest::keyClick(view(), Qt::Key_Return);
    settle();
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1].day(), QDate(2025, 1, 2));
    // The keypad's Enter has a key code of its own and needs its own check. The row has not moved,
    // so the same day comes again.
    QTest::keyClick(view(), Qt::Key_Enter, Qt::KeypadModifier);
    settle();
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(taps[2].day(), QDate(2025, 1, 2));
}

TEST_F(EntryListTest, keyboardMovesThroughTheCardsAndTabPassesTheListOnce) {
    for (int d = 1; d <= 30; ++d)
        store(QDate(2025, 1, d), QStringLiteral("day %1").arg(d));
    open();
    // A widget reports focus only while its window is active, so the focus checks below need this.
    window->activateWindow();
    before->setFocus();

    // Tab enters the list on its first card; Enter opens it.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(view()->hasFocus());
    QTest::keyClick(view(), Qt::Key_Return);
    settle();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].day(), QDate(2025, 1, 30));

    // One key and the rows it may lead to. The steps build on each other: each starts from the row
    // where the one before ended.
    struct Step {
        Qt::Key key;
        int rowAtLeast;
        int rowAtMost;
    };
    // Most keys have one right answer. The length of a page depends on the height of the cards, so
    // Page Down may land anywhere from row 2 to row 12, and Page Up must return to the top.
    const std::vector<Step> steps = {
        {Qt::Key_Down, 1, 1}, {Qt::Key_End, 29, 29},     {Qt::Key_Up, 28, 28},
        {Qt::Key_Home, 0, 0}, {Qt::Key_PageDown, 2, 12}, {Qt::Key_PageUp, 0, 0},
    };
    for (const Step &s : steps) {
        QTest::keyClick(view(), s.key);
        const int row = view()->currentIndex().row();
        EXPECT_GE(row, s.rowAtLeast) << QTest::toString(s.key);
        EXPECT_LE(row, s.rowAtMost) << QTest::toString(s.key);
    }

    // A single Tab leaves the list; the other cards are reached by arrow keys and are no Tab
    // stops.
    QTest::keyClick(view(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
}

TEST_F(EntryListTest, followsTheDisplayLanguage) {
    store(QDate(2025, 1, 6), "", kImageOnly);
    open();
    struct Case {
        QString language;
        QString noContent;
    };
    // English comes last, so the way back from another language is tested as well.
    for (const Case &c : std::vector<Case>{{"ja", "（内容なし）"},
                                           {"ko", "(내용 없음)"},
                                           {"zh", "（无内容）"},
                                           {"en", "(no content)"}}) {
        setLanguage(*state, c.language);
        settle();
        const auto shown = texts(0);
        EXPECT_EQ(shown.date, DateFormats::listDate(QDate(2025, 1, 6), c.language));
        EXPECT_EQ(shown.preview, c.noContent);
    }
    // Proves that the dates differ between languages. If they were alike, the date checks above
    // would pass for a list that ignores the language.
    EXPECT_NE(DateFormats::listDate(QDate(2025, 1, 6), "ja"),
              DateFormats::listDate(QDate(2025, 1, 6), "en"));

    state->setSearchQuery("nothing like it");
    // Changed while the search may still be running, so the note has to appear in the new language
    // when the results arrive.
    setLanguage(*state, "ja");
    awaitSearch();
    EXPECT_TRUE(showsEmptyState());
    EXPECT_EQ(label("emptyTitle"), "エントリーがありません");
    EXPECT_EQ(label("emptyHint"), "最初の日記を書いてみましょう！");
}

// The shell changes the application font with the display language (the Han face).
TEST_F(EntryListTest, cardsFollowTheApplicationFont) {
    store(QDate(2025, 1, 1), "Wide Title");
    open();
    // Puts the application's font back when the test ends, also when an ASSERT ends it early,
    // because the other tests share the same application.
    struct Restore {
        QFont font = QApplication::font();
        ~Restore() { QApplication::setFont(font); }
    } restore;
    // Measures the title as the card should draw it, with the delegate's own size and weight, so
    // the family alone makes the difference.
    auto titleWidthIn = [](const QString &family) {
        QFont font;
        font.setFamilies({family});
        const QFont bold = Theme::pixelFont(font, EntryCardDelegate::kTextPx, QFont::DemiBold);
        return QFontMetrics(bold).horizontalAdvance("Wide Title");
    };
    // Without different widths in the two fonts the final check could not tell the new font from
    // the old, so the test stops here.
    ASSERT_NE(titleWidthIn("DejaVu Serif"), titleWidthIn(QApplication::font().family()));

    QFont serif = QApplication::font();
    serif.setFamilies({"DejaVu Serif"});
    QApplication::setFont(serif);
    settle();
    // The title is short enough to take its own width instead of its share, so the two numbers can
    // be equal.
    EXPECT_EQ(layout(0).title.width(), titleWidthIn("DejaVu Serif"));
    EXPECT_EQ(findNamed<QLabel>(list, "emptyTitle")->font().family(), "DejaVu Serif");
}

TEST_F(EntryListTest, cardsTakeTheThemesCardColour) {
    store(QDate(2025, 1, 1), "title");
    open();
    // Returns to light at the end, so the change is tested in both directions.
    for (const bool dark : {false, true, false}) {
        state->updateSettings(state->settings().copyWith({.isDarkTheme = dark}));
        settle();
        QImage image(view()->viewport()->size(), QImage::Format_ARGB32);
        // The page colour goes in first, so a card that was not painted would show up as the wrong
        // colour.
        image.fill(Theme::colors(dark).pageBackground);
        view()->viewport()->render(&image);
        // Inside the card's padding, left of the date: only the card is painted there.
        const QRect card = layout(0).card;
        const QPoint inside(card.left() + EntryCardDelegate::kPaddingX / 2, card.center().y());
        EXPECT_EQ(QColor(image.pixel(inside)), Theme::colors(dark).card) << dark;
    }
}

} // namespace

// While a query's scan has not given its results, an empty list says the search runs, in the
// display language; only the results decide that nothing was found.
TEST_F(EntryListTest, emptyWhileSearching_saysSearchingUntilTheResultsCome) {
    store(QDate(2025, 1, 3), "Groceries");
    open();
    // Both widgets are fetched once and kept, since a language change alters the label's text and
    // not the label.
    auto *title = findNamed<QLabel>(list, "emptyTitle");
    auto *note = findNamed<QWidget>(list, "emptyState");
    QThreadPool *pool = QThreadPool::globalInstance();
    for (const char *language : {"en", "ko", "ja", "zh"}) {
        SCOPED_TRACE(language);
        state->updateSettings(state->settings().copyWith({.languageCode = QString(language)}));
        const AppLocalizations &l10n = AppLocalizations::forLanguage(language);

        // Every worker is held, so the scan waits in the queue for as long as the test looks.
        QSemaphore started, gate;
        const int workers = pool->maxThreadCount();
        for (int i = 0; i < workers; ++i)
            pool->start([&started, &gate] {
                started.release();
                gate.acquire();
            });
        // Waits until all workers are really held. With 8 workers it takes 8 releases; going on
        // earlier could leave one free to run the scan.
        started.acquire(workers);
        // The language is part of the query, so each pass asks something new, and neither form
        // matches "Groceries".
        state->setSearchQuery(QStringLiteral("nowhere %1").arg(language));
        // settle() waits for the list's refresh and not for the scan; awaitSearch() here would
        // wait for a scan that cannot start.
        settle();
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(title->text(), l10n.searching());

        // The workers have to be freed before the wait, as the scan needs one of them to run.
        gate.release(workers);
        awaitSearch();
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(title->text(), l10n.noEntriesFound());
        // Ends the search, so the next language starts from the full list again.
        state->clearSearch();
        settle();
    }
}
