#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "ORDEL.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "WriteFailures.h"

using vantrel::test::TempDir;

namespace {

using Fields = std::array<std::string, 6>;  // ModeName, MacAddress, IPAddress, NetMask, fwVersion, DeviceName

const Fields Untouched = {"#", "#", "#", "#", "#", "#"};

// The XML parser's memory, through the allocation functions of the XML library (one for the whole
// process, so installed before any test runs): what it holds now and the most it held since Reset.
class ParserMemory {
public:
    static void Reset() { Peak = Now; }
    static size_t PeakSinceReset() { return Peak - Now; }

private:
    static constexpr size_t Header = 16;
    static void* Allocate(size_t size) {
        auto* block = static_cast<char*>(std::malloc(size + Header));
        if (!block) return nullptr;
        std::memcpy(block, &size, sizeof size);
        Now += size;
        Peak = std::max(Peak, Now);
        return block + Header;
    }
    static void Free(void* pointer) {
        if (!pointer) return;
        char* block = static_cast<char*>(pointer) - Header;
        size_t size = 0;
        std::memcpy(&size, block, sizeof size);
        Now -= size;
        std::free(block);
    }
    static inline size_t Now = 0;
    static inline size_t Peak = 0;
    static inline const bool Installed = (pugi::set_memory_management_functions(Allocate, Free), true);
};

// The saved list lives in the current directory: every test runs in a folder of its own.
class DeviceInfoStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetCurrentDir(Dir.Path())); }
    void TearDown() override { SetCurrentDir(Previous); }

    static void Write(const std::vector<Fields>& devices) {
        ASSERT_EQ(BuildDocumentXML(), 0);
        for (const Fields& f : devices) {
            const DeviceInfoEntry entry{f[0].c_str(), f[1].c_str(), f[2].c_str(),
                                        f[3].c_str(), f[4].c_str(), f[5].c_str()};
            EXPECT_EQ(CreateNode(&entry), 0);
        }
        EXPECT_EQ(XMLSave(), 0);
    }

    // The caller's six buffers of 128 bytes, each holding "#" before the call.
    static Fields Read(int index) {
        char buffers[6][128];
        for (auto& b : buffers) std::strcpy(b, "#");
        GetDeviceValue(index, buffers[0], buffers[1], buffers[2], buffers[3], buffers[4], buffers[5]);
        Fields f;
        for (int i = 0; i < 6; ++i) f[i] = buffers[i];
        return f;
    }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Previous = GetCurrentDir();
    TempDir Dir;
};

}  // namespace

TEST_F(DeviceInfoStore, WrittenDevicesReadBackInOrder) {
    const std::vector<Fields> devices = {
        {"VNX-7350AP", "00:11:22:33:44:55", "192.168.1.2", "255.255.255.0", "2.50", "Hall"},
        {"VNX-7350AP", "00:11:22:33:44:66", "192.168.1.3", "255.255.0.0", "2.51", "Caf\xe9 <&\"'>"},
    };
    Write(devices);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file("Deviceinfo.xml"));
    EXPECT_EQ(std::distance(doc.children().begin(), doc.children().end()), 1);
    const pugi::xml_node root = doc.child("Root");
    const char* const names[] = {"ModeName", "MacAddress", "IPAddress", "NetMask", "fwVersion", "DeviceName"};
    size_t d = 0;
    for (const pugi::xml_node& device : root.children()) {
        ASSERT_LT(d, devices.size());
        EXPECT_STREQ(device.name(), "device");
        EXPECT_STREQ(device.attribute("Value").as_string("missing"), "");
        int i = 0;
        for (const pugi::xml_node& field : device.children()) {
            ASSERT_LT(i, 6);
            EXPECT_STREQ(field.name(), names[i]);
            EXPECT_TRUE(field.first_child().empty());
            EXPECT_EQ(std::distance(field.attributes().begin(), field.attributes().end()), 1);
            // Single-byte texts are stored as UTF-8.
            const std::string expected = d == 1 && i == 5 ? "Caf\xc3\xa9 <&\"'>" : devices[d][i];
            EXPECT_EQ(field.attribute("Value").value(), expected);
            ++i;
        }
        EXPECT_EQ(i, 6);
        ++d;
    }
    EXPECT_EQ(d, 2u);
    EXPECT_EQ(Dir.Read("Deviceinfo.xml").find("<?xml"), std::string::npos);

    ASSERT_EQ(OpenXMLDocument("Deviceinfo.xml"), 2);
    EXPECT_EQ(Read(1), devices[0]);
    EXPECT_EQ(Read(2), devices[1]);
    EXPECT_EQ(Read(0), Untouched);
    EXPECT_EQ(Read(3), Untouched);
    EXPECT_EQ(XMLClose(), 2);

    // A new document starts empty, and a new reading starts at row 1.
    Write({devices[1]});
    ASSERT_EQ(OpenXMLDocument("Deviceinfo.xml"), 1);
    EXPECT_EQ(Read(1), devices[1]);
    EXPECT_EQ(Read(2), Untouched);
    XMLClose();
}

TEST_F(DeviceInfoStore, ReadsEveryNodeBelowRootAsARow) {
    Dir.Write(
        "Deviceinfo.xml",
        "<?xml version=\"1.0\"?>\n"
        "<Root>\n"
        "  <device Value=\"\">\n"
        "    <ModeName Value=\"M1\"/><MacAddress Value=\"A1\"/><IPAddress Value=\"10.0.0.1\"/>\n"
        "    <NetMask Value=\"255.0.0.0\"/><fwVersion Value=\"2.5\"/><DeviceName Value=\"\xe2\x82\xac\xc3\xa9\"/>\n"
        "  </device>\n"
        "  <!-- a comment is a row without fields -->\n"
        "  <device>\n"
        "    <modename Value=\"lower case fills nothing\"/>\n"
        "    <ModeName Other=\"x\" Value=\"M3\"/><IPAddress Value=\"10.0.0.3\"><DeviceName "
        "Value=\"deep\"/></IPAddress>\n"
        "  </device>\n"
        "</Root>\n");
    ASSERT_EQ(OpenXMLDocument("Deviceinfo.xml"), 3);
    EXPECT_EQ(Read(1), (Fields{"M1", "A1", "10.0.0.1", "255.0.0.0", "2.5", "?\xe9"}));
    EXPECT_EQ(Read(2), Untouched);
    EXPECT_EQ(Read(3), (Fields{"M3", "#", "10.0.0.3", "#", "#", "#"}));
    XMLClose();

    // A declared single-byte encoding is honoured.
    Dir.Write(
        "latin.xml",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root><device><DeviceName Value=\"Caf\xe9\"/></device></Root>");
    ASSERT_EQ(OpenXMLDocument("latin.xml"), 1);
    EXPECT_EQ(Read(1)[5], "Caf\xe9");
    XMLClose();
}

TEST_F(DeviceInfoStore, KeepsEveryDeviceAndNeverWritesPastTheBuffers) {
    std::vector<Fields> devices;
    for (int i = 1; i <= 5000; ++i) {
        const std::string n = std::to_string(i);
        devices.push_back({"M" + n, "A" + n, "10.0." + n, "N" + n, "F" + n, "D" + n});
    }
    devices[0][5] = std::string(300, 'x');
    Write(devices);
    ASSERT_EQ(OpenXMLDocument("Deviceinfo.xml"), 5000);
    for (int i = 2; i <= 5000; ++i) ASSERT_EQ(Read(i), devices[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(Read(5001), Untouched);
    EXPECT_FALSE(FileExists(Dir.File("Deviceinfo.xml.new")));

    // Long texts are cut to 127 characters and their zero; the byte after the 128 stays.
    char buffers[6][200];
    for (auto& b : buffers) std::memset(b, '#', sizeof b);
    GetDeviceValue(1, buffers[0], buffers[1], buffers[2], buffers[3], buffers[4], buffers[5]);
    EXPECT_EQ(std::string(buffers[5]), std::string(127, 'x'));
    EXPECT_EQ(buffers[5][128], '#');
    EXPECT_STREQ(buffers[0], "M1");
    GetDeviceValue(2, nullptr, nullptr, nullptr, nullptr, nullptr, buffers[5]);  // null buffers are skipped
    EXPECT_STREQ(buffers[5], "D2");
    EXPECT_EQ(XMLClose(), 5000);
}

TEST_F(DeviceInfoStore, FailuresLeaveTheTableAndTheFile) {
    // A list without devices reads as 0; a file that cannot be read or parsed as -1, so that the
    // caller can tell the two apart.
    Dir.Write("empty.xml", "<Root/>");
    ASSERT_EQ(OpenXMLDocument("empty.xml"), 0);
    EXPECT_EQ(OpenXMLDocument("missing.xml"), -1);

    Write({{"M", "A", "I", "N", "F", "D"}});
    const std::string saved = Dir.Read("Deviceinfo.xml");
    ASSERT_EQ(OpenXMLDocument("Deviceinfo.xml"), 1);
    Dir.Write("broken.xml", "<Root><device><ModeName Value=\"X\"/></device>");
    Dir.Write("nothing.xml", "");
    for (const char* path : {"broken.xml", "nothing.xml", "missing.xml", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(OpenXMLDocument(path), -1) << (path ? path : "null");
    }
    EXPECT_EQ(Read(1), (Fields{"M", "A", "I", "N", "F", "D"}));
    EXPECT_EQ(XMLClose(), 1);

    // Without a document nothing is written.
    const DeviceInfoEntry entry{"a", "b", "c", "d", "e", "f"};
    EXPECT_EQ(CreateNode(&entry), -1);
    errno = 0;
    EXPECT_EQ(XMLSave(), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(Dir.Read("Deviceinfo.xml"), saved);
}

// A save that cannot be completed says why (errno) and leaves the previous file whole, with
// nothing beside it; the next save that can be completed is.
TEST_F(DeviceInfoStore, AFailedSaveSaysWhyAndKeepsThePreviousFile) {
    Write({{"M", "A", "I", "N", "F", "D"}});
    const std::string saved = Dir.Read("Deviceinfo.xml");
    struct Case {
        const char* Where;
        int Error;
        std::function<std::shared_ptr<void>()> Fail;
    };
    const Case cases[] = {
        {"a full disk", EFBIG, [] { return std::make_shared<vantrel::test::DiskFullAfter>(16); }},
        {"a read-only folder", EACCES, [this] { return std::make_shared<vantrel::test::ReadOnlyFolder>(Dir.Path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        int error = 0;
        {
            const std::shared_ptr<void> failure = c.Fail();
            const std::vector<std::string> before = Names();
            ASSERT_EQ(BuildDocumentXML(), 0);
            const DeviceInfoEntry entry{"M2", "A2", "I2", "N2", "F2", "D2"};
            ASSERT_EQ(CreateNode(&entry), 0);
            EXPECT_EQ(XMLSave(), -1);
            error = errno;
            EXPECT_EQ(Names(), before);
        }
        EXPECT_EQ(error, c.Error) << std::strerror(error);
        EXPECT_EQ(Dir.Read("Deviceinfo.xml"), saved);
    }
    Write({{"M2", "A2", "I2", "N2", "F2", "D2"}});
    ASSERT_EQ(OpenXMLDocument("Deviceinfo.xml"), 1);
    EXPECT_EQ(Read(1), (Fields{"M2", "A2", "I2", "N2", "F2", "D2"}));
    XMLClose();
    EXPECT_EQ(Names(), std::vector<std::string>{"Deviceinfo.xml"});
}

// Nothing that stands beside the list is in the way of a save: not a folder (with a file in it, so
// it cannot be removed) at the name the new list once took, nor one at a name like those a save
// draws for its new list. Those stay as they were; a file a stopped save left, under either kind
// of name, goes.
TEST_F(DeviceInfoStore, WhatStandsBesideTheListIsNeverInTheWayOfASave) {
    Write({{"M", "A", "I", "N", "F", "D"}});
    ASSERT_TRUE(ForceDirectories(Dir.File("Deviceinfo.xml.new/kept")));
    ASSERT_TRUE(ForceDirectories(Dir.File("Deviceinfo.xml.new-0000beef/kept")));
    for (int save = 0; save < 3; ++save) {
        Dir.Write("Deviceinfo.xml.new-12ab34cd", "left by a stopped save");
        Dir.Write("Deviceinfo.xml.new-12ab34c", "a file of the user's");
        const std::string n = std::to_string(save);
        Write({{"M" + n, "A", "I", "N", "F", "D"}});
        ASSERT_EQ(OpenXMLDocument("Deviceinfo.xml"), 1) << save;
        EXPECT_EQ(Read(1)[0], "M" + n);
        XMLClose();
        EXPECT_EQ(Names(), (std::vector<std::string>{"Deviceinfo.xml", "Deviceinfo.xml.new",
                                                     "Deviceinfo.xml.new-0000beef", "Deviceinfo.xml.new-12ab34c"}));
    }
    std::filesystem::remove_all(Dir.File("Deviceinfo.xml.new"));
    Dir.Write("Deviceinfo.xml.new", "left by a save of an older version");
    Write({{"M", "A", "I", "N", "F", "D"}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Deviceinfo.xml", "Deviceinfo.xml.new-0000beef",
                                                 "Deviceinfo.xml.new-12ab34c"}));
}

// A list as long as discovery makes is read; one device more, a larger file or a FIFO is not
// read at all (the caller sets such a list aside), and the table stays as it was.
TEST_F(DeviceInfoStore, AListBeyondItsBoundsIsNotRead) {
    const auto list = [](int devices) {
        std::string text = "<Root>";
        for (int i = 0; i < devices; ++i) text += "<device><MacAddress Value=\"" + std::to_string(i) + "\"/></device>";
        return text + "</Root>";
    };
    Dir.Write("full.xml", list(MaxSavedDevices));
    ASSERT_EQ(OpenXMLDocument("full.xml"), MaxSavedDevices);
    EXPECT_EQ(Read(MaxSavedDevices)[1], std::to_string(MaxSavedDevices - 1));

    Dir.Write("more.xml", list(MaxSavedDevices + 1));
    Dir.Write("large.xml", "<Root><!--" + std::string(static_cast<size_t>(MaxSavedListBytes), ' ') + "--></Root>");
    ASSERT_EQ(::mkfifo(Dir.File("fifo.xml").c_str(), 0600), 0);
    for (const char* path : {"more.xml", "large.xml", "fifo.xml"}) EXPECT_EQ(OpenXMLDocument(path), -1) << path;
    EXPECT_EQ(Read(MaxSavedDevices)[1], std::to_string(MaxSavedDevices - 1));
    EXPECT_EQ(XMLClose(), MaxSavedDevices);
}

// A parse costs by the nodes it makes, not by the bytes: a file of more nodes or attributes, of
// deeper elements or cut short is refused before the parser takes more than the file's size, and
// the table stays as it was. The program's own list of the most devices still reads.
TEST_F(DeviceInfoStore, AListBeyondWhatItsParseMayCostIsRefusedCheaply) {
    const auto repeat = [](const std::string& piece, long long times) {
        std::string text;
        text.reserve(piece.size() * static_cast<size_t>(times));
        for (long long i = 0; i < times; ++i) text += piece;
        return text;
    };
    std::vector<Fields> devices;
    for (int i = 0; i < MaxSavedDevices; ++i) {
        const std::string n = std::to_string(i);
        devices.push_back({"VNX-7350AP", "0011223" + n, "10.1." + n, "255.255.0.0", "2.50", "AP " + n});
    }
    Write(devices);
    const std::string full = Dir.Read("Deviceinfo.xml");
    const size_t lastDevice = full.rfind("<device");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"many empty elements", "<Root><device>" + repeat("<a/>", MaxSavedListNodes) + "</device></Root>"},
        {"many comments", "<Root><device>" + repeat("<!---->", MaxSavedListNodes) + "</device></Root>"},
        {"many texts", "<Root><device>" + repeat("x<a/>", MaxSavedListNodes / 2 + 1) + "</device></Root>"},
        {"many attributes",
         "<Root><device><MacAddress" + repeat(" a=''", MaxSavedListAttributes + 1) + "/></device></Root>"},
        {"too deep", "<Root>" + repeat("<a>", MaxSavedListDepth) + repeat("</a>", MaxSavedListDepth) + "</Root>"},
        {"deep and never closed", repeat("<a>", 1 << 20)},
        {"cut after a device", full.substr(0, lastDevice)},
        {"cut inside a tag", full.substr(0, lastDevice + 10)},
        {"cut before the end tag", full.substr(0, full.rfind("</Root>"))},
        {"cut inside a comment", "<Root><device/><!-- " + repeat("x", 1 << 20) + "</Root>"},
        {"an end tag too many", "<Root><device/></device></Root>"},
        {"wide, cut short", std::string("<\0R\0o\0o\0t\0>\0<\0d\0/\0>\0", 20)},
    };
    Dir.Write("one.xml", "<Root><device><MacAddress Value=\"ONE\"/></device></Root>");
    ASSERT_EQ(OpenXMLDocument("one.xml"), 1);
    for (const auto& c : cases) {
        Dir.Write("case.xml", c.text);
        ParserMemory::Reset();
        EXPECT_EQ(OpenXMLDocument("case.xml"), -1) << c.name;
        EXPECT_LE(ParserMemory::PeakSinceReset(), c.text.size()) << c.name;
        EXPECT_EQ(Read(1)[1], "ONE") << c.name;
    }
    EXPECT_EQ(XMLClose(), 1);

    // What the bounds leave: the program's own list of the most devices, and wide text.
    ASSERT_EQ(OpenXMLDocument("Deviceinfo.xml"), MaxSavedDevices);
    EXPECT_EQ(Read(MaxSavedDevices), devices.back());
    XMLClose();
    Dir.Write("wide.xml", std::string("\xff\xfe<\0R\0o\0o\0t\0>\0<\0d\0/\0>\0<\0/\0R\0o\0o\0t\0>\0", 36));
    EXPECT_EQ(OpenXMLDocument("wide.xml"), 1);
    XMLClose();
}

// The saved list is read only through the walk every outside file takes: a link out of its folder
// (to a list elsewhere, or up out of a folder below) or a second name (a hard link may be any file of the
// system) is not read, and the table stays as it was; a link to a list in the folder is.
TEST_F(DeviceInfoStore, OnlyAListOfItsOwnFolderWithOneNameIsRead) {
    TempDir outside;
    const std::string list = "<Root><device><MacAddress Value=\"OUT\"/></device></Root>";
    outside.Write("list.xml", list);
    ASSERT_TRUE(ForceDirectories(Dir.File("sub")));
    Write({{"M", "IN", "I", "N", "F", "D"}});
    ASSERT_EQ(::symlink(outside.File("list.xml").c_str(), Dir.File("out.xml").c_str()), 0);
    ASSERT_EQ(::link(outside.File("list.xml").c_str(), Dir.File("hard.xml").c_str()), 0);
    ASSERT_EQ(::symlink("../Deviceinfo.xml", Dir.File("sub/back.xml").c_str()), 0);
    ASSERT_EQ(::symlink("Deviceinfo.xml", Dir.File("in.xml").c_str()), 0);
    const struct {
        const char* path;
        int count;  // -1: not read
    } cases[] = {
        {"out.xml", -1},
        {"hard.xml", -1},
        {"sub/back.xml", -1},
        {"in.xml", 1},
    };
    ASSERT_EQ(OpenXMLDocument("Deviceinfo.xml"), 1);
    for (const auto& c : cases) {
        EXPECT_EQ(OpenXMLDocument(c.path), c.count) << c.path;
        EXPECT_EQ(Read(1)[1], "IN") << c.path;
    }
    EXPECT_EQ(XMLClose(), 1);
}

TEST(DeviceInfoExports, UndecoratedNames) {
    for (const char* name :
         {"BuildDocumentXML", "CreateNode", "XMLSave", "OpenXMLDocument", "GetDeviceValue", "XMLClose"}) {
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    }
}
