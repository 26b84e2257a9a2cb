/*
 * Computes a math operation on two argument fields, or on a field and a number, into a result
 * field, all under the pool root. Each argument field gets an Argument observer whose changes call
 * changed, which computes each non-empty changed element and writes element i of the result.
 * Parameters bind on load, on init and on each change of arg1, arg2 or result; the result field is
 * looked up again by name on each write. m_busy is set while binding and writing, so changes
 * reaching changed during these steps start no computation.
 */
#include "FeedMath.h"

#include <algorithm>

#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/MathOperations.h"
#include "fontis_shared/PoolFieldName.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedmath::FeedMathParams;
namespace math = fontis::math;

namespace {

// The operations in the order of the Operation entries.
constexpr math::Op kOperations[] = {
    math::Op::Add,       math::Op::Sub, math::Op::Mul, math::Op::Divide, math::Op::IntDiv, math::Op::Mod,
    math::Op::Pow,       math::Op::And, math::Op::Or,  math::Op::Cos,    math::Op::Sin,    math::Op::Rnd,
    math::Op::ClockTime, math::Op::Inc, math::Op::Dec, math::Op::Min,    math::Op::Max,    math::Op::Avg,
};

// arg2 counts as a literal number when it starts with a sign or a digit, for example "-3" or
// "2.5"; then no field is bound for it.
bool startsNumber(const char* text) {
    return text != nullptr && (text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'));
}

// The field for the text below the pool root, made when missing and grown to
// the element count the text asks for.
DataField* sizedField(Fontis* pool, const char* text) {
    // The element count splitSizedFieldName gives only grows the field, never shrinks it.
    const fontis::SizedFieldName n = fontis::splitSizedFieldName(text);
    DataField* f = findOrCreateValue(pool, n.name.c_str());
    if (f != nullptr && f->getSize() < n.size) f->setSize(n.size);
    return f;
}

}  // namespace

// A whole-field change counts as a change of element 0 only.
void FeedMath::Argument::onChange(DataField& field, bool) { m_owner.changed(field, 0, 0); }

void FeedMath::Argument::onChange(DataField& field, bool, int from, int to) { m_owner.changed(field, from, to); }

FeedMath::FeedMath() = default;

FeedMath::~FeedMath() {
    // Each argument unregisters from its field, so the field does not call this observer after the
    // handler is gone.
    unbind(m_arg1);
    unbind(m_arg2);
}

void FeedMath::onCleanup() {
    unbind(m_arg1);
    unbind(m_arg2);
}

void FeedMath::unbind(Argument& slot) {
    if (DataField* f = slot.getField()) f->DataField::unregisterHandler(&slot);
}

void FeedMath::bindArgument(Argument& slot, const char* text) {
    // The old binding is dropped first, so an empty or missing name leaves the slot unbound.
    unbind(slot);
    Fontis* pool = getFontis();
    if (pool == nullptr || text == nullptr || text[0] == '\0') return;
    // sizedField creates the field when it is missing, so an argument named before its field
    // exists still binds.
    if (DataField* f = sizedField(pool, text)) f->registerHandler(&slot);
}

void FeedMath::bindResult() {
    const FeedMathParams* p = params();
    // Cleared first, so without parameters resultField finds no name and returns null.
    m_resultName.clear();
    if (p == nullptr) return;
    const fontis::SizedFieldName n = fontis::splitSizedFieldName(p->result);
    m_resultName = n.name;
    m_resultSize = n.size;
    // Called here so the result field is created and sized at once.
    resultField();
}

DataField* FeedMath::resultField() {
    Fontis* pool = getFontis();
    if (pool == nullptr || m_resultName.empty()) return nullptr;
    DataField* f = findOrCreateValue(pool, m_resultName.c_str());
    if (f != nullptr && f->getSize() < m_resultSize) f->setSize(m_resultSize);
    return f;
}

void FeedMath::bindAll() {
    const FeedMathParams* p = params();
    if (p == nullptr) return;
    // Held so that any change reaching changed while the fields are bound is ignored.
    fontis::BusyScope busy(m_busy);
    bindArgument(m_arg1, p->arg1);
    m_arg2IsNumber = startsNumber(p->arg2);
    if (m_arg2IsNumber)
        unbind(m_arg2);
    else
        bindArgument(m_arg2, p->arg2);
    bindResult();
}

void FeedMath::onLoad() { bindAll(); }

void FeedMath::onFunctionInit() {
    bindAll();
    // Computes once on the first init, or on every init when the handler always refreshes.
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        recompute();
        setFirstTime(false);
    }
}

void FeedMath::onParam(Id id) {
    const FeedMathParams* p = params();
    if (p == nullptr) return;
    switch (id) {
        case Id::arg1: {
            fontis::BusyScope busy(m_busy);
            bindArgument(m_arg1, p->arg1);
            break;
        }
        case Id::arg2: {
            fontis::BusyScope busy(m_busy);
            m_arg2IsNumber = startsNumber(p->arg2);
            if (m_arg2IsNumber)
                unbind(m_arg2);
            else
                bindArgument(m_arg2, p->arg2);
            break;
        }
        // A new result name only rebinds; nothing is computed until an argument changes.
        case Id::result:
            bindResult();
            break;
        // A new operation recomputes at once; other parameters such as Decimal Places don't.
        case Id::operation:
            recompute();
            break;
        default:
            break;
    }
}

void FeedMath::recompute() {
    // Runs every element of the first argument, so size 4 gives 0 to 3; an empty field still
    // passes 0 to 0.
    if (DataField* a1 = m_arg1.getField()) changed(*a1, 0, std::max(a1->getSize() - 1, 0));
}

// Every changed element is computed; the results go into the pool only, so
// no child container is needed for an element.
void FeedMath::changed(DataField& field, int from, int to) {
    // Besides the busy guard, nothing runs once the local container is gone.
    if (m_busy || !fontis::hostObjectValid(getLocalContainer())) return;
    const int size = field.getSize();
    // from is clamped at 0 and to at the field's last element.
    for (int i = std::max(from, 0); i <= to && i < size; ++i) {
        const std::string* v = field.getData(i);
        // An empty element leaves its result element as it was.
        if (v == nullptr || v->empty()) continue;
        computeElement(i);
    }
}

void FeedMath::computeElement(int i) {
    const FeedMathParams* p = params();
    DataField* a1 = m_arg1.getField();
    DataField* a2 = m_arg2.getField();
    // The second field is needed only when arg2 isn't a number.
    if (p == nullptr || a1 == nullptr || (a2 == nullptr && !m_arg2IsNumber)) return;
    DataField* out = resultField();
    if (out == nullptr) return;
    const std::string* first = a1->getData(i);
    const std::string* second = m_arg2IsNumber ? nullptr : a2->getData(i);
    const int op = p->operation;
    // An operation index outside kOperations is ignored.
    if (op < 0 || op >= static_cast<int>(std::size(kOperations))) return;
    const std::string text =
        math::compute(kOperations[op], first ? first->c_str() : "",
                      m_arg2IsNumber ? p->arg2 : (second ? second->c_str() : ""), math::Context{p->NOFDigits, 0});
    // The result grows to reach element i.
    if (i >= out->getSize()) out->setSize(i + 1);
    // Held while writing, so if the result field is also an argument its change does not start
    // another computation.
    fontis::BusyScope busy(m_busy);
    out->setData(text.c_str(), i);
}

KESTRA_HANDLER_PLUGIN(FeedMath)
