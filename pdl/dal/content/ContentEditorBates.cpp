// Bates numbers: one text object in a marked-content sequence of its own,
// tagged ContentEditor::BatesNumberTag, drawn after the former content and
// in the graphics state that held before it:
//   q <former content> Q q /PDL::BatesNumber BMC BT <Tf> <Tm> [] TJ ET EMC Q
// Only BMC and EMC count for the nesting of these sequences.
#include "pdl/dal/content/ContentEditor.h"

#include <cmath>
#include <memory>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/fonts/Font.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;
typedef ADP::Content::Operators::iterator OpIt;

const Operator& Checked(const Operator* op)
{
    if (!op)
        PDL_THROW(ERR_INCONSISTENCY);
    return *op;
}

// Follows BMC and EMC; reports a sequence opening (from 0 to 1) and closing
// (from 1 to 0).
class BatesDepth {
public:
    enum Change { None, Opened, Closed };
    Change Follow(const Operator& op)
    {
        if (op.Type == OperatorType::BMC) {
            if (m_Depth > 0) {
                ++m_Depth;
            } else if (static_cast<const ADP::Content::Operator_BMC&>(op).Tag == ContentEditor::BatesNumberTag) {
                m_Depth = 1;
                return Opened;
            }
        } else if (op.Type == OperatorType::EMC && m_Depth > 0) {
            if (--m_Depth == 0)
                return Closed;
        }
        return None;
    }
    bool Inside() const { return m_Depth > 0; }

private:
    std::size_t m_Depth = 0;
};

} // namespace

ContentEditor::TextTokenPtr ContentEditor::GetBatesNumberToken() const
{
    ADP::Content::Operators& list = m_Content->OperatorList;
    BatesDepth depth;
    OpIt last = list.end();
    for (OpIt it = list.begin(); it != list.end(); ++it) {
        const Operator& op = Checked(*it);
        if (op.Type == OperatorType::TJ) {
            if (depth.Inside())
                last = it;
        } else {
            depth.Follow(op);
        }
    }
    if (depth.Inside() || last == list.end())
        return TextTokenPtr();
    return TextTokenPtr(new TextToken(m_Core, m_Content, last));
}

ContentEditor::TextTokenPtr ContentEditor::AddBatesNumberToken(const FontConstPtr font, const double size,
                                                               const PDL::MatrixOC2US& matrix)
{
    CheckNewText(font, size, matrix);
    ADP::Content::Operators& list = m_Content->OperatorList;
    Content::EditGroup group(*m_Content);
    m_Content->InsertOperator(list.begin(), new ADP::Content::Operator_q());
    m_Content->InsertOperator(list.end(), new ADP::Content::Operator_Q());
    m_Content->InsertOperator(list.end(), new ADP::Content::Operator_q());
    m_Content->InsertOperator(list.end(), new ADP::Content::Operator_BMC(BatesNumberTag));
    std::unique_ptr<ADP::Content::Operator_TJ> empty(
        new ADP::Content::Operator_TJ(ADP::Content::Operator_TJ::Item()));
    empty->Items.clear();
    const OpIt anchor = m_Content->InsertOperator(list.end(), empty.release());
    // Last in the list, the text gets BT, its font and ET around it.
    const TextTokenPtr token(new TextToken(m_Core, m_Content, anchor, font, size, matrix));
    m_Content->InsertOperator(list.end(), new ADP::Content::Operator_EMC());
    m_Content->InsertOperator(list.end(), new ADP::Content::Operator_Q());
    group.Commit();
    return token;
}

void ContentEditor::DeleteBatesNumberToken()
{
    m_Content->UnfoldPaths();
    ADP::Content::Operators& list = m_Content->OperatorList;
    BatesDepth depth;
    OpIt opened = list.end();
    OpIt start = list.end();
    OpIt end = list.end();
    for (OpIt it = list.begin(); it != list.end(); ++it) {
        switch (depth.Follow(Checked(*it))) {
        case BatesDepth::Opened:
            opened = it;
            break;
        case BatesDepth::Closed:
            // The last sequence that is closed; one left open is not taken.
            start = opened;
            end = it;
            break;
        case BatesDepth::None:
            break;
        }
    }
    if (start == list.end() || end == list.end())
        return;

    // The q ... Q around the sequence goes with it; Null operators are
    // passed over.
    OpIt before = start;
    OpIt after = end;
    bool widened = false;
    while (before != list.begin()) {
        --before;
        if (Checked(*before).Type != OperatorType::Null) {
            widened = true;
            break;
        }
    }
    if (widened) {
        widened = false;
        for (++after; after != list.end(); ++after) {
            if (Checked(*after).Type != OperatorType::Null) {
                widened = true;
                break;
            }
        }
    }
    if (widened && (*before)->Type == OperatorType::q && (*after)->Type == OperatorType::Q) {
        start = before;
        end = after;
    }
    Content::EditGroup group(*m_Content);
    for (OpIt it = start;; ++it) {
        if ((*it)->Type != OperatorType::Null)
            m_Content->EraseOperator(it);
        if (it == end)
            break;
    }
    group.Commit();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
