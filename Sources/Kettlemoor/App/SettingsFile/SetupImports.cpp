#include "Kettlemoor/App/SettingsFile/SetupImports.hpp"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "Platform/ProgramEnd.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace fs = std::filesystem;
using platform::ProgramEnd;
using tessel::L;

// A file as the worker read it: staged, or refused with the text the user sees. The staging
// folder goes with the value on every road the install did not take it on (a refusal after the
// end, a cancel, a queue that never ran the answer).
class SetupImports::Reading {
public:
    explicit Reading(SetupFile::Staged staged) : staged_(std::move(staged)) {}
    explicit Reading(std::string problem) : problem_(std::move(problem)) {}
    Reading(Reading&& other) noexcept
        : staged_(std::exchange(other.staged_, std::nullopt)), problem_(std::move(other.problem_)) {}
    Reading& operator=(Reading&&) = delete;
    ~Reading() { discard(); }

    const SetupFile::Staged* staged() const { return staged_ ? &*staged_ : nullptr; }
    const std::string& problem() const { return problem_; }

    void discard() {
        if (!staged_) return;
        std::error_code ignored;
        fs::remove_all(staged_->temp, ignored);
        staged_.reset();
    }

private:
    std::optional<SetupFile::Staged> staged_;
    std::string problem_;
};

SetupImports::SetupImports(Env env) : env_(std::move(env)) {}

void SetupImports::start(const fs::path& file) {
    if (current_ == file || std::find(waiting_.begin(), waiting_.end(), file) != waiting_.end()) return;
    if (busy()) {
        waiting_.push_back(file);
        return;
    }
    begin(file);
}

void SetupImports::begin(const fs::path& file) {
    current_ = file;
    target_.emplace(env_.target());
    reading_ = env_.pool.runThen(
        env_.queue,
        [read = env_.read, file, parent = target_->dirs.root] {
            // An end that came first needs no reading it would wait for.
            if (ProgramEnd::begun()) return Reading(std::string());
            auto reading = [&] {
                try {
                    return Reading(read(file, parent));
                } catch (const std::exception& problem) {
                    return Reading(std::string(problem.what()));
                } catch (...) {
                    return Reading(std::string(SetupFile::couldNotProcess().what()));
                }
            }();
            // The end may not wait for the main thread to take it: the staging folder goes now.
            if (ProgramEnd::begun()) reading.discard();
            return reading;
        },
        [this](Reading reading) { answer(std::move(reading)); });
}

void SetupImports::answer(Reading reading) {
    // Once the end has begun nothing is asked: this import and those waiting are given up.
    const bool asked = !ProgramEnd::begun();
    const Outcome outcome = asked ? ask(reading) : Outcome::cancelled;
    reading.discard();
    current_.reset();
    target_.reset();
    if (!asked || outcome == Outcome::imported) waiting_.clear();
    if (asked && env_.finished) env_.finished(outcome);
    if (waiting_.empty() || ProgramEnd::begun()) return;
    const fs::path next = waiting_.front();
    waiting_.pop_front();
    begin(next);
}

SetupImports::Outcome SetupImports::ask(Reading& reading) {
    // Files handed over in turn are told apart by their paths.
    const std::string file = "\n\n" + L("파일: %@", current_->string());
    const auto refuse = [&](const std::string& problem) {
        env_.dialogs.alert(L("가져올 수 없는 파일이에요"), problem + file, "");
        return Outcome::refused;
    };
    const SetupFile::Staged* staged = reading.staged();
    if (!staged) return refuse(reading.problem());
    try {
        SetupFile::checkRoom(*staged, target_->store, target_->dirs, target_->screens);
    } catch (const std::exception& problem) {
        return refuse(problem.what());
    }
    const std::string question =
        L("캐릭터 팩 %d개, 내 캐릭터 %d개, 설정 %d가지로 바뀌어요. 지금 상태는 백업해 두고, 끝나면 앱을 다시 시작해요.",
          staged->packs, staged->characters, static_cast<int>(staged->settings.size())) +
        file;
    if (!env_.dialogs.confirm(L("이 컴퓨터의 브램블윅을 이 파일대로 바꿀까요?"), question, L("가져오기"), L("취소"))) {
        return Outcome::cancelled;
    }
    try {
        SetupFile::install(*staged, target_->store, target_->dirs, target_->screens, target_->now);
    } catch (const std::exception& failure) {
        reading.discard();
        env_.dialogs.alert(L("가져오지 못했어요"), failure.what(), "");
        return Outcome::failed;
    }
    SetupFile::replaced = true;
    env_.dialogs.alert(L("다 가져왔어요!"), L("다시 시작하면 그 컴퓨터의 브램블윅 그대로예요."), L("다시 시작"));
    return Outcome::imported;
}

}  // namespace kettlemoor
