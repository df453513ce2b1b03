#pragma once
// A resource dictionary: the named graphics states, colour spaces, patterns,
// shadings, XObjects, fonts, procedure sets and property lists that a content
// stream refers to. Each category is a map (or one map per class of entry)
// from resource name to handle, ordered by the bytes of the names. Reading
// builds none of the objects named by reference; it only reads a referenced
// pattern, XObject or property list far enough to choose its map (its
// dictionary, never its data). Parsing reads no entry: the categories are
// read on first use, and a drawing looks up only the names its content uses.
#include <map>
#include <set>
#include <string>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ColorSpace;
class Dictionary_Font;
class Dictionary_GraphicsStateParameter;
class Dictionary_OC_Group;
class Dictionary_OC_Membership;
class Dictionary_Pattern_Type2;
class Shading;
class Stream_Pattern_Type1;
class Stream_XObject_Form;
class Stream_XObject_Image;
class Stream_XObject_PostScript;
class Stub;

class Dictionary_Resource : public TypedDictionary<Dictionary_Resource> {
public:
    typedef Memory::SwapablePtr<Dictionary_Resource> Ptr;

    enum class Proc : int { PDF = 0, Text = 1, ImageB = 2, ImageC = 3, ImageI = 4 };

    typedef Dictionary<Memory::SwapablePtr<Dictionary_GraphicsStateParameter> > ExtGStateMap;
    typedef Dictionary<Memory::SwapablePtr<ADP::ColorSpace> > ColorSpaceMap;
    // Tiling patterns, then shading patterns.
    typedef Dictionary2<Memory::SwapablePtr<Stream_Pattern_Type1>, Memory::SwapablePtr<Dictionary_Pattern_Type2> >
        PatternMap;
    typedef Dictionary<Memory::SwapablePtr<ADP::Shading> > ShadingMap;
    // Images, PostScript XObjects, then forms (any other reference).
    typedef Dictionary3<Memory::SwapablePtr<Stream_XObject_Image>, Memory::SwapablePtr<Stream_XObject_PostScript>,
                        Memory::SwapablePtr<Stream_XObject_Form> >
        XObjectMap;
    typedef Dictionary<Memory::SwapablePtr<Dictionary_Font> > FontMap;
    // Optional-content groups, membership dictionaries, then any other
    // property list, held as it is.
    typedef Dictionary3<Memory::SwapablePtr<Dictionary_OC_Group>, Memory::SwapablePtr<Dictionary_OC_Membership>,
                        Memory::SwapablePtr<Stub> >
        PropertiesMap;

    // Every category empty, ProcSet all five procedure sets.
    Dictionary_Resource();
    // A dictionary, else "PDL::ERR_PDF_SYNTAX". The categories are read when
    // one of them is first asked for (the lookups of single names below read
    // only the entry they name): ProcSet then holds only what /ProcSet names,
    // and an entry whose direct value fails to parse is kept as read with a
    // warning; the rest of its category is read.
    Dictionary_Resource(Document& document, const COS::ConstObjectPtr& object);
    static const SchemaBase& GetSchema();

    // The categories, read first when they are not yet.
    ExtGStateMap& ExtGState() { return Read().m_ExtGState; }
    const ExtGStateMap& ExtGState() const { return Read().m_ExtGState; }
    ColorSpaceMap& ColorSpace() { return Read().m_ColorSpace; }
    const ColorSpaceMap& ColorSpace() const { return Read().m_ColorSpace; }
    PatternMap& Pattern() { return Read().m_Pattern; }
    const PatternMap& Pattern() const { return Read().m_Pattern; }
    ShadingMap& Shading() { return Read().m_Shading; }
    const ShadingMap& Shading() const { return Read().m_Shading; }
    XObjectMap& XObject() { return Read().m_XObject; }
    const XObjectMap& XObject() const { return Read().m_XObject; }
    FontMap& Font() { return Read().m_Font; }
    const FontMap& Font() const { return Read().m_Font; }
    // Written in ascending order; empty writes nothing.
    std::set<Proc>& ProcSet() { return Read().m_ProcSet; }
    const std::set<Proc>& ProcSet() const { return Read().m_ProcSet; }
    PropertiesMap& Properties() { return Read().m_Properties; }
    const PropertiesMap& Properties() const { return Read().m_Properties; }

    // One entry by name, as the category would hold it: from the maps once
    // they are read, else from the entry alone (each name read once). An
    // absent name, or a value the category's classes do not take, gives
    // empty handles.
    struct XObjectEntry {
        Memory::SwapablePtr<Stream_XObject_Image> Image;
        Memory::SwapablePtr<Stream_XObject_PostScript> PostScript;
        Memory::SwapablePtr<Stream_XObject_Form> Form;
    };
    struct PatternEntry {
        Memory::SwapablePtr<Stream_Pattern_Type1> Tiling;
        Memory::SwapablePtr<Dictionary_Pattern_Type2> Shading;
    };
    struct PropertiesEntry {
        Memory::SwapablePtr<Dictionary_OC_Group> Group;
        Memory::SwapablePtr<Dictionary_OC_Membership> Membership;
    };
    Memory::SwapablePtr<Dictionary_GraphicsStateParameter> FindExtGState(const std::string& name) const;
    Memory::SwapablePtr<ADP::ColorSpace> FindColorSpace(const std::string& name) const;
    PatternEntry FindPattern(const std::string& name) const;
    Memory::SwapablePtr<ADP::Shading> FindShading(const std::string& name) const;
    XObjectEntry FindXObject(const std::string& name) const;
    Memory::SwapablePtr<Dictionary_Font> FindFont(const std::string& name) const;
    PropertiesEntry FindProperties(const std::string& name) const;

    // The categories are read first.
    COS::ObjectPtr SaveSerialize() const override;

private:
    typedef Dictionary_Resource Self;
    static Schema<Dictionary_Resource> MakeSchema();

    // Reads the categories from the dictionary kept at parsing, once.
    const Dictionary_Resource& Read() const;
    Dictionary_Resource& Read();
    // The entry `name` of category `key` as the category's map would take
    // it, kept for the next lookup of the same name.
    template <class Map>
    const Map& Looked(const char* key, std::map<std::string, Map>& looked, const std::string& name) const;
    // The dictionary of category `key`, followed once; null when it is none.
    const COS::Object* Category(const char* key) const;

    ExtGStateMap m_ExtGState;
    ColorSpaceMap m_ColorSpace;
    PatternMap m_Pattern;
    ShadingMap m_Shading;
    XObjectMap m_XObject;
    FontMap m_Font;
    std::set<Proc> m_ProcSet;
    PropertiesMap m_Properties;

    // While the categories are unread: the document and the dictionary they
    // are read from, and the single entries looked up so far (one map of
    // one entry, or none, per name and category).
    Document* m_Source = nullptr;
    COS::ConstObjectPtr m_Object;
    mutable std::map<std::string, ExtGStateMap> m_LookedExtGState;
    mutable std::map<std::string, ColorSpaceMap> m_LookedColorSpace;
    mutable std::map<std::string, PatternMap> m_LookedPattern;
    mutable std::map<std::string, ShadingMap> m_LookedShading;
    mutable std::map<std::string, XObjectMap> m_LookedXObject;
    mutable std::map<std::string, FontMap> m_LookedFont;
    mutable std::map<std::string, PropertiesMap> m_LookedProperties;
    mutable std::map<std::string, COS::ConstObjectPtr> m_Categories;
};

typedef Dictionary_Resource::Ptr Dictionary_ResourcePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
