#pragma once
// The helper process's allocations, watched for one that fails: the worker
// limits the helper's address space (ReadHelper.h), and a read that passes
// the limit fails with the bound's reason whatever a library makes of the
// failed allocation (an error of its own, a crash). The first failure of a
// read writes one byte into the pipe the worker gave the helper, on which
// the worker ends the helper at once.

namespace feedreader::helper {

// Watching starts for a read: the next failure is told again.
void watchAllocations(int pipe);
// An allocation of the read failed.
bool allocationFailed();

}  // namespace feedreader::helper
