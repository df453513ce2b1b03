// Drawing an annotation: the choice of its appearance stream, the stream
// fitted onto the rectangle, the kind's own drawing when there is none, and
// the appearance templates of the resource directory.
#include "pdl/dal/annotations/Annotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/AppearanceDrawing.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/rendering/RenderRun.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Annotation::FormHandle FormHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;

// The form of one /AP entry: its single form, or the state /AS names.
// `found` tells whether the entry is there at all.
FormHandle EntryForm(const FormHandle& single, const StatesHandle& states, const std::string& state, bool& found)
{
    found = true;
    if (!states.IsEmpty()) {
        if (state.empty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        const auto entry = states->Entries.find(state);
        if (entry == states->Entries.end())
            PDL_THROW(ERR_PDF_STRUCTURE, state);
        return entry->second;
    }
    found = !single.IsEmpty();
    return single;
}

// The kind words of the template files, by subtype number.
const char* const kKindWords[] = {"Text",      "Link",      "FreeText",       "Line",     "Square",  "Circle",
                                  "Polygon",   "PolyLine",  "Highlight",      "Underline", "Squiggly", "StrikeOut",
                                  "Stamp",     "Caret",     "Ink",            "Popup",    "FileAttachment",
                                  "Sound",     "Movie",     "Screen",         "PrinterMark", "TrapNet",
                                  "Watermark", "3D"};
const char* const kAppearanceSuffixes[] = {"N.pdf", "R.pdf", "D.pdf"};

// Highlight, Underline and Squiggly drawn without an appearance stream, in
// an opaque colour: the page's text again over the area, so that the marked
// text stays on top. Only the text: the page's paths and images (a white
// background, a scanned page) would hide the marking. An appearance stream
// carries its own opacity and is drawn over the page like any other, so
// that no text is drawn twice.
void RenderPageOver(const Annotation& annotation, Rendering::Renderer& renderer, const PDL::RectAltUS& area,
                    const CEL::RightAnglesDegs& rotation)
{
    const Annotation::Type type = annotation.GetType();
    if (type != Annotation::Type::Highlight && type != Annotation::Type::Underline &&
        type != Annotation::Type::Squiggly)
        return;
    Rendering::RenderOptions textOnly;
    textOnly.m_RenderImages = false;
    textOnly.m_RenderPaths = false;
    Page(annotation.GetCore(), annotation.GetPageADP())
        .GetContentEditor()
        ->Render(renderer, area, rotation, Rendering::RectAdjustment::None, textOnly, nullptr, nullptr);
}

} // namespace

FormHandle Annotation::GetAppStmADP(Appearance appearance) const
{
    const ADP::Dictionary_Annotation& dict = Dict();
    if (dict.AP.IsEmpty())
        return FormHandle();
    const std::string state = dict.AS.IsEmpty() ? std::string() : dict.AS->m_Value;
    const ADP::Dictionary_Appearance& ap = *ADP::Dictionary_AppearancePtr(dict.AP).operator->();
    // An /AP whose /N holds no form at all (absent, or a subdictionary
    // without states) gives no appearance: the annotation is drawn as one
    // without, as viewers draw it.
    if (ap.N.IsEmpty() && (ap.N_Dictionary.IsEmpty() || ap.N_Dictionary->Entries.empty()))
        return FormHandle();
    bool found = false;
    FormHandle form = EntryForm(ap.N, ap.N_Dictionary, state, found);
    if (!found)
        PDL_THROW(ERR_PDF_STRUCTURE);
    FormHandle other;
    if (appearance == Appearance::Rollover)
        other = EntryForm(ap.R, ap.R_Dictionary, state, found);
    else if (appearance == Appearance::Down)
        other = EntryForm(ap.D, ap.D_Dictionary, state, found);
    return other.IsEmpty() ? form : other;
}

void Annotation::RenderExisting(Rendering::Renderer& renderer, FormHandle form, const PDL::RectAltUS& area,
                                const CEL::RightAnglesDegs& rotation) const
{
    Dict();
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // The form runs through Do, so that its /Matrix, its /BBox clip and its
    // group take effect as they do for any form XObject. It fills /Rect as
    // stored, as viewers place it, whatever margin a kind's GetRect adds.
    if (!DrawAppearanceForm(renderer, m_Core, form, Annotation::GetRect(), area, rotation,
                            Rendering::RenderOptions(), GetUprightTurn(rotation)))
        CEL_THROW(CEL::operationNotAvailable);
}

void Annotation::Render(Appearance appearance, const Rendering::RenderTarget& target,
                        const std::vector<double>& background, const PDL::RectAltUS& shown, const PDL::RectAltUS& drawn,
                        const CEL::RightAnglesDegs& rotation) const
{
    Dict();
    const Rendering::RendererPtr renderer(
        Rendering::MakeRenderer(target, background, shown));
    const FormHandle form = GetAppStmADP(appearance);
    if (!form.IsEmpty())
        RenderExisting(*renderer, form, drawn, rotation);
    else if (!RenderMissing(*renderer, appearance, drawn, rotation))
        Rendering::FillWhite(target);
    else
        RenderPageOver(*this, *renderer, drawn, rotation);
}

void Annotation::Render(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                        const CEL::RightAnglesDegs& rotation) const
{
    const FormHandle form = GetAppStmADP(appearance);
    if (!form.IsEmpty())
        RenderExisting(renderer, form, area, rotation);
    else if (RenderMissing(renderer, appearance, area, rotation))
        RenderPageOver(*this, renderer, area, rotation);
}

PDL::MatrixC2C Annotation::GetUprightTurn(const CEL::RightAnglesDegs& rotation) const
{
    if (rotation.GetValue() == 0 || !(GetFlags() & NoRotate))
        return PDL::MatrixC2C();
    // About the corner of /Rect as stored, where viewers turn it, whatever
    // room a kind adds for line endings or clouds.
    return UprightTurn(Annotation::GetRect(), rotation);
}

PDL::RectAltUS Annotation::GetDrawnRect(const CEL::RightAnglesDegs& rotation) const
{
    return TurnedRect(GetRect(), GetUprightTurn(rotation));
}

bool Annotation::DrawnWithoutAppearance() const
{
    try {
        return GetAppStmADP(Appearance::Normal).IsEmpty();
    } catch (const CEL::Errors&) {
        return false;
    }
}

PDL::RectAltUS Annotation::CoverGeometry(const PDL::RectAltUS& drawn, const PDL::RectAltUS& geometry,
                                         const CEL::RightAnglesDegs& rotation) const
{
    if (!std::isfinite(geometry.x1) || !std::isfinite(geometry.y1) || !std::isfinite(geometry.x2) ||
        !std::isfinite(geometry.y2) || !(geometry.x1 < geometry.x2) || !(geometry.y1 < geometry.y2))
        return drawn;
    const PDL::RectAltUS moved = TurnedRect(geometry, GetUprightTurn(rotation));
    if (drawn.x1 <= moved.x1 && drawn.y1 <= moved.y1 && moved.x2 <= drawn.x2 && moved.y2 <= drawn.y2)
        return drawn;
    return moved;
}

bool Annotation::RenderMissing(Rendering::Renderer&, Appearance, const PDL::RectAltUS&,
                               const CEL::RightAnglesDegs&) const
{
    Dict();
    return false;
}

FormHandle Annotation::FindActiveAppearanceStream() const
{
    const ADP::Dictionary_Annotation& dict = Dict();
    if (dict.AP.IsEmpty())
        return FormHandle();
    FormHandle form = ADP::Dictionary_AppearancePtr(dict.AP)->N;
    // A chain of first forms that comes back to one already passed would
    // never end.
    std::set<const void*> passed;
    while (!form.IsEmpty()) {
        if (!passed.insert(form.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources = form->Resources;
        if (resources.IsEmpty())
            break;
        FormHandle next;
        for (const auto& entry : resources->XObject().EntriesC)
            if (!entry.second.IsEmpty()) {
                next = entry.second;
                break;
            }
        if (next.IsEmpty())
            break;
        form = next;
    }
    return form;
}

boost::shared_ptr<Document> Annotation::GetExtPDFResDoc(Type kind, const std::string& name, Appearance appearance)
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const std::uint32_t kindNumber = static_cast<std::uint32_t>(kind);
    if (kindNumber >= sizeof kKindWords / sizeof kKindWords[0])
        PDL_THROW(ERR_WRONG_PARAM, kindNumber);
    const std::int32_t appearanceNumber = static_cast<std::int32_t>(appearance);
    if (appearanceNumber < 0 || appearanceNumber > 2)
        PDL_THROW(ERR_WRONG_PARAM, appearanceNumber);
    const std::wstring relative = CEL::DirAddDelimiter(L"Annots") + CEL::ToWStr(std::string(kKindWords[kindNumber])) +
                                  L"-" + CEL::ToWStr(name) + L"-" +
                                  CEL::ToWStr(std::string(kAppearanceSuffixes[appearanceNumber]));
    const std::wstring path = COS::GetResourceFullPath(relative, false);
    DocumentOptions options;
    options.UndoSteps = 0;
    options.TextAsBlocks = false;
    options.ToleranceRatio = 0.2;
    return boost::shared_ptr<Document>(
        new Document(IO::Stream::Ptr(new IO::File(path, false, true)), COS::SecurityHandler::Ptr(), options, nullptr));
}

void Annotation::GetExtPDFResOps(Type kind, const std::string& name, Appearance appearance,
                                 ADP::Content::Operators& operators, PDL::RectAltC& box)
{
    box = PDL::RectAltC(0, 0, 0, 0);
    const boost::shared_ptr<Document> document = GetExtPDFResDoc(kind, name, appearance);
    const Page::Ptr page = document->GetPage(1);
    const boost::shared_ptr<Core> core = document->GetCore();
    const Content::Ptr content = core->GetContent(page->GetPageADP());
    operators.swap(content->OperatorList);
    const PDL::RectAltUS media = page->GetMediaBox();
    box = PDL::RectAltC(media.x1, media.y1, media.x2, media.y2);
}

bool OwnSizeTemplateArea(const Annotation& annotation, const COS::NameString& icon, Annotation::Appearance appearance,
                         PDL::RectAltUS& covered)
{
    PDL::RectAltC box;
    try {
        const boost::shared_ptr<Document> document =
            Annotation::GetExtPDFResDoc(annotation.GetType(), COS::NameConvert(icon), appearance);
        const PDL::RectAltUS media = document->GetPage(1)->GetMediaBox();
        box = PDL::RectAltC(media.x1, media.y1, media.x2, media.y2);
    } catch (const CEL::Errors& errors) {
        if (TemplateMissing(errors))
            return false;
        throw;
    }
    covered = AtTopLeft(box, annotation.GetRect());
    return true;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
