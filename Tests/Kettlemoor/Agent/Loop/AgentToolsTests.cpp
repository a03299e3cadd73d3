/*
 * Checks which tools AgentTools offers for a run, how their schemas are converted for each model
 * interface, and how LoopStop values compare. The offered set grows with personal and browser
 * access, while the control tools and act are present in each combination. Conversion tests start
 * from the same tool list, so a new tool can change the expected counts and names here.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Agent/Loop/AgentTools.hpp"
#include "Kettlemoor/Agent/Loop/ToolRecords.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;

std::vector<std::string> names(const std::vector<AgentTool>& tools) {
    std::vector<std::string> list;
    for (const auto& tool : tools) list.push_back(tool.name);
    return list;
}

TEST(AgentTools, ChoosesToolsByWhatTheRunMayDo) {
    const std::vector<std::string> always = {"act", "ask_owner", "handoff", "finish"};
    struct Case { bool personal, browser; std::size_t count; };
    // Personal access adds 7 tools and the browser adds 8 to the basic 4, so both together give 4
    // + 7 + 8 = 19.
    const Case cases[] = {{false, false, 4}, {true, false, 11}, {false, true, 12}, {true, true, 19}};
    for (const auto& c : cases) {
        const auto chosen = names(AgentTools::available(c.personal, c.browser));
        EXPECT_EQ(chosen.size(), c.count);
        // Both ranges are read backwards, so the four basic tools must end the list in exactly
        // this order.
        EXPECT_TRUE(std::equal(always.rbegin(), always.rend(), chosen.rbegin()));
    }
    EXPECT_EQ(names(AgentTools::available(true, true)), names(AgentTools::all()));
    EXPECT_FALSE(AgentTools::named("Finish"));
    EXPECT_FALSE(AgentTools::named(""));
    EXPECT_EQ(AgentTools::named("finish")->schema,
              json({{"type", "object"},
                    {"properties", {{"say", {{"type", "string"}, {"description", "사용자에게 할 말, 한두 문장"}}}}},
                    {"required", {"say"}}}));
    EXPECT_FALSE(AgentTools::named("web_back")->schema.contains("required"));
    EXPECT_EQ(AgentTools::named("web_scroll")->schema["properties"]["direction"]["enum"], json({"down", "up"}));
}

TEST(AgentTools, GeminiDeclarationsDropParametersOnlyWhereThereAreNone) {
    std::vector<AgentTool> tools = AgentTools::all();
    // The property is itself named "default". Cleaning has to remove the schema keyword inside it
    // but keep the property, so dropping keys by name at every depth would fail here.
    AgentTool odd{"odd", "d",
                  {{"type", "object"},
                   {"$schema", "x"},
                   {"additionalProperties", false},
                   {"properties", {{"default", {{"type", "string"}, {"default", "a"}}}}}},
                  ToolKind::control};
    tools.push_back(odd);
    const json declarations = AgentTools::gemini(tools)[0]["functionDeclarations"];
    for (const auto& declaration : declarations) {
        const std::string name = declaration["name"];
        // These five tools take no input, and their declarations must omit the parameters key
        // instead of carrying an empty object.
        const bool bare = name == "web_snapshot" || name == "web_back" || name == "reminders_list" ||
                          name == "inbox_recent" || name == "memory_read";
        EXPECT_EQ(declaration.contains("parameters"), !bare) << name;
    }
    EXPECT_EQ(declarations.back()["parameters"],
              json({{"type", "object"}, {"properties", {{"default", {{"type", "string"}}}}}}));
    // With no tools, the Gemini form still has its outer object around an empty list, while the
    // other three forms are plain empty arrays.
    EXPECT_EQ(AgentTools::gemini({}), json::array({json{{"functionDeclarations", json::array()}}}));
    for (const auto& form : {AgentTools::claude({}), AgentTools::openAI({}), AgentTools::mcp({})}) EXPECT_EQ(form, json::array());
}

TEST(AgentTools, StopsCompareByCaseAndPayload) {
    // The order of the choices is part of the value, so the same two in reverse are not equal.
    EXPECT_NE(LoopStop::asked("q", {"a", "b"}), LoopStop::asked("q", {"b", "a"}));
    EXPECT_NE(LoopStop::cancelled(), LoopStop::budget());
    EXPECT_EQ(LoopStop::finished("x"), LoopStop::finished("x"));
}

}  // namespace
}  // namespace kettlemoor
