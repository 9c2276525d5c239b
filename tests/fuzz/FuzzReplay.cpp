// A plain driver for the fuzz targets, so that the ordinary (gcc, sanitizer) test build runs
// every target on a bounded stream of pseudo-random inputs: random bytes, then mutations of the
// previous input (bit flips, truncation, growth, splices). The stream is the same on every run;
// it ends after the run count or the time budget in seconds, whichever comes first, so that no
// target's replay holds up the suite (a busy machine runs fewer of its inputs).
// Files and folders named after the budget (a target's checked-in corpus) are replayed first, all
// of them whatever the time; the replay fails when the target took in none of them (FuzzAccepted.h)
// or has none.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzAccepted.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

uint64_t state = 0x9E3779B97F4A7C15ull;

uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// Every file of the path (a file, or the files of a folder in name order) as one input.
long ReplayCorpus(const char* path) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    if (fs::is_directory(path)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    } else {
        files.emplace_back(path);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            std::exit(1);
        }
        std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return static_cast<long>(files.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
    const long seconds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 60;
    long replayed = 0;
    for (int i = 3; i < argc; ++i) replayed += ReplayCorpus(argv[i]);
    const long accepted = FuzzAcceptedInputs;
    std::printf("%ld corpus inputs replayed, %ld of them taken in\n", replayed, accepted);
    if (accepted == 0) {
        std::fprintf(stderr, "the target took in no corpus input: its corpus reaches only its rejection path\n");
        return 1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<uint8_t> input;
    long run = 0;
    for (; run < runs && std::chrono::steady_clock::now() < end; ++run) {
        const uint64_t choice = Next() % 8;
        if (choice == 0 || input.empty()) {
            input.resize(Next() % 1024);
            for (uint8_t& b : input) b = static_cast<uint8_t>(Next());
        } else if (choice <= 3) {
            const size_t flips = 1 + Next() % 4;
            for (size_t i = 0; i < flips; ++i) input[Next() % input.size()] ^= static_cast<uint8_t>(1u << (Next() % 8));
        } else if (choice == 4) {
            input.resize(Next() % (input.size() + 1));
        } else if (choice == 5) {
            const size_t extra = 1 + Next() % 64;
            for (size_t i = 0; i < extra; ++i) input.push_back(static_cast<uint8_t>(Next()));
        } else {
            // Interesting values at a random place: zero, all ones, small lengths.
            static const uint8_t values[] = {0x00, 0xFF, 0x01, 0x02, 0x03, 0x7F, 0x80, 0x24};
            input[Next() % input.size()] = values[Next() % sizeof values];
        }
        std::vector<uint8_t> exact(input);  // exactly sized, so a read past the end is caught
        LLVMFuzzerTestOneInput(exact.data(), exact.size());
    }
    std::printf("%ld of %ld inputs run%s\n", run, runs, run < runs ? " (the time budget ended the stream)" : "");
    return 0;
}
