// Linked into every test: the test works in its own folder (the one ctest
// gives it) also when it is started by hand from elsewhere, so the relative
// files it writes never land in the source tree or in another test's folder.
// It runs before the test program's own static initializers, as some of
// those write files. A folder it cannot make or enter stops the program with
// the reason: running on in the folder it was started from would write there.
#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

[[noreturn]] void stop(const char* what, const std::error_code& error) {
    std::fprintf(stderr, "%s: cannot %s its own folder %s: %s\n", program_invocation_short_name, what,
                 FONTIS_TEST_FOLDER, error.message().c_str());
    std::_Exit(EXIT_FAILURE);
}

[[gnu::constructor(101)]] void moveIntoOwnFolder() {
    std::error_code error;
    std::filesystem::create_directories(FONTIS_TEST_FOLDER, error);
    if (error) stop("make", error);
    std::filesystem::current_path(FONTIS_TEST_FOLDER, error);
    if (error) stop("enter", error);
}

}  // namespace
