#include "Desktop/Speaker.hpp"

#include <QLocale>
#include <QTextToSpeech>

namespace desktop {
namespace {

class SpeechDispatcherSpeaker final : public Speaker {
public:
    SpeechDispatcherSpeaker() : engine_(QStringLiteral("speechd")) {}

    std::optional<std::string> problem() const override {
        if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
            return "Qt's speech-dispatcher plugin is not installed";
        if (engine_.state() != QTextToSpeech::Error) return std::nullopt;
        const QString why = engine_.errorString();
        return why.isEmpty() ? std::string("speech-dispatcher does not answer") : why.toStdString();
    }

    std::vector<std::string> locales() const override {
        if (!locales_) {
            if (engine_.state() == QTextToSpeech::Error) return {};
            std::vector<std::string> names;
            for (const QLocale& locale : engine_.availableLocales()) names.push_back(locale.name().toStdString());
            locales_ = std::move(names);
        }
        return *locales_;
    }

    void speak(const std::string& text, const std::string& locale) override {
        if (engine_.state() == QTextToSpeech::Error) return;
        engine_.stop(QTextToSpeech::BoundaryHint::Immediate);
        const QLocale wanted(QString::fromStdString(locale));
        if (engine_.locale() != wanted) engine_.setLocale(wanted);
        engine_.say(QString::fromStdString(text));
    }

    bool speaking() const override { return engine_.state() == QTextToSpeech::Speaking; }

private:
    QTextToSpeech engine_;
    // The service's voices are read once: listing them asks every one of its output modules.
    mutable std::optional<std::vector<std::string>> locales_;
};

}  // namespace

std::unique_ptr<Speaker> makeSpeaker() { return std::make_unique<SpeechDispatcherSpeaker>(); }

}  // namespace desktop
