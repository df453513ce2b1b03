// Reading a CMap program into an encoding CMap: code-space, cidchar,
// cidrange and notdefrange sections, the CIDSystemInfo, the writing mode
// and a predefined base named by "usecmap".
#include "pdl/dal/fontkit/EncodingCMap.h"

#include "pdl/adp/fonts/Stream_CMap.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/fontkit/CMapText.h"
#include "pdl/dal/fontkit/EmbeddedCMapText.h"
#include "pdl/dal/fontkit/ResourceFiles.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

std::uint32_t IntegerValue(const COS::ObjectPtr& token)
{
    return static_cast<std::uint32_t>(token->ToInt());
}

bool IsName(const COS::ObjectPtr& token, const char* name)
{
    return token->type == COS::Object::Name && token->text == name;
}

// One key and value of a CIDSystemInfo; a value of another kind sets nothing.
void SetSystemInfo(BasicCMap& cmap, const std::string& key, const COS::ObjectPtr& value)
{
    if (key == "Registry" && value->type == COS::Object::String)
        cmap.m_Registry = value->text;
    else if (key == "Ordering" && value->type == COS::Object::String)
        cmap.m_Ordering = value->text;
    else if (key == "Supplement" && value->type == COS::Object::Numeric)
        cmap.m_Supplement = static_cast<std::int32_t>(IntegerValue(value));
}

// A keyword that opens a section or ends the CMap program.
bool IsSectionKeyword(const std::string& text)
{
    return text == "endcmap" || text == "begincodespacerange" || text == "begincidchar" ||
           text == "begincidrange" || text == "beginnotdefrange";
}

// The CIDSystemInfo after its name. The block form "n dict dup begin ...
// end" is read up to its "end", which is returned; a block that runs into a
// section keyword before its "end" has lost it: `unended` is set and the
// keyword returned, so that its section is read. The dictionary form
// "<< ... >>" (also inside an array, as older CMaps write it) is common in
// embedded CMaps; it is read whole and returned.
COS::ObjectPtr ReadSystemInfo(CMapText::Tokens& tokens, BasicCMap& cmap, bool& unended)
{
    COS::ObjectPtr token = tokens.Next();
    COS::ConstObjectPtr dictionary;
    if (token->type == COS::Object::Dictionary)
        dictionary = token;
    else if (token->type == COS::Object::Array && token->array.Size() > 0 &&
             token->array[0]->type == COS::Object::Dictionary)
        dictionary = token->array[0];
    if (dictionary) {
        for (const char* key : {"Registry", "Ordering", "Supplement"})
            if (const COS::ConstObjectPtr value = dictionary->dictionary.Get(key))
                SetSystemInfo(cmap, key, COS::ObjectPtr(new COS::Object(*value)));
        return token;
    }
    while (token->text != "end") {
        if (IsSectionKeyword(token->text)) {
            unended = true;
            return token;
        }
        if (IsName(token, "Registry") || IsName(token, "Ordering") || IsName(token, "Supplement")) {
            const COS::ObjectPtr value = tokens.Next();
            if (value->text == "end" || IsSectionKeyword(value->text)) {
                unended = value->text != "end";
                return value;
            }
            SetSystemInfo(cmap, token->text, value);
        }
        token = tokens.Next();
    }
    return token;
}

// Runs `record`, which reads one entry of a section. Without `damage` its
// failure passes on; with it, the first failure is kept there and the entry
// is left out.
template <class Record>
void ReadEntry(CEL::Errors* damage, Record record)
{
    if (!damage) {
        record();
        return;
    }
    try {
        record();
    } catch (CEL::Errors& errors) {
        // A predefined base the resources lack is no damage of the file.
        if (IsMissingResource(errors))
            throw;
        if (damage->empty())
            damage->swap(errors);
    }
}

void ReadCIDCharSection(CMapText::Tokens& tokens, std::vector<CIDChar>& chars, CEL::Errors* damage)
{
    for (;;) {
        const COS::ObjectPtr code = tokens.Next();
        if (code->text == "endcidchar")
            return;
        const COS::ObjectPtr cid = tokens.Next();
        ReadEntry(damage, [&] { chars.push_back(CIDChar(code->text, IntegerValue(cid))); });
    }
}

void ReadCIDRangeSection(CMapText::Tokens& tokens, std::vector<CIDRange>& ranges, const char* endKeyword,
                         CEL::Errors* damage)
{
    for (;;) {
        const COS::ObjectPtr low = tokens.Next();
        if (low->text == endKeyword)
            return;
        const COS::ObjectPtr high = tokens.Next();
        const COS::ObjectPtr cid = tokens.Next();
        if (!CMapText::SameLength(low, high))
            return;
        ReadEntry(damage, [&] { ranges.push_back(CIDRange(low->text, high->text, IntegerValue(cid))); });
    }
}

} // namespace

void EncodingCMap::Load(IO::Stream::Ptr stream)
{
    try {
        Read(stream, nullptr);
    } catch (CEL::Errors& errors) {
        if (!IsMissingResource(errors))
            PDL_ADD_BACK(errors, ERR_PDF_RESOURCE_DAMAGED);
        throw;
    }
}

void EncodingCMap::Read(IO::Stream::Ptr stream, CEL::Errors* damage)
{
    m_CodespaceRanges.clear();
    m_CIDChars.clear();
    m_CIDRanges.clear();
    m_NotdefRanges.clear();
    CMapText::Tokens tokens(stream);
    tokens.Seek(0);
    COS::ObjectPtr previous;
    for (;;) {
        COS::ObjectPtr token = tokens.Next();
        if (token->text == "usecmap" && previous && previous->type == COS::Object::Name) {
            ReadEntry(damage, [&] {
                const Ptr base(new EncodingCMap);
                base->LoadStandard(previous->text);
                SetBaseCMap(base);
            });
        }
        if (IsName(token, "CIDSystemInfo")) {
            bool unended = false;
            token = ReadSystemInfo(tokens, *this, unended);
            if (unended && damage && damage->empty())
                PDL_ADD_BACK(*damage, ERR_PDF_SYNTAX, "CIDSystemInfo");
        }
        const std::string& text = token->text;
        if (text == "endcmap")
            return;
        if (text == "WMode") {
            token = tokens.Next();
            if (token->type == COS::Object::Numeric)
                m_Horizontal = IntegerValue(token) == 0;
        } else if (text == "begincodespacerange") {
            ReadEntry(damage, [&] { CMapText::ReadCodespaceSection(tokens, m_CodespaceRanges, false); });
        } else if (text == "begincidchar") {
            ReadCIDCharSection(tokens, m_CIDChars, damage);
        } else if (text == "begincidrange") {
            ReadCIDRangeSection(tokens, m_CIDRanges, "endcidrange", damage);
        } else if (text == "beginnotdefrange") {
            ReadCIDRangeSection(tokens, m_NotdefRanges, "endnotdefrange", damage);
        }
        previous = token;
    }
}

void EncodingCMap::LoadLenient(IO::Stream::Ptr stream)
{
    CEL::Errors damage;
    try {
        Read(stream, &damage);
    } catch (CEL::Errors& errors) {
        if (IsMissingResource(errors))
            throw;
        // The data ends before "endcmap": what was read stands.
        if (damage.empty())
            damage.swap(errors);
    }
    if (damage.empty())
        return;
    m_Damaged = true;
    if (!GetBaseCMap()) {
        const Ptr identity(new EncodingCMap);
        identity->LoadStandard(m_Horizontal ? "Identity-H" : "Identity-V");
        SetBaseCMap(identity);
    }
    PDL_ADD_BACK(damage, ERR_PDF_RESOURCE_DAMAGED);
    COS::ReportWarning(damage);
}

void EncodingCMap::LoadStandard(const std::string& name)
{
    CMapText::LoadNamed(name,
                        {{"Identity-H", CMapText::l_IdentityHCMap}, {"Identity-V", CMapText::l_IdentityVCMap}},
                        [this](IO::Stream::Ptr stream) { Load(stream); });
}

void EncodingCMap::LoadEmbedded(ADP::Memory::SwapablePtr<ADP::Stream_CMap> stream)
{
    LoadEmbeddedText(stream, [this](IO::Stream::Ptr text) { LoadLenient(text); });
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
