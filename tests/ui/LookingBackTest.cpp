/*
 * Runs the main screen over a small diary and checks the ways to look back at it: the panel of
 * earlier years, the year view and printing. Tests write their days through the state first, then
 * call open(), which goes back to "now" and builds the screen on that same state. Later writes,
 * deletes and locks also go through the state, and the screen has to follow them. A separate test
 * measures the year view's colours in both themes and needs no diary.
 */
#include "app/Theme.h"
#include "screens/MainScreen.h"
#include "state/AppState.h"
#include "support/DiaryFixture.h"
#include "support/ImageEditor.h"
#include "support/WidgetTest.h"
#include "ui/FakeDesktop.h"
#include "widgets/calendar/CalendarWidget.h"
#include "widgets/calendar/YearDialog.h"
#include "widgets/calendar/YearView.h"
#include "widgets/editor/EditorWidget.h"
#include "widgets/editor/RichTextEdit.h"
#include "widgets/review/OnThisDayPanel.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <cmath>

namespace {

// The main screen of a diary written on a few days around "now", 2025-01-06.
class MainScreenLookingBack : public DiaryFixture {
protected:
    void SetUp() override {
        DiaryFixture::SetUp();
        state = setUpDiary();
    }
    void TearDown() override {
        // The screen holds a reference to the state, so it has to go first, and both go before the
        // fixture beneath them is taken down.
        screen.reset();
        state.reset();
        DiaryFixture::TearDown();
    }

    // The text is pasted into the JSON unescaped, so it must hold no quotes or backslashes. A
    // failed assertion here ends only this helper, and the test goes on.
    void writeDay(const QDate &d, const QString &title, const QString &text) {
        write(*state, d.startOfDay(), title, QStringLiteral(R"([{"insert":"%1\n"}])").arg(text));
        ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    }
    void openDay(const QDate &d) {
        state->loadEntryForDate(d.startOfDay());
        QCoreApplication::processEvents();
    }
    MainScreen &open() {
        // The days written before may have left another day open, so today is loaded before the
        // screen first reads the state.
        state->loadEntryForDate(now);
        screen = std::make_unique<MainScreen>(*state, desktop);
        screen->resize(1100, 800);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        // The tests touch the widgets right after this, so the first frame has to be done.
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->firstFrameDone(); }));
        return *screen;
    }
    // Waits for a pending refresh before reading the rows, since they would otherwise still show
    // the previous day. Each row becomes its year, a space and the title, so an untitled entry
    // reads "2022 " with the space at the end.
    QStringList shownYears() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->onThisDay()->isRefreshPending(); }));
        QStringList years;
        for (OnThisDayRow *row : screen->onThisDay()->rows())
            years << QString::number(row->entry().day().year()) + " " + row->entry().title();
        return years;
    }
    YearDialog *openYearView() {
        QTest::mouseClick(findNamed<QToolButton>(screen->calendar(), "yearViewButton"),
                          Qt::LeftButton);
        YearDialog *dialog = screen->yearDialog();
        EXPECT_NE(dialog, nullptr);
        // The expectation above doesn't stop the helper, so a null dialog has to be kept from the
        // wait.
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    }
    // Polls until the screen no longer reports a dialog, and returns false if it is still there
    // when the wait runs out.
    bool yearViewClosed() {
        return QTest::qWaitFor([&] { return !screen->yearDialog(); });
    }

    FakeDesktop desktop;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainScreen> screen;
};

// WCAG's contrast ratio of two opaque colours.
double contrast(const QColor &a, const QColor &b) {
    const auto luminance = [](const QColor &c) {
        // Undoes the sRGB curve, because the weights below apply to linear light.
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The panel under the calendar lists the open day's date in earlier years, newest first, hides
// when there is none, opens an entry's day on a click, and is read again from the state after
// every save and delete and after a lock.
TEST_F(MainScreenLookingBack, onThisDayFollowsTheOpenDayAndTheDiary) {
    writeDay(QDate(2024, 1, 6), "last year", "sea");
    writeDay(QDate(2022, 1, 6), "", "three years ago");
    // One day off the date in an earlier year, so it must not be listed.
    writeDay(QDate(2024, 1, 7), "the day after", "x");
    open();
    OnThisDayPanel *panel = screen->onThisDay();
    EXPECT_EQ(shownYears(), (QStringList{"2024 last year", "2022 "}));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(findNamed<QLabel>(panel, "onThisDayTitle")->text(), "On this day");

    QTest::mouseClick(panel->rows().at(1), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->selectedDate().date() == QDate(2022, 1, 6); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->editor()->textEdit()->toPlainText(), "three years ago");
    // The panel counts back from the open day and not from today: seen from 2022, the entry of
    // 2024 is no earlier year.
    EXPECT_TRUE(shownYears().isEmpty());
    EXPECT_FALSE(panel->isVisible()) << "nothing earlier than 2022";

    // Written while the screen is up, so the panel can list 2023 only if it reads the diary again.
    writeDay(QDate(2023, 1, 6), "added", "y");
    openDay(QDate(2025, 1, 6));
    EXPECT_EQ(shownYears(), (QStringList{"2024 last year", "2023 added", "2022 "}));

    openDay(QDate(2024, 1, 6));
    ASSERT_TRUE(state->deleteCurrentEntry());
    openDay(QDate(2025, 1, 6));
    EXPECT_EQ(shownYears(), (QStringList{"2023 added", "2022 "}));

    state->lockApp();
    // Has to come before shownYears(), which waits for a refresh and would hide that one was
    // pending.
    EXPECT_FALSE(panel->isRefreshPending()) << "a lock waits for nothing to empty the rows";
    EXPECT_TRUE(shownYears().isEmpty());
    EXPECT_FALSE(panel->isVisible());
    // Searches the child widgets instead of rows(), to reach row widgets that are kept hidden for
    // reuse.
    for (OnThisDayRow *row : panel->findChildren<OnThisDayRow *>())
        EXPECT_FALSE(row->entry().id()) << "a hidden row keeps nothing of the diary";
}

// The year view from the calendar's header: squares shaded by what was written, the streaks,
// and a day opened by the keyboard or a click; Escape and a lock close it.
TEST_F(MainScreenLookingBack, yearViewShowsTheYearAndOpensADay) {
    // With the 3rd added below, January has five entries and a gap on the 4th.
    for (const int d : {1, 2, 5, 6})
        writeDay(QDate(2025, 1, d), "", "a few words");
    // 700 characters bring the 3rd to level 3, while the few words of the other days give level 1.
    writeDay(QDate(2025, 1, 3), "", QString(700, QLatin1Char('w')));
    // Joins the first three days of January to a run of four, which shows that a streak carries on
    // across the turn of the year.
    writeDay(QDate(2024, 12, 31), "", "the year before");
    open();

    YearDialog *dialog = openYearView();
    ASSERT_NE(dialog, nullptr);
    YearView *view = dialog->view();
    EXPECT_EQ(dialog->year(), 2025);
    EXPECT_EQ(view->currentDay(), QDate(2025, 1, 6)) << "starts on the open day";
    EXPECT_EQ(view->levelOf(QDate(2025, 1, 2)), 1);
    EXPECT_EQ(view->levelOf(QDate(2025, 1, 3)), 3);
    EXPECT_EQ(view->levelOf(QDate(2025, 1, 4)), 0);
    EXPECT_EQ(view->year().entriesPerMonth[0], 5);
    // The 5th and 6th make the current streak of 2; the longest is 31 December to 3 January.
    EXPECT_EQ(findNamed<QLabel>(dialog, "currentStreak")->text(), "Current streak: 2 days");
    EXPECT_EQ(findNamed<QLabel>(dialog, "longestStreak")->text(), "Longest streak: 4 days");
    // "a few words" has 11 characters, but the spaces are not counted: 1 + 3 + 5 = 9.
    EXPECT_EQ(view->accessibleDescription(), "January 6, 2025: 9 characters");

    QApplication::setActiveWindow(dialog);
    EXPECT_EQ(QApplication::focusWidget(), view) << "the keyboard is in the year";
    // Each Left goes back a day, from the 6th to the 3rd. Down and Up then cancel each other out.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->currentDay(), QDate(2025, 1, 3));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(yearViewClosed());
    EXPECT_EQ(state->selectedDate().date(), QDate(2025, 1, 3));

    dialog = openYearView();
    QTest::keyClick(dialog->view(), Qt::Key_Escape);
    ASSERT_TRUE(yearViewClosed());
    // Escape closes the view without opening a day, so the 3rd stays selected.
    EXPECT_EQ(state->selectedDate().date(), QDate(2025, 1, 3));

    dialog = openYearView();
    QTest::mouseClick(findNamed<QToolButton>(dialog, "previousYearButton"), Qt::LeftButton);
    EXPECT_EQ(dialog->view()->levelOf(QDate(2024, 12, 31)), 1);
    // The earlier pointer belonged to the first dialog, which is gone, so the view is fetched
    // again.
    view = dialog->view();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->squareRect(QDate(2024, 12, 31)).center());
    ASSERT_TRUE(yearViewClosed());
    EXPECT_EQ(state->selectedDate().date(), QDate(2024, 12, 31));

    openYearView();
    // Locks with the year view still open: the dialog has to close without any input.
    state->lockApp();
    EXPECT_TRUE(yearViewClosed()) << "nothing of the diary stays on screen once locked";
}

// Every square that stands for a day keeps 3:1 against the page, in both themes.
TEST(YearViewLook, squaresKeepTheirContrastInBothThemes) {
    for (const bool dark : {false, true}) {
        const QColor page = Theme::colors(dark).pageBackground;
        const YearView::Look look = YearView::themedLook(dark);
        // Days without an entry are told from the page by their outline, so the outline is what
        // gets measured for them.
        EXPECT_GE(contrast(look.emptyOutline, page), 3.0) << dark;
        for (const QColor &level : look.levels)
            EXPECT_GE(contrast(level, page), 3.0) << dark << " " << level.name().toStdString();
    }
}

// Ctrl+P prints the open entry: the document handed to the printer has the date heading, the
// title, the text and the picture the editor shows; a web picture that is not allowed to load
// is left out rather than fetched.
TEST_F(MainScreenLookingBack, controlPPrintsTheOpenEntryWithItsPictures) {
    const QString picture = dataUri(filledImage(40, 20, Qt::darkCyan));
    // The first line fills positions 0 to 15 and its line break is 16, so the data picture is at
    // 17 and the web picture at 18.
    write(*state, now, "Seaside",
          QStringLiteral(R"([{"insert":"A day at the sea\n"},{"insert":{"image":"%1"}},)"
                         R"({"insert":{"image":"https://example.invalid/far.png"}},)"
                         R"({"insert":"\n"}])")
              .arg(picture));
    state->saveCurrentEntry();
    open();
    RichTextEdit *text = screen->editor()->textEdit();
    text->viewport()->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // There may be no view at that position yet, so a null one counts as not ready.
        const auto view = screen->editor()->images()->object()->viewAt(17);
        return view && view->state() == ImageEmbedView::State::Ready;
    }));

    std::shared_ptr<QTextDocument> printed;
    QString job;
    // Takes the place of real printing: it keeps the document and the job name for the checks
    // below. Sharing ownership keeps the document alive after the callback returns.
    screen->editor()->setPrinter(
        [&](QWidget *, std::shared_ptr<QTextDocument> document, const QString &name) {
            printed = std::move(document);
            job = name;
        });
    text->setFocus();
    QTest::keyClick(text, Qt::Key_P, Qt::ControlModifier);
    // Checked without waiting, so the printer has to be called while the key press is being
    // handled.
    ASSERT_TRUE(printed);
    EXPECT_EQ(job, "Monday, January 6, 2025");
    EXPECT_EQ(printed->begin().text(), "Monday, January 6, 2025");
    EXPECT_EQ(printed->begin().next().text(), "Seaside");
    EXPECT_TRUE(printed->toPlainText().contains("A day at the sea"));

    QList<QTextImageFormat> images;
    // QTextDocument keeps an inline picture as a fragment with an image format, so the pictures
    // are found by walking the fragments of each block.
    for (QTextBlock b = printed->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images << it.fragment().charFormat().toImageFormat();
    ASSERT_EQ(images.size(), 1) << "the web picture is left out";
    // The format carries only a name. The pixels have to be in the document's own resources under
    // that name, or the printed page would lack the picture.
    const QImage resource =
        printed->resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
    EXPECT_EQ(resource.size(), QSize(40, 20));
    EXPECT_EQ(images[0].width(), 40);
    // A picture takes up one replacement character, so a count of 1 shows that the web picture
    // left no empty placeholder behind.
    EXPECT_EQ(printed->toPlainText().count(QChar::ObjectReplacementCharacter), 1);
}
