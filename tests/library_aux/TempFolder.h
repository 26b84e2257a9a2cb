/*
 * Creates a folder named tmp_<name> in the current working folder, emptying any earlier one, and
 * deletes it with its contents when destroyed. write puts a file in it and returns that file's
 * path.
 */
#pragma once
// A fresh folder below the test's working folder, removed afterwards.

#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& name) : m_path(std::filesystem::current_path() / ("tmp_" + name)) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    // Copying is disabled, so only one object ever removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return m_path.string(); }
    std::string write(const std::string& name, const std::string& content) const {
        const std::filesystem::path p = m_path / name;
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }

private:
    std::filesystem::path m_path;
};
