// A library that shows it was loaded: its constructor creates the file that
// FEEDREADER_MARKER names. The code-loading tests offer it to the reader.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void markLoaded() {
    if (const char* path = std::getenv("FEEDREADER_MARKER"))
        if (std::FILE* f = std::fopen(path, "w")) std::fclose(f);
}

}  // namespace
