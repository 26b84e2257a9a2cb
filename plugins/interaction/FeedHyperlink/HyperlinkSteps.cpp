// FeedHyperlink's per-frame work: the hover step with exact picking, the
// mouse events (at once or queued), the drop, and the drags.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ExactPick.h"
#include "FeedHyperlink.h"
#include "HyperlinkShared.h"
#include "kestra/host_api.h"

using feedhyperlink::shared;
using fontis::geometry::Matrix4;
using fontis::geometry::Vector3;

namespace {

// True only when the container is valid and it and every ancestor reached by level_up_2 are
// active; the climb ends when level_up_2 returns 0 or yields no id.
bool activeUpwards(kestra_id container) {
    if (container == KESTRA_NO_ID || _api__object_valid(container) == 0) return false;
    kestra_id c = container;
    while (true) {
        if (_api__container_get_active(c) == 0) return false;
        if (_api__container_level_up_2(&c) == 0 || c == KESTRA_NO_ID) return true;
    }
}

// Presets the matrix to identity before the host fills it, then widens the floats to the double
// form the projection helpers take.
void worldMatrix(kestra_id container, double out[16]) {
    float m[16];
    Matrix4 identity;
    std::copy(identity.m, identity.m + 16, m);
    _api__container_get_transformation_matrix(container, m);
    for (int i = 0; i < 16; ++i) out[i] = m[i];
}

// part looks up the container's sub-object (position, rotation, scaling or centre) and get reads
// its three floats; if the lookup returns 0 a default-constructed Vector3 comes back.
Vector3 readPart(int32_t (*part)(kestra_id, kestra_id*), int32_t (*get)(kestra_id, float*, float*, float*),
                 kestra_id container) {
    kestra_id t = KESTRA_NO_ID;
    Vector3 v;
    if (part(container, &t) != 0) get(t, &v.x, &v.y, &v.z);
    return v;
}

// If the lookup returns 0 nothing is written.
void writePart(int32_t (*part)(kestra_id, kestra_id*), int32_t (*set)(kestra_id, float, float, float),
               kestra_id container, Vector3 v) {
    kestra_id t = KESTRA_NO_ID;
    if (part(container, &t) != 0) set(t, v.x, v.y, v.z);
}

// Because the maximum is applied before the minimum, a minimum above the maximum wins: v=5,
// min=10, max=0 gives 0, then 10.
float clampLimit(float v, bool on, float min, float max) {
    if (!on) return v;
    if (v > max) v = max;  // the maximum first
    if (v < min) v = min;
    return v;
}

}  // namespace

// Also refreshes m_width and m_height, which pick and the unprojections use as the viewport; y
// becomes height minus the queried y, e.g. 100 in a 600-high window gives 500.
void FeedHyperlink::mouseFromTop(std::int32_t window, std::int32_t& x, std::int32_t& y) {
    _api__kestra_query_mouse_pos(window, &x, &y);
    _api__kestra_get_window_size(&m_width, &m_height);
    y = m_height - y;
}

// The camera's matrix (projection x view): the chosen viewport camera, or the
// scene's current one.
void FeedHyperlink::cameraMatrix(double out[16]) {
    const Params* p = params();
    const int number = p && p->useViewports != 0 ? p->cameraNumber : -1;
    float m[16];
    Matrix4 identity;
    std::copy(identity.m, identity.m + 16, m);
    _api__get_camera_matrix(_api__get_cameraid(number, "RENDERCAMERA", 91), m);
    for (int i = 0; i < 16; ++i) out[i] = m[i];
}

// Reports whether the mouse falls in the screen box of the container's bounding box, or of
// Container For Bounding Box when that is chosen.
bool FeedHyperlink::pick(kestra_id container, const double camera[16], DepthValues& depth) {
    const Params* p = params();
    if (!activeUpwards(container)) return false;
    kestra_id boxOwner = container;
    // The other container is written as '#' plus a number, e.g. "#42" gives 42; text without '#'
    // leaves it unset, so the pick fails.
    if (p->searchChildren == 0 && p->useOtherContainersBoundingBox == 1 && p->otherContainer &&
        p->otherContainer[0] != '\0') {
        kestra_id other = KESTRA_NO_ID;
        const char* text = p->otherContainer;
        if (text[0] == '#') other = static_cast<kestra_id>(std::atoi(text + 1));
        if (other == KESTRA_NO_ID || _api__object_valid(other) == 0) return false;
        boxOwner = other;
    }
    kestra_vertex min{}, max{};
    // No bounding box, or a box that cannot be projected, counts as no hit.
    if (_api__container_get_bounding_box(boxOwner, &min, &max) == 0) return false;
    double model[16];
    worldMatrix(boxOwner, model);
    const int viewport[4] = {0, 0, m_width, m_height};
    feedhyperlink::ProjectedBox box;
    if (!feedhyperlink::projectBox({min.x, min.y, min.z}, {max.x, max.y, max.z}, model, camera, viewport, box))
        return false;
    if (p->dragPosition || p->dragRotation || p->dragScale) {
        double own[16];
        worldMatrix(container, own);
        kestra_vertex omin{}, omax{};
        // The transform centre is always the container's own, projected with its own world matrix,
        // as is its box centre.
        _api__container_get_bounding_box(container, &omin, &omax);
        const Vector3 centre{(omin.x + omax.x) / 2, (omin.y + omax.y) / 2, (omin.z + omax.z) / 2};
        const Vector3 pivot = readPart(_api__container_get_center, _api__get_center, container);
        double wx, wy, wz;
        fontis::geometry::gluStyleProject(centre.x, centre.y, centre.z, own, camera, viewport, wx, wy, wz);
        depth.boxCentre = {float(wx), float(wy), float(wz)};
        depth.nearest = wz;
        fontis::geometry::gluStyleProject(pivot.x, pivot.y, pivot.z, own, camera, viewport, wx, wy, wz);
        depth.transformCentre = {float(wx), float(wy), float(wz)};
        // With another container's box, the depth compared between instances comes from that box's
        // centre instead, so drag priority follows the box the mouse hit.
        if (boxOwner != container) {
            const Vector3 c2{(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
            fontis::geometry::gluStyleProject(c2.x, c2.y, c2.z, model, camera, viewport, wx, wy, wz);
            depth.nearest = wz;
        }
    }
    // m_mouseY is already flipped, so flipping it again gives back the queried y: 500 in a
    // 600-high window is 100.
    return feedhyperlink::hitsBox(box, m_mouseX, m_height - m_mouseY);
}

void FeedHyperlink::hoverStep() {
    const Params* p = params();
    if (p->forceRedraw == 1) _api__scene_redraw();
    mouseFromTop(shared().lastWindow, m_mouseX, m_mouseY);
    const kestra_id container = getCurrentContainer();
    if (container != KESTRA_NO_ID && _api__object_valid(container) != 0) {
        double camera[16];
        cameraMatrix(camera);
        bool hit = false;
        const kestra_id before = m_overContainer;
        if (p->searchChildren == 0) {
            DepthValues d;
            hit = pick(container, camera, d);
            if (hit) {
                m_depth = d;
                m_overContainer = m_hovered = container;
            }
        } else {
            // Reset before the children are tried; only a hit child overwrites m_depth.
            m_depth.nearest = feedhyperlink::kFarthest;
            kestra_id child = _api__container_get_sub_container_by_index(container, 0);
            // While this instance drags, only the dragged child counts as a hit, so the hovered
            // child cannot change under a drag and m_depth keeps following it.
            const bool draggingHere = shared().dragging == this;
            for (int index = 0; child != KESTRA_NO_ID && _api__object_valid(child) != 0; ++index) {
                DepthValues d;
                const bool childHit = pick(child, camera, d);
                if (draggingHere) {
                    if (child == m_hovered) hit = true, m_depth = d;
                } else if (childHit) {
                    hit = true;
                    m_depth = d;
                    m_overContainer = m_hovered = child;
                    m_overIndex = index;
                }
                if (_api__container_next(&child) == 0) break;
            }
        }
        if (hit) {
            // A change of hit container while still over is remembered so the old one gets a Leave
            // below.
            if (before != m_overContainer && before != KESTRA_NO_ID) m_leftContainer = before;
            if (!m_over) {
                run(kEnter);
            } else if (m_leftContainer != KESTRA_NO_ID) {
                const kestra_id now = m_overContainer;
                const std::int32_t nowIndex = m_overIndex;
                m_overContainer = m_leftContainer;
                m_overIndex = _api__container_get_local_index(m_leftContainer);
                run(kLeave);
                m_overContainer = now;
                m_overIndex = nowIndex;
                m_leftContainer = KESTRA_NO_ID;
                run(kEnter);
            }
            // Over runs on every frame with a hit, after any Enter.
            run(kOver);
        } else if (m_over) {
            run(kLeave);
        }
        m_over = hit;
    }

    auto& s = shared();
    // resetPending starts true in the shared record, so the first hover step of any instance
    // publishes the initial drag and drop values and clears the flag.
    if (s.resetPending) {
        s.resetPending = false;
        publish("MOUSE_DRAG", "0");
        publish("MOUSE_CLICK", "0");
        publish("DRAGGED_CONT", "#-1");
        publish("DROPPED_CONT", "#-1");
        publish("DROP_TYPE", "-1");
    }
    const std::int64_t retrace = _api__kestra_get_retrace_counter();
    // MX, MY and MXY are published once per retrace value; MY and MXY use the unflipped y.
    if (retrace != m_lastRetrace) {
        m_lastRetrace = retrace;
        char text[64];
        std::snprintf(text, sizeof text, "%d", int(m_mouseX));
        publish("MX", text);
        std::snprintf(text, sizeof text, "%d", int(m_height - m_mouseY));
        publish("MY", text);
        std::snprintf(text, sizeof text, "%d %d", int(m_mouseX), int(m_height - m_mouseY));
        publish("MXY", text);
    }
}

// Rewrites the event's coordinates to the flipped position and clears handled before any check, so
// both happen even when the event is then ignored.
void FeedHyperlink::onMouse(kestra::frame::MouseEvent& e) {
    std::int32_t x = 0, y = 0;
    mouseFromTop(e.window, x, y);
    e.x = x;
    e.y = y;
    e.handled = false;
    if (_api__kestra_get_is_on_air() == 0 || params() == nullptr) return;
    const kestra_id container = getCurrentContainer();
    if (container == KESTRA_NO_ID || _api__container_get_active(container) == 0) return;
    const QueuedEvent event{e.window, e.kind, e.pressed, e.button, x, y, e.time};
    // With Delay Click the event waits for the end of the next perFrame, after hoverStep has
    // updated m_over; otherwise it is handled now and any queued events are discarded.
    if (params()->delayClick != 0) {
        if (m_queued >= static_cast<int>(m_queue.size())) {
            std::printf("Missing Event\n");
            std::fflush(stdout);
            return;
        }
        m_queue[m_queued++] = event;
    } else {
        m_queued = 0;
        processEvent(event);
    }
}

// Releases the shared drag: lastDragging keeps this instance so its own dropStep skips the drop,
// nearestDragDepth returns to farthest so any instance's next press can win, and the drop frame
// and point stamped here are what other instances match.
void FeedHyperlink::endDrag() {
    auto& s = shared();
    const Params* p = params();
    m_dragMode = kNoDrag;
    s.lastDragging = s.dragging;
    s.dragging = nullptr;
    s.nearestDragDepth = feedhyperlink::kFarthest;
    char text[64];
    publish("MOUSE_DRAG", "0");
    // dropTarget was chosen on the drag's first frame and is -1 when Drop Type is None.
    std::snprintf(text, sizeof text, "#%d", int(s.dropTarget));
    publish("DROPPED_CONT", text);
    std::snprintf(text, sizeof text, "%d", int(p->dropType));
    publish("DROP_TYPE", text);
    s.dropFrame = _api__kestra_get_retrace_counter();
    std::int32_t x = 0, y = 0;
    mouseFromTop(s.lastWindow, x, y);
    s.dropX = x;
    s.dropY = y;
    publish("DRAGGED_CONT", "#-1");
}

void FeedHyperlink::processEvent(const QueuedEvent& e) {
    auto& s = shared();
    const Params* p = params();
    s.lastWindow = e.window;
    // An inactive container or ancestor clears m_over and drops the event, though the window was
    // already recorded.
    if (!activeUpwards(getCurrentContainer())) {
        m_over = false;
        return;
    }
    if (e.kind != 1) return;
    const std::int64_t retrace = _api__kestra_get_retrace_counter();
    // MOUSE_CLICK gets the button number on press and 0 on release, once per retrace per instance.
    if (retrace != m_lastClickRetrace) {
        m_lastClickRetrace = retrace;
        char text[32];
        std::snprintf(text, sizeof text, "%d", e.pressed ? int(e.button) : 0);
        publish("MOUSE_CLICK", text);
    }
    if (e.pressed == 0) {
        // A release ends the drag only in the instance the shared record names; others just clear
        // their mode.
        if (m_dragMode != kNoDrag && s.dragging == this) endDrag();
        m_dragMode = kNoDrag;
    } else if (m_over && m_dragMode == kNoDrag && m_hovered != KESTRA_NO_ID) {
        // Takes the start values; scale drags do not need the matrices.
        const auto start = [&](DragMode mode) {
            m_dragMode = mode;
            m_startPosition = readPart(_api__container_get_position, _api__get_position, m_hovered);
            m_startRotation = readPart(_api__container_get_rotation, _api__get_rotation, m_hovered);
            m_startScaling = readPart(_api__container_get_scaling, _api__get_scaling, m_hovered);
            if (mode != kScaleDrag) {
                worldMatrix(m_hovered, m_model);
                cameraMatrix(m_camera);
            }
            m_shiftAtStart = s.shiftHeld;
            m_dragStarting = true;
        };
        // Radio index plus one is the button number. If two modes share a button each matching
        // start runs and the later one stands, so scale beats rotation, which beats position.
        if (e.button == p->posButton + 1 && p->dragPosition) start(kPositionDrag);
        if (e.button == p->rotButton + 1 && p->dragRotation) start(kRotationDrag);
        if (e.button == p->sclButton + 1 && p->dragScale) start(kScaleDrag);
        // The comparison is strict, so at equal depth the instance processed first keeps the drag;
        // since nearestDragDepth is only reset in endDrag, a nearer instance processed later takes
        // the shared drag over, and the earlier one then fails dragStep's dragging == this check.
        if (m_dragMode != kNoDrag) {
            // Of several instances under the mouse, the nearest drags.
            if (m_depth.nearest < s.nearestDragDepth) {
                s.dragging = this;
                s.lastDragging = nullptr;
                s.nearestDragDepth = float(m_depth.nearest);
                char text[16];
                std::snprintf(text, sizeof text, "%d", int(m_dragMode));
                publish("MOUSE_DRAG", text);
            } else {
                // A farther instance gives up its mode at once.
                m_dragMode = kNoDrag;
            }
        }
    }
    // Press runs only over the container; the matching release queues Release for the next
    // perFrame only if Press ran here, wherever the mouse is then.
    if (e.button == p->pickButton + 1) {
        if (e.pressed == 0) {
            if (m_pressedHere) {
                m_releasePending = true;
                m_pressedHere = false;
            }
        } else if (m_over) {
            run(kPress);
            m_pressedHere = true;
        }
    }
}

// Drop runs in an instance that is over the mouse, is neither the current nor the last dragger,
// and sees a new drop frame; the mouse must sit exactly on the drop point, so a move in between
// skips it.
void FeedHyperlink::dropStep() {
    auto& s = shared();
    if (m_over && s.dragging != this && s.lastDragging != this && s.dropFrame != 0 && s.dropFrame != m_lastDropFrame) {
        if (m_mouseX == s.dropX && m_mouseY == s.dropY && !m_dropRunning) {
            m_dropRunning = true;
            run(kDrop);
            m_dropRunning = false;
            m_dropped = true;
        }
        // Recorded even when the point did not match, so each drop is tried once per instance.
        m_lastDropFrame = s.dropFrame;
    } else if (m_dropped) {
        m_dropped = false;
        publish("DROPPED_CONT", "-1");
    }
}

// On the first frame only records the reference point; later frames move the position by how far
// the unprojected mouse point has moved from it.
void FeedHyperlink::dragPosition(bool first, int dx) {
    const Params* p = params();
    auto& s = shared();
    const Vector3 scaling = readPart(_api__container_get_scaling, _api__get_scaling, m_hovered);
    const Vector3 rotation = readPart(_api__container_get_rotation, _api__get_rotation, m_hovered);
    // Strips the container's current scaling and rotation from the matrix saved at drag start,
    // rotations undone in Z, Y, X order, before unprojecting.
    Matrix4 m = Matrix4::fromDoubles(m_model);
    // A zero scale has no inverse: that axis is left as it is.
    m.scale(scaling.x != 0 ? 1 / scaling.x : 0, scaling.y != 0 ? 1 / scaling.y : 0, scaling.z != 0 ? 1 / scaling.z : 0);
    m.rotateZ(-rotation.z);
    m.rotateY(-rotation.y);
    m.rotateX(-rotation.x);
    // The depth is the box centre's window depth, or with Use Drop Z Buffer Value the number after
    // the first blank in the renderer's DROPZ reply unless it is exactly 1.0; either is clamped
    // into 0.00001 to 0.99999.
    if (first) {
        float depth = float(m_depth.boxCentre.z);
        if (p->useDropZBufferValue) {
            char command[64];
            std::snprintf(command, sizeof command, "0 RENDERER DROPZ %d %d", int(m_mouseX), int(m_mouseY));
            const char* reply = nullptr;
            // While the command runs, pickingBusy makes every instance's perFrame return early.
            s.pickingBusy = true;
            const bool ok = _api__kestra_send_command(command, &reply) != 0;
            s.pickingBusy = false;
            if (ok && reply && std::strlen(reply) > 1) {
                if (const char* blank = std::strchr(reply, ' ')) {
                    const double z = std::atof(blank + 1);
                    if (z != 1.0) depth = float(z);
                }
            }
        }
        m_dragDepth = std::clamp(depth, 0.00001f, 0.99999f);
    }
    Vector3 window{float(m_mouseX), float(m_height - m_mouseY), m_dragDepth};
    // With shift held at the start, x and y stay at the last point and depth moves by dx, the
    // total offset from the start, applied again each frame: z=0.9 and dx=20 give 0.9 -
    // 20*0.005*0.1 = 0.89.
    if (m_shiftAtStart && !first) {
        window = m_lastWindowPoint;
        window.z = std::clamp(m_lastWindowPoint.z - dx * 0.005f * (1 - m_lastWindowPoint.z), 0.00001f, 0.99999f);
    }
    m_lastWindowPoint = window;
    double model[16];
    m.toDoubles(model);
    const int viewport[4] = {0, 0, m_width, m_height};
    double ox, oy, oz;
    // A failed unprojection leaves the position unchanged for this frame.
    if (!fontis::geometry::gluStyleUnProject(window.x, window.y, window.z, model, m_camera, viewport, ox, oy, oz))
        return;
    const Vector3 point{float(ox), float(oy), float(oz)};
    if (first) {
        m_firstPoint = point;
        return;
    }
    // The new position is the start position plus the displacement since the first point, each
    // axis clamped when its limit is on.
    Vector3 next = m_startPosition + (point - m_firstPoint);
    next.x = clampLimit(next.x, p->limitXPos, p->xMinDragPos, p->xMaxDragPos);
    next.y = clampLimit(next.y, p->limitYPos, p->yMinDragPos, p->yMaxDragPos);
    next.z = clampLimit(next.z, p->limitZPos, p->zMinDragPos, p->zMaxDragPos);
    writePart(_api__container_get_position, _api__set_position, m_hovered, next);
}

// dx and dy are total offsets from the drag start and each frame rebuilds from the start matrix
// and rotation, so rotation is not accumulated frame by frame; a zero offset does nothing.
void FeedHyperlink::dragRotation(int dx, int dy) {
    const Params* p = params();
    const float length = std::sqrt(float(dx * dx + dy * dy));
    if (length <= 0) return;
    // The angle is offset length times sensitivity over 100, or with shift the signed dx: dx=30,
    // dy=40, sensitivity 50 give length 50 and angle 25, with nx=0.6 and ny=0.8.
    const float angle = (m_shiftAtStart ? float(dx) : length) * p->rotationSensitivity / 100.0f;
    const float nx = dx / length, ny = dy / length;
    // The axis lies across the mouse's direction (the two components exchanged).
    Vector3 window{float(m_depth.transformCentre.x + ny), float(m_depth.transformCentre.y + nx),
                   float(m_depth.transformCentre.z)};
    // With shift the axis point is the pivot's own screen position at window depth 1.
    if (m_shiftAtStart) window = {m_depth.transformCentre.x, m_depth.transformCentre.y, 1};
    const int viewport[4] = {0, 0, m_width, m_height};
    double ox, oy, oz;
    if (!fontis::geometry::gluStyleUnProject(window.x, window.y, window.z, m_model, m_camera, viewport, ox, oy, oz))
        return;
    const Vector3 centre = readPart(_api__container_get_center, _api__get_center, m_hovered);
    // The unprojected point offset by the container's centre gives the rotation axis.
    const Vector3 axis = Vector3{float(ox), float(oy), float(oz)} + centre;
    Matrix4 r = Matrix4::fromDoubles(m_model);
    Vector3 euler;
    const Matrix4 start = r;
    start.eulerAngles(euler);
    // Removes the start matrix's column scaling and its Euler rotation, then applies the start
    // rotation values, before turning about the axis.
    const Vector3 lengths = start.columnLengths();
    r.scale(lengths.x != 0 ? 1 / lengths.x : 0, lengths.y != 0 ? 1 / lengths.y : 0, lengths.z != 0 ? 1 / lengths.z : 0);
    r.rotateZ(-euler.z);
    r.rotateY(-euler.y);
    r.rotateX(-euler.x);
    r.rotateX(m_startRotation.x);
    r.rotateY(m_startRotation.y);
    r.rotateZ(m_startRotation.z);
    r.rotateAxis(angle, axis);
    Vector3 next;
    if (!r.eulerAngles(next)) return;
    next.x = clampLimit(next.x, p->limitXRot, p->xMinDragRot, p->xMaxDragRot);
    next.y = clampLimit(next.y, p->limitYRot, p->yMinDragRot, p->yMaxDragRot);
    next.z = clampLimit(next.z, p->limitZRot, p->zMinDragRot, p->zMaxDragRot);
    writePart(_api__container_get_rotation, _api__set_rotation, m_hovered, next);
}

// Grows when dx exceeds dy and shrinks otherwise by 1 + |dx - dy| * sensitivity / 10000: dx=100,
// dy=0, sensitivity 50 give 1.5, so a start x of 2 becomes 3, or 2 when Max Scale is 2 and the
// limit is on.
void FeedHyperlink::dragScale(int dx, int dy) {
    const Params* p = params();
    if (dx == dy) return;
    const float factor = std::fabs(float(dx - dy)) * p->scaleSensitivity / 10000.0f + 1;
    const Vector3 start = m_startScaling;
    float x = dx > dy ? start.x * factor : start.x / factor;
    x = clampLimit(x, p->limitXScale, p->xMinDragScale, p->xMaxDragScale);
    // y and z keep their proportion to x; a zero start x has none to keep.
    if (start.x == 0) return;
    const float ratio = x / start.x;
    writePart(_api__container_get_scaling, _api__set_scaling, m_hovered, {x, start.y * ratio, start.z * ratio});
}

// Runs Drag every frame of this instance's drag, then applies the active mode.
void FeedHyperlink::dragStep() {
    auto& s = shared();
    const Params* p = params();
    run(kDrag);
    int dx = 0, dy = 0;
    const bool first = m_dragStarting;
    // The first frame publishes the dragged container, fixes the drop target and records the mouse
    // start; later frames measure dx and dy from that start.
    if (first) {
        m_dragStarting = false;
        char text[32];
        std::snprintf(text, sizeof text, "#%d", int(m_hovered));
        publish("DRAGGED_CONT", text);
        // For Drop Type 3 or 4 without Search Children, a Dropped Container written as '#' plus a
        // number is used, e.g. "#7" gives 7; otherwise the dragged container.
        if (p->dropType == 0)
            s.dropTarget = -1;
        else if (p->searchChildren == 0 && p->dropType > 2 && p->droppedOtherContainer &&
                 p->droppedOtherContainer[0] == '#')
            s.dropTarget = std::atoi(p->droppedOtherContainer + 1);
        else
            s.dropTarget = static_cast<std::int32_t>(m_hovered);
        m_dragStartX = m_mouseX;
        m_dragStartY = m_mouseY;
    } else {
        dx = m_mouseX - m_dragStartX;
        dy = m_mouseY - m_dragStartY;
    }
    if (m_dragMode == kPositionDrag && p->dragPosition) dragPosition(first, dx);
    // Rotation and scale need an offset, so they skip the first frame.
    if (m_dragMode == kRotationDrag && p->dragRotation && !first) dragRotation(dx, dy);
    if (m_dragMode == kScaleDrag && p->dragScale && !first) dragScale(dx, dy);
}

void FeedHyperlink::perFrame() {
    if (_api__kestra_get_is_on_air() == 0 || params() == nullptr) return;
    if (!m_parsed) parseAll();
    // Skipped entirely while some instance waits on the DROPZ command.
    if (shared().pickingBusy) return;
    mouseFromTop(shared().lastWindow, m_mouseX, m_mouseY);
    hoverStep();
    dropStep();
    if (m_releasePending) {
        m_releasePending = false;
        run(kRelease);
    }
    if (shared().dragging == this && m_dragMode != kNoDrag) dragStep();
    // Queued events are replayed last, after this frame's hover step; the count is taken and reset
    // first.
    const int queued = m_queued;
    m_queued = 0;
    for (int i = 0; i < queued; ++i) processEvent(m_queue[i]);
}
