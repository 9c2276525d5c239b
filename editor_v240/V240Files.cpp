// Open and Save of .dcf files, by the rules both editors share (DcfFiles.h): Open takes only a
// ".dcf" name whose file holds a configuration, checked before the form is reset, and reads it
// with this editor's reader for opened files; Save completes the name, asks before it replaces a
// file that holds something, and writes the file whole beside it before renaming it into place.
#include "DcfFiles.h"
#include "VNX_7350V240.h"

void TVNX_7350V240::ConfigButtonsBtnOpenConfigClick(TObject*) {
    OpenDcfFromDialog(*this, *OpenDialog, *SaveDialog, [this](const std::string& name) { return OpenConfigFile(name); });
}

void TVNX_7350V240::ConfigButtonsBtnSaveConfigClick(TObject*) { SaveDcfFromDialog(*this, *OpenDialog, *SaveDialog); }
