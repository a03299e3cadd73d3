#pragma once

#include <optional>
#include <string>

// The two alerts of the weather window's city question, each run modally in front of the program.
namespace kettlemoor::WeatherCityPrompt {

// "어느 도시의 날씨를 볼까요?" with a text field: the text exactly as typed after "찾기", none for
// "취소" or when the alert is closed otherwise.
std::optional<std::string> ask();
// "'<typed>' 도시를 찾지 못했어요." with one button.
void notFound(const std::string& typed);

}  // namespace kettlemoor::WeatherCityPrompt
