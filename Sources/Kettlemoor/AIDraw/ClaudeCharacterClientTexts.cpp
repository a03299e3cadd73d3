/*
 * Builds what a drawing run is told: the command-line arguments and the prompts for the first
 * drawing and for its improvement. Both prompts are lists of lines joined by line breaks, and both
 * embed the same contract and countRows, so the two runs are held to the same format. The draw
 * prompt also shows one sample frame taken from the built-in cat. The contract and the sample are
 * built on first use and then kept for the rest of the process.
 */
#include "Kettlemoor/AIDraw/ClaudeCharacterClient.hpp"

#include <initializer_list>

#include "TesselCore/Original/OriginalArt.hpp"

namespace kettlemoor {
namespace {

// The separator goes only between pieces: "a" and "b" with ", " give "a, b", and an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += separator;
        text += pieces[i];
    }
    return text;
}

// A piece may itself hold several lines, as contract() does inside the prompts. No line break is
// added after the last piece.
std::string lines(std::initializer_list<std::string> list) { return joined(std::vector<std::string>(list), "\n"); }

const std::string& contract() {
    // Rows are counted from 0 here, so row 19 is the last of the 20. The width limit of 28 leaves
    // 6 of the 34 columns free.
    static const std::string text = lines({
        "frames.json is one JSON object:",
        R"({"palette": {"<one character>": "#RRGGBB", ...}, "poses": {"lying": [frame, ...], "slowWalk": [...], "walk": [...], "fastWalk": [...], "run": [...], "sprint": [...], "exhausted": [...]}})",
        R"(- A frame is an array of exactly 20 strings, each exactly 34 characters: one character per art pixel, "." is transparent.)",
        R"(- Every character used must be a palette key (one printable ASCII character, not "." or a space). At most 16 colours, flat, no near-duplicates.)",
        "  Include a dark outline colour.",
        "- The subject faces RIGHT, chibi: big head about half its height, small body, about 14 to 18 rows tall and at most 28 columns wide.",
        "- A continuous 1-pixel dark outline around the whole silhouette. Flat shading, at most one shade and one highlight per area.",
        "- Feet (or paws) on the same ground row, row 19 (the last row), in every frame except hops. Keep the body in the same",
        "  place between frames of a pose so it does not jitter.",
        "- lying: 1 to 3 frames, asleep (eyes closed, lying down), slow breathing between frames.",
        "- slowWalk, walk, fastWalk: 4 frames each, a walk cycle with the legs alternating; faster poses lean a little forward.",
        "- run, sprint: 4 to 6 frames each, a gallop (legs stretched, then gathered, body bobbing, ears/hair flying back).",
        "- exhausted: 4 to 6 frames, panicking: tongue out, sweat drops, flailing, still running.",
        "- No text, no ground line, no background, nothing outside the character except sweat drops in exhausted.",
    });
    return text;
}

// Repeats the grid size from contract and the tools and file name from arguments, so a change to
// one of them has to be made here too.
constexpr std::string_view countRows =
    "Count every row: 20 rows of 34 characters. Use only the Read and Write tools, write only frames.json, nothing else.";

}  // namespace

std::vector<std::string> ClaudeCharacterClient::arguments(std::string_view help, int maxTurns) {
    // The Read and Write rules are relative paths, so they cover the work folder only if the
    // program is started in it. The empty server list together with --strict-mcp-config keeps tool
    // servers from the user's own configuration out of the run.
    std::vector<std::string> list{
        "-p", "--model", std::string(model), "--output-format", "json", "--permission-mode", "acceptEdits",
        "--tools", "Read,Write", "--restricted", "--allowedTools", "Read(./**)", "Write(./frames.json)",
        "--disallowedTools", "Bash,WebFetch,WebSearch,Edit,MultiEdit,NotebookEdit,Task,Agent",
        "--max-turns", std::to_string(maxTurns), "--strict-mcp-config", "--mcp-config", R"({"mcpServers":{}})",
    };
    // A plain substring search of the help text. With an empty help none of the flags below is
    // added, while the list above is passed regardless.
    const auto offers = [&](std::string_view flag) { return help.find(flag) != std::string_view::npos; };
    if (offers("--no-session-persistence")) list.emplace_back("--no-session-persistence");
    if (offers("--safe-mode")) list.emplace_back("--safe-mode");
    if (offers("--permission-prompts")) {
        // The flag and its value are separate arguments, so "none" must come directly after it.
        list.emplace_back("--permission-prompts");
        list.emplace_back("none");
    }
    return list;
}

// photos holds file names as seen from the work folder: "a.png" and "b.png" make step 2 begin
// "Read a.png, b.png: the subject". At least one name is needed for the sentence to make sense.
std::string ClaudeCharacterClient::drawPrompt(const std::vector<std::string>& photos) {
    return lines({
        "You are drawing a tiny pixel-art character for a desktop tray app. Work only in the current folder.",
        "",
        "1. Read style-ref.png: the style guide (hand-drawn dogs and a cat at 8x). Match its chunky pixels, 1-pixel dark",
        "   outline, flat colours and chibi proportions. Its characters are NOT the subject.",
        "2. Read " + joined(photos, ", ") + ": the subject. Keep its species, colours, markings, hair and clothes.",
        "3. Write frames.json with every pose of the subject, following this contract exactly:",
        "",
        contract(),
        "",
        "The format, shown with the app's own tan cat (walk, first frame; rows top to bottom):",
        example(),
        "",
        std::string(countRows),
        "Reply with the single word: done",
    });
}

// The run is expected to find frames.json and sheet.png in the folder already, so the first
// drawing must be rendered before this prompt is used. The row order named in step 1 has to match
// the order in which the sheet is drawn.
std::string ClaudeCharacterClient::refinePrompt(const std::vector<std::string>& photos) {
    return lines({
        "You drew frames.json in the current folder for a desktop tray pixel-art character. Improve it.",
        "",
        "1. Read " + joined(photos, ", ") + " (the subject), style-ref.png (the style guide, not the subject),",
        "   frames.json (your frames) and sheet.png (the app's own render of frames.json at 8x: rows top to bottom are",
        "   lying, slowWalk, walk, fastWalk, run, sprint, exhausted; columns are the frames).",
        "2. List briefly what looks wrong compared with the photo and the style guide: likeness and colours, outline gaps,",
        "   proportions, stray pixels, feet off the last row, legs not alternating, jitter between frames, poses that read wrong.",
        "3. Write an improved frames.json that fixes them, following the same contract exactly:",
        "",
        contract(),
        "",
        std::string(countRows),
        "Reply with the list, then the word: done",
    });
}

const std::string& ClaudeCharacterClient::example() {
    // The lambda runs once and its result is kept, including the empty string after a failure. An
    // exception other than ArtFailure leaves the static unset, so the next call tries again.
    static const std::string text = [] {
        try {
            const auto art = tessel::FrameArt::parse(tessel::OriginalArt::tanCat());
            const auto walk = art.poses.find("walk");
            // front() needs at least one frame, so a missing or empty pose ends here, and the
            // prompt then shows no sample.
            if (walk == art.poses.end() || walk->second.empty()) return std::string();
            return joined(walk->second.front(), "\n");
        } catch (const tessel::ArtFailure&) {
            return std::string();
        }
    }();
    return text;
}

}  // namespace kettlemoor
