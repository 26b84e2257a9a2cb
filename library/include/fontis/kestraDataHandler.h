#pragma once
// The base of every handler plug-in's handler: the handler contract joined with
// the instance's place in the scene. Binds the handler to its field (relative
// to the nearest enclosing structure plug-in or the pool root, with $(...)
// macros expanded), spreads multi-element values over the child containers,
// collects the handlers of other instances and carries the range mapping.

#include <cstdint>
#include <string>
#include <vector>

#include "fontis/IDataHandler.h"
#include "fontis/PointerText.h"
#include "fontis/RangeMapping.h"
#include "fontis/kestraPluginData.h"

class kestraFeedStructureHandler;
struct InstanceBlock;

// PointerText adds no state: it gives handlers the names
// kestraDataHandler::PtrToBase64, Base64ToPtr and pchzBase64AlphaBet.
class kestraDataHandler : public IDataHandler, public kestraPluginData, public PointerText {
public:
    kestraDataHandler();
    ~kestraDataHandler() override;

    // Slot overrides.
    const char* getPluginName() override;  // 1: ""
    using IDataHandler::onDataChange;
    // 12: spreads elements from..to over the child containers of the local
    //     container: child j gets element offset + j (current container and item
    //     point at the child during the call).
    void onDataChange(const char* name, DataValueList& values, int from, int to) override;
    void dump() override;  // 21

    // Slots 22 to 26.
    // Binds with parent search: "*path" from the pool root (typed segments
    // created), "/path" below the pool root, exact macros replaced, otherwise
    // below the nearest enclosing structure plug-in or the pool root.
    virtual void Register(const char* name, int refresh);
    // As Register steps 1-5, then below the pool root; no parent search, no
    // refresh. Null or empty does nothing.
    virtual void RegisterField(const char* name, int unused);
    virtual void Unregister();
    // Called by sync() on the same plug-in in the other elements of an array.
    virtual void onSyncParams(kestraDataHandler* source);
    // Macro values (CONTAINER, SCENE_NAME, HOSTNAME, ...); null for other names.
    // Static buffer.
    virtual char* parseMacro(const char* name);

    const char* getFieldName() const { return m_fieldName.c_str(); }
    void setFieldName(const char* name) { m_fieldName = name ? name : ""; }
    kestraFeedStructureHandler* getParent() const { return m_parent; }
    int getInstance() const { return m_instance; }
    bool getFirstTime() const { return m_firstTime; }
    void setFirstTime(bool on) { m_firstTime = on; }

    // The pool of the local scene.
    Fontis* getFontis();
    // The enclosing structure handler (null = pool root) and the handler's index
    // below it. Always true.
    bool getParentHandler(kestraFeedStructureHandler** parent, int* index);
    // Copies parameters into the same plug-in in the other elements of enclosing arrays.
    void sync();
    // Ready handlers of the function plug-ins of container c (not this one).
    void getContainerHandlers(kestra_id c, std::vector<kestraDataHandler*>& list);
    // Handlers of c (with includeContainer) and of all its descendants, depth first.
    void getChildrenHandlers(kestra_id c, std::vector<kestraDataHandler*>& list, bool includeContainer);
    // Position of child among parent's children (first 0); 0 when not found.
    static int searchChild(kestra_id parent, kestra_id child);
    // "A/B/C/" for the acting container C below B below A; "" when not valid.
    std::string getContainerFullPath();

    // Range mapping.
    void setRanges(float inMin, float inMax, float outMin, float outMax, int clamp, int axis) {
        m_ranges.setRanges(inMin, inMax, outMin, outMax, clamp, axis);
    }
    void setClamp(int clamp) { m_ranges.setClamp(clamp); }
    void setSeparate(int separate) { m_ranges.setSeparate(separate); }
    float normalizeData(float v, int axis) const { return m_ranges.normalizeData(v, axis); }
    double normalizeData_dbl(double v, int axis) const { return m_ranges.normalizeData_dbl(v, axis); }
    int normalizeData_Int(int v, int axis) const { return m_ranges.normalizeData_Int(v, axis); }
    void updateAxes(const char* text, float& x, float& y, float& z, int mode, bool sameRange) const {
        m_ranges.updateAxes(text, x, y, z, mode, sameRange);
    }
    RangeMapping& ranges() { return m_ranges; }

    // Scenes waiting for their initial traversal (host's current local scene).
    static void setInitFT(int waiting);
    static int getInitFT();

    // Another instance's block, asked for with 'UDAT'; null when it does not
    // answer or is not ready (Magic not 9473).
    static InstanceBlock* readyBlock(kestra_id function);
    // The ready handler of the function plug-in of that name on container c.
    static kestraDataHandler* functionHandler(kestra_id c, const char* plugin);

protected:
    void setParent(kestraFeedStructureHandler* parent, int instance) {
        m_parent = parent;
        m_instance = instance;
    }
    friend class kestraFeedStructureHandler;
    friend struct FontisSceneAccess;

private:
    bool registerFromRoot(const char* name);
    std::string m_fieldName;
    kestraFeedStructureHandler* m_parent = nullptr;
    int m_instance = 0;
    bool m_firstTime = true;
    // The container was found without children for a field of several
    // elements, and the console was told (once per handler).
    bool m_toldNoChildren = false;
    RangeMapping m_ranges;
};
