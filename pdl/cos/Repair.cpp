// Rebuilding the cross-reference table of a damaged file by scanning it.
//
// Every " obj" that is followed by white space or by the start of a
// dictionary, array or name is a candidate; a backward walk then recognises
// "<number> <generation> obj" in front of it:
//   state 0 (start) -digit-> 1 (generation) -space-> 2 -digit-> 3 (number),
// and the header starts after the first byte in state 3 that is not a digit.
// Headers found later in the file replace earlier ones for the same number,
// so the last definition wins. The trailer is the last "trailer" keyword
// with white space on both sides; the repaired table is not chained to any
// older section.
#include "pdl/cos/Document.h"

#include "CEL/Progress.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Reader.h"
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Start of the object header whose "obj" follows the white space at `p`, or
// -1 when the bytes before it are not "<digits> <digits> ".
std::int64_t FindHeaderStart(const IO::InputStream& stream, std::int64_t p)
{
    int state = 0;
    for (std::int64_t q = p - 1; q >= 0; --q) {
        const char c = stream.GetChar(q);
        if (IsWhiteSpace(c)) {
            if (state == 1)
                state = 2;
            else if (state == 3)
                return q + 1;
        } else if (IsDigit(c)) {
            if (state == 0)
                state = 1;
            else if (state == 2)
                state = 3;
        } else {
            return state == 3 ? q + 1 : -1;
        }
    }
    return -1;
}

} // namespace

void Document::CRTLoadDamaged(CEL::ProgressMonitor* monitor)
{
    m_CRTEntries.clear();
    ResetCRTRanges();
    const std::int64_t length = m_Stream->GetLength();
    // The scan always tolerates damage, whatever the document's mode.
    Reader reader(m_Stream, this, m_Format.Version, false);
    CEL::ProgressReporter reporter(monitor, 0, length - 5);

    for (std::int64_t p = 0; p + 6 <= length; ++p) {
        if (IsWhiteSpace(m_Stream->GetChar(p)) && m_Stream->GetChar(p + 1) == 'o' &&
            m_Stream->GetChar(p + 2) == 'b' && m_Stream->GetChar(p + 3) == 'j') {
            const char next = m_Stream->GetChar(p + 4);
            if (IsWhiteSpace(next) || next == '<' || next == '[' || next == '/') {
                const std::int64_t start = FindHeaderStart(*m_Stream, p);
                if (start < 0)
                    continue;
                reader.SetStreamPos(start);
                const std::int64_t number = reader.Read(false, false)->ToInt();
                const std::int64_t generation = reader.Read(false, false)->ToInt();
                // Numbers outside 1..MaxObjNo name no object that can be read.
                if (number >= 1 && static_cast<ObjNo>(number) <= MaxObjNo)
                    CRTAddEntry(CRTEntry(ObjID(static_cast<ObjNo>(number), static_cast<std::uint16_t>(generation)),
                                         0, start, true, true),
                                true);
            }
        }
        reporter.SetProgress(reader.GetStreamPos());
    }

    std::int64_t trailer = m_Stream->FindString("trailer", -1, -1, IO::InputStream::Backward);
    while (trailer >= 0) {
        if (IsWhiteSpace(m_Stream->GetChar(trailer - 1)) && IsWhiteSpace(m_Stream->GetChar(trailer + 7)))
            break;
        trailer = trailer > 0 ? m_Stream->FindString("trailer", 0, trailer - 1, IO::InputStream::Backward) : -1;
    }
    if (trailer < 0)
        PDL_THROW(ERR_PDF_STRUCTURE);
    reader.SetStreamPos(trailer + 7);
    const ObjectPtr dictionary = reader.Read(false, false);
    std::int64_t ignored = -1;
    CRTReadTrailerDic(*dictionary, ignored);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
