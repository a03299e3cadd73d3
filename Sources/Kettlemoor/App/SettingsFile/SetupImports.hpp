#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/SettingsFile/SetupInstall.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

// Settings imports, one at a time. A file is read, checked and staged on a worker thread while the
// program goes on; its refusal, or its question, install and announcement, follow on the main
// thread once the reading is done. A file handed over while another import is under way waits its
// turn (the same file handed again is not taken twice). Once the program's end has begun, nothing
// more is asked: a reading that finishes then removes its staging folder at once.
class SetupImports {
public:
    // What an import acts on.
    struct Target {
        platform::SettingsStore& store;
        SetupFile::Dirs dirs;
        std::vector<SetupFile::Rect> screens;
        double now = 0;
    };

    // How an import talks to the user.
    struct Dialogs {
        // True when the user chose the accept button.
        std::function<bool(const std::string& title, const std::string& text, const std::string& accept,
                           const std::string& cancel)>
            confirm;
        // An alert with one button; an empty button text means the usual OK.
        std::function<void(const std::string& title, const std::string& text, const std::string& button)> alert;
    };

    enum class Outcome { refused, cancelled, failed, imported };

    // Reads, checks and stages a file inside the staging folder's parent (SetupFile::inspect); runs
    // on the worker. What it throws is a refusal, its text the one the user sees.
    using Reader = std::function<SetupFile::Staged(const std::filesystem::path& file,
                                                   const std::filesystem::path& stagingParent)>;

    struct Env {
        platform::MainQueue& queue;
        platform::WorkerPool& pool;  // its work holds the program's end
        Reader read;
        // The machine of an import, taken when its reading starts.
        std::function<Target()> target;
        Dialogs dialogs;
        // After each import the user saw to its end; on imported the store is closed for writing
        // (SetupFile::replaced) and the files still waiting are dropped.
        std::function<void(Outcome)> finished;
    };

    explicit SetupImports(Env env);
    SetupImports(const SetupImports&) = delete;
    SetupImports& operator=(const SetupImports&) = delete;

    // On the main thread.
    void start(const std::filesystem::path& file);
    // True from a start until its import is over.
    bool busy() const { return current_.has_value(); }

private:
    class Reading;
    void begin(const std::filesystem::path& file);
    void answer(Reading reading);
    Outcome ask(Reading& reading);

    Env env_;
    std::optional<std::filesystem::path> current_;
    std::optional<Target> target_;
    std::deque<std::filesystem::path> waiting_;
    platform::Cancellable reading_;
};

}  // namespace kettlemoor
