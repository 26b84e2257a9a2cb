// Base of every container field (structures, objects, arrays, keyed tables, pools).
//
// The defaults here are those of a node that holds nothing; FeedStructure and the
// array classes override them. Operations marked "command language" and "dumps" are
// defined with those subsystems, not with the node core.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "fontis/DataField.h"

class DataNode : public DataField {
public:
    explicit DataNode(const char* name);

    // Un-hide the base overloads that node operations of the same name would hide.
    using DataBaseType::dump;
    using DataField::getData;
    using DataField::registerHandler;
    using DataField::setData;

    // Overrides of slots 0 to 18.
    const char* getTypeName() const override;                                     // 0
    ~DataNode() override;                                                         // 4
    int getSize() override;                                                       // 6: 0
    DataField* clone() override;                                                  // 7: null
    void setData(std::string* v, int i) override;                                 // 11: nothing
    void setData(std::vector<char*>* values, int from, int to) override;          // 12: nothing
    bool getData(char** out, int i) override;                                     // 13: false
    std::string* getData(int i) override;                                         // 14: null
    void getData(std::vector<char*>* out, int from, int to) override;             // 15: nothing
    DataValueList* getDataVector() override;                                      // 16: null
    void clearData() override;                                                    // 17: nothing
    bool copyData(DataField* src, int srcFrom, int dstFrom, int count) override;  // 18: false

    // Virtual operations 19 to 49, in slot order.
    virtual bool addField(DataField* f, int instance);                               // 19
    virtual void getFieldsVector(std::vector<DataField*>* out);                      // 20
    virtual DataField* getField(const char* path, int instance, int resolveKey);     // 21
    virtual void removeField(const char* name, int instance);                        // 22
    virtual void removeChildren();                                                   // 23
    virtual void deleteChildren();                                                   // 24
    virtual int getNumFields();                                                      // 25
    virtual DataField* getFieldByIndex(int i);                                       // 26
    virtual void dump();                                                             // 27
    virtual void dumpData(const char* request, int instance, std::ostream& stream);  // 28 (dumps)
    virtual void dumpField(char* name, std::ostream& stream);                        // 29 (dumps)
    virtual bool registerHandler(const char* path, DataHandler* h, int instance);    // 30
    // 31: h leaves its field; a field left without handlers leaves its parent and is
    // deleted when nothing else refers to it. Hides DataField::unregisterHandler.
    virtual bool unregisterHandler(DataHandler* h);
    virtual bool setFieldSize(const char* path, int n);                                         // 32
    virtual bool getFieldSize(const char* path, int* n);                                        // 33
    virtual bool setFieldData(const char* path, std::string* v);                                // 34
    virtual bool setFieldData(const char* path, const char* v);                                 // 35
    virtual bool setFieldData(const char* path, const char* v, int i);                          // 36
    virtual bool setFieldData(const char* path, std::vector<char*>* values, int from, int to);  // 37
    virtual bool getFieldData(const char* path, std::string* out);                              // 38
    virtual bool getFieldData(const char* path, char** out);                                    // 39
    virtual bool getFieldData(const char* path, std::vector<char*>* out, int from, int to);     // 40
    virtual void executeCommand(char* statement, int instance);                                 // 41 (command language)
    virtual void parseCommand(const char* text, int instance);                                  // 42 (command language)
    // 43: appends the fields a range text selects; here just this node.
    virtual void getFieldsByRange(const char* range, std::vector<DataField*>* out);
    virtual void executeCopyCommand(char* statement);    // 44 (command language)
    virtual void parseCopyCommand(const char* text);     // 45 (command language)
    virtual void executeClearField(char* name);          // 46 (command language)
    virtual void executeClearCommand(const char* text);  // 47 (command language)
    // 48, 49: writes with non-constant text do nothing on a node. Beware: a char*
    // argument picks these through a DataNode*, slots 9/10 through a DataField*.
    virtual void setData(char* v);
    virtual void setData(char* v, int i);

    // Broadcast state of the latest path resolution step (one per process): the node the
    // step ran on, whether it met a "*" segment, and the path text after that segment
    // (up to 999 characters). The assignment executor reads and clears it right after a
    // resolution that yielded null.
    static DataNode* getBroadcastNode();
    static bool isBroadcastPending();
    static const char* getBroadcastSuffix();
    static void clearBroadcast();  // pending off, suffix empty, node null

    static DataType* classType;
    static void init();
    static DataType* getClassType();

protected:
    static void setBroadcastNode(DataNode* node);
    static void setBroadcastPending(bool pending, const char* suffix);

    // Empties a node that is about to be deleted: its children are deleted (or detached
    // when referenced elsewhere) and an array's elements removed. Then deletes f (through
    // DataField::destroy) unless something still refers to it or children remain.
    // Returns true when f was deleted or scheduled for deletion.
    static bool deleteUnreferenced(DataField* f);
};
