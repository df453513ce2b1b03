// Typed annotation handles: the cast to a kind's class and the public type
// numbers of the kinds.
#include "qvt/AnnotHandles.h"

#include <typeinfo>

#include "DocTestSupport.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/Square.h"

using namespace Talvorennick;
using namespace QvtTest;
namespace DAL = PDL::DAL;

namespace {

class QvtAnnotHandles : public DocTest {};

// A square is a square and a markup annotation, not a circle; a page handle
// is no annotation of any kind.
TEST_F(QvtAnnotHandles, TypedCastsRefuseOtherKindsAndFamilies)
{
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
    Owned document(raw);
    QVTPage rawPage = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(raw, 1, 1, &rawPage)), "");
    Owned page(rawPage);
    QVTSquareAnnot rawSquare = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootSquareAnnot(rawPage, 10, 10, 50, 50, nullptr, &rawSquare)), "");
    Owned square(rawSquare);

    EXPECT_TRUE(QVT::AnnotOf<DAL::Square>(rawSquare));
    EXPECT_TRUE(QVT::AnnotOf<DAL::MarkupAnnotation>(rawSquare));
    EXPECT_THROW(QVT::AnnotOf<DAL::Circle>(rawSquare), std::bad_cast);
    EXPECT_THROW(QVT::AnnotOf<DAL::Square>(rawPage), std::bad_cast);
    EXPECT_THROW(QVT::AnnotOf(rawPage), std::bad_cast);
}

TEST(QvtAnnotTypes, PublicNumberOfEverySubtype)
{
    const int expected[] = {8, 0, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 15, 16, 17, 1, 18, 19, 2, 3, 4, 5, 6, 7};
    for (unsigned subtype = 0; subtype < 24; ++subtype)
        EXPECT_EQ(QVT::PublicAnnotType(subtype), expected[subtype]) << subtype;
    EXPECT_THROW(QVT::PublicAnnotType(24), CEL::Errors);
}

} // namespace
