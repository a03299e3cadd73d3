#include "Kettlemoor/App/SocialQA/SocialQAOptions.hpp"

namespace kettlemoor {

SocialQAOptions SocialQAOptions::read(const Arguments& arguments) {
    return {.host = arguments.valueAfter("--qa-host"),
            .join = arguments.valueAfter("--qa-join"),
            .pairOnly = arguments.has("--qa-pair-only"),
            .relay = arguments.valueAfter("--qa-relay"),
            .meet = arguments.valueAfter("--qa-meet"),
            .first = arguments.has("--qa-first")};
}

}  // namespace kettlemoor
