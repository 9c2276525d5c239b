// The device information store: writes the device list to Deviceinfo.xml and reads it back.
// Plain C exports. The reading functions keep one table and the writing ones one document: each
// group is called from one thread at a time (the program reads on a thread of its own at start-up,
// and writes at the close once that reading has ended).
//
// Writing: BuildDocumentXML, CreateNode once per device, XMLSave.
// Reading: OpenXMLDocument, GetDeviceValue for each row 1..count, XMLClose.
#pragma once

#define ORDEL_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
// The saved list's file, in the current directory; the program loads, saves and deletes this name.
inline constexpr const char* DeviceInfoFileName = "Deviceinfo.xml";
// The most devices a saved list may hold (as many as discovery lists), and the largest file it
// may be (that many devices of 1 KB each); a larger list is not read.
inline constexpr int MaxSavedDevices = 65536;
inline constexpr long long MaxSavedListBytes = MaxSavedDevices * 1024LL;
// What its text may hold, since a parse costs by the nodes it makes, not by the bytes: at most
// eight nodes (elements, comments, texts) and eight attributes a device, and elements nested at
// most this deep (a device's fields lie at depth 3).
inline constexpr long long MaxSavedListNodes = (MaxSavedDevices + 1) * 8LL;
inline constexpr long long MaxSavedListAttributes = (MaxSavedDevices + 1) * 8LL;
inline constexpr int MaxSavedListDepth = 32;

extern "C" {
#endif

// The six texts of one device (zero-terminated, single-byte code page).
struct DeviceInfoEntry {
    const char* ModeName;
    const char* MacAddress;
    const char* IPAddress;
    const char* NetMask;
    const char* fwVersion;
    const char* DeviceName;
};

// Starts an empty document with its element Root. 0, or -1 when no document can be made.
ORDEL_EXPORT int BuildDocumentXML(void);
// Appends one device element to Root. 0, or -1 when there is no document or no entry.
ORDEL_EXPORT int CreateNode(const struct DeviceInfoEntry* entry);
// Saves the document as Deviceinfo.xml in the current directory and releases it. The file is
// replaced only by a complete new one, flushed to disk before it takes the old one's place
// (FileReplace.h). 0, or -1 with errno the reason when the file was not replaced (it then holds
// what it held) or there was no document (EINVAL).
ORDEL_EXPORT int XMLSave(void);

// Reads the file at path into the table of devices (rows 1..count, every device the file holds)
// and returns the count. A file that cannot be read or parsed, that is not a regular file, that
// is larger than MaxSavedListBytes, holds more than MaxSavedDevices devices, more nodes or
// attributes or deeper elements than the bounds above, or ends inside its markup or with an
// element still open (a file cut short) returns -1 and leaves the table and the count as they
// were, so that a caller can tell it from a list without devices. A file beyond a bound is
// refused before it is parsed.
ORDEL_EXPORT int OpenXMLDocument(const char* path);
// Copies the fields of row index (1..count) into the caller's buffers of 128 bytes each, cutting
// longer texts; a field the file did not give leaves its buffer untouched, as does an index
// outside the rows. Null buffers are skipped. Returns 0.
ORDEL_EXPORT int GetDeviceValue(int index, char* ModeName, char* MacAddress, char* IPAddress, char* NetMask,
                                char* fwVersion, char* DeviceName);
// Releases the texts of the rows read and returns the count.
ORDEL_EXPORT int XMLClose(void);

#ifdef __cplusplus
}

class CORDEL {
public:
    ORDEL_EXPORT CORDEL& operator=(const CORDEL& other);
};
#endif
