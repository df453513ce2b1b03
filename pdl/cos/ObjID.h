#pragma once
// Identity of an indirect object: object number and generation.
#include <cstddef>
#include <cstdint>

namespace Talvorennick {
namespace PDL {
namespace COS {

typedef std::uint64_t ObjNo;

struct ObjID {
    ObjNo objNo;
    std::uint16_t genNo;

    ObjID() : objNo(0), genNo(0) {}
    ObjID(ObjNo number, std::uint16_t generation) : objNo(number), genNo(generation) {}

    // A live object's number lies in 1..9,999,999,999 and its generation is not 65535.
    bool IsValid() const { return objNo >= 1 && objNo <= 9999999999ULL && genNo != 65535; }

    // Hash for unordered containers: the object number.
    struct Hasher {
        std::size_t operator()(const ObjID& id) const { return static_cast<std::size_t>(id.objNo); }
    };
};

inline bool operator==(const ObjID& a, const ObjID& b) { return a.objNo == b.objNo && a.genNo == b.genNo; }
inline bool operator!=(const ObjID& a, const ObjID& b) { return !(a == b); }
// Orders by object number, then generation.
inline bool operator<(const ObjID& a, const ObjID& b)
{
    return a.objNo < b.objNo || (a.objNo == b.objNo && a.genNo < b.genNo);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
