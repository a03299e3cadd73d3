#pragma once

#include <exception>
#include <string>

namespace kettlemoor {

// The one failure of every browser operation; message() is what the model and the user see.
class BrowserError final : public std::exception {
public:
    enum class Kind { noElement, blocked, load, noPage, sensitive, ownerHasIt, timeout };

    static BrowserError noElement(std::string ref) { return {Kind::noElement, std::move(ref)}; }
    static BrowserError blocked(std::string reason) { return {Kind::blocked, std::move(reason)}; }
    static BrowserError load(std::string detail) { return {Kind::load, std::move(detail)}; }
    static BrowserError noPage() { return {Kind::noPage, {}}; }
    static BrowserError sensitive() { return {Kind::sensitive, {}}; }
    static BrowserError ownerHasIt() { return {Kind::ownerHasIt, {}}; }
    static BrowserError timeout() { return {Kind::timeout, {}}; }

    Kind kind() const { return kind_; }
    // The ref, the reason or the detail; empty for the other kinds.
    const std::string& payload() const { return payload_; }
    std::string message() const;
    const char* what() const noexcept override { return "browser error"; }

    friend bool operator==(const BrowserError& a, const BrowserError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    BrowserError(Kind kind, std::string payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    std::string payload_;
};

}  // namespace kettlemoor
