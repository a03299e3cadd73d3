#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Kettlemoor/Assistant/Engines/ChatEngine.hpp"

namespace kettlemoor {

class Arguments;

// --assistant-ask: one question through the assistant's road, for a developer. It measures the
// machine, builds the request from its options, prints the route, the instructions and the
// prompt, asks one engine and prints the raw and the shown answer.
struct AssistantCLI {
    struct Machine {
        std::vector<std::string> facts;
        std::vector<std::string> hints;
    };

    // What the mode reaches outside itself; tests give their own.
    struct Services {
        // One reading of the machine over about a second; busy: the busy applications to report
        // instead of measuring them.
        std::function<Machine(const std::optional<std::vector<std::string>>& busy)> measure;
        // The user's AI program of a provider, asked for the model.
        std::function<std::unique_ptr<ChatEngine>(BYOProvider, const std::string& model)> ownEngine;
        std::function<double()> now;      // wall time, seconds since 1970
        std::function<double()> elapsed;  // a steady clock in seconds

        static Services live();
    };

    // The process status: 0 answered (or the intent only), 1 the engine failed, 2 usage.
    static int run(const Arguments& arguments, std::ostream& out, std::ostream& err,
                   const Services& services = Services::live());
    static const std::string& usage();
};

}  // namespace kettlemoor
