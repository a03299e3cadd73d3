#include "Kettlemoor/UI/Day/DaySavePanel.hpp"

#include <QDir>
#include <QFileDialog>

#include "Kettlemoor/Drift/Day/DayExport.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

void installDaySavePanel() {
    if (DayExport::savePanel) return;
    DayExport::savePanel = [](const std::string& name) -> std::optional<std::filesystem::path> {
        const QString chosen = QFileDialog::getSaveFileName(nullptr, QString::fromStdString(tessel::L("하루 기록")),
                                                            QDir::home().filePath(QString::fromStdString(name)),
                                                            QStringLiteral("CSV (*.csv)"));
        if (chosen.isEmpty()) return std::nullopt;
        return std::filesystem::path(chosen.toStdString());
    };
}

}  // namespace kettlemoor
