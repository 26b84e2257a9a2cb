#pragma once
// A typed handler that tells a new value of its field from the same value
// shown again. The field's value reaches the handler again, unchanged, when it
// binds (registration, the scene traversal), when it refreshes after a
// parameter change or a copy of parameters, and at load. Outputs that
// accumulate (incremental change) must act only on values that were written.

#include "fontis/IDataHandlerImpl.h"
#include "kestra/frame/TypedHandler.h"

namespace fontis {

template <class Derived, class Params>
class NewValueHandler : public kestra::frame::TypedHandler<Derived, Params> {
protected:
    // True while the handler is told about a write that changed its field.
    // A write of the same text counts as a change unless some handler of the
    // field listens for real changes only.
    bool isNewValue() const {
        const IDataHandlerImpl* bridge = this->getDataHandler();
        return bridge != nullptr && bridge->isDeliveringChange();
    }
    // The refresh at function init: when the library always refreshes, or the
    // first time.
    void firstTimeRefresh() {
        if (IDataHandlerImpl::IsRefreshAlways() || this->getFirstTime()) {
            this->refresh();
            this->setFirstTime(false);
        }
    }
};

}  // namespace fontis
