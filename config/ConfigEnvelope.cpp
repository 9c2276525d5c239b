/*
 * Converts configuration text to and from its enciphered envelope, and moves whole files between
 * disk and memory. The two envelope functions work only on strings and share one key, vector and
 * digest helper, while the file helpers carry bytes without knowing their format. Replacing a file
 * goes through a temporary neighbour and a rename, so the steps there depend on their order.
 */
#include "ConfigEnvelope.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>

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

// Owns the arrays returned by the DES functions, so they are released even when building a string
// or digest throws.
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
    // length goes in as the text size and comes back as the padded cipher size: 13 bytes of text
    // give 16 of cipher and an envelope of 32.
    Buffer cipher(DesEncryptCBC(ConfigFileKey, data, &length, ConfigFileIV));
    if (!cipher) throw Exception("Configuration text could not be enciphered");
    return Md5(text) + std::string(reinterpret_cast<const char*>(cipher.get()), static_cast<size_t>(length));
}

bool DecipherConfigText(const std::string& envelope, std::string& text, bool& digestMatches) {
    if (envelope.size() < DigestSize) return false;
    const size_t bodySize = envelope.size() - DigestSize;
    // The upper bound keeps the later cast to int from overflowing. On these early returns text
    // and digestMatches stay untouched.
    if (bodySize % 8 != 0 || bodySize > 0x7FFFFFF0u) return false;
    static const unsigned char none = 0;
    const auto* body = bodySize == 0 ? &none : reinterpret_cast<const unsigned char*>(envelope.data() + DigestSize);
    Buffer plain(DesDecryptCBC(ConfigFileKey, body, static_cast<int>(bodySize), ConfigFileIV));
    if (!plain) return false;
    const auto* chars = reinterpret_cast<const char*>(plain.get());
    size_t size = bodySize;
    while (size > 0 && chars[size - 1] == '\0') --size;
    text.assign(chars, size);
    // The digest covers the text without padding, so it is compared after the zeros are stripped.
    // A mismatch is only reported through the flag; the text is still delivered.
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
    // Flushing first brings buffered write errors into the check below; the destructor would
    // swallow them.
    out.flush();
    if (!out) throw EInOutError("Cannot write file \"" + fileName + "\".");
}

void ReplaceFileBytes(const std::string& fileName, const std::string& bytes) {
    // mkstemp overwrites the X's in place, so partial then holds the real name. Staying in the
    // same folder keeps the rename within one file system.
    std::string partial = fileName + ".XXXXXX";
    int fd = ::mkstemp(partial.data());
    if (fd < 0) throw EInOutError("Cannot create a file beside \"" + fileName + "\".");
    bool replaced = false;
    const ScopeExit cleanup([&] {
        if (fd >= 0) ::close(fd);
        if (!replaced) ::unlink(partial.c_str());
    });
    struct stat old{};
    // mkstemp creates the file with owner-only access, which remains when there is no old file to
    // copy a mode from.
    if (::stat(fileName.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw EInOutError("Cannot write file \"" + partial + "\".");
        done += static_cast<size_t>(n);
    }
    // Syncing must precede the rename, or a crash could leave the final name on incomplete data.
    const bool written = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // Stops the cleanup from closing the descriptor a second time.
    fd = -1;
    if (!written || !closed) throw EInOutError("Cannot write file \"" + partial + "\".");
    if (::rename(partial.c_str(), fileName.c_str()) != 0) throw EInOutError("Cannot replace file \"" + fileName + "\".");
    replaced = true;
    // The new name is lasting once its folder is synced too.
    const std::string folder = ExtractFilePath(fileName);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}
