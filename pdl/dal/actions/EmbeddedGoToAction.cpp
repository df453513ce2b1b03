/*
 * Reads, builds and writes the action that goes to a destination inside an embedded file. The
 * action holds an optional root file path, a destination that is always remote, a window choice
 * and a list of targets, the steps from one file to the next. In the dictionary these steps are
 * nested, each holding the next under /T; here they are a flat vector in the same order. Reading
 * unrolls the nesting and MakeADPObject links it up again, while Target converts a single step and
 * knows nothing of its successor.
 */
#include "pdl/dal/actions/EmbeddedGoToAction.h"

#include <unordered_set>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/actions/Dictionary_Target.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/adp/document/Document.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/actions/ActionEntries.h"
#include "pdl/dal/actions/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef EmbeddedGoToAction::Target Target;
typedef Target::Relationship Relationship;

// Reports the cut without throwing, so the action still loads with the targets read up to that
// point.
void WarnChainCut()
{
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE);
    COS::ReportWarning(warning);
}

} // namespace

Target::Target(const std::string& name) : relationship(Relationship::Child), fileName(name)
{
    if (fileName.empty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Target::Target(const std::uint32_t page, const std::size_t annot)
    : relationship(Relationship::Child), pageNo(page), annotNo(annot)
{
    if (pageNo == 0)
        PDL_THROW(ERR_WRONG_PARAM, pageNo);
}

// Empty text is refused because MakeADPObject takes an empty annotName to mean that the annotation
// is given by number.
Target::Target(const std::uint32_t page, const std::wstring& annot)
    : relationship(Relationship::Child), pageNo(page), annotName(annot)
{
    if (pageNo == 0)
        PDL_THROW(ERR_WRONG_PARAM, pageNo);
    if (annotName.empty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Target::Target(const std::string& dest, const std::size_t annot)
    : relationship(Relationship::Child), destName(dest), annotNo(annot)
{
    if (destName.empty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Target::Target(const std::string& dest, const std::wstring& annot)
    : relationship(Relationship::Child), destName(dest), annotName(annot)
{
    if (destName.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (annotName.empty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Target::Target(TargetPtr dictionary)
{
    if (dictionary.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ADP::Memory::AutoLockPtr pin(dictionary);
    const ADP::Dictionary_Target& typed = *dictionary.operator->();
    // A step to the parent needs no further entries, so the members keep their defaults and
    // whatever else the dictionary holds is ignored.
    if (typed.r == ADP::Dictionary_Target::R::P)
        return;
    relationship = Relationship::Child;
    // A file name decides the step alone; page and annotation entries beside it are not read. An
    // empty one is an error rather than a reason to try them, since an empty fileName means "not
    // set" in this type.
    if (!typed.N.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::ByteString> name = typed.N;
        if (name->m_Value.empty())
            PDL_THROW(ERR_PDF_SYNTAX);
        fileName = name->m_Value;
        return;
    }
    if (!typed.P.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::Integer> page = typed.P;
        const long long value = page->m_Value;
        // The file holds the page zero-based; beyond 32 bits it names no page.
        if (value < 0 || value >= 0xFFFFFFFFLL)
            PDL_THROW(ERR_PDF_SYNTAX, value);
        // Stored 0 becomes page 1. The largest accepted value, 0xFFFFFFFE, becomes 0xFFFFFFFF; one
        // more would wrap round to 0, which is no valid page number here.
        pageNo = static_cast<std::uint32_t>(value + 1);
    } else if (!typed.P_String.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::ByteString> dest = typed.P_String;
        if (dest->m_Value.empty())
            PDL_THROW(ERR_PDF_SYNTAX);
        destName = dest->m_Value;
    } else {
        PDL_THROW(ERR_PDF_SYNTAX);
    }
    if (!typed.A.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::Integer> annot = typed.A;
        const long long value = annot->m_Value;
        if (value < 0)
            PDL_THROW(ERR_PDF_SYNTAX, value);
        // Unlike the page, the annotation number is not shifted: 0 stays 0 here and is written
        // back as 0.
        annotNo = static_cast<std::size_t>(value);
    } else if (!typed.A_String.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::TextString> annot = typed.A_String;
        if (annot->m_Value.empty())
            PDL_THROW(ERR_PDF_SYNTAX);
        annotName = CEL::ToWStr(annot->m_Value);
    } else {
        PDL_THROW(ERR_PDF_SYNTAX);
    }
}

EmbeddedGoToAction::TargetPtr Target::MakeADPObject() const
{
    TargetPtr made(new ADP::Dictionary_Target());
    if (relationship == Relationship::Parent)
        return made;
    made->r = ADP::Dictionary_Target::R::C;
    // The same precedence as in reading: a file name excludes the rest, then a named destination
    // goes before the page number, and an annotation name before its number.
    if (!fileName.empty()) {
        made->N = ADP::Memory::SwapablePtr<ADP::ByteString>(new ADP::ByteString());
        made->N->m_Value = fileName;
        return made;
    }
    if (!destName.empty()) {
        made->P_String = ADP::Memory::SwapablePtr<ADP::ByteString>(new ADP::ByteString());
        made->P_String->m_Value = destName;
    } else {
        // Undoes the shift made on reading, so page 1 is written as 0. Widening comes before the
        // subtraction to keep it signed.
        made->P = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(pageNo) - 1));
    }
    // The text decides, not the number, because annotNo 0 is a valid annotation.
    if (!annotName.empty()) {
        made->A_String = ADP::Memory::SwapablePtr<ADP::TextString>(new ADP::TextString());
        made->A_String->m_Value = CEL::ToU16(annotName);
    } else {
        made->A = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(annotNo)));
    }
    return made;
}

EmbeddedGoToAction::EmbeddedGoToAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Type::GoToE, dictionary, core)
{
    RequireType(dictionary, Type::GoToE, true);
    DictionaryPtr self = dictionary;
    const ADP::Memory::AutoLockPtr pin(self);
    const ADP::Dictionary_Action::EmbeddedGoTo& entries = self->embeddedGoTo;
    // Without /F the target lies in the root file of this document.
    if (!entries.F.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> specification = entries.F;
        m_Path = ActionFilePath(*specification.operator->());
        if (m_Path.empty())
            PDL_THROW(ERR_PDF_STRUCTURE);
    } else if (COS::ConstObjectPtr kept = self->m_OtherEntries.Get("F")) {
        // A file specification given as a string, which the typed dictionary
        // keeps as read.
        if (kept->type == COS::Object::Reference) {
            COS::ObjectPtr target;
            // If the reference cannot be resolved, kept remains a reference and the type check
            // below rejects it.
            if (core->DocumentADP.GetCOSObjectSkeleton(kept->id, target).empty())
                kept = target;
        }
        if (!kept || kept->type != COS::Object::String || kept->text.empty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        m_Path = CEL::U8BytesToWStr(kept->text);
    }
    // Read as remote whatever the dictionary says, since the page lies in another file; a page
    // dictionary in /D is therefore dropped.
    m_Destination = ReadActionD(entries.D, entries.D_Name, entries.D_ByteString, true, core);
    m_Window = ReadNewWindow(entries.NewWindow);

    std::unordered_set<const void*> seen;
    TargetPtr target = entries.T;
    while (!target.IsEmpty()) {
        // A dictionary met before means a cycle: A, B, A again gives the targets A and B, then the
        // warning. The size test bounds long chains without a cycle; a chain of exactly
        // kMaxTargetChain steps is still read in full without a warning.
        if (!seen.insert(target.GetRef()).second || m_Targets.size() >= kMaxTargetChain) {
            WarnChainCut();
            break;
        }
        // A malformed step throws from Target and so fails the whole action, unlike a chain that
        // is too long or circular.
        m_Targets.push_back(Target(target));
        // The next handle is copied out first because it lives inside the object that the
        // assignment to target lets go of.
        const TargetPtr next = target->T;
        target = next;
    }
}

EmbeddedGoToAction::EmbeddedGoToAction(const boost::shared_ptr<Core> core, const std::wstring& path,
                                       const boost::shared_ptr<Destination> destination,
                                       const DestinationWindow window, const std::vector<Target>& targets)
    : Action(Type::GoToE, core), m_Path(path), m_Destination(destination), m_Window(window), m_Targets(targets)
{
    if (!m_Destination || !m_Destination->IsRemote())
        PDL_THROW(ERR_WRONG_PARAM);
    // The explicit test must come first: GetPageNo throws for a remote named destination, which is
    // allowed here.
    if (m_Destination->IsExplicit() && m_Destination->GetPageNo() == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    // An empty path means the root file of this document, so without a step to an embedded file
    // the action would lead nowhere.
    if (m_Path.empty() && m_Targets.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_Path.empty())
        CheckActionFilePath(m_Path);
}

Action::DictionaryPtr EmbeddedGoToAction::MakeADPObject() const
{
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Type::GoToE;
    ADP::Dictionary_Action::EmbeddedGoTo& entries = made->embeddedGoTo;
    if (!m_Path.empty())
        entries.F = MakeActionFileSpecification(m_Path);
    WriteActionD(*m_Destination, entries.D, entries.D_Name, entries.D_ByteString);
    entries.NewWindow = MakeNewWindow(m_Window);
    TargetPtr last;
    for (const Target& target : m_Targets) {
        const TargetPtr step = target.MakeADPObject();
        // The first step hangs on the action, each later one on the step before it. Three targets
        // give /T of the action, /T of the first and /T of the second; the last step's /T stays
        // empty, which ends the loop on reading.
        if (last.IsEmpty())
            entries.T = step;
        else
            last->T = step;
        last = step;
    }
    return made;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
