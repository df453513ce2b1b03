/*
 * Carries the entries of a URI action between its dictionary and plain values. An action that was
 * read hands back its own dictionary; one made from values writes a new one.
 */
#include "pdl/dal/actions/URIAction.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

URIAction::URIAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Type::URI, dictionary, core), m_Read(dictionary)
{
    RequireType(dictionary, Type::URI, false);
    DictionaryPtr self = dictionary;
    const ADP::Memory::AutoLockPtr pin(self);
    // The typed text may be empty while the bytes still hold what was read, so both are kept.
    m_URI = self->URI_URI;
    m_Bytes = self->URI_Bytes;
    m_IsMap = self->URI_IsMap;
}

URIAction::URIAction(const boost::shared_ptr<Core> core, const ADP::ASCIIString& uri, const bool isMap)
    : Action(Type::URI, core), m_URI(uri), m_Bytes(ADP::ASCIIConvert(uri)), m_IsMap(isMap)
{
    // Only this constructor refuses an empty URI; the reading one accepts it.
    if (m_URI.empty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Action::DictionaryPtr URIAction::MakeADPObject() const
{
    if (!m_Read.IsEmpty())
        return m_Read;
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Type::URI;
    made->URI_URI = m_URI;
    made->URI_IsMap = m_IsMap;
    return made;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
