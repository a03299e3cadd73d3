#include "Kettlemoor/main/Startup.hpp"

int main(int argc, char** argv) {
    return kettlemoor::startup(kettlemoor::Arguments::fromMain(argc, argv));
}
