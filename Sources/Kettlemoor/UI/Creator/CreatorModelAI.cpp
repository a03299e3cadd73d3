/*
 * Has the empty slots drawn from the user's photos and brings the drawings back into the model.
 * startAuto() copies what the job needs on the main thread, the worker draws and cuts out, and
 * posted closures report back. A result counts only if its task was not stopped and its generation
 * is still current. It then goes through applyDraw() while the model lives, or straight into the
 * store when the model has gone after a save.
 */
#include "Kettlemoor/UI/Creator/CreatorModel.hpp"

#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/Sprite/Making/RealSprite.hpp"
#include "Kettlemoor/UI/Creator/CreatorModelShared.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

CreatorModel::AutoDrawer CreatorModel::AutoDrawer::codex(ChatGPTCharacterClient client) {
    // Both functions share one client, which lives as long as either of them does.
    auto shared = std::make_shared<const ChatGPTCharacterClient>(std::move(client));
    return {
        [shared](std::stop_token cancel) {
            return shared->codexPath() &&
                   shared->status(cancel).kind() == ChatGPTCharacterClient::Status::Kind::ready;
        },
        [shared](const Pictures& photos, std::stop_token cancel) { return shared->draw(photos, true, {}, cancel); },
    };
}

CreatorModel::Pictures CreatorModel::aiSources() const {
    Pictures sources;
    for (const auto& [slot, cut] : photoCuts_) {
        // photos_ holds only pictures added in this session, so a reopened character falls back to
        // its cut-outs; one of 60 x 40 without a photo is left out.
        if (const auto photo = photos_.find(slot); photo != photos_.end()) {
            sources[slot] = photo->second;
        } else if (CustomCharacter::exceedsCanvas(cut)) {
            sources[slot] = cut;
        }
    }
    return sources;
}

void CreatorModel::cancelDraw() {
    // Moving the pointer out empties drawTask_ at once, so a new touch-up can start before the old
    // worker has noticed the stop. The worker holds its own reference to the stop source.
    if (auto task = std::move(drawTask_)) task->request_stop();
}

void CreatorModel::startAuto(AutoDrawer chatGPT) {
    if (qaAI || !services_.autoRefine() || !services_.routeReady() || art_ || drawTask_) return;
    std::map<CustomSlot, CustomCharacterStore::PixelSize> basis;
    for (const auto& [slot, cut] : photoCuts_) {
        // A single photo cut of pixel-art size rules out the touch-up for the whole character.
        if (!CustomCharacter::exceedsCanvas(cut)) return;
        // The sizes record which photo cuts the drawings were made from; mergeAI() receives them
        // along with the drawings.
        basis[slot] = {cut.width, cut.height};
    }
    std::set<CustomSlot> empty;
    for (const auto slot : tessel::EnumCases<CustomSlot>::values) {
        if (!photoCuts_.contains(slot)) empty.insert(slot);
    }
    auto sources = aiSources();
    if (sources.empty() || empty.empty()) return;

    const auto noted = generation_;
    auto task = std::make_shared<std::stop_source>();
    drawTask_ = task;
    // The worker uses only its captured copies. It passes this along but must not use it: only the
    // posted closures do, on the main thread and after checking alive.
    services_.drawOff([queue = services_.queue, shared = shared_, cutout = services_.cutout, this, noted, task,
                       drawer = std::move(chatGPT), sources = std::move(sources), empty = std::move(empty),
                       basis = std::move(basis)] {
        const auto cancel = task->get_token();
        DrawResult result;
        if (!drawer.ready(cancel)) {
            result.skipped = true;
        } else {
            // Posted only once the drawer is ready, so a touch-up that gets skipped never shows as
            // drawing.
            queue->post([shared, this, noted] {
                if (!shared->alive || generation_ != noted) return;
                auto_ = AutoStatus::drawing();
                announce();
            });
            try {
                for (const auto& [slot, picture] : drawer.draw(sources, cancel)) {
                    // Pictures returned for slots that already had a photo cut are ignored.
                    if (!empty.contains(slot)) continue;
                    if (auto cut = cutout(picture)) result.cuts[slot] = RealSprite::source(cut->image);
                }
                // Drawings in which no subject is found count as a failure, not as an empty
                // success.
                if (result.cuts.empty()) result.failure = tessel::L("AI 그림에서 모습을 찾지 못했어요.");
            } catch (const tessel::ArtFailure& failure) {
                result.failure = failure.message();
            } catch (const std::exception&) {
                result.failure = tessel::L("AI 다듬기에 실패했어요.");
            }
        }
        queue->post([shared, this, noted, task, basis, result = std::move(result)]() mutable {
            // A stopped task returns before anything else, so neither its failure message nor its
            // pictures reach the page or the store.
            if (task->stop_requested()) return;
            if (shared->alive) {
                if (generation_ == noted) applyDraw(std::move(result), basis);
            } else if (shared->savedID && shared->generation == noted && !result.cuts.empty()) {
                // The page has gone after saving: the pictures still belong to the saved character.
                shared->store->mergeAI(*shared->savedID, result.cuts, basis);
            }
        });
    });
}

void CreatorModel::applyDraw(DrawResult result, const std::map<CustomSlot, CustomCharacterStore::PixelSize>& basis) {
    // Cleared before any announcement, so listeners see drawing() as false and a later touch-up is
    // not refused.
    drawTask_.reset();
    if (result.skipped) {
        auto_.reset();
        announce();
        return;
    }
    for (const auto& [slot, cut] : result.cuts) {
        if (photoCuts_.contains(slot)) continue;
        aiCuts_[slot] = cut;
        showCurrent(slot);
    }
    auto_ = result.failure ? AutoStatus::failed(*result.failure) : AutoStatus::done();
    rebuild();
    // The character was saved while the drawing ran, so the stored copy lacks these pictures. If
    // it has not been saved yet, save() takes them from inputs_.
    if (savedID_ && !result.cuts.empty()) store_.mergeAI(*savedID_, result.cuts, basis);
}

}  // namespace kettlemoor
