#pragma once
// An example's scene file run by a test with a few texts replaced (its fixed
// ports by reserved ones, a long run by a short one): the copy is written into
// the test's working folder under the same name, and its path returned. A text
// to replace that the scene does not hold fails the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

using Replacements = std::vector<std::pair<std::string, std::string>>;

inline std::string sceneCopy(const std::string& source, const Replacements& replacements) {
    std::ifstream in(source, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    EXPECT_FALSE(scene.empty()) << "cannot read " << source;
    for (const auto& [from, to] : replacements) {
        const std::size_t at = scene.find(from);
        EXPECT_NE(at, std::string::npos) << source << " holds no " << from;
        if (at != std::string::npos) scene.replace(at, from.size(), to);
    }
    const std::filesystem::path copy = std::filesystem::current_path() / std::filesystem::path(source).filename();
    std::ofstream(copy, std::ios::binary) << scene;
    return copy.string();
}

}  // namespace test_support
