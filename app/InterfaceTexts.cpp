/*
 * Passes interface texts on to LoadComponentProperties if its header is found at compile time;
 * otherwise the call does nothing and the form stays unchanged.
 */
#include "InterfaceTexts.h"

#if __has_include("KsInterfaceText.h")
#include "KsInterfaceText.h"
#define VANTREL_HAVE_INTERFACE_TEXTS 1
#endif

void ApplyInterfaceTexts(TComponent* root, const std::string& iniFileName, const std::string& section,
                         const std::string& pictureFolder) {
#ifdef VANTREL_HAVE_INTERFACE_TEXTS
    LoadComponentProperties(root, iniFileName, section, pictureFolder);
#else
    (void)root;
    (void)iniFileName;
    (void)section;
    (void)pictureFolder;
#endif
}
