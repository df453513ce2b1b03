#pragma once
// Brackets around nested runs of the renderer.
//
// Context: the content of a form XObject, a soft mask's group, a Type 3
// glyph procedure or a tiling pattern's cell runs on a copy of the current
// graphics state with a fresh text and path state; nothing it does
// (unbalanced q or Q, open text or path objects, state operators) outlives
// it. Contexts nest up to Renderer::kMaxNesting deep; one more is refused
// with "PDL::ERR_PDF_STRUCTURE" (the depth) before anything changes, which
// also ends content that draws itself.
//
// ActiveEntry: an object marked as running while its content runs.
//
// TargetGuard: the target fields a run switches to draw into an offscreen
// buffer (colour space, alpha, stride, rows, knockout group) come back on
// every exit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <agg_trans_affine.h>

#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

class Context {
public:
    explicit Context(Renderer& renderer);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

private:
    Renderer& m_Renderer;
    agg::trans_affine m_BaseMatrix;
    agg::trans_affine m_TextMatrix;
    agg::trans_affine m_TextLineMatrix;
    bool m_InTextObject;
    bool m_PathOpen;
    bool m_ClipPending;
    std::size_t m_SavedFloor;
    std::size_t m_IgnoredSaves;
};

// Marks an object (a form, a Type 3 font) as running for the life of the
// scope, so that none enters itself.
class ActiveEntry {
public:
    ActiveEntry(std::vector<const void*>& active, const void* entry) : m_Active(active) { m_Active.push_back(entry); }
    ~ActiveEntry() { m_Active.pop_back(); }
    ActiveEntry(const ActiveEntry&) = delete;
    ActiveEntry& operator=(const ActiveEntry&) = delete;

private:
    std::vector<const void*>& m_Active;
};

class TargetGuard {
public:
    // Remembers the target fields as they are.
    explicit TargetGuard(Renderer& renderer);
    // Puts the remembered fields back.
    ~TargetGuard();
    TargetGuard(const TargetGuard&) = delete;
    TargetGuard& operator=(const TargetGuard&) = delete;

    // Draws from now on into `buffer`, of the target's width and height, with
    // rows `stride` bytes apart (row 0 the bottom row), in the format of
    // `colorSpace` and `alpha`, no knockout group's. A stride shorter than a
    // row: "PDL::ERR_WRONG_PARAM"; a colour space outside 1 to 6:
    // "PDL::ERR_INCONSISTENCY".
    void Switch(std::uint8_t* buffer, std::int32_t stride, ColorSpace colorSpace, bool alpha);
    // Draws from now on into `rows`, which hold only `region` (x0, y0, x1, y1
    // in device pixels, half-open) of the target, row y0 first and rows
    // packed; nothing is drawn outside the region.
    void SwitchRegion(std::uint8_t* rows, const std::int32_t region[4], ColorSpace colorSpace, bool alpha);

private:
    Renderer& m_Renderer;
    std::int32_t m_Region[4];
    std::uint8_t* m_Rows = nullptr;
    int m_RowStride = 0;
    std::uint8_t* m_Buffer;
    std::int32_t m_Stride;
    ColorSpace m_ColorSpace;
    bool m_Alpha;
    const Renderer::Layer* m_Knockout;
    bool m_Switched = false;
};

// Calls the monitor's EnteringXObjectForm now and ExitingXObjectForm on
// every way out.
class FormMonitorScope {
public:
    FormMonitorScope(Renderer::Monitor* monitor, const std::string& name) : m_Monitor(monitor), m_Name(name)
    {
        if (m_Monitor)
            m_Monitor->EnteringXObjectForm(m_Name);
    }
    ~FormMonitorScope()
    {
        if (m_Monitor)
            m_Monitor->ExitingXObjectForm(m_Name);
    }
    FormMonitorScope(const FormMonitorScope&) = delete;
    FormMonitorScope& operator=(const FormMonitorScope&) = delete;

private:
    Renderer::Monitor* m_Monitor;
    const std::string& m_Name;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
