#pragma once
// FeedMaterialTable: the scene's table of 256 materials. It edits one entry
// at a time through its parameters, copies an entry from a container's
// material, saves and loads *.fmx files, keeps the table's text in the hidden
// `data` parameter so that it is stored with the scene, and publishes the
// table's id in the pool variable "MatTablePointer" (or
// "MatTablePointer_<scene id>" per scene) for FeedMaterialIndex.

#include <string>

#include "FeedMaterialTableParams.h"
#include "fontis_shared/MaterialTable.h"
#include "kestra/frame/TypedHandler.h"

class DataField;

class FeedMaterialTable
    : public kestra::frame::TypedHandler<FeedMaterialTable, feedmaterialtable::FeedMaterialTableParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMaterialTable", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::SceneFunction};

    void onInit() override;
    void onLoad() override;
    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char*, const char*) override {}

protected:
    void onParam(Id id) override;
    void onButton(Id id) override;

private:
    // Finds the table published under the name `LocalTable` chooses, or makes
    // and publishes a new one. The binding follows `LocalTable`: stored values
    // may reach the block after the function started (a scene load).
    void bindTable();
    void publish();
    void showEntry();
    // The table's text into `data`; refused with a message when it does not fit.
    void storeText();
    void copyFromContainer(fontis::MaterialEntry& entry);
    fontis::MaterialEntry* current();

    fontis::MaterialTable* m_table = nullptr;
    DataField* m_variable = nullptr;
    std::uint64_t m_tableId = 0;
    std::string m_name;  // the variable's name
};
