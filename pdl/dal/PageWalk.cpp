#include "pdl/dal/PageWalk.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>

#include "CEL/Progress.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/SchemaBase.h"
#include "pdl/adp/coding/TypeChecks.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef PageWalk::NodeHandle NodeHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;

// Nodes whose wrong /Count the page walk names in warnings; the others are
// repaired without a word.
const std::size_t kMaxCountWarnings = 16;

// Nodes passed up a page's /Parent chain in search of the one that holds it.
const std::size_t kMaxParentHops = 64;

typedef ADP::Dictionary_PageTreeNode::KidsArray::Item KidItem;

// A kid of a node on the walk: its node or page handle (neither for a kid of
// another kind), for a node read from its form, that form as peeked, and
// whether a page is one read from a node without kids.
typedef ADP::KidRead Kid;

// A node on the walk's path: its kids, the next to walk, the length of the
// page list when it was entered, its /Count as the typed node reads it, the
// places in Kids of the kids the walk leaves out (in increasing order), and
// whether a direct kid was repaired (the node is then written again).
struct Level {
    NodeHandle Node;
    std::vector<Kid> Kids;
    std::size_t Next;
    std::size_t PagesBefore;
    std::uint32_t Count;
    std::vector<std::size_t> Dropped;
    bool KidRepaired;
};

// Whether the node's form can be walked without a typed node: /Kids a direct
// array whose direct elements are no dictionaries (a direct kid is an object
// of the typed node's own, which only the typed node holds and saves).
bool WalkableForm(const COS::ConstObjectPtr& form)
{
    if (!form || form->type != COS::Object::Dictionary)
        return false;
    const COS::ConstObjectPtr kids = form->dictionary.Get("Kids");
    if (!kids || kids->type != COS::Object::Array)
        return false;
    for (std::size_t i = 0; i < kids->array.Size(); ++i)
        if (kids->array[i]->type == COS::Object::Dictionary || kids->array[i]->type == COS::Object::Stream)
            return false;
    return true;
}

// The kids and /Count of a node from its form, with the errors and warnings
// the typed node gives in reading its entries, in their order, but without a
// typed node: the walk of a large tree builds none.
void ReadForm(ADP::Document& document, const COS::ConstObjectPtr& form, Level& level)
{
    struct Context {
        ADP::Document& Document;
        const COS::ConstObjectPtr& Form;
        Level& Walked;
    } context{document, form, level};
    const ADP::SchemaBase::Instead kids{"Kids",
                                        [](void* data) {
                                            Context& c = *static_cast<Context*>(data);
                                            const COS::Array& elements = c.Form->dictionary.Get("Kids")->array;
                                            c.Walked.Kids.reserve(elements.Size());
                                            // Each told apart as the typed node's /Kids does.
                                            for (std::size_t i = 0; i < elements.Size(); ++i) {
                                                c.Walked.Kids.emplace_back();
                                                ADP::ReadKid(c.Document, elements[i], c.Walked.Kids.back());
                                            }
                                        },
                                        &context};
    ADP::Dictionary_PageTreeNode entries;
    ADP::Dictionary_PageTreeNode::GetSchema().ReadInstead(&entries, document, form, kids);
    level.Count = entries.Count;
}

// A reference to the object, told apart as a kid.
Kid ReadKidAt(ADP::Document& document, const COS::ObjID& id)
{
    const COS::ObjectPtr reference(new COS::Object());
    reference->MakeReference(id);
    Kid kid;
    ADP::ReadKid(document, reference, kid);
    return kid;
}

} // namespace

NodeHandle NodeHoldingPage(ADP::Document& document, const NodeHandle& named)
{
    if (named.IsEmpty() || !named.IsIndirect())
        return NodeHandle();
    const COS::ObjID pageID = named.GetObjID();
    PageHandle page;
    try {
        const Kid kid = ReadKidAt(document, pageID);
        if (!kid.Item.ObjectA.IsEmpty() || kid.Item.ObjectB.IsEmpty())
            return NodeHandle();
        page = kid.Item.ObjectB;
    } catch (const CEL::Errors&) {
        // Neither or both: the walk gives its own failure.
        return NodeHandle();
    }
    NodeHandle node = page->Parent;
    std::unordered_set<const void*> passed;
    for (std::size_t hop = 0; hop < kMaxParentHops && !node.IsEmpty() && node.IsIndirect() &&
                              passed.insert(node.GetRef()).second;
         ++hop) {
        NodeHandle held;
        try {
            held = ReadKidAt(document, node.GetObjID()).Item.ObjectA;
        } catch (const CEL::Errors&) {
            return NodeHandle();
        }
        if (held.IsEmpty())
            return NodeHandle();
        for (const KidItem& item : held->Kids)
            if (!item.ObjectB.IsEmpty() && item.ObjectB.IsIndirect() && item.ObjectB.GetObjID() == pageID)
                return held;
        node = held->Parent;
    }
    return NodeHandle();
}

void RefuseKidlessRoot(ADP::Document& document, const NodeHandle& named)
{
    if (named.IsEmpty() || !named.IsIndirect())
        return;
    const COS::ObjectPtr reference(new COS::Object());
    reference->MakeReference(named.GetObjID());
    const COS::ConstObjectPtr form = ADP::PeekObject(document, *reference);
    try {
        if (!form || form->type != COS::Object::Dictionary || !ADP::IsKidlessNode(document, form))
            return;
    } catch (const CEL::Errors&) {
        return;
    }
    if (!form->dictionary.Get("Kids"))
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED, std::string("Kids"));
    PDL_THROW(ERR_PDF_SYNTAX);
}

// Depth first without recursion, so that a deep tree cannot exhaust the
// stack. Each node is walked once: a node met again (a loop, or a node
// shared by two parents) would repeat pages without end or without bound,
// so the repeated reference is left out with a warning naming the node
// whose /Kids holds it, and the walk goes on.
// Damage below the root never ends the walk: a node that cannot be read is
// left out as a kid of another kind is, and a node without kids of its own
// (no /Kids, or one that is no array) is the page other readers take it
// for, written as a page. What the open did not read can thus fail no later
// call.
// /Count is only a hint: a node whose count differs from the pages the walk
// finds below it gets the walk's count, with a warning naming it.
// The tree is left as the walk read it, so that a save writes the pages the
// list has: a node loses the kids the walk left out (no node or page, a node
// met again, a node the walk left without kids, which is itself left out of
// its parent), and takes its count. A node is repaired when the walk leaves
// it: a walk that stopped must finish before a save.
// A node the document holds only in its file is read from its form, once
// (the peek that told it from a page), and gives handles of its kids:
// neither nodes nor pages are built as typed objects unless a node is
// repaired. Other nodes are walked through their typed objects.
struct PageWalk::State {
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> Catalog;
    std::unordered_set<const void*> Visited;
    // The nodes from the root to the one walked now.
    std::vector<Level> Path;
    CEL::Errors Recounted, Skipped;
    bool DirectRootChanged = false;
    std::exception_ptr Failure;

    // Leaves the last level of the path, whose pages end the list.
    void Leave(const Pages& pages);
    // Makes the node the last level of the path; false for a node met
    // before. A node that cannot be read throws its errors.
    bool Enter(const NodeHandle& node, const NodeHandle& parent, COS::ConstObjectPtr form, std::size_t listed);
    // Notes a kid of `level` that the walk leaves out, with a warning naming
    // the node (the reasons, if any, before it).
    void Drop(Level& level, std::size_t place, const CEL::Errors& reasons);
    // Writes a page read from a node without kids as a page.
    void TakeKidlessNode(Level& level, const PageHandle& page);
    // Takes the next kid of the last level, or leaves it.
    void Step(Pages& pages, CEL::ProgressReporter* reporter);
    // Once the path is empty: the warnings kept for the end, the catalog.
    void Finish();
};

void PageWalk::State::Leave(const Pages& pages)
{
    Level& level = Path.back();
    const std::uint64_t found = pages.size() - level.PagesBefore;
    const std::uint32_t count = found > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(found);
    if (Path.size() > 1 && !level.Kids.empty() && level.Dropped.size() == level.Kids.size()) {
        // Nothing of it is left: its parent loses it, and it stays as it is.
        Level& parent = Path[Path.size() - 2];
        parent.Dropped.push_back(parent.Next - 1);
        return;
    }
    if (level.Count == count && level.Dropped.empty() && !level.KidRepaired)
        return;
    // One warning for each of the first nodes: a hostile tree may have
    // millions.
    if (level.Count != count && Recounted.size() < kMaxCountWarnings) {
        const COS::ObjID id = level.Node.GetObjID();
        PDL_ADD_BACK(Recounted, ERR_PDF_OBJECT_DAMAGED, id.objNo, id.genNo);
    }
    level.Node.MarkModified();
    // A direct node is saved through the nearest indirect node above it,
    // or through the catalog.
    std::size_t up = Path.size() - 1;
    while (up > 0 && !Path[up].Node.IsIndirect())
        --up;
    if (Path[up].Node.IsIndirect())
        Path[up].Node.MarkModified();
    else
        DirectRootChanged = true;
    if (!level.Dropped.empty()) {
        ADP::Dictionary_PageTreeNode::KidsArray& kids = level.Node->Kids;
        kids.clear();
        kids.reserve(level.Kids.size() - level.Dropped.size());
        std::size_t dropped = 0;
        for (std::size_t i = 0; i < level.Kids.size(); ++i) {
            if (dropped < level.Dropped.size() && level.Dropped[dropped] == i)
                ++dropped;
            else
                kids.push_back(level.Kids[i].Item);
        }
        // A node whose kids made it one under another /Type (/Page) would
        // read back as a page without them: the /Type kept as read goes,
        // and the node is written with the /Type of a node (or none, where
        // it holds /Contents).
        if (kids.empty())
            level.Node->m_OtherEntries.Erase("Type");
    }
    level.Node->Count = count;
}

bool PageWalk::State::Enter(const NodeHandle& node, const NodeHandle& parent, COS::ConstObjectPtr form,
                            std::size_t listed)
{
    if (!Visited.insert(node.GetRef()).second) {
        const COS::ObjID id = parent.GetObjID();
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE, id.objNo, id.genNo);
        COS::ReportWarning(warning);
        return false;
    }
    Level level{node, {}, 0, listed, 0, {}, false};
    // A node the document holds only in its file is read from its form.
    const ADP::Memory::SwapableRef* record = node.GetRef();
    const bool inFile = record && record->IsOnlyInTheFile();
    if (inFile && !form)
        form = ADP::PeekFormInFile(record);
    if (inFile && WalkableForm(form)) {
        const COS::WarningWatch watch;
        ReadForm(*node.GetRef()->m_Document, form, level);
        // A node whose entries warned is built now, its warnings not
        // given again: built later, it would give them a second time.
        if (watch.Warned())
            COS::ReadAgainAfter(watch, [&] { NodeHandle(node).operator->(); });
    } else {
        NodeHandle held = node;
        if (held->KidsRepaired)
            held.MarkModified();
        const ADP::Dictionary_PageTreeNode::KidsArray& kids = held->Kids;
        const std::vector<std::size_t>& kidless = held->KidlessNodes;
        level.Kids.reserve(kids.size());
        for (std::size_t i = 0, k = 0; i < kids.size(); ++i) {
            const bool taken = k < kidless.size() && kidless[k] == i;
            k += taken ? 1 : 0;
            level.Kids.emplace_back();
            level.Kids.back().Item = kids[i];
            level.Kids.back().KidlessNode = taken && !kids[i].ObjectB.IsEmpty();
        }
        level.Count = held->Count;
    }
    Path.push_back(std::move(level));
    return true;
}

void PageWalk::State::Step(Pages& pages, CEL::ProgressReporter* reporter)
{
    Level& level = Path.back();
    if (level.Next == level.Kids.size()) {
        Leave(pages);
        Path.pop_back();
        return;
    }
    const std::size_t place = level.Next++;
    Kid& kid = level.Kids[place];
    if (!kid.Item.ObjectA.IsEmpty()) {
        const NodeHandle node = kid.Item.ObjectA, parent = level.Node;
        const COS::ConstObjectPtr form = std::move(kid.NodeForm);
        // `level` is gone once a level is added.
        bool entered = false;
        try {
            entered = Enter(node, parent, form, pages.size());
        } catch (const CEL::Errors& errors) {
            // A node that cannot be read holds no page the walk can give.
            Drop(Path.back(), place, errors);
            return;
        }
        if (!entered)
            Path.back().Dropped.push_back(place);
    } else if (!kid.Item.ObjectB.IsEmpty()) {
        if (kid.KidlessNode)
            TakeKidlessNode(level, kid.Item.ObjectB);
        pages.push_back(kid.Item.ObjectB);
        if (reporter)
            reporter->SetProgress(static_cast<long long>(pages.size()));
    } else {
        // A kid that is neither node nor page (null, a missing object, a
        // number, another dictionary) holds no page: it is left out, with a
        // warning naming its node.
        Drop(level, place, CEL::Errors());
    }
}

void PageWalk::State::Drop(Level& level, std::size_t place, const CEL::Errors& reasons)
{
    level.Dropped.push_back(place);
    // One warning for each of the first kids: a hostile tree may have
    // millions.
    if (Skipped.size() >= kMaxCountWarnings)
        return;
    Skipped.insert(Skipped.end(), reasons.begin(), reasons.end());
    const COS::ObjID id = level.Node.GetObjID();
    PDL_ADD_BACK(Skipped, ERR_PDF_STRUCTURE, id.objNo, id.genNo);
}

void PageWalk::State::TakeKidlessNode(Level& level, const PageHandle& page)
{
    // Its /Type (a node's) and its /Kids (none to hold) would make other
    // readers take it for a node again.
    try {
        PageHandle written = page;
        written.MarkModified();
        written->m_OtherEntries.Erase("Type");
        written->m_OtherEntries.Erase("Kids");
    } catch (const CEL::Errors&) {
        // A page that cannot be built fails where it is used, as any page.
        return;
    }
    // A direct page is written with its node.
    if (!page.IsIndirect())
        level.KidRepaired = true;
    if (Skipped.size() < kMaxCountWarnings) {
        const COS::ObjID id = page.IsIndirect() ? page.GetObjID() : level.Node.GetObjID();
        PDL_ADD_BACK(Skipped, ERR_PDF_OBJECT_DAMAGED, id.objNo, id.genNo, std::string("Kids"));
    }
}

void PageWalk::State::Finish()
{
    COS::ReportWarning(Skipped);
    COS::ReportWarning(Recounted);
    Skipped.clear();
    Recounted.clear();
    if (DirectRootChanged)
        Catalog.MarkModified();
}

PageWalk::PageWalk(const NodeHandle& root, const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>& catalog)
    : m_State(new State())
{
    if (root.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    m_State->Catalog = catalog;
    m_State->Enter(root, NodeHandle(), COS::ConstObjectPtr(), 0);
}

PageWalk::~PageWalk() = default;

bool PageWalk::Done() const
{
    return m_State->Path.empty() && !m_State->Failure;
}

bool PageWalk::WalkTo(Pages& pages, std::size_t count, CEL::ProgressReporter* reporter)
{
    State& state = *m_State;
    if (pages.size() >= count)
        return true;
    if (state.Failure)
        std::rethrow_exception(state.Failure);
    try {
        while (!state.Path.empty() && pages.size() < count)
            state.Step(pages, reporter);
        // The last kid of the tree is a page: the walk ends now rather than
        // at the next call, which may never come.
        while (!state.Path.empty() && state.Path.back().Next == state.Path.back().Kids.size())
            state.Step(pages, reporter);
        if (state.Path.empty())
            state.Finish();
    } catch (...) {
        state.Failure = std::current_exception();
        throw;
    }
    return pages.size() >= count;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
