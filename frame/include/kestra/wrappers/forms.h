// How a wrapper method forwards to its host function. A method bears the host
// function's name without "_api__" and without the class word; it passes its
// handle's id first, tests nothing and returns what the host returns.
//
//   A  the id, then the method's arguments unchanged
//   B  static: the method's arguments unchanged
//   M  moves the handle: the address of the id (the host overwrites it)
//   C  a second handle, passed by its id after the own id
//   D  an output handle first: the host fills a temporary id (preset to -1)
//      that then goes into the output handle
//   N  a boolean argument passed as 1 or 0 / the result as a boolean
//   V  a vertex argument copied, the host gets the copy's address
//
// Arguments are forwarded as given (templates), so a method serves whatever
// argument list its host function takes.
#pragma once

#include "kestra/host_api.h"

#define KESTRA_FORM_A(method, fn)    \
    template <class... A>            \
    auto method(A... a) const {      \
        return fn(this->id(), a...); \
    }

#define KESTRA_FORM_B(method, fn) \
    template <class... A>         \
    static auto method(A... a) {  \
        return fn(a...);          \
    }

#define KESTRA_FORM_M(method, fn)        \
    template <class... A>                \
    auto method(A... a) {                \
        return fn(this->id_ptr(), a...); \
    }

#define KESTRA_FORM_C(method, fn)                \
    template <class H, class... A>               \
    auto method(const H& other, A... a) const {  \
        return fn(this->id(), other.id(), a...); \
    }

#define KESTRA_FORM_D(method, fn)            \
    template <class H, class... A>           \
    auto method(H& out, A... a) const {      \
        kestra_id tmp = KESTRA_NO_ID;        \
        auto r = fn(this->id(), &tmp, a...); \
        out.set_id(tmp);                     \
        return r;                            \
    }

// Form N with a flag argument.
#define KESTRA_FORM_N_FLAG(method, fn)                      \
    template <class... A>                                   \
    auto method(bool flag, A... a) const {                  \
        return fn(this->id(), int32_t(flag ? 1 : 0), a...); \
    }

// Form N with a boolean result.
#define KESTRA_FORM_N_RESULT(method, fn)  \
    template <class... A>                 \
    bool method(A... a) const {           \
        return fn(this->id(), a...) != 0; \
    }

#define KESTRA_FORM_V(method, fn)                \
    template <class... A>                        \
    auto method(const VERTEX& v, A... a) const { \
        VERTEX copy = v;                         \
        return fn(this->id(), copy.raw(), a...); \
    }
