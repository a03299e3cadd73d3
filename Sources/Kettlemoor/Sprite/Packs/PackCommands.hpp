#pragma once

#include <iosfwd>

#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

class CustomCharacterStore;

// --render-pack <pack folder> <out.png>: the preview picture of a pack. Report row.
int runRenderPack(const Arguments& arguments);
int runRenderPack(const Arguments& arguments, std::ostream& err);

// --import-gpt-pet <sheet|pet folder|zip> <packs folder>: imports the pet as a pack and prints
// what the pack holds. Report row.
int runImportGPTPet(const Arguments& arguments);
int runImportGPTPet(const Arguments& arguments, std::ostream& out, std::ostream& err);

// --export-gpt-pet <id> <folder>: writes one of our characters as a pet into the folder and
// prints the pet folder. It checks the id before it makes the folder, so it runs as a report row
// with its own usage line listing the ids.
int runExportGPTPet(const Arguments& arguments);
int runExportGPTPet(const Arguments& arguments, const CustomCharacterStore& store, std::ostream& out,
                    std::ostream& err);

}  // namespace kettlemoor
