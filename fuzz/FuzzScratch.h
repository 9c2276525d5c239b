// A scratch folder for a fuzz target's files, made at start and removed, with all it holds, when
// the target exits: in memory (/dev/shm) where there is one, since a target that writes and reads
// a file for every input would otherwise wait for the disk (syncs, blocks allocated at a rewrite)
// far longer than it runs. Its path, without a "/" at the end; aborts when none can be made.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

inline std::string FuzzScratchFolder(const std::string& name) {
    static std::vector<std::string> made;  // outlives the handler registered after it
    struct stat st {};
    const std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm/" : "/tmp/";
    std::string pattern = base + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    if (made.empty()) {
        std::atexit([] {
            for (const std::string& folder : made) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
    }
    made.push_back(pattern);
    return pattern;
}
