// A leaf field: a list of text elements (never fewer than one).
#pragma once

#include <string>
#include <string_view>

#include "fontis/DataField.h"

class DataValue : public DataField {
public:
    // One element holding a single blank; not initialised (nobody is told until the
    // first write).
    explicit DataValue(const char* name);
    // One element holding *value (empty when null); initialised.
    DataValue(const char* name, std::string* value);

    const char* getTypeName() const override;                                  // 0
    void dump(std::ostream& stream, int from, int to, int withName) override;  // 1 (defined with the dumps)
    void dumpXML(std::ostream& stream) override;                               // 2 (defined with the dumps)
    ~DataValue() override;                                                     // 4
    // 5: grows to n elements holding the empty text; never shrinks; refuses more than
    //    fontis::kMaxValueElements with a message.
    void setSize(int n) override;
    int getSize() override;                                               // 6
    DataField* clone() override;                                          // 7
    void setData(const char* v) override;                                 // 9
    void setData(const char* v, int i) override;                          // 10
    void setData(std::string* v, int i) override;                         // 11
    void setData(std::vector<char*>* values, int from, int to) override;  // 12
    bool getData(char** out, int i) override;                             // 13
    std::string* getData(int i) override;                                 // 14
    void getData(std::vector<char*>* out, int from, int to) override;     // 15
    DataValueList* getDataVector() override;                              // 16
    void clearData() override;                                            // 17
    // 18: clamps negative starts to 0 and cuts the count to both fields; copies nothing
    //     and tells nobody when nothing is left to copy.
    bool copyData(DataField* src, int srcFrom, int dstFrom, int count) override;

    static DataType* classType;
    static void init();
    static DataType* getClassType();

private:
    bool storeAt(int i, const char* v, bool& changed);
    // Writes text into element, charging the pools for a block it takes; false, the
    // old text kept, when they have no room for it.
    bool storeText(std::string& element, std::string_view text);
    bool storeInNewBlock(std::string& element, std::string_view text);
    // What the pools are charged for this value besides its cell.
    long long heldBytes() const;
    DataValueList m_values;
};
