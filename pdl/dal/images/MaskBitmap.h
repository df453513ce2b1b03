#pragma once
// The opacity plane of an image XObject's mask at a requested depth: from its
// soft mask ("SMask"), its explicit mask image ("Mask" as a stream) or its
// colour key ("Mask" as an array), in that order of preference: a soft mask
// overrides the /Mask beside it, as the PDF standard says. Samples are
// packed, one component, rows of the minimum stride; the largest value
// where the image shows, 0 where it is masked out.
#include <cstdint>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
class MemoryObject;
namespace ADP {
class Stream_XObject_Image;
} // namespace ADP

namespace DAL {

// The plane at `depth` (1, 2, 4, 8 or 16), scaled to the image's size when
// `rescale` is set. `data` points to the first byte of `samples` when the
// plane was built here; a soft mask already at the depth, identity decode
// and size is handed out in place (the samples left as they were): `data`
// then points into the soft mask's stream data, which the caller keeps
// pinned while reading.
//
// Errors, in order: an empty image, a depth not listed (data: the depth):
// "PDL::ERR_WRONG_PARAM"; an image mask, or an image without any mask:
// "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; a soft mask without colour space,
// or not DeviceGray (data: its family): "PDL::ERR_PDF_RESOURCE_DAMAGED"; a
// plane whose rows (stride x height, 64-bit) need more bytes than its
// stream holds: "PDL::ERR_SMALL_BUFFER" with the bytes there are. Then the
// errors of the colour-key, conversion and scaling helpers: conversion
// makes only 8 or 16 bits and scaling handles only 8. On failure the outputs
// may hold partial values.
void GenerateMaskBitmap(ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image> image, std::uint8_t depth,
                        bool rescale, std::uint32_t& width, std::uint8_t& bits, std::int32_t& stride,
                        std::uint32_t& height, PDL::MemoryObject& samples, const std::uint8_t*& data);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
