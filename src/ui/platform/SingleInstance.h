#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class DelayTimer;

// One running program per user. The first start takes a lock file and listens on a local
// socket beside it; a later start finds the lock held, asks the first over the socket to bring
// its window forward, and ends.
//
// The lock is what decides: the socket file of a process that crashed is left behind, but the
// next process to hold the lock may remove it. A lock whose process is gone is taken over;
// a lock of a running process is never, however old it is.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // How long a later start keeps trying to reach the first one, which may still be between
    // taking the lock and listening.
    static constexpr int kHandOverTimeoutMs = 5000;
    static constexpr int kRetryIntervalMs = 100;

    // The lock and the socket are "<id>.lock" and "<id>.socket" in the folder.
    explicit SingleInstance(const QString &id, const QString &folder = defaultFolder(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // The user's runtime folder ($XDG_RUNTIME_DIR).
    static QString defaultFolder();

    // Takes the lock. True: this is the first start, and it now listens for later ones
    // (activationRequested). A lock that cannot be made at all (no runtime folder, or one that
    // cannot be written) does not keep the program from starting: then too the result is true,
    // and nobody is listening. False: another running process holds the lock.
    bool claim();
    bool isListening() const;

    // For a later start: asks the running one to bring its window forward. Emits
    // handOverFinished once, true when the running one confirmed.
    void requestActivation();

    QString lockPath() const;
    QString socketPath() const;

signals:
    // The first start: a later one asked for the window.
    void activationRequested();
    // A later start: the request was answered (true) or nobody answered in time (false).
    void handOverFinished(bool delivered);

private:
    void listen();
    void serve(QLocalSocket *socket);
    void tryConnect();
    void finishHandOver(bool delivered);

    QString _id;
    QString _folder;
    std::unique_ptr<QLockFile> _lock;
    QLocalServer *_server = nullptr;
    QPointer<QLocalSocket> _client;
    DelayTimer *_handOverDeadline = nullptr;
    bool _handOverDone = false;
};
