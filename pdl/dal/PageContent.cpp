// What a page hands out for drawing and editing: its content editor, its root
// annotations, and (for drawing and scaling) the lists that skip odd items.
// Drawing takes every annotation but popups, replies among them, and the
// widgets of no field.
#include <algorithm>
#include <memory>
#include <unordered_set>

#include "CEL/Error.h"
#include "CEL/Progress.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/document/PeekCache.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/AppearanceDrawing.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/PageCheck.h"
#include "pdl/dal/PageItems.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/rendering/OptionalContent.h"
#include "pdl/dal/rendering/RenderRun.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Which annotations of /Annots a walk takes.
enum class Taken { Roots, Drawn };

// Whether the walk takes the item: the roots for the page's lists; for
// drawing every annotation but popups, replies included, as viewers draw
// them (a popup is a window the viewer opens, not a mark on the page).
bool Takes(Taken taken, const Annotation::AnnotHandle& item)
{
    if (taken == Taken::Roots)
        return AnnotIsRoot(item);
    return Annotation::AnnotHandle(item)->subtype != ADP::Dictionary_Annotation::Subtype::Popup;
}

// Annotation flags that keep an item from being drawn.
const std::uint32_t FlagHidden = 2;
const std::uint32_t FlagNoRotate = 16;
const std::uint32_t FlagNoView = 32;

// The kinds that draw something of their own where they have no appearance
// stream (their RenderMissing draws); every other kind, and a subtype the
// typed layer does not know, draws nothing without one.
const char* const kKindsDrawingOfTheirOwn[] = {"Text",      "Line",      "Square",    "Circle",   "Polygon",
                                               "PolyLine",  "Highlight", "Underline", "Squiggly", "StrikeOut",
                                               "Stamp",     "Caret",     "Ink",       "FileAttachment", "Widget"};

bool Listed(const char* const* first, const char* const* last, const std::string& name)
{
    return std::find_if(first, last, [&](const char* listed) { return name == listed; }) != last;
}

// Whether an annotation, indirect and not loaded, surely draws nothing, told
// from its dictionary as the document holds it (a peek, which a PeekCache
// serves) without building the typed annotation: hidden or not viewed, a
// popup, or a kind that draws nothing of its own and has no appearance
// stream (no /AP, or a direct /AP whose /N holds no form). False wherever a
// look cannot tell: the typed annotation decides then, as for every other.
bool SurelyDrawsNothing(ADP::Document& document, const Annotation::AnnotHandle& item)
{
    const ADP::Memory::SwapableRef* record = item.GetRef();
    if (!record || !record->IsIndirect() || record->m_Object || record->m_View)
        return false;
    COS::Object reference;
    reference.MakeReference(record->m_ObjID);
    const COS::ConstObjectPtr dict = ADP::PeekObject(document, reference);
    if (!dict || dict->type != COS::Object::Dictionary)
        return false;
    const COS::Dictionary& entries = dict->dictionary;
    if (const COS::ConstObjectPtr flags = entries.Get("F")) {
        std::uint32_t value = 0;
        try {
            if (ADP::GetInteger(document, flags, value, false) && (value & (FlagHidden | FlagNoView)))
                return true;
        } catch (const CEL::Errors&) {
            return false;
        }
    }
    const COS::ConstObjectPtr subtype = entries.Get("Subtype");
    if (!subtype || subtype->type != COS::Object::Name)
        return false;
    if (subtype->text == "Popup")
        return true;
    const bool drawsOfItsOwn = Listed(std::begin(kKindsDrawingOfTheirOwn), std::end(kKindsDrawingOfTheirOwn),
                                      subtype->text);
    if (drawsOfItsOwn)
        return false;
    const COS::ConstObjectPtr appearance = entries.Get("AP");
    if (!appearance)
        return true;
    if (appearance->type != COS::Object::Dictionary)
        return false;
    const COS::ConstObjectPtr normal = appearance->dictionary.Get("N");
    return !normal || (normal->type == COS::Object::Dictionary && normal->dictionary.Empty());
}

// One item of the annotation run: an annotation, or a widget of no field (no
// field entries of its own, no parent field), which viewers draw by its
// appearance stream like any other annotation.
struct DrawnItem {
    Annotation::Ptr Annot;
    Page::FieldHandle Widget;
};

// The widgets of the page that fields of the form hold, by identity.
typedef std::unordered_set<const void*> HeldWidgets;

// The annotations taken in /Annots order; for drawing, with the widgets
// that `held` lacks in their places. An entry that cannot be wrapped (a
// subtype the typed layer refuses) is left out and reported in `skipped`,
// so that one odd entry does not fail the listing. A direct annotation
// dictionary becomes an indirect object, as every annotation is, and the
// /Annots that holds it is changed to name it. For drawing, the items that
// surely draw nothing are passed over unbuilt.
std::vector<DrawnItem> PageAnnotations(const Core::Ptr& core, const Page::PageHandle& handle, Taken taken,
                                       const HeldWidgets& held, CEL::Errors& skipped)
{
    std::vector<DrawnItem> roots;
    Page::PageHandle page = handle;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = page->Annots;
    if (annots.IsEmpty())
        return roots;
    const ADP::Memory::AutoLockPtr pinPage(page);
    const ADP::Memory::AutoLockPtr pinAnnots(annots);
    // The items passed over, found while nothing changes the document, so
    // that one peek of each item serves the array's kind checks and the look.
    std::vector<bool> passed;
    if (taken == Taken::Drawn) {
        const ADP::PeekCache peeks(core->DocumentADP);
        const std::size_t count = annots->size();
        passed.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            passed[i] = SurelyDrawsNothing(core->DocumentADP, (*annots.operator->())[i].ObjectB);
    }
    for (std::size_t i = 0; i < annots->size(); ++i) {
        if (i < passed.size() && passed[i])
            continue;
        const Page::FieldHandle widget = (*annots.operator->())[i].ObjectA;
        if (taken == Taken::Drawn && !widget.IsEmpty()) {
            if (!held.count(widget.GetRef()))
                roots.push_back({Annotation::Ptr(), widget});
            continue;
        }
        const Annotation::AnnotHandle item = (*annots.operator->())[i].ObjectB;
        if (item.IsEmpty())
            continue;
        try {
            if (!item.IsIndirect()) {
                if (annots.IsIndirect())
                    annots.MarkModified();
                else
                    page.MarkModified();
                core->DocumentADP.AddNewObject(item);
            }
            if (Takes(taken, item))
                roots.push_back({Annotation::Create(core, page, item), Page::FieldHandle()});
        } catch (const CEL::Errors& errors) {
            skipped.insert(skipped.end(), errors.begin(), errors.end());
        }
    }
    return roots;
}

// Whether an item with these flags and this optional content is drawn.
template <class Dict>
bool Shown(const Dict& dict, std::uint32_t flags, Rendering::OptionalContent& optional)
{
    return !(flags & (FlagHidden | FlagNoView)) && optional.IsVisible(dict.OC, dict.OC_Membership);
}

// The overlap of an item's rectangle with the area drawn; false when they
// do not overlap with positive area.
bool Overlap(const PDL::RectAltUS& item, const PDL::RectAltUS& drawn, PDL::RectAltUS& overlap)
{
    if (!(drawn.x1 < drawn.x2) || !(drawn.y1 < drawn.y2) || !(item.x1 < item.x2) || !(item.y1 < item.y2))
        return false;
    if (item.x2 <= drawn.x1 || drawn.y2 <= item.y1 || drawn.x2 <= item.x1 || item.y2 <= drawn.y1)
        return false;
    overlap.x1 = std::max(item.x1, drawn.x1);
    overlap.y1 = std::max(item.y1, drawn.y1);
    overlap.x2 = std::min(item.x2, drawn.x2);
    overlap.y2 = std::min(item.y2, drawn.y2);
    return true;
}

// A widget that no field holds, drawn as any annotation with an appearance
// stream: the form /AS picks, fitted onto /Rect, kept upright where it is
// flagged NoRotate; nothing without one. A default appearance may name a
// standard font that the stream's resources lack, as for fields.
void DrawLooseWidget(Rendering::Renderer& renderer, const Core::Ptr& core, const Page::FieldHandle& handle,
                     const PDL::RectAltUS& drawn, const CEL::RightAnglesDegs& rotation,
                     Rendering::OptionalContent& optional)
{
    const Page::FieldHandle widget = handle;
    if (!Shown(*widget.operator->(), widget->F, optional))
        return;
    const PDL::MatrixC2C turn =
        rotation.GetValue() != 0 && (widget->F & FlagNoRotate) ? UprightTurn(widget->Rect, rotation) : PDL::MatrixC2C();
    PDL::RectAltUS overlap;
    if (!Overlap(TurnedRect(widget->Rect, turn), drawn, overlap))
        return;
    Rendering::RenderOptions options;
    options.m_StandardFontFallback = true;
    DrawAppearance(renderer, core, widget->AP, widget->AS, 0, widget->Rect, overlap, rotation, options, turn);
}

// The widgets, by identity.
HeldWidgets WidgetsOf(const std::vector<Page::FieldHandle>& widgets)
{
    HeldWidgets held;
    for (const Page::FieldHandle& widget : widgets)
        held.insert(widget.GetRef());
    return held;
}

// Whether the widget has a normal appearance of its own: /AP with /N.
bool HasNormalAppearance(const Page::FieldHandle& widget)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance> appearances = widget->AP;
    return !appearances.IsEmpty() && (!appearances->N.IsEmpty() || !appearances->N_Dictionary.IsEmpty());
}

// The fields of the pairs, their widgets added to `held`. One that cannot be
// wrapped is left out, with an entry in `skipped`; but a widget of
// `unheld` (/Fields does not reach its field) stays out of `held` instead,
// and is drawn as a widget of no field.
std::vector<FormField::Ptr> WrapFields(const Page& page, const std::vector<Core::FieldWidgetPair>& pairs,
                                       const HeldWidgets& unheld, HeldWidgets& held, CEL::Errors& skipped)
{
    std::vector<FormField::Ptr> fields;
    fields.reserve(pairs.size());
    for (const Core::FieldWidgetPair& pair : pairs) {
        try {
            fields.push_back(FormField::Create(page.GetCore(), page.GetPageADP(), pair.Field, pair.Widget));
        } catch (const CEL::Errors& failed) {
            if (unheld.count(pair.Widget.GetRef()))
                continue;
            skipped.insert(skipped.end(), failed.begin(), failed.end());
        }
        held.insert(pair.Widget.GetRef());
    }
    return fields;
}

// Whether the failure comes of a face, CMap or library that the machine
// lacks: no damage of the item, which cannot be drawn right without it.
bool LacksResource(const CEL::Errors& errors)
{
    for (const CEL::Error& error : errors)
        if (error.GetCode() == GetErrorCodeString(ERR_MISSING_RESOURCE))
            return true;
    return false;
}

// The annotations' or the fields' drawing run: each item counts one step of
// a progress run of its own, drawn or not. `shown` tells whether an item is
// drawn, `draw` draws it; a failure of `draw` is given as a warning and the
// run goes on, unless `strict`, and a failure of `shown` ends the run. A
// missing resource ends it whatever the mode, as it ends the drawing of the
// page's content: the caller learns which package to install instead of
// getting a page without the item's text.
template <class Item, class IsShown, class Draw>
void DrawItems(const std::vector<Item>& items, CEL::ProgressMonitor* progress, bool strict, IsShown shown, Draw draw)
{
    if (items.empty())
        return;
    CEL::ProgressReporter reporter(progress, 0, static_cast<long long>(items.size()));
    for (const Item& item : items) {
        if (shown(item)) {
            try {
                draw(item);
            } catch (const CEL::Errors& errors) {
                if (strict || LacksResource(errors))
                    throw;
                COS::ReportWarning(errors);
            }
        }
        reporter.IncProgress();
    }
}

} // namespace

void Page::Render(const Rendering::RenderTarget& target, const std::vector<double>& background,
                  const PDL::RectAltUS& shown, const PDL::RectAltUS& drawn, const CEL::RightAnglesDegs& rotation,
                  Rendering::RectAdjustment adjustment, const Rendering::RenderOptions& options,
                  bool withAnnotations, Rendering::RenderMonitor* monitor, CEL::ProgressMonitor* progress) const
{
    PDL_PAGE_CHECK();
    Rendering::RendererPtr renderer(Rendering::MakeRenderer(target, background, shown));
    // The page area is drawn rounded out to whole pixels, as viewers draw a
    // page: content that runs over an edge ending inside a pixel covers that
    // pixel instead of leaving a light line. Edges within the page keep their
    // anti-aliasing.
    const Rendering::RectAdjustment pageAdjustment =
        adjustment == Rendering::RectAdjustment::None ? Rendering::RectAdjustment::Outward
                                                                 : adjustment;
    Rendering::RenderOptions pageOptions = options;
    pageOptions.m_PageGroup = true;
    {
        // The release trims the core's content cache once the run lets go of
        // the content, as the end of an editor does.
        const Core::AutoContentRelease release(m_Core);
        const bool cached = m_Core->ContentExists(m_PageADP);
        // A page drawn once, unasked to tell its progress or to show each
        // operator, is drawn as its content is read: each operator drawn as
        // it comes, the search for blend modes an operator ahead, a large
        // form left to its drawing, its operators never all held. While text
        // reads follow the drawings (a viewer with search), a page of a
        // short text is loaded first, as GetContent would load it, and left
        // to the core's content cache to go first, so that the text read of
        // the page just drawn finds it, and its operators are drawn from
        // there. Where the read cannot draw the page as its operator list
        // would (it blends, so that it is drawn as a group), the list draws
        // it on a clean target, loaded from the same text.
        bool read = false;
        Content::Ptr loaded;
        if (!cached && !monitor && !progress) {
            // The page before's content goes before this one is read.
            m_Core->ReleaseContentGoingFirst();
            std::string text;
            bool damaged = false;
            const bool contents = Content::PageText(m_PageADP, text, &damaged);
            if (text.size() < Content::ReadDrawingFrom(m_Core->KeepsDrawnContent()))
                loaded = m_Core->LoadPageContent(m_PageADP, contents ? &text : nullptr, damaged);
            ADP::Document& document = m_Core->DocumentADP;
            const PageHandle page = m_PageADP;
            read = Rendering::RunRead(
                *renderer, m_Core, drawn, rotation, pageAdjustment,
                [&document, &page, &text, &loaded](ADP::Content::Consumer& consumer) {
                    if (loaded)
                        loaded->OperatorList.Enumerate(consumer);
                    else
                        Content::ReadPage(document, page, text, consumer);
                },
                [&page] { return Content::PageResources(page); }, pageOptions);
            if (!read) {
                renderer = Rendering::MakeRenderer(target, background, shown);
                if (!loaded)
                    loaded = m_Core->LoadPageContent(m_PageADP, contents ? &text : nullptr, damaged);
            }
            m_Core->NoteDrawnOnce(m_PageADP, static_cast<bool>(loaded));
        }
        if (!read) {
            const Content::Ptr content = loaded ? loaded : m_Core->GetContent(m_PageADP);
            // Operators loaded only to draw the page go before the next
            // page's are loaded, instead of staying among the last ten
            // contents.
            if (!cached)
                content->LetGoFirst();
            Rendering::RunOperators(*renderer, m_Core, drawn, rotation, pageAdjustment, content->OperatorList,
                                    content->GetResources(), pageOptions, monitor, progress);
        }
    }
    if (!withAnnotations)
        return;

    Rendering::OptionalContent optional(*m_Core);
    PDL::RectAltUS overlap;
    CEL::Errors skipped;
    // The fields of the form come after every annotation, and so do the
    // widgets of fields that /Fields does not reach or that a document
    // without a form holds (a page copied within its document or into
    // another), with field entries of their own or of a parent field: they
    // draw as the fields they are, as the peers draw them. The widgets of no
    // field are drawn among the annotations.
    CEL::Errors skippedFields;
    std::vector<FieldHandle> unreached;
    const std::vector<Core::FieldWidgetPair> pairs =
        m_Core->EnumTerminalFormFields(m_PageADP, &skippedFields, &unreached);
    const HeldWidgets unheld = WidgetsOf(unreached);
    HeldWidgets held;
    const std::vector<FormField::Ptr> fields = WrapFields(*this, pairs, unheld, held, skippedFields);
    const std::vector<DrawnItem> annotations = PageAnnotations(m_Core, m_PageADP, Taken::Drawn, held, skipped);
    COS::ReportWarning(skipped);
    // One annotation that cannot be drawn does not cost the page the others,
    // unless the caller asked for strict drawing; whether it is shown is
    // told before it is drawn.
    DrawItems(
        annotations, progress, options.m_Strict,
        [&](const DrawnItem& item) {
            const Annotation::Ptr& annotation = item.Annot;
            if (!annotation)
                return true;
            const ADP::Dictionary_Annotation& dict = *Annotation::AnnotHandle(annotation->GetAnnotADP()).operator->();
            return Shown(dict, dict.f, optional) && Overlap(annotation->GetDrawnRect(rotation), drawn, overlap);
        },
        [&](const DrawnItem& item) {
            if (item.Annot)
                item.Annot->Render(*renderer, Annotation::Appearance::Normal, overlap, rotation);
            else
                DrawLooseWidget(*renderer, m_Core, item.Widget, drawn, rotation, optional);
        });
    COS::ReportWarning(skippedFields);
    // A field that cannot be drawn (its stream's box without area) is left
    // out with a warning, strict drawing or not; the page still renders.
    // Whether it is shown is told as it is drawn. A widget of a field that
    // /Fields does not reach, where it has normal appearances, draws the one
    // its /AS names, and nothing where there is none: no generated look
    // stands in.
    DrawItems(
        fields, progress, false, [](const FormField::Ptr&) { return true; },
        [&](const FormField::Ptr& field) {
            const FieldHandle widget = field->GetWidgetADP();
            if (!Shown(*widget.operator->(), widget->F, optional) ||
                !Overlap(field->GetDrawnRect(rotation), drawn, overlap))
                return;
            if (unheld.count(widget.GetRef()) && HasNormalAppearance(widget) &&
                field->GetAppStmADP(FormField::Appearance::Normal).IsEmpty())
                return;
            field->Render(*renderer, FormField::Appearance::Normal, overlap, rotation);
        });
}

ContentEditor::Ptr Page::GetContentEditor() const
{
    PDL_PAGE_CHECK();
    return ContentEditor::Ptr(new ContentEditor(m_Core, m_Core->GetContent(m_PageADP)));
}

ContentEditor::Ptr Page::GetTextContentEditor() const
{
    PDL_PAGE_CHECK();
    return ContentEditor::Ptr(new ContentEditor(m_Core, m_Core->GetTextContent(m_PageADP)));
}

std::vector<Annotation::Ptr> Page::GetRootAnnotations() const
{
    PDL_PAGE_CHECK();
    return RootAnnotationsSkippingOdd(*this);
}

std::vector<Annotation::Ptr> RootAnnotationsSkippingOdd(const Page& page)
{
    CEL::Errors skipped;
    const std::vector<DrawnItem> items =
        PageAnnotations(page.GetCore(), page.GetPageADP(), Taken::Roots, HeldWidgets(), skipped);
    COS::ReportWarning(skipped);
    std::vector<Annotation::Ptr> roots;
    roots.reserve(items.size());
    for (const DrawnItem& item : items)
        roots.push_back(item.Annot);
    return roots;
}

std::vector<FormField::Ptr> FormFieldsSkippingOdd(const Page& page)
{
    CEL::Errors skipped;
    const std::vector<Core::FieldWidgetPair> pairs =
        page.GetCore()->EnumTerminalFormFields(page.GetPageADP(), &skipped);
    HeldWidgets held;
    const std::vector<FormField::Ptr> fields = WrapFields(page, pairs, HeldWidgets(), held, skipped);
    COS::ReportWarning(skipped);
    return fields;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
