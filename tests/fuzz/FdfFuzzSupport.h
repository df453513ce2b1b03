#pragma once
// What the FDF fuzz target does with one input, shared with the test that
// replays the seed corpus: the bytes are opened as an FDF file strictly and
// tolerantly; every object listed is read, and every stream decoded. Any
// input must give objects or CEL::Errors; what is listed must be readable
// ids in ascending order, and a decoded stream must have lost its filters.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/fdf/Forms.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

// "" when every check holds, else what failed.
inline std::string RunFdfFuzzInput(const std::uint8_t* input, size_t size)
{
    const boost::shared_ptr<std::string> data(new std::string(reinterpret_cast<const char*>(input), size));
    const IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
    for (bool strict : {true, false}) {
        try {
            const Forms fdf(stream, strict, nullptr);
            std::vector<ObjID> ids;
            fdf.GetExistingIndirectObjects(ids, 0, 0);
            for (size_t j = 0; j < ids.size(); ++j) {
                if (!ids[j].IsValid() || ids[j].genNo != 0 || (j > 0 && !(ids[j - 1] < ids[j])))
                    return "listed ids not valid and ascending";
                ObjectPtr object;
                try {
                    object = fdf.ReadIndirectObject(ids[j]);
                } catch (const CEL::Errors&) {
                    continue;
                }
                if (!object)
                    return "null object read";
                if (object->type != Object::Stream)
                    continue;
                try {
                    if (fdf.DecodeIndirectObject(*object) &&
                        (object->dictionary.Get("Filter") || object->dictionary.Get("DecodeParms")))
                        return "decoded stream keeps its filters";
                } catch (const CEL::Errors&) {
                }
            }
            // The catalog reads, or stands in as an empty dictionary.
            if (!fdf.ReadIndirectObject(fdf.GetCatalogObjID()))
                return "no catalog";
        } catch (const CEL::Errors&) {
        }
    }
    return "";
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
