#pragma once
// The texture commands a FeedTexture value is read as. A word is a command
// when its first four characters are one of the names below, all upper or
// all lower case; the words after it are its arguments.

#include <string>
#include <string_view>
#include <vector>

namespace feedtexture {

enum class TextureCommand {
    None,
    Text,
    Seti,
    Mapt,
    Envt,
    Qual,
    Efft,
    Wrap,
    Colo,
    Posx,
    Posy,
    Rotx,
    Roty,
    Rotz,
    Scax,
    Scay,
    Blen,
    Effv,
    Imgs,
    Draw
};

TextureCommand commandOf(std::string_view word);
// How many argument words the command takes.
int argumentCount(TextureCommand command);

// The longest value read; the rest is ignored.
inline constexpr std::size_t kMaxValue = 511;

// One command with its argument words.
struct TextureStep {
    TextureCommand command = TextureCommand::None;
    std::vector<std::string> args;
};

// The steps of a value up to the first word that is no command or a command
// whose arguments are missing (which is skipped).
std::vector<TextureStep> readTextureWords(std::string_view value);

}  // namespace feedtexture
