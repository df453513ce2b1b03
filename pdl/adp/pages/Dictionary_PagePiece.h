#pragma once
// A page-piece dictionary (/PieceInfo of a page, a form or the document): the
// private data of each application that worked on the object, by application
// name. Values that are not data dictionaries are kept as read.
#include <map>
#include <string>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/pages/Dictionary_ApplicationData.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_PagePiece : public HandleDictionary<Dictionary_PagePiece> {
public:
    typedef Memory::SwapablePtr<Dictionary_PagePiece> Ptr;

    Dictionary_PagePiece() = default;
    // A dictionary, else "PDL::ERR_PDF_SYNTAX"; every data dictionary (a
    // reference not read).
    Dictionary_PagePiece(Document& document, const COS::ConstObjectPtr& object);
    ~Dictionary_PagePiece() override = default;

    bool Store(Document& document, const std::string& key, const COS::ConstObjectPtr& value);
    void WriteMaps(COS::Object& object) const;

    // By application name, in byte order.
    std::map<std::string, Dictionary_ApplicationDataPtr> Applications;
};

typedef Dictionary_PagePiece::Ptr Dictionary_PagePiecePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
