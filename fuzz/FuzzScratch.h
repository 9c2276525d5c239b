// A scratch folder for a fuzz target's files, made at start: in memory (/dev/shm) where there is
// one, since a target that writes and reads a file for every input would otherwise wait for the
// disk (syncs, blocks allocated at a rewrite) far longer than it runs. Aborts when none can be made.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline std::string FuzzScratchFolder(const std::string& name) {
    struct stat st{};
    const std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm/" : "/tmp/";
    std::string pattern = base + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}
