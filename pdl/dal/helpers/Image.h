#pragma once
// The document image now lives in pdl/dal/Image.h.
#include "pdl/dal/Image.h"
