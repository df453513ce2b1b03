// Copying a font of one document into another, once per source font object.
#include <cstdio>
#include <string>
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/fonts/Array_VarskSysFonts.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/fonts/FontRecords.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

void AppendHex(const std::string& bytes, std::string& key)
{
    char digits[9];
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof(digits), "%08x", static_cast<unsigned>(byte));
        key += digits;
    }
}

// The record key of a source font: "{first id}{second id}" of the source
// document, each byte as eight hex digits, then "{number generation}" of the
// font object, so that two different dictionaries of one /BaseFont stay two
// fonts.
std::wstring SourceKey(const Document& source, const ADP::Dictionary_FontPtr& font)
{
    std::string first;
    std::string second;
    source.DocCore->DocumentADP.GetID(first, second);
    std::string key = "{";
    AppendHex(first, key);
    key += "}{";
    AppendHex(second, key);
    key += "}";
    const COS::ObjID id = font.GetObjID();
    key += "{" + std::to_string(id.objNo) + " " + std::to_string(id.genNo) + "}";
    return std::wstring(key.begin(), key.end());
}

} // namespace

boost::shared_ptr<Font> Document::CopyFontFrom(const Document& source, const Font& font)
{
    if (font.GetCore() != source.DocCore)
        PDL_THROW(ERR_WRONG_PARAM);
    const ADP::Dictionary_FontPtr& original = font.GetFontADP();
    if (original.IsEmpty())
        return Font::Ptr(new Font(DocCore, font.GetStandardFont()));

    const std::wstring key = SourceKey(source, original);
    if (!DocCore->Catalog.IsEmpty()) {
        const ADP::Array_VarskSysFontsPtr array = DocCore->Catalog->VarskSysFonts;
        if (!array.IsEmpty()) {
            for (const ADP::Array_VarskSysFonts::Item& item : array->Items) {
                if (item.Path == key && !item.Font.IsEmpty() && item.Embedded == font.IsEmbedded())
                    return Font::Ptr(new Font(DocCore, item.Font));
            }
        }
    }

    std::vector<ADP::Memory::SwapablePtr<ADP::Memory::Swapable> > excluded;
    excluded.push_back(ADP::Memory::SwapablePtr<ADP::Memory::Swapable>(source.DocCore->Catalog));
    if (!source.DocCore->Info.IsEmpty())
        excluded.push_back(ADP::Memory::SwapablePtr<ADP::Memory::Swapable>(source.DocCore->Info));
    std::vector<ADP::Memory::SwapablePtr<ADP::Memory::Swapable> > roots;
    roots.push_back(ADP::Memory::SwapablePtr<ADP::Memory::Swapable>(original));
    std::vector<ADP::Memory::ObjRepPtr> copies;
    DocCore->DocumentADP.TransferObjs(source.DocCore->DocumentADP, excluded, roots, copies, nullptr);
    if (copies.size() != roots.size())
        PDL_THROW(ERR_INCONSISTENCY);
    const ADP::Dictionary_FontPtr copy(copies[0]);
    if (copy.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    // The model first, so that a failure leaves no item without a font.
    const bool embedded = DocCore->Fonts.CacheFont(copy)->IsEmbedded();

    ADP::Array_VarskSysFonts::Item item;
    item.Name = copy->BaseFont;
    item.Path = key;
    item.Embedded = embedded;
    item.Font = copy;
    item.RefCount = 0;
    AppendSysFont(*DocCore, item);
    return Font::Ptr(new Font(DocCore, copy));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
