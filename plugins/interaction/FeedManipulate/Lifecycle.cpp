// Registration, creation and clean-up, the editor's show/hide and the
// dispatcher codes.
#include <algorithm>
#include <new>

#include "FeedManipulate.h"
#include "fontis_shared/SceneFunction.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/wrappers.h"

namespace feed_manipulate {

namespace {

// The four-character dispatcher codes. AREA asks for the hot area and CURS starts editing. AMAN is
// sent to FeedInteractive when an instance starts or moves to a new service, and RMAN when it is
// cleaned up.
constexpr std::uint64_t kArea = KESTRA_CODE('A', 'R', 'E', 'A');
constexpr std::uint64_t kCursor = KESTRA_CODE('C', 'U', 'R', 'S');
constexpr std::uint64_t kAnnounce = KESTRA_CODE('A', 'M', 'A', 'N');
constexpr std::uint64_t kWithdraw = KESTRA_CODE('R', 'M', 'A', 'N');

using Rule = kestra::frame::ShowRule<FeedManipulateParams>;
using P = FeedManipulateParams;

// The Z-move limits are shown only for a 3D move; choosing 2D hides them.
bool moveZ(const P& p) { return p.isMoveable != 0 && p.movement == k3D; }

// clang-format off
constexpr Rule kShowRules[] = {
    {Param::virtualPositionFieldName, [](const P& p) { return p.onlyVirtual != 0; }},
    {Param::virtualRotationFieldName, [](const P& p) { return p.onlyVirtual != 0; }},
    {Param::virtualScaleFieldName, [](const P& p) { return p.onlyVirtual != 0; }},
    {Param::singleButtonMode, [](const P& p) { return p.singleButton != 0; }},
    {Param::hotArea, [](const P& p) { return p.otherContainerIsHotArea != 0; }},
    {Param::movement, [](const P& p) { return p.isMoveable != 0; }},
    {Param::limitMoveX, [](const P& p) { return p.isMoveable != 0; }},
    {Param::moveMinX, [](const P& p) { return p.isMoveable != 0 && p.limitMoveX != 0; }},
    {Param::moveMaxX, [](const P& p) { return p.isMoveable != 0 && p.limitMoveX != 0; }},
    {Param::limitMoveY, [](const P& p) { return p.isMoveable != 0; }},
    {Param::moveMinY, [](const P& p) { return p.isMoveable != 0 && p.limitMoveY != 0; }},
    {Param::moveMaxY, [](const P& p) { return p.isMoveable != 0 && p.limitMoveY != 0; }},
    {Param::limitMoveZ, [](const P& p) { return moveZ(p); }},
    {Param::moveMinZ, [](const P& p) { return moveZ(p) && p.limitMoveZ != 0; }},
    {Param::moveMaxZ, [](const P& p) { return moveZ(p) && p.limitMoveZ != 0; }},
    {Param::limitRotateX, [](const P& p) { return p.isRotationable != 0; }},
    {Param::rotMinX, [](const P& p) { return p.isRotationable != 0 && p.limitRotateX != 0; }},
    {Param::rotMaxX, [](const P& p) { return p.isRotationable != 0 && p.limitRotateX != 0; }},
    {Param::limitRotateY, [](const P& p) { return p.isRotationable != 0; }},
    {Param::rotMinY, [](const P& p) { return p.isRotationable != 0 && p.limitRotateY != 0; }},
    {Param::rotMaxY, [](const P& p) { return p.isRotationable != 0 && p.limitRotateY != 0; }},
    {Param::limitRotateZ, [](const P& p) { return p.isRotationable != 0; }},
    {Param::rotMinZ, [](const P& p) { return p.isRotationable != 0 && p.limitRotateZ != 0; }},
    {Param::rotMaxZ, [](const P& p) { return p.isRotationable != 0 && p.limitRotateZ != 0; }},
    {Param::rotationSensitivity, [](const P& p) { return p.isRotationable != 0; }},
    {Param::limitScale, [](const P& p) { return p.isScaleable != 0; }},
    {Param::minScale, [](const P& p) { return p.isScaleable != 0 && p.limitScale != 0; }},
    {Param::maxScale, [](const P& p) { return p.isScaleable != 0 && p.limitScale != 0; }},
    {Param::scaleSensitivity, [](const P& p) { return p.isScaleable != 0; }},
    {Param::showBBox, [](const P& p) { return p.writeable != 0; }},
};
// clang-format on

// The cached scene function of that plug-in while it lives, else the one
// found or created in the calling instance's scene; -1 when there is none.
std::int32_t sceneFunction(std::int32_t& cached, const char* plugin) {
    // The cache is reused only when it is neither -1 nor 0 and the host still reports it valid.
    // Otherwise the lookup runs again and overwrites the cache, even with -1.
    if (cached != kNoObject && cached != 0 && _api__object_valid(cached) != 0) return cached;
    cached = static_cast<std::int32_t>(fontis::sceneFunction(plugin));
    return cached;
}

// Does nothing when the instance has no live FeedInteractive function; the reply is ignored.
void announce(ManipulateBlock* block, std::uint64_t code) {
    const std::int32_t fi = block->interactive;
    if (fi == kNoObject || _api__object_valid(fi) == 0) return;
    std::uint64_t reply = 0;
    _api__function_dispatcher(fi, code, 0, &reply);
}

}  // namespace

// A function-local static: one state per process, created on first use and shared by every
// instance.
ProcessState& process() {
    static ProcessState state;
    return state;
}

// std::launder is needed because startInstance placement-constructs the parameter inside the byte
// array. The reference is valid only between startInstance and cleanupInstance.
PLUGIN_PARAMETER& textBinding(ManipulateBlock* block) {
    return *std::launder(reinterpret_cast<PLUGIN_PARAMETER*>(block->textBinding));
}

std::int32_t interactionFunction(ManipulateBlock* block) {
    const std::int32_t before = block->interactive;
    const std::int32_t now = sceneFunction(block->interactive, "FeedInteractive");
    // The service an instance started with was deleted and this one took its
    // place: every instance that announced itself to the old one does so to
    // the new one, which starts counting from nothing.
    if (now == kNoObject || now == before) return now;
    for (ManipulateBlock* b : process().instances) {
        // Rebinds this block and every instance that still points at the old id. Example: A and B
        // both hold 7, 7 is deleted and A finds 9: both switch to 9 and announce. When before is
        // -1, only this block qualifies.
        if (b != block && (before == kNoObject || b->interactive != before)) continue;
        b->interactive = now;
        announce(b, kAnnounce);
    }
    return now;
}

// Found or created like the FeedInteractive function, but a change of id causes no announcement.
std::int32_t poolFunction(ManipulateBlock* block) { return sceneFunction(block->pool, "Fontis"); }

std::int32_t hotAreaOf(const ManipulateBlock* block) {
    if (block->params.otherContainerIsHotArea == 0) return block->ownContainer;
    // A null hot-area name is looked up as an empty name; a container that cannot be found yields
    // -1.
    const CONTAINER area(block->params.hotArea != nullptr ? block->params.hotArea : "");
    return area.valid() ? static_cast<std::int32_t>(area.id()) : kNoObject;
}

void registerPlugin() {
    kestra::frame::registerPluginIdentity(kIdentity);
    kestra::frame::registerParameters(FeedManipulateParams::rows());
    // The host allocates the 304-byte ManipulateBlock for each instance from this size.
    evRegisterTotalSize32(sizeof(ManipulateBlock));
}

void startInstance(ManipulateBlock* block) {
    // The binding must exist before anything calls textBinding; it is bound to "Text" "text" last.
    new (block->textBinding) PLUGIN_PARAMETER();
    ProcessState& s = process();
    // Clearing the countdown cancels any pick another instance had pending.
    s.pickCountdown = -1;
    block->interactive = kNoObject;
    block->pool = kNoObject;
    interactionFunction(block);
    poolFunction(block);
    block->ownContainer = _api__get_local_container();
    s.instances.push_back(block);
    announce(block, kAnnounce);
    textBinding(block).set_plugin_parameter("Text", "text");
}

void cleanupInstance(ManipulateBlock* block) {
    ProcessState& s = process();
    auto& list = s.instances;
    // A block that is unknown or already cleaned up returns here, so its binding is never
    // destroyed twice.
    if (std::find(list.begin(), list.end(), block) == list.end()) return;
    textBinding(block).~PLUGIN_PARAMETER();
    list.erase(std::remove(list.begin(), list.end(), block), list.end());
    announce(block, kWithdraw);
    // Only this instance's own edit ends with it; another instance's goes on.
    if (s.editor == block) endEditing();
    // The mouse, pick and editor state goes with the last instance.
    if (list.empty()) s = ProcessState{};
}

// Parameter changes need no work; guiStatus re-evaluates visibility.
void parameterChanged(ManipulateBlock*, std::int32_t) {}

void guiStatus(ManipulateBlock* block) {
    // Shows or hides each listed parameter by its rule against the current values.
    kestra::frame::applyShowRules(std::span<const Rule>(kShowRules), block->params);
}

void dispatcherMessage(ManipulateBlock* block, std::uint64_t code, std::uint64_t, std::uint64_t* reply) {
    if (code == kArea) {
        // The id is sign-extended, so -1 arrives as all 64 bits set. Other codes leave the reply
        // untouched.
        if (reply) *reply = static_cast<std::uint64_t>(static_cast<std::int64_t>(hotAreaOf(block)));
    } else if (code == kCursor) {
        // Starting an edit asks only that this instance be writeable with a readable text;
        // startEditing checks both.
        startEditing(block);
    }
}

}  // namespace feed_manipulate
