#pragma once
// A target dictionary: one step of the path from the current document to the
// one an embedded go-to action opens (up to the parent, or down into an
// embedded file), with the next step in /T.
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;
class Integer;
class TextString;

class Dictionary_Target : public TypedDictionary<Dictionary_Target> {
    PDL_ADP_TYPED(Dictionary_Target)
    // The parent, or a child.
    enum class R : std::uint32_t { P = 0, C = 1 };

    R r = R::P;
    // The embedded file's name in the current document.
    Memory::SwapablePtr<ByteString> N;
    // The page of the file attachment annotation holding the target, by
    // number or by named destination.
    Memory::SwapablePtr<Integer> P;
    Memory::SwapablePtr<ByteString> P_String;
    // That annotation, by its index on the page or by its name.
    Memory::SwapablePtr<Integer> A;
    Memory::SwapablePtr<TextString> A_String;
    Memory::SwapablePtr<Dictionary_Target> T;
};

typedef Memory::SwapablePtr<Dictionary_Target> Dictionary_TargetPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
