// Paragraphs over a content: its text tokens in reading order (rows from
// the top of the page down, left to right within a row), offered to the
// newest paragraphs, with dropped capitals split off and short paragraphs
// dropped as the parameters ask.
#include "pdl/dal/content/ContentEditor.h"

#include "pdl/dal/content/Paragraph.h"
#include "pdl/dal/content/TextToken.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Nothing but spaces and tabs.
bool IsBlank(const std::wstring& text)
{
    return text.find_first_not_of(L" \t") == std::wstring::npos;
}

} // namespace

std::vector<Paragraph::Ptr> ContentEditor::GetParagraphs(const RecognizingParams& params) const
{
    std::vector<Paragraph::Ptr> result;
    const std::vector<TextTokenPtr> tokens = GetTextTokens();
    if (tokens.empty() || !params.RecognizeParagraphs)
        return result;

    // Insertion from the back, cheap for text already in reading order.
    std::vector<TextTokenPtr> ordered;
    for (const TextTokenPtr& token : tokens) {
        if (IsBlank(token->GetText()))
            continue;
        const PDL::MatrixOC2US t = token->GetTransMtxF();
        std::size_t place = 0;
        for (std::size_t i = ordered.size(); i > 0; --i) {
            const TextTokenPtr& s = ordered[i - 1];
            const PDL::MatrixOC2US m = s->GetTransMtxF();
            const bool before = Paragraph::SameRow(token, s, params) ? t.e > m.e : m.f > t.f;
            if (before) {
                place = i;
                break;
            }
        }
        ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(place), token);
    }

    for (const TextTokenPtr& token : ordered) {
        bool taken = false;
        std::uint32_t offered = 0;
        for (std::size_t i = result.size(); i > 0 && offered < params.LookBackParagraphs; --i, ++offered) {
            if (result[i - 1]->AddTextTokenToEnd(token, params)) {
                taken = true;
                break;
            }
        }
        if (!taken)
            result.push_back(Paragraph::Ptr(new Paragraph(m_Core, m_Content, token)));
    }

    if (params.DetectDroppedCapital && !params.KeepDroppedCapital) {
        for (std::size_t i = 0; i < result.size(); ++i) {
            if (!result[i]->HasDroppedCapital(params))
                continue;
            Paragraph::Row row;
            result[i]->GetRow(0, row);
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(i),
                          Paragraph::Ptr(new Paragraph(m_Core, m_Content, row.front())));
            // The new paragraph is not looked at again.
            ++i;
        }
    }

    if (params.MinRowsPerParagraph >= 2) {
        std::vector<Paragraph::Ptr> kept;
        for (const Paragraph::Ptr& paragraph : result)
            if (paragraph->GetNumberOfRows() >= params.MinRowsPerParagraph)
                kept.push_back(paragraph);
        result.swap(kept);
    }
    return result;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
