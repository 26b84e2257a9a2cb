#pragma once
// Small pieces every pool plug-in's handler uses.

#include "fontis/IDataHandlerImpl.h"
#include "fontis/kestraDataHandler.h"
#include "kestra/host_api.h"

namespace fontis {

// A host object id that names an object now.
inline bool hostObjectValid(kestra_id id) { return id != KESTRA_NO_ID && _api__object_valid(id) != 0; }

// Shows the field's value again at function start when the configuration
// asks for it always or the handler has not shown it yet.
inline void refreshFirstTime(kestraDataHandler& h) {
    if (IDataHandlerImpl::IsRefreshAlways() || h.getFirstTime()) {
        h.refresh();
        h.setFirstTime(false);
    }
}

// The configuration's settings (./Fontis.ini) as read, reading it first when
// nothing has read it yet.
inline void readConfigurationOnce() {
    if (IDataHandlerImpl::IsMultiFontis() == -1) IDataHandlerImpl::init();
}

// Holds a handler's busy flag for the length of its own write, so that the
// notices the write causes are ignored; cleared also when the write throws.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace fontis
