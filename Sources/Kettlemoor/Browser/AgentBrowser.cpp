/*
 * Drives one web view on the agent's behalf and hands it to the owner on request. The operations
 * first pass gate(), which yields to the owner; those that act on the page then wait in settle()
 * and return a fresh read(). Page work goes through call(), which runs a named function of the
 * injected script and waits for its answer in a nested event loop. Because those loops keep
 * handling events, ownerHasIt_, loading_ and loadError_ can change during any wait, so the waiting
 * code checks them again afterwards.
 */
#include "Kettlemoor/Browser/AgentBrowser.hpp"

#include <sys/stat.h>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPushButton>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Browser/AgentBrowserPage.hpp"
#include "Kettlemoor/Browser/PageScript.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Platform/Text.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

// Sizes in pixels; with the bar below it, the window asks for 1100 by 800.
constexpr int viewWidth = 1100;
constexpr int viewHeight = 760;
constexpr int barHeight = 40;
// What the window manager's frame around the window may take of the screen.
constexpr int frameRoom = 60;
// Times are in seconds. The owner must have left the window alone for gateQuiet before the agent
// acts, checked every gateStep.
constexpr double gateQuiet = 5;
constexpr double gateStep = 0.25;
// Time given to an action to start a load before settle() looks at loading_.
constexpr double graceWait = 0.3;
constexpr double loadingDeadline = 20;
constexpr double pollStep = 0.1;
// The page counts as quiet after quietSpan without a change, and quietMost ends the wait on pages
// that never stop changing.
constexpr double quietSpan = 0.6;
constexpr double quietMost = 1.5;
// open() takes a text with fewer characters than this for a page still filling in, and rereads it
// until rereadUntil seconds after it began.
constexpr std::size_t shortestText = 50;
constexpr double rereadUntil = 20;
// Caps the list of frame addresses, so a page that keeps making frames cannot grow it without end.
constexpr std::size_t mostSubframes = 50;
// A page-script call that never answers (the page went away under it) fails after this long.
constexpr double callTimeout = 20;
// The script's world: isolated from the page's own scripts, which run in the main world.
constexpr unsigned agentWorld = QWebEngineScript::ApplicationWorld;
// Marks a string answer as a caught script exception, so that call() can tell it from a result. It
// starts with a control character, which ordinary answers are unlikely to begin with.
const char* const errorMark = "\x01agent-error:";

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The code with which the browser ends its own nested loops; the application's quit ends them
// with another.
constexpr int loopDone = 1;

// Runs a nested event loop until it is ended with loopDone or `seconds` pass. Once the program
// is told to end, every nested loop leaves at once and a new one returns without running, so a
// wait that went on would spin: it fails instead, and the operation with it.
void runNested(QEventLoop& loop, double seconds) {
    // Checked before and after the loop, because the end of the program may begin while the loop
    // is running.
    if (platform::ProgramEnd::begun()) throw AgentBrowser::ending();
    QTimer deadline;
    deadline.setSingleShot(true);
    // Running out of time ends the loop with the same code as an answer, so callers must check for
    // themselves whether what they waited for has happened.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&loop] { loop.exit(loopDone); });
    deadline.start(static_cast<int>(seconds * 1000));
    if (loop.exec() != loopDone || platform::ProgramEnd::begun()) throw AgentBrowser::ending();
}

std::string lowerScheme(const QUrl& url) { return url.scheme().toLower().toStdString(); }

bool isWeb(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

// Gives none both for a missing key and for a value that is not a string, so odd data from the
// page does not throw.
std::optional<std::string> text(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Fields missing from the script's answer get defaults: an empty ref and label, and the role
// "button". Options that are not strings are dropped.
PageElement elementFrom(const nlohmann::json& item) {
    PageElement element;
    element.ref = text(item, "ref").value_or("");
    element.role = text(item, "role").value_or("button");
    element.label = text(item, "label").value_or("");
    element.href = text(item, "href");
    element.formMethod = text(item, "formMethod");
    element.formAction = text(item, "formAction");
    element.inputType = text(item, "inputType");
    element.value = text(item, "value");
    if (const auto options = item.find("options"); options != item.end() && options->is_array()) {
        for (const auto& option : *options) {
            if (option.is_string()) element.options.push_back(option.get<std::string>());
        }
    }
    return element;
}

// JSON text that is also a JavaScript expression: the two line separators JSON allows in
// strings end a line in older JavaScript, so they are escaped.
std::string scriptLiteral(const nlohmann::json& value) {
    // Invalid UTF-8 is replaced instead of making dump() throw.
    std::string dumped = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        // Each separator is three bytes long; the extra 2 and the loop's own step pass over all of
        // them.
        if (dumped.compare(i, 3, "\xE2\x80\xA8") == 0) {
            out += "\\u2028";
            i += 2;
        } else if (dumped.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += "\\u2029";
            i += 2;
        } else {
            out += dumped[i];
        }
    }
    return out;
}

// The window's size on the screen it opens on: a small screen (a 1366×768 laptop) would put the
// bar with "내가 할게" below its edge, so the window keeps inside the screen's free area.
QSize windowSize() {
    const QSize wanted(viewWidth, viewHeight + barHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return wanted;
    // On a 1366×768 screen with nothing reserved, the limit is 1306×708, so the window becomes
    // 1100×708 and the bar stays visible.
    return wanted.boundedTo(screen->availableGeometry().size() - QSize(frameRoom, frameRoom));
}

std::string windowTitle(const std::optional<std::string>& name) {
    if (!name) return tessel::L("캐릭터가 쓰는 중");
    return tessel::L("%@%@ 쓰는 중", *name, koreanPiece(particle(*name, "이", "가")));
}

// The view draws through Qt Quick, which on its own wants GL from the window it sits in; a window
// shown on a display without GL would take the program down at its first paint. Without the shared
// context GL could not be had, so Qt Quick draws in software. Before the first view.
void drawWithoutGLWhereThereIsNone() {
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid()) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace

AgentBrowser::AgentBrowser(Options options) {
    // Has to run before the view is made below, since the choice of graphics API cannot be changed
    // once Qt Quick has started drawing.
    drawWithoutGLWhereThereIsNone();
    if (options.offscreen) {
        // A profile without a storage name keeps its cookies and cache in memory, so an offscreen
        // browser leaves nothing on disk.
        profile_ = new QWebEngineProfile(this);
    } else {
        // Passing an error code keeps a failed creation from throwing out of the constructor. The
        // mode set next lets only the owning account enter the folder, which will hold cookies.
        std::error_code error;
        std::filesystem::create_directories(options.storage, error);
        ::chmod(options.storage.c_str(), 0700);
        profile_ = new QWebEngineProfile(QStringLiteral("agent"), this);
        profile_->setPersistentStoragePath(QString::fromStdString((options.storage / "Storage").string()));
        profile_->setCachePath(QString::fromStdString((options.storage / "Cache").string()));
        // Writes session cookies to disk as well, so sign-ins can last from one run to the next.
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    }
    // Nothing is ever downloaded.
    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* request) { request->cancel(); });

    // The page asks this callback about navigations; accept starts as false, so a load goes ahead
    // only where onNavigation() allows it.
    page_ = new AgentBrowserPage(
        profile_,
        [this](const QUrl& url, bool mainFrame) {
            bool accept = false;
            onNavigation(url, mainFrame, accept);
            return accept;
        },
        this);
    // loading_ is what settle() polls. open() and back() also set it themselves, because this
    // signal may arrive only after they have begun to wait.
    connect(page_, &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool) { loading_ = false; });
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
        // An HTTP error such as 404 arrives in its own error domain with the status as its code. A
        // successful load carries no such code, so 200 is recorded for it.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            lastStatus_ = info.errorCode();
        } else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && isWeb(lowerScheme(info.url()))) {
            lastStatus_ = 200;
        }
        // Cancellations (our own refusals, a download turned away) are no failure.
        const bool aborted = info.errorDomain() == QWebEngineLoadingInfo::InternalErrorDomain ||
                             (info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain && info.errorCode() == -3);
        // An HTTP error status is not kept as a load error, so the server's error page can still
        // be read like any other.
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && !aborted &&
            info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            loadError_ = info.errorString().toStdString();
        }
    });
    // Links with a target and script-opened windows load in this view; no second view is made.
    connect(page_, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        const QUrl url = request.requestedUrl();
        // Requests for anything but http or https are dropped, and the current page stays.
        if (url.isValid() && isWeb(lowerScheme(url))) page_->load(url);
    });

    // Made without a parent. makeWindow() puts it in the window's layout, which makes the window
    // its owner; offscreen it stays on its own and the destructor deletes it.
    view_ = new QWebEngineView();
    view_->setPage(page_);
    view_->resize(viewWidth, viewHeight);
    if (options.offscreen) {
        // Laid out and painted at its full size, never mapped on a screen.
        view_->setAttribute(Qt::WA_DontShowOnScreen);
        view_->show();
    } else {
        makeWindow(options.name);
    }
}

AgentBrowser::~AgentBrowser() {
    // Comes first so that events sent while the widgets are torn down no longer reach
    // eventFilter().
    qApp->removeEventFilter(this);
    *alive_ = false;
    // The window deletes the view as its child, so deleting both would free the view twice.
    if (window_) {
        delete window_;
    } else {
        delete view_;
    }
    // The engine wants the page gone before its profile.
    delete page_;
    delete profile_;
}

// Builds the window without showing it; bringToFront() does that. The view takes all the room left
// above the bar of fixed height, so on a small screen it is the page that shrinks.
void AgentBrowser::makeWindow(const std::optional<std::string>& name) {
    auto* window = new QWidget();
    window->setWindowTitle(QString::fromStdString(windowTitle(name)));
    window->resize(windowSize());
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(view_, 1);
    auto* bar = new QWidget(window);
    bar->setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    auto* label = new QLabel(bar);
    // Ignoring the text's own width keeps a long status line from widening the window; fitStatus()
    // shortens the text to fit.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label, 1);
    auto* button = new QPushButton(QString::fromStdString(tessel::L("내가 할게")), bar);
    connect(button, &QPushButton::clicked, this, [this] { takeOver(); });
    row->addWidget(button);
    column->addWidget(bar);
    window_ = window;
    statusLabel_ = label;
    // The owner's own clicks, keys and scrolling in the window keep the agent waiting.
    qApp->installEventFilter(this);
}

// Installed on the application, so it sees the events of all its objects and must pick out those
// of this window. It watches without consuming: the base implementation's result lets events go on
// to their targets.
bool AgentBrowser::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // A line set while the window was hidden was shortened to the hidden label's width.
    if (type == QEvent::Resize && watched == statusLabel_.data()) fitStatus();
    // synthesizing_ leaves out the clicks that click() sends itself, which would otherwise make
    // the agent wait for its own input.
    if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel) && !synthesizing_ &&
        window_) {
        // Child widgets count too, since window() gives the top-level widget of each. Objects that
        // are not widgets fail the cast and are passed over.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == window_) lastOwnerInput_ = Clock::now();
    }
    return QObject::eventFilter(watched, event);
}

QWidget* AgentBrowser::window() const { return window_; }

QWebEngineView* AgentBrowser::view() const { return view_; }

std::string AgentBrowser::status() const { return statusText_; }

// Keeps the full line in statusText_, which status() returns; only the label shows a shortened
// copy. None clears it.
void AgentBrowser::setStatus(const std::optional<std::string>& line) {
    statusText_ = line.value_or("");
    fitStatus();
}

// Shortens from the full text each time, so widening the window brings back words cut earlier. The
// tooltip holds the whole line, and without a window there is no label to update.
void AgentBrowser::fitStatus() {
    if (!statusLabel_) return;
    const QString full = QString::fromStdString(statusText_);
    statusLabel_->setToolTip(full);
    statusLabel_->setText(statusLabel_->fontMetrics().elidedText(full, Qt::ElideRight, statusLabel_->width()));
}

// Lifts the block that handOff() or takeOver() set. lastOwnerInput_ is left alone, so the next
// operation still waits until the owner has been idle for gateQuiet.
void AgentBrowser::takeBack() {
    ownerHasIt_ = false;
    setStatus(std::nullopt);
}

void AgentBrowser::bringToFront() {
    if (!window_) return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void AgentBrowser::show() { bringToFront(); }

// Decides whether a navigation may go ahead and notes what the other methods need: frame addresses
// for read(), and a refusal for settle() to throw.
void AgentBrowser::onNavigation(const QUrl& url, bool mainFrame, bool& accept) {
    const auto scheme = lowerScheme(url);
    if (!mainFrame) {
        // Frames may use any scheme but file. Web addresses are also recorded up to the cap; past
        // it frames still load but are not listed.
        accept = scheme != "file";
        if (accept && isWeb(scheme) && subframes_.size() < mostSubframes) {
            subframes_.push_back(url.toString(QUrl::FullyEncoded).toStdString());
        }
        return;
    }
    if (isWeb(scheme) || scheme == "about") {
        // A new web page starts its own list of frames; an about: page leaves the list as it was.
        if (isWeb(scheme)) subframes_.clear();
        accept = true;
        return;
    }
    accept = false;
    // Refusing alone would look like an action that did nothing; the stored message makes settle()
    // report it as an error.
    loadError_ = tessel::L("열 수 없는 주소예요 (%@)", scheme);
}

BrowserError AgentBrowser::ending() { return BrowserError::blocked(tessel::L("프로그램이 끝나는 중이라 멈췄어요")); }

// Lets events run meanwhile, so pages load and the owner's clicks are handled during the wait.
// Callers must expect the browser's state to have changed when it returns.
void AgentBrowser::wait(double seconds) {
    QEventLoop loop;
    runNested(loop, seconds);
}

// Makes the engine's asynchronous script call look synchronous. Either the callback ends the
// nested loop or the timeout does, and done tells the two apart.
QVariant AgentBrowser::evaluate(const QString& source, unsigned world, double timeout) {
    struct Answer {
        bool done = false;
        QVariant value;
        QEventLoop* loop = nullptr;
    };
    // Shared with the callback, which may come after this has given up.
    auto answer = std::make_shared<Answer>();
    page_->runJavaScript(source, world, [answer](const QVariant& value) {
        answer->done = true;
        answer->value = value;
        if (answer->loop) answer->loop->exit(loopDone);
    });
    // The callback may already have run inside runJavaScript(); waiting then would last until the
    // timeout, as nothing would end the loop.
    if (!answer->done) {
        QEventLoop loop;
        answer->loop = &loop;
        // Declared after loop and so destroyed before it, also when runNested() throws. A late
        // callback then finds a null pointer instead of a loop that is gone.
        struct Forget {
            Answer& answer;
            ~Forget() { answer.loop = nullptr; }
        } forget{*answer};
        runNested(loop, timeout);
    }
    if (!answer->done) throw BrowserError::load(tessel::L("페이지가 답하지 않아요"));
    return answer->value;
}

// Runs one function of the page script and returns its answer as text. op is pasted into the
// source as it is and must be a plain function name; data belongs in args, which scriptLiteral()
// escapes.
std::string AgentBrowser::call(const std::string& op, const nlohmann::json& args) {
    // The page script is installed when window.__agent is missing, so the first call after a
    // navigation sets it up again and later calls on the same page keep its state.
    const std::string source = "(function (args) {\nif (!window.__agent) {\n" + std::string(pageScript()) +
                               "\n}\ntry { return String(window.__agent." + op + "(args)); } catch (e) { return " +
                               scriptLiteral(errorMark) + " + String(e && e.message || e); }\n})(" +
                               scriptLiteral(args) + ");";
    const auto value = evaluate(QString::fromStdString(source), agentWorld, callTimeout);
    // An answer that is not a string becomes empty text rather than an error, so callers must cope
    // with "".
    if (value.typeId() != QMetaType::QString) return "";
    auto result = value.toString().toStdString();
    if (result.starts_with(errorMark)) throw BrowserError::load(result.substr(std::string_view(errorMark).size()));
    return result;
}

// Runs in the page's own world, where its variables are visible, unlike call(). A timeout, the
// program's end and a result that is not a string all give empty text.
std::string AgentBrowser::evaluateInPage(const std::string& expression) {
    try {
        const auto value = evaluate(QString::fromStdString("String(" + expression + ")"), QWebEngineScript::MainWorld,
                                    callTimeout);
        return value.typeId() == QMetaType::QString ? value.toString().toStdString() : "";
    } catch (const BrowserError&) {
        return "";
    }
}

// If the owner last clicked 2 seconds ago, this waits about 3 more. Input during the wait moves
// lastOwnerInput_ forward and starts the 5 seconds again.
void AgentBrowser::gate() {
    // Drops a failure left by an earlier load, so that it is not blamed on the operation now
    // starting.
    loadError_.reset();
    if (ownerHasIt_) throw BrowserError::ownerHasIt();
    while (lastOwnerInput_ && since(*lastOwnerInput_) < gateQuiet) {
        wait(gateStep);
        // The take-over button may be pressed during the wait, so the flag is read again after
        // each step.
        if (ownerHasIt_) throw BrowserError::ownerHasIt();
    }
}

// Waits in two stages, first for the load to finish and then for the page's scripts to stop
// changing it. Throws when the owner takes over during the load, when the load fails, or when it
// is still unusable after the deadline.
void AgentBrowser::settle(bool grace) {
    // A click starts its load a moment later; without this pause loading_ could still be false and
    // the old page would be read.
    if (grace) wait(graceWait);
    const auto start = Clock::now();
    while (loading_) {
        if (ownerHasIt_) throw BrowserError::ownerHasIt();
        if (since(start) > loadingDeadline) {
            std::string state;
            try {
                // Past the deadline the document is asked for its state. If it is at least
                // interactive, a slow image or script does not matter and the page is used as it
                // is.
                state = call("state", nlohmann::json::object());
            } catch (const BrowserError&) {
                throw BrowserError::timeout();
            }
            if (state == "interactive" || state == "complete") break;
            throw BrowserError::timeout();
        }
        wait(pollStep);
    }
    if (loadError_) {
        // Moved out and cleared before throwing, so the same failure is not reported twice.
        auto error = std::move(*loadError_);
        loadError_.reset();
        throw BrowserError::load(std::move(error));
    }
    const auto quietStart = Clock::now();
    auto lastChange = quietStart;
    // Differs from the -2 of a failed call and from any count of zero or more, so the first sample
    // registers as a change and starts the quiet span.
    long last = -1;
    while (since(quietStart) < quietMost) {
        long count = -2;
        try {
            const auto answer = call("mutations", nlohmann::json::object());
            char* end = nullptr;
            const long parsed = std::strtol(answer.c_str(), &end, 10);
            // Accepts the answer only if all of it is a number. Otherwise count stays -2, and
            // repeated failures then count as no change and end the wait too.
            if (!answer.empty() && end && *end == '\0') count = parsed;
        } catch (const BrowserError&) {
        }
        // Returns once the count has held still for 0.6 seconds. A page that keeps changing leaves
        // the loop after 1.5 seconds, without an error.
        if (count == last && since(lastChange) >= quietSpan) return;
        if (count != last) {
            lastChange = Clock::now();
            last = count;
        }
        wait(pollStep);
    }
}

// Takes a snapshot of the page as it stands, without passing the gate or waiting for a load; the
// callers do that first.
PageSnapshot AgentBrowser::read() {
    const QUrl url = page_->url();
    // A blank or about: page counts as no page at all.
    if (!url.isValid() || !isWeb(lowerScheme(url))) throw BrowserError::noPage();
    const auto answer = tessel::jsondepth::parse(call("snapshot", nlohmann::json::object())).value;
    if (!answer.is_object()) throw BrowserError::load("snapshot");
    PageSnapshot snapshot;
    if (const auto elements = answer.find("elements"); elements != answer.end() && elements->is_array()) {
        for (const auto& item : *elements) {
            if (item.is_object()) snapshot.elements.push_back(elementFrom(item));
        }
    }
    // Address and title come from the engine, not from the script's answer.
    snapshot.url = url.toString(QUrl::FullyEncoded).toStdString();
    snapshot.title = page_->title().toStdString();
    snapshot.text = text(answer, "text").value_or("");
    std::vector<std::string> frames;
    if (const auto given = answer.find("frames"); given != answer.end() && given->is_array()) {
        for (const auto& frame : *given) {
            if (frame.is_string()) frames.push_back(frame.get<std::string>());
        }
    }
    // Joins the frames the script sees with those noted during navigation. Sorting comes first
    // because unique() removes only neighbouring duplicates.
    frames.insert(frames.end(), subframes_.begin(), subframes_.end());
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    snapshot.frames = std::move(frames);
    return snapshot;
}

PageSnapshot AgentBrowser::open(const std::string& address) {
    gate();
    const QUrl url(QString::fromStdString(address));
    // Checked before loading, so a refused address leaves the current page in place.
    if (!url.isValid() || !isWeb(lowerScheme(url))) throw BrowserError::blocked(tessel::L("http·https 주소만 열 수 있어요"));
    const auto start = Clock::now();
    // Settling waits for the load that this starts, not for the page before it.
    loading_ = true;
    page_->load(url);
    // No grace is needed, since loading_ is already true.
    settle(false);
    auto snapshot = read();
    // Pages that build their text by script may be almost empty at first, so they are read again
    // each second. The limit runs from the start of the load: one that took 12 seconds leaves
    // about 8. A page that stays short is returned as it is.
    while (platform::text::characterCount(snapshot.text) < shortestText && since(start) < rereadUntil) {
        wait(1);
        if (ownerHasIt_) throw BrowserError::ownerHasIt();
        snapshot = read();
    }
    return snapshot;
}

PageSnapshot AgentBrowser::current() {
    gate();
    return read();
}

// Turns the script's refusal words into errors. Any other answer passes, including the JSON that
// "prepare" gives on success.
void AgentBrowser::checkRefusal(const std::string& answer, const std::string& ref) const {
    if (answer == "missing") throw BrowserError::noElement(ref);
    if (answer == "sensitive") throw BrowserError::sensitive();
    if (answer == "notfield") throw BrowserError::blocked(ref + tessel::L(" 요소는 입력할 수 없는 칸이에요"));
    if (answer == "nofocus") throw BrowserError::blocked(ref + tessel::L(" 칸에 커서를 둘 수 없어서 입력하지 않았어요"));
}

PageSnapshot AgentBrowser::finish(bool grace) {
    settle(grace);
    return read();
}

// Prefers a real mouse click at the point the script gives, and falls back to a click made by the
// script when the window is absent or hidden, the point was not hit, or no coordinates came.
PageSnapshot AgentBrowser::click(const std::string& ref) {
    gate();
    const auto prepared = call("prepare", {{"ref", ref}});
    checkRefusal(prepared, ref);
    const auto point = tessel::jsondepth::parse(prepared).value;
    const bool realClick = window_ && window_->isVisible() && point.is_object() && point.value("hit", false) == true &&
                           point.contains("x") && point["x"].is_number() && point.contains("y") && point["y"].is_number();
    if (realClick) {
        const QPointF local(point["x"].get<double>(), point["y"].get<double>());
        // The web view passes its input to an inner widget, its focus proxy, so the events must go
        // there to reach the page.
        QWidget* target = view_->focusProxy() ? view_->focusProxy() : view_.data();
        const QPointF global = target->mapToGlobal(local);
        // sendEvent() delivers before it returns, so the flag covers exactly these two events and
        // the owner's later input is still noticed.
        synthesizing_ = true;
        QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
        // The last button argument is the state after the event: none is held once the left one is
        // released.
        QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &up);
        synthesizing_ = false;
    } else {
        checkRefusal(call("click", {{"ref", ref}}), ref);
    }
    // A click may open another page, so the grace pause is used.
    return finish(true);
}

PageSnapshot AgentBrowser::type(const std::string& ref, const std::string& typed, bool submit) {
    gate();
    checkRefusal(call("type", {{"ref", ref}, {"text", typed}, {"submit", submit}}), ref);
    // Typing alone is not expected to load anything; the grace pause is used only when the form is
    // submitted.
    return finish(submit);
}

PageSnapshot AgentBrowser::select(const std::string& ref, const std::string& value) {
    gate();
    const auto answer = call("select", {{"ref", ref}, {"value", value}});
    // These two answers need the requested value in their message, so they are handled before the
    // general refusals.
    if (answer == "nooption") throw BrowserError::blocked("'" + value + tessel::L("' 보기가 없어요"));
    if (answer == "ambiguous") {
        throw BrowserError::blocked("'" + value + tessel::L("'에 맞는 보기가 여러 개예요. 보기 글자 그대로 골라 주세요"));
    }
    checkRefusal(answer, ref);
    return finish(true);
}

PageSnapshot AgentBrowser::scroll(bool down) {
    gate();
    call("scroll", {{"down", down}});
    return finish(false);
}

PageSnapshot AgentBrowser::back() {
    gate();
    if (!page_->history()->canGoBack()) throw BrowserError::blocked(tessel::L("뒤로 갈 페이지가 없어요"));
    // Set before the engine reports the start, so settle() cannot mistake the page being left for
    // the result.
    loading_ = true;
    // Straight to the entry before, even when the engine would skip it as one a script added.
    auto* history = page_->history();
    history->goToItem(history->backItem());
    return finish(true);
}

std::string AgentBrowser::find(const std::string& query) {
    gate();
    // The snapshot itself is not used, but read() throws when no web page is open, so the search
    // never runs on a blank one.
    read();
    auto answer = call("find", {{"q", query}});
    // No match is an ordinary answer in words, not an error.
    if (!answer.empty()) return answer;
    return "'" + query + tessel::L("' 글자를 찾지 못했어요");
}

// Made from a fresh snapshot, so it describes the element as it is now, together with the page's
// address. None when the ref is no longer on the page.
std::optional<std::string> AgentBrowser::signature(const std::string& ref) {
    gate();
    const auto snapshot = read();
    const auto* element = snapshot.element(ref);
    if (!element) return std::nullopt;
    return ElementSignature::make(*element, snapshot.url);
}

void AgentBrowser::handOff(const std::string& reason, const std::optional<std::string>& highlight) {
    // Set first, so an operation waiting in gate() or settle() stops with ownerHasIt at its next
    // check. It stays set until takeBack().
    ownerHasIt_ = true;
    setStatus(reason);
    bringToFront();
    if (!highlight) return;
    // call() may block in a nested loop for up to 20 seconds, so the outline is drawn later from
    // the event loop and handOff() returns at once. Passing this as context drops the request if
    // the browser is destroyed first; a failed outline is ignored, as the hand-off works without
    // it.
    QTimer::singleShot(0, this, [this, ref = *highlight] {
        try {
            call("outline", {{"ref", ref}});
        } catch (const BrowserError&) {
        }
    });
}

// Runs from the bar's button, possibly inside the nested loop of a running operation, so it just
// sets the flag and the status and leaves the stopping to that operation's next check.
void AgentBrowser::takeOver() {
    ownerHasIt_ = true;
    setStatus(tessel::L("이제 직접 하세요"));
}

}  // namespace kettlemoor
