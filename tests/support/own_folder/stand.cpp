// Says the folder it runs in; own_folder.cpp moved it there before main.
#include <cstdio>
#include <filesystem>

int main() {
    std::printf("running in %s\n", std::filesystem::current_path().c_str());
    return 0;
}
