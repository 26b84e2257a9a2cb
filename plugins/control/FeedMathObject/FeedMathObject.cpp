/*
 * On each non-empty change of its field, computes the value with an argument and writes the result
 * into a field in the chosen result scope. The argument is arg2 itself when it is a literal number
 * or empty, otherwise element 0 of the field arg2 names in its scope. evaluate either applies the
 * trim options, for the Text group's first operation, or maps the group and its sub-operation to a
 * math operation. Init first moves a legacy single-list choice into the groups, and m_busy guards
 * the write.
 */
#include "FeedMathObject.h"

#include <cstring>

#include "ObjectOperation.h"
#include "fontis/DataNode.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/MathOperations.h"
#include "fontis_shared/OutputScope.h"
#include "fontis_shared/TrimOptions.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/host.h"

using feedmathobject::FeedMathObjectParams;

namespace {

// Empty or null also counts as literal, so an empty arg2 passes an empty argument instead of
// looking up a field.
bool isLiteral(const char* text) {
    return text == nullptr || text[0] == '\0' || text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9');
}

// Trimming is TextOper 0 of the Text group; the trim parameters show only then.
bool trimChosen(const FeedMathObjectParams& p) { return p.OperType == feedmathobject::Text && p.TextOper == 0; }

// The chosen sub-operation of the chosen group.
int subOperation(const FeedMathObjectParams& p) {
    switch (p.OperType) {
        case feedmathobject::Flt:
            return p.FltOper;
        case feedmathobject::Int:
            return p.IntOper;
        case feedmathobject::Bool:
            return p.BoolOper;
        case feedmathobject::Math:
            return p.MathFunc;
        case feedmathobject::Stat:
            return p.StatFunc;
        case feedmathobject::Misc:
            return p.MiscOper;
        // Text and unknown groups have no sub-operation here and give -1.
        default:
            return -1;
    }
}

}  // namespace

// clang-format off
const FeedMathObject::ShowRule FeedMathObject::kShowRules[19] = {
    {Id::FltOper, [](const FeedMathObjectParams& p) { return p.OperType == feedmathobject::Flt; }},
    {Id::IntOper, [](const FeedMathObjectParams& p) { return p.OperType == feedmathobject::Int; }},
    {Id::BoolOper, [](const FeedMathObjectParams& p) { return p.OperType == feedmathobject::Bool; }},
    {Id::MathFunc, [](const FeedMathObjectParams& p) { return p.OperType == feedmathobject::Math; }},
    {Id::StatFunc, [](const FeedMathObjectParams& p) { return p.OperType == feedmathobject::Stat; }},
    {Id::MiscOper, [](const FeedMathObjectParams& p) { return p.OperType == feedmathobject::Misc; }},
    {Id::TextOper, [](const FeedMathObjectParams& p) { return p.OperType == feedmathobject::Text; }},
    {Id::Empty, [](const FeedMathObjectParams& p) {
         // Empty shows only with trimming and at least one of the removing or choosing options on.
         return trimChosen(p) && (p.RemoveUntil != 0 || p.RemoveFrom != 0 || p.ChooseEntry != 0); }},
    {Id::RemoveUntil, [](const FeedMathObjectParams& p) { return trimChosen(p); }},
    {Id::Until, [](const FeedMathObjectParams& p) { return trimChosen(p) && p.RemoveUntil != 0; }},
    {Id::RemoveFrom, [](const FeedMathObjectParams& p) { return trimChosen(p); }},
    {Id::From, [](const FeedMathObjectParams& p) { return trimChosen(p) && p.RemoveFrom != 0; }},
    {Id::ChooseEntry, [](const FeedMathObjectParams& p) { return trimChosen(p); }},
    {Id::Delimiter, [](const FeedMathObjectParams& p) { return trimChosen(p) && p.ChooseEntry != 0; }},
    {Id::Number, [](const FeedMathObjectParams& p) { return trimChosen(p) && p.ChooseEntry != 0; }},
    {Id::ChooseBytes, [](const FeedMathObjectParams& p) { return trimChosen(p); }},
    {Id::Range, [](const FeedMathObjectParams& p) { return trimChosen(p) && p.ChooseBytes != 0; }},
    {Id::ChooseLines, [](const FeedMathObjectParams& p) { return trimChosen(p); }},
    {Id::LinesRange, [](const FeedMathObjectParams& p) { return trimChosen(p) && p.ChooseLines != 0; }},
};
// clang-format on

// A scene saved with the single operation list keeps its choice in the groups.
void FeedMathObject::onFunctionInit() {
    FeedMathObjectParams* p = params();
    // operation holds a choice from the old single list until converted; kNoLegacyOperation marks
    // it done.
    if (p != nullptr && p->operation != feedmathobject::kNoLegacyOperation) {
        feedmathobject::GroupChoice choice{};
        // The sub-operation goes into the group's own field, with operType indexing subs in the
        // order Flt, Int, Bool, Math, Stat, Misc.
        if (feedmathobject::convertLegacy(p->operation, choice)) {
            p->OperType = choice.operType;
            std::int32_t* subs[] = {&p->FltOper, &p->IntOper, &p->BoolOper, &p->MathFunc, &p->StatFunc, &p->MiscOper};
            *subs[choice.operType] = choice.sub;
        }
        // Marked done even when conversion fails, so it runs only once.
        p->operation = feedmathobject::kNoLegacyOperation;
        refresh();
    }
    fontis::refreshFirstTime(*this);
}

std::string FeedMathObject::evaluate(const FeedMathObjectParams& p, const char* value, const char* argument) {
    if (p.OperType == feedmathobject::Text) {
        // Any Text operation other than trimming gives "0".
        if (p.TextOper != 0) return "0";
        const char* out = nullptr;
        fontis::applyTrimOptions(value, &out, fontis::trimOptionsFrom(p));
        return out ? out : "";
    }
    // operOrder 1 swaps the operands: for a subtraction, value 10 and argument 4 give 4 minus 10
    // instead of 10 minus 4.
    const bool reversed = p.operOrder == 1;
    const char* first = reversed ? argument : value;
    const char* second = reversed ? value : argument;
    fontis::math::Context context{p.NOFDigits, 0};
    const fontis::math::Op op = feedmathobject::operationOf(p.OperType, subOperation(p));
    // Only TimeCode gets the host's refresh rate as its refresh value.
    if (op == fontis::math::Op::TimeCode) context.refreshValue = HOST::get_refreshrate();
    return fontis::math::compute(op, first, second, context);
}

void FeedMathObject::onDataChange(const char* /*name*/, const char* value) {
    const FeedMathObjectParams* p = params();
    // An empty value computes nothing and leaves the result untouched.
    if (p == nullptr || m_busy || !fontis::hostObjectValid(getCurrentContainer()) || value == nullptr ||
        value[0] == '\0')
        return;

    std::string argument;
    if (isLiteral(p->arg2)) {
        argument = p->arg2 ? p->arg2 : "";
    } else {
        // The argument field is created when missing in its scope; its element 0 is the argument.
        DataField* f = findOrCreateValue(fontis::outputScopeNode(*this, p->arg2Scope), p->arg2);
        if (f == nullptr) return;
        const std::string* v = f->getData(0);
        argument = v ? *v : "";
    }
    // The value may live in a buffer the computation reuses: keep a copy.
    const std::string own(value);
    const std::string text = evaluate(*p, own.c_str(), argument.c_str());

    // The result field is looked up, or created, in the result scope on each write.
    DataField* out = findOrCreateValue(fontis::outputScopeNode(*this, p->resScope), p->result);
    if (out == nullptr) return;
    // Held while writing, so a change this write causes in the handler's own field is ignored.
    fontis::BusyScope busy(m_busy);
    out->setData(text.c_str());
}

KESTRA_HANDLER_PLUGIN(FeedMathObject)
