#pragma once
// The kinds of object the readers look for; a null pointer is none of them.
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

inline bool IsNumber(const ConstObjectPtr& object) { return object && object->type == Object::Numeric; }

inline bool IsName(const ConstObjectPtr& object, const char* text)
{
    return object && object->type == Object::Name && object->text == text;
}

inline bool IsKeyword(const ConstObjectPtr& object, const char* text)
{
    return object && object->type == Object::Keyword && object->text == text;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
