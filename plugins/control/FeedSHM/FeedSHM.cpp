/*
 * Writes a text to a shared-memory key each time its field changes. The scope and key are bound at
 * function start and whenever ShmType or ShmName change. In expression mode the text comes from
 * evaluating Expression against the current item instead of from the field. With Trim Options on,
 * either text goes through the trim filter before it is stored. The show rules hide each trim
 * option until TrimOptions, and the switch above it where there is one, are on.
 */
#include "FeedSHM.h"

#include <string>

#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"

using feedshm::FeedSHMParams;

// clang-format off
const FeedSHM::ShowRule FeedSHM::kShowRules[12] = {
    {Id::Expression, [](const FeedSHMParams& p) { return p.ExprType == feedshm::kExpression; }},
    {Id::RemoveUntil, [](const FeedSHMParams& p) { return p.TrimOptions != 0; }},
    {Id::Until, [](const FeedSHMParams& p) { return p.TrimOptions != 0 && p.RemoveUntil != 0; }},
    {Id::RemoveFrom, [](const FeedSHMParams& p) { return p.TrimOptions != 0; }},
    {Id::From, [](const FeedSHMParams& p) { return p.TrimOptions != 0 && p.RemoveFrom != 0; }},
    {Id::ChooseEntry, [](const FeedSHMParams& p) { return p.TrimOptions != 0; }},
    {Id::Delimiter, [](const FeedSHMParams& p) { return p.TrimOptions != 0 && p.ChooseEntry != 0; }},
    {Id::Number, [](const FeedSHMParams& p) { return p.TrimOptions != 0 && p.ChooseEntry != 0; }},
    {Id::ChooseBytes, [](const FeedSHMParams& p) { return p.TrimOptions != 0; }},
    {Id::Range, [](const FeedSHMParams& p) { return p.TrimOptions != 0 && p.ChooseBytes != 0; }},
    {Id::ChooseLines, [](const FeedSHMParams& p) { return p.TrimOptions != 0; }},
    {Id::LinesRange, [](const FeedSHMParams& p) { return p.TrimOptions != 0 && p.ChooseLines != 0; }},
};
// clang-format on

FeedSHM::FeedSHM() : m_expression(*this) {}

void FeedSHM::bindKey() {
    const FeedSHMParams* p = params();
    if (p == nullptr) return;
    m_variable.bindScope(p->ShmType);
    m_variable.setKey(p->ShmName);
}

void FeedSHM::parseExpression() {
    const FeedSHMParams* p = params();
    // The expression is parsed only in expression mode.
    if (p != nullptr && p->ExprType == feedshm::kExpression) m_expression.parse(p->Expression);
}

void FeedSHM::onFunctionInit() {
    parseExpression();
    bindKey();
    fontis::refreshFirstTime(*this);
}

void FeedSHM::onParam(Id id) {
    switch (id) {
        case Id::ShmType:
        case Id::ShmName:
            bindKey();
            break;
        case Id::ExprType:
        case Id::Expression:
            parseExpression();
            break;
        default:
            // Other edits, such as the trim options, only refresh.
            refresh();
            break;
    }
}

void FeedSHM::onDataChange(const char* /*name*/, const char* value) {
    const FeedSHMParams* p = params();
    if (p == nullptr || !fontis::hostObjectValid(getCurrentContainer())) return;
    std::string text;
    if (p->ExprType == feedshm::kVariableValue) {
        text = value ? value : "";
    } else if (p->ExprType == feedshm::kExpression) {
        // The expression is parsed again before each evaluation, so the current Expression text is
        // the one evaluated.
        m_expression.parse(p->Expression);
        text = m_expression.evaluate(getCurrentItem());
    } else {
        // Any other argument mode writes nothing.
        return;
    }
    // The filter runs only when its options are switched on, in both modes.
    if (p->TrimOptions != 0) {
        const char* out = nullptr;
        fontis::applyTrimOptions(text.c_str(), &out, fontis::trimOptionsFrom(*p));
        // A null filter result stores an empty text.
        std::string trimmed = out ? out : "";
        text = std::move(trimmed);
    }
    m_variable.setValue(text.c_str());
}

KESTRA_HANDLER_PLUGIN(FeedSHM)
