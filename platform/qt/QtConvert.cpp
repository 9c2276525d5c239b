/*
 * Turns the layer's captions, hints, alignments, colours, fonts and pixels into Qt values. Each
 * conversion stands alone and returns a new value; the only state kept is the pair of desktop font
 * families, looked up on first use. Texts are cut and edited as single bytes and become a QString
 * last, through L1.
 */
#include "QtConvert.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstring>

#include "SysUtils.h"

namespace vantrel::qt {

// "Save && E&xit" becomes "Save & Exit": a pair yields one "&" and skips both bytes, a single mark
// is dropped, also at the end of the text.
QString PlainCaption(const std::string& caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return L1(out);
}

// "&Save && Exit" becomes "Save && Exit", which the widget then shows with one "&" and no
// underlined letter.
QString UnmarkedCaption(const std::string& caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out += "&&";
            ++i;
        }
    }
    return L1(out);
}

// "Save|Saves the file" gives "Save"; a hint that starts with the bar gives an empty text.
QString ShortHint(const std::string& hint) {
    const size_t bar = hint.find('|');
    return L1(bar == std::string::npos ? hint : hint.substr(0, bar));
}

Qt::Alignment ToQAlignment(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify:
            return Qt::AlignRight;
        case taCenter:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

QColor ToQColor(TColor color) {
    const uint32_t rgb = ColorToRGB(color);
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

namespace {

// Asked for once and then kept, so a later change of the desktop font is not followed. The first
// call needs the application object.
QString GeneralFamily() {
    static const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return family;
}

QString FixedFamily() {
    static const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return family;
}

}  // namespace

QFont ToQFont(const TFont& font) {
    QFont f;
    const std::string& name = font.Name();
    if (name.empty() || SameText(name, "MS Sans Serif") || SameText(name, "MS Shell Dlg") ||
        SameText(name, "MS Shell Dlg 2") || SameText(name, "System")) {
        f.setFamily(GeneralFamily());
    } else if (SameText(name, "Courier") || SameText(name, "Courier New") || SameText(name, "Fixedsys") ||
               SameText(name, "Terminal")) {
        f.setFamily(FixedFamily());
        f.setStyleHint(QFont::TypeWriter);
    } else {
        f.setFamily(L1(name));
    }
    // A negative height is the pixel size itself, a positive one counts four fifths: -13 gives 13,
    // 16 gives 12, and 1 is raised from 0 to 1, as Qt refuses a pixel size of 0. With height 0 the
    // point size decides: 8 gives 8 * 96 / 72 = 10, rounded down.
    if (font.Height() < 0)
        f.setPixelSize(-font.Height());
    else if (font.Height() > 0)
        f.setPixelSize(font.Height() * 4 / 5 > 0 ? font.Height() * 4 / 5 : 1);
    else
        f.setPixelSize(font.Size() > 0 ? font.Size() * 96 / 72 : 11);
    const TFontStyles style = font.Style();
    f.setBold((style & fsBold) != 0);
    f.setItalic((style & fsItalic) != 0);
    f.setUnderline((style & fsUnderline) != 0);
    f.setStrikeOut((style & fsStrikeOut) != 0);
    return f;
}

// The image owns its copy, so the source may go away afterwards. Argb must hold Width * Height
// values without gaps between rows; copying by row leaves the image free to lay out its own lines.
QImage ToQImage(const TPixels& pixels) {
    if (pixels.Empty()) return {};
    QImage image(pixels.Width, pixels.Height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.Height; ++y) {
        std::memcpy(image.scanLine(y), pixels.Argb.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.Width),
                    static_cast<size_t>(pixels.Width) * sizeof(uint32_t));
    }
    return image;
}

}  // namespace vantrel::qt
