#include "pdl/dal/forms/HideAction.h"

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/forms/ActionTargets.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Action::Type Kind;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Annotation> AnnotPtr;
typedef ADP::Dictionary_InteractiveForm_FieldPtr FieldPtr;
typedef ADP::Memory::SwapablePtr<ADP::TextString> TextPtr;
typedef ADP::Array3<AnnotPtr, FieldPtr, TextPtr> TargetArray;

// Resolves the targets of one action into its lists.
class Reader {
public:
    Reader(const boost::shared_ptr<Core>& core, std::vector<Annotation::Ptr>& annotations,
           std::vector<FormField::Ptr>& fields, std::vector<std::wstring>& names)
        : m_Core(core), m_Finder(core), m_Annotations(annotations), m_Fields(fields), m_Names(names)
    {
    }

    // False when the element is of none of the three kinds.
    bool Add(const AnnotPtr& annotation, const FieldPtr& widget, const TextPtr& text)
    {
        if (!annotation.IsEmpty()) {
            Annotation::PageHandle found;
            if (Locate([&] { found = m_Finder.FindPage(annotation); }))
                m_Annotations.push_back(Annotation::Create(m_Core, found, annotation));
            return true;
        }
        if (!widget.IsEmpty()) {
            FormField::PageHandle page;
            FieldPtr field;
            if (Locate([&] {
                    page = m_Finder.FindPage(widget);
                    field = m_Finder.FindField(widget);
                }))
                m_Fields.push_back(FormField::Create(m_Core, page, field, widget));
            return true;
        }
        if (!text.IsEmpty()) {
            m_Names.push_back(CEL::ToWStr(text->m_Value));
            return true;
        }
        return false;
    }

    // A target of none of the three kinds. No object (a null, or a
    // reference to an object that is not there, such as a deleted
    // annotation, which reads as null) is a target that cannot be resolved:
    // left out with a warning. Anything else: "PDL::ERR_PDF_STRUCTURE".
    static void DropOrFail(const COS::ConstObjectPtr& target)
    {
        if (target && target->type != COS::Object::Null && target->type != COS::Object::Reference)
            PDL_THROW(ERR_PDF_STRUCTURE);
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_OBJECT_NOT_FOUND);
        COS::ReportWarning(warning);
    }

private:
    // A target that is on no page, or a widget without its field, cannot be
    // resolved: it is reported and left out.
    template <class Find>
    static bool Locate(Find&& find)
    {
        try {
            find();
        } catch (const CEL::Errors& errors) {
            const std::string code = errors.empty() ? std::string() : errors.back().GetCode();
            if (code != GetErrorCodeString(ERR_OBJECT_NOT_FOUND) && code != GetErrorCodeString(ERR_PDF_STRUCTURE))
                throw;
            COS::ReportWarning(errors);
            return false;
        }
        return true;
    }

    const boost::shared_ptr<Core>& m_Core;
    TargetFinder m_Finder;
    std::vector<Annotation::Ptr>& m_Annotations;
    std::vector<FormField::Ptr>& m_Fields;
    std::vector<std::wstring>& m_Names;
};

TextPtr NewHideText(const std::wstring& text)
{
    TextPtr made(new ADP::TextString());
    made->m_Value = CEL::ToU16(text);
    return made;
}

// The handle of a target for /T; a direct dictionary has no identity to
// point at.
template <class Handle>
const Handle& Indirect(const Handle& handle)
{
    if (!handle.IsIndirect())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return handle;
}

} // namespace

HideAction::HideAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Kind::Hide, dictionary, core)
{
    RequireType(dictionary, Kind::Hide, true);
    DictionaryPtr self = dictionary;
    const ADP::Memory::AutoLockPtr pin(self);
    const ADP::Dictionary_Action::Hide& entries = self->hide;
    Reader reader(core, m_Annotations, m_Fields, m_Names);
    if (!reader.Add(entries.T, entries.T_Field, entries.T_TextString)) {
        const ADP::Memory::SwapablePtr<TargetArray> targets = entries.T_Array;
        if (targets.IsEmpty()) {
            // The typed dictionary keeps a /T it could not take; a missing
            // /T is where a dangling reference ends up.
            Reader::DropOrFail(self->m_OtherEntries.Get("T"));
        } else {
            const ADP::Memory::AutoLockPtr pinTargets(targets);
            if (targets->empty())
                PDL_THROW(ERR_PDF_STRUCTURE);
            for (const TargetArray::Item& item : *targets.operator->())
                if (!reader.Add(item.ObjectA, item.ObjectB, item.ObjectC))
                    Reader::DropOrFail(item.m_Kept);
        }
    }
    m_Hide = entries.H;
}

HideAction::HideAction(const boost::shared_ptr<Core> core, const std::vector<Annotation::Ptr>& annotations,
                       const std::vector<FormField::Ptr>& fields, const std::vector<std::wstring>& names,
                       const bool hide)
    : Action(Kind::Hide, core), m_Annotations(annotations), m_Fields(fields), m_Names(names), m_Hide(hide)
{
    if (m_Annotations.empty() && m_Fields.empty() && m_Names.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // A target of another document would put a reference into a foreign
    // object table.
    for (const Annotation::Ptr& annotation : m_Annotations)
        if (!annotation || annotation->GetCore() != core)
            PDL_THROW(ERR_WRONG_PARAM);
    for (const FormField::Ptr& field : m_Fields)
        if (!field || field->GetCore() != core)
            PDL_THROW(ERR_WRONG_PARAM);
    for (const std::wstring& name : m_Names)
        if (name.empty())
            PDL_THROW(ERR_WRONG_PARAM);
}

Action::DictionaryPtr HideAction::MakeADPObject() const
{
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Kind::Hide;
    ADP::Dictionary_Action::Hide& entries = made->hide;
    const std::size_t count = m_Annotations.size() + m_Fields.size() + m_Names.size();
    if (count == 1) {
        if (!m_Annotations.empty())
            entries.T = Indirect(m_Annotations.front()->GetAnnotADP());
        else if (!m_Fields.empty())
            entries.T_Field = Indirect(m_Fields.front()->GetWidgetADP());
        else
            entries.T_TextString = NewHideText(m_Names.front());
    } else if (count > 1) {
        ADP::Memory::SwapablePtr<TargetArray> targets(new TargetArray());
        targets->reserve(count);
        for (const Annotation::Ptr& annotation : m_Annotations)
            targets->emplace_back(Indirect(annotation->GetAnnotADP()));
        for (const FormField::Ptr& field : m_Fields)
            targets->emplace_back(Indirect(field->GetWidgetADP()));
        for (const std::wstring& name : m_Names)
            targets->emplace_back(NewHideText(name));
        entries.T_Array = targets;
    }
    entries.H = m_Hide;
    return made;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
