#pragma once
// Anti-Grain Geometry's colour headers define sRGB look-up tables as static
// members of a class template (agg_gamma_lut.h) and use them in inline
// conversions of its 16-bit and float colours, so that every source that
// includes them builds the tables when the library is loaded: a thousand
// calls of pow and a page of the library's constants, for conversions the
// renderer never makes. The build puts this header before every renderer
// source's first line (CMakeLists.txt): declared as explicit
// specialisations that nothing defines, the tables are never made, and a
// conversion that came to use one would fail to link instead.
#include <agg_gamma_lut.h>

namespace agg {
template <> sRGB_lut<float> sRGB_conv_base<float>::lut;
template <> sRGB_lut<int16u> sRGB_conv_base<int16u>::lut;
template <> sRGB_lut<int8u> sRGB_conv_base<int8u>::lut;
} // namespace agg
