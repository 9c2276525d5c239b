// Interface texts: captions, hints, item texts, positions, colours, fonts and pictures of the
// forms, overridden from a section of system.ini without rebuilding. Keys are a component's
// name, a dot and a property ("MainForm.Caption", "ListBox1.Captions", "Image1.Picture"); a
// missing or empty key changes nothing.
#pragma once

#include <string>

class TComponent;

// Applies the section's keys to root and, depth first, to every component it owns (owned
// components, not child controls). All components reached from one root share the section: a
// component's name alone selects its keys. Pictures and icons are file names in pictureFolder.
// The application object is named "Application" first, so that Application.Title and
// Application.Icon address it when root owns it.
//
// A picture, icon or image-list entry that cannot be loaded, or a status-bar panel or image-list
// entry beyond the last one, leaves that property as it was; the loading goes on.
void LoadComponentProperties(TComponent* root, const std::string& iniFileName, const std::string& section,
                             const std::string& pictureFolder);
