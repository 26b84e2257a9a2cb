/*
 * Gives the container the plug-in acts on a child of the group parent, picked by position from the
 * field's leading integer plus Offset. In copy mode the container is emptied and receives a copy
 * of the child; otherwise its geometry is replaced by the child's. The group parent is resolved
 * from GroupParent at init and on every parameter change. The dispatcher can set it ('PRNT') or
 * the copy switch ('CONT'). Each change ends with a tree editor update.
 */
#include "FeedGeom.h"

#include <cstdio>
#include <cstdlib>

#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/LeadingNumber.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"

using feedgeom::FeedGeomParams;

namespace {

constexpr std::uint64_t kCopyCode = kestra::frame::code('C', 'O', 'N', 'T');
constexpr std::uint64_t kParentCode = kestra::frame::code('P', 'R', 'N', 'T');

// True when `container` is `ancestor` or lies below it.
bool isOrIsBelow(kestra_id container, kestra_id ancestor) {
    kestra_id at = container;
    // The depth limit of 10000 bounds the walk up the tree.
    for (int depth = 0; depth < 10000 && fontis::hostObjectValid(at); ++depth) {
        if (at == ancestor) return true;
        if (_api__container_level_up(&at) == 0) return false;
    }
    return false;
}

}  // namespace

// Any parameter change resolves GroupParent again, replacing a parent set by 'PRNT'.
void FeedGeom::onParam(Id) {
    const FeedGeomParams* p = params();
    m_groupParent = p != nullptr ? CONTAINER(p->GroupParent).id() : KESTRA_NO_ID;
}

void FeedGeom::onFunctionInit() {
    onParam(Id::GroupParent);
    refreshOnStart();
}

void FeedGeom::onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& /*reply*/) {
    FeedGeomParams* p = params();
    if (p == nullptr) return;
    if (code == kCopyCode) p->copyContainer = static_cast<std::int32_t>(data);
    if (code == kParentCode) m_groupParent = CONTAINER(static_cast<kestra_id>(data)).id();
}

void FeedGeom::onDataChange(const char* /*name*/, const char* value) {
    const FeedGeomParams* p = params();
    const kestra_id current = getCurrentContainer();
    if (p == nullptr || !fontis::hostObjectValid(current)) return;
    // Value "3" with Offset -1 gives n = 2, the third child; the sum is taken in long long so it
    // cannot overflow.
    const long long n = static_cast<long long>(fontis::leadingInt(value)) + p->offset;
    if (n < 0 || !fontis::hostObjectValid(m_groupParent)) return;
    kestra_id child = m_groupParent;
    // Moves to the group parent's first child; 0 means it has none.
    if (_api__container_level_down_2(&child) == 0) return;
    for (long long i = 0; i < n && fontis::hostObjectValid(child); ++i)
        if (_api__container_next(&child) == 0) return;
    if (!fontis::hostObjectValid(child)) return;
    const bool copy = p->copyContainer != 0;
    if (copy) {
        // Emptying the container would delete a child that lies inside it, and
        // a child that holds the container would be copied into itself.
        if (isOrIsBelow(child, current) || isOrIsBelow(current, child)) {
            std::printf("FeedGeom: the child to copy contains or lies inside the container, nothing copied\n");
            return;
        }
        _api__container_delete_under(current);
        _api__container_copy(child, current, 3);
    } else {
        kestra_id geometry = KESTRA_NO_ID;
        _api__container_get_geometry(child, &geometry);
        // The geometry is removed even when the child has none, leaving the container without
        // geometry.
        _api__container_delete_geometry(current);
        if (geometry != KESTRA_NO_ID) _api__container_set_geometry(current, geometry);
    }
    if (p->StartAnimation != 0) {
        kestra_id owner = current;
        // After a copy the director is looked up on the container's first child, otherwise on the
        // container itself.
        if (copy && _api__container_level_down(&owner) == 0) owner = KESTRA_NO_ID;
        kestra_id director = KESTRA_NO_ID;
        if (fontis::hostObjectValid(owner) && _api__container_get_director(owner, &director) != 0 &&
            fontis::hostObjectValid(director))
            _api__director_start_animation(director);
    }
    _api__gui_tree_editor_update();
}

KESTRA_HANDLER_PLUGIN(FeedGeom)
