#pragma once
// The formats of an image file written into memory.

namespace Talvorennick {
namespace PDL {
namespace DAL {

enum class BitmapFormat : int {
    BMP = 0,
    ICO = 1,
    JPEG = 2,
    JNG = 3,
    PBM = 4,
    PBMRAW = 5,
    PGM = 6,
    PGMRAW = 7,
    PNG = 8,
    PPM = 9,
    PPMRAW = 10,
    TARGA = 11,
    TIFF = 12,
    WBMP = 13,
    XPM = 14,
    GIF = 15,
    HDR = 16,
    EXR = 17,
    J2K = 18,
    JP2 = 19,
    PFM = 20,
    WEBP = 21,
    JXR = 22
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
