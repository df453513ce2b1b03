// The kind tests of an annotation handle.
#include "pdl/dal/annotations/Annotation.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

QVTError QVTAnnotGetType(QVTAnnot annot, int* type)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(type);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *type = QVT::PublicAnnotType(static_cast<unsigned>(held->GetType()));
    });
}

QVTError QVTAnnotIsMarkup(QVTAnnot annot, QVTBool* isMarkup)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isMarkup);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *isMarkup = held->IsMarkupAnnotation() ? 1 : 0;
    });
}

QVTError QVTAnnotIsRoot(QVTAnnot annot, QVTBool* isRoot)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isRoot);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *isRoot = held->IsRoot() ? 1 : 0;
    });
}
