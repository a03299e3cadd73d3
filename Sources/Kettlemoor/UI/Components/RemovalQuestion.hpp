#pragma once

#include <functional>
#include <string>

class QWidget;

namespace kettlemoor {

// The question before something is removed: the title and message as plain text, the remove
// button (destructive) and "취소", which is the default and answers Escape. It stands in front of
// the dashboard, window-modal over parent when one is given. One question at a time, also across
// pages made anew for each redraw: asked again while one is open, it raises that one and answers
// no. answered is called once with whether to remove.
void askRemoval(const std::string& title, const std::string& message, const std::string& removeWord,
                std::function<void(bool remove)> answered, QWidget* parent = nullptr);

}  // namespace kettlemoor
