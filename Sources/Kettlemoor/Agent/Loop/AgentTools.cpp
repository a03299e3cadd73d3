/*
 * Holds the fixed catalog of tools offered to a model and turns it into the JSON that different
 * model interfaces expect. The catalog is built once, on first use, and then shared read-only;
 * lookups and selections hand out copies of its entries. A caller usually narrows the list with
 * available() and passes the result to one of the converters, which share a single loop and so
 * keep the catalog's order. The Gemini form needs extra work, because its schemas are filtered and
 * tools without parameters are declared without a schema.
 */
#include "Kettlemoor/Agent/Loop/AgentTools.hpp"

#include <algorithm>

#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"

namespace kettlemoor {

using nlohmann::json;

// There is no default case, so a switch warning can point at an enumerator that was left out. The
// return after the switch covers values outside the enum.
std::string_view rawValue(ToolKind kind) {
    switch (kind) {
        case ToolKind::personal: return "personal";
        case ToolKind::web: return "web";
        case ToolKind::webAct: return "webAct";
        case ToolKind::act: return "act";
        case ToolKind::control: return "control";
    }
    return "";
}

namespace {

// Builds the JSON Schema of a tool's input. The required key is written only when something is
// required: calendar_list names nothing, so both its dates are optional.
json obj(json properties, const std::vector<std::string>& required = {}) {
    json schema = {{"type", "object"}, {"properties", std::move(properties)}};
    if (!required.empty()) schema["required"] = required;
    return schema;
}

json text(std::string_view description) { return {{"type", "string"}, {"description", description}}; }

// The summaries and parameter descriptions are instructions the model reads, so changing their
// wording changes how it behaves. Order matters too, since all(), available() and the converters
// keep it.
std::vector<AgentTool> catalog() {
    using K = ToolKind;
    // An explicit empty object, because a default-constructed json is null and would make
    // properties something other than an object.
    const json none = json::object();
    return {
        {"calendar_list", "사용자 캘린더 일정을 기간으로 읽어. 날짜는 2026-10-06T00:00:00+09:00 형식.",
         obj({{"from", text("시작 시각")}, {"to", text("끝 시각")}}), K::personal},
        {"reminders_list", "끝나지 않은 미리알림을 읽어 (id 포함).", obj(none), K::personal},
        {"inbox_recent", "최근 받은 문자·알림·메일 미리보기를 읽어.", obj(none), K::personal},
        {"mail_search", "연결된 메일함에서 제목·보낸 사람으로 메일을 찾아 (id, 보낸 사람, 제목, 날짜).",
         obj({{"query", text("찾을 말")}}, {"query"}), K::personal},
        {"mail_read", "mail_search가 준 id의 메일 본문을 읽어 (읽음 표시는 안 바뀜).",
         obj({{"id", text("mail_search 결과의 id")}}, {"id"}), K::personal},
        {"contacts_find", "연락처에서 이름으로 사람을 찾아 메일·전화번호를 알려 줘.",
         obj({{"name", text("이름이나 직함")}}, {"name"}), K::personal},
        {"memory_read", "사용자가 기억해 달라고 한 것(배송지 등)을 읽어.", obj(none), K::personal},
        {"web_open",
         "에이전트 브라우저로 주소를 열고 페이지 요약을 받아. 처음 가는 사이트는 사용자 확인이 필요할 수 있어.",
         obj({{"url", text("https 주소")}}, {"url"}), K::web},
        {"web_snapshot", "지금 페이지의 글과 누를 수 있는 요소 목록(ref)을 다시 받아.", obj(none), K::web},
        {"web_find", "지금 페이지에서 글자를 찾아 그 주변과 가까운 요소 ref를 받아.",
         obj({{"text", text("찾을 글자")}}, {"text"}), K::web},
        {"web_scroll", "페이지를 한 화면 위나 아래로 넘겨.",
         obj({{"direction", {{"type", "string"}, {"enum", json::array({"down", "up"})}}}}, {"direction"}), K::web},
        {"web_back", "브라우저 뒤로 가기.", obj(none), K::web},
        {"web_click",
         "snapshot의 ref 요소를 눌러. 상태를 바꾸는 버튼(장바구니 담기 등)은 사용자 확인 카드가 되고, 결제·주문 "
         "확정은 사용자에게 넘겨.",
         obj({{"ref", text("요소 ref")}}, {"ref"}), K::webAct},
        {"web_type",
         "ref 입력칸에 글자를 써. 사용자 정보는 {{memory.키}} 자리표시로 써, 실제 값은 앱이 넣어. "
         "비밀번호·카드·인증번호 칸은 못 써.",
         obj({{"ref", text("입력칸 ref")},
              {"text", text("쓸 글자")},
              {"submit", {{"type", "boolean"}, {"description", "쓰고 나서 엔터"}}}},
             {"ref", "text"}),
         K::webAct},
        {"web_select", "ref 선택 상자에서 보기 하나를 골라.",
         obj({{"ref", text("선택 상자 ref")}, {"value", text("고를 보기의 글자")}}, {"ref", "value"}), K::webAct},
        {"act",
         "메일·문자 보내기, 일정·미리알림, 상품·항공권 찾기 카드, 맡긴 일, 기억하기 중 하나를 제안해. 앱이 확인 "
         "카드로 보여 주고 사용자가 누르면 실행해.",
         AgentPlanner::actionSchema(), K::act},
        {"ask_owner", "사용자에게 물어볼 게 있을 때. 짧은 보기를 두세 개 줘. 이번 실행은 여기서 멈춰.",
         obj({{"question", text("질문")}, {"choices", {{"type", "array"}, {"items", {{"type", "string"}}}}}},
             {"question"}),
         K::control},
        {"handoff",
         "로그인, 본인인증, 결제, 좌석·탑승객 확정처럼 사용자가 직접 할 차례면 브라우저를 넘겨. 이번 실행은 "
         "여기서 멈춰.",
         obj({{"reason", text("사용자가 할 일")}}, {"reason"}), K::control},
        {"finish", "일을 마쳤거나 더 할 수 없을 때 사용자에게 할 말을 남기고 끝내.",
         obj({{"say", text("사용자에게 할 말, 한두 문장")}}, {"say"}), K::control},
    };
}

// Drops the keys Gemini refuses, except where the keys of a map are parameter names.
json cleanForGemini(const json& value, bool parameterNames) {
    if (value.is_object()) {
        json cleaned = json::object();
        for (const auto& [key, child] : value.items()) {
            // Here the keys are names chosen by a tool, so even one called default stays. From
            // {"default": {"type": "string", "default": "a"}} under properties, the outer key is
            // kept and the inner one dropped.
            if (parameterNames) {
                cleaned[key] = cleanForGemini(child, false);
            } else if (key != "additionalProperties" && key != "$schema" && key != "default") {
                cleaned[key] = cleanForGemini(child, key == "properties");
            }
        }
        return cleaned;
    }
    if (value.is_array()) {
        json cleaned = json::array();
        // Elements are treated as schemas again, never as parameter names; plain strings such as
        // those of an enum come back unchanged.
        for (const auto& child : value) cleaned.push_back(cleanForGemini(child, false));
        return cleaned;
    }
    return value;
}

template <class Form>
json each(const std::vector<AgentTool>& tools, Form form) {
    // Starts as an array so that an empty tool list gives [] and not null.
    json list = json::array();
    for (const auto& tool : tools) list.push_back(form(tool));
    return list;
}

}  // namespace

namespace AgentTools {

// The static is initialised on the first call, which C++ makes safe across threads. The reference
// stays valid until static objects are destroyed.
const std::vector<AgentTool>& all() {
    static const std::vector<AgentTool> tools = catalog();
    return tools;
}

// Matches the exact, case-sensitive name and returns a copy; an unknown name gives nullopt.
std::optional<AgentTool> named(std::string_view name) {
    const auto& tools = all();
    const auto found = std::find_if(tools.begin(), tools.end(), [&](const AgentTool& t) { return t.name == name; });
    if (found == tools.end()) return std::nullopt;
    return *found;
}

// The browser switch covers both reading pages and acting on them, while act and control tools are
// offered regardless. With both switches off, act, ask_owner, handoff and finish remain; with only
// browser on, the eight web tools join them.
std::vector<AgentTool> available(bool personal, bool browser) {
    std::vector<AgentTool> chosen;
    for (const auto& tool : all()) {
        const bool offered = tool.kind == ToolKind::personal                             ? personal
                             : tool.kind == ToolKind::web || tool.kind == ToolKind::webAct ? browser
                                                                                           : true;
        if (offered) chosen.push_back(tool);
    }
    return chosen;
}

json claude(const std::vector<AgentTool>& tools) {
    return each(tools, [](const AgentTool& t) {
        return json{{"name", t.name}, {"description", t.summary}, {"input_schema", t.schema}};
    });
}

// strict is off because strict mode demands that every property be listed as required, and some
// here are optional, such as submit of web_type.
json openAI(const std::vector<AgentTool>& tools) {
    return each(tools, [](const AgentTool& t) {
        return json{{"type", "function"}, {"name", t.name}, {"description", t.summary},
                    {"parameters", t.schema}, {"strict", false}};
    });
}

json gemini(const std::vector<AgentTool>& tools) {
    const json declarations = each(tools, [](const AgentTool& t) {
        json declaration = {{"name", t.name}, {"description", t.summary}};
        // A tool without properties, such as web_back, gets only a name and a description. The
        // others have their schema cleaned first.
        const auto properties = t.schema.find("properties");
        if (properties != t.schema.end() && properties->is_object() && !properties->empty())
            declaration["parameters"] = cleanForGemini(t.schema, false);
        return declaration;
    });
    // Gemini takes one tool object holding all the declarations, not one object per tool.
    return json::array({json{{"functionDeclarations", declarations}}});
}

// Differs from the claude() form only in the spelling of the schema key, inputSchema instead of
// input_schema.
json mcp(const std::vector<AgentTool>& tools) {
    return each(tools, [](const AgentTool& t) {
        return json{{"name", t.name}, {"description", t.summary}, {"inputSchema", t.schema}};
    });
}

}  // namespace AgentTools

}  // namespace kettlemoor
