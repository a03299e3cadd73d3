#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/UI/Creator/CreatorModel.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/TempFolder.hpp"

namespace creatortest {

using kettlemoor::CreatorModel;
using kettlemoor::CustomSlot;
using Picture = tessel::RGBAImage;

// An opaque block of colour on a clear canvas; the block is the subject.
inline Picture picture(int width, int height, int x0, int y0, int x1, int y1, std::uint8_t shade = 200) {
    Picture image{width, height, tessel::Frame(std::size_t(width) * height * 4, 0), true};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            auto* px = &image.bytes[(std::size_t(y) * width + x) * 4];
            px[0] = shade;
            px[1] = std::uint8_t(shade / 2);
            px[2] = 40;
            px[3] = 255;
        }
    }
    return image;
}

// A photo-sized subject: a long body with its head raised at one end.
inline Picture photo(bool facingLeft) {
    Picture image = picture(200, 120, 20, 60, 180, 110);
    const int x0 = facingLeft ? 20 : 120;
    for (int y = 10; y < 60; ++y) {
        for (int x = x0; x < x0 + 60; ++x) {
            auto* px = &image.bytes[(std::size_t(y) * 200 + x) * 4];
            px[0] = 200, px[1] = 100, px[2] = 40, px[3] = 255;
        }
    }
    return image;
}

// A picture of pixel-art size (at most 68 x 40).
inline Picture pixelArt() { return picture(30, 20, 4, 4, 26, 20); }

inline Picture clear(int width, int height) { return picture(width, height, 0, 0, 0, 0); }

inline std::vector<std::uint8_t> pngBytes(const Picture& image) {
    const auto text = kettlemoor::CustomCharacterStore::png(image);
    return {text.begin(), text.end()};
}

// Stands in for the user's drawing program.
struct FakeDrawer {
    bool ready = true;
    // Answers a drawing; may throw.
    std::function<CreatorModel::Pictures(const CreatorModel::Pictures&)> answer;
    int readyCalls = 0;
    int drawCalls = 0;
    CreatorModel::Pictures lastPhotos;
    std::stop_token lastCancel;
};

// The model's surroundings on virtual time. Work handed off waits until the test runs it.
struct Harness {
    platform::ManualQueue queue;
    std::vector<std::function<void()>> cuts;
    std::vector<std::function<void()>> draws;
    bool autoRefine = true;
    bool routeReady = true;
    bool unclear = false;
    std::shared_ptr<FakeDrawer> drawer = std::make_shared<FakeDrawer>();

    CreatorModel::Services services() {
        CreatorModel::Services services;
        services.queue = &queue;
        services.cutOff = [this](std::function<void()> work) { cuts.push_back(std::move(work)); };
        services.drawOff = [this](std::function<void()> work) { draws.push_back(std::move(work)); };
        // The subject is whatever is opaque; a clear picture has none.
        services.cutout = [this](const Picture& image) -> std::optional<kettlemoor::CustomSprite::Cutout> {
            bool any = false;
            for (std::size_t i = 3; i < image.bytes.size(); i += 4) any = any || image.bytes[i] != 0;
            if (!any) return std::nullopt;
            return kettlemoor::CustomSprite::Cutout{image, unclear,
                                                    {0, 0, double(image.width), double(image.height)}};
        };
        services.drawer = [fake = drawer] {
            return CreatorModel::AutoDrawer{
                [fake](std::stop_token) {
                    ++fake->readyCalls;
                    return fake->ready;
                },
                [fake](const CreatorModel::Pictures& photos, std::stop_token cancel) {
                    ++fake->drawCalls;
                    fake->lastPhotos = photos;
                    fake->lastCancel = cancel;
                    return fake->answer ? fake->answer(photos) : CreatorModel::Pictures{};
                },
            };
        };
        services.autoRefine = [this] { return autoRefine; };
        services.routeReady = [this] { return routeReady; };
        return services;
    }

    static void run(std::vector<std::function<void()>>& jobs) {
        auto now = std::move(jobs);
        jobs.clear();
        for (auto& job : now) job();
    }
    // Finishes every cut-out handed off and applies the results.
    void finishCuts() {
        run(cuts);
        queue.runPending();
    }
    void finishDraws() {
        run(draws);
        queue.runPending();
    }
    // Adds a picture and lets its cut-out finish.
    void add(CreatorModel& model, const Picture& image, CustomSlot slot) {
        model.add(pngBytes(image), slot);
        finishCuts();
    }
    void wait(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
};

using testsupport::TempFolder;

}  // namespace creatortest
