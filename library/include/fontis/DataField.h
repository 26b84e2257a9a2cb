// Base of everything in the pool tree: observers, links and place in the tree.
//
// Notification: a write reaches the link targets first (in link order, each of them
// forwarding to its own targets and firing its own handlers), then the field stores
// its value and fires its own handlers in registration order, all inside the writing
// call. Handlers are told only once the field holds data (getDataInitialized()).
// The `changed` flag is computed only while some handler asked to hear real changes
// only (its notify-only-on-change flag); otherwise every write reports true.
//
// Handlers may unregister themselves (or others) and may drop the field from its node
// while being notified: notification walks a snapshot, skips handlers that have left,
// and a field deleted through DataField::destroy() during its own notification is
// deleted once that notification has unwound.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fontis/DataBaseType.h"
#include "fontis/DataValueList.h"
#include "fontis/HandlerList.h"

class DataHandler;

class DataField : public DataBaseType {
public:
    explicit DataField(const char* name);
    DataField(const DataField&) = delete;
    DataField& operator=(const DataField&) = delete;

    // Virtual operations in slot order (0 to 2 are DataBaseType's).
    const char* getTypeName() const override;  // 0
    virtual void ClearLinks();                 // 3
    ~DataField() override;                     // 4
    virtual void setSize(int n);               // 5
    virtual int getSize();                     // 6
    virtual DataField* clone();                // 7
    // 8: writes text-notation data (the pool command language; defined with it).
    virtual void parse(char* range, char* data);
    // 9 to 12: DataField itself only forwards the write to its link targets.
    virtual void setData(const char* v);                                         // 9
    virtual void setData(const char* v, int i);                                  // 10
    virtual void setData(std::string* v, int i);                                 // 11
    virtual void setData(std::vector<char*>* values, int from, int to);          // 12
    virtual bool getData(char** out, int i);                                     // 13
    virtual std::string* getData(int i);                                         // 14
    virtual void getData(std::vector<char*>* out, int from, int to);             // 15
    virtual DataValueList* getDataVector();                                      // 16
    virtual void clearData();                                                    // 17
    virtual bool copyData(DataField* src, int srcFrom, int dstFrom, int count);  // 18

    // Deletes f, or, when f is inside its own notification or write, marks it and
    // deletes it when that has unwound. Null does nothing. Use this (not delete) for
    // pool fields that handlers may be observing.
    static void destroy(DataField* f);

    // Tree place.
    DataNode* getParent() const { return m_parent; }
    int getParentInstance() const { return m_parentInstance; }
    void setParent(DataNode* parent, int instance) {
        m_parent = parent;
        m_parentInstance = instance;
    }
    int getDataInitialized() const { return m_dataInitialized; }
    void setDataInitialized(int on) { m_dataInitialized = on; }
    int getCountNotifyOnValueChange() const { return m_countNotifyOnValueChange; }

    // Handlers. registerHandler moves h here (off any other field), appends it once and
    // then tells every handler about the whole field with changed false (nothing while
    // the field holds no data). Note: DataNode declares a virtual
    // unregisterHandler(DataHandler*) with another meaning; on a node, call this one as
    // node->DataField::unregisterHandler(h).
    void registerHandler(DataHandler* h);
    void unregisterHandler(DataHandler* h);
    void unregisterAllHandlers();
    int getNumHandlers() const { return static_cast<int>(m_handlers.size()); }
    DataHandler* getHandlerByID(int i) const;
    DataHandler* getHandlerByName(const char* name) const;
    int countNotifyOnValueChange();
    void fireHandlers(bool changed);
    void fireHandlers(bool changed, int from, int to);
    void fireOnTypeChange(const char* typeName);
    void dumpHandlers();

    // Registers the keep-alive handler "DUMMY" (its notices do nothing) unless a handler
    // of that name is already on the field. Fields created or typed by a path carry it
    // so they outlive their real handlers. One such handler serves every field: it is
    // never moved between fields, never told of changes, and reports no field of its own.
    void keepAlive();

    // Links: this field's link targets follow it.
    void addTargetLink(DataField* t);
    void setLinkSource(DataField* s);
    void removeTargetLink(DataField* t);
    void removeSourceLink();
    void removeAllTargets();
    bool findLinkSource(DataField* s) const;
    DataField* getLinkSource() const { return m_linkSource; }
    const std::vector<DataField*>& getLinkTargets() const;

    // Path from the pool root: ancestors joined with "/", the topmost ancestor and every
    // Fontis left out; an array element is written as array[index], a keyed table's
    // object as table[key]. Lives in a per-thread string that the next call overwrites.
    const char* getFullPath();

    static DataType* classType;
    static void init();
    static DataType* getClassType();

protected:
    // Marks a write or notification in progress (see destroy()).
    class BusyScope {
    public:
        explicit BusyScope(DataField* f) : m_field(f) { ++f->m_busy; }
        ~BusyScope();
        // True when the field was deleted while held: it goes when the scope ends.
        bool deleted() const { return m_field->m_deletePending; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        DataField* m_field;
    };

    // Forwarding helpers for the setData slots: each link target gets the same call.
    void forwardData(const char* v);
    void forwardData(const char* v, int i);
    void forwardData(std::string* v, int i);
    void forwardData(std::vector<char*>* values, int from, int to);

private:
    // Calls tell(h) for each handler registered when it starts that is still registered
    // when its turn comes, the keep-alive handler left out; stops once the field is
    // deleted.
    template <class Tell>
    void notifyHandlers(Tell tell);

    // Ordered to leave little padding (the pool holds many fields); the first member
    // fits in the tail of DataBaseType.
    int m_parentInstance = 0;
    HandlerList m_handlers;
    DataNode* m_parent = nullptr;
    int m_dataInitialized = 0;
    int m_countNotifyOnValueChange = 0;
    int m_busy = 0;
    bool m_deletePending = false;
    // What the pools were charged for this field when it was made, given back when it
    // goes (a rename does not change it).
    std::uint16_t m_poolBytes = 0;
    DataField* m_linkSource = nullptr;
    // Made with the first link target: most fields are never linked.
    std::unique_ptr<std::vector<DataField*>> m_linkTargets;
};
