#pragma once
// The reset-form action: puts a set of form fields back to their default
// values. The set is the fields of the list (include mode) or every field
// with a widget on a page except those of the list (exclude mode).
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/actions/Action.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class ResetFormAction : public Action {
public:
    // /Fields and bit 1 of /Flags; without /Fields the action is in exclude
    // mode with an empty list (every field), whatever /Flags says. /S not
    // ResetForm: "PDL::ERR_INCONSISTENCY"; the errors of the base and of
    // FormReadFields.
    ResetFormAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // An empty list in include mode, or a null entry: "PDL::ERR_WRONG_PARAM".
    ResetFormAction(const boost::shared_ptr<Core> core, const std::vector<boost::shared_ptr<FormField> >& fields,
                    const bool include);

    // /Fields as references to the listed fields' dictionaries, and /Flags
    // 1 in exclude mode. A read action with an empty /Fields in include mode
    // writes the empty array, so that it still resets nothing.
    DictionaryPtr MakeADPObject() const override;
    std::vector<boost::shared_ptr<FormField> > GetFields() const { return m_Fields; }
    bool GetInclude() const { return m_Include; }

    // Resets each chosen field without copying ancestor values to other
    // kids. The errors of the page walk, of the comparison and of the
    // fields' Reset pass on; fields reset before a failure stay reset.
    void Execute();

private:
    std::vector<boost::shared_ptr<FormField> > m_Fields;
    bool m_Include = true;
    // /Fields was read and gave no field: written back as an empty array.
    bool m_EmptyFieldsRead = false;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
