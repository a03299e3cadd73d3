#include "Kettlemoor/App/SocialMenu/SocialAlerts.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "Kettlemoor/Services/Text/Particle.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::SocialAlerts {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

constexpr double kPairTimeout = 120;

}  // namespace

bool testRunAnswers() { return SocialQA::active && !AppDefaults::isOwner(*AppDefaults::store()); }

int ask(const std::string& title, const std::string& text, const std::vector<std::string>& buttons, double timeout,
        std::optional<int> safe) {
    QMessageBox box;
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setText(qt(title));
    box.setInformativeText(qt(text));
    // Action roles give no button Escape, and the box cannot be closed without choosing one.
    std::vector<QPushButton*> added;
    for (const std::string& label : buttons) added.push_back(box.addButton(qt(label), QMessageBox::ActionRole));
    if (added.empty()) return firstButton;
    const bool safeValid = safe && *safe >= 0 && *safe < static_cast<int>(added.size());
    QPushButton* onReturn = added[safeValid ? static_cast<std::size_t>(*safe) : 0];
    for (QPushButton* button : added) {
        // A focused auto-default button would take Return itself.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    box.setDefaultButton(onReturn);
    onReturn->setFocus();
    if (HotspotPanel::qaLog) {
        // A test run's log: what the question says, on one line.
        std::string said = title + " / " + text;
        std::replace(said.begin(), said.end(), '\n', ' ');
        HotspotPanel::qaLog("alert " + said);
    }

    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &box, [&] {
        if (!box.isVisible()) return;
        timedOut = true;
        box.done(0);
    });
    limit.start(static_cast<int>(timeout * 1000));
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    box.exec();
    limit.stop();

    const int last = firstButton + static_cast<int>(added.size()) - 1;
    if (timedOut) return last;
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i]) return firstButton + static_cast<int>(i);
    }
    return last;
}

std::string pairTitle(const std::string& name) {
    // 과 after a final consonant, 와 after a vowel.
    return particle(name, "과", "와") == "과" ? tessel::L("%@과 친구가 될까요?", name)
                                                    : tessel::L("%@와 친구가 될까요?", name);
}

std::string pairText(const std::string& check) {
    return tessel::L("확인 숫자 %@\n친구 컴퓨터에도 같은 숫자가 보일 때만 친구 하기를 눌러 주세요. 다르면 다른 컴퓨터가 끼어든 거예요.",
                     check);
}

bool confirmPair(const std::string& name, const std::string& check) {
    if (testRunAnswers()) {
        std::fprintf(stderr, "QA check %s\n", check.c_str());
        return true;
    }
    const int response = ask(pairTitle(name), pairText(check), {tessel::L("친구 하기"), tessel::L("거절")},
                             kPairTimeout, 1);
    return response == firstButton;
}

}  // namespace kettlemoor::SocialAlerts
