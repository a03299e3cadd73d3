#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Browsing/PageSnapshot.hpp"

class QLabel;
class QUrl;
class QVariant;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace kettlemoor {

class AgentBrowserPage;

// The agent's own web browser: one web view whose pages the agent reads as snapshots and acts on
// by reference, either off screen (an off-the-record profile, no window) or on screen (a profile
// kept under the data folder and a window of its own, built hidden, in which the owner can watch
// and take over). Every operation runs on the main thread; its waits run the event loop, so the
// window stays usable while the agent waits. Failures are thrown as BrowserError.
class AgentBrowser final : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::optional<std::string> name;  // the character working the browser, for the window's title
        bool offscreen = true;
        std::filesystem::path storage;    // the on-screen profile's folder
    };

    explicit AgentBrowser(Options options);
    ~AgentBrowser() override;

    PageSnapshot open(const std::string& address);
    PageSnapshot current();
    PageSnapshot click(const std::string& ref);
    PageSnapshot type(const std::string& ref, const std::string& text, bool submit);
    PageSnapshot select(const std::string& ref, const std::string& value);
    PageSnapshot scroll(bool down);
    PageSnapshot back();
    std::string find(const std::string& text);
    std::optional<std::string> signature(const std::string& ref);
    void handOff(const std::string& reason, const std::optional<std::string>& highlight);
    // The window's "내가 할게".
    void takeOver();

    void show();
    void setStatus(const std::optional<std::string>& text);
    void takeBack();

    bool ownerHasIt() const { return ownerHasIt_; }
    std::string status() const;
    std::optional<int> lastStatus() const { return lastStatus_; }
    QWidget* window() const;
    QWebEngineView* view() const;
    // An expression evaluated in the page's own world (not the agent's), as text; empty when it
    // fails or gives no text.
    std::string evaluateInPage(const std::string& expression);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // What every operation fails with once the program is ending.
    static BrowserError ending();

private:
    using Clock = std::chrono::steady_clock;

    void gate();
    // The status line, shortened to the label's width as it is now.
    void fitStatus();
    void settle(bool grace);
    PageSnapshot read();
    std::string call(const std::string& op, const nlohmann::json& args);
    QVariant evaluate(const QString& source, unsigned world, double timeout);
    void wait(double seconds);
    void checkRefusal(const std::string& answer, const std::string& ref) const;
    PageSnapshot finish(bool grace);
    void makeWindow(const std::optional<std::string>& name);
    void bringToFront();

    void onNavigation(const QUrl& url, bool mainFrame, bool& accept);

    bool ownerHasIt_ = false;
    std::optional<Clock::time_point> lastOwnerInput_;
    bool synthesizing_ = false;
    bool loading_ = false;
    std::optional<std::string> loadError_;
    std::optional<int> lastStatus_;
    std::vector<std::string> subframes_;

    QWebEngineProfile* profile_ = nullptr;
    AgentBrowserPage* page_ = nullptr;
    QPointer<QWebEngineView> view_;
    QPointer<QWidget> window_;
    QPointer<QLabel> statusLabel_;
    std::string statusText_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    friend class AgentBrowserPage;
};

}  // namespace kettlemoor
