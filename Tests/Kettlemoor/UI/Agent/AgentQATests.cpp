/*
 * Checks the sample agent cards as plain data, as texts on the laid-out sheet and as the PNG files
 * that rendering writes. The data and text tests take their samples at one fixed moment, so the
 * countdown on the sheet does not depend on the real clock. The sheet is read back through its
 * accessible items, where a sample's label doubles as the caption that starts its stretch of
 * texts. Tests that lay out cards must first create the Qt application and install the lasting
 * queue.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <fstream>
#include <set>

#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Agent/AgentQA.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// Goes to both the samples and the sheet; with a moving clock the expected "10초" in the countdown
// could come out as another number.
const AgentDate now = std::chrono::system_clock::from_time_t(1'790'000'000);

// The texts shown under one caption of the sheet, up to the next caption.
std::vector<std::string> under(viewkit::ViewHost& host, const std::string& caption,
                               const std::set<std::string>& captions) {
    // The item list describes the last build, so the host is rebuilt before it is read.
    host.rebuild();
    std::vector<std::string> texts;
    bool inside = false;
    for (const auto& item : host.accessibleItems()) {
        if (item.info.standIn) continue;
        const std::string& label = item.info.label;
        // A caption closes the stretch before it and opens its own if it is the wanted one.
        // Looking for "sending", the item "mail" leaves inside false, "sending" sets it and
        // "untrusted" clears it again.
        if (captions.count(label)) {
            inside = label == caption;
            continue;
        }
        // Buttons get brackets, so a search for "[되돌리기]" cannot be met by plain text with the same
        // word.
        if (inside) texts.push_back(item.info.isButton ? "[" + label + "]" : label);
    }
    return texts;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST(AgentQA, SamplesCoverTheKindsTiersAndStates) {
    const auto samples = AgentQA::samples(now);
    std::vector<std::string> labels;
    std::set<Tier> tiers;
    for (const auto& s : samples) {
        labels.push_back(s.label);
        tiers.insert(s.card.decision.tier);
        // A card's stored hash must match its action as it stands; changing a sample's action
        // without hashing it again fails here.
        EXPECT_EQ(s.card.sha256, FrozenAction::hash(s.card.action)) << s.label;
        EXPECT_EQ(s.card.expiresAt - s.card.createdAt, std::chrono::seconds(1800)) << s.label;
        const bool blockedByReviewer = std::count(s.card.decision.reasons.begin(), s.card.decision.reasons.end(),
                                                  "reviewer-block") > 0;
        // Compares two truths, so the reason must be present on the untrusted sample and absent
        // from the others.
        EXPECT_EQ(blockedByReviewer, s.label == "untrusted") << s.label;
    }
    // A vector comparison, so the order of the samples counts as well as their labels.
    EXPECT_EQ(labels, (std::vector<std::string>{"mail", "sending", "untrusted", "event", "flight", "shop", "goal", "watch",
                                                "text", "blocked", "done"}));
    EXPECT_EQ(tiers, (std::set<Tier>{Tier::auto_, Tier::confirm, Tier::prepareOnly, Tier::blocked}));
    std::set<std::string> ids;
    // The set drops repeats, so two samples sharing an id would make it smaller than the sample
    // list.
    for (const auto& s : samples) ids.insert(s.card.id);
    EXPECT_EQ(ids.size(), samples.size());
}

TEST(AgentQA, CountdownAndUndoShowOnlyWhereTheSheetAsksForThem) {
    qtTestApp();
    installLastingQueue();  // the text card asks the program-wide phone look-up, which answers on it
    const auto samples = AgentQA::samples(now);
    std::set<std::string> captions;
    for (const auto& s : samples) captions.insert(s.label);
    viewkit::ViewHost host([&] { return AgentQA::sheet(samples, now); });
    host.setSize({380, 4000});
    for (const auto& s : samples) {
        const auto texts = under(host, s.label, captions);
        // Checked for each sample in both directions: the countdown must appear under "sending"
        // and under no other caption.
        EXPECT_EQ(has(texts, "10초 뒤에 보내요"), s.label == "sending") << s.label;
        EXPECT_EQ(has(texts, "[되돌리기]"), s.label == "done") << s.label;
    }
    EXPECT_TRUE(has(under(host, "blocked", captions), "이 일은 안전을 위해 하지 않아요"));
    EXPECT_TRUE(has(under(host, "shop", captions), "하기스 네이처메이드 4단계"));
}

TEST(AgentQA, RenderWritesTheLightThenTheDarkSheet) {
    qtTestApp();
    installLastingQueue();  // the text card asks the program-wide phone look-up, which answers on it
    testsupport::TempFolder folder;
    { std::ofstream(folder.path() / "agent-cards-dark.png") << "old"; }
    // The dark file already holds the text "old", which is no image, so rendering has to replace
    // it for the checks below to pass.
    AgentQA::render(folder.path());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files.push_back(entry.path().filename());
    // A directory is listed in no particular order; sorting puts "dark" before "light".
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"agent-cards-dark.png", "agent-cards-light.png"}));
    for (const auto& name : files) {
        const QImage image(QString::fromStdString((folder.path() / name).string()));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.width(), 760) << name;
        EXPECT_GT(image.height(), 1000) << name;
    }
}
