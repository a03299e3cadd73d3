/*
 * Gives tests a fake screen that records the editors a ViewHost places, so that form fields can be
 * found, read and typed into.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor::settingspage {

// Stands in for the screen's text editors, so a test types into a field found by its placeholder.
struct FormScreen final : viewkit::ScreenServices {
    // Replaced at every placement, so a pointer from field() holds only until the next one.
    std::vector<viewkit::EditorSpec> editors;

    void placeEditors(const std::vector<viewkit::EditorSpec>& placed) override { editors = placed; }
    void showMenu(const std::vector<viewkit::MenuItem>&, const QRectF&) override {}

    const viewkit::EditorSpec* field(std::string_view placeholder) const {
        for (const auto& editor : editors) {
            if (editor.placeholder == placeholder) return &editor;
        }
        return nullptr;
    }
    bool has(viewkit::ViewHost& host, std::string_view placeholder) {
        // Draws first, so the answer reflects the current page and not an earlier placement.
        host.rebuild();
        return field(placeholder) != nullptr;
    }
    void type(viewkit::ViewHost& host, std::string_view placeholder, const std::string& text) {
        host.rebuild();
        const auto* editor = field(placeholder);
        if (!editor) {
            ADD_FAILURE() << "no field " << placeholder;
            return;
        }
        // Goes through the editor's own setter, as typed input would.
        editor->set(text);
    }
};

}  // namespace kettlemoor::settingspage
