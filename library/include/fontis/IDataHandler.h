#pragma once
// The contract between the library and every handler plug-in. A plug-in's
// handler derives from this class (through kestraDataHandler); the library
// tells it about its field through the bridge IDataHandlerImpl, which observes
// the field in its place.

#include <cstdint>

#include "fontis/DataField.h"

class DataNode;
class DataType;
class Fontis;
class IDataHandlerImpl;

class IDataHandler {
public:
    IDataHandler() = default;
    IDataHandler(const IDataHandler&) = delete;
    IDataHandler& operator=(const IDataHandler&) = delete;

    // Virtual operations in slot order (0 to 21).
    virtual ~IDataHandler();                    // 0: frees the bridge
    virtual const char* getPluginName() = 0;    // 1
    virtual const char* getPluginFolder() = 0;  // 2
    virtual int getPluginType() = 0;            // 3
    virtual const char* getPluginVersion();     // 4: "0"
    virtual DataType* getFieldType();           // 5: DataValue's record
    virtual unsigned int getPluginFlags();      // 6: 5
    virtual const char* getPluginInfoText();    // 7: ""
    virtual void onInit();                      // 8
    virtual void onLoad();                      // 9
    virtual void onFunctionInit();              // 10
    virtual void onCleanup();                   // 11
    // 12: elements from..to of a multi-element field changed; values holds every
    //     element (converted when a conversion table is used).
    virtual void onDataChange(const char* name, DataValueList& values, int from, int to);
    virtual void onDataChange(const char* name, const char* value);                           // 13
    virtual void onTypeChange(const char* name, const char* typeName);                        // 14
    virtual void onParamChange(int index);                                                    // 15
    virtual void onExecAction(int action);                                                    // 16
    virtual void onBuildGeometry(int what);                                                   // 17
    virtual void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply);  // 18
    virtual void onGuiStatus();                                                               // 19
    virtual void perFrame();                                                                  // 20
    virtual void dump();                                                                      // 21

    // Creates the bridge once (named after getPluginName(), for this scene) and
    // makes sure the scene's pool exists. Later calls do nothing.
    void init(int sceneId);
    bool needsInit() const { return m_impl == nullptr; }
    IDataHandlerImpl* getDataHandler() const { return m_impl; }
    // The scene's pool (IDataHandlerImpl::getFontis(sceneId, false)); needs no bridge.
    static Fontis* getFontis2(int sceneId);

    // Everything below does nothing (or gives null or 0) without a bridge.
    void setName(const char* name);

    // Registers on the field "name", "name[N]" or "name[a-b]" below node (the
    // pool root when null); see the source for the offset and size rules.
    void registerHandler(const char* name, DataNode* node, int instance);
    // Moves the bridge to this field.
    void registerHandler(DataField* field);
    // Leaves the field; a field left without observers leaves its node.
    void unregisterHandler();
    // Tells every observer of the field its whole value again (changed false).
    void refresh();

    // Writes into the named field of the bridge's pool.
    void setFieldData(const char* name, const char* value);
    void setFieldData(const char* name, const char* value, int index);

    DataField* getField() const;
    int getOffset() const;
    int getNotifyOnValueChange() const;
    void setNotifyOnValueChange(int on);
    int getUseConvTable() const;
    void setUseConvTable(int on);
    const char* getConvTableName() const;
    // Spelled so by the plug-ins that call it. Null does nothing; cut to 99 characters.
    void setConvTableNmae(const char* name);

    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

private:
    IDataHandlerImpl* m_impl = nullptr;
    void* m_userData = nullptr;
};
