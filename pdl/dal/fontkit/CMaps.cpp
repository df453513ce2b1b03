#include "pdl/dal/fontkit/CMaps.h"

#include <set>

#include "pdl/adp/coding/ASCIIString.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_CID_SystemInfo.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Common.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

bool LastCodeIs(const CEL::Errors& errors, ErrorCode code)
{
    return !errors.empty() && errors.back().GetCode() == GetErrorCodeString(code);
}

// Links `base` under `cmap` unless that would make a cycle: a base chain
// that already leads back to `cmap` (CMaps are shared between fonts, so a
// chain made for one font can close a loop for another) ends the walk with
// "PDL::ERR_PDF_RESOURCE_DAMAGED".
template <class Ptr>
void LinkBase(const Ptr& cmap, const Ptr& base)
{
    std::size_t depth = 0;
    for (auto* link = base.get(); link; link = link->GetBaseCMap().get())
        if (link == cmap.get() || ++depth > kMaxBaseChain)
            PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
    cmap->SetBaseCMap(base);
}

// The streams of one /UseCMap walk, by object identity: a stream met twice
// ends the walk with "PDL::ERR_PDF_RESOURCE_DAMAGED".
class ChainGuard {
public:
    void Visit(const ADP::Memory::RefPtr& stream)
    {
        if (!m_Seen.insert(stream.GetRef()).second || m_Seen.size() > kMaxBaseChain)
            PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
    }

private:
    std::set<const void*> m_Seen;
};

// The CMap kept under the key, else a new one from `make`, kept; a failed
// load keeps nothing.
template <class Map, class Key, class Make>
auto FindOrMake(Map& kept, const Key& key, Make make) -> decltype(make())
{
    const auto found = kept.find(key);
    if (found != kept.end())
        return found->second;
    const auto cmap = make();
    kept.emplace(key, cmap);
    return cmap;
}

// The same for a CMap of a stream, keyed by the stream's record.
template <class Map, class Handle, class Make>
auto FindOrMakeEmbedded(Map& kept, const Handle& stream, Make make) -> decltype(make())
{
    const auto found = kept.find(stream.GetRef());
    if (found != kept.end())
        return found->second.cmap;
    const auto cmap = make();
    kept.emplace(stream.GetRef(), typename Map::mapped_type{stream, cmap});
    return cmap;
}

// Erases the entries whose CMap nothing else holds; a CMap chained under a
// dropped one is free at the next pass.
template <class Map>
bool DropUnheld(Map& kept)
{
    bool dropped = false;
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->second.cmap.use_count() == 1) {
            it = kept.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    return dropped;
}

} // namespace

CMaps::~CMaps()
{
    m_EmbeddedEncoding.clear();
    m_NamedEncoding.clear();
    m_CIDToUnicode.clear();
    m_EmbeddedToUnicode.clear();
    m_NamedToUnicode.clear();
}

void CMaps::TrimEmbedded()
{
    // Each pass drops at least one entry or ends the loop.
    while (GetEmbeddedCount() > kMaxEmbedded) {
        const bool toUnicode = DropUnheld(m_EmbeddedToUnicode);
        const bool encoding = DropUnheld(m_EmbeddedEncoding);
        if (!toUnicode && !encoding)
            break;
    }
}

ToUnicodeCMap::Ptr CMaps::CreateToUnicodeCMap(ADP::Stream_Font_ToUnicodePtr stream)
{
    if (stream.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_EmbeddedToUnicode.count(stream.GetRef()) == 0)
        TrimEmbedded();
    return FindOrMakeEmbedded(m_EmbeddedToUnicode, stream, [&] {
        const ToUnicodeCMap::Ptr cmap(new ToUnicodeCMap);
        cmap->LoadEmbedded(stream);
        return cmap;
    });
}

ToUnicodeCMap::Ptr CMaps::CreateToUnicodeCMap(const std::string& name)
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    return FindOrMake(m_NamedToUnicode, name, [&] {
        const ToUnicodeCMap::Ptr cmap(new ToUnicodeCMap);
        cmap->LoadStandard(name);
        return cmap;
    });
}

ToUnicodeCMap::Ptr CMaps::IdentityNamedToUnicode(const ADP::Dictionary_FontPtr& font)
{
    // Producers name the encoding CMap where the map belongs, meaning that
    // the two-byte codes are the text, as other readers take it.
    const COS::ConstObjectPtr value = font->m_OtherEntries.Get("ToUnicode");
    if (!value || value->type != COS::Object::Name || (value->text != "Identity-H" && value->text != "Identity-V"))
        return ToUnicodeCMap::Ptr();
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_PDF_SYNTAX, "ToUnicode", value->text);
    COS::ReportWarning(warning);
    return CreateToUnicodeCMap("Adobe-Identity-UCS2");
}

ToUnicodeCMap::Ptr CMaps::CreateToUnicodeCMaps(ADP::Dictionary_FontPtr font)
{
    if (font.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    ADP::Stream_Font_ToUnicodePtr stream = font->ToUnicode;
    if (stream.IsEmpty())
        return IdentityNamedToUnicode(font);
    try {
        ChainGuard guard;
        guard.Visit(stream);
        const ToUnicodeCMap::Ptr result = CreateToUnicodeCMap(stream);
        ToUnicodeCMap::Ptr current = result;
        for (;;) {
            const ADP::Memory::AutoLockPtr pin(stream);
            const ADP::Stream_Font_ToUnicodePtr next = stream->UseCMap;
            if (next.IsEmpty())
                break;
            guard.Visit(next);
            const ToUnicodeCMap::Ptr base = CreateToUnicodeCMap(next);
            LinkBase(current, base);
            current = base;
            stream = next;
        }
        return result;
    } catch (const CEL::Errors& errors) {
        // The text then comes from the font's own encoding or cmap.
        if (LastCodeIs(errors, ERR_PDF_RESOURCE_DAMAGED)) {
            COS::ReportWarning(errors);
            return ToUnicodeCMap::Ptr();
        }
        throw;
    }
}

EncodingCMap::Ptr CMaps::CreateEncodingCMap(const std::string& name)
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    return FindOrMake(m_NamedEncoding, name, [&] {
        const EncodingCMap::Ptr cmap(new EncodingCMap);
        cmap->LoadStandard(name);
        return cmap;
    });
}

EncodingCMap::Ptr CMaps::CreateEncodingCMap(ADP::Stream_CMapPtr stream)
{
    if (stream.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_EmbeddedEncoding.count(stream.GetRef()) == 0)
        TrimEmbedded();
    return FindOrMakeEmbedded(m_EmbeddedEncoding, stream, [&] {
        const EncodingCMap::Ptr cmap(new EncodingCMap);
        cmap->LoadEmbedded(stream);
        return cmap;
    });
}

EncodingCMap::Ptr CMaps::CreateEncodingCMaps(ADP::Dictionary_FontPtr font)
{
    if (font.IsEmpty() || font->subtype != ADP::Dictionary_Font::Subtype::Type0)
        PDL_THROW(ERR_WRONG_PARAM);
    if (!font->Encoding.empty()) {
        try {
            return CreateEncodingCMap(font->Encoding);
        } catch (CEL::Errors& errors) {
            if (!LastCodeIs(errors, ERR_OBJECT_NOT_FOUND))
                throw;
            // A CMap of a collection the resources lack: the codes are read
            // as two-byte CIDs, which the font turns into its glyphs.
            PDL_ADD_BACK(errors, ERR_MISSING_RESOURCE, font->Encoding);
            COS::ReportWarning(errors);
            const std::string& name = font->Encoding;
            const bool vertical = name.size() >= 2 && name.compare(name.size() - 2, 2, "-V") == 0;
            return CreateEncodingCMap(vertical ? "Identity-V" : "Identity-H");
        }
    }
    ADP::Stream_CMapPtr stream = font->EncodingCMap;
    if (stream.IsEmpty())
        PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
    ChainGuard guard;
    guard.Visit(stream);
    const EncodingCMap::Ptr result = CreateEncodingCMap(stream);
    EncodingCMap::Ptr current = result;
    for (;;) {
        const ADP::Memory::AutoLockPtr pin(stream);
        if (!stream->UseCMap.IsEmpty()) {
            LinkBase(current, CreateEncodingCMap(stream->UseCMap->m_Value));
            break;
        }
        const ADP::Stream_CMapPtr next = stream->UseCMapStream;
        if (next.IsEmpty())
            break;
        guard.Visit(next);
        const EncodingCMap::Ptr base = CreateEncodingCMap(next);
        LinkBase(current, base);
        current = base;
        stream = next;
    }
    return result;
}

CIDToUnicodeCMap::Ptr CMaps::CreateCIDToUnicodeCMap(const std::string& registry, const std::string& ordering)
{
    if (registry.empty() || ordering.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    return FindOrMake(m_CIDToUnicode, std::make_pair(registry, ordering), [&] {
        const CIDToUnicodeCMap::Ptr cmap(new CIDToUnicodeCMap);
        cmap->ReadOnUse(registry, ordering);
        return cmap;
    });
}

namespace {

// The /Registry and /Ordering of the CIDFont's /CIDSystemInfo; false without
// one. One that does not read (strings that are not ASCII, as an encrypted
// file's producer may leave them in clear) names an unknown collection, with
// a warning when `report`.
bool DescendantCollection(const ADP::Dictionary_CID_FontPtr& descendant, std::string& registry,
                          std::string& ordering, bool report)
{
    const ADP::Dictionary_CID_SystemInfoPtr info = descendant->CIDSystemInfo;
    if (info.IsEmpty())
        return false;
    try {
        const ADP::Memory::AutoLockPtr pin(info);
        // Strings that are not 7-bit leave the text empty: their bytes fail
        // here.
        ADP::ASCIIConvert(info->Registry_Bytes + info->Ordering_Bytes);
        registry = ADP::ASCIIConvert(info->Registry);
        ordering = ADP::ASCIIConvert(info->Ordering);
        return true;
    } catch (const CEL::Errors& errors) {
        if (report)
            ADP::ReportDamagedValue(errors, "CIDSystemInfo");
        return false;
    }
}

// The Adobe collection the /Lang of the CIDFont's descriptor stands for;
// null for none.
const char* LangCollection(const ADP::Dictionary_CID_FontPtr& descendant)
{
    const ADP::Dictionary_FontDescriptorPtr descriptor = descendant->FontDescriptor;
    std::string lang;
    try {
        if (!descriptor.IsEmpty() && !descriptor->Lang.IsEmpty())
            lang = descriptor->Lang->m_Value;
    } catch (const CEL::Errors&) {
        // A descriptor that does not read names no language.
    }
    static const struct {
        const char* lang;
        const char* ordering;
    } languages[] = {{"ja", "Japan1"}, {"ko-KP", "Korea1"}, {"ko-KR", "Korea1"}, {"zh-CN", "GB1"}};
    for (const auto& language : languages)
        if (!lang.empty() && lang == language.lang)
            return language.ordering;
    return nullptr;
}

} // namespace

bool NamedCollection(const ADP::Dictionary_FontPtr& font, std::string& registry, std::string& ordering)
{
    registry.clear();
    ordering.clear();
    const ADP::Memory::AutoLockPtr pin(font);
    if (font->subtype != ADP::Dictionary_Font::Subtype::Type0 || font->DescendantFonts.empty() ||
        font->DescendantFonts[0].IsEmpty())
        return false;
    const ADP::Dictionary_CID_FontPtr descendant = font->DescendantFonts[0];
    const ADP::Memory::AutoLockPtr descendantPin(descendant);
    if (DescendantCollection(descendant, registry, ordering, false) && !registry.empty() && !ordering.empty())
        return true;
    registry.clear();
    ordering.clear();
    if (const char* ordered = LangCollection(descendant)) {
        registry = "Adobe";
        ordering = ordered;
        return true;
    }
    return false;
}

CIDToUnicodeCMap::Ptr CMaps::CreateCIDToUnicodeCMaps(ADP::Dictionary_FontPtr font, EncodingCMap::ConstPtr encoding)
{
    if (font.IsEmpty() || font->subtype != ADP::Dictionary_Font::Subtype::Type0 || !encoding)
        PDL_THROW(ERR_WRONG_PARAM);
    // A collection without a resource passes to the next one. An embedded
    // encoding CMap that declares none names no collection. A predefined
    // CMap the resources lack ends the search: it would have answered, so
    // the font's text is not read through a later one, and the CMap that
    // stands for it fails each lookup (the page may still be drawn).
    const auto attempt = [this](const std::string& registry, const std::string& ordering) {
        if (registry.empty() || ordering.empty())
            return CIDToUnicodeCMap::Ptr();
        try {
            return CreateCIDToUnicodeCMap(registry, ordering);
        } catch (const CEL::Errors& errors) {
            if (LastCodeIs(errors, ERR_OBJECT_NOT_FOUND))
                return CIDToUnicodeCMap::Ptr();
            if (!LastCodeIs(errors, ERR_MISSING_RESOURCE))
                throw;
            const CIDToUnicodeCMap::Ptr missing(new CIDToUnicodeCMap);
            missing->SetMissing(errors);
            return missing;
        }
    };

    // A font without a CIDFont, or a CIDFont without its collection, is read
    // by the encoding's.
    if (font->DescendantFonts.empty() || font->DescendantFonts[0].IsEmpty())
        return attempt(encoding->m_Registry, encoding->m_Ordering);
    const ADP::Dictionary_CID_FontPtr descendant = font->DescendantFonts[0];
    std::string registry, ordering;
    if (DescendantCollection(descendant, registry, ordering, true))
        if (const CIDToUnicodeCMap::Ptr cmap = attempt(registry, ordering))
            return cmap;
    if (const char* ordered = LangCollection(descendant))
        if (const CIDToUnicodeCMap::Ptr cmap = attempt("Adobe", ordered))
            return cmap;
    return attempt(encoding->m_Registry, encoding->m_Ordering);
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
