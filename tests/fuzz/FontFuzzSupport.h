#pragma once
// What the fuzz target of the font models does with one input, shared with
// the test that replays the seed corpus. The input is a font: the text
// before the first NUL byte holds PDF object bodies separated by lines
// "%%", which become objects 3, 4, 5 and so on (object 3 is the font
// dictionary); the bytes after the NUL are the stream object 20 (a font
// program, a CMap, a glyph procedure: whatever the objects refer to). The
// model of object 3 must be built or refused with an error list, and a
// built model must answer every one-byte code and some longer ones with a
// result or an error, never with a NaN width. A composite font of the
// Identity-H encoding gives each CID the width of the first /W range that
// holds it, as a scan of the ranges finds it.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/fontkit/CMaps.h"
#include "pdl/dal/fontkit/FontTrueType.h"
#include "pdl/dal/fontkit/FontType0.h"
#include "pdl/dal/fontkit/FontType1.h"
#include "pdl/dal/fontkit/FontType3.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {
namespace FuzzTesting {

// The PDF file of the input: a classic cross-reference table over the
// objects, so that nothing depends on repair.
inline std::string FontFile(const std::string& input)
{
    const std::size_t nul = input.find('\0');
    const std::string text = input.substr(0, nul);
    const std::string program = nul == std::string::npos ? std::string() : input.substr(nul + 1);
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"};
    for (std::size_t at = 0; bodies.size() < 17;) {
        const std::size_t end = text.find("\n%%\n", at);
        bodies.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 4;
    }
    while (bodies.size() < 19)
        bodies.push_back("null");
    bodies.push_back("<< /Length " + std::to_string(program.size()) + " >>\nstream\n" + program + "\nendstream");
    std::string file = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    file += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        file += line;
    }
    file += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return file;
}

// "" when the model's width of every CID near a /W range's ends is the
// scan's: the first range in the list that holds the CID, else /DW.
inline std::string WidthsAsTheScan(const BasicFont& model, const ADP::Dictionary_FontPtr& font)
{
    if (font->subtype != ADP::Dictionary_Font::Subtype::Type0 || font->Encoding != "Identity-H" ||
        font->DescendantFonts.empty() || font->DescendantFonts.front().IsEmpty())
        return std::string();
    const ADP::Dictionary_CID_Font& descendant = *font->DescendantFonts.front().operator->();
    const std::vector<ADP::Dictionary_CID_Font::W> ranges = descendant.w;
    std::vector<std::uint32_t> cids = {0, 0xFFFF};
    for (std::size_t i = 0; i < ranges.size() && i < 256; ++i)
        for (std::uint32_t end : {ranges[i].First, ranges[i].Last})
            for (std::uint32_t cid : {end - 1, end, end + 1})
                if (cid <= 0xFFFF)
                    cids.push_back(cid);
    // Each CID twice: the second answer comes from what the model keeps.
    for (int pass = 0; pass < 2; ++pass)
        for (std::uint32_t cid : cids) {
            double expected = descendant.DW;
            for (const ADP::Dictionary_CID_Font::W& range : ranges)
                if (range.First <= cid && cid <= range.Last) {
                    expected = range.Width;
                    break;
                }
            const std::string code{static_cast<char>(cid >> 8), static_cast<char>(cid & 0xFF)};
            const double width = model.GetWidth(code);
            if (!(width == expected / 1000.0) && !(std::isnan(width) && std::isnan(expected)))
                return "the width of CID " + std::to_string(cid) + " is not the scan's";
        }
    return std::string();
}

// "" when everything the model did is allowed; else what went wrong.
inline std::string RunFontInput(const std::uint8_t* data, size_t size, const std::wstring& substitute)
{
    const boost::shared_ptr<std::string> bytes(
        new std::string(FontFile(std::string(reinterpret_cast<const char*>(data), size))));
    BasicFont::Ptr model;
    CMaps cmaps;
    try {
        IO::Stream::Ptr stream(new IO::ConstStringBuffer(*bytes), [bytes](IO::Stream* s) { delete s; });
        ADP::Document document(stream, COS::SecurityHandler::Ptr(), 0, nullptr);
        const COS::ConstObjectPtr ref(new COS::Object(COS::ObjID(3, 0)));
        const ADP::Dictionary_FontPtr font = ADP::Dictionary_Font::Create(document, ref, true);
        if (font.IsEmpty())
            return std::string();
        const boost::shared_ptr<std::uint64_t> counter(new std::uint64_t(0));
        const FreeType::Library::Ptr library(new FreeType::Library);
        switch (font->subtype) {
        case ADP::Dictionary_Font::Subtype::Type1:
        case ADP::Dictionary_Font::Subtype::MMType1:
            model.reset(new FontType1(counter, cmaps, font, library, BasicFont::FixedMatch("", substitute)));
            break;
        case ADP::Dictionary_Font::Subtype::TrueType:
            model.reset(new FontTrueType(counter, cmaps, font, library, BasicFont::FixedMatch("", substitute)));
            break;
        case ADP::Dictionary_Font::Subtype::Type3:
            model.reset(new FontType3(counter, cmaps, font, library, BasicFont::FixedMatch("", substitute)));
            break;
        case ADP::Dictionary_Font::Subtype::Type0:
            model.reset(new FontType0(counter, cmaps, font, library, BasicFont::FixedMatch("", substitute)));
            break;
        }

        if (model) {
            const std::string widths = WidthsAsTheScan(*model, font);
            if (!widths.empty())
                return widths;
        }
        std::vector<std::string> codes;
        for (unsigned code = 0; code < 256; ++code)
            codes.push_back(std::string(1, static_cast<char>(code)));
        for (std::size_t at = 0; at + 4 <= size && codes.size() < 300; at += 1 + size / 32)
            codes.push_back(std::string(reinterpret_cast<const char*>(data) + at, 4));
        for (const std::string& code : codes) {
            const auto guarded = [](auto&& query) {
                try {
                    query();
                } catch (const CEL::Errors&) {
                }
            };
            guarded([&] { model->GetCharCodeSize(code); });
            guarded([&] {
                std::u16string text;
                const std::size_t used = model->GetU16Code(code, text);
                if (used == 0)
                    throw std::string("GetU16Code took no byte");
                if (!text.empty()) {
                    std::string back;
                    if (model->GetCharCode(text, back) == 0)
                        throw std::string("GetCharCode covered no unit");
                }
            });
            guarded([&] {
                if (std::isnan(model->GetWidth(code)))
                    throw std::string("NaN width");
            });
            guarded([&] { model->GetGID(code); });
            guarded([&] { model->GetCharName(code); });
            guarded([&] { model->GetCharProc(code); });
        }
        RectAltTS box;
        try {
            model->GetBoundingBox(box);
        } catch (const CEL::Errors&) {
        }
        model->GetU16Codes(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    } catch (const CEL::Errors&) {
        // Refused: a damaged font may be.
    } catch (const std::string& what) {
        return what;
    }
    return std::string();
}

} // namespace FuzzTesting
} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
