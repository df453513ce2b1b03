#pragma once
// What the drawing of images and of stencil masks shares: the image matrix,
// the limits a grid is held to, the padding of short data, the outline on
// the device. Included only by the renderer's files.
#include <cstddef>
#include <cstdint>
#include <string>

#include <agg_trans_affine.h>

#include "pdl/dal/rendering/ImageSpans.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// Samples along a side of a grid at most: positions beyond could not be
// interpolated in 24.8 fixed point.
const std::uint32_t kMaxImageSide = AGG::image_interpolator::kMaxPosition;
// Bytes of zeros a grid's data is padded with at most.
const std::uint64_t kMaxImagePadding = std::uint64_t(16) << 20;
// Lines per band of converted pixels, and the bytes a band holds at most.
const unsigned kBandLines = 3000;
const std::uint64_t kMaxBandBytes = std::uint64_t(256) << 20;

// M = F x S x CTM: the grid of width x height samples, first row at the
// top, on the unit square of user space.
agg::trans_affine ImageMatrix(std::uint32_t width, std::uint32_t height, const agg::trans_affine& ctm);
// The placement of an image's unit square under `ctm`: an image upright or
// turned by a right angle covers whole device pixels, its edges moved
// outwards onto the pixel grid (as other readers draw images), so that it
// neither lets the background show through at its edges nor blends with
// it; any other placement is `ctm` itself.
agg::trans_affine GridFitted(const agg::trans_affine& ctm);
// False when the matrix has no finite inverse (nothing to draw).
bool InvertImageMatrix(const agg::trans_affine& matrix, agg::trans_affine& inverse);
// Samples one device pixel spans along the grid's x and y.
void SampleScales(const agg::trans_affine& inverse, double& rx, double& ry);
// The bytes a grid's rows need; false, with a warning, when nothing is to
// be drawn: a side of 0 ("PDL::ERR_PDF_RESOURCE_DAMAGED"), a side beyond
// kMaxImageSide or a depth beyond 16 ("PDL::ERR_NOT_ENOUGH_RESOURCES").
bool CheckImageGrid(std::uint32_t width, std::uint32_t height, unsigned components, unsigned bits,
                    std::uint64_t& needed);
// Whether data of `available` bytes may be padded to `needed`; false with
// the warning "PDL::ERR_SMALL_BUFFER" (the bytes there are and needed)
// when more than kMaxImagePadding would be missing.
bool PaddingAllowed(std::size_t available, std::uint64_t needed);
// `data`, or `data` padded with zeros into `padded` (with a warning) when
// short; null when it may not be padded.
const std::string* GridData(const std::string& data, std::uint64_t needed, std::string& padded);
// The device outline of the grid through `matrix` into `rasterizer`,
// clipped to `area` (xmin, ymin, xmax, ymax).
void AddImageOutline(Rasterizer& rasterizer, const double* area, std::uint32_t width, std::uint32_t height,
                     const agg::trans_affine& matrix);
// A constant alpha on 0 to 1 as a byte, halves rounded up.
std::uint8_t ToAlphaByte(double alpha);

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
