// Whether the lines read from a configuration file the user opens (a .dcf, plain or enciphered)
// are a configuration the editor can take: every line is as a device writes
// it (the model line first, and only the model the editors configure, a "USEASCII" line, blank
// lines, and "name=value" lines whose name is letters, digits and "_", no control character
// anywhere), and at least one line is a key of the editor's key table (a WEP key line under the
// key the reader takes it for). The editors' readers refuse any other text before they touch the
// form: it would reset the form to its defaults, and Apply would then write those to a device.
//
// A file is taken only when it is whole: it holds every line that a whole configuration of its own
// generation holds (MissingConfigurationLine): the lines a device of that generation writes, and
// which that generation's writer writes into every file it saves, whatever the form shows or the
// loaded configuration held (config_writer::WriterSteps::KeepWrittenSettings takes these lists). They come last in the
// text, so a file cut anywhere lacks one. The digest of an envelope shows only that the envelope is intact, not that
// the text inside is whole, so a plain file and its enciphered copy are judged alike.
#pragma once

#include <string>
#include <vector>

class TConfig_Form;
class TStringList;

// The model the editors configure; a configuration whose first line names another is refused.
extern const char* const EditorModelName;

bool IsEditorConfiguration(const TStringList& lines, const TConfig_Form& form);

// The lines (by name) that every whole configuration of each editor generation holds, in the
// order they are written: for firmware 2.50 and later, and for older firmware.
extern const std::vector<std::string> WholeConfigurationLines250;
extern const std::vector<std::string> WholeConfigurationLinesV240;

// The lines every whole configuration of the lines' own generation holds: firmware 2.50 and
// later's when the lines hold any line only that generation writes, else the older one's.
const std::vector<std::string>& WholeConfigurationLinesOf(const TStringList& lines);

// The first line of its own generation's whole configuration that the lines lack (a name
// compared ignoring case, as the key table takes its lines), or "" when they hold them all. Lines
// that hold any line only firmware 2.50 and later writes are of that generation; any other lines
// (an older device's or the older editor's file, which either editor opens) of the older one.
std::string MissingConfigurationLine(const TStringList& lines);

// The address lines ("ip", "mask", "gateway"; names compared ignoring case) of lines opened from a
// file take the values the form holds in its key table, or go when it holds none: a file opened
// (another device's configuration) never gives the device that device's address. The user may
// type another address after the Open.
void KeepFormAddress(TStringList& lines, const TConfig_Form& form);
