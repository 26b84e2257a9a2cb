// Referrer entries an expression keeps on pool fields so that pool commands detach
// those fields instead of deleting them under the expression.
#pragma once

class DataField;

namespace fontis_expr {

// Adds owner's entry on f; answers whether f sat in the pool tree (had a parent).
bool keep(DataField* f, void* owner);

// Drops owner's entry on f. A field that a pool command detached while it was kept
// (it had a parent then and has none now) and that nothing else refers to goes, as
// the pool would have deleted it had it not been kept.
void release(DataField* f, void* owner, bool wasAttached);

}  // namespace fontis_expr
