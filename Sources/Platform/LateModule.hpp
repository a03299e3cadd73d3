#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace platform {

// A shared object of the program's own build that is loaded at its first use, not at start, so
// that the libraries only one action needs (and every library they pull in) cost nothing until
// then. It is found at <program folder>/../lib/kettlemoor/<name> when that exists (installed),
// else beside the program (the build tree), and it stays loaded for the rest of the run. Each
// module answers `<prefix>_version` with the version it was built for; one of another version (left
// behind by an update of the program alone) is never called.
class LateModule {
public:
    // fileName: e.g. "kettlemoor-media.so"; prefix: the module's entry point names start with it.
    LateModule(std::string fileName, std::string prefix, std::string version);
    LateModule(const LateModule&) = delete;
    LateModule& operator=(const LateModule&) = delete;

    // The entry point <prefix>_<name>, loading the module the first time; none when the module
    // is missing, of another version or lacks it. Any thread.
    template <class Function>
    Function* entry(const std::string& name) {
        return reinterpret_cast<Function*>(symbol(prefix_ + "_" + name));
    }

    // Why the module is not there, once a load failed; empty before and after a good one.
    std::string failure();
    std::filesystem::path file() const;
    // Whether the module has been loaded in this process (for checks of what start-up loads).
    bool loaded();

    // When set, the folder every module is found in instead: test programs, which do not sit
    // beside the modules of their build, point it there.
    static inline std::filesystem::path folder;

private:
    void* symbol(const std::string& name);
    void load();

    std::string fileName_;
    std::string prefix_;
    std::string version_;
    std::mutex lock_;
    bool tried_ = false;
    void* handle_ = nullptr;
    std::string failure_;
};

}  // namespace platform
