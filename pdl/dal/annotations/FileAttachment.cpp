/*
 * Reads and changes a PDF annotation that carries an embedded file, and creates one from a file on
 * disk. The reading methods go from the annotation's /FS to the file specification, and those that
 * need the content go on through /EF to the first embedded stream; a missing link on the way ends
 * in ERR_OBJECT_NOT_FOUND. Colour, opacity and icon changes are handed to shared helpers together
 * with the annotation type and the icon name, which select the template to draw from.
 */
#include "pdl/dal/annotations/FileAttachment.h"

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileParameter.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/files/Stream_File.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/MediaFiles.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/annotations/IconAppearance.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

FileAttachment::FileAttachment(const AnnotHandle& annotation, const PageHandle& page,
                               const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::FileAttachment);
}

FileAttachment::FileAttachment(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation,
                               const PageHandle& page, const PDL::RectAltUS& rect, const std::wstring& path,
                               const std::wstring& description, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::FileAttachment, rect, 1.0, name)
{
    if (path.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Read first: a file that cannot be read leaves no file specification.
    const std::string bytes = ReadSourceFile(path);
    // A new object is saved whole: no modification step.
    AnnotHandle dict = GetAnnotADP();
    FileSpecHandle spec = NewNamedFileSpec(path);
    dict->fileAttachment.FS = spec;
    EmbedBytes(*core, spec, bytes);
    spec->Desc.m_Value = CEL::ToU16(description);
    core->DocumentADP.AddNewObject(spec);
    ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance());
    dict->AP = appearance;
    // Built last because icon, colour and opacity are read back from the annotation itself. The
    // opacity is the 1.0 passed to the base constructor, so this form needs no "GS0" graphics
    // state.
    appearance->N = CreateAppStm(GetIcon(), GetColor(), GetOpacity(), Appearance::Normal);
}

FileSpecHandle FileAttachment::FileSpec() const
{
    const FileSpecHandle spec = Dict().fileAttachment.FS;
    if (spec.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return spec;
}

FileAttachment::StreamHandle FileAttachment::GetStream() const
{
    Dict();
    const FileSpecHandle spec = FileSpec();
    // Two gaps give the same error: no /EF at all, and an /EF in which none of the known keys
    // holds a stream.
    if (spec->EF.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const StreamHandle stream = FirstEmbeddedStream(spec->EF);
    if (stream.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return stream;
}

std::wstring FileAttachment::GetFileName() const
{
    Dict();
    const FileSpecHandle spec = FileSpec();
    if (!spec->UF.m_Value.empty())
        return CEL::ToWStr(spec->UF.m_Value);
    // The older names are byte strings and are tried in this order. With /F empty, /Mac "a.txt"
    // and /Unix "b.txt" the result is a.txt.
    for (const std::string* bytes : {&spec->F, &spec->Mac, &spec->Unix})
        if (!bytes->empty())
            return CEL::U8BytesToWStr(*bytes);
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

std::wstring FileAttachment::GetFileDescription() const
{
    Dict();
    return CEL::ToWStr(FileSpec()->Desc.m_Value);
}

std::uint64_t FileAttachment::GetFileStreamSize() const
{
    // Fetches the whole content just to count it, so the cost grows with the file. The size comes
    // from the bytes, not from an entry in /Params.
    return StreamBytes(GetStream()).size();
}

void FileAttachment::GetFileStream(std::string& bytes) const
{
    Dict();
    FileSpec();
    // Assigned after the bytes have been fetched, so the caller's string keeps its old value when
    // a lookup throws.
    bytes = StreamBytes(GetStream());
}

Date FileAttachment::GetFileModDate() const
{
    // This date belongs to the embedded file. The annotation's own date is a different one,
    // written by SetModificationDate.
    const StreamHandle stream = GetStream();
    const ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileParameter> params = stream->Params;
    if (params.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return Date(params->ModDate);
}

void FileAttachment::ExportFile(const std::wstring& path) const
{
    Dict();
    // Tested before the stream is fetched, so an occupied path fails without loading the content.
    if (CEL::FileDirExists(path))
        PDL_THROW(ERR_WRONG_PARAM, path);
    WriteNewFile(path, StreamBytes(GetStream()));
}

void FileAttachment::SetColor(const ColorRGB& color)
{
    Dict();
    SetIconColor(*this, Type::FileAttachment, GetIcon(), color);
}

void FileAttachment::SetOpacity(double opacity)
{
    Dict();
    SetIconOpacity(*this, Type::FileAttachment, GetIcon(), opacity);
}

bool FileAttachment::RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                                   const CEL::RightAnglesDegs& rotation) const
{
    Dict();
    return DrawTemplate(*this, renderer, GetIcon(), appearance, area, rotation);
}

Annotation::FormHandle FileAttachment::CreateAppStm(const COS::NameString& icon, const ColorRGB& color,
                                                    double opacity, Appearance appearance) const
{
    return NewTemplateForm(*GetCore(), Type::FileAttachment, icon, color, opacity, appearance);
}

COS::NameString FileAttachment::GetIcon() const
{
    return Dict().fileAttachment.Name;
}

void FileAttachment::SetIcon(const COS::NameString& icon)
{
    Dict();
    if (icon.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Choosing the current icon again leaves the forms, the modified flag and the date alone.
    if (icon == GetIcon())
        return;
    // Goes first because it throws for an icon without a template; /Name and the date are then
    // still the old ones.
    ReplaceIcon(*this, Type::FileAttachment, icon);
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    dict->fileAttachment.Name = icon;
    SetModificationDate();
}

bool FileAttachment::UpdateAppStm(FormHandle form, const ColorRGB& color)
{
    Dict();
    return RecolorForm(*GetCore(), form, color);
}

bool FileAttachment::UpdateAppStm(FormHandle form, double opacity)
{
    Dict();
    return UpdateFormOpacity(*GetCore(), form, opacity);
}

bool FileAttachment::UpdateAppStm(ADP::Content::Operators& operators, const ColorRGB& color) const
{
    return RecolorOperators(operators, color);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
