#pragma once
// Names of the standard stream filters as they appear after /Filter, and the
// short forms that inline images use. The name tests are in CharClasses.h.

namespace Talvorennick {
namespace PDL {
namespace COS {

const char* const FILTER_NAME_ASCII_HEX = "ASCIIHexDecode";
const char* const FILTER_NAME_ASCII_HEX_SHORT = "AHx";
const char* const FILTER_NAME_ASCII_85 = "ASCII85Decode";
const char* const FILTER_NAME_ASCII_85_SHORT = "A85";
const char* const FILTER_NAME_LZW = "LZWDecode";
const char* const FILTER_NAME_LZW_SHORT = "LZW";
const char* const FILTER_NAME_FLATE = "FlateDecode";
const char* const FILTER_NAME_FLATE_SHORT = "Fl";
const char* const FILTER_NAME_RUN_LENGTH = "RunLengthDecode";
const char* const FILTER_NAME_RUN_LENGTH_SHORT = "RL";
const char* const FILTER_NAME_CCITT_FAX = "CCITTFaxDecode";
const char* const FILTER_NAME_CCITT_FAX_SHORT = "CCF";
const char* const FILTER_NAME_JBIG2 = "JBIG2Decode";
const char* const FILTER_NAME_DCT = "DCTDecode";
const char* const FILTER_NAME_DCT_SHORT = "DCT";
const char* const FILTER_NAME_JPX = "JPXDecode";
const char* const FILTER_NAME_CRYPT = "Crypt";

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
