#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/Object.h"

using namespace Talvorennick::PDL;

namespace {

// A typed class that holds a handle of its own kind, as outline items (/Next)
// and fields (/Parent) do: the handle must accept an incomplete class.
class Node : public ADP::Memory::Swapable {
public:
    Node() : ADP::Memory::Swapable(SwappingPriority::Low) {}
    Node(ADP::Document&, const COS::ConstObjectPtr&) : ADP::Memory::Swapable(SwappingPriority::Low) {}
    COS::ObjectPtr SaveSerialize() const override { return boost::make_shared<COS::Object>(); }

    ADP::Memory::SwapablePtr<Node> m_Next;
    int m_Value = 0;
};

} // namespace

TEST(SelfReferenceTest, AClassMayHoldAHandleOfItsOwnKind)
{
    ADP::Memory::SwapablePtr<Node> first(new Node);
    first->m_Next = ADP::Memory::SwapablePtr<Node>(new Node);
    first->m_Next->m_Value = 7;
    EXPECT_EQ(first->m_Next->m_Value, 7);
    EXPECT_FALSE(first.IsIndirect());
}
