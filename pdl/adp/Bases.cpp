#include "pdl/adp/Bases.h"

#include <algorithm>

#include "pdl/adp/coding/TypeChecks.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

bool Listed(const SortedKeys& keys, const std::string& key)
{
    return std::binary_search(keys.begin(), keys.end(), key);
}

namespace {

typedef Memory::Swapable::SwappingPriority Priority;

// Copies of the entries of `source` that neither list names, in their order.
void KeepEntries(const COS::Dictionary& source, const SortedKeys& modelled, const SortedKeys& skipped,
                 COS::Dictionary& kept)
{
    for (std::size_t i = 0; i < source.Size(); ++i) {
        const COS::Dictionary::DicItem& item = source[i];
        if (!Listed(modelled, item.key) && !Listed(skipped, item.key))
            kept.Set(item.key, COS::ObjectPtr(new COS::Object(*item.value)));
    }
}

void WriteEntries(const COS::Dictionary& kept, COS::Dictionary& target)
{
    for (std::size_t i = 0; i < kept.Size(); ++i)
        target.Set(kept[i].key, COS::ObjectPtr(new COS::Object(*kept[i].value)));
}

const SortedKeys& NoKeys()
{
    static const SortedKeys none;
    return none;
}

} // namespace

const SortedKeys& StreamDataKeys()
{
    static const SortedKeys keys = {"DL", "DecodeParms", "Filter", "Length"};
    return keys;
}

DictionaryBase::DictionaryBase() : CommonProperties(Priority::Medium) {}

DictionaryBase::DictionaryBase(const std::vector<COS::NameString>& types, bool)
    : CommonProperties(Priority::Medium), m_Types(types)
{
}

DictionaryBase::DictionaryBase(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(Priority::Medium, document, object)
{
    if (object->type != COS::Object::Dictionary)
        PDL_THROW(ERR_PDF_SYNTAX);
    KeepEntries(object->dictionary, NoKeys(), NoKeys(), m_OtherEntries);
}

DictionaryBase::DictionaryBase(Document& document, const COS::ConstObjectPtr& object,
                               const std::vector<COS::NameString>& types, const bool typeOptional)
    : DictionaryBase(document, object, types, typeOptional, NoKeys())
{
}

DictionaryBase::DictionaryBase(Document& document, const COS::ConstObjectPtr& object,
                               const std::vector<COS::NameString>& types, bool typeOptional,
                               const SortedKeys& modelled)
    : CommonProperties(Priority::Medium, document, object), m_Types(types)
{
    if (object->type != COS::Object::Dictionary)
        PDL_THROW(ERR_PDF_SYNTAX);
    if (!m_Types.empty())
        CheckDictionaryType(document, object, m_Types, true, typeOptional);
    static const SortedKeys type = {"Type"};
    KeepEntries(object->dictionary, modelled, m_Types.empty() ? NoKeys() : type, m_OtherEntries);
}

DictionaryBase::DictionaryBase(Document& document, const COS::ConstObjectPtr& object, ReadBySchema)
    : CommonProperties(Priority::Medium, document, object)
{
    if (object->type != COS::Object::Dictionary)
        PDL_THROW(ERR_PDF_SYNTAX);
}

void DictionaryBase::WriteOtherEntries(COS::Dictionary& target) const
{
    for (std::size_t i = 0; i < m_OtherEntries.Size(); ++i)
        if (!target.Get(m_OtherEntries[i].key))
            target.Set(m_OtherEntries[i].key, COS::ObjectPtr(new COS::Object(*m_OtherEntries[i].value)));
}

void DictionaryBase::KeepEntry(const std::string& key, const COS::ConstObjectPtr& value)
{
    m_OtherEntries.Set(key, COS::ObjectPtr(new COS::Object(*value)));
}

COS::ObjectPtr DictionaryBase::SaveSerialize() const
{
    COS::ObjectPtr object(new COS::Object());
    object->MakeDictionary();
    if (!m_Types.empty())
        object->dictionary.Set("Type", MakeName(m_Types.front()));
    WriteEntries(m_OtherEntries, object->dictionary);
    return object;
}

ArrayBase::ArrayBase() : CommonProperties(Priority::Medium) {}

ArrayBase::ArrayBase(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(Priority::Medium, document, object)
{
    if (object->type != COS::Object::Array)
        PDL_THROW(ERR_WRONG_PARAM);
}

StreamBase::StreamBase() : CommonProperties(Priority::High) {}

StreamBase::StreamBase(Document& document, const COS::ConstObjectPtr& object)
    : StreamBase(document, object, NoKeys())
{
}

StreamBase::StreamBase(Document& document, const COS::ConstObjectPtr& object, const SortedKeys& modelled)
    : CommonProperties(Priority::High, document, object)
{
    if (object->type != COS::Object::Stream)
        PDL_THROW(ERR_PDF_SYNTAX);
    m_Data = StreamData(document, *object);
    KeepEntries(object->dictionary, modelled, StreamDataKeys(), m_OtherEntries);
}

StreamBase::StreamBase(Document& document, const COS::ConstObjectPtr& object, ReadBySchema)
    : CommonProperties(Priority::High, document, object)
{
    if (object->type != COS::Object::Stream)
        PDL_THROW(ERR_PDF_SYNTAX);
    m_Data = StreamData(document, *object);
}

void StreamBase::KeepEntry(const std::string& key, const COS::ConstObjectPtr& value)
{
    m_OtherEntries.Set(key, COS::ObjectPtr(new COS::Object(*value)));
}

COS::ObjectPtr StreamBase::SaveSerialize() const
{
    COS::ObjectPtr object(new COS::Object());
    object->MakeStream(std::string());
    WriteEntries(m_OtherEntries, object->dictionary);
    m_Data.Serialize(*object);
    return object;
}

DictionaryOrStreamBase::DictionaryOrStreamBase() : CommonProperties(Priority::High), m_IsStream(false) {}

DictionaryOrStreamBase::DictionaryOrStreamBase(Document& document, const COS::ConstObjectPtr& object, ReadBySchema)
    : CommonProperties(Priority::High, document, object), m_IsStream(object->type == COS::Object::Stream)
{
    if (object->type != COS::Object::Dictionary && !m_IsStream)
        PDL_THROW(ERR_PDF_SYNTAX);
    if (m_IsStream)
        m_Data = StreamData(document, *object);
}

COS::ObjectPtr DictionaryOrStreamBase::SaveSerialize() const
{
    COS::ObjectPtr object(new COS::Object());
    if (m_IsStream)
        object->MakeStream(std::string());
    else
        object->MakeDictionary();
    WriteEntries(m_OtherEntries, object->dictionary);
    if (m_IsStream)
        m_Data.Serialize(*object);
    return object;
}

StringBase::StringBase() : CommonProperties(Priority::Medium) {}

StringBase::StringBase(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(Priority::Medium, document, object)
{
    if (object->type != COS::Object::String)
        PDL_THROW(ERR_PDF_SYNTAX);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
