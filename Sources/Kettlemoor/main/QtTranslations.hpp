#pragma once

#include <QTranslator>

#include <memory>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// Qt's own texts (the file dialogs, their buttons, the standard context menus) in the language of
// the program's texts, from the translations Qt installs. The translator is in force while it
// lives; null when Qt's English is already that language or no translation is installed for it.
// Needs the application object.
std::unique_ptr<QTranslator> installQtTranslations(tessel::Language language);

}  // namespace kettlemoor
