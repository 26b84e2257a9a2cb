#pragma once
// A plug-in handler that records what the bridge delivers.

#include "fontis/IDataHandler.h"

#include <string>
#include <vector>

class RecordingHandler : public IDataHandler {
public:
    struct Call {
        std::string name;
        std::vector<std::string> values;  // one text for the one-element form
        int from = -1, to = -1;           // -1, -1 for the one-element form
        int offset = 0;                   // the bridge's offset at delivery
    };

    explicit RecordingHandler(const char* plugin = "Recorder") : m_plugin(plugin) {}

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
