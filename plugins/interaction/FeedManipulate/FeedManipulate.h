#pragma once
// FeedManipulate: moves, rotates and scales a container with the mouse while
// the host is on air (or, in virtual mode, writes the changes into the pool),
// and edits the text of its text geometry in place. Entry points of its own;
// no handler. The mouse, the pick, the drag and the editor are one per
// process, shared by all instances.

#include <cstdint>
#include <vector>

#include "Debounce.h"
#include "DragMath.h"
#include "FeedManipulateParams.h"
#include "TextEditor.h"

namespace feed_manipulate {

// Host ids are kept as the block keeps them, signed; -1 is none.
inline constexpr std::int32_t kNoObject = -1;

struct ProcessState {
    std::vector<ManipulateBlock*> instances;  // live instances in creation order
    std::int32_t pickCountdown = -1;          // -1 idle; 0: pick in the next frame
    std::int32_t target = -1;                 // the container being dragged
    std::int32_t edited = -1;                 // the container whose text is edited
    const ManipulateBlock* editor = nullptr;  // the instance that edits it
    std::int32_t pickX = -1, pickY = -1;      // y from the top edge
    float pickDepth = 0;
    bool moveHeld = false, rotateHeld = false, scaleHeld = false;
    bool mouseDown = false;
    bool polar = false;
    bool dragStart = false;
    // At the pick: the target's model matrix, the matrix of camera -1, and
    // its transformations.
    Matrix4 model, camera;
    Vector3 startPosition, startRotation, startScaling, startCenter;
    Vector3 firstDragPoint;  // a move's point on its first frame
    Vector3 windowPoint;     // a move's window point; a rotation's projected centre
    Debounce debounce;
    TextEditor text;
};
ProcessState& process();

// Entry points.
void registerPlugin();
void startInstance(ManipulateBlock* block);
void cleanupInstance(ManipulateBlock* block);
void parameterChanged(ManipulateBlock* block, std::int32_t number);
void guiStatus(ManipulateBlock* block);
void perFrame(ManipulateBlock* block);
void mouseEvent(ManipulateBlock* block, std::int32_t window, std::int32_t kind, std::int32_t pressed,
                std::int32_t button, std::int32_t* x, std::int32_t* y, std::int32_t time, std::uint8_t* handled);
void keyEvent(ManipulateBlock* block, std::int32_t window, std::int32_t pressed, std::int32_t key, std::int32_t extra,
              std::uint8_t* handled);
void dispatcherMessage(ManipulateBlock* block, std::uint64_t code, std::uint64_t data, std::uint64_t* reply);

// Steps shared by the files.
PLUGIN_PARAMETER& textBinding(ManipulateBlock* block);
// The scene's FeedInteractive / Fontis function, found or created; -1 when none.
std::int32_t interactionFunction(ManipulateBlock* block);
std::int32_t poolFunction(ManipulateBlock* block);
// The container a click on which drags this instance's container.
std::int32_t hotAreaOf(const ManipulateBlock* block);
void pick(ManipulateBlock* block);
void drag(ManipulateBlock* block, Operation operation);
struct Transformations {
    Vector3 position, rotation, scaling, center;
};
Transformations readTransformations(std::int32_t container);
void startEditing(ManipulateBlock* block);
void endEditing();
// The start-editing commands for the instance's container (cursor, edited
// object, editor and bounding-box display).
void sendEditingCommands(const ManipulateBlock* block);
bool keyDown(std::int32_t virtualKey);

}  // namespace feed_manipulate
