/*
 * Reads the animation setting once with "gsettings get", then follows it through a running
 * "gsettings monitor". Both outputs pass through reduceFromAnimationsText into reduce_. If the
 * first read yields no value, the monitor is not started and reduce_ stays empty.
 */
#include "Desktop/MotionPreference.hpp"

#include <csignal>

#include <sys/prctl.h>

#include <QStandardPaths>

namespace desktop {
namespace {

const QStringList kKey{QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")};

}  // namespace

MotionPreference& MotionPreference::shared() {
    static auto* preference = new MotionPreference();  // lives as long as the application
    return *preference;
}

MotionPreference::MotionPreference() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty()) return;
    // This read blocks the constructor, for up to two seconds once the tool is running.
    QProcess get;
    get.start(tool, QStringList{QStringLiteral("get")} + kKey);
    // A missing schema makes gsettings fail: the desktop then says nothing.
    if (!get.waitForFinished(2000) || get.exitStatus() != QProcess::NormalExit || get.exitCode() != 0) return;
    reduce_ = reduceFromAnimationsText(QString::fromUtf8(get.readAllStandardOutput()));
    if (!reduce_) return;
    connect(&monitor_, &QProcess::readyReadStandardOutput, this, &MotionPreference::readMonitor);
    // The watcher ends with the program, however the program ends.
    monitor_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    monitor_.start(tool, QStringList{QStringLiteral("monitor")} + kKey);
}

MotionPreference::~MotionPreference() {
    if (monitor_.state() != QProcess::NotRunning) {
        monitor_.kill();
        monitor_.waitForFinished(1000);
    }
}

void MotionPreference::readMonitor() {
    // Only whole lines are taken; a partial one stays buffered until its rest arrives.
    while (monitor_.canReadLine()) {
        const auto value = reduceFromAnimationsText(QString::fromUtf8(monitor_.readLine()));
        // Unknown text and repeated values are dropped, so changed fires only when the wish
        // differs.
        if (!value || value == reduce_) continue;
        reduce_ = value;
        changed.emit();
    }
}

std::optional<bool> MotionPreference::reduceFromAnimationsText(const QString& text) {
    QString value = text.trimmed();
    // "enable-animations: false" is cut after its last colon to "false", which yields true:
    // animations off means motion is to be reduced.
    const int colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) value = value.mid(colon + 1).trimmed();
    if (value == QLatin1String("true")) return false;
    if (value == QLatin1String("false")) return true;
    return std::nullopt;
}

}  // namespace desktop
