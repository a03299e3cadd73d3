#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kettlemoor {

// What the pet sheet flows ask of the desktop. Tests put in their own answers.
struct PetSheetDialogs {
    // One sheet picture, pet folder or zip chosen by the user; none when cancelled.
    std::function<std::optional<std::filesystem::path>(const std::string& message)> choosePet;
    // A folder to save into (new folders may be made there); none when cancelled.
    std::function<std::optional<std::filesystem::path>(const std::string& message, const std::string& confirm)>
        chooseFolder;
    // The question before replacing what is at a path, with "바꾸기" (the default) and "취소".
    std::function<bool(const std::string& title, const std::string& path)> confirmReplace;
    // An information alert with the one default button.
    std::function<void(const std::string& title, const std::string& text)> inform;

    // The program's own dialogs over Qt.
    static PetSheetDialogs standard();
};

}  // namespace kettlemoor
