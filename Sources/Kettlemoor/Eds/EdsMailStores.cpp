/*
 * Pairs the uid of each usable mail account with the path of its folders.db file. The session
 * overload connects on the EDS thread, takes a copy of the mail account list and passes it, with
 * Evolution's cache and data folders, to the other overload, which needs nothing but the file
 * system.
 */
#include "Kettlemoor/Eds/EdsMailStores.hpp"

#include <libedataserver/libedataserver.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

namespace kettlemoor::eds {
namespace {

// Something is at the path, even when it cannot be read.
bool present(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// The uid names a folder of its own inside the base folder.
bool plainFolderName(std::string_view uid) {
    return !uid.empty() && uid != "." && uid != ".." && uid.find('/') == std::string_view::npos &&
           uid.find('\0') == std::string_view::npos;
}

}  // namespace

std::vector<MailLink::Store> mailStores(const std::vector<EdsSession::Source>& accounts, const std::filesystem::path& cache,
                                        const std::filesystem::path& data) {
    std::vector<MailLink::Store> stores;
    for (const auto& account : accounts) {
        if (!plainFolderName(account.uid) || account.backend == "none" || account.backend == "vfolder") continue;
        auto summary = cache / account.uid / "folders.db";
        // The data folder is used only when the cache has no file and the data folder has one.
        // With neither, the cache path is still listed, so a store's file may not exist.
        if (auto own = data / account.uid / "folders.db"; !present(summary) && present(own)) summary = std::move(own);
        stores.push_back({account.uid, std::move(summary)});
    }
    return stores;
}

std::optional<std::vector<MailLink::Store>> mailStores(EdsSession& session) {
    if (!session.thread().call([&session] { return session.connect(); })) return std::nullopt;
    return mailStores(session.sources(SourceKind::mail), std::filesystem::path(e_get_user_cache_dir()) / "mail",
                      std::filesystem::path(e_get_user_data_dir()) / "mail");
}

}  // namespace kettlemoor::eds
