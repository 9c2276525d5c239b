/*
 * Draws the program's pictures in code and writes them as BMP and ICO files. A drawing function
 * fills shapes, which are plain point tests, onto a transparent Painter canvas, so the order of
 * the fills decides what lies on top. The finished pixels pass through BottomUpBgra into EncodeBmp
 * or EncodeIco, which add the headers. WriteProgramPictures drives it all: bitmaps are written as
 * they come, while pictures sharing an .ico name are gathered into one file first.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numbers>

#include "SysUtils.h"

namespace {

// ---- A small anti-aliased painter: shapes are tests of a point, sampled 4 x 4 per pixel ----

using Shape = std::function<bool(double x, double y)>;

struct Rgb {
    uint8_t R, G, B;
};

// The canvas holds 0xAARRGGBB pixels and starts fully transparent. Pixel (x, y) covers the square
// from x to x + 1 and from y to y + 1, with y downward, so Rect(7, 10, 10, 22) fills columns 7 to
// 9 and rows 10 to 21 exactly.
class Painter {
public:
    Painter(int width, int height) {
        FPixels.Width = width;
        FPixels.Height = height;
        FPixels.Argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    }

    // Paints the shape in the colour with the given opacity.
    void Fill(const Shape& shape, Rgb color, double opacity = 1.0) {
        Paint(
            shape, [color](int) { return color; }, opacity);
    }

    // Paints the shape with each row in a colour between top and bottom.
    void FillGradient(const Shape& shape, Rgb top, Rgb bottom) {
        // The gradient spans the canvas, not the shape: row 0 gets top and the last row gets
        // bottom. The lower limit of 1 prevents a division by zero on a one-row canvas.
        const int last = std::max(1, FPixels.Height - 1);
        Paint(
            shape,
            [=](int row) {
                const double t = static_cast<double>(row) / last;
                return Rgb{Mix(top.R, bottom.R, t), Mix(top.G, bottom.G, t), Mix(top.B, bottom.B, t)};
            },
            1.0);
    }

    const TPixels& Pixels() const { return FPixels; }

private:
    // The share of sample points inside the shape becomes the pixel's coverage: 8 of 16 at opacity
    // 0.8 blends with alpha 0.4. Only pixels of the canvas are visited, so a shape may reach past
    // its edges.
    template <class ColorOfRow>
    void Paint(const Shape& shape, ColorOfRow colorOfRow, double opacity) {
        constexpr int Samples = 4;
        for (int y = 0; y < FPixels.Height; ++y) {
            const Rgb color = colorOfRow(y);
            for (int x = 0; x < FPixels.Width; ++x) {
                int inside = 0;
                for (int sy = 0; sy < Samples; ++sy) {
                    for (int sx = 0; sx < Samples; ++sx) {
                        // The samples sit at offsets 0.125, 0.375, 0.625 and 0.875, so none falls
                        // on a whole-pixel edge.
                        if (shape(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples)) ++inside;
                    }
                }
                if (inside) Blend(x, y, color, opacity * inside / (Samples * Samples));
            }
        }
    }

    // The difference is taken as int and may be negative, so falling channels work too: from 42 to
    // 12 at t = 0.5 gives 27.
    static uint8_t Mix(uint8_t a, uint8_t b, double t) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); }

    // "Over" compositing with straight alpha.
    void Blend(int x, int y, Rgb c, double alpha) {
        uint32_t& p =
            FPixels.Argb[static_cast<size_t>(y) * static_cast<size_t>(FPixels.Width) + static_cast<size_t>(x)];
        const double da = (p >> 24) / 255.0;
        // The joint alpha of both layers: 0.5 over 0.5 gives 0.75.
        const double oa = alpha + da * (1 - alpha);
        if (oa <= 0) return;
        const auto channel = [&](int shift, uint8_t src) {
            const double d = (p >> shift) & 0xFF;
            // Stored channels are not premultiplied, so each layer is weighted by its alpha and
            // the sum is divided by the joint alpha. Over an empty pixel this returns the source
            // colour unchanged.
            return static_cast<uint32_t>(std::lround((src * alpha + d * da * (1 - alpha)) / oa));
        };
        // The channel lambda reads the old pixel through p, so the new value must be complete
        // before it is stored.
        p = static_cast<uint32_t>(std::lround(oa * 255)) << 24 | channel(16, c.R) << 16 | channel(8, c.G) << 8 |
            channel(0, c.B);
    }

    TPixels FPixels;
};

// ---- Shapes ----

Shape Circle(double cx, double cy, double r) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(double cx, double cy, double outer, double inner) {
    return [=](double x, double y) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

// Right and bottom are excluded, so rectangles that share an edge neither overlap nor leave a gap.
Shape Rect(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

Shape RoundRect(double left, double top, double right, double bottom, double r) {
    return [=](double x, double y) {
        if (x < left || x >= right || y < top || y >= bottom) return false;
        // The nearest point of the box shrunk by r decides: only near a corner do both coordinates
        // differ, which rounds it. For RoundRect(2, 6, 30, 26, 4), the point (2.5, 6.5) is
        // measured from (6, 10); 24.5 exceeds 16, so it is outside. r may be at most half the
        // shorter side, as clamp needs ordered bounds.
        const double cx = std::clamp(x, left + r, right - r);
        const double cy = std::clamp(y, top + r, bottom - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

// A thick line with round ends.
Shape Line(double x1, double y1, double x2, double y2, double width) {
    return [=](double x, double y) {
        const double dx = x2 - x1, dy = y2 - y1;
        const double len = dx * dx + dy * dy;
        // t is the position of the point's projection along the segment, and len is the squared
        // length. Clamping t to the ends makes them round; with equal ends t stays 0 and the line
        // becomes a dot.
        const double t = len > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / len, 0.0, 1.0) : 0.0;
        const double px = x1 + t * dx - x, py = y1 + t * dy - y;
        return px * px + py * py <= width * width / 4;
    };
}

Shape Polygon(std::vector<std::pair<double, double>> points) {
    return [points = std::move(points)](double x, double y) {
        bool inside = false;
        // j trails i and starts at the last point, so the outline closes without repeating its
        // first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // Each edge crossed to the right of the point flips the result. For the triangle (26,
            // 8), (31, 16), (21, 16) and the point (26, 12), the crossings are at 28.5 and 23.5;
            // only the first counts, so the point is inside. Horizontal edges fail the first test,
            // which also keeps the divisor from being zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    };
}

// Part of a ring between two angles (degrees, clockwise from the right).
Shape Arc(double cx, double cy, double outer, double inner, double from, double to) {
    const Shape ring = Ring(cx, cy, outer, inner);
    return [=](double x, double y) {
        if (!ring(x, y)) return false;
        // atan2 gives -180 to 180, and the next line moves negative angles up to the range 0 to
        // 360. As y runs downward, 270 is straight up.
        double a = std::atan2(y - cy, x - cx) * 180 / std::numbers::pi;
        if (a < 0) a += 360;
        // A range whose start exceeds its end passes through 0: 350 to 10 accepts both 355 and 5.
        return from <= to ? a >= from && a <= to : a >= from || a <= to;
    };
}

// Ten corners 36 degrees apart alternate between the outer and inner radius, beginning with an
// outer one straight up.
Shape Star(double cx, double cy, double outer, double inner) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return Polygon(points);
}

// Filling a union blends each pixel once, whereas filling the parts in turn would blend overlaps
// and shared edges twice.
Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](double x, double y) {
        return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s(x, y); });
    };
}

// Blending never lowers a pixel's alpha, so a hole has to be cut from the shape before it is
// filled; what was painted earlier shows through it.
Shape Minus(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

constexpr Rgb Black{0x20, 0x20, 0x20};
constexpr Rgb White{0xFF, 0xFF, 0xFF};
constexpr Rgb Navy{0x1F, 0x3F, 0x8F};
constexpr Rgb Blue{0x2F, 0x6F, 0xD8};
constexpr Rgb Sky{0xB8, 0xDC, 0xFF};
constexpr Rgb Green{0x2E, 0x9E, 0x3E};
constexpr Rgb DarkGreen{0x1E, 0x6E, 0x2A};
constexpr Rgb Red{0xD0, 0x2A, 0x2A};
constexpr Rgb Gray{0x70, 0x78, 0x80};
constexpr Rgb Silver{0xC8, 0xCC, 0xD0};
constexpr Rgb Gold{0xF5, 0xC0, 0x20};
constexpr Rgb Brown{0x7A, 0x4A, 0x20};

// ---- The pictures ----

TPixels DrawDiscover() {
    Painter p(32, 32);
    p.Fill(Arc(12, 12, 11.5, 10, 200, 340), Green, 0.8);
    // The glass radius of 7.5 lies within the rim's 5.8 to 8, so no gap shows between them.
    p.Fill(Circle(12, 14, 7.5), Sky);
    p.Fill(Ring(12, 14, 8, 5.8), Navy);
    p.Fill(Circle(10, 12, 2), White, 0.8);
    p.Fill(Line(18, 20, 27, 29, 4.5), Brown);
    return p.Pixels();
}

TPixels DrawSetIP() {
    Painter p(32, 32);
    p.Fill(RoundRect(2, 6, 30, 26, 4), Blue);
    // A thin second coat shades the plate: red moves a fifth of the way from 0x2F to 0x1F and
    // becomes 0x2C.
    p.Fill(RoundRect(2, 6, 30, 26, 4), Navy, 0.2);
    // "I"
    p.Fill(Rect(7, 10, 10, 22), White);
    // "P": a stem and a bowl
    p.Fill(Rect(14, 10, 17, 22), White);
    // The opening starts at x = 17, the stem's right edge, and leaves the blue plate visible.
    p.Fill(Minus(Union({RoundRect(14, 10, 25, 18, 4)}), RoundRect(17, 12.5, 22, 15.5, 1.5)), White);
    p.Fill(Rect(8, 27, 24, 29), Gray);
    p.Fill(Rect(14.5, 26, 17.5, 28), Gray);
    return p.Pixels();
}

TPixels DrawConfiguration() {
    Painter p(32, 32);
    std::vector<Shape> teeth;
    // The teeth start at radius 9, inside the disc of 10.5, so they join it without a gap. Their
    // round ends reach 13 + 2.5 = 15.5, just within the canvas.
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        teeth.push_back(
            Line(16 + 9 * std::cos(a), 16 + 9 * std::sin(a), 16 + 13 * std::cos(a), 16 + 13 * std::sin(a), 5));
    }
    teeth.push_back(Circle(16, 16, 10.5));
    p.Fill(Minus(Union(teeth), Circle(16, 16, 4.5)), Gray);
    p.Fill(Ring(16, 16, 10.5, 8.5), Silver, 0.6);
    return p.Pixels();
}

TPixels DrawUpgrade() {
    Painter p(32, 32);
    p.Fill(RoundRect(6, 17, 26, 30, 2), Black);
    for (int i = 0; i < 5; ++i) {
        p.Fill(Rect(8 + i * 4, 15, 10 + i * 4, 17), Gray);
        p.Fill(Rect(8 + i * 4, 30, 10 + i * 4, 32), Gray);
    }
    // The arrow comes after the chip because its shaft runs down over the chip's upper part.
    p.Fill(Polygon({{16, 1}, {27, 12}, {20.5, 12}, {20.5, 21}, {11.5, 21}, {11.5, 12}, {5, 12}}), Green);
    p.Fill(Polygon({{16, 3.5}, {24, 11}, {19.5, 11}, {19.5, 13}, {16, 13}}), White, 0.35);
    return p.Pixels();
}

TPixels DrawSystem() {
    Painter p(32, 32);
    p.Fill(RoundRect(2, 2, 30, 30, 4), Silver);
    const double knobs[3] = {20, 10, 16};
    for (int i = 0; i < 3; ++i) {
        const double y = 8 + i * 8;
        p.Fill(Line(6, y, 26, y, 2), Gray);
        p.Fill(RoundRect(knobs[i] - 2.5, y - 3.5, knobs[i] + 2.5, y + 3.5, 1.2), Blue);
    }
    return p.Pixels();
}

TPixels DrawAbout() {
    Painter p(32, 32);
    p.Fill(Circle(16, 16, 14), Blue);
    p.Fill(Ring(16, 16, 14, 12.5), Navy, 0.6);
    p.Fill(Circle(16, 9, 2.3), White);
    p.Fill(RoundRect(13.8, 13, 18.2, 25, 1), White);
    // The foot also squares off the rounded lower end of the stem.
    p.Fill(Rect(12, 23, 20, 25), White);
    return p.Pixels();
}

TPixels DrawRefresh() {
    Painter p(32, 32);
    p.Fill(Arc(16, 16, 12, 8, 200, 340), Green);
    p.Fill(Polygon({{26, 8}, {31, 16}, {21, 16}}), Green);
    // This arrow is the first one turned by 180 degrees about (16, 16): angles 200 to 340 become
    // 20 to 160, and the corner (26, 8) becomes (6, 24). Change both together.
    p.Fill(Arc(16, 16, 12, 8, 20, 160), DarkGreen);
    p.Fill(Polygon({{6, 24}, {1, 16}, {11, 16}}), DarkGreen);
    return p.Pixels();
}

TPixels DrawWizard() {
    Painter p(32, 32);
    p.Fill(Line(5, 28, 20, 13, 3.5), Black);
    p.Fill(Line(18, 15, 21, 12, 3.5), White);
    p.Fill(Star(23, 9, 8.5, 3.5), Gold);
    p.Fill(Star(8, 8, 3, 1.2), Gold, 0.8);
    p.Fill(Star(27, 24, 2.5, 1), Gold, 0.8);
    return p.Pixels();
}

TPixels DrawPresent() {
    Painter p(16, 16);
    p.Fill(Circle(8, 8, 7), Green);
    p.Fill(Union({Line(4.5, 8.5, 7, 11, 2), Line(7, 11, 11.5, 5, 2)}), White);
    return p.Pixels();
}

TPixels DrawAbsent() {
    Painter p(16, 16);
    p.Fill(Circle(8, 8, 7), Red);
    p.Fill(Union({Line(5, 5, 11, 11, 2), Line(11, 5, 5, 11, 2)}), White);
    return p.Pixels();
}

// An access point: a box with two antennas and its lights.
void PaintDevice(Painter& p, double x, double y, double scale) {
    // The device is designed on a 32 x 32 grid. Only its lengths are scaled; x and y place the
    // grid's top left corner in canvas pixels.
    const auto s = [&](double v) { return v * scale; };
    // The antennas are painted first so that the box covers their lower ends.
    p.Fill(Line(x + s(8), y + s(18), x + s(5), y + s(2), s(2.2)), Black);
    p.Fill(Line(x + s(24), y + s(18), x + s(27), y + s(2), s(2.2)), Black);
    p.Fill(RoundRect(x + s(2), y + s(17), x + s(30), y + s(28), s(3)), Silver);
    p.Fill(RoundRect(x + s(2), y + s(24), x + s(30), y + s(28), s(2)), Gray, 0.6);
    for (int i = 0; i < 3; ++i) p.Fill(Circle(x + s(8 + i * 5), y + s(21), s(1.3)), i ? Green : Gold);
}

TPixels DrawDevice() {
    Painter p(32, 32);
    PaintDevice(p, 0, 0, 1);
    return p.Pixels();
}

TPixels DrawLogo() {
    Painter p(87, 330);
    p.FillGradient(Rect(0, 0, 87, 330), {0x2A, 0x55, 0xA8}, {0x0C, 0x1C, 0x40});
    for (int i = 0; i < 3; ++i) {
        const double r = 16 + i * 10;
        // The angles 215 to 325 are centred on 270, so the waves open upward; each larger one is
        // fainter, at 0.85, 0.65 and 0.45.
        p.Fill(Arc(43.5, 70, r, r - 3, 215, 325), White, 0.85 - i * 0.2);
    }
    // At scale 1.5 the grid is 48 wide, and (87 - 48) / 2 = 19.5 centres it.
    PaintDevice(p, 19.5, 70, 1.5);
    // A row of small access points further down, as on a LAN.
    for (int i = 0; i < 3; ++i) PaintDevice(p, 8 + i * 25, 250, 0.7);
    p.Fill(Line(14, 276, 73, 276, 1.5), White, 0.6);
    return p.Pixels();
}

// The setup wizard's banner: the logo's blue running to the right, the device with its waves on
// the left and the wizard's stars above them.
TPixels DrawWizardBanner() {
    Painter p(496, 64);
    p.FillGradient(Rect(0, 0, 496, 64), {0x2A, 0x55, 0xA8}, {0x0C, 0x1C, 0x40});
    for (int i = 0; i < 3; ++i) {
        const double r = 14 + i * 8;
        p.Fill(Arc(40, 30, r, r - 2.5, 215, 325), White, 0.85 - i * 0.2);
    }
    PaintDevice(p, 22, 26, 1.1);
    p.Fill(Star(86, 18, 8, 3.2), Gold);
    p.Fill(Star(100, 40, 4, 1.6), Gold, 0.8);
    p.Fill(Line(120, 50, 484, 50, 1.5), White, 0.5);
    return p.Pixels();
}

TPixels DrawWriteConfig(int size) {
    Painter p(size, size);
    // Coordinates are in units of a 32-pixel design, so the 16-pixel icon is redrawn at s = 0.5
    // rather than shrunk from the larger one.
    const double s = size / 32.0;
    p.Fill(Polygon({{4 * s, 2 * s}, {20 * s, 2 * s}, {26 * s, 8 * s}, {26 * s, 30 * s}, {4 * s, 30 * s}}), White);
    // Subtracting the same page drawn 1.5 units further in leaves only its outline.
    p.Fill(Minus(Polygon({{4 * s, 2 * s}, {20 * s, 2 * s}, {26 * s, 8 * s}, {26 * s, 30 * s}, {4 * s, 30 * s}}),
                 Polygon({{5.5 * s, 3.5 * s},
                          {19.5 * s, 3.5 * s},
                          {24.5 * s, 8.5 * s},
                          {24.5 * s, 28.5 * s},
                          {5.5 * s, 28.5 * s}})),
           Gray);
    for (int i = 0; i < 5; ++i) p.Fill(Rect(8 * s, (10 + i * 4) * s, 21 * s, (11.2 + i * 4) * s), Blue, 0.7);
    p.Fill(Line(14 * s, 27 * s, 29 * s, 12 * s, 4.5 * s), Gold);
    p.Fill(Line(27 * s, 14 * s, 29.5 * s, 11.5 * s, 4.5 * s), Red);
    p.Fill(Polygon({{11 * s, 30 * s}, {12.5 * s, 25.5 * s}, {15.5 * s, 28.5 * s}}), Black);
    return p.Pixels();
}

// Appends the low byte first whatever the host's byte order, as both file formats require; bits
// above the lower 16 are dropped.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Rows from the bottom, each pixel B G R A.
std::string BottomUpBgra(const TPixels& pixels) {
    std::string out;
    out.reserve(pixels.Argb.size() * 4);
    for (int y = pixels.Height - 1; y >= 0; --y) {
        // Written low byte first, 0xAARRGGBB comes out as B, G, R, A. Four bytes per pixel also
        // keep each row a multiple of four, so no row padding is needed.
        for (int x = 0; x < pixels.Width; ++x) Put32(out, pixels.At(x, y));
    }
    return out;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps bytes that equal a newline from being translated. A failed open or write
    // shows in the stream state returned below.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

// WriteConfig.ico is listed once per size: WriteProgramPictures joins equal .ico names in this
// order. A repeated .bmp name would instead overwrite the earlier file.
std::vector<ProgramPicture> DrawProgramPictures() {
    return {
        {"Discover.bmp", DrawDiscover()},
        {"SetIP.bmp", DrawSetIP()},
        {"Configuration.bmp", DrawConfiguration()},
        {"Upgrade.bmp", DrawUpgrade()},
        {"System.bmp", DrawSystem()},
        {"About.bmp", DrawAbout()},
        {"Refresh.bmp", DrawRefresh()},
        {"Wizard.bmp", DrawWizard()},
        {"Present.bmp", DrawPresent()},
        {"Absent.bmp", DrawAbsent()},
        {"Logo.bmp", DrawLogo()},
        {"Device.bmp", DrawDevice()},
        {"WizardBanner.bmp", DrawWizardBanner()},
        {"WriteConfig.ico", DrawWriteConfig(32)},
        {"WriteConfig.ico", DrawWriteConfig(16)},
    };
}

std::string EncodeBmp(const TPixels& pixels) {
    constexpr uint32_t FileHeader = 14;
    constexpr uint32_t InfoHeader = 108;  // version 4
    const std::string body = BottomUpBgra(pixels);
    std::string out = "BM";
    // The size of the whole file: a 32 x 32 picture has 4096 bytes of pixels and makes 14 + 108 +
    // 4096 = 4218.
    Put32(out, FileHeader + InfoHeader + static_cast<uint32_t>(body.size()));
    Put32(out, 0);
    Put32(out, FileHeader + InfoHeader);
    Put32(out, InfoHeader);
    Put32(out, static_cast<uint32_t>(pixels.Width));
    // A positive height declares the rows as bottom-up, which must match BottomUpBgra.
    Put32(out, static_cast<uint32_t>(pixels.Height));
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, 3);   // bit fields
    Put32(out, static_cast<uint32_t>(body.size()));
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0x00FF0000);  // red, green, blue and alpha masks
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
    Put32(out, 0x73524742);  // "sRGB"
    // These 48 bytes complete the declared 108, after 40 of basic fields, 16 of masks and 4 of
    // colour space; the pixel offset depends on that sum.
    out.append(48, '\0');    // end points and gamma: unused with sRGB
    return out + body;
}

// The file is a 6-byte header, one 16-byte entry per picture, then the images in the same order.
// The images are built first because the entries need their sizes.
std::string EncodeIco(const std::vector<TPixels>& pictures) {
    std::string out;
    Put16(out, 0);
    Put16(out, 1);  // icon
    Put16(out, static_cast<uint32_t>(pictures.size()));
    std::vector<std::string> images;
    for (const TPixels& p : pictures) {
        std::string dib;
        Put32(dib, 40);
        Put32(dib, static_cast<uint32_t>(p.Width));
        Put32(dib, static_cast<uint32_t>(p.Height * 2));  // picture and mask
        Put16(dib, 1);
        Put16(dib, 32);
        Put32(dib, 0);
        Put32(dib, 0);
        Put32(dib, 0);
        Put32(dib, 0);
        Put32(dib, 0);
        Put32(dib, 0);
        dib += BottomUpBgra(p);
        // The mask: transparency comes from the alpha channel, so every bit is 0.
        const size_t maskStride = ((static_cast<size_t>(p.Width) + 31) / 32) * 4;
        // Mask rows take one bit per pixel, padded to four bytes: widths 16 and 32 both need 4
        // bytes a row, giving 64 and 128 bytes for square icons.
        dib.append(maskStride * static_cast<size_t>(p.Height), '\0');
        images.push_back(std::move(dib));
    }
    // With two pictures the first image starts at 6 + 32 = 38. If it is 32 x 32, it takes 40 +
    // 4096 + 128 = 4264 bytes, so the second starts at 4302.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        // The size field is a single byte, in which the format uses 0 for 256.
        out += static_cast<char>(pictures[i].Width >= 256 ? 0 : pictures[i].Width);
        out += static_cast<char>(pictures[i].Height >= 256 ? 0 : pictures[i].Height);
        out += '\0';  // no palette
        out += '\0';
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::string& image : images) out += image;
    return out;
}

// One failed file does not stop the others; the result is false if the folder or any file could
// not be written.
bool WriteProgramPictures(const std::string& folder) {
    const std::string dir = IncludeTrailingPathDelimiter(folder);
    if (!ForceDirectories(dir)) return false;
    bool ok = true;
    std::vector<std::pair<std::string, std::vector<TPixels>>> icons;
    for (ProgramPicture& picture : DrawProgramPictures()) {
        if (SameText(ExtractFileExt(picture.FileName), ".ico")) {
            auto it =
                std::find_if(icons.begin(), icons.end(), [&](const auto& i) { return i.first == picture.FileName; });
            if (it == icons.end())
                icons.push_back({picture.FileName, {std::move(picture.Pixels)}});
            else
                it->second.push_back(std::move(picture.Pixels));
        } else {
            // WriteFile stands before ok, so an earlier failure does not short-circuit the write.
            ok = WriteFile(dir + picture.FileName, EncodeBmp(picture.Pixels)) && ok;
        }
    }
    // Icons wait until the loop has ended, since only then are all sizes of each name collected.
    for (const auto& [name, images] : icons) ok = WriteFile(dir + name, EncodeIco(images)) && ok;
    return ok;
}
