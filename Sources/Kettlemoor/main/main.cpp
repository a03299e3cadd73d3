#include "Kettlemoor/Agent/Browsing/BrowserModule.hpp"
#include "Kettlemoor/main/Startup.hpp"
#include "Platform/ResidentMemory.hpp"
#include "Platform/qt/TerminationSignals.hpp"

int main(int argc, char** argv) {
    platform::ResidentMemory::handBackAsFreed();
    // A signal that comes while the program starts waits for the handler that ends it in order.
    platform::TerminationSignals::hold();
    const auto arguments = kettlemoor::Arguments::fromMain(argc, argv);
    // The probe needs the browser from its start; every other run loads it when the agent first
    // needs a page, if ever.
    kettlemoor::BrowserModule::offer(arguments.has("--agent-browse"));
    return kettlemoor::startup(arguments);
}
