#include "Kettlemoor/main/QtTranslations.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace kettlemoor {

std::unique_ptr<QTranslator> installQtTranslations(tessel::Language language) {
    if (language == tessel::Language::english) return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // "qt" is the catalogue that gathers the translations of every Qt module installed.
    if (!translator->load(QLocale(QLocale::Korean), "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace kettlemoor
