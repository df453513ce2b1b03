#pragma once
// A resource dictionary: the named graphics states, colour spaces, patterns,
// shadings, XObjects, fonts, procedure sets and property lists that a content
// stream refers to. Each category is a map (or one map per class of entry)
// from resource name to handle, ordered by the bytes of the names. Reading
// builds none of the objects named by reference; it only reads a referenced
// pattern, XObject or property list far enough to choose its map (its
// dictionary, never its data).
#include <set>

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

    // Every category empty, ProcSet all five procedure sets.
    Dictionary_Resource();
    // A dictionary, else "PDL::ERR_PDF_SYNTAX". ProcSet holds only what
    // /ProcSet names. An entry whose direct value fails to parse is kept as
    // read with a warning; the rest of its category is read.
    Dictionary_Resource(Document& document, const COS::ConstObjectPtr& object);
    static const SchemaBase& GetSchema();

    Dictionary<Memory::SwapablePtr<Dictionary_GraphicsStateParameter> > ExtGState;
    Dictionary<Memory::SwapablePtr<ADP::ColorSpace> > ColorSpace;
    // Tiling patterns, then shading patterns.
    Dictionary2<Memory::SwapablePtr<Stream_Pattern_Type1>, Memory::SwapablePtr<Dictionary_Pattern_Type2> > Pattern;
    Dictionary<Memory::SwapablePtr<ADP::Shading> > Shading;
    // Images, PostScript XObjects, then forms (any other reference).
    Dictionary3<Memory::SwapablePtr<Stream_XObject_Image>, Memory::SwapablePtr<Stream_XObject_PostScript>,
                Memory::SwapablePtr<Stream_XObject_Form> >
        XObject;
    Dictionary<Memory::SwapablePtr<Dictionary_Font> > Font;
    // Written in ascending order; empty writes nothing.
    std::set<Proc> ProcSet;
    // Optional-content groups, membership dictionaries, then any other
    // property list, held as it is.
    Dictionary3<Memory::SwapablePtr<Dictionary_OC_Group>, Memory::SwapablePtr<Dictionary_OC_Membership>,
                Memory::SwapablePtr<Stub> >
        Properties;

private:
    typedef Dictionary_Resource Self;
    static Schema<Dictionary_Resource> MakeSchema();
};

typedef Dictionary_Resource::Ptr Dictionary_ResourcePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
