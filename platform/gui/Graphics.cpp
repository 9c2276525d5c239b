/*
 * Holds the data side of drawing: system colours, fonts with measured text, decoders for BMP, ICO
 * and JPEG, and the pictures and image lists built on them. A load reads the whole file into a
 * string, decodes it into a TPixels of 32-bit ARGB with the top row first, and hands that to
 * SetPixels, which fires OnChange. The decoders report bad data by throwing EInvalidGraphic before
 * SetPixels runs, so a failed load leaves the earlier picture in place. Font setters fire OnChange
 * only on a real change, and image lists announce theirs through NotifyChanged.
 */
#include "Graphics.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Renderer.h"

// ---------------------------------------------------------------------------------------------
// Colours and fonts

uint32_t ColorToRGB(TColor color) {
    // A plain colour keeps red in the low byte and the result wants it in the high one, so red and
    // blue swap: 0x0000FF becomes 0xFF0000. The result carries no alpha.
    if (color >= 0) return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    // A negative value is a system colour, and its low byte selects the entry in this fixed
    // palette.
    switch (static_cast<uint32_t>(color) & 0xFF) {
        case 0x05:
            return 0xFFFFFF;  // window
        case 0x08:
            return 0x000000;  // window text
        case 0x0D:
            return 0x0A246A;  // highlight
        case 0x0E:
            return 0xFFFFFF;  // highlight text
        case 0x10:
            return 0x808080;  // button shadow
        case 0x11:
            return 0x808080;  // gray text
        case 0x17:
            return 0x000000;  // info text
        case 0x18:
            return 0xFFFFE1;  // info background
        case 0x02:
            return 0x0A246A;  // active caption
        case 0x09:
            return 0xFFFFFF;  // caption text
        case 0x12:
            return 0x000000;  // button text
        case 0x07:
            return 0x000000;  // menu text
        default:
            return 0xD4D0C8;  // faces, menus, scroll bars
    }
}

TFont::TFont() = default;

// OnChange is left out on purpose of the list: a copied font starts with no listener, so changing
// the copy does not notify the owner of the source.
TFont::TFont(const TFont& other)
    : FName(other.FName),
      FSize(other.FSize),
      FHeight(other.FHeight),
      FColor(other.FColor),
      FStyle(other.FStyle),
      FCharset(other.FCharset) {}

TFont& TFont::operator=(const TFont& other) {
    // Assigning an equal font is silent. Otherwise all fields are set before one Changed call, so
    // the listener never sees a half-copied font, and this font keeps its own OnChange.
    if (this == &other || *this == other) return *this;
    FName = other.FName;
    FSize = other.FSize;
    FHeight = other.FHeight;
    FColor = other.FColor;
    FStyle = other.FStyle;
    FCharset = other.FCharset;
    Changed();
    return *this;
}

bool TFont::operator==(const TFont& o) const {
    return FName == o.FName && FSize == o.FSize && FHeight == o.FHeight && FColor == o.FColor && FStyle == o.FStyle &&
           FCharset == o.FCharset;
}

void TFont::Changed() {
    if (OnChange) OnChange();
}

void TFont::SetName(const std::string& name) {
    if (FName == name) return;
    FName = name;
    Changed();
}

void TFont::SetSize(int size) {
    // Points become pixels at 96 dpi, stored as a negative height: size 8 gives 10.67, rounded to
    // -11. Both fields are compared below because a height of 11 also has size 8, and setting size
    // 8 must still turn it into -11.
    const int height = -static_cast<int>(std::lround(size * 96.0 / 72.0));
    if (FSize == size && FHeight == height) return;
    FSize = size;
    FHeight = height;
    Changed();
}

void TFont::SetHeight(int height) {
    // The size is derived from the magnitude and rounded, so several heights can share one size:
    // -11 gives 8.25 and thus 8. The height itself is kept exactly as given, sign included.
    const int size = static_cast<int>(std::lround(std::abs(height) * 72.0 / 96.0));
    if (FSize == size && FHeight == height) return;
    FHeight = height;
    FSize = size;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (FColor == color) return;
    FColor = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (FStyle == style) return;
    FStyle = style;
    Changed();
}

void TFont::SetCharset(uint8_t charset) {
    if (FCharset == charset) return;
    FCharset = charset;
    Changed();
}

int TextWidth(const TFont& font, const std::string& text) {
    if (IRenderer* r = Renderer()) {
        // A negative width means the renderer cannot measure this text, and the estimate below
        // takes over, as it does with no renderer at all.
        const int w = r->TextWidth(font, text);
        if (w >= 0) return w;
    }
    // An average character of a proportional font is a little over half its pixel height.
    double average = std::max(1, std::abs(font.Height())) * 0.55;
    // With height -11 the average is 6.05 pixels, so 20 characters give 121, or 133 in bold. The
    // count is of bytes, so a character encoded in several bytes counts several times.
    if (font.Style() & fsBold) average *= 1.1;
    return static_cast<int>(std::lround(average * static_cast<double>(text.size())));
}

int TextHeight(const TFont& font) {
    if (IRenderer* r = Renderer()) {
        const int h = r->TextHeight(font);
        if (h >= 0) return h;
    }
    // Without a measurement, two pixels are added to the font height: -11 gives 13.
    return std::abs(font.Height()) + 2;
}

// ---------------------------------------------------------------------------------------------
// Decoders

namespace {

// Largest width or height accepted from a DIB or a JPEG. It bounds the pixel buffer, which is
// sized from numbers in the file, to 16384 x 16384 x 4 bytes, or 1 GiB.
constexpr int kMaxSide = 16384;

std::string ReadGraphicFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EInvalidGraphic(Format("Cannot open file \"%s\"", fileName.c_str()));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads a little-endian value at any offset, aligned or not, and throws when it would pass the
// end. The casts to uint8_t stop a byte of 0x80 or more from being sign-extended into the upper
// bits.
uint32_t U16(const std::string& b, size_t at) {
    if (at + 2 > b.size()) throw EInvalidGraphic("Truncated image data");
    return static_cast<uint8_t>(b[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}

// Both halves go through U16, so a value that is only partly inside the data throws as well.
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

int32_t S32(const std::string& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

uint8_t Byte(const std::string& b, size_t at) {
    if (at >= b.size()) throw EInvalidGraphic("Truncated image data");
    return static_cast<uint8_t>(b[at]);
}

// The value of a bit field scaled to 8 bits.
uint32_t Field(uint32_t v, uint32_t mask) {
    // An empty mask has to leave here, since the search for its lowest set bit would never find
    // one.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    int bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    const uint32_t raw = (v & mask) >> shift;
    const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    // Scales with rounding, in 64 bits because a 32-bit field times 255 overflows 32. With mask
    // 0x7C00 and v 0x4000, raw is 16 and max is 31, so the result is (4080 + 15) / 31 = 132.
    return max == 0 ? 0 : static_cast<uint32_t>((static_cast<uint64_t>(raw) * 255 + max / 2) / max);
}

// A device-independent bitmap: header at `header`, pixels at `pixels` (0: right after the
// palette). An icon's DIB holds the picture and, below it, a 1-bit transparency mask.
TPixels DecodeDib(const std::string& b, size_t header, size_t pixels, bool icon) {
    const uint32_t headerSize = U32(b, header);
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bpp = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    size_t paletteEntry = 4;
    // The 12-byte header has 16-bit dimensions and three-byte palette entries. Headers of 40 bytes
    // or more have 32-bit dimensions, a compression field and four-byte entries.
    if (headerSize == 12) {
        width = static_cast<int32_t>(U16(b, header + 4));
        height = static_cast<int16_t>(U16(b, header + 6));
        bpp = U16(b, header + 10);
        paletteEntry = 3;
    } else if (headerSize >= 40) {
        width = S32(b, header + 4);
        height = S32(b, header + 8);
        bpp = U16(b, header + 14);
        compression = U32(b, header + 16);
        colorsUsed = U32(b, header + 32);
    } else {
        throw EInvalidGraphic("Bitmap image is not valid");
    }
    // A height of INT32_MIN has no positive counterpart: refuse it before negating.
    if (height == INT32_MIN) throw EInvalidGraphic("Bitmap image is not valid");
    // A negative height marks rows stored from the top down; otherwise the first stored row is the
    // bottom one.
    bool topDown = height < 0;
    if (height < 0) height = -height;
    // An icon's header counts picture and mask together, so a 32-pixel icon says 64.
    if (icon) height /= 2;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw EInvalidGraphic("Bitmap image is not valid");

    // Red, green, blue and alpha masks for 32-bit pixels; 16-bit pixels default to five bits per
    // colour just below. Bit-field headers replace them. A zero alpha mask means that none was
    // declared.
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    bool useAlpha = icon && bpp == 32;
    if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    size_t palette = header + headerSize;
    if (compression == 3 || compression == 6) {  // bit fields
        if (bpp != 16 && bpp != 32) throw EInvalidGraphic("Bitmap image is not valid");
        // After a 40-byte header the masks are separate data in front of the palette, so the
        // palette start moves past them. Longer headers contain the masks themselves, and nothing
        // is skipped.
        if (headerSize == 40) {
            masks[0] = U32(b, palette);
            masks[1] = U32(b, palette + 4);
            masks[2] = U32(b, palette + 8);
            palette += 12;
            if (compression == 6) {
                masks[3] = U32(b, palette);
                palette += 4;
            }
        } else {
            masks[0] = U32(b, header + 40);
            masks[1] = U32(b, header + 44);
            masks[2] = U32(b, header + 48);
            if (headerSize >= 56) masks[3] = U32(b, header + 52);
        }
        if (masks[3] != 0) useAlpha = true;
    } else if (compression != 0) {
        throw EInvalidGraphic("Compressed bitmaps are not supported");
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        throw EInvalidGraphic("Bitmap image is not valid");

    std::vector<uint32_t> colors;
    if (bpp <= 8) {
        // Zero colours used means the full table for the depth, such as 16 entries at 4 bits. The
        // cap bounds a count taken from the file.
        uint32_t n = colorsUsed ? colorsUsed : (1u << bpp);
        if (n > 256) n = 256;
        colors.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            const size_t at = palette + i * paletteEntry;
            // Entries are stored blue, green, red; a fourth byte, where there is one, is ignored
            // and the colour is made opaque.
            colors[i] = 0xFF000000u | (static_cast<uint32_t>(Byte(b, at + 2)) << 16) |
                        (static_cast<uint32_t>(Byte(b, at + 1)) << 8) | Byte(b, at);
        }
        palette += n * paletteEntry;
    }
    // The palette offset now points just past the colour table, which is where an icon's pixels
    // begin.
    if (pixels == 0) pixels = palette;

    // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits need 30 bytes and take 32.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    // The pixel loop indexes the string directly for depths up to 8 and for 24 bits, and relies on
    // this check to stay inside it.
    if (pixels + stride * static_cast<size_t>(height) > b.size()) throw EInvalidGraphic("Truncated image data");

    TPixels out;
    out.Width = width;
    out.Height = height;
    out.Argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        const size_t src = pixels + stride * static_cast<size_t>(row);
        const int y = topDown ? row : height - 1 - row;
        uint32_t* dst = &out.Argb[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (bpp <= 8) {
                const size_t bit = static_cast<size_t>(x) * bpp;
                const uint8_t byte = static_cast<uint8_t>(b[src + bit / 8]);
                // The leftmost pixel sits in the highest bits. At 4 bits, pixel 3 starts at bit
                // 12, so it is in byte 1 with shift 8 - 4 - 4 = 0, the low half.
                const uint32_t index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // A palette may be shorter than the depth allows; an index past its end becomes
                // opaque black.
                argb = index < colors.size() ? colors[index] : 0xFF000000u;
            } else if (bpp == 24) {
                const size_t at = src + static_cast<size_t>(x) * 3;
                argb = 0xFF000000u | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
                       (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) | static_cast<uint8_t>(b[at]);
            } else {
                const uint32_t v =
                    bpp == 16 ? U16(b, src + static_cast<size_t>(x) * 2) : U32(b, src + static_cast<size_t>(x) * 4);
                // An uncompressed 32-bit pixel has no alpha mask, so its top byte is taken. The
                // value counts only when useAlpha is set; a plain 32-bit BMP stays opaque.
                const uint32_t alpha =
                    (bpp == 32 && masks[3] == 0 && compression == 0) ? (v >> 24) : Field(v, masks[3]);
                argb = (Field(v, masks[0]) << 16) | (Field(v, masks[1]) << 8) | Field(v, masks[2]) |
                       (useAlpha ? alpha << 24 : 0xFF000000u);
                if (useAlpha && alpha != 0) anyAlpha = true;
            }
            dst[x] = argb;
        }
    }
    if (useAlpha && !anyAlpha) {
        // An alpha channel that is zero everywhere means none.
        for (auto& p : out.Argb) p |= 0xFF000000u;
        // Clearing the flag also sends an icon on to its 1-bit mask, which is skipped when the
        // alpha channel is real.
        useAlpha = false;
    }
    if (icon && !useAlpha) {
        // The mask has one bit per pixel with rows padded like the picture's, so a width of 48
        // takes 8 bytes. It follows directly after the picture rows and uses the same row order.
        const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
        const size_t mask = pixels + stride * static_cast<size_t>(height);
        // A mask that is cut off is not an error: the icon is then left fully opaque.
        if (mask + maskStride * static_cast<size_t>(height) <= b.size()) {
            for (int row = 0; row < height; ++row) {
                const int y = topDown ? row : height - 1 - row;
                for (int x = 0; x < width; ++x) {
                    const uint8_t byte = static_cast<uint8_t>(
                        b[mask + maskStride * static_cast<size_t>(row) + static_cast<size_t>(x) / 8]);
                    // A set bit clears the pixel to 0, colour and alpha both. Bit 7 belongs to the
                    // leftmost of the eight pixels.
                    if ((byte >> (7 - x % 8)) & 1)
                        out.Argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 0;
                }
            }
        }
    }
    return out;
}

}  // namespace

TPixels DecodeBmp(const std::string& bytes) {
    // 26 bytes is the 14-byte file header plus the smallest DIB header of 12, so the offset read
    // below is present.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') throw EInvalidGraphic("Bitmap image is not valid");
    const uint32_t offset = U32(bytes, 10);
    if (offset >= bytes.size()) throw EInvalidGraphic("Bitmap image is not valid");
    return DecodeDib(bytes, 14, offset, false);
}

TPixels DecodeIco(const std::string& bytes) {
    // Type 1 is an icon and type 2 a cursor; both share this directory layout.
    if (bytes.size() < 6 || U16(bytes, 0) != 0 || (U16(bytes, 2) != 1 && U16(bytes, 2) != 2))
        throw EInvalidGraphic("Icon image is not valid");
    const uint32_t count = U16(bytes, 4);
    if (count == 0) throw EInvalidGraphic("Icon image is not valid");
    // The largest image (then the deepest) that is a bitmap; PNG-compressed entries are skipped.
    int best = -1;
    uint64_t bestScore = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = 6 + static_cast<size_t>(i) * 16;
        // The directory stores each side in one byte, where 0 stands for 256.
        const uint32_t w = Byte(bytes, entry) ? Byte(bytes, entry) : 256;
        const uint32_t h = Byte(bytes, entry + 1) ? Byte(bytes, entry + 1) : 256;
        const uint32_t bpp = U16(bytes, entry + 6);
        const size_t offset = U32(bytes, entry + 12);
        // An entry whose image starts outside the file is passed over so that another can still be
        // used. A directory that is itself cut short throws from Byte or U16.
        if (offset + 8 > bytes.size()) continue;
        if (bytes.compare(offset, 4, "\x89PNG") == 0) continue;
        // The factor 64 lets area decide first and depth only break ties: 32 x 32 at 8 bits scores
        // 65544, 16 x 16 at 32 bits only 16416. On equal scores the earlier entry stays.
        const uint64_t score = static_cast<uint64_t>(w) * h * 64 + bpp;
        if (best < 0 || score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    if (best < 0) throw EInvalidGraphic("Icon image is not valid");
    // Passing 0 for the pixels makes DecodeDib find them after the palette, as an icon entry gives
    // only the offset of its header.
    return DecodeDib(bytes, U32(bytes, 6 + static_cast<size_t>(best) * 16 + 12), 0, true);
}

namespace {
// Error state handed to libjpeg through info.err. Manager must stay the first member, because
// JpegErrorExit casts the manager's address back to the whole struct.
struct JpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which ends the process. The library does not expect this
// function to return, so it saves the text and jumps back into DecodeJpeg, where the exception is
// thrown outside the C code.
void JpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

// Drops warnings and trace messages that libjpeg would print to stderr. Damage it treats as a
// warning therefore does not stop the decoding.
void JpegSilence(j_common_ptr, int) {}
}  // namespace

TPixels DecodeJpeg(const std::string& bytes) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    error.Manager.emit_message = JpegSilence;
    TPixels out;
    std::vector<uint8_t> row;
    // The jump target has to be set before the first library call that can fail. setjmp returns 0
    // here at first; an error anywhere below comes back with 1, frees the decoder and throws.
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        throw EInvalidGraphic(Format("JPEG error: %s", error.Message));
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // The library turns greyscale and YCbCr into RGB but has no conversion from CMYK to RGB, so
    // four-component files are taken as CMYK and converted in the loop below.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is settled only once decompression has started. The decoder is a C struct
    // without a destructor, so it must be destroyed by hand before this throw.
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxSide ||
        info.output_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        throw EInvalidGraphic("JPEG image is not valid");
    }
    out.Width = static_cast<int>(info.output_width);
    out.Height = static_cast<int>(info.output_height);
    out.Argb.resize(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height));
    row.resize(static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components));
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        unsigned char* line = row.data();
        jpeg_read_scanlines(&info, &line, 1);
        uint32_t* dst = &out.Argb[static_cast<size_t>(y) * static_cast<size_t>(out.Width)];
        for (int x = 0; x < out.Width; ++x) {
            const uint8_t* p = &row[static_cast<size_t>(x) * static_cast<size_t>(info.output_components)];
            uint32_t r, g, bl;
            if (cmyk) {  // stored inverted by the usual writers
                // With inverted values 255 means no ink, so multiplying by the black channel gives
                // the colour directly: 200 with black 128 gives 25600 / 255 = 100.
                r = p[0] * p[3] / 255u;
                g = p[1] * p[3] / 255u;
                bl = p[2] * p[3] / 255u;
            } else {
                r = p[0];
                g = p[1];
                bl = p[2];
            }
            dst[x] = 0xFF000000u | (r << 16) | (g << 8) | bl;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Graphics

void TGraphic::SetPixels(TPixels pixels) {
    // The new pixels are in place before OnChange fires, so a listener that reads the graphic sees
    // the new picture.
    FPixels = std::move(pixels);
    if (OnChange) OnChange();
}

void TBitmap::LoadFromFile(const std::string& fileName) { SetPixels(DecodeBmp(ReadGraphicFile(fileName))); }

// Resizing discards the old contents: the bitmap is refilled with opaque black. Negative sizes
// count as 0.
void TBitmap::SetSize(int width, int height) {
    TPixels p;
    p.Width = std::max(0, width);
    p.Height = std::max(0, height);
    p.Argb.assign(static_cast<size_t>(p.Width) * static_cast<size_t>(p.Height), 0xFF000000u);
    SetPixels(std::move(p));
}

void TIcon::LoadFromFile(const std::string& fileName) { SetPixels(DecodeIco(ReadGraphicFile(fileName))); }

void TJPEGImage::LoadFromFile(const std::string& fileName) { SetPixels(DecodeJpeg(ReadGraphicFile(fileName))); }

void TPicture::Changed() {
    if (OnChange) OnChange();
}

// The extension alone, in any letter case, chooses the decoder; the contents are not probed. The
// file is loaded into a separate graphic first, so an unknown extension or a failed decode throws
// with the current picture untouched.
void TPicture::LoadFromFile(const std::string& fileName) {
    const std::string ext = LowerCase(ExtractFileExt(fileName));
    std::unique_ptr<TGraphic> graphic;
    if (ext == ".bmp" || ext == ".dib")
        graphic = std::make_unique<TBitmap>();
    else if (ext == ".ico")
        graphic = std::make_unique<TIcon>();
    else if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe")
        graphic = std::make_unique<TJPEGImage>();
    else
        throw EInvalidGraphic(Format("Unknown picture file extension (%s)", ext.c_str()));
    graphic->LoadFromFile(fileName);
    FGraphic = std::move(graphic);
    Changed();
}

// The copy is a TBitmap whatever kind of graphic the other picture holds, so an assigned icon or
// JPEG does not keep its type here. Assigning an empty picture clears this one.
void TPicture::Assign(const TPicture& other) {
    if (this == &other) return;
    if (!other.FGraphic) {
        Clear();
        return;
    }
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*other.FGraphic);
    FGraphic = std::move(copy);
    Changed();
}

void TPicture::Clear() {
    // Clearing an empty picture fires no change.
    if (!FGraphic) return;
    FGraphic.reset();
    Changed();
}

// Gives access to the picture as a bitmap, converting in place: an icon or JPEG is replaced by a
// bitmap copy, and an empty picture gets an empty one. The picture owns the result, so the pointer
// is good only until the graphic is replaced or cleared.
TBitmap* TPicture::Bitmap() {
    if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return bitmap;
    auto bitmap = std::make_unique<TBitmap>();
    if (FGraphic) bitmap->Assign(*FGraphic);
    FGraphic = std::move(bitmap);
    // Connected after the pixels are copied, so the conversion itself does not report a change,
    // while later SetPixels calls on this bitmap do.
    FGraphic->OnChange = [this] { Changed(); };
    return static_cast<TBitmap*>(FGraphic.get());
}

// ---------------------------------------------------------------------------------------------
// Image lists

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::~TImageList() { NotifyDestroyed(this); }

// A new width drops all images, so the size has to be set before filling the list. Setting the
// width it already has keeps them.
void TImageList::SetWidth(int width) {
    if (FWidth == width) return;
    FWidth = width;
    FImages.clear();
    NotifyChanged(this, TProp::Picture);
}

void TImageList::SetHeight(int height) {
    if (FHeight == height) return;
    FHeight = height;
    FImages.clear();
    NotifyChanged(this, TProp::Picture);
}

// A null image still takes a slot, with empty pixels, so later indexes stay in step with the
// caller's. The notification carries the new index, which is also the result.
int TImageList::Add(const TBitmap* image, const TBitmap*) {
    FImages.push_back(image ? image->Pixels() : TPixels{});
    NotifyChanged(this, TProp::Picture, Count() - 1);
    return Count() - 1;
}

int TImageList::AddIcon(const TIcon* icon) {
    FImages.push_back(icon ? icon->Pixels() : TPixels{});
    NotifyChanged(this, TProp::Picture, Count() - 1);
    return Count() - 1;
}

void TImageList::Replace(int index, const TBitmap* image, const TBitmap*) {
    if (index < 0 || index >= Count()) throw EInvalidGraphic("Invalid image index");
    FImages[static_cast<size_t>(index)] = image ? image->Pixels() : TPixels{};
    NotifyChanged(this, TProp::Picture, index);
}

void TImageList::Delete(int index) {
    if (index < 0 || index >= Count()) throw EInvalidGraphic("Invalid image index");
    // Later images move down by one, so stored indexes above this one now mean other images; the
    // notification therefore names no single index.
    FImages.erase(FImages.begin() + index);
    NotifyChanged(this, TProp::Picture);
}

void TImageList::Clear() {
    FImages.clear();
    NotifyChanged(this, TProp::Picture);
}

// Unlike Replace, Delete and Image, a bad index gives false instead of an exception, and the
// target bitmap is left as it was. On success SetPixels fires the target's OnChange.
bool TImageList::GetBitmap(int index, TBitmap* image) const {
    if (index < 0 || index >= Count() || !image) return false;
    image->SetPixels(FImages[static_cast<size_t>(index)]);
    return true;
}

// Returns a reference into the list's own storage: adding, deleting or clearing images, or
// changing the list's size, can invalidate it, so copy the pixels to keep them.
const TPixels& TImageList::Image(int index) const {
    if (index < 0 || index >= Count()) throw EInvalidGraphic("Invalid image index");
    return FImages[static_cast<size_t>(index)];
}
