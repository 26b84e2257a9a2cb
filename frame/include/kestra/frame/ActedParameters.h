#pragma once
// What a plug-in last acted on, parameter by parameter. The editor (and a host
// command) calls a plug-in's change notice on every SET, also one that leaves
// the value as it was; a plug-in whose notice restarts something (a clock, a
// count, its variables) asks here first, so a sender that repeats the same
// value restarts nothing:
//
//   void FeedMine::onLoad() { ...; m_acted.takeAll(*params()); }
//   void FeedMine::onParam(Id id) {
//       if (!m_acted.changed(id, *params())) return;
//       ...
//   }
//
// A plug-in that writes a parameter of its own block takes it again
// (take(id, p)), so that its next notice compares with what the block holds.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kestra/frame/ParameterTable.h"

namespace kestra::frame {

// The values of a typed view's rows, kept as bytes (a number's four bytes, a
// text's characters); buttons and user data keep none.
class ParameterValues {
public:
    // Every value row of the block.
    void takeAll(std::span<const ParamRow> table, const void* block);
    // One row's value; true when it differs from the one kept (or none was
    // kept, or the row holds no value), which it then replaces.
    bool take(std::span<const ParamRow> table, const void* block, int row);

private:
    std::vector<std::optional<std::string>> m_values;
};

template <class Params>
class ActedParameters {
public:
    using Id = typename Params::Id;

    // The plug-in has acted on every parameter as the block holds it now.
    void takeAll(const Params& p) { m_values.takeAll(Params::rows(), &p); }
    // Whether the parameter holds another value than the plug-in last acted
    // on; the value is taken as acted on.
    bool changed(Id id, const Params& p) { return m_values.take(Params::rows(), &p, static_cast<int>(id)); }
    // The plug-in wrote the parameter itself.
    void take(Id id, const Params& p) { m_values.take(Params::rows(), &p, static_cast<int>(id)); }

private:
    ParameterValues m_values;
};

}  // namespace kestra::frame
