// The text state of a text object: the operator in effect for each text
// parameter at any operator and its value, and the changes of font, size,
// scaling, rise and rendering mode for the object alone.
#include "pdl/dal/content/TextObject.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/content/ContentIndex.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;
typedef Token::GSParameter P;

// The operand of the operator at `it`, which must be of `type`; `fallback`
// at the end of the list.
template <class Op, class V>
V ValueAt(const Token::OpIt& it, const Token::OpIt& end, OperatorType type, V fallback, V Op::*member)
{
    if (it == end)
        return fallback;
    if (!*it || (*it)->Type != type)
        PDL_THROW(ERR_INCONSISTENCY);
    return static_cast<const Op&>(**it).*member;
}

// Whether the resources hold a font under the name.
bool HoldsFont(const Content::ResourcesHandle& resources, const std::string& name)
{
    const ADP::Memory::AutoLockPtr pin(resources);
    const auto& fonts = resources->Font().Entries;
    const auto found = fonts.find(name);
    return found != fonts.end() && !found->second.IsEmpty();
}

} // namespace

TextObject::TextObject(const Type type, Core::Ptr core, Content::Ptr content, const OpIt& it, ErrorCode notTJ)
    : PathToken(type, std::move(core), std::move(content), it)
{
    if (!(*m_TokenOpIt)->IsTextShowingOperator())
        PDL_THROW(notTJ, static_cast<std::int32_t>((*m_TokenOpIt)->Type));
}

TextObject::~TextObject() = default;

ADP::Content::Operator_TJ& TextObject::TJAt(const OpIt& it)
{
    if (!*it)
        PDL_THROW(ERR_INCONSISTENCY);
    if ((*it)->Type != OperatorType::TJ)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>((*it)->Type));
    return static_cast<ADP::Content::Operator_TJ&>(**it);
}

FontKit::BasicFont::Ptr TextObject::FontModel(const ADP::Dictionary_FontPtr& font) const
{
    const FontKit::BasicFont::Ptr model = m_Core->Fonts.CacheFont(font);
    if (!model)
        PDL_THROW(ERR_INCONSISTENCY);
    m_Content->HoldFontModel(model);
    return model;
}

TextWalk TextObject::StartWalk(const OpIt& at, bool extent) const
{
    TextWalk walk(*m_Core, Resources(), extent);
    walk.Tc = GetTc(at);
    walk.Tw = GetTw(at);
    walk.Th = GetTh(at);
    walk.TL = GetTl(at);
    walk.Rise = GetTrise(at);
    const Tffs tffs = GetTffs(at);
    walk.SetFont(tffs.first, tffs.second);
    return walk;
}

// --- Positions ---

Token::OpIt TextObject::GetTcOpIt(const OpIt& it) const
{
    CheckLive();
    return GetParamChangingOp(it, P::CharSpacing);
}

Token::OpIt TextObject::GetTwOpIt(const OpIt& it) const
{
    CheckLive();
    return GetParamChangingOp(it, P::WordSpacing);
}

Token::OpIt TextObject::GetThOpIt(const OpIt& it) const
{
    CheckLive();
    return GetParamChangingOp(it, P::HorizontalScaling);
}

Token::OpIt TextObject::GetTlOpIt(const OpIt& it) const
{
    CheckLive();
    return GetParamChangingOp(it, P::Leading);
}

Token::OpIt TextObject::GetTriseOpIt(const OpIt& it) const
{
    CheckLive();
    return GetParamChangingOp(it, P::TextRise);
}

Token::OpIt TextObject::GetTmodeOpIt(const OpIt& it) const
{
    CheckLive();
    return GetParamChangingOp(it, P::TextRenderingMode);
}

Token::OpIt TextObject::GetTffsOpIt(const OpIt& it) const
{
    CheckLive();
    const OpIt found = GetParamChangingOp(it, P::Font);
    if (found == ListEnd() && it == m_TokenOpIt)
        PDL_THROW(ERR_PDF_SYNTAX);
    return found;
}

// --- Values ---

PDL::TextEffectsSpace::Unit TextObject::OpItToTc(const OpIt& it) const
{
    CheckLive();
    return ValueAt(it, ListEnd(), OperatorType::Tc, 0.0, &ADP::Content::Operator_Tc::CharSpacing);
}

PDL::TextEffectsSpace::Unit TextObject::OpItToTw(const OpIt& it) const
{
    CheckLive();
    return ValueAt(it, ListEnd(), OperatorType::Tw, 0.0, &ADP::Content::Operator_Tw::WordSpacing);
}

double TextObject::OpItToTh(const OpIt& it) const
{
    CheckLive();
    return ValueAt(it, ListEnd(), OperatorType::Tz, 1.0, &ADP::Content::Operator_Tz::HorizontalScaling);
}

PDL::UnscaledTextSpace::Unit TextObject::OpItToTl(const OpIt& it) const
{
    CheckLive();
    return ValueAt(it, ListEnd(), OperatorType::TL, 0.0, &ADP::Content::Operator_TL::Leading);
}

PDL::UnscaledTextSpace::Unit TextObject::OpItToTrise(const OpIt& it) const
{
    CheckLive();
    return ValueAt(it, ListEnd(), OperatorType::Ts, 0.0, &ADP::Content::Operator_Ts::Rise);
}

TextObject::TextRenderingMode TextObject::OpItToTmode(const OpIt& it) const
{
    CheckLive();
    return ValueAt(it, ListEnd(), OperatorType::Tr, ADP::Content::Operator_Tr::Fill,
                   &ADP::Content::Operator_Tr::RenderingMode);
}

TextObject::Tffs TextObject::OpItToTffs(const OpIt& it) const
{
    CheckLive();
    if (it == ListEnd())
        return Tffs(ADP::Dictionary_FontPtr(), 0.0);
    if (!*it)
        PDL_THROW(ERR_INCONSISTENCY);
    ContentIndex* index = FittingIndex();
    const Operator& op = **it;
    if (op.Type == OperatorType::Tf && index) {
        const auto& tf = static_cast<const ADP::Content::Operator_Tf&>(op);
        if (index->LastFont.Known && index->LastFont.Tf == it)
            return Tffs(index->LastFont.Font, tf.FontSize);
        if (!index->FontsTaken) {
            const Content::ResourcesHandle resources = Resources();
            if (resources.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE);
            // All the names at one reading: between two look-ups the
            // resources may be unloaded, and reading a large resource
            // dictionary again costs more than the text of a page.
            const ADP::Memory::AutoLockPtr pin(resources);
            const auto& fonts = resources->Font().Entries;
            if (fonts.size() <= ContentIndex::kFontNames) {
                for (const auto& entry : fonts)
                    if (!entry.second.IsEmpty())
                        index->FontsByName.push_back(ContentIndex::NamedFont{entry.first, entry.second});
                index->FontsTaken = true;
            }
        }
        if (index->FontsTaken) {
            // In the order of the names, as the resources hold them.
            const auto& named = index->FontsByName;
            const auto found = std::lower_bound(
                named.begin(), named.end(), tf.FontName,
                [](const ContentIndex::NamedFont& entry, const std::string& name) { return entry.Name < name; });
            if (found == named.end() || found->Name != tf.FontName)
                return Tffs(m_Core->StandInFontADP(StandardFont::Helvetica), tf.FontSize);
            index->LastFont = ContentIndex::FontLookup{true, it, found->Font};
            return Tffs(found->Font, tf.FontSize);
        }
    }
    const Content::ResourcesHandle resources = Resources();
    if (resources.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (op.Type == OperatorType::Tf) {
        const auto& tf = static_cast<const ADP::Content::Operator_Tf&>(op);
        if (!HoldsFont(resources, tf.FontName))
            return Tffs(m_Core->StandInFontADP(StandardFont::Helvetica), tf.FontSize);
        const Tffs found(MapFontNameToFont(resources, tf.FontName), tf.FontSize);
        if (index)
            index->LastFont = ContentIndex::FontLookup{true, it, found.first};
        return found;
    }
    if (op.Type != OperatorType::gs)
        PDL_THROW(ERR_INCONSISTENCY);
    return FontOfState(MapGSNameToGS(resources, static_cast<const ADP::Content::Operator_gs&>(op).ExtGStateName));
}

ADP::Dictionary_FontPtr TextObject::OpItToTf(const OpIt& it) const { return OpItToTffs(it).first; }

double TextObject::OpItToTfs(const OpIt& it) const { return OpItToTffs(it).second; }

PDL::TextEffectsSpace::Unit TextObject::GetTc(const OpIt& it) const { return OpItToTc(GetTcOpIt(it)); }

PDL::TextEffectsSpace::Unit TextObject::GetTw(const OpIt& it) const { return OpItToTw(GetTwOpIt(it)); }

double TextObject::GetTh(const OpIt& it) const { return OpItToTh(GetThOpIt(it)); }

PDL::UnscaledTextSpace::Unit TextObject::GetTl(const OpIt& it) const { return OpItToTl(GetTlOpIt(it)); }

PDL::UnscaledTextSpace::Unit TextObject::GetTrise(const OpIt& it) const { return OpItToTrise(GetTriseOpIt(it)); }

TextObject::TextRenderingMode TextObject::GetTmode(const OpIt& it) const { return OpItToTmode(GetTmodeOpIt(it)); }

TextObject::Tffs TextObject::GetTffs(const OpIt& it) const { return OpItToTffs(GetTffsOpIt(it)); }

ADP::Dictionary_FontPtr TextObject::GetTf(const OpIt& it) const { return GetTffs(it).first; }

double TextObject::GetTfs(const OpIt& it) const { return GetTffs(it).second; }

// --- Properties ---

bool TextObject::IsFontMissing() const
{
    CheckLive();
    const OpIt it = GetParamChangingOp(m_TokenOpIt, P::Font);
    if (it == ListEnd() || !*it || (*it)->Type != OperatorType::Tf)
        return false;
    const Content::ResourcesHandle resources = Resources();
    return !resources.IsEmpty() &&
           !HoldsFont(resources, static_cast<const ADP::Content::Operator_Tf&>(**it).FontName);
}

Font::Ptr TextObject::GetFont() const
{
    const ADP::Dictionary_FontPtr font = GetTf(m_TokenOpIt);
    if (font.IsDirect())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return Font::Ptr(new Font(m_Core, font));
}

void TextObject::SetFont(Font::ConstPtr font)
{
    CheckLive();
    if (!font)
        PDL_THROW(ERR_WRONG_PARAM);
    if (font->GetCore() != m_Core)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // The font in effect must exist before a dictionary is added.
    GetTffsOpIt(m_TokenOpIt);
    ADP::Dictionary_FontPtr dictionary = font->GetFontADP();
    if (dictionary.IsEmpty())
        dictionary = m_Core->AddStdFontResADP(font->GetStandardFont());
    SetTffs(Tffs(dictionary, 0.0));
}

void TextObject::CompleteNew(Font::ConstPtr font, double size, const PDL::MatrixOC2US& matrix)
{
    if (!font)
        PDL_THROW(ERR_WRONG_PARAM);
    if (font->GetCore() != m_Core)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (!IsWritableSize(size))
        PDL_THROW(ERR_WRONG_PARAM, size);
    if (!IsUsable(matrix))
        PDL_THROW(ERR_WRONG_PARAM);
    ADP::Dictionary_FontPtr dictionary = font->GetFontADP();
    if (dictionary.IsEmpty())
        dictionary = m_Core->AddStdFontResADP(font->GetStandardFont());
    if (std::next(m_TokenOpIt) == ListEnd()) {
        m_Content->InsertOperator(m_TokenOpIt, new ADP::Content::Operator_BT());
        const std::string name = m_Content->AddResourceIfNotExists(dictionary);
        m_Content->InsertOperator(m_TokenOpIt, new ADP::Content::Operator_Tf(name, size));
        m_Content->InsertOperator(ListEnd(), new ADP::Content::Operator_ET());
        ResetPropertiesToDefaults();
    } else {
        ExcludeOpFromLinePar(false);
        ResetPropertiesToDefaults();
        SetTffs(Tffs(dictionary, size));
    }
    SetTransMtxF(matrix);
}

double TextObject::GetFontSize() const { return GetTfs(m_TokenOpIt); }

void TextObject::SetFontSize(double size)
{
    CheckLive();
    if (!IsWritableSize(size))
        PDL_THROW(ERR_WRONG_PARAM, size);
    SetTffs(Tffs(ADP::Dictionary_FontPtr(), size));
}

double TextObject::GetHorScaling() const { return GetTh(m_TokenOpIt); }

void TextObject::SetHorScaling(double factor)
{
    CheckLive();
    if (!(factor > 0) || !std::isfinite(factor))
        PDL_THROW(ERR_WRONG_PARAM);
    const OpIt found = GetThOpIt(m_TokenOpIt);
    const double old = OpItToTh(found);
    if (old == factor)
        return;
    WriteWidthState(P::HorizontalScaling, found, new ADP::Content::Operator_Tz(factor),
                    new ADP::Content::Operator_Tz(old));
}

PDL::ObjectContextSpace::Unit TextObject::GetTextRise() const { return GetTrise(m_TokenOpIt); }

void TextObject::SetTextRise(PDL::ObjectContextSpace::Unit rise)
{
    CheckLive();
    if (!std::isfinite(rise))
        PDL_THROW(ERR_WRONG_PARAM);
    const OpIt found = GetTriseOpIt(m_TokenOpIt);
    const double old = OpItToTrise(found);
    if (old == rise)
        return;
    WriteState(P::TextRise, found, new ADP::Content::Operator_Ts(rise), new ADP::Content::Operator_Ts(old));
}

void TextObject::SetTmode(TextRenderingMode mode)
{
    CheckLive();
    if (mode < ADP::Content::Operator_Tr::Fill || mode > ADP::Content::Operator_Tr::Clip)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(mode));
    const OpIt found = GetTmodeOpIt(m_TokenOpIt);
    const TextRenderingMode old = OpItToTmode(found);
    if (old == mode)
        return;
    WriteState(P::TextRenderingMode, found, new ADP::Content::Operator_Tr(mode), new ADP::Content::Operator_Tr(old));
}

void TextObject::WriteWidthState(GSParameter parameter, const OpIt& setter, Operator* value, Operator* old)
{
    std::unique_ptr<Operator> newOp(value);
    std::unique_ptr<Operator> oldOp(old);
    // The searches of WriteState fail here if at all, before the pin: the
    // pin neither sets nor reads the parameter, so they answer the same.
    NeedsRestore(parameter);
    if (setter != ListEnd())
        CanRewrite(setter, parameter);
    ApplyLinePin(PlanLinePin(false));
    WriteState(parameter, setter, newOp.release(), oldOp.release());
}

void TextObject::ResetPropertiesToDefaults()
{
    CheckLive();
    PathToken::ResetPropertiesToDefaults();
    const OpIt tc = GetTcOpIt(m_TokenOpIt);
    const double oldTc = OpItToTc(tc);
    if (oldTc != 0)
        WriteWidthState(P::CharSpacing, tc, new ADP::Content::Operator_Tc(0.0), new ADP::Content::Operator_Tc(oldTc));
    const OpIt tw = GetTwOpIt(m_TokenOpIt);
    const double oldTw = OpItToTw(tw);
    if (oldTw != 0)
        WriteWidthState(P::WordSpacing, tw, new ADP::Content::Operator_Tw(0.0), new ADP::Content::Operator_Tw(oldTw));
    SetHorScaling(1.0);
    SetTmode(ADP::Content::Operator_Tr::Fill);
    SetTextRise(0);
}

// --- Font and size ---

namespace {

// A string of a TJ re-encoded for another font.
struct Recoded {
    Token::OpIt At;
    std::size_t Item;
    std::string Codes;
};

// The spacing and line operators of the object scaled with the size.
struct Scaled {
    Token::OpIt At;
    OperatorType Type;
    double X;
    double Y;
};

// The text of every code; a code without text cannot be shown in another
// font: "PDL::ERR_CANNOT_MAP_CHARACTER" rather than losing it.
std::u16string TextOfCodes(const FontKit::BasicFont& font, const std::string& codes)
{
    std::u16string text;
    for (std::size_t pos = 0; pos < codes.size();) {
        const std::size_t n = NextCodeLength(font, codes, pos);
        std::u16string one;
        font.GetU16Code(codes.substr(pos, n), one);
        if (one.empty())
            PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
        text += one;
        pos += n;
    }
    return text;
}

} // namespace

void TextObject::SetTffs(const Tffs& tffs)
{
    CheckLive();
    if (tffs.first.IsEmpty() && tffs.second == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    if (!(tffs.second == 0 || IsWritableSize(tffs.second)))
        PDL_THROW(ERR_WRONG_PARAM, tffs.second);
    const OpIt first = m_TokenOpIt;
    const OpIt last = GetTokenLastOpIt();
    const OpIt p = GetTffsOpIt(first);
    const Tffs old = OpItToTffs(p);
    const ADP::Dictionary_FontPtr font = tffs.first.IsEmpty() ? old.first : tffs.first;
    const double size = tffs.second == 0 ? old.second : tffs.second;
    const bool fontChanged = font.GetRef() != old.first.GetRef();
    const bool sizeChanged = size != old.second;
    if (!fontChanged && !sizeChanged)
        return;

    // Everything that can fail comes before the first change.
    std::vector<Recoded> recoded;
    if (fontChanged) {
        const FontKit::BasicFont::Ptr from = FontModel(old.first);
        const FontKit::BasicFont::Ptr to = FontModel(font);
        for (OpIt it = first;; ++it) {
            if (!*it)
                PDL_THROW(ERR_INCONSISTENCY);
            if ((*it)->Type == OperatorType::TJ) {
                const auto& items = static_cast<const ADP::Content::Operator_TJ&>(**it).Items;
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (items[i].IsAdjustment || items[i].AsStr().empty())
                        continue;
                    const std::string codes = to->GetCharCodes(TextOfCodes(*from, items[i].AsStr()));
                    if (codes != items[i].AsStr())
                        recoded.push_back(Recoded{it, i, codes});
                }
            }
            if (it == last)
                break;
        }
    }
    // A size read as 0 gives no ratio: the spacings stay as they are.
    std::vector<Scaled> scaled;
    bool restoreTc = false, restoreTw = false, restoreTl = false;
    double tcAfter = 0, twAfter = 0, tlAfter = 0;
    if (sizeChanged && old.second != 0) {
        const double ratio = size / old.second;
        for (OpIt it = first;; ++it) {
            if (!*it)
                PDL_THROW(ERR_INCONSISTENCY);
            const Operator& op = **it;
            Scaled s{it, op.Type, 0, 0};
            switch (op.Type) {
            case OperatorType::Tc: s.X = static_cast<const ADP::Content::Operator_Tc&>(op).CharSpacing * ratio; break;
            case OperatorType::Tw: s.X = static_cast<const ADP::Content::Operator_Tw&>(op).WordSpacing * ratio; break;
            case OperatorType::TL: s.X = static_cast<const ADP::Content::Operator_TL&>(op).Leading * ratio; break;
            case OperatorType::Td: {
                const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
                s.X = td.OffsetX * ratio;
                s.Y = td.OffsetY * ratio;
                break;
            }
            case OperatorType::T_star:
            case OperatorType::TJ:
            case OperatorType::Null: s.Type = OperatorType::Null; break;
            default: PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(op.Type));
            }
            if (!std::isfinite(s.X) || !std::isfinite(s.Y))
                PDL_THROW(ERR_WRONG_PARAM);
            if (s.Type != OperatorType::Null)
                scaled.push_back(s);
            restoreTc = restoreTc || s.Type == OperatorType::Tc;
            restoreTw = restoreTw || s.Type == OperatorType::Tw;
            restoreTl = restoreTl || s.Type == OperatorType::TL;
            if (it == last)
                break;
        }
        // One restoring operator per parameter, with the value before the
        // change, where later text reads it.
        restoreTc = restoreTc && NeedsRestore(P::CharSpacing);
        restoreTw = restoreTw && NeedsRestore(P::WordSpacing);
        restoreTl = restoreTl && NeedsRestore(P::Leading);
        if (restoreTc)
            tcAfter = GetTc(last);
        if (restoreTw)
            twAfter = GetTw(last);
        if (restoreTl)
            tlAfter = GetTl(last);
    }
    const bool rewrite = (*p)->Type == OperatorType::Tf && CanRewrite(p, P::Font);
    const bool restore = NeedsRestore(P::Font);
    const LinePin pin = PlanLinePin(sizeChanged && first != last);
    const std::string name = m_Content->AddResourceIfNotExists(font);
    const std::string oldName = restore ? m_Content->AddResourceIfNotExists(old.first) : std::string();

    ApplyLinePin(pin);
    if (rewrite)
        m_Content->ReplaceOperator(p, new ADP::Content::Operator_Tf(name, size));
    else
        m_Content->InsertOperator(first, new ADP::Content::Operator_Tf(name, size));
    if (restore)
        m_Content->InsertOperator(std::next(last), new ADP::Content::Operator_Tf(oldName, old.second));

    OpIt backedUp = ListEnd();
    for (const Recoded& r : recoded) {
        if (r.At != backedUp) {
            m_Content->BackupOperator(r.At, Content::ContentOperation::Replace);
            backedUp = r.At;
        }
        auto& items = TJAt(r.At).Items;
        if (r.Item < items.size() && !items[r.Item].IsAdjustment)
            items[r.Item].AsStr() = r.Codes;
    }
    if (fontChanged) {
        IncSysFontRefCount(*m_Core, font);
        DecSysFontRefCount(*m_Core, old.first);
    }

    if (restoreTc)
        m_Content->InsertOperator(std::next(last), new ADP::Content::Operator_Tc(tcAfter));
    if (restoreTw)
        m_Content->InsertOperator(std::next(last), new ADP::Content::Operator_Tw(twAfter));
    if (restoreTl)
        m_Content->InsertOperator(std::next(last), new ADP::Content::Operator_TL(tlAfter));
    for (const Scaled& s : scaled) {
        switch (s.Type) {
        case OperatorType::Tc: m_Content->ReplaceOperator(s.At, new ADP::Content::Operator_Tc(s.X)); break;
        case OperatorType::Tw: m_Content->ReplaceOperator(s.At, new ADP::Content::Operator_Tw(s.X)); break;
        case OperatorType::TL: m_Content->ReplaceOperator(s.At, new ADP::Content::Operator_TL(s.X)); break;
        default: m_Content->ReplaceOperator(s.At, new ADP::Content::Operator_Td(s.X, s.Y)); break;
        }
    }
}

// --- Rendering modes ---

namespace {

struct Paint {
    bool Stroke;
    bool Fill;
    bool Clip;
};

// Modes 0 to 7 in PDF order; every combination occurs once.
const Paint kModes[8] = {{false, true, false}, {true, false, false}, {true, true, false},  {false, false, false},
                         {false, true, true},  {true, false, true},  {true, true, true},   {false, false, true}};

TextObject::TextRenderingMode ModeOf(const Paint& paint)
{
    for (int m = 0; m < 8; ++m)
        if (kModes[m].Stroke == paint.Stroke && kModes[m].Fill == paint.Fill && kModes[m].Clip == paint.Clip)
            return static_cast<TextObject::TextRenderingMode>(m);
    return ADP::Content::Operator_Tr::Fill;
}

// 0 or 1; even-odd "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION", anything else
// "PDL::ERR_WRONG_PARAM" with the value.
bool OnOff(FillMode mode)
{
    if (mode == FillMode::EvenOdd)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (mode != FillMode::None && mode != FillMode::NonZero)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(mode));
    return mode == FillMode::NonZero;
}

} // namespace

TextObject::TextRenderingMode TextObject::ModeInEffect() const
{
    const TextRenderingMode mode = GetTmode(m_TokenOpIt);
    if (mode < 0 || mode > 7)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(mode));
    return mode;
}

void TextObject::ChangeMode(TextRenderingMode from, TextRenderingMode to)
{
    if (from != to)
        SetTmode(to);
}

bool TextObject::GetStrokeMode() const { return kModes[ModeInEffect()].Stroke; }

void TextObject::SetStrokeMode(const bool stroke)
{
    const TextRenderingMode mode = ModeInEffect();
    Paint paint = kModes[mode];
    paint.Stroke = stroke;
    ChangeMode(mode, ModeOf(paint));
}

FillMode TextObject::GetFillMode() const { return kModes[ModeInEffect()].Fill ? FillMode::NonZero : FillMode::None; }

void TextObject::SetFillMode(const FillMode mode)
{
    CheckLive();
    const bool fill = OnOff(mode);
    const TextRenderingMode current = ModeInEffect();
    Paint paint = kModes[current];
    paint.Fill = fill;
    ChangeMode(current, ModeOf(paint));
}

FillMode TextObject::GetClipMode() const { return kModes[ModeInEffect()].Clip ? FillMode::NonZero : FillMode::None; }

void TextObject::SetClipMode(const FillMode mode)
{
    CheckLive();
    const bool clip = OnOff(mode);
    const TextRenderingMode current = ModeInEffect();
    Paint paint = kModes[current];
    paint.Clip = clip;
    ChangeMode(current, ModeOf(paint));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
