#pragma once
// One FeedTable instance: the keyed table of objects it keeps in its scene's
// pool under its table name.
//
// The instance never holds the table's address: it remembers the name and
// finds the table in the pool on every use, so a table removed by a pool
// command or by another plug-in is simply gone. A name already taken by
// another field is refused with a message (the table keeps its name); a
// keyed table of that name that is no instance's yet is adopted.

#include <string>

#include "FeedTableParams.h"

class DataHashTable;
class Fontis;

namespace feedtable {

class TableInstance {
public:
    explicit TableInstance(FeedTableParams* block) : block_(block) {}

    void start();             // PLUGIN_INIT_FUNCTION
    void load();              // PLUGIN_LOAD: the stored name and type, then describe
    void describe();          // Fields and an editor update
    void tableNameChanged();  // TableName
    void typeChosen();        // Type
    void typeStrChanged();    // TypeStr

private:
    Fontis* pool() const;
    DataHashTable* table() const;
    void createOrRenameTable();
    void removeTable();
    void setTypeStr(const char* text);
    void setFields(const char* text);

    FeedTableParams* block_;
    std::string tableName_;       // empty: no table
    std::string typeStrOfStart_;  // the TypeStr the start wrote itself, empty when none
};

// The instance of a block, made on first use.
TableInstance& instanceOf(FeedTableParams* block);
// Forgets the instance of a block (at start, before it is made anew).
void forgetInstance(FeedTableParams* block);

}  // namespace feedtable
