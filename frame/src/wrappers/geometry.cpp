/*
 * Reads and writes geometry plugin parameters through the host, with a separate path for character
 * properties. For a character property, get_params and set_params walk its mask bits and move each
 * selected group through a TEXT_PROPERTY_ACCESSOR; every other type goes straight to the host. The
 * accessor caches up to 16 bytes per property code below 128, tracked in a two-word valid bitmap.
 * A write clears that code's entry, and set_text clears them all. The accessor also owns malloc'd
 * buffers for narrow and wide text.
 */
#include "kestra/wrappers/geometry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Property codes (whole text, one character) of the character-property groups.
constexpr int32_t kValue[2] = {5, 35};     // mask bit 16
constexpr int32_t kPercent[2] = {19, 43};  // mask bit 32
constexpr int32_t kColor[2] = {17, 41};    // mask bit 64
constexpr int32_t kGroup1[2] = {20, 44};
constexpr int32_t kGroup2[2] = {21, 45};
constexpr int32_t kGroup4[2] = {22, 46};
constexpr int32_t kGroup8[2] = {23, 47};

// Both codes go to the accessor's code(), which chooses between them.
int32_t pick(TEXT_PROPERTY_ACCESSOR& a, const int32_t (&codes)[2]) { return a.code(codes[0], codes[1]); }

// Clamps to 0..255 and rounds. NaN and negative values give 0, because !(component > 0) is true
// for them. Example: 127.6 gives 128 and 300 gives 255.
uint8_t byte_of(float component) {
    if (!(component > 0)) return 0;
    if (component >= 255) return 255;
    return uint8_t(std::lround(component));
}

}  // namespace

int32_t GEOMETRY::get_params(PLUGIN_PARAMETER& p) const {
    if (p.get_type() == PP_CHARACTER_PROPERTY) {
        CHARACTER_PROPERTY* cp = p.character_property();
        // Missing property data counts as success with nothing read.
        if (!cp) return 1;
        // Constructing the accessor already reads codes 65 and 66.
        TEXT_PROPERTY_ACCESSOR a(id_, false, cp->index);
        // A failed read leaves the field unchanged, because read copies out only on success.
        if (cp->mask & 16) a.read_float(pick(a, kValue), cp->value);
        if (cp->mask & 32) {
            int32_t v = 0;
            // The host gives percent in hundredths: 150 becomes 1.5.
            if (a.read_int(pick(a, kPercent), v)) cp->percent = float(v) / 100.0f;
        }
        if (cp->mask & 64) {
            uint8_t c[4];
            if (a.read_color(pick(a, kColor), c))
                for (int i = 0; i < 3; ++i) cp->color[i] = c[i];
        }
        if (cp->mask & 1) a.read_float3(pick(a, kGroup1), cp->group1.v);
        if (cp->mask & 2) a.read_float3(pick(a, kGroup2), cp->group2.v);
        if (cp->mask & 4) a.read_float3(pick(a, kGroup4), cp->group4.v);
        // group8 is not read from the host; its three components are set to 0.
        if (cp->mask & 8) cp->group8.v[0] = cp->group8.v[1] = cp->group8.v[2] = 0;
        return 1;
    }
    // Checked only after the character-property branch: an invalid parameter has its value reset
    // and gets 0 without a host call.
    if (!p.valid()) {
        p.reset_value();
        return 0;
    }
    return _api__get_geom_params(id_, p.get_type(), p.get_plugin_name(), p.get_byte_offset(), p.get_value_address());
}

int32_t GEOMETRY::set_params(PLUGIN_PARAMETER& p) const {
    // Unlike get_params, validity is checked before the character-property branch.
    if (!p.valid()) return 0;
    if (p.get_type() == PP_CHARACTER_PROPERTY) {
        CHARACTER_PROPERTY* cp = p.character_property();
        if (!cp) return 1;
        TEXT_PROPERTY_ACCESSOR a(id_, false, cp->index);
        if (cp->mask & 16) a.write_float(pick(a, kValue), cp->value);
        if (cp->mask & 32)
            a.write_int(pick(a, kPercent), int32_t(std::lround(cp->percent * 100.0f)), cp->percent_apply);
        // The components are 0 to 255 already: packed as they are, alpha opaque.
        if (cp->mask & 64)
            a.write_color255(pick(a, kColor), cp->color[0], cp->color[1], cp->color[2], 255, cp->color_apply);
        if (cp->mask & 1) a.write_float3(pick(a, kGroup1), cp->group1.v, cp->group1.apply);
        if (cp->mask & 2) a.write_float3(pick(a, kGroup2), cp->group2.v, cp->group2.apply);
        if (cp->mask & 4) a.write_float3(pick(a, kGroup4), cp->group4.v, cp->group4.apply);
        if (cp->mask & 8) a.write_float3(pick(a, kGroup8), cp->group8.v, cp->group8.apply);
        return 1;
    }
    // Other types are sent with the offset, size and host fields recorded when the parameter was
    // bound.
    return _api__set_geom_params_2(id_, p.get_type(), p.get_plugin_name(), p.get_byte_offset(),
                                   kestra_wrappers_detail::value_to_send(p), p.get_size(), p.get_host_a(),
                                   p.get_host_b(), p.get_host_flag());
}

// ---- TEXT_PROPERTY_ACCESSOR ----

TEXT_PROPERTY_ACCESSOR::TEXT_PROPERTY_ACCESSOR(kestra_id geometry, bool whole, int32_t index)
    : geometry_(geometry), whole_(whole), index_(index) {
    // load runs in the constructor, so codes 65 and 66 are cached from the start.
    load();
}

TEXT_PROPERTY_ACCESSOR::~TEXT_PROPERTY_ACCESSOR() {
    std::free(text_);
    std::free(wide_);
}

void TEXT_PROPERTY_ACCESSOR::load() {
    // Clears every cache bit first, so codes 65 and 66 are fetched fresh from the host.
    valid_[0] = valid_[1] = 0;
    value65_ = value66_ = 0;
    read_int(65, value65_);
    read_int(66, value66_);
}

bool TEXT_PROPERTY_ACCESSOR::cached(int32_t code) const {
    // Code c uses bit c % 64 of word c / 64; code 70, for example, is bit 6 of word 1. Codes
    // outside 0..127 are never cached.
    return code >= 0 && code < 128 && (valid_[code / 64] >> (code % 64) & 1) != 0;
}

void TEXT_PROPERTY_ACCESSOR::mark(int32_t code) {
    if (code >= 0 && code < 128) valid_[code / 64] |= uint64_t(1) << (code % 64);
}

// n must not exceed 16, the size of a cache slot and of tmp; the largest read here is 3 floats, 12
// bytes. A cache miss asks the host to fill a zeroed buffer, copies n bytes out, and caches the
// whole buffer.
bool TEXT_PROPERTY_ACCESSOR::read(int32_t code, void* out, size_t n) {
    if (cached(code)) {
        std::memcpy(out, cache_[code], n);
        return true;
    }
    unsigned char tmp[16] = {};
    if (!_api__get_geom_params_text(geometry_, index_, code, tmp, uint8_t(1))) return false;
    std::memcpy(out, tmp, n);
    if (code >= 0 && code < 128) {
        std::memcpy(cache_[code], tmp, sizeof tmp);
        mark(code);
    }
    return true;
}

bool TEXT_PROPERTY_ACCESSOR::write(int32_t code, const void* v, uint8_t apply) {
    // The cache bit is cleared before the host call, so the next read of this code goes back to
    // the host.
    if (code >= 0 && code < 128) valid_[code / 64] &= ~(uint64_t(1) << (code % 64));
    return _api__set_geom_params_text(geometry_, index_, code, v, apply) != 0;
}

bool TEXT_PROPERTY_ACCESSOR::read_int(int32_t code, int32_t& out) { return read(code, &out, sizeof out); }
bool TEXT_PROPERTY_ACCESSOR::read_float(int32_t code, float& out) { return read(code, &out, sizeof out); }
bool TEXT_PROPERTY_ACCESSOR::read_float3(int32_t code, float out[3]) { return read(code, out, 3 * sizeof(float)); }
bool TEXT_PROPERTY_ACCESSOR::write_int(int32_t code, int32_t v, uint8_t apply) { return write(code, &v, apply); }
bool TEXT_PROPERTY_ACCESSOR::write_float(int32_t code, float v, uint8_t apply) { return write(code, &v, apply); }
bool TEXT_PROPERTY_ACCESSOR::write_float3(int32_t code, const float v[3], uint8_t apply) {
    // The values are copied into a local array before being passed on.
    float copy[3] = {v[0], v[1], v[2]};
    return write(code, copy, apply);
}

bool TEXT_PROPERTY_ACCESSOR::write_color255(int32_t code, float r, float g, float b, float a, uint8_t apply) {
    // Red sits in the low byte and alpha in the high byte: (255, 128, 0, 255) packs to 0xFF0080FF.
    uint32_t packed =
        uint32_t(byte_of(r)) | uint32_t(byte_of(g)) << 8 | uint32_t(byte_of(b)) << 16 | uint32_t(byte_of(a)) << 24;
    return write(code, &packed, apply);
}

bool TEXT_PROPERTY_ACCESSOR::read_color(int32_t code, uint8_t out[4]) {
    uint32_t packed = 0;
    if (!read(code, &packed, sizeof packed)) return false;
    // Unpacks in the same byte order that write_color255 packs.
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(packed >> (8 * i));
    return true;
}

// Text code 1 yields a host pointer. The text is copied into text_, which stays valid until the
// next text() call or destruction. A failed realloc aborts.
const char* TEXT_PROPERTY_ACCESSOR::text() {
    const char* host_text = nullptr;
    if (!_api__get_geom_params_text(geometry_, index_, 1, &host_text, uint8_t(1)) || !host_text) return nullptr;
    size_t n = std::strlen(host_text) + 1;
    char* copy = static_cast<char*>(std::realloc(text_, n));
    if (!copy) std::abort();
    text_ = copy;
    std::memcpy(text_, host_text, n);
    return text_;
}

int32_t TEXT_PROPERTY_ACCESSOR::text_length() {
    int32_t n = 0;
    // Code 4 holds the text length; -1 means the read failed.
    return read_int(4, n) ? n : -1;
}

const wchar_t* TEXT_PROPERTY_ACCESSOR::wide_text() {
    int32_t n = text_length();
    if (n < 0) return nullptr;
    // Room for n * 2 + 2 wide characters: a length of 10 needs 22. The buffer only grows, and it
    // is zeroed in full before every host call.
    size_t need = size_t(n) * 2 + 2;
    if (wide_capacity_ < need) {
        wchar_t* grown = static_cast<wchar_t*>(std::realloc(wide_, need * sizeof(wchar_t)));
        if (!grown) std::abort();
        wide_ = grown;
        wide_capacity_ = need;
    }
    std::memset(wide_, 0, wide_capacity_ * sizeof(wchar_t));
    wchar_t* out = wide_;
    if (!_api__get_geom_params_text(geometry_, index_, 3, &out, uint8_t(1))) return nullptr;
    // The last slot is forced to 0 so the returned text is always terminated.
    wide_[wide_capacity_ - 1] = 0;
    return wide_;
}

bool TEXT_PROPERTY_ACCESSOR::set_text(const char* text) {
    const char* t = text ? text : "";
    // The whole cache is dropped because changing the text can change any cached property.
    valid_[0] = valid_[1] = 0;
    return _api__set_geom_params_text(geometry_, index_, 1, &t, uint8_t(1)) != 0;
}
