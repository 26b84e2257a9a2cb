#pragma once
// A typed handler that tells a new value of its field from the same value
// shown again. The field's value reaches the handler again, unchanged, when it
// binds (registration), when it refreshes after a parameter change or a copy
// of parameters, and at load. Outputs that accumulate (incremental change)
// must act only on values that were written.

#include "fontis/IDataHandlerImpl.h"
#include "kestra/frame/TypedHandler.h"

namespace fontis_shared {

template <class Derived, class Params>
class NewValueHandler : public kestra::frame::TypedHandler<Derived, Params> {
    using Base = kestra::frame::TypedHandler<Derived, Params>;

public:
    void Register(const char* name, int refresh) override {
        Replay replay(*this);
        Base::Register(name, refresh);
    }
    void RegisterField(const char* name, int unused) override {
        Replay replay(*this);
        Base::RegisterField(name, unused);
    }
    void onSyncParams(kestraDataHandler* source) override {
        Replay replay(*this);
        Base::onSyncParams(source);
    }

protected:
    // True while the field's current value is being shown again.
    bool isReplay() const { return m_replays > 0; }
    // Shows the field's current value again.
    void refreshAgain() {
        Replay replay(*this);
        this->refresh();
    }
    // The refresh at function init: when the library always refreshes, or the
    // first time.
    void firstTimeRefresh() {
        if (IDataHandlerImpl::IsRefreshAlways() || this->getFirstTime()) {
            refreshAgain();
            this->setFirstTime(false);
        }
    }

private:
    struct Replay {
        explicit Replay(NewValueHandler& h) : handler(h) { ++handler.m_replays; }
        ~Replay() { --handler.m_replays; }
        Replay(const Replay&) = delete;
        Replay& operator=(const Replay&) = delete;
        NewValueHandler& handler;
    };
    int m_replays = 0;
};

}  // namespace fontis_shared
