// Reading one cross-reference stream: an indirect stream whose dictionary is
// also the trailer and whose decoded data holds fixed-width big-endian
// entries, described by "W" (field widths) and "Index" (pairs of first object
// number and count).
//
// The data must hold every entry the index announces: widths and counts come
// from the file, so they are checked against the decoded length before any
// entry is read or any room is reserved. Short data fails the section (and a
// non-strict document is then repaired by scanning).
#include "pdl/cos/document/LoadPart.h"

#include <algorithm>
#include <limits>
#include <set>

#include "CEL/Progress.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// A field's big-endian value; of a field wider than 8 bytes the last 8 count.
// The usual widths are read without a loop.
inline std::uint64_t ReadField(const unsigned char*& at, std::uint64_t width)
{
    const unsigned char* const p = at;
    at += width;
    switch (width) {
    case 0:
        return 0;
    case 1:
        return p[0];
    case 2:
        return (std::uint64_t(p[0]) << 8) | p[1];
    case 3:
        return (std::uint64_t(p[0]) << 16) | (std::uint64_t(p[1]) << 8) | p[2];
    case 4:
        return (std::uint64_t(p[0]) << 24) | (std::uint64_t(p[1]) << 16) | (std::uint64_t(p[2]) << 8) | p[3];
    default:
        break;
    }
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < width; ++i)
        value = (value << 8) | p[i];
    return value;
}

} // namespace

std::int64_t Document::LoadPart::CRTLoadCRTStream(std::int64_t offset, CEL::ProgressMonitor* monitor)
{
    if (offset >= m_Document.m_Stream->GetLength())
        PDL_THROW(ERR_PDF_STRUCTURE);
    Reader reader(m_Document.m_Stream, &m_Document, m_Document.m_Format.Version, m_Document.m_Strict);
    reader.SetStreamPos(offset);
    const ObjectPtr number = reader.Read(false, false);
    // The reader stops right after the number's digits.
    const std::int64_t header = reader.GetStreamPos() - static_cast<std::int64_t>(number->text.size());
    const ObjectPtr generation = reader.TryRead(false, false);
    const ObjectPtr keyword = reader.TryRead(false, false);
    if (!IsNumber(number) || !IsNumber(generation) || !keyword || keyword->text != "obj")
        PDL_THROW(ERR_PDF_STRUCTURE);

    m_Document.m_Format.CRTStream = true;

    const ObjectPtr stream = reader.Read(false, false);
    if (stream->type != Object::Stream)
        PDL_THROW(ERR_PDF_STRUCTURE);
    std::int64_t ignored = -1;
    const std::int64_t previous = CRTReadTrailerDic(*stream, ignored);
    if (m_Read.DecodeIndirectObject(*stream, nullptr))
        m_Document.m_Format.Compressed = true;

    const Dictionary& entries = stream->dictionary;
    if (m_Document.m_Strict) {
        const ConstObjectPtr type = entries.Get("Type");
        if (!type || type->type != Object::Name || type->text != "XRef")
            PDL_THROW(ERR_PDF_SYNTAX);
    }
    const ConstObjectPtr size = entries.Get("Size");
    if (!IsNumber(size))
        PDL_THROW(ERR_PDF_SYNTAX);
    const ConstObjectPtr w = entries.Get("W");
    if (!w || w->type != Object::Array || w->array.Size() != 3)
        PDL_THROW(ERR_PDF_SYNTAX);
    std::uint64_t widths[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!IsNumber(w->array[i]))
            PDL_THROW(ERR_PDF_SYNTAX);
        const std::int32_t width = static_cast<std::int32_t>(w->array[i]->ToInt());
        if (width < 0)
            PDL_THROW(ERR_PDF_SYNTAX);
        widths[i] = static_cast<std::uint64_t>(width);
    }
    // Entries of no bytes at all would let a count alone, with no data
    // behind it, describe billions of objects.
    const std::uint64_t entrySize = widths[0] + widths[1] + widths[2];
    if (entrySize == 0)
        PDL_THROW(ERR_PDF_SYNTAX);

    std::vector<std::pair<std::int64_t, std::uint32_t>> pairs;
    const ConstObjectPtr index = entries.Get("Index");
    if (index) {
        if (index->type != Object::Array || index->array.Size() == 0 || index->array.Size() % 2 != 0)
            PDL_THROW(ERR_PDF_SYNTAX);
        for (std::size_t i = 0; i < index->array.Size(); i += 2) {
            if (!IsNumber(index->array[i]) || !IsNumber(index->array[i + 1]))
                PDL_THROW(ERR_PDF_SYNTAX);
            pairs.push_back(std::make_pair(index->array[i]->ToInt(),
                                           static_cast<std::uint32_t>(index->array[i + 1]->ToInt())));
        }
    } else {
        pairs.push_back(std::make_pair(std::int64_t(0), static_cast<std::uint32_t>(size->ToInt())));
    }

    std::uint64_t total = 0;
    for (const std::pair<std::int64_t, std::uint32_t>& pair : pairs)
        total += pair.second;
    const std::string& data = stream->text;
    std::uint64_t needed = 0;
    if (__builtin_mul_overflow(total, entrySize, &needed) || needed > data.size())
        PDL_THROW(ERR_PDF_SYNTAX);
    // Only an object that is a cross-reference stream is hidden: a wrong
    // offset that leads to another object leaves that object readable, also
    // for the repair that follows. A number that a newer section gave to
    // another object is that object's.
    m_Document.m_CRT->HideCrossReferenceStream(static_cast<ObjNo>(number->ToInt()), offset, header);

    CEL::ProgressReporter reporter(monitor, 0, static_cast<long long>(total));
    // An inert reporter (no monitor, or one that declined) is not called for
    // each of what may be millions of entries.
    const bool reporting = reporter.GetProgressMonitor() != nullptr;
    // The data holds every entry (checked above).
    const unsigned char* at = reinterpret_cast<const unsigned char*>(data.data());
    // A subsection's entries go into the table in runs of a bounded size, so
    // that the run stays in the cache. A failure in the middle fails the
    // whole load, which drops the table.
    const std::size_t kRunSize = 1024;
    std::vector<CRTEntry> run;
    run.reserve(kRunSize);
    for (const std::pair<std::int64_t, std::uint32_t>& pair : pairs) {
        // The data backs the count; the reservation is also kept within what
        // the file itself could hold.
        m_Document.m_CRT->ReserveAnnounced(pair.second, 1, m_Document.m_Stream->GetLength());
        for (std::uint32_t k = 0; k < pair.second; ++k) {
            const std::uint64_t type = widths[0] == 0 ? 1 : ReadField(at, widths[0]);
            const std::uint64_t field2 = ReadField(at, widths[1]);
            const std::uint64_t field3 = ReadField(at, widths[2]);
            const ObjNo n = static_cast<ObjNo>(pair.first) + k;
            // Numbers beyond the largest object number cannot be read; they
            // get no entry.
            const bool usable = n != 0 && n <= MaxObjNo;
            switch (type) {
            case 0:
                if (usable)
                    run.push_back(CRTEntry(ObjID(n, static_cast<std::uint16_t>(field3)), 0, 0, false, false));
                break;
            case 1:
                if (n == 0)
                    break;
                if (field2 != 0) {
                    if (usable)
                        run.push_back(CRTEntry(ObjID(n, static_cast<std::uint16_t>(field3)), 0,
                                               static_cast<std::int64_t>(field2), true, false));
                } else {
                    if (m_Document.m_Strict)
                        PDL_THROW(ERR_PDF_SYNTAX);
                    if (usable)
                        run.push_back(CRTEntry(ObjID(n, static_cast<std::uint16_t>(field3)), 0, 0, false, true));
                }
                break;
            case 2:
                if (usable)
                    run.push_back(CRTEntry(ObjID(n, 0), field2, static_cast<std::int64_t>(field3), true, false));
                break;
            default:
                PDL_THROW(ERR_PDF_SYNTAX);
            }
            if (reporting)
                ++reporter;
            if (run.size() == kRunSize) {
                m_Document.m_CRT->AddEntries(run);
                run.clear();
            }
        }
        m_Document.m_CRT->AddEntries(run);
        run.clear();
    }
    return previous;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
