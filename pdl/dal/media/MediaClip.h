#pragma once
// Media clips: a clip whose media data lies in a file specification
// (MediaClipData, /S /MCD) or a section of another clip (MediaClipSection,
// /S /MCS). A clip either wraps a clip dictionary of a document or is made
// from values, to be written into a new media rendition.
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "CEL/TextConversion.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/multimedia/Dictionary_MediaClip.h"
#include "pdl/adp/multimedia/Dictionary_Media_Permissions.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class ByteString;
class Dictionary_FileSpecification;
class String;
template <class A, class B>
class FixedArray2;
} // namespace ADP

namespace DAL {

class Core;
class EmbeddedFile;

class MediaClip {
public:
    typedef boost::shared_ptr<MediaClip> Ptr;
    typedef ADP::Dictionary_MediaClip::Subtype Type;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_MediaClip> DictionaryPtr;

    // The clip of the class /S names. An empty handle fails in its access
    // ("PDL::ERR_MM_GENERAL_FAILURE"); another /S: "PDL::ERR_INCONSISTENCY"
    // with it.
    static Ptr Create(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core);

    MediaClip(const MediaClip&) = delete;
    MediaClip& operator=(const MediaClip&) = delete;
    virtual ~MediaClip();

    Type GetMediaType() const { return m_Type; }
    // The name given, or /N of a wrapped clip.
    std::u16string GetName() const { return m_Name; }
    const DictionaryPtr& GetDictionary() const { return m_Dictionary; }

protected:
    // Wrapping: an empty dictionary, then a null core: "PDL::ERR_WRONG_PARAM".
    MediaClip(Type type, const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core);
    // From values: no core, no dictionary.
    MediaClip(Type type, const std::u16string& name);

private:
    boost::shared_ptr<Core> m_Core;
    DictionaryPtr m_Dictionary;
    std::u16string m_Name;
    Type m_Type;
};

class MediaClipData : public MediaClip {
public:
    typedef boost::shared_ptr<MediaClipData> Ptr;
    typedef ADP::Dictionary_Media_Permissions::TTF Permission;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> FileSpecPtr;

    // /D as a file specification (a stream /D or none: no file), /CT and /P
    // /TF (TEMPNEVER without /P).
    MediaClipData(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core);
    // The file specification of `file` is shared, not copied.
    MediaClipData(const std::u16string& name, const boost::shared_ptr<EmbeddedFile>& file,
                  const CEL::U8String& mimeType, Permission permission);

    // /UF, else /F, /Mac or /Unix as narrow text; empty when none is set.
    // No file: "PDL::ERR_OBJECT_NOT_FOUND".
    std::u16string GetFileName() const;
    // The first stream of /UF, /F, /Mac and /Unix of /EF. No file, no /EF or
    // no stream: "PDL::ERR_OBJECT_NOT_FOUND".
    std::string GetEmbededFileStream() const;
    // Writes those bytes to the path, replacing a file there; the bytes are
    // taken first, so that a failure leaves the path alone.
    void ExportEmbededFileStream(const std::wstring& path) const;
    CEL::U8String GetMimeData() const { return m_MimeType; }
    Permission GetMediaPermission() const { return m_Permission; }
    const FileSpecPtr& GetFileSpecification() const { return m_File; }

private:
    CEL::U8String m_MimeType;
    Permission m_Permission = Permission::TEMPNEVER;
    FileSpecPtr m_File;
};

class MediaClipSection : public MediaClip {
public:
    typedef boost::shared_ptr<MediaClipSection> Ptr;
    typedef ADP::FixedArray2<ADP::Memory::SwapablePtr<ADP::String>, ADP::Memory::SwapablePtr<ADP::ByteString> >
        AltTexts;

    // Shares the section's /Alt list.
    MediaClipSection(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core);
    // One alternate text per language, in ascending order of the languages.
    MediaClipSection(const std::u16string& name, const std::map<CEL::U8String, CEL::U8String>& texts);

    // The text of the first item of the language; none: the text of the
    // last item with an empty language; none either, or no list:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    CEL::U8String GetAlternateTextDesc(const CEL::U8String& language) const;

private:
    ADP::Memory::SwapablePtr<AltTexts> m_Texts;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
