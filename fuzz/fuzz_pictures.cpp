// Arbitrary bytes through the picture decoders of the bmp folder: BMP, ICO and JPEG. A decoder
// either throws EInvalidGraphic or gives pixels that fill their width and height.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzAccepted.h"
#include "Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    bool decoded = false;
    for (auto decode : {DecodeBmp, DecodeIco, DecodeJpeg}) {
        try {
            const TPixels pixels = decode(bytes);
            decoded = true;
            if (pixels.Width < 0 || pixels.Height < 0 ||
                pixels.Argb.size() != static_cast<size_t>(pixels.Width) * static_cast<size_t>(pixels.Height))
                std::abort();
        } catch (const EInvalidGraphic&) {
        }
    }
    FuzzAccepted(decoded);
    return 0;
}
