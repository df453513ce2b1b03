#pragma once
// The interactive form dictionary, the catalog's /AcroForm: the roots of the
// form-field tree, the calculation order, the defaults that fields inherit
// and the form's XFA data.
#include <cstdint>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_InteractiveForm_Field;
class Dictionary_Resource;

class Dictionary_InteractiveForm : public TypedDictionary<Dictionary_InteractiveForm> {
    PDL_ADP_TYPED(Dictionary_InteractiveForm)

    typedef Array<Memory::SwapablePtr<Dictionary_InteractiveForm_Field> > FieldList;
    // XFA packets: [name stream name stream ...].
    typedef FixedArray2<Memory::SwapablePtr<TextString>, Memory::SwapablePtr<Stream> > XFAPackets;

    // Always written, also when empty. A value that is not an array is
    // reported and kept as read while the list stays empty.
    FieldList Fields;
    bool NeedAppearances = false;
    std::uint32_t SigFlags = 0;
    Memory::SwapablePtr<FieldList> CO;
    Memory::SwapablePtr<Dictionary_Resource> DR;
    // Raw bytes.
    Memory::SwapablePtr<String> DA;
    Memory::SwapablePtr<Integer> Q;
    // /XFA: one stream, or named packets.
    Memory::SwapablePtr<Stream> XFA;
    Memory::SwapablePtr<XFAPackets> XFA_Array;
};

typedef Dictionary_InteractiveForm::Ptr Dictionary_InteractiveFormPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
