#pragma once
// What the content fuzz target does with one input, shared with the test
// that replays its seeds. The first byte selects strict mode (bit 0) and the
// PDF version (bits 1-3); the rest is a content stream. It is loaded through
// the tokenizer, the inline-image decoder and the typed reader; content that
// loads and saves must load again and save to the same bytes.
#include <cstdint>
#include <string>

#include <boost/make_shared.hpp>

#include "pdl/adp/content/LoadSave.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

inline IO::InputStream::ConstPtr FuzzBytes(const std::string& bytes)
{
    boost::shared_ptr<std::string> data(new std::string(bytes));
    return IO::InputStream::ConstPtr(new IO::ConstStringBuffer(*data),
                                     [data](const IO::InputStream* stream) { delete stream; });
}

// Empty when the input behaved: it failed with CEL::Errors, or its saved
// form is stable. Otherwise what went wrong.
inline std::string RunContentFuzzInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return std::string();
    const bool strict = data[0] & 1;
    const PDFVersion version = (data[0] >> 1) & 7;
    const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
    COS::Compression settings;
    settings.m_ImageMode = data[0] & 0x10 ? 0 : 1;
    settings.m_ASCII85 = data[0] & 0x20;

    std::string saved;
    try {
        Content::Operators list;
        Content::Load(FuzzBytes(content), version, strict, list);
        Content::Save(list, version, settings, boost::make_shared<IO::StringBuffer>(saved));
    } catch (const CEL::Errors&) {
        return std::string();
    }
    try {
        Content::Operators again;
        Content::Load(FuzzBytes(saved), version, false, again);
        std::string resaved;
        Content::Save(again, version, settings, boost::make_shared<IO::StringBuffer>(resaved));
        if (resaved != saved)
            return "saved content changes on a second save";
    } catch (const CEL::Errors& errors) {
        return "saved content does not load and save again: " + errors.back().GetCode();
    }
    return std::string();
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
