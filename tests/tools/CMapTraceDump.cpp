// Prints, for every glyph that the pages of a PDF show in a font with a
// /ToUnicode CMap or in a Type0 font, the page number, the font's /BaseFont
// and the Unicode text the library's CMaps give for its code, one glyph a
// line: "<page>\t<font>\t<hex code>\t<UTF-16 units in hex, or -"> ".
// scripts/compare-cmap-trace.py sets this beside `mutool draw -F trace`.
//
// Usage: cmap_trace_dump <resource-dir> <file.pdf>
//
// A small content walker of its own: text-showing operators, Tf, form
// XObjects (bounded depth, each form once per page) and inline images
// (skipped); no graphics state beyond the current font.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/adp/Dictionary_Font.h"
#include "pdl/adp/Document.h"
#include "pdl/adp/Init.h"
#include "pdl/adp/Readers.h"
#include "pdl/adp/StreamData.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/Reader.h"
#include "pdl/dal/helpers/CMaps.h"
#include "pdl/io/File.h"
#include "pdl/io/StringBuffer.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using DAL::Helpers::CIDToUnicodeCMap;
using DAL::Helpers::EncodingCMap;
using DAL::Helpers::ToUnicodeCMap;

namespace {

struct FontInfo {
    bool usable = false;
    std::string name;
    ToUnicodeCMap::Ptr toUnicode;
    EncodingCMap::Ptr encoding;
    CIDToUnicodeCMap::Ptr collection;
};

std::string Printable(const CEL::Errors& errors)
{
    const CEL::U8String text = CEL::ToU8(errors.Print(true));
    return std::string(text.begin(), text.end());
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char buffer[3];
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        out += buffer;
    }
    return out;
}

std::string Hex16(const std::u16string& units)
{
    std::string out;
    char buffer[6];
    for (char16_t u : units) {
        std::snprintf(buffer, sizeof buffer, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(u));
        out += buffer;
    }
    return out;
}

class Dumper {
public:
    Dumper(ADP::Document& document) : m_Document(document) {}

    void Run()
    {
        const COS::ObjectPtr catalog = m_Document.GetCOSObject(m_Document.m_Catalog.GetObjID(), false);
        Pages(catalog->dictionary.Get("Pages"), COS::ConstObjectPtr(), 0);
    }

private:
    COS::ConstObjectPtr Resolve(const COS::ConstObjectPtr& object)
    {
        return object ? ADP::ReadObject(m_Document, object, false) : object;
    }

    void Pages(const COS::ConstObjectPtr& reference, COS::ConstObjectPtr resources, int depth)
    {
        if (!reference || depth > 64)
            return;
        if (reference->type == COS::Object::Reference && !m_VisitedNodes.insert(reference->id.objNo).second)
            return;
        const COS::ConstObjectPtr node = Resolve(reference);
        if (!node || node->type != COS::Object::Dictionary)
            return;
        if (const COS::ConstObjectPtr own = node->dictionary.Get("Resources"))
            resources = own;
        const COS::ConstObjectPtr kids = Resolve(node->dictionary.Get("Kids"));
        if (kids && kids->type == COS::Object::Array) {
            for (std::size_t i = 0; i < kids->array.Size(); ++i)
                Pages(kids->array[i], resources, depth + 1);
            return;
        }
        ++m_Page;
        m_Fonts.clear();
        m_VisitedForms.clear();
        std::string content;
        const COS::ConstObjectPtr contents = Resolve(node->dictionary.Get("Contents"));
        if (contents && contents->type == COS::Object::Array) {
            for (std::size_t i = 0; i < contents->array.Size(); ++i)
                content += Data(contents->array[i]) + "\n";
        } else if (contents) {
            content = Data(node->dictionary.Get("Contents"));
        }
        Content(content, resources, 0);
    }

    std::string Data(const COS::ConstObjectPtr& reference)
    {
        try {
            const COS::ConstObjectPtr stream = Resolve(reference);
            if (!stream || stream->type != COS::Object::Stream)
                return std::string();
            // Read with its data: the reference resolves to a skeleton.
            const COS::ObjectPtr full = reference->type == COS::Object::Reference
                                            ? m_Document.GetCOSObject(reference->id, false)
                                            : COS::ObjectPtr(new COS::Object(*stream));
            return ADP::StreamData(m_Document, *full).Get();
        } catch (const CEL::Errors&) {
            return std::string();
        }
    }

    COS::ConstObjectPtr Entry(const COS::ConstObjectPtr& resources, const char* group, const std::string& name)
    {
        const COS::ConstObjectPtr dictionary = Resolve(resources);
        if (!dictionary || dictionary->type != COS::Object::Dictionary)
            return COS::ConstObjectPtr();
        const COS::ConstObjectPtr entries = Resolve(dictionary->dictionary.Get(group));
        if (!entries || entries->type != COS::Object::Dictionary)
            return COS::ConstObjectPtr();
        return entries->dictionary.Get(name);
    }

    FontInfo& Font(const COS::ConstObjectPtr& resources, const std::string& name)
    {
        const COS::ConstObjectPtr reference = Entry(resources, "Font", name);
        const std::string key = reference && reference->type == COS::Object::Reference
                                    ? std::to_string(reference->id.objNo)
                                    : name;
        auto found = m_Fonts.find(key);
        if (found != m_Fonts.end())
            return found->second;
        FontInfo& info = m_Fonts[key];
        if (!reference)
            return info;
        try {
            const ADP::Dictionary_FontPtr font = ADP::Dictionary_Font::Create(m_Document, reference, true);
            if (font.IsEmpty())
                return info;
            // The base name of a Type0 font is its descendant's.
            COS::ConstObjectPtr dictionary = Resolve(reference);
            if (font->subtype == ADP::Dictionary_Font::Subtype::Type0) {
                const COS::ConstObjectPtr descendants = Resolve(dictionary->dictionary.Get("DescendantFonts"));
                if (descendants && descendants->type == COS::Object::Array && descendants->array.Size() > 0)
                    dictionary = Resolve(descendants->array[0]);
            }
            const COS::ConstObjectPtr base =
                dictionary && dictionary->type == COS::Object::Dictionary
                    ? Resolve(dictionary->dictionary.Get("BaseFont"))
                    : COS::ConstObjectPtr();
            info.name = base ? base->text : std::string();
            info.toUnicode = m_CMaps.CreateToUnicodeCMaps(font);
            if (font->subtype == ADP::Dictionary_Font::Subtype::Type0) {
                info.encoding = m_CMaps.CreateEncodingCMaps(font);
                try {
                    info.collection = m_CMaps.CreateCIDToUnicodeCMaps(font, info.encoding);
                } catch (const CEL::Errors&) {
                }
            }
            info.usable = info.toUnicode || info.encoding;
        } catch (const CEL::Errors& errors) {
            std::fprintf(stderr, "font %s: %s\n", name.c_str(), Printable(errors).c_str());
        }
        return info;
    }

    void Show(const FontInfo& font, const std::string& bytes)
    {
        if (!font.usable)
            return;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::string rest = bytes.substr(at);
            std::size_t length = 1;
            if (font.encoding) {
                try {
                    length = font.encoding->GetCharCodeSize(rest);
                } catch (const CEL::Errors&) {
                    length = 1;
                }
            }
            length = std::min(length, rest.size());
            const std::string code = rest.substr(0, length);
            std::u16string text;
            bool mapped = false;
            if (font.toUnicode) {
                try {
                    std::size_t size = 0;
                    font.toUnicode->CharCode2Unicode(code, size, text);
                    mapped = true;
                } catch (const CEL::Errors&) {
                }
            }
            if (!mapped && font.encoding && font.collection) {
                try {
                    std::size_t size = 0;
                    CID cid = 0;
                    font.encoding->CharCode2CID(code, size, cid);
                    font.collection->CID2Unicode(cid, text);
                    mapped = true;
                } catch (const CEL::Errors&) {
                }
            }
            std::printf("%d\t%s\t%s\t%s\n", m_Page, font.name.c_str(), Hex(code).c_str(),
                        mapped ? Hex16(text).c_str() : "-");
            at += length;
        }
    }

    void Content(const std::string& content, const COS::ConstObjectPtr& resources, int depth)
    {
        if (content.empty() || depth > 16)
            return;
        const IO::InputStream::ConstPtr stream(new IO::ConstStringBuffer(content));
        COS::Reader reader(stream, nullptr, 7, false);
        std::vector<COS::ObjectPtr> operands;
        const FontInfo* font = nullptr;
        for (;;) {
            COS::ObjectPtr token;
            try {
                token = reader.TryRead(false, false);
            } catch (const CEL::Errors&) {
                break;
            }
            if (!token)
                break;
            if (token->type != COS::Object::Keyword) {
                operands.push_back(token);
                continue;
            }
            const std::string& op = token->text;
            if (op == "Tf" && operands.size() >= 2 && operands[operands.size() - 2]->type == COS::Object::Name) {
                font = &Font(resources, operands[operands.size() - 2]->text);
            } else if ((op == "Tj" || op == "'") && !operands.empty() && font) {
                Show(*font, operands.back()->text);
            } else if (op == "\"" && !operands.empty() && font) {
                Show(*font, operands.back()->text);
            } else if (op == "TJ" && !operands.empty() && font && operands.back()->type == COS::Object::Array) {
                const COS::Array& items = operands.back()->array;
                for (std::size_t i = 0; i < items.Size(); ++i)
                    if (items[i]->type == COS::Object::String)
                        Show(*font, items[i]->text);
            } else if (op == "Do" && !operands.empty() && operands.back()->type == COS::Object::Name) {
                Form(resources, operands.back()->text, depth);
            } else if (op == "ID") {
                const std::int64_t end = stream->FindString("EI", reader.GetStreamPos(),
                                                            stream->GetLength() - 1, IO::InputStream::Forward);
                if (end < 0 || end + 2 >= stream->GetLength())
                    break;
                reader.SetStreamPos(end + 2);
            }
            operands.clear();
        }
    }

    void Form(const COS::ConstObjectPtr& resources, const std::string& name, int depth)
    {
        const COS::ConstObjectPtr reference = Entry(resources, "XObject", name);
        if (!reference || reference->type != COS::Object::Reference ||
            !m_VisitedForms.insert(reference->id.objNo).second)
            return;
        const COS::ConstObjectPtr form = Resolve(reference);
        if (!form || form->type != COS::Object::Stream)
            return;
        const COS::ConstObjectPtr subtype = form->dictionary.Get("Subtype");
        if (!subtype || subtype->text != "Form")
            return;
        const COS::ConstObjectPtr own = form->dictionary.Get("Resources");
        // Fonts of the form are looked up in its own resources.
        std::map<std::string, FontInfo> saved;
        saved.swap(m_Fonts);
        Content(Data(reference), own ? own : resources, depth + 1);
        saved.swap(m_Fonts);
    }

    ADP::Document& m_Document;
    DAL::Helpers::CMaps m_CMaps;
    int m_Page = 0;
    std::set<COS::ObjNo> m_VisitedNodes;
    std::set<COS::ObjNo> m_VisitedForms;
    std::map<std::string, FontInfo> m_Fonts;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resource-dir> <file.pdf>\n", argv[0]);
        return 2;
    }
    if (!ADP::Initialize({CEL::ToWStr(std::string(argv[1]))}, L"", nullptr, nullptr).empty())
        return 3;
    int status = 0;
    try {
        IO::Stream::Ptr file(new IO::File(CEL::ToWStr(std::string(argv[2])), false, true));
        ADP::Document document(file, COS::SecurityHandler::Ptr(), 0, nullptr);
        Dumper(document).Run();
    } catch (const CEL::Errors& errors) {
        std::fprintf(stderr, "%s\n", Printable(errors).c_str());
        status = 1;
    }
    ADP::UnInitialize();
    return status;
}
