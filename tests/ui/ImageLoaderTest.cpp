#include "platform/ImageLoader.h"
#include "support/ImageEditor.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>

using Failure = ImageLoader::Failure;

namespace {

// Loads one source and waits for the answer.
ImageLoader::Result loadNow(ImageLoader &loader, const QString &source) {
    std::optional<ImageLoader::Result> result;
    QObject context;
    loader.load(source, &context, [&](const ImageLoader::Result &r) { result = r; });
    EXPECT_FALSE(result.has_value()) << "answers never arrive inside load()";
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    return result.value_or(ImageLoader::Result{});
}

// A small HTTP/1.1 server on the loopback interface that answers each path its own way.
class TestServer : public QObject {
public:
    using Handler = std::function<void(QTcpSocket *)>;

    TestServer() {
        EXPECT_TRUE(_server.listen(QHostAddress::LocalHost));
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
    }
    void on(const QString &path, Handler handler) { _routes[path] = std::move(handler); }
    QList<QByteArray> requests; // the header block of each request

    static void reply(QTcpSocket *socket, const QByteArray &status, const QByteArray &body,
                      const QByteArray &extraHeaders = {}) {
        socket->write("HTTP/1.1 " + status +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
        socket->disconnectFromHost();
    }

private:
    void read(QTcpSocket *socket) {
        QByteArray &buffer = _buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        requests.append(head);
        const QString path = QString::fromLatin1(head.split(' ').value(1)).section('?', 0, 0);
        const auto route = _routes.find(path);
        if (route == _routes.end())
            reply(socket, "404 Not Found", "no");
        else
            route->second(socket);
    }

    QTcpServer _server;
    std::map<QString, Handler> _routes;
    std::map<QTcpSocket *, QByteArray> _buffers;
};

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
    bool called = false;
    {
        QObject context;
        loader.load(dataUri(filledImage(8, 8)), &context, [&](const auto &) { called = true; });
    }
    QTest::qWait(300);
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

    ImageLoader loader;
    loader.setTimeout(1500);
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
        {"/hang", Failure::TimedOut, host},
        {"/to-file", Failure::RedirectRejected, host},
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
    // The cookie the first answer set was never sent back.
    for (const QByteArray &request : server.requests)
        EXPECT_FALSE(request.toLower().contains("cookie")) << request.constData();
}

TEST(ImageLoader, linksOtherThanHttpAreNotFetched) {
    ImageLoader loader;
    const ImageLoader::Result result = loadNow(loader, "http://");
    EXPECT_EQ(result.failure, Failure::NetworkError);
}
