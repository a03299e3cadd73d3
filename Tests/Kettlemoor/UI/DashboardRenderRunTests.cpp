/*
 * Checks the order and content of a dashboard render run, and the state it leaves, without real
 * waits or picture files. RenderRun joins the dashboard fixture to a DashboardRenderRun whose
 * hooks log to one list of steps: waits move manual time, pictures are reduced to their labels,
 * and the cleaner leaves a marker. Tests call render, sample or renderUpdate, some after choosing
 * a group through QA_ONLY, then compare the log and the fixture's state. Making one picture throw
 * shows what an interrupted run leaves behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dashboard/DashboardFixture.hpp"
#include "Dashboard/SettingsPageStores.hpp"
#include "Kettlemoor/UI/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/DashboardSnapshot.hpp"
#include "Support/HostLabels.hpp"

using namespace kettlemoor;
using Group = DashboardRenderRun::Group;

namespace {

// Sets or clears an environment variable for one scope, and puts the old value back.
class ScopedVariable {
public:
    // A null value clears the variable, while an empty string sets it to empty. The old value is
    // copied before the change, because setenv or unsetenv may invalidate the pointer getenv
    // returned.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty old_ means the variable was unset before, so it is unset again, not set to an empty
    // string.
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A render run over the dashboard fixture whose waits advance the manual queue and whose pictures
// are only recorded, with what each page image showed.
struct RenderRun : dashtest::Dashboard {
    std::vector<std::string> steps;  // waits, cleaner renders and file names, in order
    // One entry per recorded picture, in the order of the .png entries in steps; waits and the
    // cleaner add none.
    std::vector<std::vector<std::string>> shown;
    // Name of the picture whose hook throws before logging anything; while empty it equals no
    // name, so no picture fails.
    std::optional<std::string> failAt;
    // Has to stay above run, whose initialiser calls stores.factory.
    dashtest::SettingsPageStores stores;
    DashboardRenderRun run{
        DashboardRenderRun::Shared{*settings, *updater, *drift,
                                   DashboardView::Services{speed, queue.clock(), opener,
                                                           stores.factory(*settings, *updater)}},
        DashboardRenderRun::Hooks{
            [this](double seconds) {
                // std::to_string prints six decimals, so a wait of 1 second is logged as "sleep
                // 1.000000". This hook advances just the clock, while the turn hook advances the
                // queue itself.
                steps.push_back("sleep " + std::to_string(seconds));
                queue.clock().advance(seconds);
            },
            [this](double seconds) {
                steps.push_back("turn " + std::to_string(seconds));
                queue.advance(std::chrono::duration<double>(seconds));
            },
            [this](const viewkit::View& view, std::string_view appearance, const std::filesystem::path& to) {
                const std::string name = to.filename().string();
                if (failAt == name) throw std::runtime_error("disk full");
                EXPECT_EQ(to.parent_path(), "/out");
                EXPECT_EQ(appearance, name.ends_with("-dark.png") ? DashboardSnapshot::darkAqua : DashboardSnapshot::aqua)
                    << name;
                steps.push_back(name);
                viewkit::ViewHost host{[view] { return view; }};
                host.setSize({400, 1400});
                shown.push_back(hostlabels::labels(host));
                host.setSize({0, 0});
            },
            [this](SystemMonitor&, const std::filesystem::path&) { steps.push_back("cleaner"); },
        }};

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& step : steps) {
            if (step.ends_with(".png")) names.push_back(step);
        }
        return names;
    }
    // Finds a picture's labels by counting the .png steps before it: in sleep, turn, a.png,
    // cleaner, b.png, the last is at index 1 of shown. The label may be part of a longer one. An
    // unknown file also fails the test, so a misspelt name can't slip through an EXPECT_FALSE.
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

// The steps of a whole run after its two waits. "cleaner" is the cleaner hook's marker, so files()
// skips it and returns ten names.
const std::vector<std::string> fullSequence = {
    "settings-light.png",
    "customize-light.png",
    "settings-dark.png",
    "customize-dark.png",
    "settings-update-available-light.png",
    "dashboard-update-available-light.png",
    "settings-update-available-dark.png",
    "dashboard-update-available-dark.png",
    "cleaner",
    "dashboard-light.png",
    "dashboard-dark.png",
};

}  // namespace

TEST(DashboardRenderRun, QAOnlyNamesAGroupOnlyByItsExactName) {
    struct Case {
        const char* value;
        std::optional<Group> group;
    };
    const Case cases[] = {
        {nullptr, std::nullopt},      {"pages", Group::pages},   {"weather", Group::weather},
        {"agent", Group::agent},      {"breath", Group::breath}, {"picker", Group::picker},
        {"Pages", std::nullopt},      {" pages", std::nullopt},  {"", std::nullopt},
        {"dashboard", std::nullopt},
    };
    for (const auto& c : cases) {
        ScopedVariable only("QA_ONLY", c.value);
        EXPECT_EQ(DashboardRenderRun::onlyGroup(), c.group) << (c.value ? c.value : "(unset)");
    }
}

// A QA_ONLY value that names no group runs the whole sequence, as an unset one does. A group that
// draws nothing through these hooks, such as weather, logs just the two waits.
TEST(DashboardRenderRun, SamplesTheMachineForEveryGroupThenWritesWhatTheGroupHas) {
    struct Case {
        const char* only;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {nullptr, fullSequence},
        {"no such group", fullSequence},
        {"pages", {"dashboard-light.png", "dashboard-dark.png"}},
        {"weather", {}},
        {"picker", {}},
        {"agent", {}},
    };
    for (const auto& c : cases) {
        ScopedVariable only("QA_ONLY", c.only);
        RenderRun r;
        r.run.render(r.monitor, "/out");
        std::vector<std::string> expected = {"sleep 1.000000", "turn 4.500000"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(r.steps, expected) << (c.only ? c.only : "(unset)");
        EXPECT_FALSE(r.monitor.running());
    }
}

TEST(DashboardRenderRun, TheMonitorTicksDuringTheTurnAndStaysStoppedAfterwards) {
    RenderRun r;
    int ticks = 0;
    auto watch = r.monitor.cpuHistory.didChange.connect([&] { ++ticks; });
    r.run.sample(r.monitor);
    // Ticks at 1, 2, 3 and 4 seconds fall inside the turn; the lower bound leaves room for an
    // extra one at the start.
    EXPECT_GE(ticks, 4) << "one tick a second for 4.5 s";
    EXPECT_FALSE(r.monitor.running());
    const int before = ticks;
    // A monitor still running would tick again within these 3 seconds.
    r.queue.advance(std::chrono::seconds(3));
    EXPECT_EQ(ticks, before);
    EXPECT_TRUE(r.monitor.snapshot.get().has_value());
}

TEST(DashboardRenderRun, DrawsEachScreenAsItsPage) {
    ScopedVariable only("QA_ONLY", nullptr);
    RenderRun r;
    r.run.render(r.monitor, "/out");
    // This label serves as the mark of the main page, so its absence below shows that the
    // customize and settings pictures are not the dashboard drawn again.
    EXPECT_TRUE(r.imageShows("dashboard-light.png", "활성 상태 보기"));
    EXPECT_TRUE(r.imageShows("dashboard-update-available-dark.png", "활성 상태 보기"));
    EXPECT_TRUE(r.imageShows("customize-light.png", "꾸미기"));
    EXPECT_FALSE(r.imageShows("customize-light.png", "활성 상태 보기"));
    EXPECT_FALSE(r.imageShows("settings-dark.png", "활성 상태 보기"));
    EXPECT_TRUE(r.imageShows("settings-dark.png", "설정"));
    EXPECT_EQ(r.settings->character.get(), tessel::SpriteCharacter::dog);
}

TEST(DashboardRenderRun, OffersTheSampleUpdateOnlyWhileItsScreensAreDrawn) {
    struct Case {
        std::optional<std::string> failAt;
        std::size_t written;
    };
    // written counts the pictures before the failing one. The order is settings light, dashboard
    // light, settings dark, dashboard dark, so failing at the last leaves 3.
    const Case cases[] = {
        {std::nullopt, 4},
        {"settings-update-available-light.png", 0},
        {"dashboard-update-available-dark.png", 3},
    };
    for (const auto& c : cases) {
        RenderRun r;
        // Starts true, so the false expected at the end has to come from the run.
        r.updater->autoUpdate.set(true);
        r.failAt = c.failAt;
        std::vector<std::optional<ReleaseManifest>> offered;
        // Records each change as it happens, since the offer is already withdrawn when the call
        // ends; the first entry is the offer itself.
        auto watch = r.updater->available.didChange.connect([&] { offered.push_back(r.updater->available.get()); });
        if (c.failAt) {
            EXPECT_THROW(r.run.renderUpdate(r.monitor, "/out"), std::runtime_error);
        } else {
            r.run.renderUpdate(r.monitor, "/out");
        }
        EXPECT_EQ(r.files().size(), c.written);
        EXPECT_EQ(r.updater->available.get(), std::nullopt);
        EXPECT_FALSE(r.updater->autoUpdate.get());
        ASSERT_FALSE(offered.empty());
        ASSERT_TRUE(offered.front().has_value());
        EXPECT_EQ(offered.front()->version, "1.9");
        EXPECT_EQ(offered.front()->build, 99);
        EXPECT_EQ(offered.front()->sha256, std::string(64, '0'));
    }
}

TEST(DashboardRenderRun, AFailedPictureEndsTheRunWithTheImagesBeforeItWritten) {
    ScopedVariable only("QA_ONLY", nullptr);
    RenderRun r;
    r.failAt = "settings-update-available-light.png";
    EXPECT_THROW(r.run.render(r.monitor, "/out"), std::runtime_error);
    EXPECT_EQ(r.files(), (std::vector<std::string>{"settings-light.png", "customize-light.png", "settings-dark.png",
                                                   "customize-dark.png"}));
    // The cleaner comes after the update pictures in the sequence, so a failure at the first of
    // them must keep it from running.
    EXPECT_EQ(std::count(r.steps.begin(), r.steps.end(), "cleaner"), 0);
}

TEST(DashboardRenderRun, ThePhotoPathIsQAPhotoWheneverItIsSetEvenEmpty) {
    struct Case {
        const char* photo;
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {"/tmp/marlo.jpg", "/tmp/marlo.jpg"},
        {"", ""},
        {nullptr, AppSettings::bundledPhotoPath()},
    };
    for (const auto& c : cases) {
        ScopedVariable photo("QA_PHOTO", c.photo);
        // The weather group draws no pictures here, yet the photo path must still reach the
        // settings.
        ScopedVariable only("QA_ONLY", "weather");
        RenderRun r;
        r.run.render(r.monitor, "/out");
        EXPECT_EQ(DashboardSnapshot::qaPhoto(), c.stored);
        EXPECT_EQ(r.settings->photoPath.get(), c.stored) << (c.photo ? c.photo : "(unset)");
    }
}
