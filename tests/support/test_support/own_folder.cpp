// Linked into every test: the test works in its own folder (the one ctest
// gives it) also when it is started by hand from elsewhere, so the relative
// files it writes never land in the source tree or in another test's folder.
// It runs before the test program's own static initializers, as some of
// those write files.
#include <filesystem>
#include <system_error>

namespace {

[[gnu::constructor(101)]] void moveIntoOwnFolder() {
    std::error_code error;
    std::filesystem::create_directories(FONTIS_TEST_FOLDER, error);
    std::filesystem::current_path(FONTIS_TEST_FOLDER, error);
}

}  // namespace
