// Choosing the row routine table for the processor.
#include "engine/graphics/row_ops.h"

namespace q {

bool avx2_row_ops(RowOps& out);
bool sse41_row_ops(RowOps& out);

bool row_ops_for(RowOpsKind kind, RowOps& out) {
    switch (kind) {
    case RowOpsKind::kScalar: out = scalar_row_ops(); return true;
    case RowOpsKind::kSse41: return sse41_row_ops(out);
    case RowOpsKind::kAvx2: return avx2_row_ops(out);
    }
    // A kind outside the three cases yields false and leaves out untouched.
    return false;
}

RowOps best_row_ops() {
    RowOps ops;
    // The short circuit prefers AVX2 to SSE4.1; the scalar table needs no processor check.
    if (avx2_row_ops(ops) || sse41_row_ops(ops)) return ops;
    return scalar_row_ops();
}

}  // namespace q
