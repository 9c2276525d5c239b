#include "ConfigEnvelope.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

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

namespace {

// The digests of the envelopes made of plain uploads, the newest last; a few are plenty (one
// per device whose upload has not been read yet).
std::mutex LandedPlainLock;
std::deque<std::string> LandedPlain;
constexpr size_t LandedPlainKept = 1024;

void NoteLanding(const std::string& digest, bool plain) {
    const std::lock_guard<std::mutex> hold(LandedPlainLock);
    std::erase(LandedPlain, digest);
    if (!plain) return;
    LandedPlain.push_back(digest);
    if (LandedPlain.size() > LandedPlainKept) LandedPlain.pop_front();
}

}  // namespace

bool LandDeviceConfig(std::string& bytes) {
    try {
        std::string text;
        bool digestMatches = false;
        const bool deciphers = DecipherConfigText(bytes, text, digestMatches);
        const std::string firstLine = bytes.substr(0, bytes.find_first_of(std::string("\r\n\0", 3)));
        if ((deciphers && digestMatches) || !IsPlainConfigHead(firstLine)) {
            if (deciphers && digestMatches) NoteLanding(bytes.substr(0, DigestSize), false);
            return true;
        }
        bytes = EncipherConfigText(bytes);
        NoteLanding(bytes.substr(0, DigestSize), true);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CameEnciphered(const std::string& envelope) {
    if (envelope.size() < DigestSize) return true;
    const std::string digest = envelope.substr(0, DigestSize);
    const std::lock_guard<std::mutex> hold(LandedPlainLock);
    return std::find(LandedPlain.begin(), LandedPlain.end(), digest) == LandedPlain.end();
}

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

// A replacement that failed: the file and the system's reason (the error of the step that failed).
EInOutError NotWritten(const std::string& shownName, int error) {
    return EInOutError("The file \"" + shownName + "\" was not written: " + std::generic_category().message(error) +
                       ".");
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
    if (fd < 0) throw NotWritten(shownName, errno);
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
        if (n <= 0) throw NotWritten(shownName, n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) throw NotWritten(shownName, errno);
    Step("written");
    if (!named) {
        if (!NameUnnamedFile(fd, folder, temp)) throw NotWritten(shownName, errno);
        named = true;
    }
    Step("named");
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    fd = -1;
    if (!closed) throw NotWritten(shownName, closeError);
    if (::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
        throw NotWritten(shownName, errno);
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
    if (folder < 0) throw NotWritten(fileName, errno);
    const ScopeExit closeFolder([folder] { ::close(folder); });
    const std::string name = ExtractFileName(fileName);
    // A file that is there keeps its rights; a new one takes those the process gives.
    struct stat old {};
    std::optional<mode_t> mode;
    if (::fstatat(folder, name.c_str(), &old, 0) == 0) mode = old.st_mode & 07777;
    ReplaceFileBytesAt(folder, name, bytes, fileName, mode);
}

namespace {

struct TServed {
    std::string Envelope;  // what the file holds
    std::string Served;    // what the device fetches
};
std::mutex ServedLock;
std::map<std::string, TServed> Served;
constexpr size_t ServedKept = 1024;

}  // namespace

void WriteDeviceConfig(const std::string& fileName, const std::string& text, bool enciphered) {
    const std::string envelope = EncipherConfigText(text);
    {
        const std::lock_guard<std::mutex> hold(ServedLock);
        Served.erase(fileName);
    }
    ReplaceFileBytes(fileName, envelope);
    const std::lock_guard<std::mutex> hold(ServedLock);
    if (Served.size() >= ServedKept) Served.erase(Served.begin());
    Served[fileName] = {envelope, enciphered ? envelope : text};
}

std::optional<std::string> ServedDeviceConfig(const std::string& fileName) {
    TServed served;
    {
        const std::lock_guard<std::mutex> hold(ServedLock);
        const auto it = Served.find(fileName);
        if (it == Served.end()) return std::nullopt;
        served = it->second;
    }
    try {
        if (ReadFileBytes(fileName) == served.Envelope) return served.Served;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

int ServedDeviceConfigDescriptor(const std::string& fileName) {
    const std::optional<std::string> served = ServedDeviceConfig(fileName);
    if (!served) return -1;
    const int fd = ::memfd_create("config", MFD_CLOEXEC);
    if (fd < 0) return -1;
    for (size_t done = 0; done < served->size();) {
        const ssize_t n = ::write(fd, served->data() + done, served->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string ReadConfigFileText(const std::string& fileName) { return ConfigFileText(ReadFileBytes(fileName)); }

std::string ConfigFileText(const std::string& bytes) {
    std::string text;
    bool digestMatches = false;
    if (DecipherConfigText(bytes, text, digestMatches) && digestMatches) return text;
    return bytes;
}
