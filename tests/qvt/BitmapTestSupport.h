#pragma once
// Bitmaps in tests: ours read through the C interface, and the binary PPM
// files the peers (pdftoppm, mutool draw) write.
#include <cstdint>
#include <cstdio>
#include <string>

#include "QvtTestSupport.h"
#include "qvt/include/qvt.h"

namespace QvtTest {

struct Image {
    int width = 0, height = 0, stride = 0, model = -1;
    std::string bytes;
    // The components of the pixel at column x, row y (top row 0).
    std::string At(int x, int y, int components) const
    {
        return bytes.substr(std::size_t(y) * stride + std::size_t(x) * components, components);
    }
};

inline Image TakeImage(QVTBitmap bitmap)
{
    Owned owned(bitmap);
    Image image;
    const unsigned char* bytes = nullptr;
    int length = 0;
    QVTBitmapGetWidth(bitmap, &image.width);
    QVTBitmapGetHeight(bitmap, &image.height);
    QVTBitmapGetStride(bitmap, &image.stride);
    QVTBitmapGetColorModel(bitmap, &image.model);
    QVTBitmapGetBytes(bitmap, &bytes);
    QVTBitmapGetLen(bitmap, &length);
    image.bytes.assign(reinterpret_cast<const char*>(bytes), std::size_t(length));
    return image;
}

// A binary PPM of a peer, as an Image of model 1.
inline Image ReadPpm(const std::string& path)
{
    Image image;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    int max = 0;
    if (!file || std::fscanf(file, "P6 %d %d %d", &image.width, &image.height, &max) != 3) {
        if (file)
            std::fclose(file);
        return image;
    }
    std::fgetc(file);
    image.stride = image.width * 3;
    image.bytes.resize(std::size_t(image.stride) * image.height);
    image.bytes.resize(std::fread(&image.bytes[0], 1, image.bytes.size(), file));
    std::fclose(file);
    image.model = 1;
    return image;
}

} // namespace QvtTest
