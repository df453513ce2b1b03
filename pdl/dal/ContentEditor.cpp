/*
 * Edits and draws one content's operator list through the list shared by its holders. A transform
 * changes the operators first, by the content's recorded edit calls, and then brings the matrices
 * cached in the drawing operators into line, so both steps belong together. Rendering hands the
 * list and its resources to the renderer.
 */
#include "pdl/dal/ContentEditor.h"

#include <cmath>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/dal/Content.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;

// The same six numbers in the spaces of `To`.
template <class To, class From>
To Retag(const From& m)
{
    return To(m.a, m.b, m.c, m.d, m.e, m.f);
}

} // namespace

ContentEditor::ContentEditor(const boost::shared_ptr<Core>& core, const boost::shared_ptr<Content>& content)
    : m_Core(core), m_Release(core), m_Content(content)
{
    if (!m_Content)
        PDL_THROW(ERR_WRONG_PARAM);
}

// Members go in reverse order: the content reference is dropped first, then m_Release runs, while
// m_Core still holds the core.
ContentEditor::~ContentEditor() = default;

void ContentEditor::Render(Rendering::Renderer& renderer, const PDL::RectAltUS& area,
                           const CEL::RightAnglesDegs& rotation, Rendering::Renderer::RectAdjustment adjustment,
                           const Rendering::Renderer::Options& options, Rendering::Renderer::Monitor* monitor,
                           CEL::ProgressMonitor* progress) const
{
    renderer.Render(m_Core, area, rotation, adjustment, m_Content->OperatorList, m_Content->GetResources(), options,
                    monitor, progress);
}

void ContentEditor::Transform(const PDL::MatrixUS2US& matrix)
{
    // A value that is not finite could not be written into the content.
    const double det = matrix.a * matrix.d - matrix.b * matrix.c;
    // Finite e and f need their own test, but a to d don't: an infinite or NaN factor leaves det
    // infinite or NaN, even against a zero. For example, 1, 2, 2, 4 gives 4 - 4 = 0 and is
    // refused.
    if (det == 0 || !std::isfinite(det) || !std::isfinite(matrix.e) || !std::isfinite(matrix.f))
        PDL_THROW(ERR_WRONG_PARAM, matrix.a, matrix.b, matrix.c, matrix.d);
    ADP::Content::Operators& list = m_Content->OperatorList;
    if (matrix == PDL::MatrixUS2US() || list.empty())
        return;

    ADP::Content::Operators::iterator first = list.begin();
    // Erased operators stay in the list as Null, so a leading cm may stand behind some.
    while (first != list.end() && (*first)->Type == OperatorType::Null)
        ++first;
    const PDL::MatrixC2C step = Retag<PDL::MatrixC2C>(matrix);
    if (first != list.end() && (*first)->Type == OperatorType::cm) {
        // Must precede the change in place, as it records the old matrix for undo.
        m_Content->BackupOperator(first, Content::ContentOperation::Replace);
        ADP::Content::Operator_cm& cm = static_cast<ADP::Content::Operator_cm&>(**first);
        // The step is the right factor, so it applies last: scaling by 2, then a shift of 10,
        // takes x = 3 to 16.
        cm.Matrix = cm.Matrix * step;
    } else {
        m_Content->InsertOperator(list.begin(), new ADP::Content::Operator_cm(step));
    }

    // The matrices the drawing operators keep: the same step after them.
    for (Operator* op : list) {
        auto* drawing = dynamic_cast<ADP::Content::DrawingOperator*>(op);
        if (!drawing)
            continue;
        drawing->CTM.Compose();
        const PDL::MatrixC2US whole = Retag<PDL::MatrixC2US>(drawing->CTM) * matrix;
        drawing->CTM = PDL::DecomposedMatrixC2US(whole.a, whole.b, whole.c, whole.d, whole.e, whole.f);
        drawing->CTM.Decompose();
        if (auto* text = dynamic_cast<ADP::Content::TextDrawingOperator*>(op))
            text->TMCTMValid = false;
    }
}

void ContentEditor::Redact(const PDL::RectAltUS& rect)
{
    // Negated comparisons also refuse NaN coordinates.
    if (!(rect.x1 < rect.x2) || !(rect.y1 < rect.y2))
        PDL_THROW(ERR_WRONG_PARAM);
    PDL_THROW(ERR_NOT_IMPLEMENTED);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
