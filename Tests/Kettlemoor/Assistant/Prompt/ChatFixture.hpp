#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Mail/InboxLive.hpp"
#include "Kettlemoor/Assistant/Engines/ChatEngine.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor::testing {

// The user's own AI, answering with a fixed reply and keeping what it was asked.
struct FakeOwnAI : ChatEngine {
    ChatReply reply = std::string("괜찮아 보여.");
    std::vector<ChatRequest> asked;
    bool strong() const override { return true; }
    ChatReply answer(const ChatRequest& request) override {
        asked.push_back(request);
        return reply;
    }
};

// The agent as the chat sees it: off until a test switches it on. Its turns answer at once with
// what the test set, or wait while `hold` is on.
struct FakeAgent {
    bool active = false;
    bool wants = false;  // every question is a task for it
    bool wantsFollowUp = false;
    AssistantModel::Agent::Messages answer;  // none: it declines
    std::vector<ChatMessage> chooseAnswer;
    std::vector<AssistantModel::WaitingCard> waiting;
    bool hold = false;
    std::vector<std::function<void()>> held;
    std::vector<std::string> handled;
    std::vector<std::vector<ChatTurn>> histories;
    std::vector<int> chosen;

    void later(std::function<void()> done) {
        if (hold) {
            held.push_back(std::move(done));
        } else {
            done();
        }
    }

    AssistantModel::Agent hooks() {
        return {
            .active = [this] { return active; },
            .wants = [this](std::string_view, AssistantIntent) { return wants; },
            .handle =
                [this](std::string q, std::vector<ChatTurn> history, tessel::Persona, double,
                       std::function<void(AssistantModel::Agent::Messages)> done) {
                    handled.push_back(std::move(q));
                    histories.push_back(std::move(history));
                    later([this, done] { done(answer); });
                },
            .choose =
                [this](int index, std::function<void(std::vector<ChatMessage>)> done) {
                    chosen.push_back(index);
                    later([this, done] { done(chooseAnswer); });
                },
            .wantsFollowUp = [this] { return wantsFollowUp; },
            .waiting = [this](double) { return waiting; },
        };
    }
};

// A chat model over a made-up machine whose road runs at once, or holds its engine answers.
struct ChatFixture {
    platform::ManualQueue queue;
    SystemMonitor monitor{1.0, queue, MetricsSources{.background = [](std::function<void()> work) { work(); }}};
    std::shared_ptr<FakeOwnAI> own = std::make_shared<FakeOwnAI>();
    bool ownChosen = true;
    std::vector<std::function<void()>> jobs;  // engine answers not yet run
    bool holdJobs = false;
    bool weatherOn = false;
    std::vector<std::function<void(std::optional<WeatherNow>)>> weatherAsks;
    std::vector<PoseCard> celebrated;
    std::vector<std::string> said;
    std::vector<std::string> spoken;
    FakeAgent agent;
    // Today's calendar as the chat reads it; nothing linked unless a test sets it.
    AssistantModel::Today today;
    // The program's inbox as the chat reads it; everything off unless a test sets it.
    InboxLive::Sources inbox;
    AssistantModel model{services()};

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
            .speak = [this](const std::string& answer) { spoken.push_back(answer); },
            .agent = agent.hooks(),
            .today = [this](double, std::function<void(AssistantModel::Today)> done) { done(today); },
            .inbox = [this](const InboxQuery& query) { return InboxLive::report(query, inbox); },
        };
    }

};

}  // namespace kettlemoor::testing
