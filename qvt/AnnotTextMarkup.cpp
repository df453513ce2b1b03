// The quadrilaterals of highlights, underlines, squigglies and strike-outs.
// The document layer hands each out counter-clockwise from the lower left
// corner of its text (the points P3, P4, P2, P1 of its /QuadPoints group) and
// stores them back the same way; here they are only scaled by the user unit
// of the annotation's page.
#include <cmath>

#include "pdl/dal/annotations/TextMarkupAnnotation.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Converters.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

QVTError QVTTextMarkupAnnotGetNumOfQuadrilaterals(QVTTextMarkupAnnot annot, int* count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(count);
        const DAL::TextMarkupAnnotation::Ptr held = QVT::AnnotOf<DAL::TextMarkupAnnotation>(annot);
        *count = QVT::ToInt(held->GetQuadPoints().size(), qvtFunction, __LINE__);
    });
}

QVTError QVTTextMarkupAnnotGetQuadrilaterals(QVTTextMarkupAnnot annot, QVTQuadrilateral* quadrilaterals)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(quadrilaterals);
        const DAL::TextMarkupAnnotation::Ptr held = QVT::AnnotOf<DAL::TextMarkupAnnotation>(annot);
        const DAL::QuadPointsUS quads = held->GetQuadPoints();
        QVT::Convert(quads, QVT::UserUnitOf(*held), quadrilaterals);
    });
}

QVTError QVTTextMarkupAnnotSetQuadrilaterals(QVTTextMarkupAnnot annot, const QVTQuadrilateral* quadrilaterals,
                                             int count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(quadrilaterals);
        QVT_CHECK(count >= 1, count);
        const DAL::TextMarkupAnnotation::Ptr held = QVT::AnnotOf<DAL::TextMarkupAnnotation>(annot);
        const DAL::QuadPointsUS quads = QVT::Convert(quadrilaterals, count, QVT::UserUnitOf(*held));
        // Refused here, with the quadrilateral's index, before the annotation changes.
        for (std::size_t i = 0; i < quads.size(); ++i)
            for (const PDL::PointUS& point : quads[i])
                QVT_CHECK(std::isfinite(point.x) && std::isfinite(point.y), i);
        held->SetQuadPoints(quads);
    });
}
