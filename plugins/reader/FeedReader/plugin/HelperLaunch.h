#pragma once
// How the worker starts the reader's helper program (ReadHelper.h): where
// the program lies, its arguments (the host's process id and the transfer
// limits), its environment, its descriptors and the bounds of memory, disk
// and core files it starts under (ChildProcess.h).

#include <cstddef>
#include <string>
#include <vector>

#include "plugin/ChildProcess.h"
#include "transport/Transport.h"

namespace feedreader {

class HelperChannel;

// The address space the helper may take: its program, libraries and thread
// stacks, and what a read allocates.
inline constexpr std::size_t kHelperMemoryBytes = std::size_t{1} << 30;
// What the helper starts under: kHelperMemoryBytes, or the host's own hard
// limit of its address space where that is lower (`ulimit -v`).
std::size_t helperMemoryBytes();
// A limit the helper starts under, as a reason names it when the limit
// cannot be set: "the limit of its address space to 1024 MiB".
std::string helperLimitName(int resource);
// The helper program's file name, beside the module.
inline constexpr const char* kHelperProgramName = "FeedReaderHelper";

// The helper program beside the loaded module that holds this code (the
// module's real folder, links resolved); empty when the module is not found.
std::string helperBesideModule();

// The start of `program` with the channel's helper ends as its descriptors
// 3 to 5, under `limits`; `driverSetup` the environment items of its ODBC
// set-up (DriverSetup.h).
ChildLaunch helperLaunch(const std::string& program, const TransferLimits& limits,
                         const std::vector<std::string>& driverSetup, const HelperChannel& channel);

}  // namespace feedreader
