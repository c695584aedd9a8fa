/*
 * Answers HTTP requests through handlers that a test registers by path. Each new connection feeds
 * read(), which gathers bytes until the header block is complete, records it and passes the socket
 * to the matching handler, or replies 404. Everything runs on signals, so the thread that owns the
 * server must keep its event loop turning while a client waits.
 */
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <map>

// A small HTTP/1.1 server on the loopback interface that answers each path its own way and
// keeps the header block of every request it got.
class TestServer : public QObject {
public:
    using Handler = std::function<void(QTcpSocket *)>;

    TestServer() {
        EXPECT_TRUE(_server.listen(QHostAddress::LocalHost));
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = _server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    quint16 port() const { return _server.serverPort(); }
    QString url(const QString &path) const {
        // The path is filled in last, so a %20 inside it is not mistaken for a place marker.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }
    void on(const QString &path, Handler handler) { _routes[path] = std::move(handler); }
    QList<QByteArray> requests; // the header block of each request

    // How many requests asked for a path (its query left out).
    int count(const QString &path) const {
        int n = 0;
        for (const QByteArray &request : requests)
            n += pathOf(request) == path ? 1 : 0;
        return n;
    }

    static void reply(QTcpSocket *socket, const QByteArray &status, const QByteArray &body,
                      const QByteArray &extraHeaders = {}) {
        socket->write("HTTP/1.1 " + status +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
        // Closing waits until the bytes written above have gone out.
        socket->disconnectFromHost();
    }

private:
    static QString pathOf(const QByteArray &head) {
        // "GET /a?x=1 HTTP/1.1" gives "/a?x=1" as its second word, then "/a".
        return QString::fromLatin1(head.split(' ').value(1)).section('?', 0, 0);
    }

    void read(QTcpSocket *socket) {
        QByteArray &buffer = _buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        // A header block may arrive in pieces; what has come so far stays in this socket's buffer
        // until more follows.
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        buffer.clear();
        // Recorded before the route is looked up, so count() includes requests that end in a 404.
        requests.append(head);
        const auto route = _routes.find(pathOf(head));
        if (route == _routes.end())
            reply(socket, "404 Not Found", "no");
        else
            route->second(socket);
    }

    QTcpServer _server;
    std::map<QString, Handler> _routes;
    std::map<QTcpSocket *, QByteArray> _buffers;
};
