// Colours, fonts and pictures of the component layer. Pictures are decoded into a plain pixel
// buffer (32-bit ARGB) that a renderer can show: bitmaps (BMP) and icons (ICO) by our own small
// decoders, JPEG files through libjpeg.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "SysUtils.h"

// A colour as the layer's colour values: 0x00BBGGRR for plain colours; system colours have the
// top bit set and name a colour of the desktop scheme.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clScrollBar = static_cast<TColor>(0x80000000u);
constexpr TColor clBackground = static_cast<TColor>(0x80000001u);
constexpr TColor clActiveCaption = static_cast<TColor>(0x80000002u);
constexpr TColor clInactiveCaption = static_cast<TColor>(0x80000003u);
constexpr TColor clMenu = static_cast<TColor>(0x80000004u);
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowFrame = static_cast<TColor>(0x80000006u);
constexpr TColor clMenuText = static_cast<TColor>(0x80000007u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clCaptionText = static_cast<TColor>(0x80000009u);
constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);
constexpr TColor clHighlightText = static_cast<TColor>(0x8000000Eu);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010u);
constexpr TColor clGrayText = static_cast<TColor>(0x80000011u);
constexpr TColor clBtnText = static_cast<TColor>(0x80000012u);
constexpr TColor clInfoText = static_cast<TColor>(0x80000017u);
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);

// The colour as 0xRRGGBB, system colours resolved to a classic light scheme.
uint32_t ColorToRGB(TColor color);

// Font character sets (the codes a font's Charset takes).
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SYMBOL_CHARSET = 2;
constexpr uint8_t OEM_CHARSET = 255;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;  // a set of TFontStyle bits

// A control's font. Size (points) and Height (pixels at 96 dpi, negative for the character
// height) describe the same thing; setting one sets the other.
class TFont {
public:
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    int Size() const { return FSize; }
    void SetSize(int size);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    uint8_t Charset() const { return FCharset; }
    void SetCharset(uint8_t charset);
    void Assign(const TFont& other) { *this = other; }
    bool operator==(const TFont& other) const;

    // Called after every change (the owning control installs it).
    std::function<void()> OnChange;

private:
    void Changed();
    std::string FName = "MS Sans Serif";
    int FSize = 8;
    int FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
    uint8_t FCharset = DEFAULT_CHARSET;
};

// Text extents in a font: the renderer's answer when one is installed, else an estimate.
int TextWidth(const TFont& font, const std::string& text);
int TextHeight(const TFont& font);

// The error of the picture loaders: a file that is missing, unreadable or not in its format.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// Decoded pixels, row by row from the top, each 0xAARRGGBB.
struct TPixels {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Argb;
    bool Empty() const { return Width <= 0 || Height <= 0; }
    uint32_t At(int x, int y) const {
        return Argb[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
};

// Decoders (throw EInvalidGraphic). File loaders read the whole file first.
TPixels DecodeBmp(const std::string& bytes);
TPixels DecodeIco(const std::string& bytes);
TPixels DecodeJpeg(const std::string& bytes);

class TGraphic {
public:
    virtual ~TGraphic() = default;
    int Width() const { return FPixels.Width; }
    int Height() const { return FPixels.Height; }
    bool Empty() const { return FPixels.Empty(); }
    const TPixels& Pixels() const { return FPixels; }
    void SetPixels(TPixels pixels);
    virtual void LoadFromFile(const std::string& fileName) = 0;
    // Called after every change (the owner installs it).
    std::function<void()> OnChange;

protected:
    TPixels FPixels;
};

class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    void LoadFromFile(const std::string& fileName) override;  // a BMP file
    void SetSize(int width, int height);                      // filled with opaque black
    void Assign(const TGraphic& other) { SetPixels(other.Pixels()); }
    void Clear() { SetPixels(TPixels{}); }
};

class TIcon : public TGraphic {
public:
    TIcon() = default;
    void LoadFromFile(const std::string& fileName) override;  // an ICO file (its largest image)
    void Assign(const TGraphic& other) { SetPixels(other.Pixels()); }
    void Clear() { SetPixels(TPixels{}); }
};

class TJPEGImage : public TGraphic {
public:
    TJPEGImage() = default;
    void LoadFromFile(const std::string& fileName) override;
};

// A picture of any kind; LoadFromFile picks the decoder by the file's extension (.bmp, .ico,
// .jpg, .jpeg, case ignored). Metafiles are not supported and fail like an unknown extension.
class TPicture {
public:
    TPicture() = default;
    void LoadFromFile(const std::string& fileName);
    void Assign(const TPicture& other);
    void Clear();
    // The loaded graphic or nullptr; Bitmap() converts whatever is loaded into a bitmap.
    TGraphic* Graphic() const { return FGraphic.get(); }
    TBitmap* Bitmap();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    std::function<void()> OnChange;

private:
    void Changed();
    std::unique_ptr<TGraphic> FGraphic;
};

// A list of same-sized images (tool bar buttons, list view icons).
class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* AOwner);
    ~TImageList() override;

    int Width() const { return FWidth; }
    void SetWidth(int width);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    int Count() const { return static_cast<int>(FImages.size()); }

    // Adds a copy of the bitmap (the mask is accepted and ignored: transparency comes from the
    // bitmap's own alpha); returns its index.
    int Add(const TBitmap* image, const TBitmap* mask = nullptr);
    int AddIcon(const TIcon* icon);
    // Replaces image index; throws EInvalidGraphic "Invalid image index" outside 0..Count-1.
    void Replace(int index, const TBitmap* image, const TBitmap* mask = nullptr);
    void Delete(int index);
    void Clear();
    // Copies image index into the bitmap; false outside 0..Count-1.
    bool GetBitmap(int index, TBitmap* image) const;
    const TPixels& Image(int index) const;

private:
    int FWidth = 16;
    int FHeight = 16;
    std::vector<TPixels> FImages;
};

// The drawing surface of a control: only what measuring and custom drawing need.
class TBrush {
public:
    TColor Color = clWhite;
};

class TCanvas {
public:
    TFont* Font() { return &FFont; }
    TBrush* Brush() { return &FBrush; }
    int TextWidth(const std::string& text) const { return ::TextWidth(FFont, text); }
    int TextHeight(const std::string& /*text*/) const { return ::TextHeight(FFont); }

private:
    TFont FFont;
    TBrush FBrush;
};
