#pragma once
// The common handler of the object and array plug-ins: a structure node of an
// object type chosen from the definition files, whose children are the
// fields of the plug-ins below its container.
//
// Derived gives: kIdentity, using Node = FeedObject or FeedArray, static
// DataType* nodeClass(), static constexpr const char* kMessagePrefix
// ("FeedObject plugin: "), and may override onExtraMessage for codes of its own.
// Params is a table with the rows Type (List), TypeStr (String) and Fields (Text).

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/ObjectTypeList.h"
#include "fontis_shared/StructureMessages.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/gui.h"

namespace fontis {

// Room of the module-wide 'ACTF' text, terminator included.
inline constexpr std::size_t kActiveFieldsRoom = 1024;
// Shown in "Fields" when no valid type is chosen.
inline constexpr const char* kNoFields = "Fields";

template <class Derived, class Params>
class TypedStructurePlugin : public kestra::frame::TypedHandler<Derived, Params, kestraFeedStructureHandler> {
    using Base = kestra::frame::TypedHandler<Derived, Params, kestraFeedStructureHandler>;

public:
    using Id = typename Base::Id;
    static constexpr std::uint64_t kActf = KESTRA_CODE('A', 'C', 'T', 'F');
    static constexpr std::uint64_t kType = KESTRA_CODE('T', 'Y', 'P', 'E');
    static constexpr std::uint64_t kFiel = KESTRA_CODE('F', 'I', 'E', 'L');
    static constexpr std::uint64_t kReft = KESTRA_CODE('R', 'E', 'F', 'T');
    static constexpr std::uint64_t kVals = KESTRA_CODE('V', 'A', 'L', 'S');

    // The module's type list, made at registration.
    static ObjectTypeList& typeList() {
        static ObjectTypeList list("OBJECT TYPES NOT DEFINED");
        return list;
    }

    DataType* getFieldType() override { return Derived::nodeClass(); }

    void onInit() override {
        const auto table = Params::rows();
        std::array<kestra::frame::ParamRow, static_cast<std::size_t>(Id::Count)> rows{};
        std::copy(table.begin(), table.end(), rows.begin());
        rows[static_cast<std::size_t>(Id::Type)].entries = typeList().entries();
        kestra::frame::registerParameters(rows);
    }

    void onLoad() override {
        Params* p = this->params();
        if (p == nullptr) return;
        ObjectTypeList& list = typeList();
        if (p->TypeStr != nullptr && *p->TypeStr != '\0') {
            const std::string name = p->TypeStr;
            applyObjectType(name.c_str());
            const int index = list.find(name.c_str());
            if (index < 0) {
                reportUndefinedType(Derived::kMessagePrefix, name);
                p->Type = 0;
            } else {
                p->Type = index;
            }
        } else if (list.hasTypes()) {
            p->Type = 0;
            applyObjectType(list.name(0));
        }
    }

    void onFunctionInit() override {
        deleteStructureFunction();
        typeList().renewEditorEntries();
        if (Params* p = this->params(); p != nullptr && p->TypeStr != nullptr && *p->TypeStr != '\0') {
            const std::string name = p->TypeStr;
            applyObjectType(name.c_str());
        }
        this->refreshOnStart();
    }

    // Registers the own field with the chosen type, the children below it.
    void Register(char* name, int) override {
        deleteStructureFunction();
        ObjectTypeList& list = typeList();
        Params* p = this->params();
        if (!list.hasTypes() || p == nullptr) return;
        this->UnregisterAllChildren();
        const int index = list.find(p->TypeStr);
        if (index >= 0) {
            p->Type = index;
        } else {
            if (p->TypeStr != nullptr && *p->TypeStr != '\0')
                std::printf("ERROR: Plugin: %s  Container: %s: Can not find the specified type %s\n",
                            Derived::kIdentity.name, this->getContainerName(), p->TypeStr);
            p->Type = 0;
        }
        const std::string type = list.name(p->Type);
        applyObjectType(type.c_str());
        kestraDataHandler::Register(name, 1);
        // The node exists now: give it its type before the children bind.
        applyObjectType(type.c_str());
        this->registerChildrenHandlers();
    }
    using kestraFeedStructureHandler::Register;

    void onTypeChange(const char* /*name*/, const char* typeName) override {
        Params* p = this->params();
        if (m_applying || p == nullptr || typeName == nullptr) return;
        const int index = typeList().find(typeName);
        if (index >= 0 && index == p->Type) return;
        setTypeStr(typeName);
        p->Type = index;
        this->UnregisterAllChildren();
        kestraDataHandler::Register(this->getFieldName(), 1);
        this->registerChildrenHandlers();
        GUI::container_editor_update(CONTAINER(this->getCurrentContainer()));
    }

    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply) override {
        const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(data));
        if (code == kActf) {
            static char active[kActiveFieldsRoom];
            const std::string list = activeFieldList(activeNode(), sizeof active);
            std::memcpy(active, list.c_str(), list.size() + 1);
            reply = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(active));
        } else if (code == kType) {
            if (text != nullptr && setTypeStr(text)) typeStrChanged();
        } else if (code == kFiel || code == kReft) {
            typeStrChanged();
        } else if (code == kVals) {
            if (text != nullptr) runValues(text);
        } else {
            static_cast<Derived*>(this)->onExtraMessage(code, text);
        }
    }
    void onExtraMessage(std::uint64_t, const char*) {}

    void onGuiStatus() override {
        kestra::frame::showParameter(Params::row(Id::TypeStr), FeedObject::get_OnTheFlyFTFile());
    }

protected:
    void onParam(Id id) override {
        if (id == Id::Type) typeChosen();
        if (id == Id::TypeStr) typeStrChanged();
    }

    // The node the handler's field is, when it is one of the plug-in's kind.
    auto* ownNode() const { return dynamic_cast<typename Derived::Node*>(this->getField()); }
    // The structure whose children 'ACTF' lists.
    virtual FeedStructure* activeNode() const {
        if constexpr (std::is_base_of_v<FeedStructure, typename Derived::Node>)
            return ownNode();
        else
            return nullptr;
    }

    // Applies a type: TypeStr, the node's object type, the description of its
    // fields and an editor update.
    void applyObjectType(const char* typeName) {
        const std::string name = typeName != nullptr ? typeName : "";
        setTypeStr(name.c_str());
        if (auto* node = ownNode()) {
            m_applying = true;
            node->setObjectType(name.c_str());
            m_applying = false;
            setFields(FeedObject::getTypeFieldsDescription(name.c_str()).c_str());
            GUI::container_editor_update(CONTAINER(this->getCurrentContainer()));
        }
    }

    // Runs the message text after the bound name as pool command text.
    virtual void runValues(const char* text) {
        Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(this->getLocalScene()), false);
        if (pool == nullptr) return;
        const std::string command = std::string(this->getFieldName()) + text;
        pool->parseCommand(command.c_str(), 0);
    }

private:
    void deleteStructureFunction() {
        const kestra_id own = this->getLocalContainer();
        if (_api__object_valid(own)) _api__container_delete_function(own, "FeedStructure");
    }

    // TypeStr := text; a text longer than TypeStr holds is refused.
    bool setTypeStr(const char* text) {
        Params* p = this->params();
        if (p == nullptr || p->TypeStr == nullptr || text == nullptr) return false;
        const auto& row = Params::row(Id::TypeStr);
        if (std::strlen(text) > static_cast<std::size_t>(row.textRoom())) {
            std::printf("%stype name longer than %d characters refused\n", Derived::kMessagePrefix, row.textRoom());
            return false;
        }
        kestra::frame::writeParameterText(row, p->TypeStr, text);
        return true;
    }

    // Fields := text, cut with a marker when it does not fit.
    void setFields(const char* text) {
        Params* p = this->params();
        if (p == nullptr || p->Fields == nullptr) return;
        const auto& row = Params::row(Id::Fields);
        if (!kestra::frame::writeParameterText(row, p->Fields, text)) {
            const std::size_t room = static_cast<std::size_t>(row.textRoom());
            std::string cut(text, room - 4);
            cut += "...\n";
            kestra::frame::writeParameterText(row, p->Fields, cut.c_str());
        }
    }

    void typeChosen() {
        Params* p = this->params();
        ObjectTypeList& list = typeList();
        if (p == nullptr || !list.hasTypes()) return;
        list.read();
        if (p->Type < 0 || p->Type >= list.size() || *list.name(p->Type) == '\0') {
            setTypeStr("");
            setFields(kNoFields);
            return;
        }
        this->UnregisterAllChildren();
        const std::string name = list.name(p->Type);
        applyObjectType(name.c_str());
        this->registerChildrenHandlers();
    }

    void typeStrChanged() {
        Params* p = this->params();
        ObjectTypeList& list = typeList();
        if (p == nullptr || !list.hasTypes()) return;
        if (p->TypeStr == nullptr || *p->TypeStr == '\0') {
            p->Type = 0;
            return;
        }
        const std::string name = p->TypeStr;
        const int index = Derived::findRenewing(list, name.c_str());
        if (index < 0) {
            reportUndefinedType(Derived::kMessagePrefix, name);
            p->Type = 0;
            setFields(kNoFields);
            return;
        }
        p->Type = index;
        this->UnregisterAllChildren();
        applyObjectType(name.c_str());
        this->registerChildrenHandlers();
    }

    bool m_applying = false;
};

}  // namespace fontis
