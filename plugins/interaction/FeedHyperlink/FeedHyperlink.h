/*
 * Each frame perFrame parses the expressions if needed, runs hoverStep to hit-test and fire Enter,
 * Leave and Over, then dropStep, any pending Release, dragStep for the one instance the shared
 * record names as dragging, and last the events onMouse queued under Delay Click. Without Delay
 * Click onMouse hands each event to processEvent at once, which runs Press and starts or ends
 * drags. Instances coordinate through the DragShared record: the nearest pressing instance claims
 * the drag, and endDrag stamps the drop frame and point that other instances' dropStep matches.
 */
#pragma once
// FeedHyperlink: makes its container (or each direct child) behave like a
// link. Every frame it projects the container's bounding box to the screen to
// find whether the mouse is over it, runs press, release, enter, leave, over,
// drag and drop expressions, drags the container (position, rotation, scale
// within limits) and publishes the mouse and the drag-and-drop state.

#include <array>
#include <cstdint>

#include "FeedHyperlinkParams.h"
#include "fontis_shared/Geometry.h"
#include "fontis_shared/PluginAction.h"
#include "kestra/frame/EntryPoints.h"
#include "kestra/frame/TypedHandler.h"

// The three input bases supply onMouse, onKey and onTouchHit; the parameters come through
// TypedHandler as FeedHyperlinkParams.
class FeedHyperlink : public kestra::frame::TypedHandler<FeedHyperlink, feedhyperlink::FeedHyperlinkParams>,
                      public kestra::frame::MouseInput,
                      public kestra::frame::KeyboardInput,
                      public kestra::frame::TouchHitInput {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedHyperlink", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    using Params = feedhyperlink::FeedHyperlinkParams;
    // Each entry pairs a parameter with a condition on the current values; nested options need
    // every switch above them, e.g. Min X Position needs Drag For Position and Limit X Position
    // both non-zero, and Dropped Container needs, among others, Drop Type above 2, i.e. one of the
    // two Other Cont entries.
    static constexpr ShowRule kShowRules[] = {
        {Id::posButton, [](const Params& p) { return p.dragPosition != 0; }},
        {Id::useDropZBufferValue, [](const Params& p) { return p.dragPosition != 0; }},
        {Id::limitXPos, [](const Params& p) { return p.dragPosition != 0; }},
        {Id::xMinDragPos, [](const Params& p) { return p.dragPosition != 0 && p.limitXPos != 0; }},
        {Id::xMaxDragPos, [](const Params& p) { return p.dragPosition != 0 && p.limitXPos != 0; }},
        {Id::limitYPos, [](const Params& p) { return p.dragPosition != 0; }},
        {Id::yMinDragPos, [](const Params& p) { return p.dragPosition != 0 && p.limitYPos != 0; }},
        {Id::yMaxDragPos, [](const Params& p) { return p.dragPosition != 0 && p.limitYPos != 0; }},
        {Id::limitZPos, [](const Params& p) { return p.dragPosition != 0; }},
        {Id::zMinDragPos, [](const Params& p) { return p.dragPosition != 0 && p.limitZPos != 0; }},
        {Id::zMaxDragPos, [](const Params& p) { return p.dragPosition != 0 && p.limitZPos != 0; }},
        {Id::rotButton, [](const Params& p) { return p.dragRotation != 0; }},
        {Id::limitXRot, [](const Params& p) { return p.dragRotation != 0; }},
        {Id::xMinDragRot, [](const Params& p) { return p.dragRotation != 0 && p.limitXRot != 0; }},
        {Id::xMaxDragRot, [](const Params& p) { return p.dragRotation != 0 && p.limitXRot != 0; }},
        {Id::limitYRot, [](const Params& p) { return p.dragRotation != 0; }},
        {Id::yMinDragRot, [](const Params& p) { return p.dragRotation != 0 && p.limitYRot != 0; }},
        {Id::yMaxDragRot, [](const Params& p) { return p.dragRotation != 0 && p.limitYRot != 0; }},
        {Id::limitZRot, [](const Params& p) { return p.dragRotation != 0; }},
        {Id::zMinDragRot, [](const Params& p) { return p.dragRotation != 0 && p.limitZRot != 0; }},
        {Id::zMaxDragRot, [](const Params& p) { return p.dragRotation != 0 && p.limitZRot != 0; }},
        {Id::rotationSensitivity, [](const Params& p) { return p.dragRotation != 0; }},
        {Id::sclButton, [](const Params& p) { return p.dragScale != 0; }},
        {Id::limitXScale, [](const Params& p) { return p.dragScale != 0; }},
        {Id::xMinDragScale, [](const Params& p) { return p.dragScale != 0 && p.limitXScale != 0; }},
        {Id::xMaxDragScale, [](const Params& p) { return p.dragScale != 0 && p.limitXScale != 0; }},
        {Id::scaleSensitivity, [](const Params& p) { return p.dragScale != 0; }},
        {Id::useOtherContainersBoundingBox, [](const Params& p) { return p.searchChildren == 0; }},
        {Id::otherContainer,
         [](const Params& p) { return p.searchChildren == 0 && p.useOtherContainersBoundingBox == 1; }},
        {Id::dropType, [](const Params& p) { return p.dragPosition != 0 && p.searchChildren == 0; }},
        {Id::droppedOtherContainer,
         [](const Params& p) { return p.dragPosition != 0 && p.searchChildren == 0 && p.dropType > 2; }},
        {Id::cameraNumber, [](const Params& p) { return p.useViewports != 0; }}};

    // The expressions, in the order of their parameters.
    enum Action { kPress, kRelease, kEnter, kLeave, kMove, kOver, kDrag, kDrop, kActionCount };
    // The numeric value is published as MOUSE_DRAG when a drag is claimed, so position, rotation
    // and scale read as 1, 2 and 3.
    enum DragMode { kNoDrag, kPositionDrag, kRotationDrag, kScaleDrag };

    FeedHyperlink();
    ~FeedHyperlink() override;

    const char* getPluginVersion() override { return "2"; }
    unsigned int getPluginFlags() override { return 1; }
    void onLoad() override;
    void onFunctionInit() override;
    void onDataChange(const char* name, const char* value) override;
    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply) override;
    void perFrame() override;
    void onMouse(kestra::frame::MouseEvent& event) override;
    void onKey(kestra::frame::KeyEvent& event) override;
    void onTouchHit() override;
    char* parseMacro(const char* name) override;

protected:
    void onParam(Id id) override;
    void onButton(Id id) override;

private:
    // A mouse event as onMouse saw it, with y already flipped by mouseFromTop, kept so Delay Click
    // can replay it at the end of perFrame.
    struct QueuedEvent {
        std::int32_t window, kind, pressed, button, x, y, time;
    };
    // Window-space projections that pick fills only when a drag mode is on; nearest is the window
    // depth compared between instances to decide which one drags.
    struct DepthValues {
        double nearest = 0;
        fontis::geometry::Vector3 boxCentre, transformCentre;
    };

    void run(Action action);
    void parseAll();
    void publish(const char* name, const char* text);
    void mouseFromTop(std::int32_t window, std::int32_t& x, std::int32_t& y);
    void cameraMatrix(double out[16]);
    bool pick(kestra_id container, const double camera[16], DepthValues& depth);
    void hoverStep();
    void processEvent(const QueuedEvent& e);
    void dropStep();
    void dragStep();
    void dragPosition(bool first, int dx);
    void dragRotation(int dx, int dy);
    void dragScale(int dx, int dy);
    void endDrag();

    // Holds up to five delayed events between frames; onMouse drops any further one with a Missing
    // Event message.
    std::array<QueuedEvent, 5> m_queue{};
    int m_queued = 0;
    std::array<fontis::PluginAction, kActionCount> m_actions;
    // m_over is the result of the last hover step; m_pressedHere marks that Press ran here, and
    // only then does the pick-button release queue a Release.
    bool m_over = false, m_pressedHere = false;
    // m_hovered is the container drags act on; m_leftContainer holds the previously hit child
    // until hoverStep runs its Leave.
    kestra_id m_overContainer = KESTRA_NO_ID, m_leftContainer = KESTRA_NO_ID, m_hovered = KESTRA_NO_ID;
    std::int32_t m_overIndex = -1;
    DragMode m_dragMode = kNoDrag;
    // Read when a drag starts; each frame's position, rotation or scale is rebuilt from these and
    // the total mouse offset.
    fontis::geometry::Vector3 m_startPosition, m_startRotation, m_startScaling;
    // Saved at drag start for position and rotation drags; scale drags leave them as they were.
    double m_model[16] = {}, m_camera[16] = {};
    std::int32_t m_width = 0, m_height = 0, m_mouseX = 0, m_mouseY = 0;
    // m_dragStarting makes the next dragStep its first; m_shiftAtStart, copied from the shared
    // shift flag, switches position drags to depth and rotation drags to a fixed axis.
    bool m_dragStarting = false, m_shiftAtStart = false;
    DepthValues m_depth;
    fontis::geometry::Vector3 m_firstPoint, m_lastWindowPoint;
    float m_dragDepth = 0.5f;
    std::int32_t m_dragStartX = 0, m_dragStartY = 0;
    // m_dropRunning keeps run(kDrop) from starting again while it runs; m_dropped makes dropStep
    // clear DROPPED_CONT afterwards; m_releasePending defers Release to the next perFrame.
    bool m_dropRunning = false, m_dropped = false, m_releasePending = false;
    // Remembered so each drop frame is handled once and MX, MY and MOUSE_CLICK are published at
    // most once per retrace value.
    std::int64_t m_lastDropFrame = 0, m_lastRetrace = -1, m_lastClickRetrace = -1;
    bool m_parsed = false, m_fieldNameSent = false;
};
