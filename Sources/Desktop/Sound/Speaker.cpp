#include "Desktop/Sound/Speaker.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <utility>

namespace desktop {
namespace {

class SpeechSession;

// What the speech thread learns of the service. The engine is used on that thread only; the rest
// is read on the main thread under the lock.
struct Reach {
    std::mutex mutex;
    std::optional<std::string> failure;
    std::optional<std::vector<std::string>> locales;
    std::atomic<bool> speaking = false;
    QTextToSpeech* engine = nullptr;
    // Main thread only: the speaker to tell of the answer, none once it is gone.
    SpeechSession* owner = nullptr;
};

// Speech threads still held in a call to a service that never answered when their speaker ended;
// kept so that they are still reachable, and ended with the process.
std::vector<QThread*>& heldThreads() {
    static std::vector<QThread*> threads;
    return threads;
}

// Runs on the speech thread: connecting blocks until the service answers, and listing its voices
// asks every one of its output modules.
void connectEngine(QObject* home, const std::shared_ptr<Reach>& reach) {
    auto* engine = new QTextToSpeech(QStringLiteral("speechd"), home);
    QObject::connect(engine, &QTextToSpeech::stateChanged, engine,
                     [reach](QTextToSpeech::State state) { reach->speaking = state == QTextToSpeech::Speaking; });
    {
        std::lock_guard lock(reach->mutex);
        reach->engine = engine;
        if (engine->state() == QTextToSpeech::Error) {
            const QString why = engine->errorString();
            reach->failure = why.isEmpty() ? std::string("speech-dispatcher does not answer") : why.toStdString();
        } else {
            std::vector<std::string> names;
            for (const QLocale& locale : engine->availableLocales()) names.push_back(locale.name().toStdString());
            reach->locales = std::move(names);
        }
    }
}

// The connection to the service on a thread of its own. The thread ends when the session does,
// or when the application quits.
class SpeechSession {
public:
    explicit SpeechSession(std::chrono::milliseconds answerWithin) {
        reach_->owner = this;
        home_ = new QObject();
        home_->moveToThread(thread_);
        thread_->setObjectName(QStringLiteral("speech"));
        thread_->start();
        QMetaObject::invokeMethod(
            home_,
            [home = home_, reach = reach_] {
                connectEngine(home, reach);
                if (QCoreApplication* app = QCoreApplication::instance()) {
                    QMetaObject::invokeMethod(
                        app,
                        [reach] {
                            if (reach->owner) reach->owner->answered();
                        },
                        Qt::QueuedConnection);
                }
            },
            Qt::QueuedConnection);
        QTimer::singleShot(answerWithin, &guard_, [this] {
            late_ = true;
            answered();
        });
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &guard_, [this] { end(); });
    }
    ~SpeechSession() { end(); }
    SpeechSession(const SpeechSession&) = delete;
    SpeechSession& operator=(const SpeechSession&) = delete;

    Reach& reach() const { return *reach_; }
    // The time limit passed before the service answered.
    bool late() const { return late_; }

    bool hasAnswered() const {
        std::lock_guard lock(reach_->mutex);
        return late_ || reach_->failure || reach_->locales;
    }
    void whenAnswered(std::function<void()> then) {
        if (hasAnswered()) {
            then();
            return;
        }
        waiting_.push_back(std::move(then));
    }

    // Runs on the speech thread with the engine, once it is connected.
    void post(std::function<void(QTextToSpeech& engine)> work) {
        if (!home_) return;
        QMetaObject::invokeMethod(
            home_,
            [reach = reach_, work = std::move(work)] {
                if (reach->engine && reach->engine->state() != QTextToSpeech::Error) work(*reach->engine);
            },
            Qt::QueuedConnection);
    }

    void answered() {
        for (auto& then : std::exchange(waiting_, {})) then();
    }

private:
    // Ends the speech thread, waiting a second at most for a call to the service to return; a
    // thread still held then is left to end with the process.
    void end() {
        if (!home_) return;
        reach_->owner = nullptr;
        waiting_.clear();
        home_->deleteLater();  // with the engine, on the speech thread as it ends
        home_ = nullptr;
        thread_->quit();
        if (thread_->wait(QDeadlineTimer(1000)))
            delete thread_;
        else
            heldThreads().push_back(thread_);
        thread_ = nullptr;
    }

    const std::shared_ptr<Reach> reach_ = std::make_shared<Reach>();
    QThread* thread_ = new QThread();  // kept past the session while held in the service
    QObject* home_ = nullptr;  // lives on the speech thread
    QObject guard_;            // main thread: the time limit and the application's end
    bool late_ = false;
    std::vector<std::function<void()>> waiting_;
};

class SpeechDispatcherSpeaker final : public Speaker {
public:
    explicit SpeechDispatcherSpeaker(std::chrono::milliseconds answerWithin) : answerWithin_(answerWithin) {}

    std::optional<std::string> problem() const override {
        if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
            return "Qt's speech-dispatcher plugin is not installed";
        SpeechSession* reached = session();
        if (!reached) return "no application to speak for";
        std::lock_guard lock(reached->reach().mutex);
        if (reached->reach().failure) return reached->reach().failure;
        if (!reached->reach().locales && reached->late())
            return "speech-dispatcher did not answer within " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(answerWithin_).count()) +
                   " seconds";
        return std::nullopt;
    }

    std::optional<std::vector<std::string>> locales() const override {
        SpeechSession* reached = session();
        if (!reached) return std::nullopt;
        std::lock_guard lock(reached->reach().mutex);
        return reached->reach().locales;
    }

    void whenAnswered(std::function<void()> then) override {
        if (SpeechSession* reached = session()) reached->whenAnswered(std::move(then));
    }

    void speak(const std::string& text, const std::string& locale) override {
        SpeechSession* reached = session();
        if (!reached || !locales()) return;
        reached->post([text = QString::fromStdString(text), wanted = QLocale(QString::fromStdString(locale))](
                          QTextToSpeech& engine) {
            engine.stop(QTextToSpeech::BoundaryHint::Immediate);
            if (engine.locale() != wanted) engine.setLocale(wanted);
            engine.say(text);
        });
    }

    bool speaking() const override { return session_ && session_->reach().speaking; }

private:
    // Made at the first call: a program that never speaks does not start the service.
    SpeechSession* session() const {
        if (!session_ && QCoreApplication::instance()) session_ = std::make_unique<SpeechSession>(answerWithin_);
        return session_.get();
    }

    const std::chrono::milliseconds answerWithin_;
    mutable std::unique_ptr<SpeechSession> session_;
};

}  // namespace

std::unique_ptr<Speaker> makeSpeaker(std::chrono::milliseconds answerWithin) {
    return std::make_unique<SpeechDispatcherSpeaker>(answerWithin);
}

}  // namespace desktop
