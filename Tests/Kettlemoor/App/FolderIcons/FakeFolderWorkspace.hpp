#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/App/FolderIcons/FolderIconWorkspace.hpp"

namespace foldericons {

// File-manager icons kept in memory. Icons set through it are "ours:<n>"; anything else a test
// puts in icons stands for an icon of the user's own.
struct FakeFolderWorkspace final : kettlemoor::FolderIconWorkspace {
    std::map<std::string, std::string> icons;  // folder path -> icon
    std::set<std::string> refuseSet, refuseClear;
    std::vector<std::string> log;  // "set <path>", "clear <path>", "remove pictures"
    int made = 0;
    std::optional<std::string> noIcons;      // why a refused set failed
    std::optional<std::string> fileManager;  // a file manager that does not show the icons

    std::optional<std::string> customIcon(const std::filesystem::path& folder) const override {
        const auto found = icons.find(folder.string());
        if (found == icons.end()) return std::nullopt;
        return found->second;
    }
    bool madeHere(const std::string& icon) const override { return icon.rfind("ours:", 0) == 0; }
    bool setIcon(const std::filesystem::path& folder, const QImage& picture) override {
        log.push_back("set " + folder.string());
        if (refuseSet.count(folder.string()) || picture.isNull()) return false;
        icons[folder.string()] = "ours:" + std::to_string(++made);
        return true;
    }
    bool clearIcon(const std::filesystem::path& folder) override {
        log.push_back("clear " + folder.string());
        if (refuseClear.count(folder.string())) return false;
        icons.erase(folder.string());
        return true;
    }
    void removePictures() override { log.push_back("remove pictures"); }
    std::optional<std::string> whyNoIcons(const std::filesystem::path&) const override { return noIcons; }
    std::optional<std::string> blindFileManager() const override { return fileManager; }
};

// A change's worker part and then its main-thread part, at once on the caller's thread.
inline void inPlace(std::function<void()> work, std::function<void()> then) {
    work();
    then();
}

}  // namespace foldericons
