#include "Desktop/Speaker.hpp"

#include <memory>

#include <QLocale>
#include <QTextToSpeech>

namespace desktop {
namespace {

class SpeechDispatcherSpeaker final : public Speaker {
public:
    std::optional<std::string> problem() const override {
        if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
            return "Qt's speech-dispatcher plugin is not installed";
        if (engine().state() != QTextToSpeech::Error) return std::nullopt;
        const QString why = engine().errorString();
        return why.isEmpty() ? std::string("speech-dispatcher does not answer") : why.toStdString();
    }

    std::vector<std::string> locales() const override {
        if (!locales_) {
            if (engine().state() == QTextToSpeech::Error) return {};
            std::vector<std::string> names;
            for (const QLocale& locale : engine().availableLocales()) names.push_back(locale.name().toStdString());
            locales_ = std::move(names);
        }
        return *locales_;
    }

    void speak(const std::string& text, const std::string& locale) override {
        if (engine().state() == QTextToSpeech::Error) return;
        engine().stop(QTextToSpeech::BoundaryHint::Immediate);
        const QLocale wanted(QString::fromStdString(locale));
        if (engine().locale() != wanted) engine().setLocale(wanted);
        engine().say(QString::fromStdString(text));
    }

    bool speaking() const override { return engine_ && engine_->state() == QTextToSpeech::Speaking; }

private:
    // Made when first needed: the engine connects to the speech service, which a program that
    // never speaks should not pay for.
    QTextToSpeech& engine() const {
        if (!engine_) engine_ = std::make_unique<QTextToSpeech>(QStringLiteral("speechd"));
        return *engine_;
    }

    mutable std::unique_ptr<QTextToSpeech> engine_;
    // The service's voices are read once: listing them asks every one of its output modules.
    mutable std::optional<std::vector<std::string>> locales_;
};

}  // namespace

std::unique_ptr<Speaker> makeSpeaker() { return std::make_unique<SpeechDispatcherSpeaker>(); }

}  // namespace desktop
