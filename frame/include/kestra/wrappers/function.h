// Plug-in instances (FUNCTION, PLUGIN_INSTANCE, SCRIPT_PLUGIN_INSTANCE) and
// multi-touch traces (TRACE, TOUCH).
//
// Parameter operations take a bound parameter record P (PLUGIN_PARAMETER)
// with these members: valid(), reset_value(), get_type(), get_plugin_name(),
// get_parameter_name(), get_byte_offset(), get_value_address(), get_size(),
// get_host_a(), get_host_b(), get_host_flag().
#pragma once

#include <concepts>
#include <type_traits>

#include "kestra/wrappers/base_object.h"

class GEOMETRY;

namespace kestra_wrappers_detail {
// The value address a write hands the host. A text parameter that was
// assigned a number holds no text: the host gets the empty text, never null.
template <class P>
const void* value_to_send(P& p) {
    if constexpr (requires {
                      P::is_text_type(p.get_type());
                      p.as_text();
                  }) {
        static const char* const empty = "";
        if (P::is_text_type(p.get_type()) && !p.as_text()) return &empty;
    }
    return p.get_value_address();
}
}  // namespace kestra_wrappers_detail

class FUNCTION : public BASE_OBJECT {
public:
    FUNCTION() = default;

    // An invalid parameter is reset and gives 0 without asking the host.
    template <class P>
    int32_t get_params(P& p) const {
        if (!p.valid()) {
            p.reset_value();
            return 0;
        }
        return _api__get_function_params(id_, p.get_type(), p.get_plugin_name(), p.get_byte_offset(),
                                         p.get_value_address());
    }
    template <class P>
    int32_t set_params(P& p) const {
        if (!p.valid()) return 0;
        return _api__set_function_params_2(id_, p.get_type(), p.get_plugin_name(), p.get_byte_offset(),
                                           kestra_wrappers_detail::value_to_send(p), p.get_size(), p.get_host_a(),
                                           p.get_host_b(), p.get_host_flag());
    }

    // The instance's parameter block.
    KESTRA_FORM_A(get_dataptr, _api__get_function_dataptr)
    // Code, data value and reply cell, delivered to PLUGIN_DISPATCHER_CALLBACK.
    KESTRA_FORM_A(dispatcher, _api__function_dispatcher)
    KESTRA_FORM_A(get_type, _api__get_function_type)
    KESTRA_FORM_A(set_active, _api__function_set_active)
    KESTRA_FORM_A(get_active, _api__function_get_active)
};

class SCRIPT_PLUGIN_INSTANCE;

class PLUGIN_INSTANCE : public BASE_OBJECT {
public:
    PLUGIN_INSTANCE() = default;

    // id := the calling instance.
    void get_local() { id_ = _api__plugin_instance_local(); }

    KESTRA_FORM_A(is_geometry, _api__plugin_instance_is_geometry)
    KESTRA_FORM_A(is_function, _api__plugin_instance_is_function)
    KESTRA_FORM_A(is_script, _api__plugin_instance_is_script)

    // A temporary preset to -1 is filled; on failure 0 and out untouched.
    template <class... A>
    int32_t HitContainer(kestra_id& out, A... a) const {
        kestra_id tmp = KESTRA_NO_ID;
        if (!_api__plugin_instance_HitContainer(id_, &tmp, a...)) return 0;
        out = tmp;
        return 1;
    }

    // Asks the kinds in the order geometry, function, script and uses the first
    // the host confirms; 0 for an invalid parameter or an instance of none.
    template <class P, class G = GEOMETRY, class S = SCRIPT_PLUGIN_INSTANCE>
    int32_t get_params(P& p) const {
        if (!p.valid()) return 0;
        switch (kind_of()) {
            case 1:
                return with_id<G>().get_params(p);
            case 2:
                return with_id<FUNCTION>().get_params(p);
            case 3:
                return with_id<S>().get_params(p);
            default:
                return 0;
        }
    }
    template <class P, class G = GEOMETRY, class S = SCRIPT_PLUGIN_INSTANCE>
    int32_t set_params(P& p) const {
        if (!p.valid()) return 0;
        switch (kind_of()) {
            case 1:
                return with_id<G>().set_params(p);
            case 2:
                return with_id<FUNCTION>().set_params(p);
            case 3:
                return with_id<S>().set_params(p);
            default:
                return 0;
        }
    }

    // Two forms: A, and C with a second handle.
    template <class H, class... A>
    requires std::derived_from<H, BASE_OBJECT>
    auto MTObjectPlane(const H& other, A... a) const {
        return _api__plugin_instance_MTObjectPlane(id_, other.id(), a...);
    }
    template <class... A>
    auto MTObjectPlane(A... a) const {
        return _api__plugin_instance_MTObjectPlane(id_, a...);
    }

    KESTRA_FORM_A(DOFEventDistribution, _api__plugin_instance_DOFEventDistribution)
    KESTRA_FORM_A(DOFEventDistributionGet, _api__plugin_instance_DOFEventDistributionGet)
    KESTRA_FORM_A(MTRegister, _api__plugin_instance_MTRegister)
    KESTRA_FORM_A(MTRegisterEx, _api__plugin_instance_MTRegisterEx)
    KESTRA_FORM_A(MTUnregister, _api__plugin_instance_MTUnregister)
    KESTRA_FORM_A(MTIsRegistered, _api__plugin_instance_MTIsRegistered)
    KESTRA_FORM_A(MTSetPosition, _api__plugin_instance_MTSetPosition)
    KESTRA_FORM_A(MTUseCenter, _api__plugin_instance_MTUseCenter)
    KESTRA_FORM_A(MTUseCenterGet, _api__plugin_instance_MTUseCenterGet)
    KESTRA_FORM_A(MTAlignGrid, _api__plugin_instance_MTAlignGrid)
    KESTRA_FORM_A(MTAlignGridGet, _api__plugin_instance_MTAlignGridGet)
    KESTRA_FORM_A(MTDOFEventDistribution, _api__plugin_instance_MTDOFEventDistribution)
    KESTRA_FORM_A(MTDOFEventDistributionGet, _api__plugin_instance_MTDOFEventDistributionGet)
    KESTRA_FORM_A(MTHasMomentum, _api__plugin_instance_MTHasMomentum)
    KESTRA_FORM_A(MTTouched, _api__plugin_instance_MTTouched)
    KESTRA_FORM_A(get_trace_count, _api__plugin_instance_get_trace_count)
    KESTRA_FORM_A(set_is_pickable, _api__plugin_instance_set_is_pickable)
    KESTRA_FORM_A(is_set_pickable, _api__plugin_instance_is_set_pickable)

private:
    // 1 geometry, 2 function, 3 script, 0 none.
    int32_t kind_of() const;
    template <class H>
    H with_id() const {
        H h;
        h.set_id(id_);
        return h;
    }
};

class SCRIPT_PLUGIN_INSTANCE : public BASE_OBJECT {
public:
    SCRIPT_PLUGIN_INSTANCE() = default;

    // Script instances bind by parameter name only.
    template <class P>
    int32_t get_params(P& p) const {
        if (!p.valid()) {
            p.reset_value();
            return 0;
        }
        return _api__get_script_plugin_params(id_, p.get_parameter_name(), p.get_value_address());
    }
    template <class P>
    int32_t set_params(P& p) const {
        if (!p.valid()) return 0;
        return _api__set_script_plugin_params(id_, p.get_parameter_name(), kestra_wrappers_detail::value_to_send(p),
                                              p.get_host_flag());
    }
    PLUGIN_INSTANCE get_plugin_instance() const {
        PLUGIN_INSTANCE pi;
        pi.set_id(id_);
        return pi;
    }
};

class TOUCH;

// A multi-touch trace; 0 means none.
class TRACE {
public:
    TRACE() = default;
    explicit TRACE(uint32_t id) : id_(id) {}
    uint32_t id() const { return id_; }
    void set_id(uint32_t id) { id_ = id; }

    bool valid() const;
    bool get_last_touch(TOUCH& out) const;
    bool get_touch_count(int32_t& out) const;
    template <class... A>
    bool get_touch(int32_t index, TOUCH& out, A... a) const;
    // On failure the output becomes 0.
    bool get_source(int32_t& out) const;
    template <class B>
    bool get_type(int32_t& out, B* second) const {
        int32_t v = 0;
        if (_api__trace_get_type(id_, &v, second)) {
            out = v;
            return true;
        }
        out = 0;
        if (second) *second = B{};
        return false;
    }

private:
    uint32_t id_ = 0;
};

class TOUCH {
public:
    TOUCH() = default;
    TOUCH(uint32_t trace, int32_t index) : trace_(trace), index_(index) {}
    uint32_t trace_id() const { return trace_; }
    int32_t index() const { return index_; }
    void set_trace_id(uint32_t t) { trace_ = t; }
    void set_index(int32_t i) { index_ = i; }

    bool valid() const;
    // The output always takes the value (preset 0).
    bool get_event(int32_t& out) const;
    template <class... A>
    bool get_xy(A... a) const {
        return _api__touch_get_xy(trace_, index_, a...) != 0;
    }
    template <class... A>
    bool get_pressure(A... a) const {
        return _api__touch_get_pressure(trace_, index_, a...) != 0;
    }
    template <class... A>
    bool get_direction(A... a) const {
        return _api__touch_get_direction(trace_, index_, a...) != 0;
    }
    template <class... A>
    bool get_timestamp(A... a) const {
        return _api__touch_get_timestamp(trace_, index_, a...) != 0;
    }

private:
    uint32_t trace_ = 0;
    int32_t index_ = 0;
};

template <class... A>
bool TRACE::get_touch(int32_t index, TOUCH& out, A... a) const {
    if (!_api__trace_get_touch(id_, index, a...)) return false;
    out = TOUCH(id_, index);
    return true;
}

#if __has_include("kestra/wrappers/geometry.h")
#include "kestra/wrappers/geometry.h"
#endif
