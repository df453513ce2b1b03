#pragma once
// A node of the document outline: the outline root (the catalog's /Outlines)
// or one item, with the document's core. Every operation reads the dictionary
// afresh; the children are the chain from /First along /Next, counted from 0,
// also where /Count is missing, and a chain that comes back to an item
// already passed ends there with a warning.
//
// Counts follow the outline rules: an open node's /Count is the number of
// items shown below it, a closed node's the negated number shown once it
// opens; inserting, removing and opening bring the open nodes above up to
// date. Items that an operation rewrites drop /SE.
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

class Action;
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
    virtual ~Outline();

    // The number of items on the chain; /Count not 0 without /First:
    // "PDL::ERR_PDF_OBJECT_DAMAGED".
    std::size_t GetKidsNum() const;
    // An index not below the number of children: "PDL::ERR_WRONG_PARAM" with
    // the index.
    Ptr GetKid(std::size_t index) const;
    void GetKids(std::vector<Ptr>& kids) const;
    // Empty for a top-level item. The root: "PDL::ERR_INCONSISTENCY"; no
    // /Parent: "PDL::ERR_PDF_STRUCTURE".
    Ptr GetParent() const;
    // The place among the parent's children. The root:
    // "PDL::ERR_INCONSISTENCY"; no /Parent, or not on its chain:
    // "PDL::ERR_PDF_STRUCTURE".
    std::size_t GetPos() const;

    // A new child that becomes child `position` (up to the number of
    // children: appended), with /Title, /Parent and /Dest; it is a new
    // indirect object. A position beyond the children (with the position), a
    // null destination or a local one of another document:
    // "PDL::ERR_WRONG_PARAM"; a remote destination:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    Ptr InsertKid(std::size_t position, const std::wstring& title, boost::shared_ptr<Destination> destination);
    // Unlinks child `index` (its dictionary stays in the document). Every
    // check comes before any change: an open child whose /Count is not below
    // this node's: "PDL::ERR_PDF_STRUCTURE" with this node's /Count.
    void RemoveKid(std::size_t index);

    // The item operations below refuse the root: "PDL::ERR_INCONSISTENCY".

    // No /Title: "PDL::ERR_PDF_OBJECT_DAMAGED".
    std::wstring GetTitle() const;
    void SetTitle(const std::wstring& title);
    // The item's /Dest as a destination; null for an item with /A and no
    // /Dest; neither: "PDL::ERR_PDF_STRUCTURE".
    boost::shared_ptr<Destination> GetDestination() const;
    // Replaces /Dest and removes /A. Null, or a local destination of another
    // document: "PDL::ERR_WRONG_PARAM"; a remote explicit one:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    void SetDestination(boost::shared_ptr<Destination> destination);
    // /A read on every call; null for an item with /Dest and no /A;
    // neither: "PDL::ERR_PDF_STRUCTURE".
    boost::shared_ptr<Action> GetAction() const;
    // Replaces /A and removes /Dest. Null, or an action of another document:
    // "PDL::ERR_WRONG_PARAM".
    void SetAction(boost::shared_ptr<const Action> action);
    // Three numbers, 0 0 0 without /C; /C of another size:
    // "PDL::ERR_PDF_SYNTAX" with its size.
    void GetColor(std::vector<double>& color) const;
    // Three numbers, or none for black (which removes /C); another size:
    // "PDL::ERR_WRONG_PARAM" with it; a number that is not finite:
    // "PDL::ERR_WRONG_PARAM".
    void SetColor(const std::vector<double>& color);
    // /F bit 1.
    bool IsItalic() const;
    void SetItalic(bool on);
    // /F bit 2.
    bool IsBold() const;
    void SetBold(bool on);

    // Whether /Count is above 0; the root too.
    bool IsOpen() const;
    // Flips the sign of /Count when the state differs; no /Count:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    void SetOpen(bool open);

    const DictionaryPtr& GetDictionary() const { return m_Dictionary; }

private:
    // A node reached from the root through `path`, its ancestors in order.
    Outline(DictionaryPtr dictionary, boost::shared_ptr<Core> core, std::vector<DictionaryPtr> path);
    // A node for a child of this one.
    Ptr Child(const DictionaryPtr& kid) const;

    // The children in chain order, without this node and its known
    // ancestors.
    std::vector<DictionaryPtr> Kids() const;
    bool IsRoot() const;
    // The item operations' refusal of the root.
    void RequireItem() const;
    void SetFlag(std::uint32_t bit, bool on);

    DictionaryPtr m_Dictionary;
    boost::shared_ptr<Core> m_Core;
    // The ancestors this node was reached through, from the root; empty for
    // a node made directly over its dictionary.
    std::vector<DictionaryPtr> m_Path;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
