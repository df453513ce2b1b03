#pragma once
// For the page's operations: a page object without page dictionary fails
// with "PDL::ERR_OBJECT_NOT_FOUND", the entry naming the operation.
#include "pdl/ErrorCodes.h"

#define PDL_PAGE_CHECK()                                                         \
    do {                                                                         \
        if (m_PageADP.IsEmpty())                                                 \
            PDL_THROW(::Talvorennick::PDL::ERR_OBJECT_NOT_FOUND);                \
    } while (0)
