#pragma once
// The URI action: resolve a URI, optionally sending the position of the
// click with it (/IsMap). Nothing is opened here: the object only carries
// the entries.
#include <string>

#include "pdl/adp/coding/ASCIIString.h"
#include "pdl/dal/actions/Action.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class URIAction : public Action {
public:
    // /URI and /IsMap as read; a /URI that is missing or not 7-bit text
    // reads as an empty URI (the typed layer warns).
    URIAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // An empty URI: "PDL::ERR_WRONG_PARAM". Its syntax is not examined.
    URIAction(const boost::shared_ptr<Core> core, const ADP::ASCIIString& uri, const bool isMap);

    // /URI always, also when empty; /IsMap only when set.
    // An action read from a dictionary gives that dictionary, so that what
    // this class does not model (other systems' launch parameters, a /URI
    // that is not 7-bit text) is written back as read.
    DictionaryPtr MakeADPObject() const override;

    ADP::ASCIIString GetURI() const { return m_URI; }
    // The URI's bytes: those of the /URI string as read, 8-bit ones
    // included; for an action made from values, its URI.
    std::string GetURIBytes() const { return m_Bytes; }
    bool IsMap() const { return m_IsMap; }

private:
    DictionaryPtr m_Read;
    ADP::ASCIIString m_URI;
    std::string m_Bytes;
    bool m_IsMap = false;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
