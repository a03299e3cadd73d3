#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Assistant/Engines/ChatEngine.hpp"

namespace kettlemoor {

// The offline rule engine: exact answers the program works out itself, and a plain answer from
// the machine's facts or a fixed line for everything else.
class TemplateEngine : public ChatEngine {
public:
    explicit TemplateEngine(std::string label) : label_(std::move(label)) {}

    // The answer a rule gives exactly (a calculation, the date and time), or none.
    static std::optional<std::string> fixed(const ChatRequest& request);
    // The offline answer, in the persona's speech level.
    static std::string offline(const ChatRequest& request);

    // A line in both speech levels; texts are keys to pass through tessel::L.
    struct LinePair {
        std::string_view casual;
        std::string_view polite;
    };
    // The offline cheers and dances the character answers with.
    static const std::vector<LinePair>& cheerLines();
    static const std::vector<LinePair>& danceLines();

    const std::string& label() const { return label_; }
    bool strong() const override { return false; }
    ChatReply answer(const ChatRequest& request) override { return offline(request); }

private:
    std::string label_;
};

}  // namespace kettlemoor
