#pragma once
// The helper process's writes, watched for one past the file-size limit the
// worker set (run/HelperFileBound.h). The system refuses such a write (EFBIG)
// and sends the signal of the limit with it (SIGXFSZ), which would end the
// helper: it is caught and noted instead, so that the read fails with the
// bound's reason whatever the library that wrote makes of the refusal.

namespace feedreader::helper {

// The signal caught from now on, and the next write past the limit noted
// anew: at the start of each read.
void watchFileSizes();
// A write of the read went past the limit.
bool fileSizePassed();

}  // namespace feedreader::helper
