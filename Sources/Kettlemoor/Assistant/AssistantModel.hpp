#pragma once

#include "TesselCore/Persona.hpp"

namespace kettlemoor {

class AppSettings;
class AssistantSettings;

struct AssistantModel {
    // The character's speaking voice: its name, kind and id from the program settings, the style
    // chosen in the assistant settings, and the shown character's own style and cries.
    static tessel::Persona persona(const AppSettings& settings, const AssistantSettings& assistant);
};

}  // namespace kettlemoor
