/*
 * Represents media clips of two kinds: one that refers to a media file and one that carries
 * alternate texts by language. Either is read from a document dictionary, where Create picks the
 * class from the clip's type, or built from plain values. The constructors take over handles to
 * the file specification or the text list, and the getters read through these handles when called.
 * Missing content is therefore reported by the getters, not at construction.
 */
#include "pdl/dal/media/MediaClip.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/coding/ASCIIString.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/EmbeddedFile.h"
#include "pdl/dal/MediaFiles.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// Any type other than the two handled fails with ERR_INCONSISTENCY, which carries the type's
// number.
MediaClip::Ptr MediaClip::Create(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core)
{
    DictionaryPtr held = dictionary;
    const Type type = held->S;
    switch (type) {
    case Type::MCD:
        return Ptr(new MediaClipData(dictionary, core));
    case Type::MCS:
        return Ptr(new MediaClipSection(dictionary, core));
    default:
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(type));
    }
}

// Both a dictionary and a core are required on this path. A dictionary without a name leaves
// `m_Name` empty.
MediaClip::MediaClip(Type type, const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core)
    : m_Core(core), m_Dictionary(dictionary), m_Type(type)
{
    if (dictionary.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!core)
        PDL_THROW(ERR_WRONG_PARAM);
    DictionaryPtr held = dictionary;
    if (!held->N.IsEmpty())
        m_Name = held->N->m_Value;
}

// A clip built from values gets neither core nor dictionary, so code in the class must not count
// on `m_Core` being set.
MediaClip::MediaClip(Type type, const std::u16string& name) : m_Name(name), m_Type(type) {}

MediaClip::~MediaClip() = default;

MediaClipData::MediaClipData(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core)
    : MediaClip(Type::MCD, dictionary, core)
{
    DictionaryPtr held = dictionary;
    // `data` is a reference into the dictionary object, so the object stays pinned while it is
    // read.
    const ADP::Memory::AutoLockPtr pin(held);
    const ADP::Dictionary_MediaClip::SMCD& data = held->ClipData;
    // May be empty, which is accepted here; GetFileName and GetEmbededFileStream then throw
    // ERR_OBJECT_NOT_FOUND.
    m_File = data.D_FileSpecification;
    if (!data.P.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::Dictionary_Media_Permissions> permissions = data.P;
        m_Permission = permissions->TF;
    }
    if (!data.CT.empty())
        m_MimeType = CEL::ToU8(CEL::U8BytesToWStr(ADP::ASCIIConvert(data.CT)));
}

MediaClipData::MediaClipData(const std::u16string& name, const boost::shared_ptr<EmbeddedFile>& file,
                             const CEL::U8String& mimeType, Permission permission)
    : MediaClip(Type::MCD, name), m_MimeType(mimeType), m_Permission(permission)
{
    if (!file)
        PDL_THROW(ERR_WRONG_PARAM);
    // Only the file's specification is kept, not `file` itself.
    m_File = file->m_FileSpecification;
}

// The Unicode name wins; otherwise the first non-empty one of F, Mac and Unix is taken, read as
// UTF-8. With UF empty and F "clip.avi" the result is "clip.avi". A specification with no name at
// all gives an empty string, not an error.
std::u16string MediaClipData::GetFileName() const
{
    if (m_File.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    FileSpecPtr spec = m_File;
    if (!spec->UF.m_Value.empty())
        return spec->UF.m_Value;
    for (const std::string* bytes : {&spec->F, &spec->Mac, &spec->Unix})
        if (!bytes->empty())
            return CEL::ToU16(CEL::U8BytesToWStr(*bytes));
    return std::u16string();
}

// ERR_OBJECT_NOT_FOUND covers two cases: no file specification, and one without an embedded
// stream.
std::string MediaClipData::GetEmbededFileStream() const
{
    if (m_File.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    FileSpecPtr spec = m_File;
    const FileStreamHandle stream = FirstEmbeddedStream(spec->EF);
    if (stream.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return StreamBytes(stream);
}

void MediaClipData::ExportEmbededFileStream(const std::wstring& path) const
{
    try {
        // The bytes are fetched in full before ReplaceFileContent starts, so a clip without a
        // stream fails before the target is touched. Failures of either call leave as the
        // exception made in the handler.
        ReplaceFileContent(path, GetEmbededFileStream());
    } catch (...) {
        throw CurrentStartupFailure(__PRETTY_FUNCTION__, __LINE__);
    }
}

MediaClipSection::MediaClipSection(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core)
    : MediaClip(Type::MCS, dictionary, core)
{
    DictionaryPtr held = dictionary;
    m_Texts = held->Alt;
}

// The map yields one entry per language in key order. An empty map leaves an empty list, for which
// GetAlternateTextDesc throws.
MediaClipSection::MediaClipSection(const std::u16string& name, const std::map<CEL::U8String, CEL::U8String>& texts)
    : MediaClip(Type::MCS, name), m_Texts(new AltTexts())
{
    for (const auto& text : texts) {
        ADP::Memory::SwapablePtr<ADP::String> language(new ADP::String());
        language->m_Value = CEL::ToU8Bytes(CEL::ToWStr(text.first));
        ADP::Memory::SwapablePtr<ADP::ByteString> bytes(new ADP::ByteString());
        bytes->m_Value = CEL::ToU8Bytes(CEL::ToWStr(text.second));
        m_Texts->push_back(AltTexts::Item(language, bytes));
    }
}

// An exact language match wins; otherwise the entry with an empty language serves as the default,
// the last one if there are several. With entries "" and "en", asking for "en-US" returns the text
// of "", as languages are compared whole. With neither a match nor a default it throws.
CEL::U8String MediaClipSection::GetAlternateTextDesc(const CEL::U8String& language) const
{
    if (m_Texts.IsEmpty() || m_Texts->empty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // Converted the same way as in the constructor above, so that equal languages compare equal
    // byte for byte.
    const std::string wanted = CEL::ToU8Bytes(CEL::ToWStr(language));
    ADP::Memory::SwapablePtr<AltTexts> texts = m_Texts;
    // `fallback` points into the list and is used after the loop, so the pin must last until the
    // return.
    const ADP::Memory::AutoLockPtr pin(texts);
    const AltTexts::Item* fallback = nullptr;
    for (const AltTexts::Item& item : *texts.operator->()) {
        if (item.ObjectA.IsEmpty())
            continue;
        ADP::Memory::SwapablePtr<ADP::String> itemLanguage = item.ObjectA;
        if (itemLanguage->m_Value.empty())
            fallback = &item;
        if (itemLanguage->m_Value == wanted) {
            fallback = &item;
            break;
        }
    }
    if (!fallback)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // An entry that has a language but no text gives an empty string, not an error.
    if (fallback->ObjectB.IsEmpty())
        return CEL::U8String();
    ADP::Memory::SwapablePtr<ADP::ByteString> text = fallback->ObjectB;
    return CEL::ToU8(CEL::U8BytesToWStr(text->m_Value));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
