/*
 * Passes each navigation to the policy given at construction and answers page dialogs with fixed
 * results, so a script waiting on one continues at once.
 */
#include "Kettlemoor/Browser/AgentBrowserPage.hpp"

namespace kettlemoor {

AgentBrowserPage::AgentBrowserPage(QWebEngineProfile* profile, Policy policy, QObject* parent)
    : QWebEnginePage(profile, parent), policy_(std::move(policy)) {}

bool AgentBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return policy_(url, isMainFrame);
}

void AgentBrowserPage::javaScriptAlert(const QUrl&, const QString&) {}

bool AgentBrowserPage::javaScriptConfirm(const QUrl&, const QString&) { return false; }

// False tells the script the prompt was cancelled, so the result pointer can stay unwritten.
bool AgentBrowserPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) { return false; }

void AgentBrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) {}

QStringList AgentBrowserPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) { return {}; }

}  // namespace kettlemoor
