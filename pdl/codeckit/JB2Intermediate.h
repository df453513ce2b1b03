#pragma once
// Intermediate generic regions, which jbig2dec does not decode: a generic
// region kept for a refinement region to refine rather than drawn on its
// page, perhaps refined again through intermediate refinement regions before
// an immediate refinement region draws the result. jbig2dec reads such a
// segment with a warning and fails the refinement that refers to it, which
// fails the page.
//
// Each immediate refinement region whose chain of references ends at an
// intermediate generic region is decoded on its own: the chain, from the
// generic region to it, is fed to jbig2dec as immediate regions on a page of
// the region's size, each refinement refining the page (what the segment
// before it left there). The page decoded is coded again, losslessly, as an
// immediate generic region in the place of the refinement region, with its
// position and combination operator; the chain's intermediate segments go.
#include <cstddef>
#include <cstdint>

#include "pdl/codeckit/JB2.h"
#include "pdl/codeckit/JB2Decoder.h"
#include "pdl/codeckit/KitMemory.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

// Rewrites `segments` (the embedded organisation, without the end-of-file
// segment) and `pieces` (a JB2Piece per segment) as above; `decoder` decodes
// each chain and is released after. Inputs without an intermediate generic
// region are left alone. An immediate refinement region whose chain does not
// decode, or is not consistent (regions of different sizes, a reference that
// is not an earlier segment), is left out: the rest of its page is drawn.
// 0, JB2_ERROR_MEMORY, or JB2_ERROR_TOO_LARGE (a chain passed its budget).
JB2_Error ResolveIntermediateRegions(KitAllocator& allocator, JB2Decoder& decoder, KitBuffer& segments,
                                     KitBuffer& pieces);

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
