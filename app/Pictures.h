// The program's pictures: the tool bar's eight pictures (32 x 32), the device list's presence
// icons (16 x 16), the logo of the left panel, the About box's device picture, the editors'
// window icon and the setup wizard's banner. They are drawn here and written into the program's bmp folder at build
// time.
#pragma once

#include <string>
#include <vector>

#include "Graphics.h"

struct ProgramPicture {
    std::string FileName;
    TPixels Pixels;
};

// Every picture of the bmp folder, drawn (the icon file holds the first entry named so, at 32 x 32
// and 16 x 16).
std::vector<ProgramPicture> DrawProgramPictures();

// A 32-bit bitmap file with an alpha channel (bit fields in a version 4 header).
std::string EncodeBmp(const TPixels& pixels);
// An icon file with one 32-bit entry per picture.
std::string EncodeIco(const std::vector<TPixels>& pictures);

// Writes every picture into folder (created when missing): ".bmp" names as bitmaps, ".ico" names
// as icons. False when a file cannot be written.
bool WriteProgramPictures(const std::string& folder);
