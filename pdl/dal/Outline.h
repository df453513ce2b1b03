#pragma once
// A node of the document outline: the outline root (the catalog's /Outlines)
// or one item, with the document's core. Every operation reads the dictionary
// afresh; the children are the chain from /First along /Next, counted from 0,
// and a chain that comes back to an item already passed ends there.
#include <cstddef>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Outline;
}
namespace DAL {

class Core;
class Destination;

class Outline {
public:
    typedef boost::shared_ptr<Outline> Ptr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Outline> DictionaryPtr;

    // An empty handle or a null core: "PDL::ERR_WRONG_PARAM".
    Outline(DictionaryPtr dictionary, boost::shared_ptr<Core> core);
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;

    // The number of items on the chain; /Count not 0 without /First:
    // "PDL::ERR_PDF_OBJECT_DAMAGED".
    std::size_t GetKidsNum() const;
    // An index not below the number of children: "PDL::ERR_WRONG_PARAM" with
    // the index.
    Ptr GetKid(std::size_t index) const;
    void GetKids(std::vector<Ptr>& kids) const;
    // A new child that becomes child `position` (up to the number of
    // children: appended), with /Title, /Parent and /Dest; it is a new
    // indirect object. A position beyond the children (with the position), a
    // null destination: "PDL::ERR_WRONG_PARAM"; a remote destination:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    Ptr InsertKid(std::size_t position, const std::wstring& title, boost::shared_ptr<Destination> destination);
    // Unlinks child `index` (its dictionary stays in the document). Every
    // check comes before any change.
    void RemoveKid(std::size_t index);
    // The item's /Dest as a destination; null for an item with /A and no
    // /Dest; neither: "PDL::ERR_PDF_STRUCTURE"; the root:
    // "PDL::ERR_INCONSISTENCY".
    boost::shared_ptr<Destination> GetDestination() const;
    // Whether /Count is above 0.
    bool IsOpen() const;
    // Flips the sign of /Count when the state differs; no /Count:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    void SetOpen(bool open);

    const DictionaryPtr& GetDictionary() const { return m_Dictionary; }

private:
    // The children in chain order.
    std::vector<DictionaryPtr> Kids() const;

    DictionaryPtr m_Dictionary;
    boost::shared_ptr<Core> m_Core;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
