// Applies a section of interface texts (system.ini) to a form and what it owns.
#pragma once

#include <string>

class TComponent;

void ApplyInterfaceTexts(TComponent* root, const std::string& iniFileName, const std::string& section,
                         const std::string& pictureFolder);
