#pragma once
// The bridge between a pool field and a plug-in handler: a DataHandler that an
// IDataHandler owns and registers on its field, which turns each field event
// into a call on its owner (mapping values through a conversion table when
// asked). Its statics hold the library's configuration, the pools, the
// conversion tables, the case table and the presets.

#include <string>

#include "fontis/DataHandler.h"

class AllPluginPreSets;
class ConvTables;
class Fontis;
class IDataHandler;
class PluginPreSets;

class IDataHandlerImpl : public DataHandler {
public:
    IDataHandlerImpl(IDataHandler* owner, const char* name, int sceneId);
    ~IDataHandlerImpl() override;

    void dump() override;
    void onChange(DataField& field, bool changed) override;
    void onChange(DataField& field, bool changed, int from, int to) override;
    void onTypeChange(DataField& field, const char* typeName) override;
    DataType* getFieldType() override;

    IDataHandler* getOwner() const { return m_owner; }
    int getSceneId() const { return m_sceneId; }
    // True while the owner is told about a write that changed the field (the
    // changed flag of the notice); false while it is told the value again (a
    // refresh or a registration) and outside any notice.
    bool isDeliveringChange() const { return m_deliveringChange; }

    // Attaching: while a registration runs, deliveries to this bridge are held
    // back and made once the registration has set offset and size, so the first
    // delivery already sees them. A bridge that lands on another field than the
    // one it was on (or on a field that was renamed meanwhile) forgets that it
    // has fired. Calls nest; the outermost pair counts.
    void beginAttach();
    void endAttach();

    // ---- configuration and pools ----
    // Prints the banner; the first call reads "./Fontis.ini", then (when missing)
    // the conversion tables, the case table and the presets, and initialises the
    // object types. Safe to call repeatedly.
    static void init();
    // The pool of a scene: one per scene when MultiFontis is 1, else the single
    // pool "Fontis". Scene -1 means the last scene; null when there is none.
    static Fontis* getFontis(int sceneId, bool setLast);
    static int IsMultiFontis();
    static bool IsRefreshAlways();
    static bool CheckMaterialIfExists();
    static bool CheckImageIfExists();
    static void SetLastSceneID(int sceneId);
    static int GetLastSceneID();
    // The configuration folder (list), "." until configured.
    static const char* GetConfigurationFolder();

    // ---- conversion tables ----
    // Reads the tables again from the configuration folder; earlier lookups'
    // texts become invalid.
    static void RefreshConvTables();
    // The converted text of a value (reads the configuration first when it has
    // not been read).
    static std::string lookupConversion(const char* tableName, const char* value);
    static ConvTables* getConvTables();

    // ---- presets ----
    // The presets of a plug-in, or null; the first call reads the configuration.
    static PluginPreSets* getPreSets(const char* pluginName);

    // ---- case table ----
    // One character in place; true when the table had an entry. The table is
    // read on first use when the configuration has not read it yet.
    static bool toUpper(wchar_t* c);
    static bool toLower(wchar_t* c);
    static bool toUpper(char16_t* c);
    static bool toLower(char16_t* c);

private:
    // The value through the handler's conversion table; a value the table
    // lacks is said on the console (once per table and value).
    std::string convertForOwner(const char* value) const;

    IDataHandler* m_owner;
    int m_sceneId;
    int m_attaching = 0;
    bool m_deliveryHeld = false;
    bool m_deliveringChange = false;
    // The field (compared, never used: it may be gone) and its name before attaching.
    const DataField* m_previousField = nullptr;
    std::string m_previousName;
};
