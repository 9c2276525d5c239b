// Conversions between the component layer's values and Qt's: texts (single-byte, shown as
// Latin-1 so that every byte round-trips), colours, fonts and pixel buffers.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <string>

#include "Controls.h"
#include "Graphics.h"

namespace vantrel::qt {

inline QString L1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
// Characters outside Latin-1 become "?".
inline std::string L1(const QString& s) { return s.toLatin1().toStdString(); }

// A caption without its accelerator marks ("&&" is a plain "&"), for widgets that show text
// without mnemonics.
QString PlainCaption(const std::string& caption);
// The same for widgets that read "&" as a mnemonic mark themselves (group boxes, tabs): no
// mnemonic, and a plain "&" stays escaped.
QString UnmarkedCaption(const std::string& caption);
// The short part of a hint ("short|long").
QString ShortHint(const std::string& hint);

QColor ToQColor(TColor color);
Qt::Alignment ToQAlignment(TAlignment alignment);
// The Qt font of a layer font: pixel sizes as the layer computes them (96 dpi), and the classic
// dialog font names mapped to the desktop's general font.
QFont ToQFont(const TFont& font);

QImage ToQImage(const TPixels& pixels);
inline QPixmap ToQPixmap(const TPixels& pixels) { return QPixmap::fromImage(ToQImage(pixels)); }

}  // namespace vantrel::qt
