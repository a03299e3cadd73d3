#pragma once

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Models/Setting.hpp"

namespace testsupport {

// Puts one of the program's shared settings back as the case found it: its value, and its key out
// of the user's own store again (where the shared settings keep their keys) when it was not there,
// since writing the old value back would store a choice the user never made.
template <class T>
class SettingBack {
public:
    explicit SettingBack(kettlemoor::Setting<T>& setting)
        : setting_(setting), value_(setting.get()),
          stored_(kettlemoor::AppDefaults::owner()->value(setting.key()).has_value()) {}
    ~SettingBack() {
        setting_.set(value_);
        if (!stored_) kettlemoor::AppDefaults::owner()->remove(setting_.key());
    }
    SettingBack(const SettingBack&) = delete;
    SettingBack& operator=(const SettingBack&) = delete;

private:
    kettlemoor::Setting<T>& setting_;
    const T value_;
    const bool stored_;
};

}  // namespace testsupport
