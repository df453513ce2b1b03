#pragma once
// An action of the document layer, made from a typed action dictionary. A
// go-to action yields its destination; every other type is kept as the
// dictionary it was read from.
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Action;
}
namespace DAL {

class Core;
class Destination;

class Action {
public:
    typedef boost::shared_ptr<Action> Ptr;
    typedef boost::shared_ptr<const Action> ConstPtr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Action> DictionaryPtr;

    // The action of the class its type asks for. An empty handle or a null
    // core: "PDL::ERR_WRONG_PARAM".
    static Ptr Create(DictionaryPtr action, boost::shared_ptr<Core> core);

    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action();

    // A new direct typed action dictionary for this action; the actions that
    // follow it are kept.
    virtual DictionaryPtr MakeADPObject() const = 0;

    // The action type in the order of the PDF action types, 0 for go-to.
    std::uint32_t GetType() const { return m_Type; }
    // The document whose objects the action names: the source's, else (a
    // caller's go-to action) its destination's; empty when there is none.
    virtual boost::shared_ptr<Core> GetCore() const { return m_Core; }

protected:
    Action(std::uint32_t type, DictionaryPtr source, boost::shared_ptr<Core> core);
    // A new direct dictionary read from what the source writes: its entries,
    // /Next included, with references to the same indirect objects.
    DictionaryPtr CopySource() const;

    const std::uint32_t m_Type;
    // The dictionary read and its document's core; empty for an action made
    // by a caller.
    const DictionaryPtr m_Source;
    const boost::shared_ptr<Core> m_Core;
};

class GoToAction : public Action {
public:
    // The destination of a typed go-to action's /D: an explicit destination,
    // a name or a string; none of them: "PDL::ERR_PDF_STRUCTURE".
    GoToAction(DictionaryPtr action, boost::shared_ptr<Core> core);
    // A new go-to action; an empty destination: "PDL::ERR_WRONG_PARAM".
    explicit GoToAction(boost::shared_ptr<Destination> destination);

    DictionaryPtr MakeADPObject() const override;
    boost::shared_ptr<Core> GetCore() const override;
    // Never empty; explicit or named.
    const boost::shared_ptr<Destination>& GetDestination() const { return m_Destination; }

private:
    boost::shared_ptr<Destination> m_Destination;
};

// Any other action type, kept as its dictionary.
class OtherAction : public Action {
public:
    OtherAction(DictionaryPtr action, boost::shared_ptr<Core> core);
    // A copy of the dictionary read.
    DictionaryPtr MakeADPObject() const override;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
