#pragma once
// What the benchmark programs that call the C interface share.
#include <cstdio>
#include <string>

#include "qvt.h"

namespace QvtBench {

// The bitmap (RGB) as a binary PPM file; false when it cannot be written.
inline bool WritePpm(const std::string& path, QVTBitmap bitmap)
{
    int width = 0, height = 0, stride = 0;
    const unsigned char* bytes = nullptr;
    if (QVTBitmapGetWidth(bitmap, &width) || QVTBitmapGetHeight(bitmap, &height) ||
        QVTBitmapGetStride(bitmap, &stride) || QVTBitmapGetBytes(bitmap, &bytes))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    bool written = true;
    for (int y = 0; y < height && written; ++y)
        written = std::fwrite(bytes + std::size_t(y) * std::size_t(stride), 3, std::size_t(width), file) ==
                  std::size_t(width);
    return std::fclose(file) == 0 && written;
}

// Wide text as UTF-8, whatever the C locale (printf's %ls writes nothing of
// a line holding a character outside ASCII in the "C" locale).
inline std::string Utf8(const wchar_t* chars)
{
    std::string out;
    for (; chars && *chars; ++chars) {
        const unsigned long c = static_cast<unsigned long>(*chars);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Prints the error's description, closes it and gives the exit status 1.
inline int Fail(QVTError error)
{
    QVTString text = nullptr;
    const wchar_t* chars = nullptr;
    QVTErrGetDesc(error, 1, &text);
    QVTStrGetChars(text, &chars);
    std::fprintf(stderr, "%ls\n", chars ? chars : L"(no description)");
    QVTCloseHandle(text);
    QVTCloseHandle(error);
    return 1;
}

} // namespace QvtBench
