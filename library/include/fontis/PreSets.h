#pragma once
// Ready-made parameter sets of plug-ins, read from "FT_PreSets.csv": one
// section per plug-in, each a small table whose header names the columns and
// whose column "Name" names each preset.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace FT {

// The library's only lock: it guards the reading of the presets file.
class Lock {
public:
    Lock() = default;
    virtual ~Lock() = default;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    void enter() { m_mutex.lock(); }
    void leave() { m_mutex.unlock(); }
    std::mutex& mutex() { return m_mutex; }

private:
    std::mutex m_mutex;
};

// Holds a Lock for the lifetime of the scope.
class AutoLock {
public:
    explicit AutoLock(Lock& lock) : m_guard(lock.mutex()) {}
    virtual ~AutoLock() = default;
    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;

private:
    std::lock_guard<std::mutex> m_guard;
};

}  // namespace FT

class PluginPreSets {
public:
    static constexpr int kHeaderPending = -999;
    static constexpr int kNoNameColumn = -1;
    static constexpr std::size_t kMaxFields = 64;

    // One line of the plug-in's section: the header first, then the presets.
    void addLine(const char* line);

    int getNumRows() const { return static_cast<int>(m_rows.size()); }
    // The preset's name (its cell in the "Name" column), or null.
    const char* getRowName(int row) const;
    // Null when the row or the column does not exist, or the cell is empty.
    // The text stays valid as long as the presets do.
    const char* getValue(int row, const char* column) const;

    int getNameColumn() const { return m_nameColumn; }
    const std::map<std::string, int>& getColumns() const { return m_columns; }

private:
    const char* cell(int row, int col) const;

    std::map<std::string, int> m_columns;
    int m_nameColumn = kHeaderPending;
    std::vector<std::vector<std::string>> m_rows;
};

class AllPluginPreSets {
public:
    AllPluginPreSets() = default;
    // Reads "FT_PreSets.csv" of every folder of a ';'-separated list
    // (FT_OBJECTS_DIR, when set, replaces the list).
    explicit AllPluginPreSets(const char* folderList);

    // Reads one presets file; false when it cannot be opened.
    bool readFile(const std::string& path);

    // The presets of a plug-in (exact name), or null.
    PluginPreSets* get(const char* pluginName);
    std::size_t getNumPlugins() const { return m_plugins.size(); }

private:
    std::map<std::string, std::unique_ptr<PluginPreSets>> m_plugins;
    FT::Lock m_lock;
};
