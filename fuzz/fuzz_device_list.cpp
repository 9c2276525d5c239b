// Arbitrary bytes as the saved device list (Deviceinfo.xml), read through the store's own
// reader: every row read back into buffers of the size the program passes. The file is a real
// one in a folder of its own (the reader's walk takes only such a file), in memory where there
// is a place for it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzAccepted.h"
#include "FuzzScratch.h"
#include "ORDEL.h"

namespace {

std::string File;

bool WriteFile(const uint8_t* data, size_t size) {
    const int fd = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && done == size;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    File = FuzzScratchFolder("vantrel-fuzz-device-list") + "/" + DeviceInfoFileName;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteFile(data, size)) std::abort();  // the scratch folder is the target's own
    const int count = OpenXMLDocument(File.c_str());
    FuzzAccepted(count >= 0);
    char fields[6][128];
    for (int row = 0; row <= count + 1; ++row) {
        std::memset(fields, 0, sizeof fields);
        GetDeviceValue(row, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        for (const auto& field : fields) {
            if (std::memchr(field, 0, sizeof field) == nullptr) std::abort();  // every field ends in the buffer
        }
    }
    XMLClose();
    return 0;
}
