#pragma once
// FeedManipulate's parameters in registration order and its instance memory:
// the 38 parameters, then the text binding, the virtual values, the handles
// of the scene's FeedInteractive and Fontis functions and the own container,
// 304 bytes in all. The host numbers the parameters from 1 in this order;
// the plug-in's own list counts from 0 (Id), and a host number is translated
// through this one table (idOfNumber).

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "kestra/frame/ParameterTable.h"
#include "kestra/frame/PluginIdentity.h"
#include "kestra/wrappers/plugin_parameter.h"

namespace feed_manipulate {

inline constexpr kestra::frame::PluginIdentity kIdentity{"FeedManipulate", kestra::frame::kDataFolder,
                                                         kestra::frame::PluginType::ContainerFunction};

inline constexpr const char* kOperations[] = {"Move", "Rotate", "Scale", nullptr};
inline constexpr const char* kNavigationModels[] = {"Cartesian", "Polar", nullptr};
inline constexpr const char* kMovements[] = {"3D", "2D", nullptr};

enum Operation : std::int32_t { kNoOperation = 0, kMove = 1, kRotate = 2, kScale = 3 };
enum NavigationModel : std::int32_t { kCartesian = 0, kPolar = 1 };
enum Movement : std::int32_t { k3D = 0, k2D = 1 };

// clang-format off
#define FEEDMANIPULATE_PARAMETERS(P)                                                              \
    P(Bool, onlyVirtual, "Virtual Manipulation", 0)                                               \
    P(String, virtualPositionFieldName, "Virtual Position FieldName", "", 50, 200)                \
    P(String, virtualRotationFieldName, "Virtual Rotation FieldName", "", 50, 200)                \
    P(String, virtualScaleFieldName, "Virtual Scale FieldName", "", 50, 200)                      \
    P(Bool, singleButton, "Single Button", 0)                                                     \
    P(Radio, singleButtonMode, "Single Button Mode", 0, kOperations)                              \
    P(Radio, navigationModel, "Navigation Model", 0, kNavigationModels)                           \
    P(Bool, otherContainerIsHotArea, "Other Container is Hot Area", 0)                            \
    P(Container, hotArea, "Hot Area Container", "")                                               \
    P(Bool, isMoveable, "Is Moveable", 0)                                                         \
    P(Radio, movement, "Movement", 0, kMovements)                                                 \
    P(Bool, limitMoveX, " Limit Move X", 0)                                                       \
    P(Float, moveMinX, "  Move Min X", -100.0f, -FLT_MAX, FLT_MAX)                                \
    P(Float, moveMaxX, "  Move Max X", 100.0f, -FLT_MAX, FLT_MAX)                                 \
    P(Bool, limitMoveY, " Limit Move Y", 0)                                                       \
    P(Float, moveMinY, "  Move Min Y", -100.0f, -FLT_MAX, FLT_MAX)                                \
    P(Float, moveMaxY, "  Move Max Y", 100.0f, -FLT_MAX, FLT_MAX)                                 \
    P(Bool, limitMoveZ, " Limit Move Z", 0)                                                       \
    P(Float, moveMinZ, "  Move Min Z", -100.0f, -FLT_MAX, FLT_MAX)                                \
    P(Float, moveMaxZ, "  Move Max Z", 100.0f, -FLT_MAX, FLT_MAX)                                 \
    P(Bool, isRotationable, "Is Rotationable", 0)                                                 \
    P(Bool, limitRotateX, " Limit Rotate X", 0)                                                   \
    P(Float, rotMinX, "  Rotate Min X", -180.0f, -FLT_MAX, FLT_MAX)                               \
    P(Float, rotMaxX, "  Rotate Max X", 180.0f, -FLT_MAX, FLT_MAX)                                \
    P(Bool, limitRotateY, " Limit Rotate Y", 0)                                                   \
    P(Float, rotMinY, "  Rotate Min Y", -180.0f, -FLT_MAX, FLT_MAX)                               \
    P(Float, rotMaxY, "  Rotate Max Y", 180.0f, -FLT_MAX, FLT_MAX)                                \
    P(Bool, limitRotateZ, " Limit Rotate Z", 0)                                                   \
    P(Float, rotMinZ, "  Rotate Min Z", -180.0f, -FLT_MAX, FLT_MAX)                               \
    P(Float, rotMaxZ, "  Rotate Max Z", 180.0f, -FLT_MAX, FLT_MAX)                                \
    P(Float, rotationSensitivity, " Rotation Sensitivity", 50.0f, 0.0f, FLT_MAX)                  \
    P(Bool, isScaleable, "Is Scaleable", 0)                                                       \
    P(Bool, limitScale, " Limit Scale", 0)                                                        \
    P(Float, minScale, "  Min Scale", 1.0f, 0.0f, FLT_MAX)                                        \
    P(Float, maxScale, "  Max Scale", 2.0f, 0.0f, FLT_MAX)                                        \
    P(Float, scaleSensitivity, " Scale Sensitivity", 50.0f, 0.0f, FLT_MAX)                        \
    P(Bool, writeable, "Writeable", 0)                                                            \
    P(Bool, showBBox, "Show Bounding Box", 1)
// clang-format on
KESTRA_PARAMETER_TABLE(FeedManipulateParams, FEEDMANIPULATE_PARAMETERS)

using Param = FeedManipulateParams::Id;
static_assert(static_cast<int>(Param::Count) == 38, "FeedManipulate registers 38 parameters");

// The instance memory the host keeps for an instance (evRegisterTotalSize32).
struct ManipulateBlock {
    FeedManipulateParams params;
    // A PLUGIN_PARAMETER bound to "Text" "text", built in place at creation.
    alignas(8) unsigned char textBinding[sizeof(PLUGIN_PARAMETER)];
    float virtualPosition[3];
    float virtualRotation[3];
    float virtualScaling[3];
    float virtualCenter[3];
    std::int32_t interactive;  // the scene's FeedInteractive function
    std::int32_t pool;         // the scene's Fontis function
    std::int32_t ownContainer;
};

// The layout the host sees: parameters up to byte 172, the binding at 176,
// the twelve virtual floats, the three ids, 304 bytes in all.
static_assert(offsetof(FeedManipulateParams, showBBox) == 168);
static_assert(offsetof(ManipulateBlock, textBinding) == 176);
static_assert(sizeof(PLUGIN_PARAMETER) == 64);
static_assert(offsetof(ManipulateBlock, virtualPosition) == 240);
static_assert(offsetof(ManipulateBlock, virtualCenter) == 276);
static_assert(offsetof(ManipulateBlock, interactive) == 288);
static_assert(offsetof(ManipulateBlock, ownContainer) == 296);
static_assert(sizeof(ManipulateBlock) == 304, "FeedManipulate's instance memory is 304 bytes");

}  // namespace feed_manipulate
