// UI/Assistant holds the assistant's chat page, its chips and its settings.
#include <QCursor>
#include <QMenu>

#include "Kettlemoor/Assistant/Engines/AIKeychain.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Assistant/Engines/OnDeviceEngine.hpp"
#include "Kettlemoor/UI/Assistant/AssistantView.hpp"
#include "Platform/SecretStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Symbol.hpp"

namespace kettlemoor {

using tessel::L;
using namespace viewkit;

namespace {

std::string checked(bool on, const std::string& title) { return on ? "✓ " + title : title; }

void fill(QMenu& menu, const std::vector<AssistantView::EngineChoice>& choices) {
    for (const auto& choice : choices) {
        if (choice.choose) {
            menu.addAction(QString::fromStdString(choice.title), choice.choose);
        } else {
            fill(*menu.addMenu(QString::fromStdString(choice.title)), choice.models);
        }
    }
}

}  // namespace

BYOStore& AssistantView::byo() const { return services_.byo ? *services_.byo : BYOStore::shared(); }

std::string AssistantView::engineLine() const {
    const BYOStore& store = byo();
    if (const auto provider = store.provider.get()) {
        const std::string name(displayName(*provider));
        auto& keyring = services_.keyring ? *services_.keyring : platform::SecretStore::desktop();
        // The key method asks the provider nothing without its key: the line says what is missing.
        if (store.method.get() == BYOSettings::Method::api && !AIKeychain::exists(keyring, *provider)) {
            return L("%@ API 키가 없어요. 비서 설정에서 넣어 주세요.", name);
        }
        std::string line = L("%@ (%@)로 답해요. 질문과 필요한 컴퓨터 숫자만 보내요.", name, store.model(*provider));
        if (const auto& failure = store.lastFailure()) line += " " + L("방금은 연결이 안 돼서 이 컴퓨터가 답했어요: %@", *failure);
        return line;
    }
    // This desktop has no language model of its own, so without the user's AI the basic answers
    // reply and the line says why.
    return OnDeviceEngine::unavailableReason().value_or(L("기본 답변이에요. 숫자로 지금 상태를 알려 드려요."));
}

std::vector<BYOProvider> AssistantView::readyProviders() const {
    auto& keyring = services_.keyring ? *services_.keyring : platform::SecretStore::desktop();
    std::vector<BYOProvider> ready;
    for (const BYOProvider provider : tessel::allCases<BYOProvider>()) {
        if (byo().method.get() == BYOSettings::Method::cli || AIKeychain::exists(keyring, provider)) {
            ready.push_back(provider);
        }
    }
    return ready;
}

std::vector<AssistantView::EngineChoice> AssistantView::engineChoices() const {
    BYOStore& store = byo();
    const auto chosen = store.provider.get();
    std::vector<EngineChoice> choices{{checked(!chosen, L("이 컴퓨터")), [&store] { store.provider.set(std::nullopt); }, {}}};
    for (const BYOProvider provider : readyProviders()) {
        const std::string name(displayName(provider));
        const auto known = store.available().find(provider);
        if (known == store.available().end() || known->second.empty()) {
            choices.push_back({checked(chosen == provider, name), [&store, provider] { store.provider.set(provider); }, {}});
            continue;
        }
        EngineChoice submenu{name, {}, {}};
        for (const std::string& model : known->second) {
            const bool on = chosen == provider && store.model(provider) == model;
            submenu.models.push_back({checked(on, model),
                                      [&store, provider, model] {
                                          auto models = store.models.get();
                                          models[std::string(rawValue(provider))] = model;
                                          store.models.set(std::move(models));
                                          store.provider.set(provider);
                                      },
                                      {}});
        }
        choices.push_back(std::move(submenu));
    }
    return choices;
}

View AssistantView::brainMenu() const {
    const auto show = [this] {
        QMenu menu;
        fill(menu, engineChoices());
        menu.exec(QCursor::pos());
    };
    return Button(Symbol("chevron.up.chevron.down").font(Font::system(9)), show, ButtonStyles::borderless)
        .fixedSize()
        .help(L("답할 AI 고르기"))
        .accessibilityLabel(L("답할 AI 고르기"));
}

}  // namespace kettlemoor
