/*
 * Adapts a binding of any copyable type with == to the index-based PickerView. Titles and the
 * selected index go in, and the index that comes back is turned into a value and written to the
 * binding.
 */
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

enum class PickerStyle : std::uint8_t { segmented, menu };

// A choice of one option by its title. The label is for assistive technology only.
View PickerView(std::string label, int selected, std::vector<std::string> titles,
                std::function<void(int)> choose, PickerStyle style);

template <class T>
View Picker(std::string label, Binding<T> selection, std::vector<std::pair<std::string, T>> options,
            PickerStyle style = PickerStyle::menu) {
    std::vector<std::string> titles;
    // Stays -1 when no option equals the current value; if several do, the last one wins.
    int selected = -1;
    const T current = selection.get();
    for (std::size_t i = 0; i < options.size(); ++i) {
        titles.push_back(options[i].first);
        if (options[i].second == current) selected = int(i);
    }
    // The titles are copied out above, before this move empties the options. Copies of the
    // callback share this one list.
    auto values = std::make_shared<std::vector<std::pair<std::string, T>>>(std::move(options));
    return PickerView(std::move(label), selected, std::move(titles),
                      [selection, values](int i) { selection.set((*values)[std::size_t(i)].second); }, style);
}

}  // namespace viewkit
