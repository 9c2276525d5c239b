// Where a setting the loaded configuration lacks takes its value from, in both editors: in an
// editor for one device, that device's own configuration (its last read; for a paste, the
// target's, read in the same operation); with several devices or none, the factory setting of the
// editor's generation (FactorySettingLines). Every load shows a value of its own or of its origin
// for every setting, so nothing of an earlier load, device or edit survives it; a setting taken
// from the origin counts as not held, and Apply writes it only when the user changes it.
#pragma once

#include <string>
#include <vector>

class TStringList;
class TEditorFormBase;

namespace config_origin {

// The lines of `origin` whose setting `lines` lack, appended to them in the coding of `lines`
// ("USEASCII" or not): one-line settings only (no list, WEP key, static entry, address or device
// name line), none that cannot be re-coded. Names compare ignoring case.
void CompleteFromOrigin(TStringList& lines, const std::vector<std::string>& origin);

// A configuration of another device (`source`: "pasted" or "opened") loaded for the form's device
// takes nothing of what describes that device alone: its country, its channel and turbo option
// lists, and the 802.11g channels and turbo modes it reports go, so the device's own (its last
// read, else the lists the form holds) stand. A channel of it that the device's lists do not hold
// goes too, so the device's own channel shows and nothing is written for it; the main window's log
// says which channel the device keeps and why.
void KeepDeviceChannels(TStringList& lines, const TEditorFormBase& f, const std::string& source);

// The origin of a load in the form (`deviceFile`: a device's upload, not an opened file; `paste`:
// the source of a paste): its device's lines where it has them, then the factory lines of its
// generation.
std::vector<std::vector<std::string>> OriginsOf(const TEditorFormBase& f, bool deviceFile, bool paste);

}  // namespace config_origin
