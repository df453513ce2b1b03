// What the load part reads of an opened file beyond its table: the catalog's
// /Version, the encryption dictionary that sets up the decryption, and the
// numbers the file's bytes name that its table lacks.
#include "pdl/cos/document/LoadPart.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CEL/Error.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/HeaderScan.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// References followed from the catalog's /Version to a value.
const unsigned int kMaxVersionHops = 8;

} // namespace

ConstObjectPtr Document::LoadPart::CatalogVersionValue() const
{
    ObjectPtr value =
        m_Read.ReadIndirectObjectInternal(m_Document.m_CatalogID, true, true, false)->dictionary.Get("Version");
    std::set<ObjID> followed;
    while (value && value->type == Object::Reference && followed.size() < kMaxVersionHops &&
           followed.insert(value->id).second)
        value = m_Read.ReadIndirectObjectInternal(value->id, false, true, false);
    return value;
}

void Document::LoadPart::SetUpOpenedEncryption()
{
    if (!m_Document.m_Encryption->GetHandler())
        PDL_THROW(ERR_PDF_NO_SEC_HANDLER);
    ConstObjectPtr dictionary = m_Document.m_Encryption->GetDictionary();
    if (dictionary->type == Object::Reference)
        dictionary = m_Read.ReadIndirectObjectInternal(dictionary->id, true, false, false);
    m_Document.m_Encryption->SetUpOpened(*dictionary, m_Document.m_Format.Version, m_Document.m_Strict,
                                         m_Document.m_FileID[0], m_Document.m_FileID[1]);
}

// Fills m_NumbersInFile once.
void Document::LoadPart::FindNumbersInFile()
{
    if (m_NumbersInFileFound)
        return;
    struct Found {
        const CrossRefTable& table;
        std::vector<ObjNo> numbers;
        // Where references name numbers handed out already.
        std::vector<std::int64_t> namingCreated;
        ObjNo last = 0;
    } found{*m_Document.m_CRT, {}, {}, 0};
    const NamedNumberSink sink = [](void* context, ObjNo number, std::int64_t position) {
        Found& f = *static_cast<Found*>(context);
        // References to one object often follow each other.
        if (number == f.last)
            return;
        const CRTEntry* entry = f.table.FindInUseNumber(number);
        if (!entry) {
            f.numbers.push_back(number);
            f.last = number;
        } else if (entry->IsCreated()) {
            f.namingCreated.push_back(position);
        } else {
            f.last = number;
        }
    };
    // Headers count only where a table has gaps: a table without gaps
    // lists every object the file holds.
    ScanNamedNumbers(m_Document.m_Stream, m_Document.m_CRT->HasGaps(), sink, &found);
    // Object streams decoded and kept: their objects may not be read yet.
    // One that names a number handed out already has its objects read,
    // which tells which of them name it.
    std::vector<ObjNo> naming;
    const auto scan = [&](ObjNo container, const std::string& data) {
        found.last = 0;
        const std::size_t before = found.namingCreated.size();
        ScanReferencedNumbers(data, sink, &found);
        if (found.namingCreated.size() != before)
            naming.push_back(container);
        found.namingCreated.resize(before);
    };
    m_Read.GetCache().ForEachInMemory(scan);
    // Numbers handed out while the file opened (an information dictionary
    // for a file that has none) are in use already: every object stream is
    // looked into, as decoding costs, for the objects that name them.
    if (m_Document.m_CRT->HasCreatedInUse()) {
        std::vector<ObjNo> containers;
        for (const CRTEntry& entry : m_Document.m_CRT->Entries())
            if (entry.IsInUse() && entry.m_Container != 0 &&
                (containers.empty() || containers.back() != entry.m_Container))
                containers.push_back(entry.m_Container);
        std::sort(containers.begin(), containers.end());
        containers.erase(std::unique(containers.begin(), containers.end()), containers.end());
        std::vector<ObjNo> kept;
        m_Read.GetCache().ForEachInMemory(
            [&](ObjNo container, const std::string&) { kept.push_back(container); });
        for (const ObjNo container : containers) {
            if (std::find(kept.begin(), kept.end(), container) != kept.end())
                continue;
            try {
                const DecodedObjectStream::Ptr stream = m_Read.LoadObjectStream(container);
                if (!stream->GetBytes())
                    continue;
                const std::size_t before = naming.size();
                scan(container, *stream->GetBytes());
                if (naming.size() != before && m_Document.m_Options.CacheObjectStreams)
                    m_Read.GetCache().Add(stream);
            } catch (const CEL::Errors& errors) {
                // A stream whose dictionary does not parse (a strict read of
                // a bad hex digit) holds no object any read gives: skipped.
                if (!IsMissingOrDamaged(errors) && !IsUnparsable(errors))
                    throw;
            }
        }
    }
    const std::vector<ObjNo>& headers = ScannedHeaderNumbers();
    found.numbers.insert(found.numbers.end(), headers.begin(), headers.end());
    std::sort(found.numbers.begin(), found.numbers.end());
    found.numbers.erase(std::unique(found.numbers.begin(), found.numbers.end()), found.numbers.end());
    m_NumbersInFile.swap(found.numbers);
    m_NumbersInFileFound = true;

    if (!naming.empty()) {
        std::vector<ObjID> compressed;
        for (const CRTEntry& entry : m_Document.m_CRT->Entries())
            if (entry.IsInUse() && std::find(naming.begin(), naming.end(), entry.m_Container) != naming.end())
                compressed.push_back(entry.m_ID);
        for (const ObjID& id : compressed) {
            try {
                m_Read.ReadIndirectObjectInternal(id, false, true, false);
            } catch (const CEL::Errors& errors) {
                if (!IsMissingOrDamaged(errors))
                    throw;
            }
        }
    }

    // A reference that names a number handed out before the scan (while
    // the file opened) lies in the object stored directly that starts last
    // before it.
    if (found.namingCreated.empty())
        return;
    std::vector<std::pair<std::int64_t, ObjID>> starts;
    for (const CRTEntry& entry : m_Document.m_CRT->Entries())
        if (entry.IsInUse() && entry.m_Container == 0 && m_Read.InOpenedBytes(entry))
            starts.push_back(std::make_pair(entry.GetOffset(), entry.m_ID));
    std::sort(starts.begin(), starts.end());
    for (const std::int64_t position : found.namingCreated) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), std::make_pair(position, ObjID(MaxObjNo, 65535)));
        std::vector<ObjID>& naming = m_Read.NamingCreated();
        if (after != starts.begin() && naming.size() < ReadPart::kMaxNotedNumbers)
            naming.push_back(std::prev(after)->second);
    }
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
