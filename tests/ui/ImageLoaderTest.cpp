#include "platform/ImageLoader.h"
#include "platform/DelayClock.h"
#include "support/ImageEditor.h"
#include "support/TestEnv.h"
#include "support/TestServer.h"

#include <QFile>
#include <QThreadPool>

using Failure = ImageLoader::Failure;

namespace {

// Loads one source and waits for the answer.
ImageLoader::Result loadNow(ImageLoader &loader, const QString &source,
                            ImageLoader::BudgetPtr budget = {}) {
    std::optional<ImageLoader::Result> result;
    QObject context;
    loader.load(
        source, &context, [&](const ImageLoader::Result &r) { result = r; }, budget);
    EXPECT_FALSE(result.has_value()) << "answers never arrive inside load()";
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    return result.value_or(ImageLoader::Result{});
}

ImageLoader::Fetched fetchNow(ImageLoader &loader, const QString &link) {
    std::optional<ImageLoader::Fetched> result;
    QObject context;
    loader.fetch(link, &context, [&](const ImageLoader::Fetched &f) { result = f; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    return result.value_or(ImageLoader::Fetched{});
}

// The header of a 24-bit BMP of the given size, without a single pixel after it: a reader
// learns the size from it, and a decode of it fails.
QByteArray bmpHeaderOnly(int width, int height) {
    QByteArray bytes;
    auto put = [&](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(char((value >> (8 * i)) & 0xff));
    };
    const quint32 pixels = quint32(width) * 3 * quint32(height);
    bytes.append("BM");
    put(54 + pixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    return bytes;
}

} // namespace

TEST(ImageLoader, decodesDataUrisAndFilesAndNamesWhatFailed) {
    const QImage picture = filledImage(37, 21);
    const QString file = TestEnv::root() + "/p.png";
    ASSERT_TRUE(picture.save(file));
    const QString text = TestEnv::root() + "/p.txt.png";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();

    struct Case {
        QString source;
        Failure failure;
    };
    const std::vector<Case> cases = {
        {dataUri(picture), Failure::None},
        {dataUri(picture) + ",trailing", Failure::None}, // the Base64 runs to the next comma
        {file, Failure::None},
        {TestEnv::root() + "/missing.png", Failure::FileNotFound},
        {TestEnv::root(), Failure::FileUnreadable},
        {text, Failure::NotAnImage},
        {"data:image/png;base64", Failure::InvalidDataUri},
        {"data:image/png;base64,QUJD!", Failure::InvalidDataUri},
        {"data:image/png;base64,QUJD", Failure::NotAnImage},
        {"", Failure::FileNotFound},
    };
    ImageLoader loader;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.left(60).toStdString());
        const ImageLoader::Result result = loadNow(loader, c.source);
        EXPECT_EQ(result.failure, c.failure);
        if (c.failure == Failure::None)
            EXPECT_EQ(result.image.size(), QSize(37, 21));
        else
            EXPECT_TRUE(result.image.isNull());
    }
}

TEST(ImageLoader, cachesBySourceWithinItsBudget) {
    ImageLoader loader;
    const QString a = dataUri(filledImage(100, 100));
    const QString b = dataUri(filledImage(100, 100, Qt::blue));
    EXPECT_TRUE(loader.cached(a).isNull());
    loadNow(loader, a);
    EXPECT_FALSE(loader.cached(a).isNull());

    // Room for one picture only: the least recently used one leaves.
    const qint64 budget = loader.cachedBytes() + 100;
    loader.setCacheBudget(budget);
    loadNow(loader, b);
    EXPECT_TRUE(loader.cached(a).isNull());
    EXPECT_FALSE(loader.cached(b).isNull());
    EXPECT_LE(loader.cachedBytes(), budget);

    // Two requests for one source while it loads share one decode and both get it.
    ImageLoader fresh;
    int answers = 0;
    QObject context;
    for (int i = 0; i < 2; ++i)
        fresh.load(a, &context, [&](const ImageLoader::Result &r) { answers += r.ok() ? 1 : 0; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers == 2; }));
}

TEST(ImageLoader, anAnswerForAGoneContextIsDropped) {
    ImageLoader loader;
    const QString source = dataUri(filledImage(8, 8));
    bool called = false;
    {
        QObject context;
        loader.load(source, &context, [&](const auto &) { called = true; });
    }
    // A later request for the same source is answered with (or after) the first one's decode.
    QObject live;
    bool answered = false;
    loader.load(source, &live, [&](const auto &) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(ImageLoader, downloadsOverHttpWithinItsLimits) {
    TestServer server;
    const QByteArray png = pngBytes(filledImage(50, 40));
    server.on("/ok.png", [&](QTcpSocket *s) {
        TestServer::reply(s, "200 OK", png, "Set-Cookie: session=secret\r\n");
    });
    server.on("/again.png", [&](QTcpSocket *s) { TestServer::reply(s, "200 OK", png); });
    server.on("/text", [](QTcpSocket *s) { TestServer::reply(s, "200 OK", "hello"); });
    server.on("/announced-big", [](QTcpSocket *s) {
        s->write("HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\n\r\n");
    });
    server.on("/streamed-big", [](QTcpSocket *s) {
        s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        s->write(QByteArray(300 * 1024, 'x'));
    });
    server.on("/hang", [](QTcpSocket *) {});
    server.on("/to-file", [](QTcpSocket *s) {
        TestServer::reply(s, "302 Found", "", "Location: file:///etc/hostname\r\n");
    });
    server.on("/to-ok", [&](QTcpSocket *s) {
        TestServer::reply(s, "302 Found", "",
                          "Location: " + server.url("/again.png").toLatin1() + "\r\n");
    });
    // Another name of this very machine is another host all the same.
    server.on("/to-other-host", [&](QTcpSocket *s) {
        const QByteArray elsewhere =
            "http://localhost:" + QByteArray::number(server.port()) + "/elsewhere.png";
        TestServer::reply(s, "302 Found", "", "Location: " + elsewhere + "\r\n");
    });
    server.on("/elsewhere.png", [&](QTcpSocket *s) { TestServer::reply(s, "200 OK", png); });

    // The timeout runs on a clock of the test's own: an answer that is merely slow on a busy
    // machine never times out, and the hanging one times out exactly when the clock says so.
    ManualDelayClock clock;
    ImageLoader loader;
    loader.setMaxDownloadBytes(200 * 1024);
    struct Case {
        QString path;
        Failure failure;
        QString detail;
    };
    const QString host = QStringLiteral("http://127.0.0.1");
    const std::vector<Case> cases = {
        {"/ok.png", Failure::None, ""},
        {"/to-ok", Failure::None, ""},
        {"/missing.png", Failure::HttpStatus, host + " 404"},
        {"/text", Failure::NotAnImage, ""},
        {"/announced-big", Failure::TooLarge, host},
        {"/streamed-big", Failure::TooLarge, host},
        {"/to-file", Failure::RedirectRejected, host},
        {"/to-other-host", Failure::RedirectRejected, host},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ImageLoader::Result result = loadNow(loader, server.url(c.path) + "?private=1");
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.detail, c.detail) << "only the scheme and host leave the loader";
        if (c.failure == Failure::None) {
            EXPECT_EQ(result.image.size(), QSize(50, 40));
        }
    }
    EXPECT_EQ(server.count("/elsewhere.png"), 0) << "the redirect to another host was followed";

    std::optional<ImageLoader::Result> hung;
    QObject context;
    loader.load(server.url("/hang"), &context, [&](const ImageLoader::Result &r) { hung = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/hang") == 1; }));
    clock.advance(ImageLoader::kTimeoutMs - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(hung.has_value());
    clock.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hung.has_value(); }));
    EXPECT_EQ(hung->failure, Failure::TimedOut);
    EXPECT_EQ(hung->detail, host);
    for (const QByteArray &request : server.requests) {
        const QByteArray head = request.toLower();
        // The cookie the first answer set was never sent back.
        EXPECT_FALSE(head.contains("cookie")) << request.constData();
        // Nor the person's languages: a picture has no use for them.
        EXPECT_TRUE(head.contains("\r\naccept-language: *\r\n") ||
                    head.endsWith("\r\naccept-language: *"))
            << request.constData();
    }
}

// A picture pasted from a web page is fetched once and kept in the entry: its own bytes as a
// data URI typed by what the bytes are. Whatever is not a picture, or not there, is refused,
// under the same rules as a load.
TEST(ImageLoader, fetchKeepsThePicturesOwnBytesAsADataUri) {
    TestServer server;
    const QByteArray png = pngBytes(filledImage(30, 20, Qt::blue));
    server.on("/p.png", [&](QTcpSocket *s) {
        // What the server calls it does not matter.
        TestServer::reply(s, "200 OK", png, "Content-Type: text/html\r\n");
    });
    server.on("/words", [](QTcpSocket *s) { TestServer::reply(s, "200 OK", "<html>no</html>"); });
    server.on("/away", [&](QTcpSocket *s) {
        TestServer::reply(s, "302 Found", "",
                          "Location: http://localhost:" + QByteArray::number(server.port()) +
                              "/p.png\r\n");
    });

    ImageLoader loader;
    const ImageLoader::Fetched ok = fetchNow(loader, server.url("/p.png"));
    EXPECT_EQ(ok.failure, Failure::None);
    EXPECT_EQ(ok.dataUri, "data:image/png;base64," + QString::fromLatin1(png.toBase64()));
    EXPECT_EQ(loadNow(loader, ok.dataUri).image.size(), QSize(30, 20));

    const std::pair<const char *, Failure> refused[] = {
        {"/words", Failure::NotAnImage},
        {"/missing.png", Failure::HttpStatus},
        {"/away", Failure::RedirectRejected},
    };
    for (const auto &[path, failure] : refused) {
        const ImageLoader::Fetched f = fetchNow(loader, server.url(path));
        EXPECT_EQ(f.failure, failure) << path;
        EXPECT_TRUE(f.dataUri.isEmpty()) << path;
    }
    EXPECT_EQ(server.count("/p.png"), 1) << "only the first fetch reached the picture";
    EXPECT_TRUE(loader.cached(server.url("/p.png")).isNull()) << "a fetch fills no cache";
    EXPECT_EQ(fetchNow(loader, "ftp://127.0.0.1/p.png").failure, Failure::NetworkError);
}

// One entry's pictures share a budget of decoded memory, width × height × 4 bytes each, and a
// source is counted once however often it appears. A picture is measured before it is
// decoded: a header that promises more than fits is refused without its pixels being read.
TEST(ImageLoader, aBudgetRefusesPicturesThatDoNotFitBeforeDecodingThem) {
    const QString a = dataUri(filledImage(100, 50));
    const QString b = dataUri(filledImage(100, 50, Qt::green));
    const QString c = dataUri(filledImage(100, 50, Qt::blue));
    auto budget = std::make_shared<ImageLoader::Budget>(2 * 100 * 50 * 4);
    ImageLoader loader;
    EXPECT_TRUE(loadNow(loader, a, budget).ok());
    EXPECT_TRUE(loadNow(loader, b, budget).ok());
    EXPECT_EQ(loadNow(loader, c, budget).failure, Failure::OverBudget);
    EXPECT_EQ(budget->used(), 2 * 100 * 50 * 4);
    budget->release(ImageLoader::keyOf(b));
    EXPECT_TRUE(loadNow(loader, c, budget).ok());

    // A header alone of a picture past the budget: without the budget the decode is tried
    // and fails; with it the decode never starts.
    const QString huge = TestEnv::root() + "/huge.bmp";
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bmpHeaderOnly(9000, 9000));
    file.close();
    EXPECT_EQ(loadNow(loader, huge).failure, Failure::NotAnImage);
    auto entry = std::make_shared<ImageLoader::Budget>();
    EXPECT_EQ(loadNow(loader, huge, entry).failure, Failure::OverBudget);
    EXPECT_EQ(entry->used(), 0);
}

TEST(ImageLoader, linksOtherThanHttpAreNotFetched) {
    ImageLoader loader;
    const ImageLoader::Result result = loadNow(loader, "http://");
    EXPECT_EQ(result.failure, Failure::NetworkError);
}
