// Arbitrary bytes as the saved device list (Deviceinfo.xml), read through the store's own
// reader: every row read back into buffers of the size the program passes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ORDEL.h"

namespace {

int Memory = -1;  // the file's bytes, read through its /proc path (rewriting a disk file is slow)
std::string File;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Memory = memfd_create(DeviceInfoFileName, 0);
    if (Memory < 0) std::abort();
    File = "/proc/self/fd/" + std::to_string(Memory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ftruncate(Memory, 0) != 0 || (size > 0 && pwrite(Memory, data, size, 0) != static_cast<ssize_t>(size)))
        return 0;
    const int count = OpenXMLDocument(File.c_str());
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
