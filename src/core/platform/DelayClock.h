#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

// Every delay the program waits out (a save after typing, a lock check, a fade) is counted
// here, so a test can step time forward instead of sleeping through it. Left alone it is
// the real clock: real QTimers and Qt's own animation ticks.
class DelayClock {
public:
    // Milliseconds on a monotonic clock; only differences mean anything.
    static qint64 nowMs();
    static bool isManual();

    // QTimer::singleShot that obeys a manual clock. The call is dropped if the context has gone.
    static void singleShot(int ms, const QObject *context, std::function<void()> fire);

private:
    friend class DelayTimer;
    friend class ManualDelayClock;
    static quint64 schedule(int ms, const QObject *context, std::function<void()> fire);
    static void cancel(quint64 id);
};

// A QTimer with the same few calls the program uses, counted on DelayClock.
class DelayTimer : public QObject {
    Q_OBJECT

public:
    explicit DelayTimer(QObject *parent = nullptr);
    ~DelayTimer() override;

    void setInterval(int ms);
    int interval() const { return _interval; }
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return _singleShot; }
    bool isActive() const;

    void start();
    void start(int ms);
    void stop();

signals:
    void timeout();

private:
    void _fireManual();

    QTimer _timer;
    int _interval = 0;
    bool _singleShot = false;
    quint64 _manualId = 0;
};

// While one exists, time stands still: DelayTimers, DelayClock::singleShot and Qt animations
// move only when advance() is called. Due calls run synchronously, earliest first (ties in the
// order they were started), each seeing nowMs() equal to its own due time.
class ManualDelayClock {
public:
    ManualDelayClock();
    ~ManualDelayClock();
    ManualDelayClock(const ManualDelayClock &) = delete;
    ManualDelayClock &operator=(const ManualDelayClock &) = delete;

    void advance(int ms);
    qint64 now() const;
};
