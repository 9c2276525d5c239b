#include "ConfigEnvelope.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "Classes.h"
#include "KsDes.h"
#include "ScopeExit.h"
#include "SysUtils.h"

const unsigned char ConfigFileKey[8] = {0x3a, 0x91, 0xc4, 0x5e, 0x07, 0xbd, 0x2f, 0x68};
const unsigned char ConfigFileIV[8] = {0xd4, 0x07, 0x6b, 0x9a, 0xe1, 0x58, 0x3f, 0xc2};

std::function<void(const std::string& text)> ConfigFileLog;

namespace {

constexpr size_t DigestSize = 16;

std::string Md5(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr) != 1 || size != DigestSize) {
        throw Exception("MD5 digest failed");
    }
    return {reinterpret_cast<const char*>(digest), size};
}

struct BufferDeleter {
    void operator()(unsigned char* p) const { delete[] p; }
};
using Buffer = std::unique_ptr<unsigned char, BufferDeleter>;

}  // namespace

std::string ConfigText(const TStringList& lines) { return lines.Text(); }

std::string EncipherConfigText(const std::string& text) {
    int length = static_cast<int>(text.size());
    // The cipher needs a data pointer even for an empty text.
    static const unsigned char none = 0;
    const auto* data = text.empty() ? &none : reinterpret_cast<const unsigned char*>(text.data());
    Buffer cipher(DesEncryptCBC(ConfigFileKey, data, &length, ConfigFileIV));
    if (!cipher) throw Exception("Configuration text could not be enciphered");
    return Md5(text) + std::string(reinterpret_cast<const char*>(cipher.get()), static_cast<size_t>(length));
}

bool DecipherConfigText(const std::string& envelope, std::string& text, bool& digestMatches) {
    if (envelope.size() < DigestSize) return false;
    const size_t bodySize = envelope.size() - DigestSize;
    if (bodySize % 8 != 0 || bodySize > 0x7FFFFFF0u) return false;
    static const unsigned char none = 0;
    const auto* body = bodySize == 0 ? &none : reinterpret_cast<const unsigned char*>(envelope.data() + DigestSize);
    Buffer plain(DesDecryptCBC(ConfigFileKey, body, static_cast<int>(bodySize), ConfigFileIV));
    if (!plain) return false;
    const auto* chars = reinterpret_cast<const char*>(plain.get());
    size_t size = bodySize;
    while (size > 0 && chars[size - 1] == '\0') --size;
    text.assign(chars, size);
    digestMatches = Md5(text) == envelope.substr(0, DigestSize);
    return true;
}

bool IsPlainConfigHead(const std::string& firstLine) { return firstLine.find("VNX") != std::string::npos; }

std::string ReadFileBytes(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EInOutError("Cannot open file \"" + fileName + "\".");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EInOutError("Cannot read file \"" + fileName + "\".");
    return data;
}

void WriteFileBytes(const std::string& fileName, const std::string& bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EInOutError("Cannot create file \"" + fileName + "\".");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw EInOutError("Cannot write file \"" + fileName + "\".");
}

std::function<void(const char* step)> ReplaceFileStep;

std::string ReplacementName(const std::string& name) { return name + ".new"; }

void RemoveReplacementLeftover(int folder, const std::string& name) {
    (void)::unlinkat(folder, ReplacementName(name).c_str(), 0);
}

namespace {

void Step(const char* step) {
    if (ReplaceFileStep) ReplaceFileStep(step);
}

// The unnamed file given the name in folder; false when it cannot be.
bool NameUnnamedFile(int fd, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc, the descriptor itself (a right the process may lack).
    return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

void ReplaceFileBytesAt(int folder, const std::string& name, const std::string& bytes, const std::string& shownName,
                        std::optional<mode_t> mode) {
    const std::string temp = ReplacementName(name);
    RemoveReplacementLeftover(folder, name);
    bool named = false;
    int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A file system without unnamed files: the new file has its name from the start.
        fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        named = fd >= 0;
    }
    if (fd < 0) throw EInOutError("Cannot create a file beside \"" + shownName + "\".");
    bool replaced = false;
    const ScopeExit cleanup([&] {
        if (fd >= 0) ::close(fd);
        if (named && !replaced) ::unlinkat(folder, temp.c_str(), 0);
    });
    // The rights kept exactly, whatever the process's mask takes away.
    if (mode) (void)::fchmod(fd, *mode);
    Step("created");
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw EInOutError("Cannot write a file beside \"" + shownName + "\".");
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) throw EInOutError("Cannot write a file beside \"" + shownName + "\".");
    Step("written");
    if (!named) {
        if (!NameUnnamedFile(fd, folder, temp)) throw EInOutError("Cannot create a file beside \"" + shownName + "\".");
        named = true;
    }
    Step("named");
    const bool closed = ::close(fd) == 0;
    fd = -1;
    if (!closed) throw EInOutError("Cannot write a file beside \"" + shownName + "\".");
    if (::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
        throw EInOutError("Cannot replace file \"" + shownName + "\".");
    }
    replaced = true;
    Step("replaced");
    // The new name is lasting once its folder is synced too.
    const int sync = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sync >= 0) {
        (void)::fsync(sync);
        ::close(sync);
    }
}

void ReplaceFileBytes(const std::string& fileName, const std::string& bytes) {
    const std::string path = ExtractFilePath(fileName);
    const int folder = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) throw EInOutError("Cannot create a file beside \"" + fileName + "\".");
    const ScopeExit closeFolder([folder] { ::close(folder); });
    const std::string name = ExtractFileName(fileName);
    // A file that is there keeps its rights; a new one takes those the process gives.
    struct stat old{};
    std::optional<mode_t> mode;
    if (::fstatat(folder, name.c_str(), &old, 0) == 0) mode = old.st_mode & 07777;
    ReplaceFileBytesAt(folder, name, bytes, fileName, mode);
}
