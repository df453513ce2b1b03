#pragma once
// A run of TJ operators joined only by Tc, Tw, TL, Td and T*, as one text
// object of numbered lines and characters.
#include "pdl/dal/TextObject.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class TextBlock : public TextObject {
public:
    typedef boost::shared_ptr<TextBlock> Ptr;

protected:
    TextBlock(Core::Ptr core, Content::Ptr content, const OpIt& it)
        : TextObject(Type::TextBlock, std::move(core), std::move(content), it)
    {
    }
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
