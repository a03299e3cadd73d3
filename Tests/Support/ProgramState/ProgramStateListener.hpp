#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Support/ProgramState/ProgramState.hpp"

namespace testsupport {

// Fails every case that leaves the program other than it found it: it reads the program-wide
// state before each case starts (before its fixture is made) and again once the case has ended
// (after its fixture is gone), and names each item that changed. A case that meets what another
// left behind fails only in some orders; this finds the one that left it, in any order.
class ProgramStateListener final : public testing::EmptyTestEventListener {
public:
    explicit ProgramStateListener(std::vector<StateReader> readers) : readers_(std::move(readers)) {}

    void OnTestStart(const testing::TestInfo&) override { before_ = read(); }
    void OnTestEnd(const testing::TestInfo&) override;

private:
    ProgramState read() const;

    std::vector<StateReader> readers_;
    ProgramState before_;
};

}  // namespace testsupport
