#include "platform/DelayClock.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace {

// Animations run on Qt's unified animation timer; this driver feeds it the manual time and
// never really stops, so no real-time tick can slip in between two advances.
class SteppedAnimationDriver : public QAnimationDriver {
public:
    void begin() {
        install();
        QAnimationDriver::start();
        _keepAlive.start();
    }
    void end() {
        _keepAlive.stop();
        uninstall();
    }
    void stepTo(qint64 ms) {
        _at = ms;
        advance();
    }
    qint64 elapsed() const override { return _at; }

protected:
    void start() override {}
    void stop() override {}

private:
    // With no animation left Qt would restart its time count from zero, out of step with
    // ours; an endless idle animation keeps the count going.
    class KeepAlive : public QAbstractAnimation {
    public:
        int duration() const override { return -1; }

    protected:
        void updateCurrentTime(int) override {}
    };

    qint64 _at = 0;
    KeepAlive _keepAlive;
};

struct Pending {
    quint64 id;
    qint64 due;
    QPointer<const QObject> context;
    bool hadContext;
    std::function<void()> fire;
};

struct Manual {
    qint64 now = 0;
    quint64 nextId = 1;
    std::vector<Pending> pending;
    SteppedAnimationDriver driver;
};

Manual *manual = nullptr;

// Queued calls run before time moves on: Qt registers a started animation through two of
// them, the second posted by the first.
void runQueuedCalls() {
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace

qint64 DelayClock::nowMs() {
    if (manual)
        return manual->now;
    static QElapsedTimer real = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return real.elapsed();
}

bool DelayClock::isManual() {
    return manual != nullptr;
}

void DelayClock::singleShot(int ms, const QObject *context, std::function<void()> fire) {
    if (!manual) {
        QTimer::singleShot(ms, context, std::move(fire));
        return;
    }
    schedule(ms, context, std::move(fire));
}

quint64 DelayClock::schedule(int ms, const QObject *context, std::function<void()> fire) {
    const quint64 id = manual->nextId++;
    manual->pending.push_back(
        {id, manual->now + std::max(ms, 0), context, context != nullptr, std::move(fire)});
    return id;
}

void DelayClock::cancel(quint64 id) {
    if (!manual)
        return;
    std::erase_if(manual->pending, [id](const Pending &p) { return p.id == id; });
}

// ---------------------------------------------------------------------------------------------

DelayTimer::DelayTimer(QObject *parent) : QObject(parent) {
    connect(&_timer, &QTimer::timeout, this, &DelayTimer::timeout);
}

DelayTimer::~DelayTimer() {
    stop();
}

void DelayTimer::setInterval(int ms) {
    _interval = ms;
    _timer.setInterval(ms);
}

void DelayTimer::setSingleShot(bool singleShot) {
    _singleShot = singleShot;
    _timer.setSingleShot(singleShot);
}

bool DelayTimer::isActive() const {
    return _manualId != 0 || _timer.isActive();
}

void DelayTimer::start(int ms) {
    setInterval(ms);
    start();
}

void DelayTimer::start() {
    stop();
    if (DelayClock::isManual()) {
        // A repeating zero interval would never let the clock move on.
        const int step = _singleShot ? _interval : std::max(_interval, 1);
        _manualId = DelayClock::schedule(step, this, [this] { _fireManual(); });
    } else {
        _timer.start();
    }
}

void DelayTimer::stop() {
    _timer.stop();
    if (_manualId != 0) {
        DelayClock::cancel(_manualId);
        _manualId = 0;
    }
}

void DelayTimer::_fireManual() {
    _manualId = 0;
    if (!_singleShot)
        start();
    emit timeout();
}

// ---------------------------------------------------------------------------------------------

ManualDelayClock::ManualDelayClock() {
    Q_ASSERT(!manual);
    manual = new Manual;
    manual->driver.begin();
    // One tick at zero takes up whatever real time Qt's count held before the switch.
    runQueuedCalls();
    manual->driver.stepTo(0);
}

ManualDelayClock::~ManualDelayClock() {
    manual->driver.end();
    delete manual;
    manual = nullptr;
}

qint64 ManualDelayClock::now() const {
    return manual->now;
}

void ManualDelayClock::advance(int ms) {
    const qint64 target = manual->now + std::max(ms, 0);
    runQueuedCalls();
    for (;;) {
        auto next = std::min_element(manual->pending.begin(), manual->pending.end(),
                                     [](const Pending &a, const Pending &b) {
                                         return a.due != b.due ? a.due < b.due : a.id < b.id;
                                     });
        if (next == manual->pending.end() || next->due > target)
            break;
        Pending due = std::move(*next);
        manual->pending.erase(next);
        if (due.due > manual->now) {
            manual->now = due.due;
            manual->driver.stepTo(manual->now);
        }
        if (!due.hadContext || due.context)
            due.fire();
        runQueuedCalls();
    }
    if (target > manual->now) {
        manual->now = target;
        manual->driver.stepTo(target);
    }
    runQueuedCalls();
}
