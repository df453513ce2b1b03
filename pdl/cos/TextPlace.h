#pragma once
// Where the own text of an object lies: in the file's bytes (container 0) or
// in the decoded data of the object stream `container`, from `begin` up to
// `end`; and the objects its references name.
#include <cstdint>
#include <vector>

#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

struct TextPlace {
    ObjID id;
    ObjNo container = 0;
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::vector<ObjID> names;
};

typedef std::vector<TextPlace> TextPlaces;

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
