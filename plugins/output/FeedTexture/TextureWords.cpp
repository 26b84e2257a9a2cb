/*
 * Splits a value into words and reads them as a list of command steps, where each command word
 * takes a fixed number of argument words after it. readTextureWords cuts the value to kMaxValue
 * characters and splits it at spaces. commandOf then matches a word against the kCommands table,
 * and argumentCount gives the number of words the step takes as arguments. Reading stops at the
 * first word that is not a command, or at a command whose arguments run past the end.
 */
#include "TextureWords.h"

namespace feedtexture {

namespace {

// One table row: the upper and lower case spellings accepted, the command they stand for, and how
// many argument words follow it.
struct CommandName {
    const char* upper;
    const char* lower;
    TextureCommand command;
    int args;
};
constexpr CommandName kCommands[] = {
    {"TEXT", "text", TextureCommand::Text, 1}, {"SETI", "seti", TextureCommand::Seti, 1},
    {"MAPT", "mapt", TextureCommand::Mapt, 1}, {"ENVT", "envt", TextureCommand::Envt, 1},
    {"QUAL", "qual", TextureCommand::Qual, 1}, {"EFFT", "efft", TextureCommand::Efft, 1},
    {"WRAP", "wrap", TextureCommand::Wrap, 1}, {"COLO", "colo", TextureCommand::Colo, 1},
    {"POSX", "posx", TextureCommand::Posx, 1}, {"POSY", "posy", TextureCommand::Posy, 1},
    {"ROTX", "rotx", TextureCommand::Rotx, 1}, {"ROTY", "roty", TextureCommand::Roty, 1},
    {"ROTZ", "rotz", TextureCommand::Rotz, 1}, {"SCAX", "scax", TextureCommand::Scax, 1},
    {"SCAY", "scay", TextureCommand::Scay, 1}, {"BLEN", "blen", TextureCommand::Blen, 1},
    {"EFFV", "effv", TextureCommand::Effv, 1}, {"IMGS", "imgs", TextureCommand::Imgs, 2},
    {"DRAW", "draw", TextureCommand::Draw, 3},
};

}  // namespace

// Only the first four characters are compared, so "TEXTURE" reads as Text. A mixed-case head such
// as "Text" matches neither spelling and gives None.
TextureCommand commandOf(std::string_view word) {
    if (word.size() < 4) return TextureCommand::None;
    const std::string_view head = word.substr(0, 4);
    for (const CommandName& c : kCommands)
        if (head == c.upper || head == c.lower) return c.command;
    return TextureCommand::None;
}

// None has no table row, so it gets 0, as any command missing from the table would.
int argumentCount(TextureCommand command) {
    for (const CommandName& c : kCommands)
        if (c.command == command) return c.args;
    return 0;
}

std::vector<TextureStep> readTextureWords(std::string_view value) {
    // The cut happens before splitting, so a word crossing position kMaxValue is kept shortened.
    value = value.substr(0, kMaxValue);
    std::vector<std::string> words;
    std::size_t at = 0;
    // Only the space character separates words; a tab stays inside a word. Runs of spaces produce
    // no empty words, because a word is kept only when at moved past start.
    while (at < value.size()) {
        while (at < value.size() && value[at] == ' ') ++at;
        const std::size_t start = at;
        while (at < value.size() && value[at] != ' ') ++at;
        if (at > start) words.emplace_back(value.substr(start, at - start));
    }
    std::vector<TextureStep> steps;
    for (std::size_t i = 0; i < words.size();) {
        TextureStep step;
        step.command = commandOf(words[i++]);
        // An unknown word ends reading, and any valid commands after it are dropped too.
        if (step.command == TextureCommand::None) break;
        const std::size_t n = static_cast<std::size_t>(argumentCount(step.command));
        // For example, "DRAW a b" has i = 1 and n = 3; 4 > 3 words, so DRAW is dropped and reading
        // ends.
        if (i + n > words.size()) break;  // missing arguments: skipped, and nothing follows
        step.args.assign(words.begin() + static_cast<std::ptrdiff_t>(i),
                         words.begin() + static_cast<std::ptrdiff_t>(i + n));
        // For example, "IMGS x y TEXT z" takes x and y for IMGS, moves i to 3, and then reads TEXT
        // with argument z.
        i += n;
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace feedtexture
