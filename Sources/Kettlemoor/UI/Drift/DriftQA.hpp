#pragma once

#include <filesystem>

#include "ViewKit/View.hpp"

namespace kettlemoor::DriftQA {

// Writes the guard's screens with a fixed sample day, light then dark: the settings card with the
// guard off and on, the five cards, the summary row; then the cat sheet and the paw sheet (light),
// and the paw sheet dark. Nothing is shown on the desktop and the guard's files are not written.
// Throws the first failure of a snapshot; pictures written before it stay.
void render(const std::filesystem::path& folder);

// Every coat at every size.
viewkit::View CatSheet();
// The paw states of three coats.
viewkit::View PawSheet();

}  // namespace kettlemoor::DriftQA
