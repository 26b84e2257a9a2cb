// The handle base, small value types, and ARRAY.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "kestra/wrappers/forms.h"

// Three floats, copied by value.
class VERTEX {
public:
    VERTEX() = default;
    VERTEX(float x, float y, float z) : v_{x, y, z} {}
    float x() const { return v_.x; }
    float y() const { return v_.y; }
    float z() const { return v_.z; }
    void set(float x, float y, float z) { v_ = {x, y, z}; }
    kestra_vertex* raw() { return &v_; }

private:
    kestra_vertex v_{0, 0, 0};
};
static_assert(sizeof(VERTEX) == 12, "a vertex is three floats");

// Two floats.
struct FLOAT_PAIR {
    float x = 0, y = 0;
};

// A growable array on the process heap (malloc/free), so either side of a
// module boundary can fill or free it: data, count, capacity.
template <class T>
class ARRAY {
    static_assert(std::is_trivially_copyable_v<T>, "ARRAY holds plain values");

public:
    ARRAY() = default;
    ARRAY(const ARRAY& other) { *this = other; }
    ARRAY& operator=(const ARRAY& other) {
        if (this == &other) return *this;
        resize(other.count_);
        if (other.count_) std::memcpy(static_cast<void*>(data_), other.data_, other.count_ * sizeof(T));
        return *this;
    }
    ~ARRAY() { std::free(data_); }

    T& operator[](uint64_t i) { return data_[i]; }
    const T& operator[](uint64_t i) const { return data_[i]; }
    T* at(uint64_t i) { return data_ + i; }  // no bounds test
    T* data() { return data_; }
    const T* data() const { return data_; }
    uint64_t size() const { return count_; }
    uint64_t capacity() const { return capacity_; }

    // Never shrinks.
    void reserve(uint64_t n) {
        if (capacity_ >= n) return;
        T* block = static_cast<T*>(std::malloc(n * sizeof(T)));
        if (!block) std::abort();  // no recovery path: the system asks for a few thousand at most
        if (count_) std::memcpy(static_cast<void*>(block), data_, count_ * sizeof(T));
        std::free(data_);
        data_ = block;
        capacity_ = n;
    }

    // New 4-byte slots (handle ids) are -1.
    void resize(uint64_t n) {
        if (n > count_) {
            reserve(n);
            if constexpr (sizeof(T) == 4)
                std::memset(static_cast<void*>(data_ + count_), 0xFF, (n - count_) * sizeof(T));
            else
                std::memset(static_cast<void*>(data_ + count_), 0, (n - count_) * sizeof(T));
        }
        count_ = n;
    }

    void clear() {
        std::free(data_);
        data_ = nullptr;
        count_ = capacity_ = 0;
    }

private:
    T* data_ = nullptr;
    uint64_t count_ = 0;
    uint64_t capacity_ = 0;
};

// One host object id; -1 for none. A handle never owns its object.
class BASE_OBJECT {
public:
    BASE_OBJECT() = default;

    kestra_id id() const { return id_; }
    void set_id(kestra_id id) { id_ = id; }
    kestra_id* id_ptr() { return &id_; }
    bool operator==(const BASE_OBJECT& other) const { return id_ == other.id_; }
    bool operator!=(const BASE_OBJECT& other) const { return id_ != other.id_; }

    bool valid() const { return _api__object_valid(id_) != 0; }

    KESTRA_FORM_A(set_changed, _api__set_changed)
    KESTRA_FORM_A(get_reference_count, _api__get_reference_count)

    // kinds 1 to 25 map to host class codes; other kinds: flag false, result true.
    bool is_class(int32_t kind, bool* out) const;

    // Animation queries on the host's animation-object id of this object.
    template <class... A>
    auto is_animated(A... a) const {
        return _api__is_animated(anim_id(), a...);
    }
    template <class... A>
    auto get_number_of_animation_channels(A... a) const {
        return _api__get_number_of_animation_channels_for_object_ex(anim_id(), a...);
    }
    template <class... A>
    auto find_animation_channel(A... a) const {
        return _api__base_find_animation_channel(anim_id(), bytes(a)...);
    }
    template <class... A>
    auto find_or_create_animation_channel(A... a) const {
        return _api__base_find_or_create_animation_channel(anim_id(), bytes(a)...);
    }
    template <class... A>
    auto find_keyframe(A... a) const {
        return _api__base_find_keyframe(anim_id(), bytes(a)...);
    }
    template <class H, class... A>
    auto add_animation_channel(const H& channel, A... a) const {
        return _api__add_animation_channel(anim_id(), channel.id(), bytes(a)...);
    }
    template <class H, class... A>
    auto has_animation_channel(const H& channel, A... a) const {
        return _api__has_animation_channel(anim_id(), channel.id(), bytes(a)...);
    }

    // Empties out; on success it holds exactly the host's channel ids (result 1),
    // otherwise it stays empty and the host's result comes back.
    template <class H>
    int32_t get_animation_channels(ARRAY<H>& out, int32_t flag) const {
        out.clear();
        int32_t count = 0;
        kestra_id* list = nullptr;
        int32_t r = _api__get_animation_channels_for_object_ex(anim_id(), &count, &list, flag);
        if (!r) return r;
        copy_ids(out, list, count);
        return 1;
    }
    template <class H>
    int32_t get_animatable_locations(ARRAY<H>& out) const {
        static_assert(sizeof(H) == 8, "locations are 8-byte entries");
        out.clear();
        int32_t count = 0;
        H* list = nullptr;
        int32_t r = _api__get_animatable_locations_for_anim_object(anim_id(), &count, &list);
        if (!r) return r;
        out.resize(uint64_t(count > 0 ? count : 0));
        if (count > 0) std::memcpy(out.data(), list, uint64_t(count) * sizeof(H));
        _api__free_memory(list);
        return 1;
    }

protected:
    kestra_id anim_id() const { return kestra_id(_api__get_valid_animobj_id(id_)); }
    // Booleans go to the host as one byte.
    template <class T>
    static auto bytes(T v) {
        if constexpr (std::is_same_v<T, bool>)
            return uint8_t(v ? 1 : 0);
        else
            return v;
    }
    template <class H>
    static void copy_ids(ARRAY<H>& out, const kestra_id* list, int32_t count) {
        static_assert(sizeof(H) == sizeof(kestra_id), "id arrays hold handles or ids");
        if (!list) count = 0;
        out.resize(uint64_t(count > 0 ? count : 0));
        for (int32_t i = 0; i < count; ++i)
            std::memcpy(static_cast<void*>(out.at(uint64_t(i))), &list[i], sizeof(kestra_id));
        _api__free_memory(const_cast<kestra_id*>(list));
    }

    kestra_id id_ = KESTRA_NO_ID;
};
static_assert(sizeof(BASE_OBJECT) == 4, "a handle is one host id");

#include "kestra/wrappers/byte_string.h"
