#include "qvt/AnnotHandles.h"

#include <cstdint>
#include <memory>

#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace QVT {

namespace {

typedef DAL::Annotation::Type Subtype;

// Indexed by subtype value.
constexpr std::int32_t kPublicTypes[] = {8, 0, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23,
                                     15, 16, 17, 1, 18, 19, 2, 3, 4, 5, 6, 7};

static_assert(sizeof kPublicTypes / sizeof kPublicTypes[0] == static_cast<std::size_t>(Subtype::ThreeD) + 1,
              "one public type per subtype");
static_assert(kPublicTypes[static_cast<int>(Subtype::Text)] == 8 && kPublicTypes[static_cast<int>(Subtype::Link)] == 0 &&
                  kPublicTypes[static_cast<int>(Subtype::Highlight)] == 20 &&
                  kPublicTypes[static_cast<int>(Subtype::StrikeOut)] == 23 &&
                  kPublicTypes[static_cast<int>(Subtype::Popup)] == 1 &&
                  kPublicTypes[static_cast<int>(Subtype::Watermark)] == 6 &&
                  kPublicTypes[static_cast<int>(Subtype::ThreeD)] == 7,
              "the public numbering of the kinds");

} // namespace

boost::shared_ptr<DAL::Annotation> AnnotOf(QVTAnnot annot)
{
    return Cast<Annot>(annot).m_Annotation;
}

QVTAnnot NewAnnotHandle(boost::shared_ptr<DAL::Annotation> annotation)
{
    return Release(std::make_unique<Annot>(std::move(annotation)));
}

int PublicAnnotType(unsigned subtype)
{
    if (subtype >= sizeof kPublicTypes / sizeof kPublicTypes[0])
        QVT_THROW(ErrorCode::inconsistency, subtype);
    return kPublicTypes[subtype];
}

} // namespace QVT
} // namespace Talvorennick
