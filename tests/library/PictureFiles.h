// Small picture files made at test time: a bitmap, an icon and a JPEG of one colour.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantrel::test {

// Appends the low bytes of v, least significant first: PutLE(b, 54, 4) adds 36 00 00 00 in hex. At
// most 4 bytes, since a shift by 32 is undefined.
inline void PutLE(std::string& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 24-bit device-independent bitmap (header and rows); an icon's has twice the height and a
// transparency mask below the rows.
inline std::string Dib(int w, int h, uint32_t rgb, bool icon) {
    std::string b;
    PutLE(b, 40, 4);
    PutLE(b, static_cast<uint32_t>(w), 4);
    PutLE(b, static_cast<uint32_t>(icon ? 2 * h : h), 4);
    PutLE(b, 1, 2);
    PutLE(b, 24, 2);
    // Zero means uncompressed here, and an uncompressed bitmap may leave its image size 0 too.
    for (int i = 0; i < 6; ++i) PutLE(b, 0, 4);
    // Rows are padded to a multiple of 4 bytes: w = 5 gives 15 bytes of pixels and a stride of 16.
    const int stride = (w * 3 + 3) / 4 * 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels are stored blue, green, red.
            b += static_cast<char>(rgb & 0xFF);
            b += static_cast<char>((rgb >> 8) & 0xFF);
            b += static_cast<char>((rgb >> 16) & 0xFF);
        }
        b.append(static_cast<size_t>(stride - w * 3), '\0');
    }
    // The mask has one bit per pixel, its rows padded to 32 bits: 4 bytes a row for w = 16. Zero
    // bits leave every pixel opaque.
    if (icon) b.append(static_cast<size_t>((w + 31) / 32 * 4 * h), '\0');
    return b;
}

inline std::string BmpFile(int w, int h, uint32_t rgb) {
    const std::string dib = Dib(w, h, rgb, false);
    std::string b = "BM";
    PutLE(b, static_cast<uint32_t>(14 + dib.size()), 4);
    PutLE(b, 0, 4);
    // The pixels start after the 14-byte file header and the 40-byte bitmap header.
    PutLE(b, 14 + 40, 4);
    return b + dib;
}

inline std::string IcoFile(int w, int h, uint32_t rgb) {
    const std::string dib = Dib(w, h, rgb, true);
    std::string b;
    PutLE(b, 0, 2);
    PutLE(b, 1, 2);
    PutLE(b, 1, 2);
    // One byte per dimension: 256 wraps to 0, which the icon format reads as 256.
    b += static_cast<char>(w);
    b += static_cast<char>(h);
    b += '\0';
    b += '\0';
    PutLE(b, 1, 2);
    PutLE(b, 24, 2);
    PutLE(b, static_cast<uint32_t>(dib.size()), 4);
    PutLE(b, 6 + 16, 4);
    return b + dib;
}

// A baseline JPEG of one colour, encoded by libjpeg.
inline std::string JpegFile(int w, int h, uint32_t rgb) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // Set before the create call, which already reports its errors through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Null and 0 make libjpeg allocate the buffer itself; the caller frees it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and reset the quality, so this call stands between the
    // two.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::string row;
    for (int x = 0; x < w; ++x) {
        row += static_cast<char>((rgb >> 16) & 0xFF);
        row += static_cast<char>((rgb >> 8) & 0xFF);
        row += static_cast<char>(rgb & 0xFF);
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    // out and size are final only after jpeg_finish_compress.
    std::string bytes(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Whether two 0xAARRGGBB pixels are the same colour within a JPEG's tolerance.
inline bool NearColour(uint32_t a, uint32_t b, int tolerance = 12) {
    // Compares blue, green and red; alpha is ignored. By default FF and F3 match (12 apart), FF
    // and F2 do not.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

}  // namespace vantrel::test
