/*
 * Interprets a space-separated line of material words and applies it to a target through
 * callbacks. Each keyword is recognised by its first four letters, and the words after it, up to
 * the next keyword, are its arguments. Colour keywords merge their arguments into the current
 * colour word and then set alpha. ALPHA sets the alpha percent, and MATERIAL joins words into a
 * name. An unknown word stops the walk.
 */
#include "MaterialWords.h"

#include <cmath>
#include <cstdlib>

namespace feedmaterial {

namespace {

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ') ++at;
        if (at > start) words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

// Keeps only the low byte: "300" gives 44 and "-1" gives 255.
int intByte(const std::string& word) { return static_cast<int>(std::strtoll(word.c_str(), nullptr, 10) & 0xFF); }

// Scales 0..1 to a byte: 0.5 gives 127, and anything at or above 1 gives 255.
int floatByte(const std::string& word) {
    const double v = std::strtod(word.c_str(), nullptr) * 255.0;
    if (!(v > 0)) return 0;  // also NaN
    return v >= 255.0 ? 255 : static_cast<int>(v);
}

// The low 32 bits of a hexadecimal word; its digit count.
std::uint32_t hexWord(const std::string& word, std::size_t& digits) {
    // Reading stops at the first non-hex character; with more than eight digits only the last
    // eight remain.
    std::uint32_t v = 0;
    digits = 0;
    for (char c : word) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        v = (v << 4) | static_cast<std::uint32_t>(d);
        ++digits;
    }
    return v;
}

}  // namespace

Keyword keywordOf(std::string_view word) {
    // Only all-upper or all-lower heads match, so "color" and "COLOUR" are Color, but "Colo" and
    // three-letter words are None.
    if (word.size() < 4) return Keyword::None;
    static constexpr struct {
        const char* upper;
        const char* lower;
        Keyword keyword;
    } kWords[] = {{"COLO", "colo", Keyword::Color},    {"AMBI", "ambi", Keyword::Ambient},
                  {"DIFF", "diff", Keyword::Diffuse},  {"SPEC", "spec", Keyword::Specular},
                  {"EMIS", "emis", Keyword::Emission}, {"ALPH", "alph", Keyword::Alpha},
                  {"MATE", "mate", Keyword::Material}};
    const std::string_view head = word.substr(0, 4);
    for (const auto& k : kWords)
        if (head == k.upper || head == k.lower) return k.keyword;
    return Keyword::None;
}

ColorArgs readColorArgs(const std::vector<std::string>& words, std::size_t& at, ColorFormat format) {
    ColorArgs args;
    // Stops at a keyword, so "COLOR 255 DIFFUSE" reads only red, and green and blue keep their
    // defaults.
    auto next = [&](const std::string*& word) {
        if (at >= words.size() || keywordOf(words[at]) != Keyword::None) return false;
        word = &words[at++];
        return true;
    };
    const std::string* w = nullptr;
    switch (format) {
        case ColorFormat::IntRGB:
        case ColorFormat::FloatRGB: {
            int* bytes[] = {&args.red, &args.green, &args.blue};
            for (int* b : bytes) {
                if (!next(w)) break;
                *b = format == ColorFormat::IntRGB ? intByte(*w) : floatByte(*w);
            }
            break;
        }
        case ColorFormat::HexRGBA:
        case ColorFormat::HexARGB: {
            if (!next(w)) break;
            std::size_t digits = 0;
            const std::uint32_t v = hexWord(*w, digits);
            // ARGB: "80FF0000" gives alpha 128 and red 255.
            if (format == ColorFormat::HexARGB) {
                args.alpha = static_cast<int>(v >> 24);
                args.red = (v >> 16) & 0xFF;
                args.green = (v >> 8) & 0xFF;
                args.blue = v & 0xFF;
            } else if (w->size() > 6) {
                args.red = static_cast<int>(v >> 24);
                args.green = (v >> 16) & 0xFF;
                args.blue = (v >> 8) & 0xFF;
                args.alpha = v & 0xFF;
            } else {
                args.red = (v >> 16) & 0xFF;
                args.green = (v >> 8) & 0xFF;
                args.blue = v & 0xFF;
            }
            break;
        }
    }
    return args;
}

std::uint32_t applyColor(Keyword property, std::uint32_t word, const ColorArgs& args) {
    // Shift of each byte in the property's word.
    const bool main = property == Keyword::Color;
    // The main colour keeps red in the low byte, and other properties keep it in the high byte:
    // red 255 into an Ambient word of 0 gives 0xFF000000.
    const int shift[4] = {main ? 0 : 24, main ? 8 : 16, main ? 16 : 8, main ? 24 : 0};  // r, g, b, a
    const int value[4] = {args.red, args.green, args.blue, args.alpha};
    for (int i = 0; i < 4; ++i) {
        // A negative value leaves its byte unchanged.
        if (value[i] < 0) continue;
        word = (word & ~(0xFFu << shift[i])) | (static_cast<std::uint32_t>(value[i] & 0xFF) << shift[i]);
    }
    return word;
}

void runMaterialWords(std::string_view text, ColorFormat format, float alpha, const MaterialTarget& target) {
    const std::vector<std::string> words = splitWords(text);
    std::size_t at = 0;
    while (at < words.size()) {
        const Keyword k = keywordOf(words[at++]);
        switch (k) {
            case Keyword::None:
                // An unknown word ends the line: in "COLOR 1 2 3 foo DIFFUSE 4", DIFFUSE is never
                // applied.
                return;
            case Keyword::Color:
            case Keyword::Ambient:
            case Keyword::Diffuse:
            case Keyword::Specular:
            case Keyword::Emission: {
                const ColorArgs args = readColorArgs(words, at, format);
                target.setColor(k, applyColor(k, target.getColor(k), args));
                // The alpha byte becomes a percent (128 gives about 50.2). Alpha is set after
                // every colour keyword, using the running value when no alpha was given.
                if (args.alpha >= 0) alpha = static_cast<float>(args.alpha) * 100.0f / 255.0f;
                target.setAlpha(alpha);
                break;
            }
            case Keyword::Alpha:
                // ALPHA followed by a keyword, or by nothing, changes nothing.
                if (at < words.size() && keywordOf(words[at]) == Keyword::None) {
                    const double percent = std::strtod(words[at++].c_str(), nullptr);
                    // strtod gives 0 for a non-number, so "ALPHA x" sets alpha to 0; only NaN and
                    // infinity are skipped.
                    if (!std::isfinite(percent)) break;
                    alpha = static_cast<float>(percent);
                    target.setAlpha(alpha);
                }
                break;
            case Keyword::Material: {
                // The first word always belongs to the name ("MATERIAL*gold").
                std::string name;
                if (at < words.size()) name = words[at++];
                while (at < words.size() && keywordOf(words[at]) == Keyword::None) name += "_" + words[at++];
                // The name must be longer than nine characters, the prefix length materialInPool
                // strips; "MATERIAL*gold steel" becomes "MATERIAL*gold_steel".
                if (name.size() > 9) target.setMaterial(name);
                break;
            }
        }
    }
}

}  // namespace feedmaterial
