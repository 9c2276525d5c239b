// Whether the lines read from a configuration file the user opens (a .dcf, plain or enciphered)
// are a configuration the editor can take: every line is as a device writes
// it (the model line first, a "USEASCII" line, blank lines, and "name=value" lines whose name is
// letters, digits and "_", no control character anywhere), and at least one line is a key of the
// editor's key table (a WEP key line under the key the reader takes it for). The editors' readers
// refuse any other text before they touch the form: it would reset the form to its defaults, and
// Apply would then write those to a device.
//
// A plain file carries no digest that would show it was cut short, so a plain file is taken only
// when it also holds every line that a whole configuration of the editor's generation holds
// (WholeConfigurationLines): the lines its writer writes whatever the form shows, which a device
// of that generation writes too. Both come last in the text, so a file cut anywhere lacks one.
#pragma once

#include <string>
#include <vector>

class TConfig_Form;
class TStringList;

bool IsEditorConfiguration(const TStringList& lines, const TConfig_Form& form);

// The lines (by name) that every whole configuration of each editor generation holds, in the
// order they are written: for firmware 2.50 and later, and for older firmware.
extern const std::vector<std::string> WholeConfigurationLines250;
extern const std::vector<std::string> WholeConfigurationLinesV240;

// The first of the `whole` lines that the lines lack (a name compared ignoring case, as the key
// table takes its lines), or "" when they hold them all.
std::string MissingConfigurationLine(const TStringList& lines, const std::vector<std::string>& whole);
