// The fonts of a document: the list of fonts its pages use and the fonts it
// added, adding standard, installed and file fonts, and deleting added ones.
#include <algorithm>
#include <cstddef>
#include <list>
#include <set>
#include <vector>

#include "CEL/Files.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Array_VarskSysFonts.h"
#include "pdl/adp/fonts/Dictionary_VarskStdFonts.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/InheritedAttributes.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/fonts/FontRecords.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> ResourcesHandle;
typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormHandle;

// Forms nested deeper than this are not walked: a crafted chain of forms
// cannot exhaust the stack.
const int kMaxFontFormDepth = 64;

// The fonts found so far, in order and by object.
struct FontList {
    std::list<ADP::Dictionary_FontPtr> fonts;
    std::set<const void*> seen;

    void Add(const ADP::Dictionary_FontPtr& font)
    {
        if (!font.IsEmpty() && font.IsIndirect() && seen.insert(font.GetRef()).second)
            fonts.push_back(font);
    }
    bool Has(const ADP::Dictionary_FontPtr& font) const { return seen.count(font.GetRef()) != 0; }
};

struct FormList {
    std::list<FormHandle> forms;
    std::set<const void*> seen;
};

// The indirect fonts of the resources in resource-name order, then depth
// first those of the forms they name, each form walked once.
void EnumFonts(ResourcesHandle resources, FontList& fonts, FormList& forms, int depth = 0)
{
    if (resources.IsEmpty())
        return;
    const ADP::Memory::AutoLockPtr pin(resources);
    for (const auto& entry : resources->Font().Entries)
        fonts.Add(entry.second);
    if (depth >= kMaxFontFormDepth)
        return;
    for (const auto& entry : resources->XObject().EntriesC) {
        FormHandle form = entry.second;
        if (form.IsEmpty())
            continue;
        const ADP::Memory::AutoLockPtr pinForm(form);
        if (!forms.seen.insert(form.GetRef()).second)
            continue;
        forms.forms.push_back(form);
        EnumFonts(form->Resources, fonts, forms, depth + 1);
    }
}

// The fonts the pages use through their own resources (with `inherited`
// also through resources inherited from the page tree).
void PageFonts(Core& core, FontList& fonts, bool inherited)
{
    FormList forms;
    for (const Core::PageHandle& page : core.PageList()) {
        if (page.IsEmpty())
            PDL_THROW(ERR_INCONSISTENCY);
        EnumFonts(inherited ? GetInheritedElement_Resource(page) : Core::PageHandle(page)->Resources, fonts, forms);
    }
}

bool SameFont(const ADP::Dictionary_FontPtr& a, const ADP::Dictionary_FontPtr& b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.GetRef() == b.GetRef();
}

// Whether the font is one this library added: recorded as a file or copied
// font, a standard-font entry, or added from memory while open.
bool IsAddedFont(Core& core, const ADP::Dictionary_FontPtr& font)
{
    for (const ADP::Dictionary_FontPtr& added : core.MemoryFonts)
        if (SameFont(added, font))
            return true;
    if (core.Catalog.IsEmpty())
        return false;
    const ADP::Array_VarskSysFontsPtr array = core.Catalog->VarskSysFonts;
    if (!array.IsEmpty())
        for (const ADP::Array_VarskSysFonts::Item& item : array->Items)
            if (SameFont(item.Font, font))
                return true;
    const ADP::Dictionary_VarskStdFontsPtr standard = core.Catalog->VarskStdFonts;
    if (!standard.IsEmpty())
        for (std::int32_t value = 0; value <= 13; ++value)
            if (SameFont(standard.operator->()->*StdFontSlot(static_cast<StandardFont>(value)), font))
                return true;
    return false;
}

} // namespace

void Document::GetDocumentFonts(std::vector<boost::shared_ptr<Font> >& fonts) const
{
    fonts.clear();
    Core& core = *DocCore;
    FontList found;
    PageFonts(core, found, false);
    if (!core.Catalog.IsEmpty()) {
        const ADP::Dictionary_VarskStdFontsPtr standard = core.Catalog->VarskStdFonts;
        if (!standard.IsEmpty())
            for (std::int32_t value = 0; value <= 13; ++value)
                found.Add(standard.operator->()->*StdFontSlot(static_cast<StandardFont>(value)));
        const ADP::Array_VarskSysFontsPtr array = core.Catalog->VarskSysFonts;
        if (!array.IsEmpty())
            for (const ADP::Array_VarskSysFonts::Item& item : array->Items)
                found.Add(item.Font);
    }
    for (const ADP::Dictionary_FontPtr& font : found.fonts)
        fonts.push_back(Font::Ptr(new Font(DocCore, font)));
}

void Document::GetSystemFonts(FontKit::Fonts::SystemFontList& fonts) const
{
    fonts.clear();
    DocCore->Fonts.GetSystemFonts(fonts);
}

boost::shared_ptr<Font> Document::AddStandardFont(StandardFont font)
{
    // Text is set in it and read where its face is missing (the metrics of
    // the shipped faces are the library's own); only drawing needs the face.
    return Font::Ptr(new Font(DocCore, DocCore->AddStdFontResADP(font)));
}

boost::shared_ptr<Font> Document::AddSystemFont(const std::string& name, bool embed)
{
    ADP::Dictionary_FontPtr found;
    if (!DocCore->Catalog.IsEmpty()) {
        const ADP::Array_VarskSysFontsPtr array = DocCore->Catalog->VarskSysFonts;
        if (!array.IsEmpty())
            for (const ADP::Array_VarskSysFonts::Item& item : array->Items)
                if (item.Name == name && item.Embedded == embed)
                    found = item.Font;
    }
    if (found.IsEmpty()) {
        FontKit::Fonts::SystemFontList installed;
        GetSystemFonts(installed);
        for (const auto& entry : installed) {
            if (entry.first == name) {
                found = DocCore->AddFontResADP(entry.second, embed);
                break;
            }
        }
    }
    if (found.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND, name);
    return Font::Ptr(new Font(DocCore, found));
}

boost::shared_ptr<Font> Document::AddFont(const std::wstring& path, bool embed)
{
    ADP::Dictionary_FontPtr found;
    if (!DocCore->Catalog.IsEmpty()) {
        const ADP::Array_VarskSysFontsPtr array = DocCore->Catalog->VarskSysFonts;
        if (!array.IsEmpty())
            for (const ADP::Array_VarskSysFonts::Item& item : array->Items)
                if (item.Path == path && item.Embedded == embed)
                    found = item.Font;
    }
    if (found.IsEmpty()) {
        // A file that does not open is said as every open says it (the path
        // and the system's reason), before the font program is read.
        if (!path.empty() && CEL::IsDir(path))
            PDL_THROW_SAID(L"the path names a folder, not a font file: {1}", ERR_WRONG_PARAM, path);
        if (!path.empty()) {
            const IO::File probe(path, false, true);
        }
        found = DocCore->AddFontResADP(path, embed);
    }
    return Font::Ptr(new Font(DocCore, found));
}

boost::shared_ptr<Font> Document::AddFont(const unsigned char* data, unsigned long size, bool embed)
{
    return Font::Ptr(new Font(DocCore, DocCore->AddFontResADP(data, size, embed)));
}

void Document::DeleteFont(boost::shared_ptr<Font> font)
{
    if (!font || font->GetFontADP().IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // A font of another document would delete an object of this one.
    if (font->GetCore() != DocCore)
        PDL_THROW(ERR_WRONG_PARAM);
    const ADP::Dictionary_FontPtr& dictionary = font->GetFontADP();
    if (dictionary.IsDirect())
        PDL_THROW(ERR_WRONG_PARAM);
    // Deleting a font that pages use, or one the file brought, would leave
    // references to a deleted object in the saved file.
    FontList used;
    PageFonts(*DocCore, used, true);
    if (used.Has(dictionary))
        PDL_THROW(ERR_OBJECT_BUSY, dictionary.GetObjID().objNo);
    if (!IsAddedFont(*DocCore, dictionary))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION, dictionary.GetObjID().objNo);
    DocCore->DelFontResADP(dictionary);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
