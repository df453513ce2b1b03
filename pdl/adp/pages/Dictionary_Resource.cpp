/*
 * Holds the named resources of each category and puts off reading them. The reading constructor
 * only records the document and the object; a Find method then takes a single name from its
 * category and caches the result. Read loads all members at once and drops those caches, after
 * which the Find methods answer from the member maps. m_Source tells the two states apart: set
 * while unread, null once read or when the object was built empty. Saving always reads first.
 */
#include "pdl/adp/pages/Dictionary_Resource.h"

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/graphics/Dictionary_Pattern_Type2.h"
#include "pdl/adp/graphics/Shading.h"
#include "pdl/adp/graphics/Stream_Pattern_Type1.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/graphics/Stream_XObject_PostScript.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/Schema.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_Resource::Proc Proc;

const Bimap<COS::NameString, Proc>& Procs()
{
    static const Bimap<COS::NameString, Proc> table = {{COS::NameConvert("PDF"), Proc::PDF},
                                                       {COS::NameConvert("Text"), Proc::Text},
                                                       {COS::NameConvert("ImageB"), Proc::ImageB},
                                                       {COS::NameConvert("ImageC"), Proc::ImageC},
                                                       {COS::NameConvert("ImageI"), Proc::ImageI}};
    return table;
}

// The known names of an array, each once; other elements are passed over.
// A value that is no array is kept as read.
bool ReadProcSet(Dictionary_Resource& resources, Document& document, const COS::ConstObjectPtr& value, bool)
{
    // Anything but an array is refused before the set is touched.
    const COS::ConstObjectPtr array = ReadObject(document, value, false);
    if (!array || array->type != COS::Object::Array)
        return false;
    for (std::size_t i = 0; i < array->array.Size(); ++i) {
        COS::NameString name;
        if (GetName(document, array->array[i], name, false))
            if (const Proc* proc = Procs().Find(name))
                resources.ProcSet().insert(*proc);
    }
    // An array with no known name still counts as read; the set gains nothing from it.
    return true;
}

// A value outside the table: "PDL::ERR_INCONSISTENCY" with the value.
COS::ObjectPtr WriteProcSet(const Dictionary_Resource& resources)
{
    if (resources.ProcSet().empty())
        return COS::ObjectPtr();
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (const Proc proc : resources.ProcSet()) {
        const COS::NameString* name = Procs().Find(proc);
        if (!name)
            PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(proc));
        array->array.PushBack(MakeName(*name));
    }
    return array;
}

// Looks a name up without adding it: an unknown name gives an empty handle, and the map stays as
// it was.
template <class Handle>
Handle FindIn(const std::map<std::string, Handle>& entries, const std::string& name)
{
    const auto found = entries.find(name);
    return found == entries.end() ? Handle() : found->second;
}

} // namespace

// A resource dictionary built in memory starts with all five procedure sets, so it writes a full
// /ProcSet unless the set is changed. m_Source is not set here.
Dictionary_Resource::Dictionary_Resource()
    : m_ProcSet({Proc::PDF, Proc::Text, Proc::ImageB, Proc::ImageC, Proc::ImageI})
{
}

// Reads no category yet. The document is held by plain pointer, so it must outlive this object for
// as long as the members are unread.
Dictionary_Resource::Dictionary_Resource(Document& document, const COS::ConstObjectPtr& object)
    : Frame(document, object), m_Source(&document), m_Object(object)
{
}

// The const form may load too: it fills in what the recorded object already stands for.
const Dictionary_Resource& Dictionary_Resource::Read() const { return const_cast<Dictionary_Resource*>(this)->Read(); }

Dictionary_Resource& Dictionary_Resource::Read()
{
    // Also ends the recursion: an accessor called while ReadMembers runs finds no source and
    // returns at once.
    if (!m_Source)
        return *this;
    // The source is dropped first: reading the members goes through the
    // accessors. A failed read leaves the categories unread.
    Document* const document = m_Source;
    // This copy keeps the object alive through the reset below and lets a failed read put it back.
    const COS::ConstObjectPtr object = m_Object;
    m_Source = nullptr;
    m_Object.reset();
    try {
        ReadMembers(*document, object);
    } catch (...) {
        // ReadMembers may have filled some categories before it threw. All are emptied and the
        // source is put back, so the next call starts afresh with nothing left from this attempt.
        m_ExtGState = ExtGStateMap();
        m_ColorSpace = ColorSpaceMap();
        m_Pattern = PatternMap();
        m_Shading = ShadingMap();
        m_XObject = XObjectMap();
        m_Font = FontMap();
        m_ProcSet.clear();
        m_Properties = PropertiesMap();
        m_OtherEntries.Clear();
        m_Source = document;
        m_Object = object;
        throw;
    }
    // Reached only after a full read. The Find methods use these caches only while m_Source is
    // set, so they are of no more use; after a failed read they stay and go on serving lookups.
    m_LookedExtGState.clear();
    m_LookedColorSpace.clear();
    m_LookedPattern.clear();
    m_LookedShading.clear();
    m_LookedXObject.clear();
    m_LookedFont.clear();
    m_LookedProperties.clear();
    m_Categories.clear();
    return *this;
}

COS::ObjectPtr Dictionary_Resource::SaveSerialize() const
{
    // Without this, a dictionary never read would be written with its categories still empty.
    Read();
    return Frame::SaveSerialize();
}

// Call only while m_Source is set, since both the source and m_Object are dereferenced. Null means
// that the category is missing or cannot be used as a dictionary.
const COS::Object* Dictionary_Resource::Category(const char* key) const
{
    const auto kept = m_Categories.find(key);
    if (kept != m_Categories.end())
        return kept->second.get();
    COS::ConstObjectPtr category = m_Object->dictionary.Get(key);
    if (!Detail::PrepareContainer(*m_Source, category, COS::Object::Dictionary, false))
        category.reset();
    // Null is cached as well, so a missing or unusable category is prepared once, not again for
    // each name.
    m_Categories[key] = category;
    return category.get();
}

// Builds a map of at most one entry through the same Store that the map type offers for any entry.
// The first FindFont("F1") puts such a map under "F1" in m_LookedFont; the second returns it. The
// reference holds until Read clears the cache, as inserting into a std::map moves no element.
template <class Map>
const Map& Dictionary_Resource::Looked(const char* key, std::map<std::string, Map>& looked,
                                       const std::string& name) const
{
    const auto found = looked.find(name);
    if (found != looked.end())
        return found->second;
    Map one;
    if (const COS::Object* category = Category(key)) {
        if (const COS::ConstObjectPtr value = category->dictionary.Get(name)) {
            // As the whole category is read: a damaged direct value is
            // reported and taken by no class.
            try {
                one.Store(*m_Source, name, value);
            } catch (const CEL::Errors& errors) {
                ReportDamagedValue(errors, name);
            }
        }
    }
    // An empty map is cached too, so an unknown name is not searched for again and a damaged value
    // is reported once.
    return looked.emplace(name, one).first->second;
}

Memory::SwapablePtr<Dictionary_GraphicsStateParameter> Dictionary_Resource::FindExtGState(const std::string& name) const
{
    // Both branches are const lvalues of one type, so the choice copies no map.
    return FindIn((m_Source ? Looked("ExtGState", m_LookedExtGState, name) : m_ExtGState).Entries, name);
}

Memory::SwapablePtr<ADP::ColorSpace> Dictionary_Resource::FindColorSpace(const std::string& name) const
{
    return FindIn((m_Source ? Looked("ColorSpace", m_LookedColorSpace, name) : m_ColorSpace).Entries, name);
}

Dictionary_Resource::PatternEntry Dictionary_Resource::FindPattern(const std::string& name) const
{
    // One lookup serves both handles, so the entry is read once whichever of the two maps took it;
    // an unknown name leaves both empty.
    const PatternMap& map = m_Source ? Looked("Pattern", m_LookedPattern, name) : m_Pattern;
    return PatternEntry{FindIn(map.EntriesA, name), FindIn(map.EntriesB, name)};
}

Memory::SwapablePtr<ADP::Shading> Dictionary_Resource::FindShading(const std::string& name) const
{
    return FindIn((m_Source ? Looked("Shading", m_LookedShading, name) : m_Shading).Entries, name);
}

Dictionary_Resource::XObjectEntry Dictionary_Resource::FindXObject(const std::string& name) const
{
    // As for patterns, but with three maps, one for each class of XObject handle.
    const XObjectMap& map = m_Source ? Looked("XObject", m_LookedXObject, name) : m_XObject;
    return XObjectEntry{FindIn(map.EntriesA, name), FindIn(map.EntriesB, name), FindIn(map.EntriesC, name)};
}

Memory::SwapablePtr<Dictionary_Font> Dictionary_Resource::FindFont(const std::string& name) const
{
    return FindIn((m_Source ? Looked("Font", m_LookedFont, name) : m_Font).Entries, name);
}

Dictionary_Resource::PropertiesEntry Dictionary_Resource::FindProperties(const std::string& name) const
{
    const PropertiesMap& map = m_Source ? Looked("Properties", m_LookedProperties, name) : m_Properties;
    return PropertiesEntry{FindIn(map.EntriesA, name), FindIn(map.EntriesB, name)};
}

// The category keys here must match the strings the Find methods pass to Looked; otherwise a name
// could be found before Read and not after it, or the reverse.
PDL_ADP_SCHEMA(Dictionary_Resource)
{
    return Schema<Self>()
        .Member("ExtGState", &Self::m_ExtGState)
        .Member("ColorSpace", &Self::m_ColorSpace)
        .Member("Pattern", &Self::m_Pattern)
        .Member("Shading", &Self::m_Shading)
        .Member("XObject", &Self::m_XObject)
        .Member("Font", &Self::m_Font)
        .Custom("ProcSet", ReadProcSet, WriteProcSet)
        .Member("Properties", &Self::m_Properties);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
