/*
 * Maps a CIDFont dictionary to its members and back through a schema, with code of its own for the
 * metrics lists /W and /W2. ReadRecords and WriteRecords are templates shared by both lists;
 * Metrics tells them how many numbers a record holds and which member each goes to. Reading stores
 * sorted records and also keeps the entry itself; writing returns that entry while the records are
 * unchanged, else builds a new array. Code that edits the records therefore has no flag to set.
 */
#include "pdl/adp/fonts/Dictionary_CID_Font.h"

#include <algorithm>
#include <limits>

#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/fonts/Dictionary_CID_SystemInfo.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_CID_Font::W W;
typedef Dictionary_CID_Font::W2 W2;

const Bimap<COS::NameString, Dictionary_CID_Font::Subtype>& CIDFontSubtypes()
{
    static const Bimap<COS::NameString, Dictionary_CID_Font::Subtype> table = {
        {COS::NameConvert("CIDFontType0"), Dictionary_CID_Font::Subtype::CIDFontType0},
        {COS::NameConvert("CIDFontType2"), Dictionary_CID_Font::Subtype::CIDFontType2}};
    return table;
}

// The numbers a record holds for each CID: /W one width, /W2 w1y, vx, vy.
template <class R>
struct Metrics;
// The count is also the step through a list, and Set and Get must use the same order, or a
// rewritten entry would swap its numbers.
template <>
struct Metrics<W> {
    static const std::size_t count = 1;
    static void Set(W& record, const double* values) { record.Width = values[0]; }
    static void Get(const W& record, double* values) { values[0] = record.Width; }
};
template <>
struct Metrics<W2> {
    // Here w1y comes first, while DW2 holds vy first.
    static const std::size_t count = 3;
    static void Set(W2& record, const double* values)
    {
        record.W1y = values[0];
        record.Vx = values[1];
        record.Vy = values[2];
    }
    static void Get(const W2& record, double* values)
    {
        values[0] = record.W1y;
        values[1] = record.Vx;
        values[2] = record.Vy;
    }
};

// One CID's numbers from `count` elements at `at`; false when one of them is
// a reference that names nothing (the walk ends there). Another kind throws
// "PDL::ERR_PDF_SYNTAX".
template <class R>
bool ReadValues(Document& document, const COS::Array& elements, std::size_t at, double* values)
{
    for (std::size_t j = 0; j < Metrics<R>::count; ++j)
        if (!GetDouble(document, elements[at + j], values[j], true))
            return false;
    return true;
}

// The two forms, "c [m1 m2 ...]" (one record per CID) and "first last m"
// (one record for the range), in any mix; an incomplete last group is
// dropped. Sorted by first CID.
template <class R>
bool ReadRecords(Document& document, const COS::ConstObjectPtr& value, std::vector<R>& records,
                 KeptAsRead<std::vector<R>>& asRead)
{
    const COS::ConstObjectPtr array = ReadObject(document, value, false);
    if (!array || array->type != COS::Object::Array)
        return false;
    const std::size_t n = Metrics<R>::count;
    const COS::Array& elements = array->array;
    std::vector<R> read;
    // Room for the largest Metrics count, 3; WriteRecords has a buffer of the same size.
    double values[3];
    for (std::size_t i = 0; i < elements.Size();) {
        std::uint32_t first = 0;
        // The walk also stops when nothing follows the first CID; records already read stay.
        if (!GetInteger(document, elements[i], first, true) || i + 1 >= elements.Size())
            break;
        const COS::ConstObjectPtr next = ReadObject(document, elements[i + 1], true);
        if (!next)
            break;
        if (next->type == COS::Object::Array) {
            const COS::Array& list = next->array;
            bool complete = true;
            for (std::size_t k = 0; complete && k + n <= list.Size(); k += n) {
                // k / n counts the groups: with /W2, first 100 and k 3, this is CID 101. The sum
                // is 64-bit so that a list running past 4294967295 ends the walk instead of
                // wrapping to CID 0.
                const std::uint64_t cid = std::uint64_t(first) + k / n;
                complete = cid <= std::numeric_limits<std::uint32_t>::max() && ReadValues<R>(document, list, k, values);
                if (complete) {
                    R record;
                    record.First = record.Last = static_cast<std::uint32_t>(cid);
                    Metrics<R>::Set(record, values);
                    read.push_back(record);
                }
            }
            // The records gathered up to this point, those of this list included, are still sorted
            // and stored below.
            if (!complete)
                break;
            i += 2;
            continue;
        }
        const std::uint32_t last = static_cast<std::uint32_t>(next->ToInt());
        // i + 1 + n is the index of the group's last number: for /W2 at i = 0 it is 4, so five
        // elements are needed.
        if (i + 1 + n >= elements.Size() || !ReadValues<R>(document, elements, i + 2, values))
            break;
        R record;
        record.First = first;
        record.Last = last;
        Metrics<R>::Set(record, values);
        read.push_back(record);
        i += 2 + n;
    }
    std::sort(read.begin(), read.end(), R::Compare);
    records.swap(read);
    // Must follow the sort and the swap: the entry is kept beside the sorted records, the form in
    // which WriteRecords later passes them to While.
    asRead.Keep(value, records);
    return true;
}

// The entry as read while the records are those read from it. Otherwise a
// range as "first last m"; single CIDs that follow one another as
// "c [m1 m2 ...]". In the stored order.
template <class R>
COS::ObjectPtr WriteRecords(const std::vector<R>& records, const KeptAsRead<std::vector<R>>& asRead)
{
    if (COS::ObjectPtr kept = asRead.While(records))
        return kept;
    if (records.empty())
        return COS::ObjectPtr();
    const std::size_t n = Metrics<R>::count;
    double values[3];
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (std::size_t j = 0; j < records.size();) {
        const R& record = records[j];
        array->array.PushBack(MakeInteger(record.First));
        // For /W, CIDs 10, 11 and 12 of widths 500, 600 and 700, then 20 to 30 of width 250, give
        // [10 [500 600 700] 20 30 250].
        if (record.First != record.Last) {
            array->array.PushBack(MakeInteger(record.Last));
            Metrics<R>::Get(record, values);
            for (std::size_t k = 0; k < n; ++k)
                array->array.PushBack(MakeDouble(values[k]));
            ++j;
            continue;
        }
        COS::ObjectPtr group(new COS::Object());
        group->MakeArray();
        std::size_t k = j;
        // Record j is a single CID, so the body runs at least once and records[k - 1] in the
        // condition exists. The 64-bit sum keeps 0 from counting as the successor of 4294967295.
        do {
            Metrics<R>::Get(records[k], values);
            for (std::size_t v = 0; v < n; ++v)
                group->array.PushBack(MakeDouble(values[v]));
            ++k;
        } while (k < records.size() && records[k].First == records[k].Last &&
                 std::uint64_t(records[k].First) == std::uint64_t(records[k - 1].First) + 1);
        array->array.PushBack(group);
        j = k;
    }
    return array;
}

bool ReadW(Dictionary_CID_Font& font, Document& document, const COS::ConstObjectPtr& value, bool)
{
    return ReadRecords(document, value, font.w, font.w_AsRead);
}

COS::ObjectPtr WriteW(const Dictionary_CID_Font& font) { return WriteRecords(font.w, font.w_AsRead); }

bool ReadW2(Dictionary_CID_Font& font, Document& document, const COS::ConstObjectPtr& value, bool)
{
    return ReadRecords(document, value, font.w2, font.w2_AsRead);
}

COS::ObjectPtr WriteW2(const Dictionary_CID_Font& font) { return WriteRecords(font.w2, font.w2_AsRead); }

// Producers leave out /Type of the descendant: its /Subtype names a CIDFont.
bool NamesACIDFont(Document& document, const COS::ConstObjectPtr& object)
{
    // The same two names as in CIDFontSubtypes; a new subtype has to be added to both.
    static const std::vector<COS::NameString> names = {COS::NameConvert("CIDFontType0"),
                                                       COS::NameConvert("CIDFontType2")};
    return CheckDictionaryNameValue(document, object, COS::NameConvert("Subtype"), names, false, false);
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_CID_Font)
{
    // DW and DW2 are left out at 1000 and 880 -1000, the values PDF gives an absent entry, so
    // their initial values must not change. /W and /W2 need Custom because each fills two members,
    // the records and the entry as read.
    return Schema<Self>()
        .Type({"Font"}, NameRule::Listed, NameRule::Listed)
        .TypeImplied(NamesACIDFont)
        .Member("Subtype", &Self::subtype, CIDFontSubtypes()).Required(ERR_PDF_SYNTAX)
        .Member("BaseFont", &Self::BaseFont, AsName).Required(ERR_PDF_SYNTAX)
        .Member("CIDSystemInfo", &Self::CIDSystemInfo)
        .Member("FontDescriptor", &Self::FontDescriptor)
        .Member("DW", &Self::DW).OmitDefault()
        .Custom("W", ReadW, WriteW)
        .Member("DW2", &Self::DW2).OmitDefault()
        .Custom("W2", ReadW2, WriteW2)
        // The name wins when both are set.
        .Alternatives("CIDToGIDMap", &Self::CIDToGIDMap, &Self::CIDToGIDMapStream);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
