/*
 * Builds a chat model whose queue, engine, weather and desktop reactions are all in the test's
 * hands. The services read the fixture's switches when they are called and write what they receive
 * into its lists, so a test can flip a switch between two questions and read the lists afterwards.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/AssistantModel.hpp"
#include "Kettlemoor/Assistant/ChatEngine.hpp"
#include "Kettlemoor/Metrics/SystemMonitor.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor::testing {

// The user's own AI, answering with a fixed reply and keeping what it was asked.
struct FakeOwnAI : ChatEngine {
    // A test can put a ChatError here to make the following answers fail.
    ChatReply reply = std::string("괜찮아 보여.");
    // Filled before the reply is returned, so a failing answer is recorded as well.
    std::vector<ChatRequest> asked;
    bool strong() const override { return true; }
    ChatReply answer(const ChatRequest& request) override {
        asked.push_back(request);
        return reply;
    }
};

// A chat model over a made-up machine whose road runs at once, or holds its engine answers.
struct ChatFixture {
    // Declared first because the monitor takes it while being built.
    platform::ManualQueue queue;
    SystemMonitor monitor{1.0, queue, MetricsSources{.background = [](std::function<void()> work) { work(); }}};
    std::shared_ptr<FakeOwnAI> own = std::make_shared<FakeOwnAI>();
    bool ownChosen = true;
    std::vector<std::function<void()>> jobs;  // engine answers not yet run
    bool holdJobs = false;
    bool weatherOn = false;
    // Callbacks pile up here uncalled; the question that asked stays open until the test calls its
    // entry.
    std::vector<std::function<void(std::optional<WeatherNow>)>> weatherAsks;
    std::vector<PoseCard> celebrated;
    std::vector<std::string> said;
    // Declared last, so everything the services reach exists before the model and outlives it.
    AssistantModel model{services()};

    // The closures capture this, so a copied fixture would hold a model still tied to the
    // original.
    AssistantModel::Services services() {
        return {
            .queue = queue,
            .now = [this] { return queue.clock().now(); },
            .persona = [] { return tessel::Persona{"마를로", tessel::PersonaStyle::polite, {}}; },
            .background =
                [this](std::function<void()> job) {
                    if (holdJobs) {
                        jobs.push_back(std::move(job));
                    } else {
                        job();
                    }
                },
            .ownAI = [this](std::optional<AssistantIntent>) -> std::optional<AssistantModel::OwnAI> {
                if (!ownChosen) return std::nullopt;
                return AssistantModel::OwnAI{own, BYOProvider::claude, "claude-test", std::nullopt, std::nullopt};
            },
            .workHours = [] { return std::nullopt; },
            .busyApps = [] { return std::nullopt; },
            .weatherOn = [this] { return weatherOn; },
            .weather = [this](double, std::function<void(std::optional<WeatherNow>)> done) {
                weatherAsks.push_back(std::move(done));
            },
            .celebrate = [this](PoseCard card) { celebrated.push_back(card); },
            .say = [this](const std::string& line, PoseCard) { said.push_back(line); },
        };
    }

};

}  // namespace kettlemoor::testing
