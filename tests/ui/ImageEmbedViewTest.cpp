/*
 * Checks how picture embeds in a text editor are loaded, sized, drawn and held back. A test
 * appends references through ImageEditor and keeps the returned document positions, lets loads
 * finish with settle(), then reads the state with viewAt() and the laid-out size with rectAt().
 * Positions count characters, so they hold while text is added behind them but shift when
 * something before them is deleted. Pictures come from data URIs, from files under TestEnv::root()
 * or from a local TestServer, so no outside network is needed.
 */
#include "l10n/AppLocalizations.h"
#include "support/ImageEditor.h"
#include "support/TestEnv.h"
#include "support/TestServer.h"
#include "widgets/editor/ImageTexts.h"
#include "widgets/editor/RemotePicturesBar.h"

#include <QDir>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

namespace {

// toSize() rounds to whole pixels, so a height of 125.2 compares as 125.
QSize laidOut(ImageEditor &editor, int position) {
    return editor.object()->rectAt(position).size().toSize();
}

} // namespace

// The same picture is laid out with different size suffixes, first while loading and then when its
// real proportions are known.
TEST(ImageEmbedView, displaySizeFollowsTheReferenceOnceLoaded) {
    const QString uri = dataUri(filledImage(800, 400));
    struct Case {
        QString suffix;
        QSize expected;
    };
    // The picture is 2:1, and that ratio wins over the suffix: w=400 gives a height of 200, not
    // the 300 asked for. A width of 3000 is first cut to the 1000 of the text, which makes the
    // height 500.
    const std::vector<Case> cases = {
        {"", {800, 400}},                // no suffix: the natural size
        {"|w=400|h=300", {400, 200}},    // the height follows the width
        {"|w=300", {800, 400}},          // a width alone is no size at all
        {"|w=abc|h=100", {200, 100}},    // only a height: the width follows it
        {"|w=250.4|h=1", {250, 125}},    // fractions as they are
        {"|w=0|h=0", {800, 400}},        // a size that cannot be drawn counts as none
        {"|w=3000|h=1500", {1000, 500}}, // never wider than the text
    };
    ImageEditor editor({1100, 700});
    editor.edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The document margin is taken off on both sides, so it is added twice to leave 1000 pixels
    // for the text, with one to spare. A margin of 4 gives 1009.
    editor.edit.setLineWrapColumnOrWidth(1000 + 2 * editor.document()->documentMargin() + 1);
    std::vector<int> positions;
    for (const Case &c : cases) {
        positions.push_back(editor.appendImage(uri + c.suffix));
        editor.appendText("\n");
    }
    // Must run before settle(). While loading, even an embed with a size suffix has the 300 × 200
    // box.
    for (int position : positions)
        EXPECT_EQ(laidOut(editor, position), QSize(300, 200)) << "the loading box comes first";
    editor.settle();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(laidOut(editor, positions[i]), cases[i].expected)
            << cases[i].suffix.toStdString();
}

// A load changes the layout long after the insertion. If that counted as an edit, merely opening
// an entry would mark it as changed or add an undo step.
TEST(ImageEmbedView, aFinishedLoadIsNoEdit) {
    ImageEditor editor;
    editor.appendText("before ");
    const int position = editor.appendImage(dataUri(filledImage(120, 60)));
    // Painting once with the loading box comes before the figures are taken, so they describe a
    // document already shown.
    editor.edit.viewport()->repaint();
    const int revision = editor.document()->revision();
    const int undoSteps = editor.document()->availableUndoSteps();
    const bool modified = editor.document()->isModified();
    // The spies start after the insertion, whose own signals would otherwise be counted.
    QSignalSpy changed(editor.document(), &QTextDocument::contentsChanged);
    QSignalSpy textChanged(&editor.edit, &QTextEdit::textChanged);

    editor.settle();

    // Proves that the load did finish; without it the checks below would also pass if nothing had
    // happened.
    EXPECT_EQ(laidOut(editor, position), QSize(120, 60));
    EXPECT_EQ(editor.document()->revision(), revision);
    EXPECT_EQ(editor.document()->availableUndoSteps(), undoSteps);
    EXPECT_EQ(editor.document()->isModified(), modified);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(textChanged.count(), 0);
}

TEST(ImageEmbedView, aPictureThatCannotBeLoadedShowsABoxWithItsReason) {
    // The file exists and has a picture's name, so only its content can give it away.
    const QString notAnImage = TestEnv::root() + "/notes.png";
    QFile file(notAnImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("these are words, not pixels");
    file.close();
    struct Case {
        QString reference;
        QSize box;
        ImageTexts::Id reason;
    };
    // A failed embed keeps the size asked for, 120 × 90, as there is no picture whose ratio could
    // correct it. Data that cannot be read as base64 is told apart from data that can but holds no
    // picture.
    const std::vector<Case> cases = {
        {TestEnv::root() + "/missing.png", {300, 200}, ImageTexts::Id::FileNotFound},
        {TestEnv::root() + "/missing.png|w=120|h=90", {120, 90}, ImageTexts::Id::FileNotFound},
        {notAnImage, {300, 200}, ImageTexts::Id::NotAnImage},
        {"data:image/png;base64,@@@", {300, 200}, ImageTexts::Id::InvalidData},
        {"data:image/png;base64", {300, 200}, ImageTexts::Id::InvalidData},
        {"data:image/png;base64,aGVsbG8=", {300, 200}, ImageTexts::Id::NotAnImage},
    };
    ImageEditor editor;
    std::vector<int> positions;
    std::vector<QString> values;
    for (const Case &c : cases) {
        positions.push_back(editor.appendImage(c.reference));
        // Taken before the load, to show later that a failure does not rewrite the reference.
        values.push_back(editor.valueAt(positions.back()));
        editor.appendText("\n");
    }
    editor.settle();
    const auto &l10n = AppLocalizations::forLanguage("en");
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].reference.toStdString());
        const int position = positions[i];
        EXPECT_EQ(editor.object()->viewAt(position)->state(), ImageEmbedView::State::Failed);
        EXPECT_EQ(laidOut(editor, position), cases[i].box);
        EXPECT_EQ(editor.valueAt(position), values[i]) << "the embed stays as it was";

        QTextCursor c(editor.document());
        c.setPosition(position);
        editor.edit.setTextCursor(c);
        // Scrolling moves the embed within the viewport, so its centre is asked for only
        // afterwards.
        editor.edit.ensureCursorVisible();
        const QPoint at = editor.centreOf(position);
        // Sent directly, so the test need not wait for the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, editor.edit.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(editor.edit.viewport(), &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_TRUE(QToolTip::text().contains(ImageTexts::text(l10n, cases[i].reason)))
            << QToolTip::text().toStdString();
        QToolTip::hideText();
    }
}

TEST(ImageEmbedView, drawsThePictureWithItsBadgeAndAHandOverIt) {
    ImageEditor editor;
    editor.appendText("x");
    const int position = editor.appendImage(dataUri(filledImage(240, 120, QColor(0, 160, 0))));
    editor.settle();
    const QRect rect = editor.object()->rectAt(position).toRect();
    const QImage shot = editor.edit.viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    // The grabbed image is in device pixels, so on a scaled display each point is multiplied by
    // the ratio.
    auto pixel = [&](QPoint p) { return shot.pixelColor((QPointF(p) * ratio).toPoint()); };

    EXPECT_EQ(pixel(rect.topLeft() + QPoint(20, 20)), QColor(0, 160, 0));
    // The badge darkens the picture near its bottom right corner and holds a white mark.
    const QColor badge = pixel(rect.bottomRight() - QPoint(10, 10));
    EXPECT_LT(badge.green(), 100);
    bool whiteMark = false;
    // The mark may sit anywhere from 8 to 35 pixels in from the corner. The picture's own green
    // has a lightness of 80, so a value above 200 cannot come from it.
    for (int dx = 8; dx < 36; ++dx)
        for (int dy = 8; dy < 36; ++dy)
            whiteMark |= pixel(rect.bottomRight() - QPoint(dx, dy)).lightness() > 200;
    EXPECT_TRUE(whiteMark);

    QTest::mouseMove(editor.edit.viewport(), editor.centreOf(position));
    EXPECT_EQ(editor.edit.viewport()->cursor().shape(), Qt::PointingHandCursor);
    // Right of and below the picture, where the cursor must turn back into the text one.
    QTest::mouseMove(editor.edit.viewport(), QPoint(rect.right() + 200, rect.bottom() + 100));
    EXPECT_EQ(editor.edit.viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST(ImageEmbedView, otherKindsGetANamedBoxAndNoPictureView) {
    ImageEditor editor;
    QTextCursor cursor(editor.document());
    EmbedDocument::insert(cursor, "video", "\"https://example.org/v.mp4\"");
    editor.edit.viewport()->repaint();
    // Only picture embeds have a view, so callers of viewAt() must expect null for other kinds.
    EXPECT_EQ(editor.object()->viewAt(0), nullptr);
    const QSizeF size = editor.object()->rectAt(0).size();
    EXPECT_GE(size.width(), 120);
    EXPECT_GE(size.height(), 36);
}

TEST(ImageEmbedView, embedsOfOneSourceShareTheDecodedPicture) {
    ImageEditor editor;
    const QString uri = dataUri(filledImage(64, 32));
    const int first = editor.appendImage(uri);
    editor.settle();
    // A second embed of the same picture, at another size, is drawn at once from the cache.
    const int second = editor.appendImage(uri + "|w=32|h=16");
    // Only a repaint and no settle(): Ready at this point means that the picture was not loaded
    // again. The size suffix is therefore no part of what identifies a source.
    editor.edit.viewport()->repaint();
    EXPECT_EQ(editor.object()->viewAt(second)->state(), ImageEmbedView::State::Ready);
    EXPECT_EQ(laidOut(editor, second), QSize(32, 16));
    EXPECT_EQ(laidOut(editor, first), QSize(64, 32));
}

// A picture on the web is not fetched until the person allows it: its place shows a box of
// the size the entry asked for, naming the host, and the bar above the text offers to load it.
TEST(ImageEmbedView, aRemotePictureWaitsForConsentBeforeAnyRequest) {
    TestServer server;
    const QByteArray png = pngBytes(filledImage(90, 30));
    // The handler refers to png rather than copying it, so png has to outlive the requests.
    server.on("/p.png", [&](QTcpSocket *s) { TestServer::reply(s, "200 OK", png); });
    ImageEditor editor;
    const int sized = editor.appendImage(server.url("/p.png") + "|w=120|h=80");
    editor.appendText("\n");
    const int plain = editor.appendImage(server.url("/p.png"));
    editor.settle();

    for (const int position : {sized, plain})
        EXPECT_EQ(editor.object()->viewAt(position)->state(), ImageEmbedView::State::Remote);
    // Before loading, the size asked for is used as it stands, since the ratio is unknown. Once
    // the 90 × 30 picture is there, its 3:1 ratio turns 120 × 80 into 120 × 40.
    EXPECT_EQ(laidOut(editor, sized), QSize(120, 80));
    EXPECT_EQ(laidOut(editor, plain), QSize(300, 200));
    // Two embeds from one host list it once.
    EXPECT_EQ(editor.object()->heldBackHosts(), QStringList{"127.0.0.1"});
    auto *bar = editor.embeds->remoteBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->button()->text(), "Load pictures from 127.0.0.1");
    EXPECT_TRUE(bar->button()->focusPolicy() & Qt::TabFocus) << "reachable by the keyboard";
    // The placeholder says where the picture is, and draws no picture.
    const QImage shot = editor.edit.viewport()->grab().toImage();
    const QRect box = editor.object()->rectAt(plain).toRect();
    EXPECT_NE(shot.pixelColor(box.center()), QColor(Qt::red));
    // Checked after settle() and the wait for the bar, which gave a premature request time to
    // arrive.
    EXPECT_EQ(server.requests.size(), 0);

    // Space on the focused button is the consent; one request serves both embeds.
    bar->button()->setFocus();
    QTest::keyClick(bar->button(), Qt::Key_Space);
    editor.settle();
    // The reply comes over a socket, so the state is polled instead of being expected right after
    // settle().
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor.object()->viewAt(plain)->state() == ImageEmbedView::State::Ready; }));
    EXPECT_EQ(editor.object()->viewAt(sized)->state(), ImageEmbedView::State::Ready);
    EXPECT_EQ(laidOut(editor, plain), QSize(90, 30));
    EXPECT_EQ(laidOut(editor, sized), QSize(120, 40));
    EXPECT_EQ(server.count("/p.png"), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }));
}

// Twenty pictures small on disk but 12.5 MB each when decoded fill the 256 MB an entry may hold;
// the twenty-first shows a placeholder saying so, and shows itself once another one leaves.
TEST(ImageEmbedView, picturesBeyondTheEntrysMemoryShowAPlaceholder) {
    const QSize size(2560, 1280); // 2560 × 1280 × 4 bytes: 20 fit into 256 MB, 21 do not
    // Each picture costs 13,107,200 bytes, so 20 take 262,144,000 of the 268,435,456 allowed and
    // 21 would need 275,251,200. If the limit or the cost changes, these two lines fail first.
    ASSERT_LE(20 * ImageLoader::Budget::costOf(size), ImageLoader::Budget::kEntryLimit);
    ASSERT_GT(21 * ImageLoader::Budget::costOf(size), ImageLoader::Budget::kEntryLimit);
    const QString first = TestEnv::root() + "/big-0.png";
    ASSERT_TRUE(filledImage(size.width(), size.height(), Qt::darkGreen).save(first));
    ImageEditor editor;
    std::vector<int> positions;
    for (int i = 0; i < 21; ++i) {
        const QString path = TestEnv::root() + QStringLiteral("/big-%1.png").arg(i);
        // Separate paths keep the embeds from sharing one decoded picture. The first file is
        // already there, and QFile::copy() does not overwrite.
        ASSERT_TRUE(i == 0 || QFile::copy(first, path));
        // The small display size does not help: the budget counts the decoded picture.
        positions.push_back(editor.appendImage(path + "|w=200|h=100"));
        editor.appendText("\n");
    }
    editor.settle();
    auto count = [&](ImageEmbedView::State state) {
        return std::count_if(positions.begin(), positions.end(), [&](int position) {
            return editor.object()->viewAt(position)->state() == state;
        });
    };
    EXPECT_EQ(count(ImageEmbedView::State::Ready), 20);
    // Fatal on failure, because the search below dereferences its result and needs a hit. Which
    // embed is held back is left open.
    ASSERT_EQ(count(ImageEmbedView::State::OverLimit), 1);
    EXPECT_LE(editor.object()->budget()->used(), ImageLoader::Budget::kEntryLimit);
    const int heldBack = *std::find_if(positions.begin(), positions.end(), [&](int position) {
        return editor.object()->viewAt(position)->state() == ImageEmbedView::State::OverLimit;
    });
    EXPECT_EQ(laidOut(editor, heldBack), QSize(200, 100));

    // Another picture leaves the entry: its memory goes to the one held back.
    const int removed = positions[heldBack == positions[0] ? 1 : 0];
    QTextCursor cursor(editor.document());
    cursor.setPosition(removed);
    cursor.deleteChar();
    // An embed is one character, so whatever stood behind the deleted one moves down by one: 40
    // becomes 39.
    const int moved = heldBack > removed ? heldBack - 1 : heldBack;
    // Repainting at each poll gives the held-back embed the chance to load; the long limit leaves
    // time to decode a large picture.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            editor.edit.viewport()->repaint();
            return editor.object()->viewAt(moved)->state() == ImageEmbedView::State::Ready;
        },
        15000));
}
