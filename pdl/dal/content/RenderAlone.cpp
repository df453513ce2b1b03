/*
 * Gathers the resources that an operator list needs into one dictionary and draws that list into a
 * caller's buffer. MergeResources collects one source per editor plus the object's own content and
 * folds them one after another into an emptied target; the order of the sources and the precedence
 * together decide which one keeps a name. A caller can build the operator list with AppendCopy and
 * then pass list and dictionary to RenderOperators, which creates a renderer for that one call.
 * Nothing is kept here between calls.
 */
#include "pdl/dal/content/RenderAlone.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/ErrorCodes.h"
#include "pdl/dal/rendering/RenderRun.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Pairs the two maps by address, nothing copied, so that MergeCategory can deduce the object type
// H of each pair by itself.
template <class H>
std::pair<std::map<std::string, H>*, const std::map<std::string, H>*> Maps(std::map<std::string, H>& target,
                                                                           const std::map<std::string, H>& source)
{
    return std::make_pair(&target, &source);
}

template <class H>
void CopyEntry(std::map<std::string, H>& target, const std::map<std::string, H>& source, const std::string& name)
{
    const auto found = source.find(name);
    // MergeCategory calls this for each map of the category, so a name missing from this one is
    // normal and leaves the target as it is.
    if (found != source.end())
        target[name] = found->second;
}

// One category, given as its maps (one per kind of object it holds), each
// with the source's map of the same kind. A name is one entry of the
// category, in whichever map it stands.
template <class... H>
void MergeCategory(bool lastWins,
                   std::pair<std::map<std::string, H>*, const std::map<std::string, H>*>... maps)
{
    std::set<std::string> names;
    const auto addNames = [&names](const auto& source) {
        for (const auto& entry : source)
            names.insert(entry.first);
    };
    (addNames(*maps.second), ...);
    for (const std::string& name : names) {
        // Presence is asked across all maps before anything is erased. Say XObject name X1 stands
        // in the target's EntriesA and in the source's EntriesB: if the first source wins, the
        // target stays as it is; if the last wins, X1 is erased from EntriesA and put into
        // EntriesB. Without the erase one name would stand for two objects.
        const bool present = (false || ... || (maps.first->count(name) != 0));
        if (present && !lastWins)
            continue;
        (maps.first->erase(name), ...);
        (CopyEntry(*maps.first, *maps.second, name), ...);
    }
}

void MergeInto(ADP::Dictionary_Resource& target, const ADP::Dictionary_Resource& source, bool lastWins)
{
    MergeCategory(lastWins, Maps(target.ExtGState().Entries, source.ExtGState().Entries));
    MergeCategory(lastWins, Maps(target.ColorSpace().Entries, source.ColorSpace().Entries));
    MergeCategory(lastWins, Maps(target.Pattern().EntriesA, source.Pattern().EntriesA),
                  Maps(target.Pattern().EntriesB, source.Pattern().EntriesB));
    MergeCategory(lastWins, Maps(target.Shading().Entries, source.Shading().Entries));
    MergeCategory(lastWins, Maps(target.XObject().EntriesA, source.XObject().EntriesA),
                  Maps(target.XObject().EntriesB, source.XObject().EntriesB),
                  Maps(target.XObject().EntriesC, source.XObject().EntriesC));
    MergeCategory(lastWins, Maps(target.Font().Entries, source.Font().Entries));
    // A set union has no conflicts, so precedence plays no part here.
    target.ProcSet().insert(source.ProcSet().begin(), source.ProcSet().end());
    MergeCategory(lastWins, Maps(target.Properties().EntriesA, source.Properties().EntriesA),
                  Maps(target.Properties().EntriesB, source.Properties().EntriesB),
                  Maps(target.Properties().EntriesC, source.Properties().EntriesC));
}

} // namespace

ResourcesPtr MergeResources(const std::vector<boost::shared_ptr<ContentEditor> >& editors, const Content& own,
                            ResourcePrecedence precedence)
{
    for (const boost::shared_ptr<ContentEditor>& editor : editors)
        if (!editor)
            PDL_THROW(ERR_WRONG_PARAM);
    std::vector<ResourcesPtr> sources;
    for (const boost::shared_ptr<ContentEditor>& editor : editors)
        sources.push_back(editor->GetContent()->GetResources());
    // Being last, the object's own content overrides the editors under LastSource and only fills
    // in names they lack under FirstSource.
    sources.push_back(own.GetResources());

    ResourcesPtr merged(new ADP::Dictionary_Resource());
    ADP::Dictionary_Resource& target = *merged.operator->();
    // A new dictionary lists every procedure set; the merge lists the sources'.
    target.ProcSet().clear();
    for (const ResourcesPtr& source : sources) {
        if (source.IsEmpty())
            continue;
        const ADP::Memory::AutoLockPtr pin(source);
        MergeInto(target, *source.operator->(), precedence == ResourcePrecedence::LastSource);
    }
    return merged;
}

ADP::Content::Operator* AppendCopy(ADP::Content::Operators& list, const ADP::Content::Operator& op)
{
    // The smart pointer frees the clone if push_back throws; once the list holds the clone,
    // release keeps it from being deleted on return.
    std::unique_ptr<ADP::Content::Operator> copy(op.Clone());
    list.push_back(copy.get());
    return copy.release();
}

void RenderOperators(const boost::shared_ptr<Core>& core, const Rendering::RenderTarget& target,
                     const std::vector<double>& background, const PDL::RectAltUS& area, const PDL::RectAltUS& view,
                     const CEL::RightAnglesDegs& rotation, const ADP::Content::Operators& operators,
                     const ResourcesPtr& resources, Rendering::RenderMonitor* monitor)
{
    // The options of a page render: everything drawn, no standard font in
    // place of a missing font resource.
    const Rendering::RenderOptions options;
    const Rendering::RendererPtr renderer(
        Rendering::MakeRenderer(target, background, area));
    Rendering::RunOperators(*renderer, core, view, rotation, Rendering::RectAdjustment::None, operators, resources,
                            options, monitor, nullptr);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
