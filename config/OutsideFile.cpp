#include "OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ListFiles.h"
#include "ScopeExit.h"

namespace {

[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason) {
    throw EFileRefused("The file \"" + fileName + "\" was not read: " + reason + ".");
}

std::string RealPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) throw EInOutError("Cannot open file \"" + path + "\".");
    return real.get();
}

// The file a name stands for: the name itself, or the target of a link that stays in its folder.
std::string FileBehind(const std::string& fileName) {
    struct stat link{};
    if (::lstat(fileName.c_str(), &link) != 0) throw EInOutError("Cannot open file \"" + fileName + "\".");
    if (!S_ISLNK(link.st_mode)) return fileName;
    const std::string target = RealPath(fileName);
    const std::string folder = ExtractFilePath(fileName);
    std::string realFolder = RealPath(folder.empty() ? "." : folder);
    if (realFolder.back() != '/') realFolder += '/';
    if (target.compare(0, realFolder.size(), realFolder) != 0) Refuse(fileName, "it is a link out of its folder");
    return target;
}

}  // namespace

namespace {

// The file opened for reading after its checks; its size in size.
int OpenOutsideFile(const std::string& fileName, std::string& path, size_t& size) {
    path = FileBehind(fileName);
    // Not blocking: a FIFO is refused below instead of waited for.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) Refuse(fileName, "it is a link out of its folder");
        throw EInOutError("Cannot open file \"" + fileName + "\".");
    }
    ScopeExit closeFile([fd] { ::close(fd); });
    struct stat st{};
    if (::fstat(fd, &st) != 0) throw EInOutError("Cannot read file \"" + fileName + "\".");
    if (!S_ISREG(st.st_mode)) Refuse(fileName, "it is not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > MaxListFileBytes) Refuse(fileName, "it is larger than 4 MB");
    size = static_cast<size_t>(st.st_size);
    closeFile.Release();
    return fd;
}

}  // namespace

void CheckOutsideFile(const std::string& fileName) {
    std::string path;
    size_t size = 0;
    ::close(OpenOutsideFile(fileName, path, size));
}

std::string ReadOutsideFile(const std::string& fileName, std::string* realName) {
    std::string path;
    size_t size = 0;
    const int fd = OpenOutsideFile(fileName, path, size);
    const ScopeExit closeFile([fd] { ::close(fd); });
    constexpr size_t limit = MaxListFileBytes;
    // The file may grow while it is read: one byte beyond the bound tells.
    std::string bytes(size + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > limit) Refuse(fileName, "it is larger than 4 MB");
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EInOutError("Cannot read file \"" + fileName + "\".");
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    if (realName) *realName = path;
    return bytes;
}

void CheckConfigText(const std::string& text, const std::string& fileName) {
    if (text.find('\0') != std::string::npos) Refuse(fileName, "it is damaged (it holds a zero byte)");
    size_t lines = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end - start > MaxConfigLineBytes) Refuse(fileName, "it is damaged (a line is longer than 64 KB)");
        if (++lines > MaxConfigLines) Refuse(fileName, "it is damaged (it has more than 4096 lines)");
        // CR LF, LF or CR ends a line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}
