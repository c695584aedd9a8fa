#include "platform/SingleInstance.h"

#include "Log.h"
#include "platform/DelayClock.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate");
const QByteArray kConfirmed = QByteArrayLiteral("ok");
// Longer than any message of ours: a peer that sends more is not one of us.
constexpr qint64 kMaxMessageBytes = 64;

} // namespace

SingleInstance::SingleInstance(const QString &id, const QString &folder, QObject *parent)
    : QObject(parent), _id(id), _folder(folder) {}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock: once the lock is free, a new first start may already
    // listen on the same path, and closing the server removes whatever file is there.
    delete _server;
    _server = nullptr;
    _lock.reset();
}

QString SingleInstance::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::lockPath() const {
    return _folder + QLatin1Char('/') + _id + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const {
    return _folder + QLatin1Char('/') + _id + QStringLiteral(".socket");
}

bool SingleInstance::isListening() const {
    return _server && _server->isListening();
}

bool SingleInstance::claim() {
    if (_lock)
        return true;
    if (_folder.isEmpty() || !QDir().mkpath(_folder)) {
        PLOG() << "No runtime folder for the single-instance lock; starting without it";
        return true;
    }
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Only a dead holder makes a lock stale, never age: the first start may run for weeks, and
    // where the file system has no native locks Qt would otherwise take over a lock older than
    // its default 30 seconds.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        _lock = std::move(lock);
        listen();
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        PLOG() << "Pennory is already running for this user";
        return false;
    }
    PWARN() << "Could not make the single-instance lock (error " << int(lock->error())
           << "); starting without it";
    return true;
}

void SingleInstance::listen() {
    _server = new QLocalServer(this);
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file here is one a crashed process left behind.
    QLocalServer::removeServer(socketPath());
    if (!_server->listen(socketPath())) {
        PWARN() << "Not listening for later starts: " << _server->errorString();
        delete _server;
        _server = nullptr;
        return;
    }
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = _server->nextPendingConnection())
            serve(socket);
    });
}

void SingleInstance::serve(QLocalSocket *socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that connects and says nothing does not keep its socket for ever.
    DelayClock::singleShot(kHandOverTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxMessageBytes)
                socket->abort();
            return;
        }
        const QByteArray message = socket->readLine(kMaxMessageBytes).trimmed();
        if (message != kActivate) {
            socket->abort();
            return;
        }
        socket->write(kConfirmed + '\n');
        socket->disconnectFromServer();
        PLOG() << "Another start asked for the window";
        emit activationRequested();
    });
}

void SingleInstance::requestActivation() {
    if (_handOverDeadline)
        return;
    _handOverDeadline = new DelayTimer(this);
    _handOverDeadline->setSingleShot(true);
    connect(_handOverDeadline, &DelayTimer::timeout, this, [this] { finishHandOver(false); });
    _handOverDeadline->start(kHandOverTimeoutMs);
    tryConnect();
}

void SingleInstance::tryConnect() {
    if (_handOverDone)
        return;
    if (_client) {
        _client->disconnect(this);
        _client->deleteLater();
    }
    _client = new QLocalSocket(this);
    connect(_client, &QLocalSocket::connected, this, [this] { _client->write(kActivate + '\n'); });
    connect(_client, &QLocalSocket::readyRead, this, [this] {
        if (_client->canReadLine() && _client->readLine(kMaxMessageBytes).trimmed() == kConfirmed)
            finishHandOver(true);
    });
    // Not listening yet (the first start is between its lock and its socket), or gone between
    // two steps: try again until the deadline.
    connect(_client, &QLocalSocket::errorOccurred, this, [this] {
        if (!_handOverDone)
            DelayClock::singleShot(kRetryIntervalMs, this, [this] { tryConnect(); });
    });
    _client->connectToServer(socketPath());
}

void SingleInstance::finishHandOver(bool delivered) {
    if (_handOverDone)
        return;
    _handOverDone = true;
    _handOverDeadline->stop();
    if (_client) {
        _client->disconnect(this);
        _client->abort();
        _client->deleteLater();
    }
    PLOG() << (delivered ? "The running Pennory was asked to show its window"
                         : "The running Pennory did not answer");
    emit handOverFinished(delivered);
}
