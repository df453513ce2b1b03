#include "pdl/dal/forms/FDFExport.h"

// The file holds the catalog (object 1) with its FDF dictionary, then one
// array object per list of FDF field dictionaries. A list's array is
// numbered once every list below it is complete, so arrays come bottom-up
// and the roots' array last. Every walk along /Parent and /Kids keeps the
// nodes it met, so a damaged tree that loops fails instead of running on.

#include <algorithm>
#include <unordered_set>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/TextCodecs.h"
#include "pdl/cos/fdf/Forms.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FileSpecificationText.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef FormField::FieldHandle FieldPtr;

// Deeper field trees than this are not forms anyone makes; the bound keeps
// the recursion off the end of the stack.
const std::size_t kMaxFieldDepth = 256;

COS::ObjectPtr TextStringObject(const std::u16string& text)
{
    return COS::ObjectPtr(new COS::Object(COS::TextStringEncode(text), false));
}

COS::ObjectPtr NewDictionary()
{
    COS::ObjectPtr dictionary(new COS::Object());
    dictionary->MakeDictionary();
    return dictionary;
}

// The top of the field's Parent chain.
FieldPtr RootOf(const FieldPtr& field)
{
    std::unordered_set<const void*> visited;
    FieldPtr node = field;
    for (;;) {
        if (!visited.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        const FieldPtr parent = node->Parent;
        if (parent.IsEmpty())
            return node;
        node = parent;
    }
}

} // namespace

struct FDFExport::Walk {
    // The field dictionaries of the chosen fields.
    std::unordered_set<const void*> chosen;
    std::unordered_set<const void*> visited;
    std::size_t depth = 0;
    // Nodes left out: met before, too deep, or a widget where a field belongs.
    CEL::Errors skipped;
};

FDFExport::FDFExport(const boost::shared_ptr<Core>& core, const Options& options) : m_Core(core), m_Options(options)
{
    if (!m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
}

void FDFExport::WriteFDFObject(const std::string& uri, const std::vector<FormField::Ptr>& fields,
                               std::string& output) const
{
    if (m_Options.EmbedForm)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);

    std::string bytes;
    {
        const IO::Stream::Ptr buffer(new IO::StringBuffer(bytes));
        COS::Compression compression;
        compression.m_ImageMode = 1;
        compression.m_ImageQuality = COS::Compression::QualityHighest;
        compression.m_NoBilevelCompression = 0;
        compression.m_NoStreamCompression = 0;
        compression.m_ASCII85 = false;
        COS::Forms fdf(buffer, false, COS::Forms::Format{COS::Forms::FDF_1_2, false}, compression, COS::ObjID(0, 0));

        COS::Object catalog;
        catalog.MakeDictionary();
        const COS::ObjectPtr dictionary = NewDictionary();
        catalog.dictionary.Set("FDF", dictionary);

        if (!m_Options.ExclFKey) {
            std::wstring wide;
            CEL::U8SysToWStr(uri, wide);
            dictionary->dictionary.Set("F", TextStringObject(CEL::ToU16(URI2FileSpecificationString(wide))));
        }
        std::string first, second;
        m_Core->DocumentADP.GetID(first, second);
        if (!first.empty()) {
            COS::ObjectPtr id(new COS::Object());
            id->MakeArray();
            id->array.PushBack(COS::ObjectPtr(new COS::Object(first, false)));
            id->array.PushBack(COS::ObjectPtr(new COS::Object(second, false)));
            dictionary->dictionary.Set("ID", id);
        }

        FieldList roots;
        std::unordered_set<const void*> listed;
        for (const FormField::Ptr& field : fields) {
            if (!field)
                PDL_THROW(ERR_WRONG_PARAM);
            const FieldPtr root = RootOf(field->GetFieldADP());
            if (listed.insert(root.GetRef()).second)
                roots.push_back(root);
        }

        PendingObjects pending;
        if (WriteFDFObjectOne(fdf, roots, fields, pending))
            dictionary->dictionary.Set("Fields", COS::ObjectPtr(new COS::Object(pending.back().first)));
        std::sort(pending.begin(), pending.end(),
                  [](const PendingObjects::value_type& a, const PendingObjects::value_type& b) {
                      return a.first.objNo < b.first.objNo;
                  });

        fdf.WriteIndirectObject(fdf.GetCatalogObjID(), catalog);
        for (const auto& object : pending)
            fdf.WriteIndirectObject(object.first, *object.second);
        fdf.Finalize(nullptr);
    }
    output.swap(bytes);
}

bool FDFExport::WriteFDFObjectOne(COS::Forms& fdf, const FieldList& list, const std::vector<FormField::Ptr>& fields,
                                  PendingObjects& pending) const
{
    Walk walk;
    for (const FormField::Ptr& field : fields)
        if (field)
            walk.chosen.insert(field->GetFieldADP().GetRef());
    const bool written = WriteList(fdf, list, fields, pending, walk);
    COS::ReportWarning(walk.skipped);
    return written;
}

bool FDFExport::WriteList(COS::Forms& fdf, const FieldList& list, const std::vector<FormField::Ptr>& fields,
                          PendingObjects& pending, Walk& walk) const
{
    // The chosen fields come from walks that reach them, so what cannot be
    // walked here holds none of them and is left out with a warning.
    if (walk.depth + 1 > kMaxFieldDepth) {
        PDL_ADD_BACK(walk.skipped, ERR_PDF_STRUCTURE);
        return false;
    }
    ++walk.depth;
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (const FieldPtr& node : list) {
        if (!walk.visited.insert(node.GetRef()).second) {
            PDL_ADD_BACK(walk.skipped, ERR_PDF_STRUCTURE, node.GetObjID().objNo);
            continue;
        }
        const FormFieldDicType kind = GetFormFieldDicType(node);
        if (kind == FormFieldDicType::BareWidget) {
            PDL_ADD_BACK(walk.skipped, ERR_PDF_STRUCTURE, node.GetObjID().objNo);
            continue;
        }

        const COS::ObjectPtr entry = NewDictionary();
        if (!node->TM.IsEmpty())
            entry->dictionary.Set("T", TextStringObject(node->TM->m_Value));
        else if (!node->T.IsEmpty())
            entry->dictionary.Set("T", TextStringObject(node->T->m_Value));

        // The kids that are fields of their own; a field may have widgets
        // beside them, which make it a terminal field as well.
        FieldList fieldKids;
        bool ownWidgets = kind != FormFieldDicType::NoWidget;
        if (kind == FormFieldDicType::NoWidget)
            for (const FieldPtr& kid : FormFieldKids(node)) {
                if (GetFormFieldDicType(kid) == FormFieldDicType::BareWidget)
                    ownWidgets = true;
                else
                    fieldKids.push_back(kid);
            }
        bool written = false;
        if (ownWidgets && walk.chosen.count(node.GetRef()) != 0) {
            const COS::ObjectPtr value = FindValue(node);
            if (value)
                entry->dictionary.Set("V", value);
            written = value || m_Options.IncludeNoValueFields;
        }
        if (!fieldKids.empty() && WriteList(fdf, fieldKids, fields, pending, walk)) {
            entry->dictionary.Set("Kids", COS::ObjectPtr(new COS::Object(pending.back().first)));
            written = true;
        }
        if (written)
            array->array.PushBack(entry);
    }
    --walk.depth;
    if (array->array.Empty())
        return false;
    pending.emplace_back(fdf.CreateIndirectObject(), array);
    return true;
}

COS::ObjectPtr FDFExport::FindValue(const FieldPtr& field) const
{
    COS::ObjectPtr value;
    // The name form first, then a text, then a list of texts; a signature
    // dictionary counts as no value.
    AnyFormFieldAncestor(field, [&](const ADP::Dictionary_InteractiveForm_Field& node) {
        if (!node.V.IsEmpty()) {
            value = TextStringObject(CEL::ToU16(CEL::U8BytesToWStr(node.V->m_Value)));
        } else if (!node.V_String.IsEmpty()) {
            value = TextStringObject(node.V_String->m_Value);
        } else if (!node.V_Array.IsEmpty()) {
            value.reset(new COS::Object());
            value->MakeArray();
            const FormField::TextArrayHandle texts = node.V_Array;
            for (const auto& element : *texts.operator->())
                value->array.PushBack(TextStringObject(element.IsEmpty() ? std::u16string() : element->m_Value));
        }
        return value != nullptr;
    });
    return value;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
