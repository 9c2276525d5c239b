/*
 * Turns configuration texts into enciphered envelopes and back, and decides what is stored on disk
 * and what a device is given. An upload passes through LandDeviceConfig, which enciphers a plain
 * text and remembers its digest for CameEnciphered. A file written for a device goes through
 * WriteDeviceConfig, whose memory entry ServedDeviceConfig later checks against the bytes on disk.
 * Both memories are bounded, guarded by their own mutex and lost when the program ends; callers
 * then get the answers for an unknown file.
 */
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
#include "FileReplace.h"
#include "KsDes.h"
#include "SysUtils.h"

// Files already written depend on these bytes and on the vector below. After a change to either,
// their digests would no longer match and ConfigFileText would return the raw envelope instead of
// the text.
const unsigned char ConfigFileKey[8] = {0x3a, 0x91, 0xc4, 0x5e, 0x07, 0xbd, 0x2f, 0x68};
const unsigned char ConfigFileIV[8] = {0xd4, 0x07, 0x6b, 0x9a, 0xe1, 0x58, 0x3f, 0xc2};

std::function<void(const std::string& text)> ConfigFileLog;

namespace {

constexpr size_t DigestSize = 16;

// Returns the 16 raw digest bytes, not hex digits. The size is checked because the envelope
// functions cut the header at exactly DigestSize.
std::string Md5(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr) != 1 || size != DigestSize) {
        throw Exception("MD5 digest failed");
    }
    return {reinterpret_cast<const char*>(digest), size};
}

// The cipher functions hand over arrays, which need delete[]; the default deleter of this
// unique_ptr type would use plain delete.
struct BufferDeleter {
    void operator()(unsigned char* p) const { delete[] p; }
};
using Buffer = std::unique_ptr<unsigned char, BufferDeleter>;

}  // namespace

std::string ConfigText(const TStringList& lines) { return lines.Text(); }

// length goes in as the text's size and comes back as the cipher text's. A 10-byte text is padded
// to 16, which makes an envelope of 32 bytes. The digest covers the text without its padding.
std::string EncipherConfigText(const std::string& text) {
    int length = static_cast<int>(text.size());
    // The cipher needs a data pointer even for an empty text.
    static const unsigned char none = 0;
    const auto* data = text.empty() ? &none : reinterpret_cast<const unsigned char*>(text.data());
    Buffer cipher(DesEncryptCBC(ConfigFileKey, data, &length, ConfigFileIV));
    if (!cipher) throw Exception("Configuration text could not be enciphered");
    return Md5(text) + std::string(reinterpret_cast<const char*>(cipher.get()), static_cast<size_t>(length));
}

// On false, text and digestMatches are left untouched. On true, text is filled even when the
// digest differs, so a caller has to test both results. An envelope of 40 bytes has a body of 24,
// which passes the length test; one of 41 does not.
bool DecipherConfigText(const std::string& envelope, std::string& text, bool& digestMatches) {
    if (envelope.size() < DigestSize) return false;
    const size_t bodySize = envelope.size() - DigestSize;
    // The upper bound keeps the size within the int that DesDecryptCBC takes.
    if (bodySize % 8 != 0 || bodySize > 0x7FFFFFF0u) return false;
    static const unsigned char none = 0;
    const auto* body = bodySize == 0 ? &none : reinterpret_cast<const unsigned char*>(envelope.data() + DigestSize);
    Buffer plain(DesDecryptCBC(ConfigFileKey, body, static_cast<int>(bodySize), ConfigFileIV));
    if (!plain) return false;
    const auto* chars = reinterpret_cast<const char*>(plain.get());
    // The padding's length is not recorded, so trailing zeros are dropped until another byte is
    // met. This has to come before the digest comparison, because the digest was taken without
    // padding.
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
// Holds each digest at most once, oldest at the front, since NoteLanding removes a digest before
// adding it.
std::deque<std::string> LandedPlain;
constexpr size_t LandedPlainKept = 1024;

// Removing first serves both cases: a repeated plain upload moves to the newest place, and an
// enciphered upload of the same text cancels the earlier mark. The 1025th digest pushes out the
// oldest.
void NoteLanding(const std::string& digest, bool plain) {
    const std::lock_guard<std::mutex> hold(LandedPlainLock);
    std::erase(LandedPlain, digest);
    if (!plain) return;
    LandedPlain.push_back(digest);
    if (LandedPlain.size() > LandedPlainKept) LandedPlain.pop_front();
}

}  // namespace

// False reports an exception, not a kind of upload; bytes that are neither a matching envelope nor
// plain text also give true and stay unchanged.
bool LandDeviceConfig(std::string& bytes) {
    try {
        std::string text;
        bool digestMatches = false;
        const bool deciphers = DecipherConfigText(bytes, text, digestMatches);
        // The explicit length 3 keeps the zero byte in the set of line ends; a bare literal would
        // stop before it.
        const std::string firstLine = bytes.substr(0, bytes.find_first_of(std::string("\r\n\0", 3)));
        // A matching digest is tested first, so an envelope whose bytes happen to contain the
        // model prefix is not enciphered a second time.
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

// A digest that is not in the list counts as enciphered, including one pushed out by newer
// landings or noted before a restart.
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
    // Flushing before the test brings errors of buffered writes to light here; the stream's
    // destructor would drop them.
    out.flush();
    if (!out) throw EInOutError("Cannot write file \"" + fileName + "\".");
}

std::function<void(const char* step)> ReplaceFileStep;

void RemoveReplacementLeftover(int folder, const std::string& name) { filereplace::RemoveLeftover(folder, name); }

namespace {

// A replacement that failed: the file and the system's reason (the error of the step that failed).
EInOutError NotWritten(const std::string& shownName, int error) {
    return EInOutError("The file \"" + shownName + "\" was not written: " + std::generic_category().message(error) +
                       ".");
}

// Calling an empty std::function throws, so the hook is tested first.
void Step(const char* step) {
    if (ReplaceFileStep) ReplaceFileStep(step);
}

}  // namespace

void ReplaceFileBytesAt(int folder, const std::string& name, const std::string& bytes, const std::string& shownName,
                        std::optional<mode_t> mode) {
    if (const int error = filereplace::ReplaceAt(folder, name, bytes, mode, Step)) throw NotWritten(shownName, error);
}

void ReplaceFileBytes(const std::string& fileName, const std::string& bytes) {
    if (const int error = filereplace::Replace(fileName, bytes, Step)) throw NotWritten(fileName, error);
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

// The old entry goes before the file is replaced, so a failed replacement leaves no entry for the
// name. The lock is not held while the disk is written.
void WriteDeviceConfig(const std::string& fileName, const std::string& text, bool enciphered) {
    const std::string envelope = EncipherConfigText(text);
    {
        const std::lock_guard<std::mutex> hold(ServedLock);
        Served.erase(fileName);
    }
    ReplaceFileBytes(fileName, envelope);
    const std::lock_guard<std::mutex> hold(ServedLock);
    // The map is ordered by name, so a full map gives up its first name in that order, not its
    // oldest entry.
    if (Served.size() >= ServedKept) Served.erase(Served.begin());
    Served[fileName] = {envelope, enciphered ? envelope : text};
}

// The entry is copied under the lock and the file read after its release, so slow disk access does
// not hold up other threads. A file that differs or cannot be read gives none.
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
    // A write may take only part of the bytes, so done advances by what was taken; an interrupted
    // call is simply repeated.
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
    // Writing left the offset at the end, so the seek above is what lets the caller read from the
    // first byte.
    return fd;
}

std::string ReadConfigFileText(const std::string& fileName) { return ConfigFileText(ReadFileBytes(fileName)); }

// Deciphering alone proves nothing, since any body of a fitting length can be run through the
// cipher; only the matching digest selects the deciphered text.
std::string ConfigFileText(const std::string& bytes) {
    std::string text;
    bool digestMatches = false;
    if (DecipherConfigText(bytes, text, digestMatches) && digestMatches) return text;
    return bytes;
}
