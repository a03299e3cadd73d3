/*
 * Runs work on the thread that owns context_, the QObject to which posted calls are addressed and
 * which parents the timers. Both delayed and repeating calls go through arm, which ties a QTimer
 * to a shared CancelState. Destroying the queue destroys context_ and with it the timers still
 * pending.
 */
#include "Platform/qt/QtMainQueue.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

int milliseconds(double seconds) {
    // Written as a negation so that NaN gives 0 too, like zero and negative delays.
    if (!(seconds > 0)) return 0;
    // Rounds up so that a delay is not cut short: 0.0015 s becomes 2 ms. The cap keeps the cast
    // within int.
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0), double(std::numeric_limits<int>::max())));
}

}  // namespace

QtMainQueue::QtMainQueue() : context_(std::make_unique<QObject>()) {}

QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::post(std::function<void()> work) {
    QMetaObject::invokeMethod(context_.get(), std::move(work), Qt::QueuedConnection);
}

Cancellable QtMainQueue::after(double seconds, std::function<void()> work) {
    return arm(seconds, 0, false, std::move(work));
}

Cancellable QtMainQueue::every(double interval, double tolerance, std::function<void()> work) {
    return arm(interval, tolerance, true, std::move(work));
}

Cancellable QtMainQueue::arm(double interval, double tolerance, bool repeating, std::function<void()> work) {
    auto state = std::make_shared<CancelState>();
    // A coarse timer may be off by up to 5%; a repeating call whose tolerance allows that lets Qt
    // merge its wake-ups with others. A one-shot call is precise: callers time deadlines with it.
    const auto type = repeating && tolerance >= 0.05 * interval ? Qt::CoarseTimer : Qt::PreciseTimer;
    // A repeating timer gets at least 1 ms, since a zero interval would fire on every pass of the
    // event loop.
    const int period = repeating ? std::max(milliseconds(interval), 1) : milliseconds(interval);
    QPointer<QObject> context(context_.get());
    auto start = [context, state, type, period, repeating, work = std::move(work)]() mutable {
        // A start posted from another thread may run after the queue is gone or the call is
        // cancelled.
        if (!context || state->cancelled()) return;
        auto* timer = new QTimer(context.data());
        timer->setTimerType(type);
        timer->setSingleShot(!repeating);
        timer->setInterval(period);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, state, repeating, work = std::move(work)] {
            if (state->cancelled()) return;
            if (!repeating) {
                state->markFinished();
                // Deletion is deferred because this lambda, which owns work, is still running.
                timer->deleteLater();
            }
            work();
        });
        // Cancelling releases the timer on the main thread, whichever thread cancels.
        state->onCancel([timer = QPointer<QTimer>(timer)] {
            if (timer) QMetaObject::invokeMethod(timer.data(), [timer] { if (timer) timer->deleteLater(); }, Qt::QueuedConnection);
        });
        timer->start();
    };
    // From another thread the delay counts from when the event loop runs start, not from this
    // call.
    if (isMainThread())
        start();
    else
        QMetaObject::invokeMethod(context_.get(), std::move(start), Qt::QueuedConnection);
    return Cancellable(state);
}

const Clock& QtMainQueue::clock() const { return SystemClock::shared(); }

bool QtMainQueue::isMainThread() const { return QThread::currentThread() == context_->thread(); }

}  // namespace platform
