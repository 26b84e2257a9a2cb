// GEOMETRY: the handle of a container's geometry (built-in or a geometry
// plug-in's instance), with parameter reads and writes through a bound
// PLUGIN_PARAMETER; TEXT_PROPERTY_ACCESSOR: per-character properties of a
// text geometry.
#pragma once

#include "kestra/wrappers/base_object.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/function.h"
#include "kestra/wrappers/plugin_parameter.h"

class GEOMETRY : public BASE_OBJECT {
public:
    GEOMETRY() = default;
    // By name: the geometry of the first container of that name.
    explicit GEOMETRY(const char* name) { id_ = _api__get_objectid(name, "GEOM", 72); }
    // The geometry of that container.
    explicit GEOMETRY(const CONTAINER& c) { id_ = _api__get_objectid_from_id(c.id(), "GEOM", 72); }
    // The geometry of the calling instance's container.
    void get_local() { id_ = _api__get_objectid_local("GEOM", 72); }
    static GEOMETRY local() {
        GEOMETRY g;
        g.get_local();
        return g;
    }

    // An invalid parameter is reset and gives 0; type 99 reads the character
    // properties (result 1).
    int32_t get_params(PLUGIN_PARAMETER& p) const;
    // 0 for an invalid parameter; type 99 writes the character properties.
    int32_t set_params(PLUGIN_PARAMETER& p) const;

    // Saves the geometry into the host's geometry pool (kind 4).
    template <class X, class... A>
    auto pool_save(X argument, A... a) const {
        return _api__pool_save(4, argument, id_, a...);
    }
    template <class... A>
    bool data_read_init(A... a) const {
        return _api__geom_data_read_init(id_, a...) != 0;
    }

    KESTRA_FORM_A(get_name, _api__geometry_get_name)
    KESTRA_FORM_A(get_type, _api__get_geom_type)
    KESTRA_FORM_A(set_changed, _api__set_geom_changed)
    // Rebuilds the geometry after parameter changes.
    KESTRA_FORM_A(rebuild, _api__rebuild_geom)
    KESTRA_FORM_A(set_texcoord_scale, _api__set_geom_texcoord_scale)
    KESTRA_FORM_A(get_texcoord_scale, _api__get_geom_texcoord_scale)
    KESTRA_FORM_A(set_detail_or_fontstyle, _api__set_geom_detail_or_fontstyle)
    KESTRA_FORM_A(get_detail, _api__get_geom_detail)
    KESTRA_FORM_A(get_build_count, _api__geometry_get_build_count)
    KESTRA_FORM_A(data_read_next_mesh, _api__geom_data_read_next_mesh)
    KESTRA_FORM_A(data_read_next_vertex, _api__geom_data_read_next_vertex)
    KESTRA_FORM_A(data_read_get_vertex, _api__geom_data_read_get_vertex)
    KESTRA_FORM_A(data_read_get_normals, _api__geom_data_read_get_normals)
    KESTRA_FORM_A(data_read_get_texc, _api__geom_data_read_get_texc)
    KESTRA_FORM_A(data_read_get_color, _api__geom_data_read_get_color)
    KESTRA_FORM_A(data_read_end, _api__geom_data_read_end)
    // A four-character code, a data value and a reply cell.
    KESTRA_FORM_A(dispatcher, _api__geom_dispatcher)
    KESTRA_FORM_A(get_geomod, _api__get_geom_geomod)
    KESTRA_FORM_A(get_bounding_box, _api_get_geom_bounding_box)
    KESTRA_FORM_A(register_text_changed_callback, _api__geometry_register_text_changed_callback)
    KESTRA_FORM_A(register_changed_callback, _api__geometry_register_changed_callback)
    KESTRA_FORM_A(unregister_changed_callback, _api__geometry_unregister_changed_callback)
};
static_assert(sizeof(GEOMETRY) == 4, "a handle is one host id");

// Reads and writes the text properties of a text geometry, for the whole
// text or one character, through _api__get_geom_params_text and
// _api__set_geom_params_text (geometry, character index, property code,
// value address, apply byte). Reads are cached until the next load().
class TEXT_PROPERTY_ACCESSOR {
public:
    // whole: the whole text; otherwise the character `index`.
    TEXT_PROPERTY_ACCESSOR(kestra_id geometry, bool whole, int32_t index = -1);
    ~TEXT_PROPERTY_ACCESSOR();
    TEXT_PROPERTY_ACCESSOR(const TEXT_PROPERTY_ACCESSOR&) = delete;
    TEXT_PROPERTY_ACCESSOR& operator=(const TEXT_PROPERTY_ACCESSOR&) = delete;

    // Forgets every cached value and reads codes 65 and 66.
    void load();
    void set_index(int32_t index) {
        index_ = index;
        load();
    }
    int32_t index() const { return index_; }
    bool whole() const { return whole_; }

    // The code of a property pair in the current mode.
    int32_t code(int32_t whole_code, int32_t char_code) const { return whole_ ? whole_code : char_code; }

    // Cached reads; false when the host refuses (outputs then untouched).
    bool read_int(int32_t code, int32_t& out);
    bool read_float(int32_t code, float& out);
    bool read_float3(int32_t code, float out[3]);
    bool write_int(int32_t code, int32_t v, uint8_t apply = 1);
    bool write_float(int32_t code, float v, uint8_t apply = 1);
    bool write_float3(int32_t code, const float v[3], uint8_t apply = 1);
    // The colour as four bytes (lowest first), from components 0 to 255.
    bool write_color255(int32_t code, float r, float g, float b, float a, uint8_t apply = 1);
    // The colour of codes 63 and 64, read once.
    bool read_color(int32_t code, uint8_t out[4]);

    // The text (code 1; -1/null when refused), its length (code 4), and the
    // text as wide characters (code 3) in a buffer that grows as needed.
    const char* text();
    int32_t text_length();
    const wchar_t* wide_text();
    bool set_text(const char* text);

    int32_t value65() const { return value65_; }
    int32_t value66() const { return value66_; }

private:
    bool cached(int32_t code) const;
    void mark(int32_t code);
    bool read(int32_t code, void* out, size_t n);
    bool write(int32_t code, const void* v, uint8_t apply);

    kestra_id geometry_;
    bool whole_;
    int32_t index_;
    uint64_t valid_[2] = {0, 0};  // one bit per code below 128
    unsigned char cache_[128][16] = {};
    char* text_ = nullptr;
    wchar_t* wide_ = nullptr;
    size_t wide_capacity_ = 0;
    int32_t value65_ = 0, value66_ = 0;
};
