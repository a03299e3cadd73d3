#pragma once

namespace kettlemoor {

// Gives the day record's export a save dialog for comma-separated text, once.
void installDaySavePanel();

}  // namespace kettlemoor
