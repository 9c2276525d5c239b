// What the command engine takes from the configuration editor and the setup wizard. Those units
// link against the engine, so the engine keeps these values and hooks and the editor and the
// wizard fill them in.
#pragma once

#include <functional>
#include <string>

// The device-name value that an editor's SaveConfigFile wrote last, whether it was written as
// character codes (the writing editor's last read held "USEASCII"), and the "Mac Address" of the
// row it was written for ("" when it was written without a row). A configuration write copies
// the name, decoded when coded, into the row of that device only.
extern std::string WrittenDeviceName;
extern bool WrittenDeviceNameCoded;
extern std::string WrittenDeviceMac;

// The number of devices that the running apply operation writes one configuration to (0 outside
// an apply). Written for more than one, a configuration leaves out what makes a device unique:
// one address written to several devices would put them all on one IP.
extern int ConfigWriteDeviceCount;

// The setup wizard's loader of a configuration file read from a device: 0 when loaded, -1 when
// the file is missing or unreadable. Set by the wizard when it is created; while it is empty the
// wizard's load step fails as for a missing file.
extern std::function<int(const std::string& fileName)> WizardLoadConfigFile;

// The selected device row's firmware as an editor read it at its last load: the row's
// "F/W Version" text, the four characters where its version number starts (FirmwareVersionFrom:
// "2.05" of "V2.05us", "2.60" of "2.60"), the first digit there (-1 when it holds no version) and
// the region after the version's digits (FirmwareCountryFrom: "us" of "V2.05us", "eu" of "2.60eu").
// Kept while no row is selected. Each editor keeps its own in its state: what one editor read
// never changes what the other offers.
struct TRowFirmware {
    std::string FirmwareVersionText;
    std::string FirmwareVersion;
    int FirmwareMajor = -1;
    std::string FirmwareCountry;
};

class TListItem;

// `firmware` from the device row's "F/W Version" (nothing when there is no row). A row whose
// "Model Name" is "VNX-7450AP" counts as major version 2 whatever its text, in both editors.
void ReadRowFirmware(TRowFirmware& firmware, TListItem* row);

// A paste of one device's configuration onto another: the main window sets it before the copy's
// read; the next load of a device file, in either editor, takes the target's address for "ip",
// and every load of a file clears PastePending, so no later read takes it.
struct TPasteTarget {
    std::string PasteTargetIP;
    bool PastePending = false;
};
extern TPasteTarget PasteTarget;
