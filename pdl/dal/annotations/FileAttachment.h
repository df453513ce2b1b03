#pragma once
// A file-attachment annotation: an icon holding an embedded file. The file
// lies in the file specification /FS, its bytes in the first of /EF /UF,
// /F, /Mac and /Unix; its look is the template of the icon (/Name,
// "PushPin" when absent), filled with the annotation's colour and made
// translucent by its opacity.
#include <cstdint>
#include <string>

#include "pdl/dal/Date.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Stream_File;
}
namespace DAL {

class FileAttachment : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<FileAttachment> Ptr;
    typedef boost::shared_ptr<const FileAttachment> ConstPtr;
    typedef ADP::Memory::SwapablePtr<ADP::Stream_File> StreamHandle;

    // Wraps an existing FileAttachment dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    FileAttachment(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1, then embeds the file
    // at `path` (an empty path: "PDL::ERR_WRONG_PARAM"; the file is read
    // before anything else is written) under the last part of the path, and
    // a normal appearance from the "PushPin" template.
    FileAttachment(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                   const PDL::RectAltUS& rect, const std::wstring& path, const std::wstring& description,
                   const std::wstring& name);

    // --- The embedded file ---

    // No /FS, no /EF, or no stream among /UF, /F, /Mac and /Unix:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    StreamHandle GetStream() const;
    // /UF, else the first non-empty of /F, /Mac and /Unix read as narrow
    // system text; none: "PDL::ERR_OBJECT_NOT_FOUND".
    std::wstring GetFileName() const;
    // /Desc; empty without one.
    std::wstring GetFileDescription() const;
    // The number of bytes of the stream's content.
    std::uint64_t GetFileStreamSize() const;
    void GetFileStream(std::string& bytes) const;
    // The stream's /Params /ModDate: no /Params: "PDL::ERR_OBJECT_NOT_FOUND";
    // no /ModDate: "PDL::ERR_WRONG_PARAM".
    Date GetFileModDate() const;
    // Writes the bytes to a new file. Anything at the path:
    // "PDL::ERR_WRONG_PARAM" with the path; the file is created exclusively,
    // so what appears there meanwhile is not overwritten either.
    void ExportFile(const std::wstring& path) const;

    // --- The icon ---

    // Brings every appearance to the colour (rewritten in place where a
    // closed outline can take it, else /N made anew from the template and
    // other forms dropped), then writes /C.
    void SetColor(const ColorRGB& color) override;
    // The icon's template for the appearance, recoloured and stretched onto
    // the rectangle, drawn opaque; false when the template is missing.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    // As SetColor, for the opacity (through the forms' graphics states).
    void SetOpacity(double opacity) override;

    // A new registered form from the template of the icon and appearance,
    // recoloured, with "GS0" when the opacity is not 1 (outside 0..1:
    // "PDL::ERR_WRONG_PARAM" with it). The annotation is not changed.
    FormHandle CreateAppStm(const COS::NameString& icon, const ColorRGB& color, double opacity,
                            Appearance appearance) const;
    COS::NameString GetIcon() const;
    // An empty name: "PDL::ERR_WRONG_PARAM"; no template for it:
    // "CEL::externalResourceNotFound", nothing changed. Makes /N anew and
    // drops the rollover and down appearances.
    void SetIcon(const COS::NameString& icon);

    // The recolouring of one form (and the forms it draws), of one form's
    // opacity, and of an operator list: true when something was rewritten.
    bool UpdateAppStm(FormHandle form, const ColorRGB& color);
    bool UpdateAppStm(FormHandle form, double opacity);
    bool UpdateAppStm(ADP::Content::Operators& operators, const ColorRGB& color) const;

protected:
    FileAttachment() = default;

private:
    // /FS; none: "PDL::ERR_OBJECT_NOT_FOUND".
    ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> FileSpec() const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
