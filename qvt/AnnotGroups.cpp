// Annotation groups from the primary's side: its subordinates and new ones.
#include <vector>

#include "pdl/dal/annotations/Annotation.h"
#include "qvt/AnnotHandles.h"
#include "qvt/AnnotLists.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

QVTError QVTAnnotGetNumOfGroupSubordinates(QVTAnnot annot, int* count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(count);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *count = QVT::ToInt(held->GetGroupSubordinates().size(), qvtFunction, __LINE__);
    });
}

QVTError QVTAnnotGetGroupSubordinates(QVTAnnot annot, QVTMarkupAnnot* subordinates)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(subordinates);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        QVT::WholeListToHandles(held->GetGroupSubordinates(), subordinates, qvtFunction, __LINE__);
    });
}

QVTError QVTAnnotAddGroupSubordinate(QVTAnnot annot, QVTMarkupAnnot subordinate)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(subordinate);
        const DAL::Annotation::Ptr primary = QVT::AnnotOf(annot);
        // An annotation of another kind is no cast failure here: the empty
        // pointer is refused by the document layer with a wrong parameter.
        const DAL::MarkupAnnotation::Ptr member =
            boost::dynamic_pointer_cast<DAL::MarkupAnnotation>(QVT::AnnotOf(subordinate));
        primary->AddGroupSubordinate(member);
    });
}
