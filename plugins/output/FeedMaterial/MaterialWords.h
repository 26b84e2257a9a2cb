#pragma once
// The material words a FeedMaterial value is read as:
//   COLO, AMBI, DIFF, SPEC, EMIS  colour arguments in the chosen format
//   ALPH                          a percent
//   MATE                          name words, joined with "_"
// A word is a keyword when its first four characters are one of these, all
// upper or all lower case. Reading stops at the first word that is no keyword.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace feedmaterial {

enum class ColorFormat { IntRGB = 0, FloatRGB = 1, HexRGBA = 2, HexARGB = 3 };
enum class Keyword { None, Color, Ambient, Diffuse, Specular, Emission, Alpha, Material };

Keyword keywordOf(std::string_view word);

// Colour bytes as a format gives them; alpha < 0 when the arguments hold none.
struct ColorArgs {
    int red = -1, green = -1, blue = -1;  // -1: left as it was
    int alpha = -1;
};
// Reads the format's arguments from words[at...], stopping at a keyword;
// at is moved past the words taken.
ColorArgs readColorArgs(const std::vector<std::string>& words, std::size_t& at, ColorFormat format);

// What reading a command text does to a material, step by step.
struct MaterialTarget {
    // Colour words of the property (host byte order) read and written.
    std::function<std::uint32_t(Keyword)> getColor;
    std::function<void(Keyword, std::uint32_t)> setColor;
    std::function<void(float)> setAlpha;
    std::function<void(const std::string&)> setMaterial;  // the joined name
};

// The host's colour word with the given bytes replaced: ambient, diffuse,
// specular and emission hold (from the lowest byte) alpha, blue, green, red;
// the main colour red, green, blue, alpha.
std::uint32_t applyColor(Keyword property, std::uint32_t word, const ColorArgs& args);

// Runs the command text on the target; `alpha` is the material's alpha now.
void runMaterialWords(std::string_view text, ColorFormat format, float alpha, const MaterialTarget& target);

}  // namespace feedmaterial
