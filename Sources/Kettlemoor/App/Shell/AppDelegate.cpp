// App/Shell holds the delegate, launch, openers, hooks, the dashboard window, page memory, problem
// report, login item.
#include "Kettlemoor/App/Shell/AppDelegate.hpp"

#include <QUrl>

#include "Kettlemoor/Models/SetupFile.hpp"

namespace kettlemoor {
namespace {

std::optional<std::filesystem::path> localFile(const std::string& url) {
    if (url.empty()) return std::nullopt;
    if (url.front() == '/') return std::filesystem::path(url);
    const QUrl parsed(QString::fromStdString(url));
    if (!parsed.isLocalFile()) return std::nullopt;
    return std::filesystem::path(parsed.toLocalFile().toStdString());
}

// Ignores ASCII case, so "My.BrambleWick" matches.
bool hasSetupExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    if (ext.empty()) return false;
    ext.erase(0, 1);
    // tolower is undefined for negative values, which bytes of non-ASCII names can be where char
    // is signed; hence the cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == SetupFile::ext;
}

}  // namespace

AppDelegate::AppDelegate(platform::MainQueue& queue, Hooks hooks)
    : queue_(queue), hooks_(std::move(hooks)), monitor_(1.0, queue) {}

void AppDelegate::applicationDidFinishLaunching() {
    if (hooks_.launch) hooks_.launch();
}

std::optional<std::filesystem::path> AppDelegate::firstSetupFile(const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        if (auto path = localFile(url); path && hasSetupExtension(*path)) return path;
    }
    return std::nullopt;
}

bool AppDelegate::isProgramURL(const std::string& url) {
    return QUrl(QString::fromStdString(url)).scheme().compare(QStringLiteral("bramblewick"), Qt::CaseInsensitive) == 0;
}

void AppDelegate::open(const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        // The hook and the link are copied into the posted call, so it does not depend on the
        // delegate or the caller's list still being there.
        if (isProgramURL(url) && hooks_.openURL) queue_.post([open = hooks_.openURL, url] { open(url); });
    }
    auto file = firstSetupFile(urls);
    // Posted after the links, so the import is queued behind them. Without a settings file or a
    // hook, nothing is queued.
    if (!file || !hooks_.importSetupFile) return;
    queue_.post([import = hooks_.importSetupFile, path = *file] { import(path); });
}

}  // namespace kettlemoor
