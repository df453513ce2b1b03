/*
 * Edits parsed content operators so that a stored look takes a new font size, font name or text
 * colour. A call for a widget walks its appearance entries through PatchWidget and PatchEntry and
 * hands each stream to the matching call for one stream. That call passes a rule to PatchForm,
 * which loads the operators, runs the rule and saves only if the rule reports a change. The answer
 * travels back the same way, and a false stops the walk. The caption call stands apart: it only
 * looks at which streams exist. Nothing is kept between calls.
 */
#include "pdl/dal/forms/FieldAppearancePatch.h"

#include <memory>
#include <set>
#include <string>

#include <boost/make_shared.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/dal/forms/FieldFallback.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/dal/Core.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef FormField::FormHandle FormHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;

// Reads the form's content, lets `rule` rewrite the operators and, when it
// answers that it changed one, writes them back into the form.
template <class Rule>
bool PatchForm(Core& core, const FormHandle& given, Rule rule)
{
    if (given.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    FormHandle form = given;
    // Not swapped out between reading and rewriting its data.
    const ADP::Memory::AutoLockPtr pin(form);
    // Loading and saving use the same version, so the content is written back by the rules it was
    // parsed with.
    const PDFVersion version = core.DocumentADP.GetFormat().Version;
    Operators operators;
    {
        const std::string data = form->m_Data.Get();
        Load(boost::make_shared<IO::ConstStringBuffer>(data), version, false, operators);
    }
    // The rule works on a local operator list, so when it answers false the stream keeps its exact
    // old bytes, whatever the rule did to the list.
    if (!rule(operators))
        return false;
    // Written aside first, so that a failing write leaves the old content.
    std::string text;
    Save(operators, version, COS::Compression(), boost::make_shared<IO::StringBuffer>(text));
    // Marked only after Save has succeeded: an exception before this point leaves the form neither
    // changed nor flagged as changed.
    form.MarkModified();
    form->m_Data.Set(text);
    return true;
}

// Answers true when a Tf was met, not when a value differed, so setting the size a stream already
// has still rewrites it.
bool SetEveryTf(Operators& operators, const std::function<void(Operator_Tf&)>& set)
{
    bool changed = false;
    for (Operator* op : operators)
        if (op && op->Type == OperatorType::Tf) {
            set(*static_cast<Operator_Tf*>(op));
            changed = true;
        }
    return changed;
}

// Only the operators for filling are listed; their upper-case counterparts set the stroke colour,
// which a border may use, and are passed over. cs counts too, because selecting a colour space
// also resets the colour to that space's initial value.
bool IsFillColor(OperatorType type)
{
    switch (type) {
    case OperatorType::cs: case OperatorType::sc: case OperatorType::scn:
    case OperatorType::g: case OperatorType::rg: case OperatorType::k:
        return true;
    default:
        return false;
    }
}

// Operators after which the fill colour of later text is set anew: what
// paints, what restores a state, and what can change the state.
bool EndsColorSearch(OperatorType type)
{
    // q is not in the list because it copies the current state: in "0 g q BT ... TJ" the 0 g
    // before the q still colours the text, so the search may go on past it. Q is listed because a
    // colour set before it may have been undone by it.
    switch (type) {
    case OperatorType::Q: case OperatorType::gs: case OperatorType::re: case OperatorType::S:
    case OperatorType::s: case OperatorType::f: case OperatorType::f_star: case OperatorType::B:
    case OperatorType::B_star: case OperatorType::b: case OperatorType::b_star: case OperatorType::BI_ID_EI:
    case OperatorType::Do:
        return true;
    default:
        return false;
    }
}

// The number of components picks the operator: {0.5} gives "0.5 g", {1, 0, 0} gives "1 0 0 rg". An
// empty colour is refused like a count of 2, with 0 as the detail.
std::unique_ptr<Operator> FillColorOf(const RawColor& c)
{
    switch (c.size()) {
    case 1: return std::unique_ptr<Operator>(new Operator_g(c[0]));
    case 3: return std::unique_ptr<Operator>(new Operator_rg(c[0], c[1], c[2]));
    case 4: return std::unique_ptr<Operator>(new Operator_k(c[0], c[1], c[2], c[3]));
    }
    PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long long>(c.size()));
}

// With red as the colour, "0 g BT /F1 12 Tf [..] TJ" is searched back from TJ over Tf and BT to g,
// which becomes "1 0 0 rg". In "re f BT /F1 12 Tf [..] TJ" the search stops at f, and the colour
// goes between f and BT. The loop goes on using `run` after an insertion, so the list type must
// keep other iterators valid when it inserts.
bool RecolorText(Operators& operators, const Operator& color)
{
    bool changed = false;
    for (auto run = operators.begin(); run != operators.end(); ++run) {
        if (!*run || (*run)->Type != OperatorType::TJ)
            continue;
        if (run == operators.begin()) {
            // The list owns the operators it points to, so each place gets a clone of its own;
            // `color` stays with the caller.
            operators.insert(run, color.Clone());
            changed = true;
            continue;
        }
        for (auto back = run; back != operators.begin();) {
            --back;
            if (!*back)
                continue;
            const OperatorType type = (*back)->Type;
            if (IsFillColor(type)) {
                std::unique_ptr<Operator> old(*back);
                *back = color.Clone();
                changed = true;
                break;
            }
            if (EndsColorSearch(type)) {
                operators.insert(std::next(back), color.Clone());
                changed = true;
                break;
            }
            // No fill colour or state change lies between the two runs, so this one shows in
            // whatever colour was settled for the earlier one.
            if (type == OperatorType::TJ)
                break;
        }
    }
    return changed;
}

// Patches the streams of one appearance entry: a single stream, or each
// stream of a state subdictionary in name order; the first false ends it.
template <class Patch>
bool PatchEntry(const FormHandle& single, const StatesHandle& states, Patch patch)
{
    // A state subdictionary takes precedence: when there is one, `single` is not looked at. A
    // subdictionary without streams counts as patched, as does an entry with neither form.
    if (!states.IsEmpty()) {
        const StatesHandle read = states;
        // Copied: a patch does not change the subdictionary itself.
        const auto entries = read->Entries;
        for (const auto& entry : entries)
            if (!entry.second.IsEmpty() && !patch(entry.second))
                return false;
        return true;
    }
    return single.IsEmpty() || patch(single);
}

template <class Patch>
bool PatchWidget(const FormField::FieldHandle& widget, Patch patch)
{
    if (widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const FormField::FieldHandle read = widget;
    if (read->AP.IsEmpty())
        return true;
    const ADP::Dictionary_AppearancePtr ap = read->AP;
    // The && chain fixes the order and skips the remaining entries after a false. A stream listed
    // under two entries is simply patched twice; the second pass finds the colour put in by the
    // first and replaces it with an equal one.
    return PatchEntry(ap->N, ap->N_Dictionary, patch) && PatchEntry(ap->R, ap->R_Dictionary, patch) &&
           PatchEntry(ap->D, ap->D_Dictionary, patch);
}

} // namespace

bool PatchAppStmFontSize(Core& core, const FormHandle& form, double size)
{
    return PatchForm(core, form, [size](Operators& operators) {
        return SetEveryTf(operators, [size](Operator_Tf& tf) { tf.FontSize = size; });
    });
}

bool PatchAppStmFont(Core& core, const FormHandle& form, const std::string& fontName)
{
    // Strings in a content stream hold codes of the font in force. With /Helv for most characters
    // and a composite /F1 for the rest, renaming both to one font would make the codes written for
    // /F1 show wrong glyphs. Answering false makes the caller generate the look anew.
    return PatchForm(core, form, [&](Operators& operators) {
        // Characters shown in a font of their own are laid out again.
        if (ShowsFallbackFonts(form, operators))
            return false;
        return SetEveryTf(operators, [&fontName](Operator_Tf& tf) { tf.FontName = fontName; });
    });
}

bool PatchAppStmTextColor(Core& core, const FormHandle& form, const RawColor& color)
{
    // Built once and kept alive across the call, since the rule holds it by reference.
    const std::unique_ptr<Operator> fill = FillColorOf(color);
    return PatchForm(core, form, [&fill](Operators& operators) { return RecolorText(operators, *fill); });
}

bool PatchAppStmsFontSize(Core& core, const FormField::FieldHandle& widget, double size)
{
    return PatchWidget(widget, [&](const FormHandle& form) { return PatchAppStmFontSize(core, form, size); });
}

bool PatchAppStmsFont(Core& core, const FormField::FieldHandle& widget, const std::string& fontName)
{
    return PatchWidget(widget, [&](const FormHandle& form) { return PatchAppStmFont(core, form, fontName); });
}

// The colour is checked for each stream, not here, so a widget without streams answers true even
// for a colour with a wrong number of components.
bool PatchAppStmsTextColor(Core& core, const FormField::FieldHandle& widget, const RawColor& color)
{
    return PatchWidget(widget, [&](const FormHandle& form) { return PatchAppStmTextColor(core, form, color); });
}

bool PatchAppStmsCaption(const FormField::FieldHandle& widget, FormField::Appearance appearance)
{
    if (widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const FormField::FieldHandle read = widget;
    if (read->AP.IsEmpty())
        return true;
    const ADP::Dictionary_AppearancePtr ap = read->AP;
    FormHandle single;
    StatesHandle states;
    switch (appearance) {
    case FormField::Appearance::Normal: single = ap->N, states = ap->N_Dictionary; break;
    case FormField::Appearance::Rollover: single = ap->R, states = ap->R_Dictionary; break;
    case FormField::Appearance::Down: single = ap->D, states = ap->D_Dictionary; break;
    default: PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(appearance));
    }
    // An entry counts here even if its stream handle is empty, whereas PatchEntry skips such
    // entries; only a subdictionary with no entries at all means there is nothing to regenerate.
    if (!states.IsEmpty())
        return StatesHandle(states)->Entries.empty();
    return single.IsEmpty();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
