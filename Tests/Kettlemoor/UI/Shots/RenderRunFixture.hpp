#pragma once

#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/TestSupport/SettingBack.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardFixture.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardPet.hpp"
#include "Kettlemoor/UI/Dashboard/SettingsPageStores.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Support/HostLabels.hpp"
#include "Support/LastingQueue.hpp"

namespace kettlemoor::rendertest {

// The seconds in their shortest form, the same in every locale.
inline std::string shortest(double seconds) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, seconds).ptr);
}

// A render run over the dashboard fixture whose waits advance the manual queue and whose pictures
// are only recorded, with what each page image showed.
struct RenderRun : dashtest::Dashboard {
    // The assistant's screens choose the shared answering method, and leave it chosen.
    testsupport::SettingBack<BYOSettings::Method> methodBack{BYOStore::shared().method};
    std::vector<std::string> steps;  // waits, cleaner renders and file names, in order
    std::vector<std::vector<std::string>> shown;
    std::optional<std::string> failAt;
    std::function<void(const std::string& file)> onPicture;  // as each picture is taken
    // Each picture's view hosted 400 points wide, before its labels are read.
    std::function<void(const std::string& file, viewkit::ViewHost&)> onHost;
    dashtest::SettingsPageStores stores;
    dashtest::DashboardPet ownPet{store, *settings, queue};
    PetModel& pet = ownPet.model;
    DashboardRenderRun run{
        DashboardRenderRun::Shared{*settings, *updater, *drift,
                                   DashboardView::Services{speed, queue.clock(), opener,
                                                           stores.factory(*settings, *updater), {}, &customs, &pet}},
        DashboardRenderRun::Hooks{
            [this](double seconds) {
                steps.push_back("sleep " + shortest(seconds));
                queue.clock().advance(seconds);
            },
            [this](double seconds) {
                steps.push_back("turn " + shortest(seconds));
                queue.advance(std::chrono::duration<double>(seconds));
            },
            [this](const viewkit::View& view, std::string_view appearance, const std::filesystem::path& to) {
                const std::string name = to.filename().string();
                if (failAt == name) throw std::runtime_error("disk full");
                if (onPicture) onPicture(name);
                EXPECT_EQ(to.parent_path(), "/out");
                EXPECT_EQ(appearance, name.ends_with("-dark.png") ? DashboardSnapshot::darkAqua : DashboardSnapshot::aqua)
                    << name;
                steps.push_back(name);
                viewkit::ViewHost host{[view] { return view; }};
                host.setSize({400, 1400});
                if (onHost) onHost(name, host);
                shown.push_back(hostlabels::labels(host));
                host.setSize({0, 0});
            },
            [this](SystemMonitor&, const std::filesystem::path&) { steps.push_back("cleaner"); },
            [this] { return queue.clock().now(); },
            [this](DashboardRenderRun::Group group, const std::filesystem::path&) {
                static constexpr const char* names[] = {"agent",  "extras",  "desktop", "social", "sponsor",
                                                        "breath", "weather", "pages",   "picker"};
                steps.push_back(std::string("group ") + names[static_cast<int>(group)]);
            },
            [this](DashboardRenderRun&, SystemMonitor&, const std::filesystem::path&) { steps.push_back("security"); },
        }};

    // The character and pet pages keep timers on the program's queue.
    RenderRun() { installLastingQueue(); }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& step : steps) {
            if (step.ends_with(".png")) names.push_back(step);
        }
        return names;
    }
    bool imageShows(const std::string& file, const std::string& label) const {
        for (std::size_t i = 0, image = 0; i < steps.size(); ++i) {
            if (!steps[i].ends_with(".png")) continue;
            if (steps[i] == file) {
                const auto& labels = shown[image];
                return std::any_of(labels.begin(), labels.end(),
                                   [&](const std::string& l) { return l.find(label) != std::string::npos; });
            }
            ++image;
        }
        ADD_FAILURE() << "no image " << file;
        return false;
    }
};

// A photo of a brown subject on a white ground, which the cut-out finds.
inline std::filesystem::path writePhoto(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    QImage photo(120, 90, QImage::Format_RGB32);
    photo.fill(Qt::white);
    QPainter painter(&photo);
    painter.fillRect(40, 25, 40, 40, QColor(150, 90, 40));
    painter.end();
    const auto path = folder / "marlo.png";
    EXPECT_TRUE(photo.save(QString::fromStdString(path.string()), "PNG"));
    return path;
}

}  // namespace kettlemoor::rendertest
