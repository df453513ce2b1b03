// Where the references to a few objects lie in the file's bytes and in its
// object streams: for a deletion that must tell whether what it removes is
// named by anything else, without reading every object of the document.
// The scan finds every reference the reader folds and more (one inside a
// string, a comment or stream data counts too), so a number whose every
// reference lies in the texts of a few known objects is named by no other
// object that the file holds.
#include "pdl/cos/document/ReadPart.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "CEL/Error.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/HeaderScan.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

typedef TextPlaces Places;

bool ByBegin(const TextPlace& a, const TextPlace& b)
{
    return a.begin < b.begin;
}

// The place of `places` (sorted by begin) that holds the position.
const TextPlace* PlaceAt(const Places& places, std::int64_t position)
{
    auto after = std::upper_bound(places.begin(), places.end(), position,
                                  [](std::int64_t at, const TextPlace& place) { return at < place.begin; });
    if (after == places.begin())
        return nullptr;
    --after;
    return position < after->end ? &*after : nullptr;
}

// What the sink of one scan sorts: the numbers asked for, the places of
// the data scanned (none when they are not sure), and the answers.
struct HolderSearch {
    const std::unordered_set<ObjNo>& numbers;
    // The least and the greatest of them: most references name others.
    ObjNo least;
    ObjNo greatest;
    const Places* places;
    std::unordered_map<ObjNo, std::vector<ObjID>>& holders;
    std::unordered_set<ObjNo>& elsewhere;
};

void SortReference(void* context, ObjNo number, std::int64_t position)
{
    HolderSearch& search = *static_cast<HolderSearch*>(context);
    if (number < search.least || number > search.greatest || search.numbers.count(number) == 0)
        return;
    const TextPlace* place = search.places ? PlaceAt(*search.places, position) : nullptr;
    if (place)
        search.holders[number].push_back(place->id);
    else
        search.elsewhere.insert(number);
}

} // namespace

bool Document::ReadPart::FindTextPlace(const ObjID& id, TextPlace& place) const
{
    PlainText text;
    if (!FindPlainText(id, text, false))
        return false;
    const CRTEntry* entry = m_Document.m_CRT->FindInUse(id);
    if (!entry)
        return false;
    place.id = id;
    place.container = entry->m_Container;
    // In the file the text's bytes start at the object's header.
    const std::int64_t base = entry->m_Container == 0 ? entry->GetOffset() : 0;
    place.begin = base + (entry->m_Container == 0 ? 0 : static_cast<std::int64_t>(text.begin));
    place.end = base + static_cast<std::int64_t>(text.end);
    place.names.clear();
    for (const PlainScan::Mark& mark : text.marks)
        if (mark.reference)
            place.names.push_back(mark.id);
    return true;
}

bool Document::ReadPart::FindPlaceInStream(const CRTEntry& entry, TextPlace& place) const
{
    try {
        const DecodedObjectStream::Ptr stream = QuietObjectStream(entry);
        std::size_t position = 0;
        if (!stream || !stream->GetBytes() ||
            !stream->FindObject(entry, &m_Document, m_Document.m_Format.Version, m_Document.m_Strict, position))
            return false;
        // Any plain value: an object stream holds numbers and strings too.
        // A reference at the top, which the read does not fold, is taken
        // whole: longer than the read, which only makes a clash likelier.
        PlainScan scan(*stream->GetBytes(), position, kMaxPlaceDepth);
        scan.AllowRepeatedKeys();
        scan.SkipWhiteSpace();
        const std::size_t begin = scan.Position();
        if (!scan.Value(0))
            return false;
        place.id = entry.m_ID;
        place.container = entry.m_Container;
        place.begin = static_cast<std::int64_t>(begin);
        place.end = static_cast<std::int64_t>(scan.Position());
        return true;
    } catch (const CEL::Errors&) {
        return false;
    }
}

bool Document::ReadPart::PlacesStandApart(const Places& held) const
{
    if (held.empty())
        return true;
    // Per place, the object that the table places last before it.
    std::vector<std::pair<std::int64_t, ObjID>> before(held.size(), std::make_pair(std::int64_t(-1), ObjID()));
    for (const CRTEntry& entry : m_Document.m_CRT->Entries()) {
        if (!entry.IsInUse() || entry.m_Container != 0)
            continue;
        const std::int64_t offset = entry.GetOffset();
        const auto after = std::upper_bound(held.begin(), held.end(), offset,
                                            [](std::int64_t at, const TextPlace& place) { return at < place.begin; });
        if (after != held.begin() && offset < std::prev(after)->end && !(std::prev(after)->id == entry.m_ID))
            return false;
        if (after != held.end()) {
            std::pair<std::int64_t, ObjID>& last = before[static_cast<std::size_t>(after - held.begin())];
            if (offset > last.first)
                last = std::make_pair(offset, entry.m_ID);
        }
    }
    for (std::size_t i = 1; i < before.size(); ++i)
        if (before[i - 1].first > before[i].first)
            before[i] = before[i - 1];
    std::unordered_set<ObjNo> placed;
    for (const TextPlace& place : held)
        placed.insert(place.id.objNo);
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (before[i].first < 0)
            continue;
        // A place before it ends before it, or its offset would lie inside.
        const ObjID& previous = before[i].second;
        if (placed.count(previous.objNo) != 0)
            continue;
        std::int64_t end = 0;
        if (!ValueEndInFile(m_Document.CRTGetObjEntry(previous), end) || end > held[i].begin)
            return false;
    }
    return true;
}

bool Document::ReadPart::FindReferenceHolders(const std::vector<TextPlace>& places,
                                              const std::unordered_set<ObjNo>& numbers,
                                              std::unordered_map<ObjNo, std::vector<ObjID>>& holders,
                                              std::unordered_set<ObjNo>& elsewhere) const
{
    holders.clear();
    elsewhere.clear();
    std::unordered_map<ObjNo, Places> byContainer;
    for (const TextPlace& place : places)
        byContainer[place.container].push_back(place);
    // The object streams the table names, and the objects it places in
    // those that hold places.
    std::vector<ObjNo> containers;
    std::unordered_map<ObjNo, std::vector<ObjID>> members;
    for (const CRTEntry& entry : m_Document.m_CRT->Entries()) {
        if (!entry.IsInUse() || entry.m_Container == 0)
            continue;
        // The objects of the stream being written are read from the writer.
        if (m_Writer.Fills(entry.m_Container))
            return false;
        if (containers.empty() || containers.back() != entry.m_Container)
            containers.push_back(entry.m_Container);
        if (byContainer.count(entry.m_Container) != 0)
            members[entry.m_Container].push_back(entry.m_ID);
    }
    std::sort(containers.begin(), containers.end());
    containers.erase(std::unique(containers.begin(), containers.end()), containers.end());
    for (auto& container : byContainer) {
        Places& held = container.second;
        std::sort(held.begin(), held.end(), ByBegin);
        // The file's bytes: an offset of the table may fall inside a place's
        // text, whose references it would then read too, or a place may
        // begin inside the text of the object before it.
        if (container.first == 0) {
            if (!PlacesStandApart(held))
                return false;
            continue;
        }
        // A place in an object stream is sure only when the texts of all its
        // objects tile the data: an index may place an object inside
        // another's text, whose references it would then read too. The
        // places given count with them: an object deleted since its place
        // was taken is no longer among them, but its text is still there.
        Places all = held;
        bool tiled = true;
        for (const ObjID& id : members[container.first]) {
            if (std::any_of(held.begin(), held.end(), [&](const TextPlace& place) { return place.id == id; }))
                continue;
            TextPlace place;
            if (!FindPlaceInStream(m_Document.CRTGetObjEntry(id), place)) {
                tiled = false;
                break;
            }
            all.push_back(place);
        }
        std::sort(all.begin(), all.end(), ByBegin);
        for (std::size_t i = 1; tiled && i < all.size(); ++i)
            tiled = all[i - 1].end <= all[i].begin;
        if (!tiled)
            held.clear();
    }
    const auto placesOf = [&](ObjNo container) -> const Places* {
        const auto found = byContainer.find(container);
        return found == byContainer.end() || found->second.empty() ? nullptr : &found->second;
    };
    if (numbers.empty())
        return true;
    const auto range = std::minmax_element(numbers.begin(), numbers.end());
    HolderSearch file{numbers, *range.first, *range.second, placesOf(0), holders, elsewhere};
    ScanNamedNumbers(m_Document.m_Stream, false, SortReference, &file);
    for (const ObjNo container : containers) {
        DecodedObjectStream::Ptr stream = GetCache().Find(container);
        if (!stream || !stream->GetBytes()) {
            // Loaded as a read loads it; one that warns is left to the walk,
            // which gives the warnings.
            try {
                if (!ReadWithoutWarnings([&] { stream = LoadObjectStream(container); }))
                    return false;
            } catch (const CEL::Errors& errors) {
                if (!IsMissingOrDamaged(errors))
                    throw;
                // Its objects do not read: none of them names anything.
                continue;
            }
            if (!stream || !stream->GetBytes())
                return false;
        }
        HolderSearch search{numbers, *range.first, *range.second, placesOf(container), holders, elsewhere};
        ScanReferencedNumbers(*stream->GetBytes(), SortReference, &search);
    }
    return true;
}

bool Document::ReadPart::ChangedObjects(std::size_t most, std::vector<ObjID>& changed) const
{
    changed.clear();
    for (const CRTEntry& entry : m_Document.m_CRT->Entries()) {
        if (!entry.IsInUse() || !entry.IsModified())
            continue;
        if (changed.size() == most)
            return false;
        changed.push_back(entry.m_ID);
    }
    return true;
}

// The document's face of these scans.

bool Document::FindTextPlace(const ObjID& id, TextPlace& place) const
{
    return m_Read->FindTextPlace(id, place);
}

bool Document::FindReferenceHolders(const std::vector<TextPlace>& places, const std::unordered_set<ObjNo>& numbers,
                                    std::unordered_map<ObjNo, std::vector<ObjID>>& holders,
                                    std::unordered_set<ObjNo>& elsewhere) const
{
    return m_Read->FindReferenceHolders(places, numbers, holders, elsewhere);
}

bool Document::ChangedObjects(std::size_t most, std::vector<ObjID>& changed) const
{
    return m_Read->ChangedObjects(most, changed);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
