#pragma once

#include <functional>

#include <QWebEnginePage>

namespace kettlemoor {

// The agent browser's page: every navigation goes through the browser's policy, and the page's
// dialogs, file choosers and console lines go nowhere: no window opens for them and nothing the
// page writes reaches a log.
class AgentBrowserPage final : public QWebEnginePage {
    Q_OBJECT
public:
    using Policy = std::function<bool(const QUrl& url, bool mainFrame)>;

    AgentBrowserPage(QWebEngineProfile* profile, Policy policy, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& old, const QStringList& accepted) override;

private:
    Policy policy_;
};

}  // namespace kettlemoor
