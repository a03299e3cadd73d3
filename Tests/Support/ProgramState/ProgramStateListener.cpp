#include "Support/ProgramState/ProgramStateListener.hpp"

#include <string>

namespace testsupport {

ProgramState ProgramStateListener::read() const {
    ProgramState state;
    for (const StateReader reader : readers_) reader(state);
    return state;
}

// A failure added here is the ending case's own: the case is still the current one until every
// listener has heard of its end.
void ProgramStateListener::OnTestEnd(const testing::TestInfo&) {
    const std::string failure = leftChanged(before_, read());
    if (!failure.empty()) ADD_FAILURE() << failure;
}

}  // namespace testsupport
