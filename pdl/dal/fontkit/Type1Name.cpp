#include "pdl/dal/fontkit/Type1Name.h"

#include <algorithm>
#include <cstdint>

#include "pdl/cos/CharClasses.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

// Clear text longer than this is not plain: the face decides.
const std::int64_t kMaxClearText = 1 << 20;
const int kMaxSegments = 1024;
// The read window of a file whose name alone is read: its clear text is
// read whole, the segment heads in a few bytes each.
const std::int64_t kType1NameWindow = 4096;

std::uint32_t Little32(const std::string& bytes, std::size_t at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

// The clear text of a PFB file whose segments run in order to the end mark
// within the file; empty when they do not.
std::string PfbClearText(const IO::File& file, std::int64_t length)
{
    std::string head;
    std::string clear;
    std::int64_t position = 0;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        if (length - position < 2)
            return std::string();
        file.GetChars(position, 2, head);
        if (std::uint8_t(head[0]) != 0x80)
            return std::string();
        const int type = std::uint8_t(head[1]);
        if (type == 3)
            return segment >= 2 ? clear : std::string();
        if ((type != 1 && type != 2) || length - position < 6 || (segment == 0 && type != 1))
            return std::string();
        file.GetChars(position + 2, 4, head);
        const std::int64_t size = Little32(head, 0);
        if (size > length - position - 6)
            return std::string();
        if (segment == 0) {
            if (size > kMaxClearText)
                return std::string();
            file.GetChars(position + 6, static_cast<std::size_t>(size), clear);
        }
        position += 6 + size;
    }
    return std::string();
}

} // namespace

std::string Type1FontNameInClearText(const std::string& text)
{
    std::string found;
    int count = 0;
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool lastWasFontName = false;
    while (i < n) {
        const char c = text[i];
        // PostScript has the white space and the delimiters of PDF.
        if (COS::IsWhiteSpace(c)) {
            ++i;
            continue;
        }
        if (c == '%') {
            while (i < n && text[i] != '\n' && text[i] != '\r')
                ++i;
            continue;
        }
        if (c == '(') {
            // A string, nested parentheses and escapes included.
            if (lastWasFontName)
                return std::string();
            int depth = 0;
            for (; i < n; ++i) {
                if (text[i] == '\\')
                    ++i;
                else if (text[i] == '(')
                    ++depth;
                else if (text[i] == ')' && --depth == 0)
                    break;
            }
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (c == '/' || !COS::EndsToken(c)) {
            while (end < n && !COS::EndsToken(text[end]))
                ++end;
        }
        const std::string token = text.substr(i, end - i);
        if (lastWasFontName) {
            if (token.size() < 2 || token[0] != '/')
                return std::string();
            found = token.substr(1);
            lastWasFontName = false;
        } else if (token == "/FontName") {
            if (++count > 1)
                return std::string();
            lastWasFontName = true;
        } else if (token == "eexec") {
            break;
        }
        i = end;
    }
    return lastWasFontName ? std::string() : found;
}

std::string Type1FontName(const std::wstring& path)
{
    try {
        return Type1FontName(IO::File(path, false, true, kType1NameWindow));
    } catch (...) {
        return std::string();
    }
}

std::string Type1FontName(const IO::File& file)
{
    try {
        const std::int64_t length = file.GetLength();
        std::string head;
        if (length < 2)
            return std::string();
        file.GetChars(0, 2, head);
        if (std::uint8_t(head[0]) == 0x80)
            return Type1FontNameInClearText(PfbClearText(file, length));
        if (head != "%!")
            return std::string();
        std::string text;
        file.GetChars(0, static_cast<std::size_t>(std::min<std::int64_t>(length, kMaxClearText)), text);
        const std::size_t eexec = text.find("eexec");
        if (eexec == std::string::npos)
            return std::string();
        text.resize(eexec + 5);
        return Type1FontNameInClearText(text);
    } catch (...) {
        // The face, opened next, reports what is wrong with the file.
        return std::string();
    }
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
