// The day record's part of the guard's centre: the feed of looks into three-minute blocks, the
// own-AI batch, and the user's corrections, clearing and export.
#include <algorithm>

#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Drift/Day/DayExport.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

namespace {

constexpr std::size_t maxAskedScreens = 200;

}  // namespace

void DriftCenter::dayLook(const std::optional<std::pair<DriftLabel, DriftSample>>& look, double now) {
    const double slot = driftSlot(now, DriftRules::blockSeconds, calendar());
    // A whole slot without looks lies between: the old block is recorded before this look counts.
    if (recorder_.start && slot - *recorder_.start > DriftRules::blockSeconds)
        if (const auto block = recorder_.close()) dayRecord(*block);
    std::optional<DayBlock> held;
    if (recorder_.start && *recorder_.start != slot) held = recorder_.close();
    recorder_.start = slot;
    if (look)
        recorder_.looks.push_back(*look);
    else
        ++recorder_.idle;
    if (held) dayRecord(*held);
}

void DriftCenter::dayRecord(const DayBlock& block) {
    announce([&] {
        day_.merge(block);
        day_.prune(this->now(), settings_.dayKeep, calendar());
    });
    DayFile::write(day_);
    dayRingUpdate();
    sendBatch();
}

bool DriftCenter::dayAIAgreed() const {
    const auto ai = desk_.ownAI();
    return settings_.dayAI && ai && settings_.dayAIFor == DayAI::consentName(*ai);
}

void DriftCenter::sendBatch() {
    const std::vector<DayAI::Item> items = std::move(unknown_);
    unknown_.clear();
    if (!settings_.dayAI || remoteBusy_ || remoteAsked_.size() >= maxAskedScreens) return;
    const auto ai = desk_.ownAI();
    if (!ai || !DayAI::allowed(*ai) || !dayAIAgreed()) return;
    const auto batch = DayAI::pick(items, remoteAsked_);
    for (const auto& item : batch) remoteAsked_.insert(item.key());
    if (batch.empty()) return;

    remoteBusy_ = true;
    const std::weak_ptr<bool> alive = alive_;
    const auto send = [ai = *ai](const std::string& prompt, std::function<void(std::optional<std::string>)> done) {
        if (!DayAI::remote) return done(std::nullopt);
        DayAI::remote(ai, DayAI::systemText, prompt, std::move(done));
    };
    DayAI::classify(batch, settings_.profile, settings_.memo, send, [this, alive](std::map<std::string, DriftLabel> labels) {
        if (alive.expired()) return;
        announce([&] {
            remoteBusy_ = false;
            for (const auto& [key, label] : labels) remoteWords_[key] = label;
            if (labels.empty())
                dayAIFailure_ = L("내 AI가 답하지 않아 이 컴퓨터의 규칙으로 판단했어요.");
            else
                dayAIFailure_.reset();
        });
    });
}

void DriftCenter::correctBlock(double start, DriftLabel label) {
    const auto found = std::find_if(day_.blocks.begin(), day_.blocks.end(), [&](const DayBlock& b) { return b.start == start; });
    if (found == day_.blocks.end() || !found->label) return;
    const DayBlock block = *found;
    announce([&] { day_.relabel(start, label); });
    DayFile::write(day_);
    if (!block.key.empty()) setMemo(DayMemo::adding(DayMemo::line(block.key, block.title, label), settings_.memo));
    dayRingUpdate();
}

void DriftCenter::clearDay() {
    const DriftAlert alert{
        L("하루 기록을 전부 지울까요?"),
        L("이 컴퓨터에 남은 %lld일 치 3분 블록이 모두 지워져요. 되돌릴 수 없어요. 내 기준 메모는 그대로 둬요.", settings_.dayKeep),
        {L("지우기"), L("취소")}};
    if (!desk_.ask(alert)) return;
    announce([&] {
        day_ = DayLog();
        recorder_ = DayRecorder();
    });
    DayFile::write(day_);
    dayRingUpdate();
}

void DriftCenter::exportCSV() {
    if (!DayExport::savePanel) return;
    const auto path = DayExport::savePanel(DayExport::suggestedName());
    if (!path) return;
    try {
        DayExport::write(*path, day_, calendar());
    } catch (const std::exception& error) {
        // A failed export must not pass for a saved file; the atomic write left nothing behind.
        desk_.ask(DriftAlert{L("CSV 파일을 저장하지 못했어요."), error.what(), {L("확인")}});
    }
}

}  // namespace kettlemoor
