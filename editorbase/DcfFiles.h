// The .dcf files of both configuration editors: the names the Open and Save buttons accept, the
// message for a file the form's reader did not take, and a save that is enciphered in memory and
// written whole over the file. The buttons' dialogs start in the Config folder of the program folder.
#pragma once

#include <functional>
#include <string>

class TConfig_Form;
class TOpenDialog;
class TSaveDialog;

// A name the Open button takes: ".dcf" occurs first at its very end (case as written).
bool IsDcfFileName(const std::string& name);
// The name Save writes to: ".dcf" appended to a name without one; a name with one is cut after
// its first ".dcf".
std::string DcfFileName(const std::string& chosen);

// The form's configuration as a .dcf file (the Save button of both editors): its writer with no
// device, the text enciphered in memory and written whole over the name (ReplaceFileBytes). 0; or
// -1 with the failure shown (also when the writer throws; a file that could not be written with
// its name and the system's reason) and no partial file left, the old file untouched; -1 without
// a form.
int SaveConfigToFile(TConfig_Form* form, const std::string& fileName);

// The Open button: the file chosen in the open dialog, if it has a .dcf name, goes to openFile
// (the form's .dcf reader, 0 when it read the file; a file it cannot read leaves the form as it
// was). A name that is not a .dcf name, or a file the reader did not take for its content, shows
// "File format error! Please try again."; a file refused for its kind, size or damage shows the
// form's ConfigFileRefusal, which names the file and the reason. The save dialog then starts
// where the file was.
void OpenDcfFromDialog(TConfig_Form& form, TOpenDialog& open, TSaveDialog& save,
                       const std::function<int(const std::string&)>& openFile);
// The Save button: the name chosen in the save dialog, completed to a .dcf name; a file of that
// name that holds something is replaced only after the user's OK; then SaveConfigToFile.
void SaveDcfFromDialog(TConfig_Form& form, TOpenDialog& open, TSaveDialog& save);
