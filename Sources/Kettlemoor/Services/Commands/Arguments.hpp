#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// The process's arguments, element 0 being the program path. Options match one whole argument
// exactly (case-sensitive, no abbreviations, no "--option=value" form).
class Arguments {
public:
    explicit Arguments(std::vector<std::string> all) : all_(std::move(all)) {}
    static Arguments fromMain(int argc, char** argv);

    const std::vector<std::string>& all() const { return all_; }

    // The option equals some argument anywhere after the program path.
    bool has(std::string_view option) const { return indexOf(option).has_value(); }
    std::optional<std::size_t> indexOf(std::string_view option) const;

    // The arguments after the first occurrence of the option (empty when it is absent or last).
    std::vector<std::string> valuesAfter(std::string_view option) const;
    std::optional<std::string> valueAfter(std::string_view option) const;

private:
    std::vector<std::string> all_;
};

}  // namespace kettlemoor
