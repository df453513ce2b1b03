#include "pdl/cos/document/Document.h"

// The signature side of the low-level document: the signing request that the
// next save carries out, the signed bytes of a /ByteRange, an encoding of an
// object closure for object digests, and the validation of a signature
// dictionary against the bytes of the document's stream as they are now.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <utility>

#include <boost/make_shared.hpp>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Digest.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/TextCodecs.h"
#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/signatures/OpenSSL.h"
#include "pdl/cos/xref/CRTSnapshots.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const std::size_t kDigestGrowthStep = 4194304;

// Count fields are the four bytes of the value's low 32 bits, big-endian.
void AppendCount(std::string& output, std::uint64_t value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    output.append(bytes, 4);
}

// Keys ordered byte by byte as signed 8-bit values; a prefix comes first.
bool KeyLess(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<signed char>(x) < static_cast<signed char>(y);
    });
}

// Entries that describe how stream data is encoded: left out of a stream's
// encoding, which takes the data as the object holds it.
bool IsEncodingEntry(const std::string& key)
{
    return key == "DecodeParms" || key == "F" || key == "FDecodeParms" || key == "FFilter" || key == "Filter" ||
           key == "Length";
}

bool IsInteger(const Object& number) { return number.ToDouble() == static_cast<double>(number.ToInt()); }

// Largest integer not above a real, within the 64-bit range.
std::int64_t Floor(double value)
{
    const double floored = std::floor(value);
    if (floored <= -9223372036854775808.0)
        return INT64_MIN;
    if (floored >= 9223372036854775807.0)
        return INT64_MAX;
    return static_cast<std::int64_t>(floored);
}

char KindByte(const Object& object)
{
    switch (object.type) {
    case Object::Null:
        return 0x01;
    case Object::Boolean:
        return 0x03;
    case Object::Numeric:
        return IsInteger(object) ? 0x01 : 0x02;
    case Object::String:
        return 0x05;
    case Object::Name:
        return 0x04;
    case Object::Array:
        return 0x07;
    case Object::Dictionary:
        return 0x06;
    case Object::Stream:
        return 0x08;
    case Object::Keyword:
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    default:
        PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(object.type));
    }
}

// One walk of SigObjectDigest: the caller's visited list, a set over it for
// the lookups, and a bound on the nesting of the walk.
class ObjectDigestWalk {
public:
    ObjectDigestWalk(const Document& document, std::vector<ObjID>& visited, std::string& output)
        : m_Document(document), m_Visited(visited), m_Seen(visited.begin(), visited.end()), m_Output(output)
    {
    }

    void Walk(const Object& object, unsigned int depth)
    {
        if (depth >= MaxNestingDepth)
            PDL_THROW(ERR_INCONSISTENCY, depth);
        const std::size_t wanted = (m_Output.size() / kDigestGrowthStep + 1) * kDigestGrowthStep;
        if (m_Output.capacity() < wanted)
            m_Output.reserve(wanted);

        switch (object.type) {
        case Object::Null:
            m_Output += '\x01';
            break;
        case Object::Boolean:
            m_Output += '\x03';
            m_Output += object.ToBoolean() ? '\x01' : '\x00';
            break;
        case Object::Numeric:
            if (IsInteger(object)) {
                m_Output += '\x01';
                AppendCount(m_Output, static_cast<std::uint64_t>(object.ToInt()));
            } else {
                m_Output += '\x02';
                AppendCount(m_Output, static_cast<std::uint64_t>(Floor(object.ToDouble())));
            }
            break;
        case Object::String:
            m_Output += '\x05';
            AppendCount(m_Output, object.text.size());
            m_Output += object.text;
            break;
        case Object::Name:
            AppendName(object.text);
            break;
        case Object::Array:
            m_Output += '\x07';
            AppendCount(m_Output, object.array.Size());
            for (std::size_t i = 0; i < object.array.Size(); ++i)
                Walk(*object.array[i], depth + 1);
            break;
        case Object::Dictionary:
            m_Output += '\x06';
            AppendEntries(object.dictionary, false, depth);
            break;
        case Object::Stream:
            m_Output += '\x08';
            AppendEntries(object.dictionary, true, depth);
            AppendCount(m_Output, object.text.size());
            m_Output += object.text;
            break;
        case Object::Reference:
            WalkReference(object.id, depth);
            break;
        case Object::Keyword:
            PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
        default:
            PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(object.type));
        }
    }

private:
    void AppendName(const std::string& name)
    {
        m_Output += '\x04';
        AppendCount(m_Output, name.size());
        m_Output += name;
    }

    void AppendEntries(const Dictionary& dictionary, bool leaveOutEncoding, unsigned int depth)
    {
        std::vector<const Dictionary::DicItem*> entries;
        entries.reserve(dictionary.Size());
        for (std::size_t i = 0; i < dictionary.Size(); ++i)
            if (!leaveOutEncoding || !IsEncodingEntry(dictionary[i].key))
                entries.push_back(&dictionary[i]);
        std::sort(entries.begin(), entries.end(),
                  [](const Dictionary::DicItem* a, const Dictionary::DicItem* b) { return KeyLess(a->key, b->key); });
        AppendCount(m_Output, entries.size());
        for (const Dictionary::DicItem* entry : entries) {
            AppendName(entry->key);
            Walk(*entry->value, depth + 1);
        }
    }

    void WalkReference(const ObjID& id, unsigned int depth)
    {
        if (m_Seen.count(id)) {
            // Met before: only its kind and a marker, so shared objects and
            // cycles are encoded once.
            const ObjectPtr target = m_Document.ReadIndirectObjectSkeleton(id);
            if (target->type == Object::Reference)
                PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(target->type));
            const char kind = KindByte(*target);
            m_Output += kind;
            m_Output.append(4, '\xFF');
            return;
        }
        m_Visited.push_back(id);
        m_Seen.insert(id);
        const ObjectPtr target = m_Document.ReadIndirectObject(id);
        if (target->type == Object::Reference || target->type > Object::Null)
            PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(target->type));
        Walk(*target, depth + 1);
    }

    const Document& m_Document;
    std::vector<ObjID>& m_Visited;
    std::set<ObjID> m_Seen;
    std::string& m_Output;
};

// True when two ranges that hold bytes share one; negative values count as
// they are (they fail later, when the bytes are read).
bool RangesOverlap(SigByteRanges ranges)
{
    std::sort(ranges.begin(), ranges.end());
    std::int64_t end = std::numeric_limits<std::int64_t>::min();
    for (const auto& range : ranges) {
        if (range.second <= 0)
            continue;
        if (range.first < end)
            return true;
        std::int64_t last;
        end = __builtin_add_overflow(range.first, range.second, &last) ? std::numeric_limits<std::int64_t>::max()
                                                                       : last;
    }
    return false;
}

// Whether the ranges start at 0, reach the end of the stream and leave out
// one gap that holds exactly the signature value.
bool CoversWholeFile(const IO::Stream& stream, PDFVersion version, const SigByteRanges& ranges,
                     const std::string& contents)
{
    if (ranges.empty() || ranges.front().first != 0 || contents.empty())
        return false;
    const std::int64_t streamLength = stream.GetLength();
    std::int64_t covered = 0;
    std::int64_t gapStart = -1;
    std::int64_t gapEnd = -1;
    for (const auto& range : ranges) {
        if (range.first < covered || range.second < 0 || range.first > streamLength ||
            range.second > streamLength - range.first)
            return false;
        if (range.first > covered) {
            if (gapStart >= 0)
                return false;
            gapStart = covered;
            gapEnd = range.first;
        }
        covered = range.first + range.second;
    }
    if (covered != streamLength || gapStart < 0)
        return false;

    // The gap must hold the signature value and nothing else. Its size is
    // bounded by what a hexadecimal string of the value with some white
    // space can take.
    const std::uint64_t gapLength = static_cast<std::uint64_t>(gapEnd - gapStart);
    if (gapLength > 4 * static_cast<std::uint64_t>(contents.size()) + 64)
        return false;
    std::string gap;
    stream.GetChars(gapStart, static_cast<std::size_t>(gapLength), gap);
    if (IsWhiteSpace(gap[0]))
        return false;
    try {
        Reader reader(boost::make_shared<IO::ConstStringBuffer>(gap), nullptr, version, false);
        reader.SetStreamPos(0);
        const ObjectPtr value = reader.TryRead(false, false);
        return value && value->type == Object::String && value->text == contents &&
               reader.GetStreamPos() == static_cast<std::int64_t>(gap.size());
    } catch (const CEL::Errors&) {
        return false;
    }
}

} // namespace

void Document::SetSignParams(const ObjID& signatureID, const SigCertSel& selection)
{
    m_Save->GetSignRequest().Set(signatureID, selection);
}

void Document::GetSignParams(ObjID& signatureID, SigCertSel& selection) const
{
    signatureID = m_Save->GetSignRequest().GetID();
    selection = m_Save->GetSignRequest().GetSelection();
}

bool Document::SigCheckCertificate(const SigCertSel& selection) const
{
    return OpenSSLCheckCert(selection.second);
}

std::vector<SigCertID> Document::SigListCertificates() const
{
    PDL_THROW(ERR_NOT_IMPLEMENTED);
}

SigHashOrData Document::SigGetHashOrData(const SigByteRanges& ranges, SigDigestType digestType,
                                         SigSelection selection) const
{
    if (selection != SigSelectionByteRanges)
        PDL_THROW(ERR_NOT_IMPLEMENTED, static_cast<int>(selection));
    if (digestType != SigDigestData && digestType != SigDigestSHA1)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(digestType));

    SigHashOrData result;
    if (ranges.empty()) {
        const ObjectPtr catalog = ReadIndirectObject(m_CatalogID);
        std::vector<ObjID> visited;
        std::string encoded;
        SigObjectDigest(*catalog, selection, visited, encoded);
        if (digestType == SigDigestData)
            result.push_back(std::move(encoded));
        else
            result.push_back(SHA1().Add(encoded).Finalize());
        return result;
    }

    // Ranges come from the file: negative values cannot be read, and the
    // ranges together may cover no more bytes than the stream holds, so that
    // overlapping ranges cannot multiply what is read and held.
    const std::int64_t streamLength = m_Stream->GetLength();
    std::int64_t total = 0;
    for (const auto& range : ranges) {
        if (range.first < 0 || range.second < 0 || range.second > streamLength - total)
            PDL_THROW(ERR_WRONG_FORMAT, range.first, range.second, streamLength);
        total += range.second;
    }

    if (digestType == SigDigestData) {
        result.resize(ranges.size());
        for (std::size_t i = 0; i < ranges.size(); ++i)
            result[i].reserve(static_cast<std::size_t>(ranges[i].second));
    }
    SHA1 digest;
    std::string bytes;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const auto& range = ranges[i];
        std::string& target = digestType == SigDigestData ? result[i] : bytes;
        if (range.second == 0)
            continue;
        try {
            m_Stream->GetChars(range.first, static_cast<std::size_t>(range.second), target);
        } catch (const CEL::Errors& errors) {
            CEL::Errors prefixed(CEL::ErrorInfo(GetErrorCodeString(ERR_WRONG_FORMAT)), __PRETTY_FUNCTION__,
                                 __LINE__, range.first, range.second, streamLength);
            prefixed.insert(prefixed.end(), errors.begin(), errors.end());
            throw prefixed;
        }
        if (digestType == SigDigestSHA1) {
            digest.Add(bytes);
            bytes.clear();
        }
    }
    if (digestType == SigDigestSHA1)
        result.push_back(digest.Finalize());
    return result;
}

void Document::SigObjectDigest(const Object& object, SigSelection, std::vector<ObjID>& visited,
                               std::string& output) const
{
    ObjectDigestWalk(*this, visited, output).Walk(object, 0);
}

SigStatus Document::SigValidate(const Object& signature, CEL::ProgressMonitor*) const
{
    SigStatus status;
    if (signature.type != Object::Dictionary)
        PDL_THROW(ERR_WRONG_PARAM);

    // An entry that cannot be read counts as absent and as damage.
    const auto entry = [&](const char* key) {
        ConstObjectPtr value = signature.dictionary.Get(key);
        if (value && value->type == Object::Reference) {
            try {
                value = ReadIndirectObject(*value);
            } catch (const CEL::Errors&) {
                status.problems |= SigProblemDamagedDictionary;
                value.reset();
            }
        }
        return value && value->type == Object::Null ? ConstObjectPtr() : value;
    };
    // A value of the wrong kind is dropped with the same mark.
    const auto ofKind = [&](ConstObjectPtr value, Object::Type kind) {
        if (value && value->type != kind) {
            status.problems |= SigProblemDamagedDictionary;
            value.reset();
        }
        return value;
    };

    // A dictionary of another type is not a signature: the caller's error.
    if (const ConstObjectPtr type = entry("Type"))
        if (type->type != Object::Name || type->text != "Sig")
            PDL_THROW(ERR_WRONG_PARAM);
    ofKind(entry("Filter"), Object::Name);
    const ConstObjectPtr subFilterValue = ofKind(entry("SubFilter"), Object::Name);
    const std::string subFilter = subFilterValue ? subFilterValue->text : std::string();
    const ConstObjectPtr contentsValue = ofKind(entry("Contents"), Object::String);
    const std::string contents = contentsValue ? contentsValue->text : std::string();
    if (const ConstObjectPtr cert = entry("Cert")) {
        bool strings = cert->type == Object::String || cert->type == Object::Array;
        for (std::size_t i = 0; cert->type == Object::Array && i < cert->array.Size(); ++i)
            strings = strings && cert->array[i]->type == Object::String;
        if (!strings)
            status.problems |= SigProblemDamagedDictionary;
    }
    const ConstObjectPtr byteRange = entry("ByteRange");
    const ConstObjectPtr name = ofKind(entry("Name"), Object::String);
    const ConstObjectPtr signingTime = ofKind(entry("M"), Object::String);

    if (name) {
        std::u16string text;
        TextStringDecode(name->text, text, false);
        status.signerName = CEL::Error::Type2WStr::ToWStrOrEncode(text);
    }
    if (signingTime) {
        SigStatus::DateTime& t = status.signTime;
        if (!DateStringDecode(signingTime->text, t.year, t.month, t.day, t.hour, t.minute, t.second, t.offsetHours,
                              t.offsetMinutes))
            t = SigStatus::DateTime();
    }

    // The byte ranges, when they are pairs of numbers.
    SigByteRanges ranges;
    bool rangesRead = false;
    if (byteRange && byteRange->type == Object::Array && !byteRange->array.Empty() &&
        byteRange->array.Size() % 2 == 0) {
        rangesRead = true;
        ranges.reserve(byteRange->array.Size() / 2);
        try {
            for (std::size_t i = 0; i < byteRange->array.Size(); i += 2)
                ranges.emplace_back(byteRange->array[i]->ToInt(), byteRange->array[i + 1]->ToInt());
        } catch (const CEL::Errors&) {
            rangesRead = false;
        }
    }
    // Ranges that overlap sign some bytes twice: no signer produces them, so
    // the signature is not checked (and covers nothing).
    const bool overlapping = rangesRead && RangesOverlap(ranges);
    if (rangesRead && !overlapping)
        status.coversWholeFile = CoversWholeFile(*m_Stream, m_Format.Version, ranges, contents);
    if (m_Snapshots->IsModified())
        status.coversWholeFile = false;

    const bool detached = subFilter == "adbe.pkcs7.detached" || subFilter == "ETSI.CAdES.detached";
    if (contents.empty())
        status.problems |= SigProblemNoValue;
    else if (!detached && subFilter != "adbe.pkcs7.sha1")
        status.problems |= SigProblemUnsupportedSubFilter;
    else if (!rangesRead || overlapping)
        status.problems |= SigProblemByteRange;
    if (status.problems & (SigProblemNoValue | SigProblemUnsupportedSubFilter | SigProblemByteRange))
        return status;

    SigHashOrData pieces;
    try {
        pieces = SigGetHashOrData(ranges, detached ? SigDigestData : SigDigestSHA1, SigSelectionByteRanges);
    } catch (const CEL::Errors&) {
        // Ranges outside the file.
        status.problems |= SigProblemByteRange;
        return status;
    }
    const SigBasicStatus basic = OpenSSLValidate(pieces, contents, detached, status.signTime);
    status.invalid = basic.invalid;
    status.problems |= basic.problems;
    status.certificates = basic.certificates;
    return status;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
