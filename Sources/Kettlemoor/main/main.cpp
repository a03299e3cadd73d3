#include "Kettlemoor/Browser/BrowserSetup.hpp"
#include "Kettlemoor/main/Startup.hpp"

int main(int argc, char** argv) {
    kettlemoor::BrowserSetup::install();
    return kettlemoor::startup(kettlemoor::Arguments::fromMain(argc, argv));
}
