// Registration, the instance's expressions, parameter changes and the editor.
#include <cstring>
#include <span>

#include "FeedInteractive.h"
#include "fontis_shared/ScenePool.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/wrappers.h"

namespace feed_interactive {

namespace {

// Reads the text pointer stored at the row's offset in the parameter block. A null pointer reads
// as an empty text, so parse always gets a string.
const char* textOf(const FeedInteractiveParams& p, Param id) {
    const char* text = nullptr;
    std::memcpy(&text, reinterpret_cast<const unsigned char*>(&p) + FeedInteractiveParams::row(id).offset, sizeof text);
    return text != nullptr ? text : "";
}

// Reads the 32-bit value at the row's offset; used for Bool, Radio and List rows alike.
std::int32_t intOf(const FeedInteractiveParams& p, Param id) {
    std::int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&p) + FeedInteractiveParams::row(id).offset, sizeof v);
    return v;
}

struct ClickRows {
    Param type, text;
};
// Indexed by Expression: entry i holds the mode and text rows of expression i. Example:
// clickMode(p, kLeftDown) reads the mouse-down mode.
constexpr ClickRows kClickRows[] = {{Param::clickActionTypeL, Param::clickActionL},
                                    {Param::clickActionTypeM, Param::clickActionM},
                                    {Param::clickActionTypeR, Param::clickActionR},
                                    {Param::mouseDownActionTypeL, Param::mouseDownActionL}};

// References are looked up from the root of the scene's pool.
void parseInto(InteractiveBlock* block, int expression, const char* text) {
    SceneExpression& e = block->state.expression(expression);
    // The expression is bound to the pool of its own scene before its text is parsed.
    e.setHostField(fontis::scenePool(e.getSceneId()), nullptr);
    e.parse(text);
}

}  // namespace

std::int32_t clickMode(const FeedInteractiveParams& p, int expression) { return intOf(p, kClickRows[expression].type); }
bool keyFlag(const FeedInteractiveParams& p, int k, KeyField f) { return intOf(p, keyRow(k, f)) != 0; }
std::int32_t keyChoice(const FeedInteractiveParams& p, int k) { return intOf(p, keyRow(k, kKey)); }

// Registers the ten fixed rows, then each key action's six rows, with an evSetPersistent(1) call
// before each group. Finally it registers the size of the whole block, parameters plus state.
void registerPlugin() {
    kestra::frame::registerPluginIdentity(kIdentity);
    const std::span<const kestra::frame::ParamRow> rows = FeedInteractiveParams::rows();
    kestra::frame::registerParameters(rows.first(kFirstKeyRow));
    for (int k = 0; k < kKeyActions; ++k) {
        evSetPersistent(1);
        kestra::frame::registerParameters(
            rows.subspan(static_cast<std::size_t>(kFirstKeyRow + kKeyRowCount * k), kKeyRowCount));
    }
    evRegisterTotalSize32(sizeof(InteractiveBlock));
}

void startInstance(InteractiveBlock* block) {
    fontis::ensureScenePoolFunction();
    InstanceState& s = block->state;
    // A repeated start does nothing. Without this check the expressions would be constructed again
    // over live ones.
    if (s.built) return;
    SCENE scene;
    scene.get_local_scene();
    s.countdown = -1;
    s.pendingButton = 0;
    s.clickInstances = 0;
    s.manipulationInstances = 0;
    // All 54 expressions are built in place with the local scene's id, so cleanupInstance must
    // destroy them explicitly.
    for (int i = 0; i < kExpressionCount; ++i) new (s.expressions[i]) SceneExpression(static_cast<int>(scene.id()));
    s.built = true;
    // Counted so that the last cleanup can reset the shared state.
    ++process().instances;
    parseAll(block);
}

void parseAll(InteractiveBlock* block) {
    if (!block->state.built) return;
    const FeedInteractiveParams& p = block->params;
    for (int i = 0; i < kFirstKeyAction; ++i)
        if (intOf(p, kClickRows[i].type) != kNever) parseInto(block, i, textOf(p, kClickRows[i].text));
    for (int k = 0; k < kKeyActions; ++k)
        if (keyFlag(p, k, kIsActive)) parseInto(block, kFirstKeyAction + k, textOf(p, keyRow(k, kAction)));
}

void cleanupInstance(InteractiveBlock* block) {
    InstanceState& s = block->state;
    if (!s.built) return;
    // Explicit destructor calls match the placement new. Clearing built makes a second cleanup do
    // nothing.
    for (int i = 0; i < kExpressionCount; ++i) s.expression(i).~SceneExpression();
    s.built = false;
    // The module's picking and debounce state goes with its last instance.
    if (--process().instances <= 0) process() = ProcessState{};
}

void parameterChanged(InteractiveBlock* block, std::int32_t number) {
    if (!block->state.built) return;
    // Maps the host's 1-based number to a row Id.
    const Param id = FeedInteractiveParams::idOfNumber(number);
    const FeedInteractiveParams& p = block->params;
    for (int i = 0; i < kFirstKeyAction; ++i)
        if (id == kClickRows[i].text) return parseInto(block, i, textOf(p, id));
    // The cursor style is chosen but shown nowhere: the output window keeps its own.
    const int row = static_cast<int>(id);
    // Example: row 33 belongs to key action (33 - 10) / 6 = 3, and its field is (33 - 10) % 6 = 5,
    // which is kAction. So expression 4 + 3 = 7 is reparsed.
    if (row >= kFirstKeyRow && row < static_cast<int>(Param::Count) && (row - kFirstKeyRow) % kKeyRowCount == kAction) {
        const int k = (row - kFirstKeyRow) / kKeyRowCount;
        parseInto(block, kFirstKeyAction + k, textOf(p, id));
    }
}

void guiStatus(InteractiveBlock* block) {
    const FeedInteractiveParams& p = block->params;
    // A click text is shown while its mode is Always or Clear Area Only.
    for (const ClickRows& c : kClickRows)
        kestra::frame::showParameter(FeedInteractiveParams::row(c.text), intOf(p, c.type) < kNever);
    kestra::frame::showParameter(FeedInteractiveParams::row(Param::cursorStyle), p.changeCursor != 0);
    // A key action's five rows after its Active switch are shown only while the action is active.
    // The switch itself is not touched.
    for (int k = 0; k < kKeyActions; ++k)
        for (int f = kAlt; f <= kAction; ++f)
            kestra::frame::showParameter(FeedInteractiveParams::row(keyRow(k, static_cast<KeyField>(f))),
                                         keyFlag(p, k, kIsActive));
}

// Wired as execAction; it ignores every action.
void pressed(InteractiveBlock*, std::int32_t) {}

}  // namespace feed_interactive
