#include "TableInstance.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "fontis/DataHashTable.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/ObjectTypeList.h"
#include "fontis_shared/ScenePool.h"
#include "fontis_shared/StructureMessages.h"
#include "fontisbase/ShownText.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/gui.h"

namespace feedtable {

fontis::ObjectTypeList& typeList();

namespace {

constexpr const char* kNoFields = "Fields";

std::map<FeedTableParams*, TableInstance>& instances() {
    static std::map<FeedTableParams*, TableInstance> all;
    return all;
}

constexpr const char* kMessagePrefix = "FeedTable plugin: ";

}  // namespace

TableInstance& instanceOf(FeedTableParams* block) { return instances().try_emplace(block, block).first->second; }

void forgetInstance(FeedTableParams* block) { instances().erase(block); }

Fontis* TableInstance::pool() const {
    const kestra_id scene = _api__get_sceneid_local();
    if (static_cast<int32_t>(scene) < 0) return nullptr;
    return IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
}

DataHashTable* TableInstance::table() const {
    Fontis* p = pool();
    if (p == nullptr || tableName_.empty()) return nullptr;
    return dynamic_cast<DataHashTable*>(p->findChild(tableName_.c_str()));
}

void TableInstance::setTypeStr(const char* text) {
    kestra::frame::writeParameterText(FeedTableParams::row(FeedTableParams::Id::TypeStr), block_->TypeStr, text);
}

void TableInstance::setFields(const char* text) {
    const auto& row = FeedTableParams::row(FeedTableParams::Id::Fields);
    if (!kestra::frame::writeParameterText(row, block_->Fields, text)) {
        std::string cut(text, static_cast<std::size_t>(row.textRoom()) - 4);
        kestra::frame::writeParameterText(row, block_->Fields, (cut + "...\n").c_str());
    }
}

void TableInstance::start() {
    (void)pool();  // the scene's pool is made before its pool plug-in
    fontis::ensureScenePoolFunction();
    fontis::ObjectTypeList& list = typeList();
    if (FeedObject::get_NofExtraTypes() > 0) list.read();
    if (block_->TypeStr != nullptr && *block_->TypeStr != '\0') {
        const int index = list.find(block_->TypeStr);
        if (index >= 0) {
            block_->Type = index;
        } else {
            block_->Type = 0;
            fontis::reportUndefinedType(kMessagePrefix, block_->TypeStr);
        }
    } else if (list.hasTypes()) {
        block_->Type = 0;
        setTypeStr(list.name(0));
    }
    tableName_.clear();
    createOrRenameTable();
    typeStrOfStart_ = block_->TypeStr != nullptr ? block_->TypeStr : "";
}

// A scene's stored values arrive after the start and without change calls: the
// table takes its stored name and type here, so that data aimed at the name the
// scene gives finds it.
void TableInstance::load() {
    createOrRenameTable();
    const std::string typeStr = block_->TypeStr != nullptr ? block_->TypeStr : "";
    // A TypeStr the start wrote itself stands for no choice: Type holds the scene's.
    if (typeStr.empty() || typeStr == typeStrOfStart_)
        typeChosen();
    else
        typeStrChanged();
}

void TableInstance::createOrRenameTable() {
    Fontis* p = pool();
    fontis::ObjectTypeList& list = typeList();
    if (p == nullptr || !list.hasTypes()) return;
    const std::string name = block_->TableName != nullptr ? block_->TableName : "";
    if (name.empty()) return;
    DataField* taken = p->findChild(name.c_str());
    if (DataHashTable* current = table()) {
        if (name == tableName_) return;
        if (taken != nullptr) {
            std::printf("FeedTable plugin: a field named \"%s\" already exists; the table keeps the name \"%s\"\n",
                        fontis::consoleText(name, '"').c_str(), fontis::consoleText(tableName_, '"').c_str());
            return;
        }
        p->removeField(tableName_.c_str(), -1);
        current->setName(name.c_str());
        p->addField(current, -1);
        tableName_ = current->getName();
        return;
    }
    auto* existing = dynamic_cast<DataHashTable*>(taken);
    if (taken != nullptr && existing == nullptr) {
        std::printf("FeedTable plugin: a field named \"%s\" already exists and is no table\n",
                    fontis::consoleText(name, '"').c_str());
        return;
    }
    DataHashTable* t = existing;
    if (t == nullptr) {
        t = new DataHashTable(name.c_str());
        if (!p->addField(t, -1)) {
            DataField::destroy(t);
            return;
        }
    }
    tableName_ = t->getName();
    int index = list.find(block_->TypeStr);
    if (index < 0) index = 0;
    block_->Type = index;
    setTypeStr(list.name(index));
    t->setObjectType(list.name(index));
}

// Takes the table out of the pool; a table nothing else refers to is freed.
void TableInstance::removeTable() {
    Fontis* p = pool();
    DataHashTable* t = table();
    tableName_.clear();
    if (p == nullptr || t == nullptr) return;
    p->removeField(t->getName(), -1);
    if (t->getRef() == 0 && t->getNumHandlers() == 0) {
        t->removeChildren();
        DataField::destroy(t);
    }
}

void TableInstance::describe() {
    const fontis::ObjectTypeList& list = typeList();
    const bool listed = block_->TypeStr != nullptr && list.find(block_->TypeStr) >= 0;
    setFields(listed ? FeedObject::getTypeFieldsDescription(block_->TypeStr).c_str() : kNoFields);
    GUI::container_editor_update(CONTAINER(_api__get_local_container()));
}

void TableInstance::tableNameChanged() { createOrRenameTable(); }

void TableInstance::typeChosen() {
    fontis::ObjectTypeList& list = typeList();
    list.read();
    if (block_->Type < 0 || block_->Type >= list.size() || *list.name(block_->Type) == '\0') {
        setTypeStr("");
        setFields(kNoFields);
        return;
    }
    if (table() == nullptr) createOrRenameTable();
    const std::string name = list.name(block_->Type);
    if (DataHashTable* t = table()) t->setObjectType(name.c_str());
    setTypeStr(name.c_str());
    describe();
}

void TableInstance::typeStrChanged() {
    fontis::ObjectTypeList& list = typeList();
    list.renewEditorEntries();
    const int index = block_->TypeStr != nullptr ? list.find(block_->TypeStr) : -1;
    if (index >= 0) {
        block_->Type = index;
        createOrRenameTable();
        if (DataHashTable* t = table()) t->setObjectType(block_->TypeStr);
        describe();
        return;
    }
    fontis::reportUndefinedType(kMessagePrefix, block_->TypeStr ? block_->TypeStr : "");
    if (table() != nullptr) {
        removeTable();
        setFields(kNoFields);
    }
    block_->Type = 0;
}

}  // namespace feedtable
