#pragma once
// The document-layer page behind a page handle, the handle's family checked.
#include "pdl/dal/Page.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace Talvorennick {
namespace QVT {

inline PDL::DAL::Page::Ptr PageOf(QVTPage page) { return Cast<Page>(page).m_Page; }

} // namespace QVT
} // namespace Talvorennick
