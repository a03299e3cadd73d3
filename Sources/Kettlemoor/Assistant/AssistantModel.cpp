#include "Kettlemoor/Assistant/AssistantModel.hpp"

#include "Kettlemoor/Assistant/AssistantSettings.hpp"
#include "Kettlemoor/Models/AppSettings.hpp"

namespace kettlemoor {

tessel::Persona AssistantModel::persona(const AppSettings& settings, const AssistantSettings& assistant) {
    const auto kind = settings.shownCharacter();
    std::optional<std::string> id;
    if (kind == tessel::SpriteCharacter::cat) id = settings.catID.get();
    if (kind == tessel::SpriteCharacter::original) id = settings.originalID.get();
    auto voice = settings.shownVoice();
    return tessel::Persona::resolve(settings.characterName(), kind, id, assistant.persona.get(), voice.style,
                                    std::move(voice.cries));
}

}  // namespace kettlemoor
