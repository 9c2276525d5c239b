/*
 * Builds BMP, ICO and JPEG images in memory and checks what the decoders and picture classes make
 * of them. Put16 and Put32 write the header fields, Dib joins header, palette and rows, and Bmp or
 * Ico wraps the result in its file header; Jpeg goes through libjpeg instead. The bytes go
 * straight to DecodeBmp and DecodeIco, or through a temporary file to LoadFromFile. Pixels are
 * compared as 0xAARRGGBB. The last tests cover fonts and label sizes.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "GuiTest.h"
#include "TestSupport.h"

using vantrel::test::GuiTest;
using vantrel::test::TempDir;

namespace {

// Writes the low byte first whatever the host's byte order, so 0x1234 becomes 34 12. Bits above
// the sixteenth are dropped.
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// A negative size cast to uint32_t keeps its two's complement form: -1 is written as FF FF FF FF,
// which is how a top-down height reaches the decoder.
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A DIB header and pixel rows (bottom row first unless height is negative).
std::string Dib(int width, int height, int bpp, const std::string& palette, const std::string& rows) {
    std::string s;
    // The fields written here must add up to these 40 bytes, because Bmp relies on that size for
    // its pixel offset.
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(width));
    Put32(s, static_cast<uint32_t>(height));
    Put16(s, 1);
    Put16(s, static_cast<uint32_t>(bpp));
    Put32(s, 0);
    Put32(s, static_cast<uint32_t>(rows.size()));
    Put32(s, 2835);
    Put32(s, 2835);
    // A palette entry takes four bytes, so an 8-byte palette gives 2 colours and an empty one
    // gives 0.
    Put32(s, static_cast<uint32_t>(palette.size() / 4));
    Put32(s, 0);
    return s + palette + rows;
}

std::string Bmp(int width, int height, int bpp, const std::string& palette, const std::string& rows) {
    const std::string dib = Dib(width, height, bpp, palette, rows);
    std::string s = "BM";
    Put32(s, static_cast<uint32_t>(14 + dib.size()));
    Put32(s, 0);
    // Offset of the pixels: file header, DIB header and palette. It is 54 without a palette and 62
    // with two colours.
    Put32(s, static_cast<uint32_t>(14 + 40 + palette.size()));
    return s + dib;
}

// 2 x 2, 24 bits: bottom row blue, white; top row red, green (each row padded to 8 bytes).
std::string Bmp24() {
    // The lengths are given explicitly because the literals contain zero bytes, at which a plain
    // string conversion would stop. Each pixel is stored blue, green, red.
    const std::string bottom = std::string("\xFF\x00\x00\xFF\xFF\xFF", 6) + std::string(2, '\0');
    const std::string top = std::string("\x00\x00\xFF\x00\xFF\x00", 6) + std::string(2, '\0');
    return Bmp(2, 2, 24, "", bottom + top);
}

std::string Ico(int size, const std::string& dib) {
    std::string s;
    Put16(s, 0);
    Put16(s, 1);
    Put16(s, 1);
    s += static_cast<char>(size);
    s += static_cast<char>(size);
    s += '\0';
    s += '\0';
    Put16(s, 1);
    // The entry claims 32 bits even when the DIB holds 24, so a decoder has to take the depth from
    // the DIB's own header.
    Put16(s, 32);
    Put32(s, static_cast<uint32_t>(dib.size()));
    // The image follows 6 bytes of directory header and one 16-byte entry.
    Put32(s, 22);
    return s + dib;
}

std::string Jpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // libjpeg reports errors through this manager, so it must be in place before the compressor is
    // created.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and may replace it as it grows. Pointer
    // and size are final only after jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that must be set first; the quality is set after
    // them, or it would be reset.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::string row;
    for (int x = 0; x < width; ++x) row += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    while (info.next_scanline < info.image_height) {
        // The picture has a single colour, so the same row serves for each scanline; the write
        // call advances next_scanline and so ends the loop.
        auto* line = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

class GraphicsTest : public GuiTest {
protected:
    TempDir Dir;
};

TEST_F(GraphicsTest, BitmapsDecodeTopRowFirst) {
    const TPixels p = DecodeBmp(Bmp24());
    ASSERT_EQ(p.Width, 2);
    ASSERT_EQ(p.Height, 2);
    EXPECT_EQ(p.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(p.At(1, 0), 0xFF00FF00u);
    EXPECT_EQ(p.At(0, 1), 0xFF0000FFu);
    EXPECT_EQ(p.At(1, 1), 0xFFFFFFFFu);

    // 8 bits with a palette of two colours, top-down (negative height)
    const std::string palette("\x00\x00\x00\x00\x00\x80\xFF\x00", 8);
    // Entry 1 is stored as 00 80 FF 00, blue first, and so decodes to 0xFFFF8000. Three one-byte
    // indices are padded to a row of four.
    const TPixels q = DecodeBmp(Bmp(3, -1, 8, palette, std::string("\x01\x00\x01\x00", 4)));
    ASSERT_EQ(q.Width, 3);
    EXPECT_EQ(q.At(0, 0), 0xFFFF8000u);
    EXPECT_EQ(q.At(1, 0), 0xFF000000u);
}

TEST_F(GraphicsTest, IconsKeepTheirTransparency) {
    // 32 bits with alpha: one opaque red and one transparent pixel per row
    std::string rows;
    for (int y = 0; y < 2; ++y) rows += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
    rows += std::string(8, '\0');  // the mask
    // An icon's DIB height counts the colour rows and the mask rows together, so 4 stands for a
    // picture 2 pixels high.
    const TPixels p = DecodeIco(Ico(2, Dib(2, 4, 32, "", rows)));
    ASSERT_EQ(p.Height, 2);
    EXPECT_EQ(p.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(p.At(1, 1) >> 24, 0u);

    // 24 bits: the AND mask makes the second pixel transparent
    std::string rgb = std::string("\x00\xFF\x00\x00\xFF\x00", 6) + std::string(2, '\0');
    std::string mask = std::string("\x40\x00\x00\x00", 4);
    // In the mask byte 0x40 the leftmost pixel is the top bit, so the set bit belongs to the
    // second pixel. That pixel must come out as 0, its colour cleared along with its alpha.
    const TPixels q = DecodeIco(Ico(2, Dib(2, 4, 24, "", rgb + rgb + mask + mask)));
    EXPECT_EQ(q.At(0, 0), 0xFF00FF00u);
    EXPECT_EQ(q.At(1, 0), 0u);
}

TEST_F(GraphicsTest, PicturesLoadByExtension) {
    Dir.Write("logo.bmp", Bmp24());
    // The upper-case extension checks that the loader is chosen without regard to case.
    Dir.Write("logo.JPG", Jpeg(4, 3, 0, 0, 255));
    Dir.Write("app.ico", Ico(2, Dib(2, 4, 32, "", std::string(16, '\xFF') + std::string(8, '\0'))));

    auto* image = Add<TImage>();
    image->SetAutoSize(true);
    image->Picture()->LoadFromFile(Dir.File("logo.JPG"));
    EXPECT_EQ(image->Width(), 4);
    EXPECT_EQ(image->Height(), 3);
    const uint32_t blue = image->Picture()->Graphic()->Pixels().At(2, 1);
    // JPEG is lossy, so the channels are only required to be close to pure blue.
    EXPECT_LT((blue >> 16) & 0xFF, 8u);
    EXPECT_GT(blue & 0xFF, 247u);

    image->Picture()->LoadFromFile(Dir.File("logo.bmp"));
    EXPECT_EQ(image->Width(), 2);
    EXPECT_NE(dynamic_cast<TBitmap*>(image->Picture()->Graphic()), nullptr);

    Form->Icon()->LoadFromFile(Dir.File("app.ico"));
    EXPECT_EQ(Form->Icon()->Width(), 2);
}

TEST_F(GraphicsTest, UnreadablePicturesRaiseTheLoadersError) {
    Dir.Write("broken.bmp", "BMxx");
    Dir.Write("broken.jpg", "not a jpeg");
    // The icon directory is well formed here; it is the PNG data in place of a DIB that must be
    // refused.
    Dir.Write("png.ico", Ico(2, "\x89PNG\r\n\x1a\n...."));
    Dir.Write("logo.wmf", "");
    TPicture picture;
    for (const char* name : {"missing.bmp", "broken.bmp", "broken.jpg", "png.ico", "logo.wmf"}) {
        EXPECT_THROW(picture.LoadFromFile(Dir.File(name)), EInvalidGraphic) << name;
    }
    EXPECT_EQ(picture.Graphic(), nullptr);

    // Sizes and offsets at the ends of their ranges are refused, not computed with.
    const std::string rows(16, '\0');
    // INT32_MIN has no positive counterpart in 32 bits, so negating it to get the row count would
    // overflow.
    EXPECT_THROW(DecodeBmp(Bmp(2, INT32_MIN, 24, "", rows)), EInvalidGraphic);
    EXPECT_THROW(DecodeBmp(Bmp(INT32_MIN, 2, 24, "", rows)), EInvalidGraphic);
    std::string farIcon = Ico(2, Dib(2, 4, 32, "", std::string(24, '\0')));
    // The offset field lies 12 bytes into the entry, 6 + 12 = 18. The new value is 0xFFFFFFFC, to
    // which adding 4 in 32 bits already wraps round to 0.
    farIcon.replace(18, 4, "\xFC\xFF\xFF\xFF");  // the image's offset
    EXPECT_THROW(DecodeIco(farIcon), EInvalidGraphic);
}

TEST_F(GraphicsTest, ImageListReplacesOnlyExistingImages) {
    Dir.Write("a.bmp", Bmp24());
    auto* list = new TImageList(Form);
    TBitmap bitmap;
    bitmap.LoadFromFile(Dir.File("a.bmp"));
    list->Add(&bitmap);
    list->Replace(0, &bitmap);
    // Index 1 equals the count; Replace must refuse it and not append.
    EXPECT_THROW(list->Replace(1, &bitmap), EInvalidGraphic);
    TBitmap copy;
    EXPECT_TRUE(list->GetBitmap(0, &copy));
    EXPECT_EQ(copy.Pixels().At(0, 0), 0xFFFF0000u);
}

TEST_F(GraphicsTest, FontSizeAndHeightDescribeTheSameFont) {
    TFont font;
    EXPECT_EQ(font.Height(), -11);
    font.SetSize(12);
    // The figures fit 96 pixels per inch: 12 * 96 / 72 = 16, and back, 13 * 72 / 96 = 9.75,
    // rounded to 10. The height is negative.
    EXPECT_EQ(font.Height(), -16);
    font.SetHeight(-13);
    EXPECT_EQ(font.Size(), 10);

    auto* panel = Add<TPanel>();
    auto* label = Add<TLabel>(panel);
    panel->Font()->SetCharset(204);
    EXPECT_EQ(label->Font()->Charset(), 204);  // a child follows its parent's font
    label->Font()->SetColor(clRed);
    panel->Font()->SetCharset(238);
    // Setting only the colour gave the label a complete font of its own, which keeps the inherited
    // charset 204.
    EXPECT_EQ(label->Font()->Charset(), 204);  // until it has a font of its own
}

TEST_F(GraphicsTest, LabelsSizeThemselvesToTheirText) {
    auto* label = Add<TLabel>();
    label->SetCaption("A");
    const int one = label->Width();
    label->SetCaption("AAAA");
    EXPECT_GT(label->Width(), one);
    EXPECT_EQ(label->Height(), TextHeight(*label->Font()));
    label->SetAutoSize(false);
    label->SetCaption("A");
    // With AutoSize off the shorter caption leaves the width that "AAAA" needed.
    EXPECT_GT(label->Width(), one);
}

}  // namespace
