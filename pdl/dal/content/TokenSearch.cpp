// The graphics-state searches of the token family over a content's operator
// list: which operator set a parameter in effect at a position, whether a
// change of parameters at a position would change how anything in a range
// is drawn, and the previous operator of a type at the same save level.
//
// What each operator changes, ends and uses is data (one row per operator
// type), and so is what each entry of a graphics state parameter dictionary
// sets.
#include "pdl/dal/content/Token.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/content/ContentIndex.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;
typedef std::uint64_t Bits;
typedef Token::GSParameter P;

constexpr Bits B(P p) { return static_cast<Bits>(p); }

constexpr Bits StrokeBits = B(P::StrokeColorSpace) | B(P::StrokeColor);
constexpr Bits FillBits = B(P::FillColorSpace) | B(P::FillColor);
constexpr Bits LineBits = B(P::LineWidth) | B(P::LineCap) | B(P::LineJoin) | B(P::MiterLimit) | B(P::DashPattern);
constexpr Bits TextMatrixBits = B(P::TextLineMatrix) | B(P::TextMatrix);
// Every bit of the table: 0x2 and 0x8 to 0x2000000000.
constexpr Bits AllParameters = (B(P::Smoothness) << 1) - 1 - 0x1 - 0x4;

struct SearchRow {
    // Reported by the backward search.
    Bits Changes = 0;
    // Set outright, so what follows no longer depends on an earlier value.
    Bits Ends = 0;
    // Drawn with.
    Bits Uses = 0;
};

void SearchSet(std::array<SearchRow, 256>& rows, OperatorType type, Bits changes, Bits ends, Bits uses)
{
    rows[static_cast<std::size_t>(type)] = SearchRow{changes, ends, uses};
}

const std::array<SearchRow, 256>& Rows()
{
    static const std::array<SearchRow, 256> rows = [] {
        std::array<SearchRow, 256> r{};
        SearchSet(r, OperatorType::cm, B(P::CTM), 0, 0);
        SearchSet(r, OperatorType::w, B(P::LineWidth), B(P::LineWidth), 0);
        SearchSet(r, OperatorType::J, B(P::LineCap), B(P::LineCap), 0);
        SearchSet(r, OperatorType::j, B(P::LineJoin), B(P::LineJoin), 0);
        SearchSet(r, OperatorType::M, B(P::MiterLimit), B(P::MiterLimit), 0);
        SearchSet(r, OperatorType::d, B(P::DashPattern), B(P::DashPattern), 0);
        SearchSet(r, OperatorType::ri, B(P::RenderingIntent), B(P::RenderingIntent), 0);
        SearchSet(r, OperatorType::i, B(P::Flatness), B(P::Flatness), 0);
        for (OperatorType t : {OperatorType::CS, OperatorType::G, OperatorType::RG, OperatorType::K})
            SearchSet(r, t, StrokeBits, StrokeBits, 0);
        for (OperatorType t : {OperatorType::SC, OperatorType::SCN})
            SearchSet(r, t, B(P::StrokeColor), B(P::StrokeColor), 0);
        for (OperatorType t : {OperatorType::cs, OperatorType::g, OperatorType::rg, OperatorType::k})
            SearchSet(r, t, FillBits, FillBits, 0);
        for (OperatorType t : {OperatorType::sc, OperatorType::scn})
            SearchSet(r, t, B(P::FillColor), B(P::FillColor), 0);
        SearchSet(r, OperatorType::BT, TextMatrixBits, TextMatrixBits, 0);
        SearchSet(r, OperatorType::Tm, TextMatrixBits, TextMatrixBits, 0);
        SearchSet(r, OperatorType::Td, TextMatrixBits, 0, 0);
        SearchSet(r, OperatorType::T_star, TextMatrixBits, 0, 0);
        SearchSet(r, OperatorType::Tc, B(P::CharSpacing), B(P::CharSpacing), 0);
        SearchSet(r, OperatorType::Tw, B(P::WordSpacing), B(P::WordSpacing), 0);
        SearchSet(r, OperatorType::Tz, B(P::HorizontalScaling), B(P::HorizontalScaling), 0);
        SearchSet(r, OperatorType::TL, B(P::Leading), B(P::Leading), 0);
        SearchSet(r, OperatorType::Tf, B(P::Font), B(P::Font), 0);
        SearchSet(r, OperatorType::Tr, B(P::TextRenderingMode), B(P::TextRenderingMode), 0);
        SearchSet(r, OperatorType::Ts, B(P::TextRise), B(P::TextRise), 0);
        SearchSet(r, OperatorType::TJ, B(P::TextMatrix), 0,
            B(P::CTM) | StrokeBits | FillBits | LineBits | TextMatrixBits | B(P::CharSpacing) | B(P::WordSpacing) |
                B(P::HorizontalScaling) | B(P::Font) | B(P::TextRenderingMode) | B(P::TextRise));
        for (OperatorType t : {OperatorType::S, OperatorType::s})
            SearchSet(r, t, 0, 0, B(P::CTM) | StrokeBits | LineBits);
        for (OperatorType t : {OperatorType::f, OperatorType::f_star})
            SearchSet(r, t, 0, 0, B(P::CTM) | FillBits | LineBits);
        for (OperatorType t : {OperatorType::B, OperatorType::B_star, OperatorType::b, OperatorType::b_star})
            SearchSet(r, t, 0, 0, B(P::CTM) | StrokeBits | FillBits | LineBits);
        for (OperatorType t : {OperatorType::n, OperatorType::sh, OperatorType::BI_ID_EI, OperatorType::Do})
            SearchSet(r, t, 0, 0, B(P::CTM));
        return r;
    }();
    return rows;
}

const SearchRow& RowOfType(std::int32_t code)
{
    static const SearchRow none;
    return code >= 0 && code < 256 ? Rows()[static_cast<std::size_t>(code)] : none;
}

const SearchRow& RowOf(const Operator& op) { return RowOfType(static_cast<std::int32_t>(op.Type)); }

// The parameters a graphics state parameter dictionary sets: one bit per
// entry present, whatever its value.
Bits EntriesOf(const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter>& handle)
{
    if (handle.IsEmpty())
        return 0;
    const ADP::Memory::AutoLockPtr pin(handle);
    const ADP::Dictionary_GraphicsStateParameter& d = *handle.operator->();
    Bits bits = 0;
    const auto add = [&bits](bool present, P p) {
        if (present)
            bits |= B(p);
    };
    add(!d.LW.IsEmpty(), P::LineWidth);
    add(!d.LC.IsEmpty(), P::LineCap);
    add(!d.LJ.IsEmpty(), P::LineJoin);
    add(!d.ML.IsEmpty(), P::MiterLimit);
    add(!d.D.IsEmpty(), P::DashPattern);
    add(!d.RI.IsEmpty(), P::RenderingIntent);
    add(!d.SA.IsEmpty(), P::StrokeAdjustment);
    add(!d.BM.empty(), P::BlendMode);
    add(!d.SMask.IsEmpty() || !d.SMaskName.IsEmpty(), P::SoftMask);
    add(!d.CA.IsEmpty(), P::StrokeAlpha);
    add(!d.ca.IsEmpty(), P::FillAlpha);
    add(!d.AIS.IsEmpty(), P::AlphaSource);
    add(!d.Font.IsEmpty(), P::Font);
    add(!d.TK.IsEmpty(), P::TextKnockout);
    add(!d.OP.IsEmpty(), P::StrokeOverprint);
    add(!d.op.IsEmpty(), P::FillOverprint);
    add(!d.OPM.IsEmpty(), P::OverprintMode);
    add(!d.BG.IsEmpty() || !d.BG2.IsEmpty() || !d.BG2Name.IsEmpty(), P::BlackGeneration);
    add(!d.UCR.IsEmpty() || !d.UCR2.IsEmpty() || !d.UCR2Name.IsEmpty(), P::UndercolorRemoval);
    add(!d.TR.IsEmpty() || !d.TRArray.IsEmpty() || !d.TRName.IsEmpty() || !d.TR2.IsEmpty() ||
            !d.TR2Array.IsEmpty() || !d.TR2Name.IsEmpty(),
        P::Transfer);
    add(!d.HT.IsEmpty() || !d.HTName.IsEmpty(), P::Halftone);
    add(!d.FL.IsEmpty(), P::Flatness);
    add(!d.SM.IsEmpty(), P::Smoothness);
    return bits;
}

const std::string& GSName(const Operator& op) { return static_cast<const ADP::Content::Operator_gs&>(op).ExtGStateName; }

// The dictionary a gs names, for the backward searches: empty, with a
// warning, when the page's resources lack it or cannot give it (such a gs
// sets nothing); other errors of the look-up pass through.
ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> LookUpGS(const Content& content,
                                                                         const Operator& op)
{
    return FindGSOfOperator(content.GetResources(), GSName(op));
}

bool IsSingleParameter(Bits bits) { return bits != 0 && (bits & (bits - 1)) == 0 && (bits & AllParameters) != 0; }

const Operator& At(const Token::OpConstIt& it)
{
    if (!*it)
        PDL_THROW(ERR_INCONSISTENCY);
    return **it;
}

// A gs whose dictionary cannot be looked up.
constexpr Bits LookupFails = Bits(1) << 63;

// The parameters whose answers are made together, in one pass, when one of
// them is first asked for: a path's colours and line state are read as a
// whole (a new path's defaults, a colour change, with the black generation
// and undercolor removal that convert a colour), and so is the text state
// at a TJ.
Bits GroupOf(Bits bit)
{
    constexpr Bits Path = StrokeBits | FillBits | LineBits | B(P::BlackGeneration) | B(P::UndercolorRemoval);
    constexpr Bits Text = B(P::CharSpacing) | B(P::WordSpacing) | B(P::HorizontalScaling) | B(P::Leading) |
                          B(P::Font) | B(P::TextRenderingMode) | B(P::TextRise);
    if (bit & Path)
        return Path;
    if (bit & Text)
        return Text;
    return bit;
}

// The answers of GetParamChangingOp at every position, for the parameter
// and the others of its group not answered yet, in one pass: the state in
// effect after each operator, kept at each q and taken back at its Q, noted
// where it changes. A gs whose look-up fails makes the answer Walk until
// something sets the parameter again: the walk back reaches that gs and
// fails there.
const std::vector<ContentIndex::Stretch>& ParamAnswers(ContentIndex& index, const Content& content, Bits bit)
{
    std::vector<ContentIndex::Stretch>& answers = index.Params[static_cast<std::size_t>(__builtin_ctzll(bit))];
    if (!answers.empty() || index.Nodes.empty())
        return answers;
    const std::size_t n = index.Nodes.size();
    if (index.GSEntries.empty()) {
        // One look-up per name: the resources stay as they are while the
        // index lives.
        std::map<std::string, Bits> byName;
        std::vector<Bits> entriesAt = ContentIndex::NewPart<Bits>(n);
        for (std::size_t k = 0; k < n; ++k) {
            if (index.Types[k] != static_cast<std::int32_t>(OperatorType::gs))
                continue;
            const Operator& op = **index.Nodes[k];
            auto known = byName.find(GSName(op));
            if (known == byName.end()) {
                Bits entries;
                try {
                    entries = EntriesOf(LookUpGS(content, op));
                } catch (...) {
                    entries = LookupFails;
                }
                known = byName.emplace(GSName(op), entries).first;
            }
            entriesAt[k] = known->second;
        }
        index.GSEntries.swap(entriesAt);
    }
    std::vector<std::size_t> slots;
    Bits wanted = 0;
    for (Bits left = GroupOf(bit); left != 0; left &= left - 1) {
        const std::size_t slot = static_cast<std::size_t>(__builtin_ctzll(left));
        if (index.Params[slot].empty()) {
            slots.push_back(slot);
            wanted |= Bits(1) << slot;
        }
    }
    const std::size_t m = slots.size();
    // Filled aside, so that a failure leaves nothing half made.
    std::vector<std::vector<ContentIndex::Stretch> > built(m);
    // The states saved by the open q operators, m values each.
    std::vector<std::uint32_t> saved;
    std::vector<std::uint32_t> state(m, ContentIndex::None);
    const std::array<SearchRow, 256>& rows = Rows();
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t type = index.Types[k];
        bool touched = k == 0;
        if (type == static_cast<std::int32_t>(OperatorType::Q)) {
            // A Q without its q: the walk back finds nothing before it.
            if (saved.empty()) {
                std::fill(state.begin(), state.end(), ContentIndex::None);
            } else {
                std::copy(saved.end() - static_cast<std::ptrdiff_t>(m), saved.end(), state.begin());
                saved.resize(saved.size() - m);
            }
            touched = true;
        } else if (type == static_cast<std::int32_t>(OperatorType::q)) {
            saved.insert(saved.end(), state.begin(), state.end());
        } else if (type == static_cast<std::int32_t>(OperatorType::gs)) {
            const Bits entries = index.GSEntries[k];
            for (std::size_t j = 0; j < m; ++j) {
                if (entries & LookupFails)
                    state[j] = ContentIndex::Walk;
                else if (entries & (Bits(1) << slots[j]))
                    state[j] = static_cast<std::uint32_t>(k);
            }
            touched = true;
        } else if (type >= 0 && type < 256) {
            const Bits changes = rows[static_cast<std::size_t>(type)].Changes & wanted;
            for (std::size_t j = 0; changes != 0 && j < m; ++j)
                if (changes & (Bits(1) << slots[j]))
                    state[j] = static_cast<std::uint32_t>(k);
            touched = touched || changes != 0;
        }
        if (!touched)
            continue;
        for (std::size_t j = 0; j < m; ++j)
            if (built[j].empty() || built[j].back().Answer != state[j])
                built[j].push_back(ContentIndex::Stretch{static_cast<std::uint32_t>(k), state[j]});
    }
    for (std::size_t j = 0; j < m; ++j)
        index.Params[slots[j]].swap(built[j]);
    return answers;
}

// The answers of FindLastOpSameContext for gs at every position, in one
// pass: the last gs of the save level in effect after each element, kept at
// each q and taken back at its Q.
const std::vector<std::uint32_t>& LastGSAnswers(ContentIndex& index)
{
    std::vector<std::uint32_t>& answers = index.LastGS;
    if (!answers.empty() || index.Nodes.empty())
        return answers;
    std::vector<std::uint32_t> built = ContentIndex::NewPart<std::uint32_t>(index.Nodes.size());
    std::vector<std::uint32_t> saved;
    std::uint32_t state = ContentIndex::None;
    for (std::size_t k = 0; k < built.size(); ++k) {
        const std::int32_t type = index.Types[k];
        if (type == static_cast<std::int32_t>(OperatorType::Q)) {
            if (saved.empty()) {
                state = ContentIndex::None;
            } else {
                state = saved.back();
                saved.pop_back();
            }
        } else if (type == static_cast<std::int32_t>(OperatorType::q)) {
            saved.push_back(state);
        } else if (type == static_cast<std::int32_t>(OperatorType::gs)) {
            state = static_cast<std::uint32_t>(k);
        }
        built[k] = state;
    }
    answers.swap(built);
    return answers;
}

} // namespace

ContentIndex* Token::ScopedIndex() const
{
    if (!m_Content->IsReadScopeOpen())
        return nullptr;
    boost::shared_ptr<ContentIndex>& slot = m_Content->IndexSlot();
    if (!slot || !slot->Fits(*m_Content))
        slot.reset(new ContentIndex(*m_Content));
    return slot.get();
}

ContentIndex* Token::FittingIndex() const
{
    if (!m_Content->IsReadScopeOpen())
        return nullptr;
    const boost::shared_ptr<ContentIndex>& slot = m_Content->IndexSlot();
    return slot && slot->Fits(*m_Content) ? slot.get() : nullptr;
}

Token::OpIt Token::GetParamChangingOp(const OpIt& position, const GSParameter parameter) const
{
    const Bits bit = B(parameter);
    if (!IsSingleParameter(bit))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long long>(bit));
    ADP::Content::Operators& list = m_Content->OperatorList;
    if (list.empty())
        return list.end();
    if (ContentIndex* index = ScopedIndex()) {
        std::uint32_t at = static_cast<std::uint32_t>(index->Nodes.size() - 1);
        if (!index->Nodes.empty() && (position == list.end() || index->Find(position, at))) {
            const std::vector<ContentIndex::Stretch>& stretches = ParamAnswers(*index, *m_Content, bit);
            // The last stretch that begins at or before the position.
            const auto after = std::upper_bound(
                stretches.begin(), stretches.end(), at,
                [](std::uint32_t k, const ContentIndex::Stretch& stretch) { return k < stretch.From; });
            const std::uint32_t found = std::prev(after)->Answer;
            if (found == ContentIndex::None)
                return list.end();
            if (found != ContentIndex::Walk)
                return index->Nodes[found];
        }
    }
    return WalkBackForParam(position, bit);
}

Token::OpIt Token::WalkBackForParam(const OpIt& position, std::uint64_t bit) const
{
    ADP::Content::Operators& list = m_Content->OperatorList;
    if (list.empty())
        return list.end();
    OpIt it = position;
    if (it == list.end())
        --it;
    long long depth = 0;
    for (;;) {
        const Operator& op = At(it);
        if (op.Type == OperatorType::Q) {
            --depth;
        } else if (op.Type == OperatorType::q) {
            if (depth < 0)
                ++depth;
        } else if (depth == 0) {
            if (RowOf(op).Changes & bit)
                return it;
            if (op.Type == OperatorType::gs && (EntriesOf(LookUpGS(*m_Content, op)) & bit))
                return it;
        }
        if (it == list.begin())
            return list.end();
        --it;
    }
}

bool Token::IsGSParmSafeToChange(GSParameter parameters, const OpConstIt& first, const OpConstIt& last) const
{
    CheckLive();
    Bits open = B(parameters);
    if (open == 0 || first == last)
        return true;
    const OpConstIt end = m_Content->OperatorList.end();
    // The sets saved by the q operators that are still open.
    std::vector<Bits> saved;
    bool skipping = false;
    std::size_t skipDepth = 0;
    for (OpConstIt it = first; it != last && it != end; ++it) {
        const Operator& op = At(it);
        if (skipping) {
            // The rest of this level sets the parameters anew: nothing in it
            // can see the change.
            if (op.Type == OperatorType::q) {
                ++skipDepth;
            } else if (op.Type == OperatorType::Q) {
                if (skipDepth > 0) {
                    --skipDepth;
                } else {
                    open = saved.back();
                    saved.pop_back();
                    skipping = false;
                }
            }
            continue;
        }
        if (op.Type == OperatorType::q) {
            saved.push_back(open);
            continue;
        }
        if (op.Type == OperatorType::Q) {
            // The level the walk began in closes and restores the state.
            if (saved.empty())
                return true;
            open = saved.back();
            saved.pop_back();
            continue;
        }
        const SearchRow& row = RowOf(op);
        if (row.Uses & open)
            return false;
        if ((op.Type == OperatorType::Td || op.Type == OperatorType::T_star) && (open & B(P::Leading)))
            open |= B(P::TextLineMatrix);
        if (op.Type == OperatorType::gs) {
            const Content::ResourcesHandle resources = m_Content->GetResources();
            if (resources.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE);
            const ADP::Memory::AutoLockPtr pin(resources);
            const auto& entries = resources->ExtGState().Entries;
            const auto found = entries.find(GSName(op));
            if (found != entries.end() && !found->second.IsEmpty())
                open &= ~EntriesOf(found->second);
        } else {
            open &= ~row.Ends;
        }
        if (open == 0) {
            if (saved.empty())
                return true;
            skipping = true;
            skipDepth = 0;
        }
    }
    return true;
}

bool Token::FindLastOpSameContext(ADP::Content::OperatorType type, OpIt& position) const
{
    CheckLive();
    ADP::Content::Operators& list = m_Content->OperatorList;
    if (position == list.begin())
        return false;
    // The gs searches (the colour functions in effect) answer from the
    // index in a read scope; the position is not the first element here.
    ContentIndex* index = type == OperatorType::gs ? ScopedIndex() : nullptr;
    std::uint32_t at = 0;
    if (index && !index->Nodes.empty() && (position == list.end() || index->Find(position, at))) {
        if (position == list.end())
            at = static_cast<std::uint32_t>(index->Nodes.size());
        const std::uint32_t found = LastGSAnswers(*index)[at - 1];
        if (found == ContentIndex::None)
            return false;
        position = index->Nodes[found];
        return true;
    }
    OpIt it = position;
    long long depth = 0;
    do {
        --it;
        const Operator& op = At(it);
        if (op.Type == OperatorType::Q) {
            --depth;
        } else if (op.Type == OperatorType::q) {
            if (depth < 0)
                ++depth;
        } else if (depth == 0) {
            if (op.Type == type) {
                position = it;
                return true;
            }
            if (op.Type == OperatorType::gs) {
                Bits wanted = 0;
                switch (type) {
                case OperatorType::w: wanted = B(P::LineWidth); break;
                case OperatorType::J: wanted = B(P::LineCap); break;
                case OperatorType::j: wanted = B(P::LineJoin); break;
                case OperatorType::M: wanted = B(P::MiterLimit); break;
                case OperatorType::d: wanted = B(P::DashPattern); break;
                case OperatorType::Tf: wanted = B(P::Font); break;
                default: break;
                }
                if (wanted != 0) {
                    const auto state = LookUpGS(*m_Content, op);
                    bool holds = (EntriesOf(state) & wanted) != 0;
                    if (holds && type == OperatorType::Tf) {
                        // The font entry counts only with both of its items.
                        const ADP::Memory::AutoLockPtr pin(state);
                        const auto& font = state->Font;
                        const ADP::Memory::AutoLockPtr pinFont(font);
                        holds = !font->empty() && !font->front().ObjectA.IsEmpty() && !font->front().ObjectB.IsEmpty();
                    }
                    if (holds) {
                        position = it;
                        return true;
                    }
                }
            }
            if (op.Type == OperatorType::BT && type == OperatorType::Tm)
                return false;
        }
    } while (it != list.begin());
    return false;
}

Token::OpIt Token::ParamBefore(const OpIt& it, GSParameter parameter) const
{
    if (it == ListBegin())
        return ListEnd();
    return GetParamChangingOp(std::prev(it), parameter);
}

bool Token::LiesAtEnclosingLevel(const OpIt& setter, const OpIt& position) const
{
    std::size_t open = 0;
    for (OpIt it = std::next(setter); it != position && it != ListEnd(); ++it) {
        const Operator& op = At(it);
        if (op.Type == OperatorType::q)
            ++open;
        else if (op.Type == OperatorType::Q && open > 0)
            --open;
    }
    return open > 0;
}

bool Token::CanRewrite(const OpIt& setter, GSParameter parameter) const
{
    return setter != ListEnd() && !LiesAtEnclosingLevel(setter, m_TokenOpIt) &&
           IsGSParmSafeToChange(parameter, std::next(setter), m_TokenOpIt);
}

bool Token::NeedsRestore(GSParameter parameter) const
{
    return !IsGSParmSafeToChange(parameter, std::next(GetTokenLastOpIt()), ListEnd());
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
