#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPTransport.hpp"

namespace mailtest {

// A server that answers from a script: each receive hands out the next chunk, and once the
// chunks run out the stream reads as closed. What the client sends is recorded.
class ScriptedTransport final : public kettlemoor::IMAPTransport {
public:
    explicit ScriptedTransport(std::vector<std::string> chunks) : chunks_(chunks.begin(), chunks.end()) {}

    void send(std::string_view bytes) override {
        if (closed_) throw kettlemoor::IMAPError::network("cancelled");
        sent.emplace_back(bytes);
    }
    std::string receive() override {
        if (closed_) throw kettlemoor::IMAPError::network("cancelled");
        ++receives;
        if (chunks_.empty()) return {};
        std::string chunk = std::move(chunks_.front());
        chunks_.pop_front();
        return chunk;
    }
    void close() override { closed_ = true; }

    std::vector<std::string> sent;
    int receives = 0;

private:
    std::deque<std::string> chunks_;
    bool closed_ = false;
};

}  // namespace mailtest
