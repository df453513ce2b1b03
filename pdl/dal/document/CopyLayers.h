#pragma once
// The optional-content groups (layers) of a page copy, two steps around the
// transfer of the pages' objects. A copy within one document refers to the
// groups that the document's /OCProperties decides (they are not copied);
// a copy into another document adds the copies of those groups to the
// target's /OCProperties (made where there is none) with the states they
// have in the source, so that every copy draws what its source page draws.
#include <vector>

#include "pdl/adp/document/Document.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Core;

class LayerCopy {
public:
    // Reads the source's default configuration; what cannot be read leaves
    // the groups to the transfer as any object, with a warning.
    LayerCopy(Core& source, bool within);

    // Names, for the transfer, the groups shared (within one document) or
    // asked about (between two).
    void Prepare(ADP::Document::TransferLinks& links) const;
    // After the transfer into another document: lists the copied groups in
    // the target's /OCProperties. A target /OCGs that is not an array of
    // group dictionaries is made one, of its groups and the copies, the
    // other entries left out with a warning. A target configuration that
    // cannot be read otherwise is left as it was, with a warning.
    void AddTo(Core& target, const ADP::Document::TransferLinks& links) const;

private:
    struct Group {
        COS::ObjID ID;
        bool On;
        bool NamedOn;
        bool NamedOff;
    };

    Core& m_Source;
    bool m_Within;
    std::vector<Group> m_Groups;
    // The source's /Order, /RBGroups, /Locked and /AS, each null when absent.
    COS::ObjectPtr m_Order, m_RBGroups, m_Locked, m_AS;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
