// Keys and mouse buttons from Qt's terms into the layer's.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

#include "Controls.h"

namespace vantrel::qt {

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
bool ButtonOf(Qt::MouseButton button, TMouseButton& out);
// The virtual key code of a key (0: none the layer knows).
uint16_t VirtualKey(int key);
// The character a key types: Latin-1 printable, or Backspace, Enter and Escape.
bool CharOf(const QString& text, char& out);
// Arrows, Home, End, Page Up and Page Down.
bool IsNavigation(int key);

}  // namespace vantrel::qt
