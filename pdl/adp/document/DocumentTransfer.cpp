// Copying object closures from another typed document (or from this one).
//
// The roots, and every object they reach through references, are copied into
// this document under new numbers, so that the copies form a closed set here.
// References to excluded objects, and to objects the source does not have,
// become null: callers stop the walk at the page tree and the document level
// through the excluded objects.
//
// The roots are read first, in their current form (unsaved changes
// included), numbered together and stored first, after a completion the
// caller gives has written into them what they inherit. The objects they
// reach are then taken in the order they lie in the source, object stream by
// object stream, so that each stream is decoded once. An object that needs
// only renumbering (a token scan finds its text plain) is copied as its text
// with the references renumbered; any other is read into an object, with the
// reader's repairs and warnings, and an object that cannot be read, or whose
// body is a reference, is copied as null. A stream's /Length is its data's
// length in the copy, as the save writes it: an integer object it names is
// copied only when something else reaches it. A stream keeps its source's bytes
// and filters (only a Crypt filter, which names the source's encryption, is
// decoded; a chain that cannot be is copied as read), and the save writes it
// so: a stream the source keeps without a filter is not compressed. Each copy
// is kept as a modified, unloaded entry with its text in the temporary store,
// built into a typed object on first use and written at the next save.
//
// Numbers are given in the order of first sight. An id copied or waiting to be
// copied is not entered again, so every source object is copied once and
// cycles end. The numbers of a transfer's copies, when they form one run, are
// recorded: the copies refer only to one another, to nothing and to what the
// completion names, so the save's search for unreachable objects passes over
// them until they change.
//
// A copy within one document maps references by the objects the document had
// when the copy began: the numbers it hands out are never taken for source
// objects (else a reference to a missing object would lead to a copy, whose
// copy is the next one). Nor does it hand out a number that the objects it
// copies name without an object behind it: the originals would then name a
// copy. The caller may name objects that the copies share with the
// originals (the optional-content groups the document lists): references to
// them stay as they are, and they are not copied.
#include "pdl/adp/document/Document.h"
#include "pdl/adp/document/ObjectReferences.h"

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

#include "CEL/Progress.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/FilterEntries.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/read/PlainScan.h"
#include "pdl/cos/xref/CRTEntry.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// A fresh object the rewrite may change in place: a serialization may share
// values with the typed object it comes from, which must stay as it is.
COS::ObjectPtr OwnCopy(const COS::ObjectPtr& object)
{
    if (!object)
        PDL_THROW(ERR_MM_INCONSISTENCY);
    return COS::ObjectPtr(new COS::Object(*object));
}

// Stream data is copied as it is encoded, with its filters: the copy keeps
// the source's bytes, and saving it neither decodes nor compresses it again
// (nor turns a JPEG into raw samples). Only a chain with a Crypt filter,
// which names the source's encryption, is decoded; filters that cannot be
// read are copied as they are.
bool KeepsEncoded(const COS::Object& object, const COS::ObjectSource& source)
{
    if (object.type != COS::Object::Stream)
        return false;
    COS::ConstObjectPtr filter;
    try {
        filter = COS::ReadFilterList(object, &source);
    } catch (const CEL::Errors&) {
        return true;
    }
    auto isCrypt = [](const COS::ConstObjectPtr& name) {
        return name && name->type == COS::Object::Name && name->text == "Crypt";
    };
    if (filter && filter->type == COS::Object::Array) {
        for (std::size_t i = 0; i < filter->array.Size(); ++i)
            if (isCrypt(filter->array[i]))
                return false;
        return true;
    }
    return !isCrypt(filter);
}

} // namespace

// Walks one object depth-first, in the order of its entries and elements.
class Document::ReferenceMapper {
public:
    // `added` receives each id as it is first met, but for the roots, which
    // the transfer copies by itself; `made`, given in a copy within one
    // document, holds the ids the copy numbered (and the numbers it passes
    // over), which are not source objects; `shared`, given there too, the
    // ids whose references stay as they are, each one met entered in
    // `sharedMet`.
    ReferenceMapper(Document& target, const Document& source, const ObjIDSet& excluded, const ObjIDSet& roots,
                    ObjIDMap& map, std::vector<COS::ObjID>& added, ObjIDSet* made = nullptr,
                    const ObjIDSet* shared = nullptr, ObjIDSet* sharedMet = nullptr)
        : m_Target(target), m_Source(source), m_Excluded(excluded), m_Roots(roots), m_Map(map), m_Added(added),
          m_Made(made), m_Shared(shared), m_SharedMet(sharedMet)
    {
    }

    void Walk(COS::Object& object, unsigned int depth)
    {
        // Objects made by the parser or copied are bounded the same way.
        if (depth >= COS::MaxNestingDepth)
            PDL_THROW(ERR_INCONSISTENCY);
        if (object.type == COS::Object::Dictionary || object.type == COS::Object::Stream) {
            for (std::size_t i = 0; i < object.dictionary.Size(); ++i)
                Visit(object.dictionary[i].value, depth);
        } else if (object.type == COS::Object::Array) {
            for (std::size_t i = 0; i < object.array.Size(); ++i)
                Visit(object.array[i], depth);
        }
    }

    // A reference to the source's id: the id of its copy, numbered and
    // noted when new; false for a reference that becomes null. An id met
    // before keeps its copy: what decided for it does not change while the
    // transfer runs.
    bool Map(COS::ObjID& id)
    {
        const ObjIDMap::const_iterator found = m_Map.find(id);
        if (found != m_Map.end()) {
            id = found->second;
            return true;
        }
        if (m_Excluded.count(id) || (m_Made && m_Made->count(id)) ||
            !m_Source.m_COSDocument->CheckIfIndirectObjectExists(id))
            return false;
        if (m_Shared && m_Shared->count(id)) {
            if (m_SharedMet)
                m_SharedMet->insert(id);
            return true;
        }
        if (!m_Roots.count(id))
            m_Added.push_back(id);
        m_Target.MapObjID(m_Map, id);
        if (m_Made)
            m_Made->insert(id);
        return true;
    }

    // The text of a copy from the source's text.
    void Renumber(const COS::PlainText& plain, std::string& text)
    {
        COS::RenumberPlainText(plain, [this](COS::ObjID& id) { return Map(id); }, text);
    }

private:
    void Visit(const COS::ObjectPtr& value, unsigned int depth)
    {
        if (!value)
            PDL_THROW(ERR_INCONSISTENCY);
        if (value->type != COS::Object::Reference) {
            Walk(*value, depth + 1);
            return;
        }
        if (!Map(value->id))
            value->MakeNullObject();
    }

    Document& m_Target;
    const Document& m_Source;
    const ObjIDSet& m_Excluded;
    const ObjIDSet& m_Roots;
    ObjIDMap& m_Map;
    std::vector<COS::ObjID>& m_Added;
    ObjIDSet* m_Made;
    const ObjIDSet* m_Shared;
    ObjIDSet* m_SharedMet;
};

// One transfer, step by step, with what its steps share: the ids met, the
// map from source ids to copies, the queue of the objects still to copy and
// the walk that rewrites references.
class Document::Transfer {
public:
    // The objects still to copy, taken stream by stream: the next one comes
    // from the object stream of the last one while that has any left, else it
    // is the first by stream and place (objects outside streams, as stream 0,
    // by their offset). The source keeps only a few decoded object streams:
    // taken in an order unrelated to where they lie, the objects of a file of
    // many streams decode the same streams again and again.
    class Queue {
    public:
        explicit Queue(const COS::Document& source) : m_Source(source) {}

        void Add(const COS::ObjID& id)
        {
            Key key{0, 0, id};
            try {
                const COS::CRTEntry& entry = m_Source.CRTGetObjEntry(id);
                key.container = entry.m_Container;
                key.position = entry.m_Position;
            } catch (const CEL::Errors&) {
                // Read, and copied as null, with the objects outside streams.
            }
            m_Keys.insert(key);
        }
        bool Empty() const { return m_Keys.empty(); }
        COS::ObjID Next()
        {
            auto it = m_Keys.lower_bound(Key{m_Last, std::numeric_limits<std::int64_t>::min(), COS::ObjID()});
            if (it == m_Keys.end() || it->container != m_Last)
                it = m_Keys.begin();
            m_Last = it->container;
            const COS::ObjID id = it->id;
            m_Keys.erase(it);
            return id;
        }

    private:
        struct Key {
            COS::ObjNo container;
            std::int64_t position;
            COS::ObjID id;
            bool operator<(const Key& other) const
            {
                return std::tie(container, position, id.objNo, id.genNo) <
                       std::tie(other.container, other.position, other.id.objNo, other.id.genNo);
            }
        };

        const COS::Document& m_Source;
        std::set<Key> m_Keys;
        COS::ObjNo m_Last = 0;
    };

    // Within one document, the numbers that the objects to copy name without
    // an object behind them are held while the copy runs, so that no copy
    // gets one (NewObjectID passes over held entries).
    Transfer(Document& target, const Document& source,
             const std::vector<Memory::SwapablePtr<Memory::Swapable>>& excluded,
             const std::vector<Memory::SwapablePtr<Memory::Swapable>>& roots, const ObjIDSet* shared);

    // Reads and numbers the roots, then completes and stores their copies.
    void CopyRoots(const std::vector<Memory::SwapablePtr<Memory::Swapable>>& roots, CEL::ProgressMonitor* monitor,
                   RootCompletion* completion, std::vector<Memory::ObjRepPtr>& result);
    // Copies the objects the copies reach, until none is left.
    void CopyReached();
    // The copies of the source objects that `links` asks about.
    void ListCopies(TransferLinks& links) const;
    // Records the numbers of the copies when they form one run.
    void RecordRun(const std::vector<Memory::ObjRepPtr>& result, RootCompletion* completion);

private:
    // The held numbers, freed once the transfer is done, under a generation
    // no reference names: they keep naming nothing.
    struct HeldNumbers {
        Document& document;
        std::vector<Memory::ObjRepPtr> entries;
        ~HeldNumbers();
    };

    // The mapper's walk, with the objects it makes pending queued.
    void Walk(COS::Object& object);

    Document& m_Target;
    const Document& m_Source;
    const bool m_Within;
    ObjIDSet m_Excluded, m_Roots, m_Made, m_SharedMet;
    ObjIDMap m_Map;
    Queue m_Queue;
    std::vector<COS::ObjID> m_Added;
    HeldNumbers m_Held;
    ReferenceMapper m_Mapper;
};

void Document::MapObjID(ObjIDMap& map, COS::ObjID& id)
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    const ObjIDMap::const_iterator found = map.find(id);
    if (found != map.end()) {
        id = found->second;
        return;
    }
    const COS::ObjID copy = AddNewObject();
    map.emplace(id, copy);
    id = copy;
}

COS::ObjectPtr Document::ReadForCopy(const COS::ObjID& id, bool& raw) const
{
    raw = false;
    try {
        COS::ObjectPtr object = GetCOSObject(id, false);
        // A reference is no value an object can have, nor be written with:
        // copied as null, as what cannot be read.
        if (object->type == COS::Object::Reference)
            return COS::ObjectPtr(new COS::Object(nullptr));
        const bool encoded = KeepsEncoded(*object, *m_COSDocument);
        if (!encoded && object->type == COS::Object::Stream) {
            // A chain that cannot be decoded (a Crypt filter naming what the
            // source lacks) is copied as its bytes and filters, as read: a
            // stream never becomes null.
            const COS::ObjectPtr decoded(new COS::Object(*object));
            try {
                DecodeStream(*decoded);
                object = decoded;
            } catch (const CEL::Errors& errors) {
                if (!COS::IsMissingOrDamaged(errors))
                    throw;
            }
        }
        const std::unordered_map<COS::ObjID, ObjectCollection::iterator, COS::ObjID::Hasher>::const_iterator it =
            m_Index.find(id);
        const Memory::SwapableRef* record = it != m_Index.end() ? it->second->GetRef() : nullptr;
        if (record && record->m_Object && record->m_Modified)
            object = OwnCopy(object);
        // Data changed or made here is not as any file had it.
        raw = encoded && !object->dictionary.Get("Filter") &&
              (!record || !record->m_Modified || m_RawCopies.count(id) != 0);
        return object;
    } catch (...) {
        // Whatever cannot be read is copied as a null object.
        return COS::ObjectPtr(new COS::Object(nullptr));
    }
}

bool Document::PlainTextForCopy(const COS::ObjID& id, COS::PlainText& text) const
{
    const auto it = m_Index.find(id);
    if (it != m_Index.end() && it->second->GetRef() && it->second->GetRef()->m_Modified)
        return false;
    return m_COSDocument->FindPlainText(id, text, true);
}

void Document::WalkReferences(const std::vector<COS::ObjID>& starts,
                              const std::function<bool(const COS::ObjID&)>& enter,
                              const std::function<bool()>& done) const
{
    Transfer::Queue next(*m_COSDocument);
    const auto reach = [&](const COS::ObjID& id) {
        if (enter(id))
            next.Add(id);
    };
    for (const COS::ObjID& id : starts)
        reach(id);
    while (!next.Empty() && !done()) {
        COS::ObjectPtr object;
        try {
            if (GetCOSObjectSkeleton(next.Next(), object).empty() && object)
                ForEachReference(*object, reach);
        } catch (const CEL::Errors&) {
        }
    }
}

namespace {

// Candidates set aside at most; the changed objects looked at at most.
// Past either, the walk tells alone.
const std::size_t kMaxSetAside = 1 << 16;
const std::size_t kMaxChangedLookedAt = 1 << 12;

} // namespace

void Document::AddTextPlace(const COS::ObjID& id, COS::TextPlaces& places) const
{
    COS::TextPlace place;
    if (m_COSDocument->FindTextPlace(id, place))
        places.push_back(place);
}

Document::ObjIDSet Document::NamedOnlyAmong(const std::vector<COS::ObjID>& roots, const ObjIDSet& barriers,
                                            const COS::TextPlaces& barrierPlaces, const ObjIDSet& candidates) const
{
    // The walk starts from these: they stay whoever names them.
    ObjIDSet starts(roots.begin(), roots.end());
    starts.insert(m_CopiesOutside.begin(), m_CopiesOutside.end());
    ObjIDSet among;
    for (const COS::ObjID& id : candidates)
        if (id.IsValid() && barriers.count(id) == 0 && starts.count(id) == 0)
            among.insert(id);
    if (among.empty() || among.size() > kMaxSetAside)
        return ObjIDSet();
    COS::TextPlaces places = barrierPlaces;
    for (const COS::ObjID& id : among)
        AddTextPlace(id, places);
    // What the barriers name joins the set though it is no candidate: a
    // candidate that only a barrier reaches, through a resource dictionary
    // of the barrier's own, is set aside with that. Only the candidates are
    // given back.
    const auto excluded = [&](const COS::ObjID& id) {
        return !id.IsValid() || barriers.count(id) != 0 || among.count(id) != 0 || starts.count(id) != 0;
    };
    for (const COS::TextPlace& barrier : barrierPlaces)
        for (const COS::ObjID& id : barrier.names)
            if (!excluded(id) && among.size() < kMaxSetAside) {
                among.insert(id);
                AddTextPlace(id, places);
            }
    std::unordered_set<COS::ObjNo> numbers;
    for (const COS::ObjID& id : among)
        numbers.insert(id.objNo);
    // The objects whose current forms are not the file's: changed here, or
    // in the low-level document.
    std::vector<COS::ObjID> changed;
    if (!m_COSDocument->ChangedObjects(kMaxChangedLookedAt, changed))
        return ObjIDSet();
    for (const Memory::ObjRepPtr& entry : m_Objects) {
        const Memory::SwapableRef* record = entry.GetRef();
        if (!record || !record->m_Modified)
            continue;
        if (changed.size() >= 2 * kMaxChangedLookedAt)
            return ObjIDSet();
        changed.push_back(record->m_ObjID);
    }
    std::unordered_map<COS::ObjNo, std::vector<COS::ObjID>> holders;
    std::unordered_set<COS::ObjNo> elsewhere;
    if (!m_COSDocument->FindReferenceHolders(places, numbers, holders, elsewhere))
        return ObjIDSet();
    // The file's bytes of a changed object were scanned with the rest; what
    // the walk reads of it is its current form.
    const auto named = [&](const COS::ObjID& id) {
        if (numbers.count(id.objNo) != 0)
            elsewhere.insert(id.objNo);
    };
    for (const COS::ObjID& id : changed) {
        if (barriers.count(id) != 0 || among.count(id) != 0)
            continue;
        COS::ObjectPtr object;
        try {
            if (GetCOSObjectSkeleton(id, object).empty() && object)
                ForEachReference(*object, named);
        } catch (const CEL::Errors&) {
            // The walk cannot read it either: it names nothing.
        }
    }
    // What a holder names stays named only while the holder is set aside
    // itself or is a barrier: take out, until none is left to take, every
    // candidate that something else names.
    for (bool taken = true; taken;) {
        taken = false;
        for (auto it = among.begin(); it != among.end();) {
            bool other = elsewhere.count(it->objNo) != 0;
            const auto held = holders.find(it->objNo);
            if (!other && held != holders.end())
                for (const COS::ObjID& holder : held->second)
                    if (barriers.count(holder) == 0 && among.count(holder) == 0) {
                        other = true;
                        break;
                    }
            if (other) {
                it = among.erase(it);
                taken = true;
            } else {
                ++it;
            }
        }
    }
    for (auto it = among.begin(); it != among.end();)
        it = candidates.count(*it) != 0 ? std::next(it) : among.erase(it);
    return among;
}

Document::ObjIDSet Document::MissingInClosure(const ObjIDSet& excluded,
                                             const std::vector<Memory::SwapablePtr<Memory::Swapable>>& roots) const
{
    // The objects are read as the copy reads them, but with the references
    // to missing objects that reads drop: the file still names them.
    const COS::Document::BrokenReferencesKept kept(*m_COSDocument);
    ObjIDSet missing, seen;
    // Taken stream by stream, as the copy takes them.
    Transfer::Queue next(*m_COSDocument);
    const auto reach = [&](const COS::ObjID& id) {
        if (excluded.count(id))
            return;
        if (!m_COSDocument->CheckIfIndirectObjectExists(id))
            missing.insert(id);
        else if (seen.insert(id).second)
            next.Add(id);
    };
    for (const Memory::SwapablePtr<Memory::Swapable>& root : roots) {
        if (!root.IsIndirect())
            ForEachReference(*root->SaveSerialize(), reach);
        else if (seen.insert(root.GetObjID()).second)
            next.Add(root.GetObjID());
    }
    COS::PlainText text;
    while (!next.Empty()) {
        const COS::ObjID id = next.Next();
        if (PlainTextForCopy(id, text)) {
            for (const COS::PlainScan::Mark& mark : text.marks)
                if (mark.reference)
                    reach(mark.id);
            continue;
        }
        bool raw = false;
        ForEachReference(*ReadForCopy(id, raw), reach);
    }
    return missing;
}

Memory::ObjRepPtr Document::CopyEntry(const COS::ObjID& id)
{
    Memory::ObjRepPtr entry = GetObjectPtr(id);
    if (m_ChangeListener)
        m_ChangeListener->OnObjectChange(id);
    return entry;
}

// Stored before the flag is set, so that a modified entry always has a form.
Memory::ObjRepPtr Document::StoreCopy(const COS::ObjID& id, const COS::Object& object, bool raw)
{
    Memory::ObjRepPtr entry = CopyEntry(id);
    m_TempStore.WriteIndirectObject(id, object);
    entry.GetRef()->m_Modified = true;
    if (raw)
        m_RawCopies.insert(id);
    return entry;
}

void Document::StoreCopyText(const COS::ObjID& id, const std::string& text, bool stream)
{
    const Memory::ObjRepPtr entry = CopyEntry(id);
    std::size_t start = 0, end = 0;
    // A stream as a file had it, which the save writes as it stands; one
    // without filters is a raw copy should it be read into an object.
    const bool raw = stream && !COS::PlainScan::FindEntry(text, 0, "Filter", start, end);
    m_TempStore.WriteIndirectObjectText(id, text, stream ? COS::TempStore::Form::Stream : COS::TempStore::Form::Plain);
    entry.GetRef()->m_Modified = true;
    if (raw)
        m_RawCopies.insert(id);
}

Document::Transfer::Transfer(Document& target, const Document& source,
                             const std::vector<Memory::SwapablePtr<Memory::Swapable>>& excluded,
                             const std::vector<Memory::SwapablePtr<Memory::Swapable>>& roots, const ObjIDSet* shared)
    : m_Target(target), m_Source(source), m_Within(&source == &target), m_Queue(*source.m_COSDocument),
      m_Held{target, {}},
      m_Mapper(target, source, m_Excluded, m_Roots, m_Map, m_Added, m_Within ? &m_Made : nullptr, shared,
               &m_SharedMet)
{
    for (const Memory::SwapablePtr<Memory::Swapable>& handle : excluded)
        m_Excluded.insert(handle.GetObjID());
    if (m_Within) {
        // The shared objects are walked as if copied: the copies refer to
        // them, so neither may name a number that a copy gets.
        for (const COS::ObjID& id : target.MissingInClosure(m_Excluded, roots)) {
            if (!id.IsValid())
                continue;
            m_Held.entries.push_back(target.GetObjectPtr(COS::ConstObjectPtr(new COS::Object(id))));
            m_Made.insert(id);
        }
    }
}

Document::Transfer::HeldNumbers::~HeldNumbers()
{
    for (const Memory::ObjRepPtr& entry : entries) {
        const COS::ObjID id = entry.GetRef()->m_ObjID;
        try {
            if (document.m_COSDocument->CheckIfIndirectObjectExists(id))
                document.m_COSDocument->DeleteIndirectObject(id);
        } catch (const CEL::Errors&) {
            // Left in use: the next save frees a number never written.
        }
    }
}

void Document::Transfer::Walk(COS::Object& object)
{
    if (object.type == COS::Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM);
    // A stream's /Length is written as its data's length, whatever the
    // dictionary says: an integer object it names is not reached by it.
    if (object.type == COS::Object::Stream) {
        const COS::ConstObjectPtr length = object.dictionary.Get("Length");
        if (length && length->type == COS::Object::Reference)
            object.dictionary.Set("Length",
                                  COS::ObjectPtr(new COS::Object(static_cast<long long>(object.text.size()))));
    }
    m_Added.clear();
    m_Mapper.Walk(object, 0);
    for (const COS::ObjID& id : m_Added)
        m_Queue.Add(id);
}

void Document::Transfer::CopyRoots(const std::vector<Memory::SwapablePtr<Memory::Swapable>>& roots,
                                   CEL::ProgressMonitor* monitor, RootCompletion* completion,
                                   std::vector<Memory::ObjRepPtr>& result)
{
    CEL::ProgressReporter rootProgress(monitor, 0, static_cast<long long>(roots.size()));
    rootProgress.SetAbortionEnabled(false);
    // The roots are copied by this pass: references to them are not
    // queued.
    for (const Memory::SwapablePtr<Memory::Swapable>& root : roots)
        if (root.IsIndirect())
            m_Roots.insert(root.GetObjID());
    // The roots' copies are stored after all of them are numbered, so that
    // a completion can refer to any root; they still go to the store
    // first, in root order, before any other object.
    std::vector<COS::ObjID> ids;
    std::vector<COS::ObjectPtr> forms;
    std::vector<bool> raw(roots.size(), false);
    ids.reserve(roots.size());
    forms.reserve(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const Memory::SwapablePtr<Memory::Swapable>& root = roots[i];
        const bool indirect = root.IsIndirect();
        bool rawRoot = false;
        COS::ObjectPtr object = indirect && completion ? completion->TakeForm(i) : COS::ObjectPtr();
        if (!object)
            object = indirect ? m_Source.ReadForCopy(root.GetObjID(), rawRoot) : OwnCopy(root->SaveSerialize());
        raw[i] = rawRoot;
        Walk(*object);
        COS::ObjID id = root.GetObjID();
        if (indirect)
            m_Target.MapObjID(m_Map, id);
        else
            id = m_Target.AddNewObject();
        if (m_Within)
            m_Made.insert(id);
        ids.push_back(id);
        forms.push_back(object);
        rootProgress.SetProgress(static_cast<long long>(i + 1));
    }
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (completion)
            completion->Complete(i, *forms[i], ids);
        result.push_back(m_Target.StoreCopy(ids[i], *forms[i], raw[i]));
        forms[i].reset();
    }
}

void Document::Transfer::CopyReached()
{
    // An object that needs only renumbering is copied from its text;
    // anything the scan is not sure of is read into objects, with the
    // reader's repairs and warnings.
    COS::PlainText sourceText;
    std::string text;
    while (!m_Queue.Empty()) {
        const COS::ObjID id = m_Queue.Next();
        COS::ObjID copy = id;
        if (m_Source.PlainTextForCopy(id, sourceText)) {
            m_Added.clear();
            m_Mapper.Renumber(sourceText, text);
            for (const COS::ObjID& reached : m_Added)
                m_Queue.Add(reached);
            m_Target.MapObjID(m_Map, copy);
            m_Target.StoreCopyText(copy, text, sourceText.stream);
        } else {
            bool raw = false;
            const COS::ObjectPtr object = m_Source.ReadForCopy(id, raw);
            Walk(*object);
            m_Target.MapObjID(m_Map, copy);
            m_Target.StoreCopy(copy, *object, raw);
        }
    }
    sourceText.bytes.reset();
    std::string().swap(sourceText.data);
}

void Document::Transfer::ListCopies(TransferLinks& links) const
{
    links.Copies.clear();
    for (const COS::ObjID& id : links.Asked) {
        const ObjIDMap::const_iterator copied = m_Map.find(id);
        if (copied != m_Map.end())
            links.Copies.emplace(id, copied->second);
    }
}

void Document::Transfer::RecordRun(const std::vector<Memory::ObjRepPtr>& result, RootCompletion* completion)
{
    // The numbers of the copies, new numbers in one run as AddNewObject gives
    // them: the copies refer only to one another, to nothing, to the shared
    // objects and to what the completion names. Kept so that a deletion need
    // not walk them.
    std::vector<COS::ObjNo> numbers;
    numbers.reserve(m_Map.size() + result.size());
    bool plain = true;
    for (const auto& pair : m_Map) {
        numbers.push_back(pair.second.objNo);
        plain = plain && pair.second.genNo == 0;
    }
    for (const Memory::ObjRepPtr& copy : result) {
        const COS::ObjID id = copy.GetRef() ? copy.GetRef()->m_ObjID : COS::ObjID();
        numbers.push_back(id.objNo);
        plain = plain && id.IsValid() && id.genNo == 0;
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (plain && !numbers.empty()) {
        const COS::ObjNo first = numbers.front();
        const COS::ObjNo last = numbers.back();
        if (last - first + 1 == numbers.size()) {
            m_Target.m_CopyRuns.emplace_back(first, last);
            if (completion)
                for (const COS::ObjID& id : completion->Outside())
                    m_Target.m_CopiesOutside.push_back(id);
            m_Target.m_CopiesOutside.insert(m_Target.m_CopiesOutside.end(), m_SharedMet.begin(), m_SharedMet.end());
        }
    }
}

void Document::TransferObjs(const Document& source, const std::vector<Memory::SwapablePtr<Memory::Swapable>>& excluded,
                            const std::vector<Memory::SwapablePtr<Memory::Swapable>>& roots,
                            std::vector<Memory::ObjRepPtr>& result, CEL::ProgressMonitor* monitor,
                            RootCompletion* completion, TransferLinks* links)
{
    if (roots.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const bool within = &source == this;
    const ObjIDSet* shared = links && !links->Shared.empty() ? &links->Shared : nullptr;
    if (shared && !within)
        PDL_THROW(ERR_WRONG_PARAM);
    result.clear();
    result.reserve(roots.size());

    CEL::ProgressReporter progress(monitor, 0, 3);
    progress.SetAbortionEnabled(false);
    // Lives to the end: the numbers it holds are freed only then.
    Transfer transfer(*this, source, excluded, roots, shared);
    progress.SetProgress(1);
    transfer.CopyRoots(roots, monitor, completion, result);
    if (result.size() != roots.size())
        PDL_THROW(ERR_INCONSISTENCY);
    progress.SetProgress(2);
    transfer.CopyReached();
    progress.SetProgress(3);
    if (links)
        transfer.ListCopies(*links);
    transfer.RecordRun(result, completion);
}

bool Document::IsUnchangedCopy(const COS::ObjID& id) const
{
    if (id.genNo != 0 || m_CopiesChanged.count(id))
        return false;
    for (const auto& run : m_CopyRuns)
        if (id.objNo >= run.first && id.objNo <= run.second)
            return true;
    return false;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
