#pragma once

#include <optional>

#include <QObject>
#include <QProcess>

#include "Platform/Signal.hpp"

namespace desktop {

// The desktop's own wish for less animation, where the desktop says: GNOME's
// org.gnome.desktop.interface enable-animations (read through gsettings). On a desktop that
// does not say, it stays absent rather than guessing.
class MotionPreference : public QObject {
    Q_OBJECT

public:
    static MotionPreference& shared();
    MotionPreference();
    ~MotionPreference() override;

    std::optional<bool> reduceMotion() const { return reduce_; }
    // After the desktop's setting changed.
    platform::Signal<> changed;

    // "true"/"false" (gsettings' own form, optionally after "enable-animations: ") to the wish.
    static std::optional<bool> reduceFromAnimationsText(const QString& text);

private:
    void readMonitor();

    std::optional<bool> reduce_;
    QProcess monitor_;
};

}  // namespace desktop
