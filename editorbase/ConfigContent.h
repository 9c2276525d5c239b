// Whether the lines read from a configuration file the user opens (a .dcf, plain or enciphered)
// are a configuration the editor can take: every line is as a device writes
// it (the model line first, a "USEASCII" line, blank lines, and "name=value" lines whose name is
// letters, digits and "_", no control character anywhere), and at least one line is a key of the
// editor's key table (a WEP key line under the key the reader takes it for). The editors' readers
// refuse any other text before they touch the form: it would reset the form to its defaults, and
// Apply would then write those to a device.
#pragma once

class TConfig_Form;
class TStringList;

bool IsEditorConfiguration(const TStringList& lines, const TConfig_Form& form);
