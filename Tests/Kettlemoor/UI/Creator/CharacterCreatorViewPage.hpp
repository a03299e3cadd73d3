#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QMimeData>

#include "Kettlemoor/AIDraw/AutoRefine.hpp"
#include "Kettlemoor/App/Kit/FriendCry.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Creator/CharacterCreatorView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace creatorpage {

using namespace kettlemoor;
namespace fs = std::filesystem;

inline const std::string savedID = "0F8E2A3C-1B2D-4E5F-8A9B-0C1D2E3F4A5B";

// A picture of one colour, as RGBA with alpha (premultiplied, opaque).
inline tessel::RGBAImage solid(int width, int height) {
    tessel::RGBAImage image{width, height, tessel::Frame(std::size_t(width) * std::size_t(height) * 4, 0xFF), true};
    for (std::size_t i = 0; i < image.bytes.size(); i += 4) image.bytes[i + 1] = image.bytes[i + 2] = 0x40;
    return image;
}

// The creator page over a store in a folder of its own, hosted off screen. Cut-outs take the
// whole picture as the subject and wait in `cuts` until the test runs them; the AI touch-up never
// runs; the dialogs record what they were asked and answer with `pictureAnswer`.
struct Page {
    fs::path root = fs::temp_directory_path() / ("creator-page-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    platform::ManualQueue queue;
    std::unique_ptr<CustomCharacterStore> store;
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    std::unique_ptr<AppSettings> settings;
    AutoRefine refine{queue, [] { return std::optional<AutoRefine::Route>(); }};
    FriendCry cry{{queue.clock(), [] { return false; }, [] { return 0.0; }, [] { return false; }, [] { return true; },
                   [](const auto&) { return FriendCry::Source{}; },
                   [](const auto&) -> std::unique_ptr<desktop::AudioPlayer> { return nullptr; },
                   [](const auto&) -> std::unique_ptr<desktop::AudioPlayer> { return nullptr; }, [] { return 0.5; },
                   {root}}};

    // Whether a cut-out finds a subject.
    bool subjectFound = true;
    std::vector<std::function<void()>> cuts;

    struct Question {
        std::string title, message;
        std::function<void(bool)> answer;
    };
    std::vector<Question> questions;
    std::vector<std::string> pictureMessages;
    std::optional<fs::path> pictureAnswer;

    int backs = 0;
    bool tray = true;  // whether the desktop has a system tray
    std::unique_ptr<CharacterCreatorView> page;
    viewkit::ViewHost host{[this] { return page->body(); }};

    explicit Page(std::unique_ptr<CustomCharacterStore> customs = nullptr) {
        qtTestApp();
        fs::create_directories(root / "pictures");
        store = customs ? std::move(customs) : std::make_unique<CustomCharacterStore>(root / "Characters");
        settings = std::make_unique<AppSettings>(defaults, *store, std::nullopt);
        host.setSize({400, 3000});
    }
    ~Page() {
        page.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    CharacterCreatorView::Services services() {
        CreatorModel::Services model;
        model.queue = &queue;
        model.cutOff = [this](std::function<void()> work) { cuts.push_back(std::move(work)); };
        model.drawOff = [](std::function<void()>) {};
        model.cutout = [this](const CreatorModel::Picture& picture) -> std::optional<CustomSprite::Cutout> {
            if (!subjectFound) return std::nullopt;
            return CustomSprite::Cutout{picture, false, {}};
        };
        model.drawer = [] { return CreatorModel::AutoDrawer{}; };
        model.autoRefine = [] { return false; };
        model.routeReady = [] { return false; };

        CharacterCreatorView::Dialogs dialogs;
        dialogs.confirmDelete = [this](const std::string& title, const std::string& message, std::function<void(bool)> answer) {
            questions.push_back({title, message, std::move(answer)});
        };
        dialogs.choosePicture = [this](const std::string& message) {
            pictureMessages.push_back(message);
            return pictureAnswer;
        };
        dialogs.chooseSounds = [](const std::string&) { return std::vector<fs::path>{}; };
        return {&refine, &cry, std::move(dialogs), std::move(model), [this] { return tray; }};
    }

    // Opens the page for a new character, or for the saved character of that id.
    void open(std::optional<std::string> editing = std::nullopt, std::optional<PhotoLook> look = std::nullopt) {
        page.reset();
        std::optional<CustomCharacter> character;
        if (editing) {
            character = store->character(*editing);
            ASSERT_TRUE(character) << *editing;
        }
        page = std::make_unique<CharacterCreatorView>(*settings, *store, character, look, [this] { ++backs; }, services());
    }

    // Saves a character from one picture straight into the store.
    void saveCharacter(const std::string& id, CustomSlot slot = CustomSlot::normal, tessel::RGBAImage picture = solid(120, 80)) {
        store->save(id, "저장된 친구", false, false, true, PhotoLook{}, {{slot, picture}}, {}, std::nullopt, 0, std::nullopt, {});
    }

    // A picture file of that size.
    fs::path pictureFile(const std::string& name, int width, int height) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(QColor(200, 60, 60));
        const fs::path file = root / "pictures" / name;
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
        return file;
    }

    // Puts a picture of that size into the slot and finishes its cut-out.
    void add(CustomSlot slot, int width = 120, int height = 80) {
        page->model().add(pictureFile("slot-" + std::to_string(int(slot)) + ".png", width, height), slot);
        finishCuts();
    }
    void finishCuts() {
        auto waiting = std::move(cuts);
        cuts.clear();
        for (auto& work : waiting) work();
        queue.runPending();
    }

    std::vector<std::string> labels() { return hostlabels::labels(host); }
    bool says(const std::string& label) {
        const auto all = labels();
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    bool saysStartingWith(const std::string& start) {
        const auto all = labels();
        return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
    std::size_t count(const std::string& part) {
        const auto all = labels();
        return std::size_t(std::count_if(all.begin(), all.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // Drops the data on the middle of the button named so; false when it is refused or there is none.
    bool drop(const std::string& label, const QMimeData& dropped) {
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            if (item.info.label == label && item.info.isButton) return host.drop(item.frame.center(), dropped);
        }
        return false;
    }
    // Clicks the button named so; false when there is none.
    bool press(const std::string& label) {
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            if (item.info.label != label || !item.info.isButton) continue;
            host.pointerDown(item.frame.center());
            host.pointerUp(item.frame.center());
            return true;
        }
        return false;
    }
};

}  // namespace creatorpage
