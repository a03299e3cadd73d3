/*
 * Loads a shared library on the first request for a symbol and accepts it only if its own version
 * function returns the expected text. One attempt is made per object, and its outcome, a handle or
 * a reason, is what later calls see. lock_ covers that state, so concurrent first callers load
 * once.
 */
#include "Platform/LateModule.hpp"

#include <dlfcn.h>

#include <system_error>

namespace platform {

LateModule::LateModule(std::string fileName, std::string prefix, std::string version)
    : fileName_(std::move(fileName)), prefix_(std::move(prefix)), version_(std::move(version)) {}

std::filesystem::path LateModule::file() const {
    if (!folder.empty()) return folder / fileName_;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto folder = error ? std::filesystem::current_path(error) : program.parent_path();
    // A program at /opt/app/bin/main looks in /opt/app/lib/kettlemoor first, then beside itself in
    // /opt/app/bin.
    const auto installed = folder / ".." / "lib" / "kettlemoor" / fileName_;
    if (std::filesystem::exists(installed, error)) return installed.lexically_normal();
    return folder / fileName_;
}

void LateModule::load() {
    // Set before anything can fail, so a failed load is not repeated.
    tried_ = true;
    const auto path = file();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        failure_ = reason ? reason : path.string();
        return;
    }
    using Version = const char*();
    auto* version = reinterpret_cast<Version*>(::dlsym(handle, (prefix_ + "_version").c_str()));
    if (!version) {
        failure_ = path.string() + ": not a " + prefix_ + " module";
        return;
    }
    if (version() != version_) {
        failure_ = path.string() + ": version " + version() + ", not " + version_;
        return;
    }
    // Set only after both checks, so symbol gives null for a rejected module.
    handle_ = handle;
}

void* LateModule::symbol(const std::string& name) {
    const std::lock_guard guard(lock_);
    if (!tried_) load();
    return handle_ ? ::dlsym(handle_, name.c_str()) : nullptr;
}

std::string LateModule::failure() {
    const std::lock_guard guard(lock_);
    return failure_;
}

bool LateModule::loaded() {
    const std::lock_guard guard(lock_);
    return handle_ != nullptr;
}

}  // namespace platform
