// Handlers that write down what they hear, for the library's tests.
//   RecordingHandler: a pool-field handler; every notice as a Notice record
//     (in one log several handlers may share, to check the order across
//     fields) or as a text line ("h:x+", "h:x-[0-2]", "h:x type T").
//   RecordingPluginHandler: a plug-in handler; what the handler bridge
//     delivers to it.
#pragma once

#include <string>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/DataHandler.h"
#include "fontis/IDataHandler.h"

struct Notice {
    std::string handler;
    std::string field;
    bool changed = false;
    int from = -1;  // -1, -1: the one-element form
    int to = -1;
    std::string typeName;  // set for type changes
    bool operator==(const Notice&) const = default;
};

class RecordingHandler : public DataHandler {
public:
    explicit RecordingHandler(const char* name, std::vector<Notice>* log = nullptr)
        : DataHandler(name), m_log(log ? log : &m_own) {}
    // Every notice also as a text line into `lines`.
    RecordingHandler(const char* name, std::vector<std::string>* lines)
        : DataHandler(name), m_log(&m_own), m_lines(lines) {}

    void onChange(DataField& field, bool changed) override {
        m_log->push_back({getName(), field.getName(), changed, -1, -1, {}});
        line(field, changed ? "+" : "-");
    }
    void onChange(DataField& field, bool changed, int from, int to) override {
        m_log->push_back({getName(), field.getName(), changed, from, to, {}});
        line(field, std::string(changed ? "+" : "-") + "[" + std::to_string(from) + "-" + std::to_string(to) + "]");
    }
    void onTypeChange(DataField& field, const char* typeName) override {
        m_log->push_back({getName(), field.getName(), false, -1, -1, typeName ? typeName : ""});
        line(field, std::string(" type ") + (typeName ? typeName : "(null)"));
    }

    std::vector<Notice>& log() { return *m_log; }

private:
    void line(DataField& field, const std::string& what) {
        if (m_lines) m_lines->push_back(std::string(getName()) + ":" + field.getName() + what);
    }

    std::vector<Notice> m_own;
    std::vector<Notice>* m_log;
    std::vector<std::string>* m_lines = nullptr;
};

class RecordingPluginHandler : public IDataHandler {
public:
    struct Call {
        std::string name;
        std::vector<std::string> values;  // one text for the one-element form
        int from = -1, to = -1;           // -1, -1 for the one-element form
        int offset = 0;                   // the bridge's offset at delivery
    };

    explicit RecordingPluginHandler(const char* plugin = "Recorder") : m_plugin(plugin) {}

    const char* getPluginName() override { return m_plugin.c_str(); }
    const char* getPluginFolder() override { return "Data"; }
    int getPluginType() override { return 0; }

    void onDataChange(const char* name, const char* value) override {
        calls.push_back({name, {value}, -1, -1, getOffset()});
    }
    void onDataChange(const char* name, DataValueList& values, int from, int to) override {
        calls.push_back({name, std::vector<std::string>(values.begin(), values.end()), from, to, getOffset()});
    }
    void onTypeChange(const char* name, const char* typeName) override {
        typeChanges.push_back(std::string(name) + ":" + typeName);
    }

    // The single values delivered, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.values.empty() ? "" : c.values.front());
        return out;
    }

    std::vector<Call> calls;
    std::vector<std::string> typeChanges;

private:
    std::string m_plugin;
};
