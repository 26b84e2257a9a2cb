/*
 * Declares FeedKestra3Script's parameters in one macro list that KESTRA_PARAMETER_TABLE turns into
 * FeedKestra3ScriptParams; each radio's value is the position of the chosen entry in its
 * null-ended entry array.
 */
#pragma once
// FeedKestra3Script's parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedscript {

// ScriptType 1 (Scene) makes the handler target the local scene; 0 targets the container.
inline constexpr const char* kScriptTypes[] = {"   Container  ", "Scene", nullptr};
// ExprType 1 switches the argument from the field's value to the evaluated expression.
inline constexpr const char* kArgumentKinds[] = {"Variable Value", "FT Expression", nullptr};
// OutScope 1 writes the answer under the pool root, 0 beside the handler's field.
inline constexpr const char* kScopes[] = {"Local", "Global", nullptr};

#define FEEDSCRIPT_PARAMETERS(P)                                  \
    P(Radio, ScriptType, "Script Type", 0, kScriptTypes)          \
    P(String, FunctionName, "Function Name", "", 50, 200)         \
    P(Radio, ExprType, "Transferred Argument", 0, kArgumentKinds) \
    P(String, Expression, "Expression String", "", 50, 200)       \
    P(Bool, WrapExpression, "Wrap as Single Argument", 0)         \
    P(Bool, UseRetVal, "Use Return Value", 0)                     \
    P(String, OutField, "    Output Field", "", 50, 200)          \
    P(Radio, OutScope, "    Output Scope", 0, kScopes)            \
    P(UserData, Reserved, 56)
KESTRA_PARAMETER_TABLE(FeedKestra3ScriptParams, FEEDSCRIPT_PARAMETERS)

}  // namespace feedscript
