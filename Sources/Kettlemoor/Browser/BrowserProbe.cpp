/*
 * Checks the address argument, starts a watchdog, loads the page in a default, off-screen
 * AgentBrowser and prints a report of the snapshot. The report also asks the live browser for the
 * HTML length and last HTTP status, so it must be built while that browser still shows the page.
 * Exit status is 2 for a bad address, 1 for a BrowserError, 3 from the watchdog and 0 otherwise.
 */
#include "Kettlemoor/Browser/BrowserProbe.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <fmt/format.h>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Browsing/CheckoutDetector.hpp"
#include "Kettlemoor/Browser/AgentBrowser.hpp"
#include "Platform/Text.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::BrowserProbe {

namespace {

constexpr int watchdogSeconds = 35;
constexpr long modelLimit = 12000;

// The model limit applies only to the page text, so the checkout, button and frame lines after it
// are never cut by it.
std::string report(AgentBrowser& browser, const PageSnapshot& page, double seconds) {
    const auto length = browser.evaluateInPage("document.documentElement.outerHTML.length");
    char* end = nullptr;
    long html = std::strtol(length.c_str(), &end, 10);
    // An empty string also leaves end on the terminator, hence its own test; "5120" gives 5120,
    // while "51x" gives 0.
    if (length.empty() || *end != '\0') html = 0;
    std::string buttons;
    for (const auto& element : page.elements) {
        if (const auto verdict = CheckoutDetector::element(element)) {
            if (!buttons.empty()) buttons += " / ";
            buttons += "[" + element.ref + "] " + *verdict;
        }
    }
    std::string frames;
    for (const auto& frame : page.frames) {
        if (!frames.empty()) frames += " ";
        frames += platform::text::prefix(frame, 100);
    }
    const auto checkout = CheckoutDetector::page(page.url, page.title, page.frames);
    return fmt::format("== {:.1f}초 · HTTP {} · 요소 {}개 · 글자 {} · 프레임 {} · HTML {}\n", seconds,
                       browser.lastStatus().value_or(0), page.elements.size(),
                       platform::text::characterCount(page.text), page.frames.size(), html) +
           page.forModel(modelLimit) + "\n== 결제 화면: " + checkout.value_or(tessel::L("아님")) +
           "\n== 결제 버튼: " + (buttons.empty() ? tessel::L("없음") : buttons) + "\n== 프레임: " + frames + "\n";
}

}  // namespace

int run(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto address = arguments.valueAfter("--agent-browse");
    const QUrl url(QString::fromStdString(address.value_or("")), QUrl::StrictMode);
    if (!address || address->empty() || !url.isValid()) {
        err << "사용법: Kettlemoor --agent-browse <url> [--out <파일>]\n";
        return 2;
    }
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // This can fire only while an event loop runs, which the browser's waits provide.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fputs(tessel::L("시간 초과").append("\n").c_str(), stderr);
        // _Exit runs no destructors and need not flush stdio, so buffered output is flushed first.
        std::fflush(nullptr);
        std::_Exit(3);
    });
    watchdog.start(watchdogSeconds * 1000);

    AgentBrowser browser(AgentBrowser::Options{});
    const auto start = std::chrono::steady_clock::now();
    PageSnapshot page;
    try {
        page = browser.open(*address);
    } catch (const BrowserError& error) {
        out << "== 오류: " << error.message() << "\n";
        return 1;
    }
    // The clock starts after the browser is built, so this covers open() alone.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto text = report(browser, page, seconds);
    out << text << "\n";
    out.flush();
    if (const auto file = arguments.valueAfter("--out")) {
        QSaveFile saved(QString::fromStdString(*file));
        // QSaveFile replaces the target only on commit, so a failed or short write leaves an
        // existing file as it was.
        const bool written = saved.open(QIODevice::WriteOnly) &&
                             saved.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
                             saved.commit();
        // The report is out already; the copy is a convenience, so its failure only says so.
        if (!written) err << tessel::L("--out 파일을 쓰지 못했어요: %@", *file) << "\n";
    }
    return 0;
}

}  // namespace kettlemoor::BrowserProbe
