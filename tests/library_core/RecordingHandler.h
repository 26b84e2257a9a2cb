// A handler that writes down every notice it gets, in one log shared by several
// handlers so tests can check the order across fields.
#pragma once

#include <string>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/DataHandler.h"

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

    void onChange(DataField& field, bool changed) override {
        m_log->push_back({getName(), field.getName(), changed, -1, -1, {}});
    }
    void onChange(DataField& field, bool changed, int from, int to) override {
        m_log->push_back({getName(), field.getName(), changed, from, to, {}});
    }
    void onTypeChange(DataField& field, const char* typeName) override {
        m_log->push_back({getName(), field.getName(), false, -1, -1, typeName ? typeName : ""});
    }

    std::vector<Notice>& log() { return *m_log; }

private:
    std::vector<Notice> m_own;
    std::vector<Notice>* m_log;
};
