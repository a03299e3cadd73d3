#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "Platform/MainQueue.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {

// A small utility panel of the friend features: a title bar with a close button, above normal
// windows, shown without activating the program. Closing only hides it.
class FloatingPanel : public QWidget {
public:
    FloatingPanel(const std::string& title, platform::MainQueue& queue);

    // Hosts the view; call once, after the members the body reads exist.
    viewkit::HostWidget& host(std::function<viewkit::View()> body);
    // Sizes the panel to its content's fitting size.
    void fitContent();
    // Centres the panel on the primary screen and shows it in front.
    void present();

private:
    platform::MainQueue& queue_;
    viewkit::HostWidget* host_ = nullptr;
};

}  // namespace kettlemoor
