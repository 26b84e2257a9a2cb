#pragma once
// The base of a handler plug-in with a parameter table: its identity, the
// registration of its own parameters, typed access to them, parameter and
// button notices by row, the editor's show/hide rules and the copy between the
// instances of an array, all from the table.
//
//   class FeedMine : public kestra::frame::TypedHandler<FeedMine, FeedMineParams> {
//   public:
//       static constexpr kestra::frame::PluginIdentity kIdentity{
//           "FeedMine", kestra::frame::kDataFolder, kestra::frame::PluginType::ContainerFunction};
//       // optional: parameters switched by onGuiStatus, in the order they are sent
//       static constexpr ShowRule kShowRules[] = {
//           {Id::Number, [](const FeedMineParams& p) { return p.Mode != 0; }}};
//       void onDataChange(const char* name, const char* value) override;
//       void onParam(Id id) override;   // a parameter of the table changed
//       void onButton(Id id) override;  // one of its push buttons was pressed
//   };
//   KESTRA_HANDLER_PLUGIN(FeedMine)
//
// Per-instance state lives in the handler's members: each instance has its own
// handler, made before the first call and deleted at clean-up.

#include <span>

#include "fontis/IDataHandlerImpl.h"
#include "fontis/kestraDataHandler.h"
#include "fontis/kestraFeedStructureHandler.h"
#include "kestra/frame/ParameterTable.h"
#include "kestra/frame/PluginIdentity.h"

namespace kestra::frame {

// Base: kestraDataHandler, or kestraFeedStructureHandler for the structure plug-ins.
template <class Derived, class Params, class Base = kestraDataHandler>
class TypedHandler : public Base {
public:
    using Id = typename Params::Id;
    using ParamsType = Params;
    using ShowRule = kestra::frame::ShowRule<Params>;

    const char* getPluginName() override { return Derived::kIdentity.name; }
    const char* getPluginFolder() override { return Derived::kIdentity.folder; }
    int getPluginType() override { return static_cast<int>(Derived::kIdentity.type); }

    void onInit() override { registerParameters(Params::rows()); }

    // Index = host parameter number less the frame's own parameters.
    void onParamChange(int index) override {
        if (index >= 0 && index < static_cast<int>(Id::Count)) onParam(static_cast<Id>(index));
    }
    void onExecAction(int action) override {
        const int row = rowOfAction(Params::rows(), action);
        if (row >= 0) onButton(static_cast<Id>(row));
    }

    void onGuiStatus() override {
        if constexpr (requires { Derived::kShowRules; }) {
            const Params* p = params();
            if (p != nullptr) applyShowRules<Params>(Derived::kShowRules, *p);
        }
    }

    // Takes every parameter of the same plug-in in another element of an
    // enclosing array, then shows the value again.
    void onSyncParams(kestraDataHandler* source) override {
        auto* other = dynamic_cast<Derived*>(source);
        if (other == nullptr || other == this) return;
        copyParameters(Params::rows(), params(), other->params());
        afterSync();
        this->refresh();
    }

    // The instance's own parameters in the host's block; null before the frame
    // has pointed the handler at its block.
    Params* params() const { return static_cast<Params*>(this->getUserData()); }

protected:
    // At function start: shows the field's value again when RefreshAlways is
    // on or the instance starts for the first time.
    void refreshOnStart() {
        if (IDataHandlerImpl::IsRefreshAlways() || this->getFirstTime()) {
            this->refresh();
            this->setFirstTime(false);
        }
    }

    // A parameter of the table changed (the default shows the value again).
    virtual void onParam(Id) {
        this->refresh();
        this->sync();
    }
    // A push button of the table was pressed.
    virtual void onButton(Id) {}
    // Parameters were copied from another instance by onSyncParams.
    virtual void afterSync() {}
};

}  // namespace kestra::frame
