// A disk of the test's own: a small tmpfs mounted on a folder (only root may
// mount one; mounted() tells), which the test fills up and frees again.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace reader_scene {

class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, std::size_t bytes) : m_folder(folder) {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }

    // Writes a filler file until the disk has no room left; whether it is full.
    bool fill() {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::vector<char> block(4096, 'f');
        ssize_t n = 0;
        while ((n = ::write(fd, block.data(), block.size())) > 0) {}
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }
    // The filler goes: the disk has room again.
    void free() { std::filesystem::remove(filler()); }

private:
    std::filesystem::path filler() const { return m_folder / "filler"; }

    std::filesystem::path m_folder;
    bool m_mounted = false;
};

}  // namespace reader_scene
