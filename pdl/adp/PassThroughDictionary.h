#pragma once
// A typed dictionary that keeps the whole low-level dictionary and writes it
// back unchanged. It stands in for the typed classes of dictionaries whose
// modelling is not written yet (catalog, document information, signature).
#include "pdl/adp/Memory/Swapable.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

class PassThroughDictionary : public Memory::Swapable {
public:
    // An empty dictionary.
    PassThroughDictionary();
    // A copy of the dictionary. An empty pointer: "PDL::ERR_WRONG_PARAM";
    // another kind (a stream included): "PDL::ERR_PDF_SYNTAX".
    PassThroughDictionary(Document& document, const COS::ConstObjectPtr& object);
    ~PassThroughDictionary() override = default;

    // A copy of m_Dictionary.
    COS::ObjectPtr SaveSerialize() const override;

    // Always a dictionary.
    COS::Object m_Dictionary;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
