#pragma once
// Walks the pages of a document in content order and hands every shown
// string, with the resource entry of the font it is shown in, to Show():
// text-showing operators, Tf, q and Q (the font is part of the graphics
// state), form XObjects (bounded depth, each form once per page, starting
// with the font in effect where they are drawn) and inline images
// (skipped); no graphics state beyond the current font. Used by the glyph dumps that are set beside
// `mutool draw -F trace`, and by the tests that do the same.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/adp/StreamData.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/document/Document.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/Reader.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace Tools {

inline std::string Printable(const CEL::Errors& errors)
{
    const CEL::U8String text = CEL::ToU8(errors.Print(true));
    return std::string(text.begin(), text.end());
}

inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char buffer[3];
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        out += buffer;
    }
    return out;
}

inline std::string Hex16(const std::u16string& units)
{
    std::string out;
    char buffer[6];
    for (char16_t u : units) {
        std::snprintf(buffer, sizeof buffer, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(u));
        out += buffer;
    }
    return out;
}

class GlyphWalker {
public:
    explicit GlyphWalker(ADP::Document& document) : m_Document(document) {}
    virtual ~GlyphWalker() = default;

    void Run()
    {
        const COS::ConstObjectPtr catalog = m_Document.GetCOSObject(m_Document.m_Catalog.GetObjID(), false);
        Pages(catalog->dictionary.Get("Pages"), COS::ConstObjectPtr(), 0);
    }

protected:
    // `font` is the font's entry in the resources: a reference, or a direct
    // dictionary; null when the resources have no such font.
    virtual void Show(const COS::ConstObjectPtr& font, const std::string& bytes) = 0;

    COS::ConstObjectPtr Resolve(const COS::ConstObjectPtr& object)
    {
        return object ? ADP::ReadObject(m_Document, object, false) : object;
    }

private:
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
        m_VisitedForms.clear();
        std::string content;
        const COS::ConstObjectPtr contents = Resolve(node->dictionary.Get("Contents"));
        if (contents && contents->type == COS::Object::Array) {
            for (std::size_t i = 0; i < contents->array.Size(); ++i)
                content += Data(contents->array[i]) + "\n";
        } else if (contents) {
            content = Data(node->dictionary.Get("Contents"));
        }
        Content(content, resources, 0, FontState());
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

    // The font of the graphics state: its resource entry, once Tf set one.
    struct FontState {
        COS::ConstObjectPtr font;
        bool set = false;
    };

    void Content(const std::string& content, const COS::ConstObjectPtr& resources, int depth, FontState state)
    {
        if (content.empty() || depth > 16)
            return;
        const IO::InputStream::ConstPtr stream(new IO::ConstStringBuffer(content));
        COS::Reader reader(stream, nullptr, 7, false);
        std::vector<COS::ObjectPtr> operands;
        // Saved states; bounded, as a content stream may hold any number of q.
        std::vector<FontState> saved;
        std::size_t unsaved = 0;
        COS::ConstObjectPtr& font = state.font;
        bool& fontSet = state.set;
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
            if (op == "q") {
                if (saved.size() < 1024)
                    saved.push_back(state);
                else
                    ++unsaved;
            } else if (op == "Q") {
                if (unsaved > 0) {
                    --unsaved;
                } else if (!saved.empty()) {
                    state = saved.back();
                    saved.pop_back();
                }
            } else if (op == "Tf" && operands.size() >= 2 && operands[operands.size() - 2]->type == COS::Object::Name) {
                font = Entry(resources, "Font", operands[operands.size() - 2]->text);
                fontSet = true;
            } else if ((op == "Tj" || op == "'") && !operands.empty() && fontSet) {
                Show(font, operands.back()->text);
            } else if (op == "\"" && !operands.empty() && fontSet) {
                Show(font, operands.back()->text);
            } else if (op == "TJ" && !operands.empty() && fontSet && operands.back()->type == COS::Object::Array) {
                const COS::Array& items = operands.back()->array;
                for (std::size_t i = 0; i < items.Size(); ++i)
                    if (items[i]->type == COS::Object::String)
                        Show(font, items[i]->text);
            } else if (op == "Do" && !operands.empty() && operands.back()->type == COS::Object::Name) {
                Form(resources, operands.back()->text, depth, state);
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

    void Form(const COS::ConstObjectPtr& resources, const std::string& name, int depth, const FontState& state)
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
        Content(Data(reference), own ? own : resources, depth + 1, state);
    }

protected:
    ADP::Document& m_Document;
    int m_Page = 0;

private:
    std::set<COS::ObjNo> m_VisitedNodes;
    std::set<COS::ObjNo> m_VisitedForms;
};

} // namespace Tools
} // namespace PDL
} // namespace Talvorennick
