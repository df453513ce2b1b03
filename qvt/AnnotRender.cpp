// QVTAnnotRender: one annotation drawn alone into a new bitmap, rows as
// QVTPageRender lays them out.
#include <cstdint>
#include <vector>

#include "pdl/dal/annotations/Annotation.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"
#include "qvt/PageUnits.h"
#include "qvt/RenderBitmap.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

static_assert(static_cast<int>(DAL::Annotation::Appearance::Normal) == QVT_APPEARANCE_NORMAL &&
                  static_cast<int>(DAL::Annotation::Appearance::Rollover) == QVT_APPEARANCE_ROLLOVER &&
                  static_cast<int>(DAL::Annotation::Appearance::Down) == QVT_APPEARANCE_DOWN,
              "the public names of the appearances");

QVTError QVTAnnotRender(QVTAnnot annot, int width, int height, int colorModel, int colorSpace,
                        const double* background, double x1, double y1, double x2, double y2, int rotation,
                        int appearance, QVTBitmap* bitmap)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(width >= 1 && height >= 1, width, height);
        QVT_CHECK(bitmap);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        // Checks the model, the space and a byte count held in 32 bits; the
        // buffer it allocates later goes with it on any failure.
        QVT::RenderBitmap target(width, height, colorModel, colorSpace, qvtFunction);

        std::vector<double> colour;
        if (background)
            colour.assign(background, background + target.BackgroundValues());
        const PDL::RectAltUS area = QVT::ToUserSpace(*held, x1, y1, x2, y2);
        QVT_CHECK(appearance >= 0 && appearance <= 2, appearance);

        const CEL::RightAnglesDegs turn = QVT::ToRightAngles(rotation);
        held->Render(static_cast<DAL::Annotation::Appearance>(appearance), target.ClearedTarget(), colour, area, area,
                     turn);
        *bitmap = target.Release();
    });
}
