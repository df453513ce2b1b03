/*
 * Holds a stream's bytes in one of two states: still encoded, as a copy of the whole stream
 * object, or plain, in m_Data. The first successful decoding that is kept moves from the former to
 * the latter, even through const methods, and records the entries the decoder changed. Decoding
 * goes through the owning document while that is alive, and otherwise through the bare filter
 * chain. Serialize writes whichever state is current, so data that was never decoded goes out with
 * its original bytes and filter entries.
 */
#include "pdl/adp/StreamData.h"

#include "pdl/adp/document/Document.h"
#include "pdl/cos/FilterEntries.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/filters/ChainReader.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// The entries that tell how stream data is encoded.
const char* const kFilterKeys[] = {"Filter", "DecodeParms", "DecodeParams"};

// Stands in for the document's own version when the document is gone.
const PDFVersion kLatestVersion = 7;

// The entries a decoder may set in the dictionary of the stream it decodes.
const char* const kDecoderKeys[] = {"ColorSpace", "BitsPerComponent"};

} // namespace

StreamData::StreamData(const Document& document, const COS::Object& stream)
{
    if (stream.type != COS::Object::Stream)
        PDL_THROW(ERR_PDF_SYNTAX);
    // Empty data counts as plain even under a /Filter, so Serialize then writes no filter entries
    // for it.
    if (!stream.dictionary.Get("Filter") || stream.text.empty()) {
        m_Data = stream.text;
        return;
    }
    // Decoders read other entries too (an image's size and colour space).
    m_Encoded.reset(new COS::Object(stream));
    // Held weakly: each use must lock it and cope with a document that no longer exists.
    m_Decoder = document.m_Self;
}

const std::string& StreamData::Get() const
{
    if (m_Encoded)
        Decode();
    return m_Data;
}

// Returns by value because the bytes may live only in the local buffer; the address comparison
// tells which string was filled.
std::string StreamData::GetReadable(CEL::Errors& damage, bool keep) const
{
    std::string unkept;
    const std::string& bytes = ReadReadable(damage, unkept, keep);
    if (&bytes == &unkept)
        return unkept;
    return bytes;
}

const std::string& StreamData::ReadReadable(CEL::Errors& damage, std::string& unkept, bool keep) const
{
    damage.clear();
    if (!m_Encoded)
        return m_Data;
    COS::Object work(*m_Encoded);
    const boost::shared_ptr<const Document> decoder = m_Decoder.lock();
    if (decoder)
        decoder->m_COSDocument->DecodeIndirectObjectPartly(work, damage, &decoder->m_CurrentForms);
    else
        COS::Filter::DecodeFilterChainPartly(work, nullptr, false, kLatestVersion, damage);
    // Damaged output is never cached: m_Encoded stays, so a later Get decodes again from the
    // intact data instead of taking partial bytes for the whole.
    if (!damage.empty() || !keep) {
        unkept.swap(work.text);
        return unkept;
    }
    // Must come before m_Encoded is reset, since it compares against the encoded dictionary.
    NoteDecodedEntries(work);
    m_Data.swap(work.text);
    m_Encoded.reset();
    return m_Data;
}

// Moves the bytes out and leaves this object empty and plain, whether or not there was damage; a
// later Get returns an empty string.
std::string StreamData::TakeReadable(CEL::Errors& damage)
{
    damage.clear();
    std::string bytes;
    m_DecodedEntries.clear();
    if (!m_Encoded) {
        bytes.swap(m_Data);
        return bytes;
    }
    // A copy of this data shares the encoded object, which then stays as
    // it is.
    COS::ObjectPtr work;
    work.swap(m_Encoded);
    // Decoding works in place, so only a sole owner may skip the copy.
    if (work.use_count() > 1)
        work.reset(new COS::Object(*work));
    const boost::shared_ptr<const Document> decoder = m_Decoder.lock();
    if (decoder)
        decoder->m_COSDocument->DecodeIndirectObjectPartly(*work, damage, &decoder->m_CurrentForms);
    else
        COS::Filter::DecodeFilterChainPartly(*work, nullptr, false, kLatestVersion, damage);
    bytes.swap(work->text);
    return bytes;
}

void StreamData::NoteDecodedEntries(const COS::Object& decoded) const
{
    m_DecodedEntries.clear();
    for (const char* key : kDecoderKeys) {
        const COS::ConstObjectPtr after = decoded.dictionary.Get(key);
        const COS::ConstObjectPtr before = m_Encoded->dictionary.Get(key);
        // Records only real changes: a /BitsPerComponent of 8 that is still 8 after decoding is
        // left out, while one that was absent or 4 before is noted.
        if (after && !(before && before->IsEqual(*after)))
            m_DecodedEntries.emplace_back(key, after);
    }
}

COS::ConstObjectPtr StreamData::DecodedEntry(const std::string& key) const
{
    for (const auto& entry : m_DecodedEntries)
        if (entry.first == key)
            return entry.second;
    return COS::ConstObjectPtr();
}

// Answers only while the data is encoded; after Get has decoded it, the result is false for every
// filter.
bool StreamData::NamesFilter(const std::string& filter) const
{
    if (!m_Encoded)
        return false;
    // The filters as the decoding reads them.
    const boost::shared_ptr<const Document> decoder = m_Decoder.lock();
    COS::ConstObjectPtr value;
    try {
        value = COS::ReadFilterList(*m_Encoded, decoder ? &decoder->m_CurrentForms : nullptr);
    } catch (const CEL::Errors&) {
        // A filter list that cannot be read counts as not naming the filter.
        return false;
    }
    if (!value)
        return false;
    if (value->type == COS::Object::Name)
        return value->text == filter;
    if (value->type == COS::Object::Array)
        for (std::size_t i = 0; i < value->array.Size(); ++i)
            if (value->array[i]->type == COS::Object::Name && value->array[i]->text == filter)
                return true;
    return false;
}

// Null means the data is already plain and can be had from Get without decoding.
std::unique_ptr<COS::Filter::ChainReader> StreamData::OpenReader() const
{
    if (!m_Encoded)
        return nullptr;
    const boost::shared_ptr<const Document> decoder = m_Decoder.lock();
    if (!decoder)
        return COS::Filter::ChainReader::Open(m_Encoded, nullptr, kLatestVersion);
    return COS::Filter::ChainReader::Open(m_Encoded, &decoder->m_CurrentForms,
                                          decoder->m_COSDocument->GetFormat().Version);
}

// Decoding first drops the encoded copy, so Serialize writes the caller's changes rather than the
// old encoded bytes.
std::string& StreamData::GetForChange()
{
    Get();
    return m_Data;
}

void StreamData::Set(const std::string& data)
{
    m_Data = data;
    m_Encoded.reset();
    m_DecodedEntries.clear();
}

void StreamData::Decode() const
{
    // A failing filter leaves its partial output in the object it works on;
    // a copy keeps the encoded data intact for another try.
    COS::Object work(*m_Encoded);
    const boost::shared_ptr<const Document> decoder = m_Decoder.lock();
    if (decoder)
        decoder->m_COSDocument->DecodeIndirectObject(work, &decoder->m_CurrentForms);
    else
        COS::Filter::DecodeFilterChain(work, nullptr, false, kLatestVersion);
    // Reached only when decoding did not throw; until then the members are untouched.
    NoteDecodedEntries(work);
    m_Data.swap(work.text);
    m_Encoded.reset();
}

void StreamData::Serialize(COS::Object& stream) const
{
    if (stream.type != COS::Object::Stream)
        PDL_THROW(ERR_WRONG_PARAM);
    // Entries left in the target would declare plain bytes as encoded, or mix with those copied
    // below.
    for (const char* key : kFilterKeys)
        stream.dictionary.Erase(key);
    if (!m_Encoded) {
        stream.text = m_Data;
        return;
    }
    stream.text = m_Encoded->text;
    for (const char* key : kFilterKeys)
        if (const COS::ConstObjectPtr value = m_Encoded->dictionary.Get(key))
            stream.dictionary.Set(key, COS::ObjectPtr(new COS::Object(*value)));
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
