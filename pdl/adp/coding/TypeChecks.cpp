#include "pdl/adp/coding/TypeChecks.h"

#include "pdl/adp/coding/Readers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// The states of a looked-up name entry before it is compared.
enum class Lookup { Absent, Unreadable, Present };

// Looks the key up and follows a reference; a failed read throws with
// `strict && !optional`, else counts as unreadable.
Lookup LookUp(Document& document, const COS::Object& object, const std::string& key, bool strict, bool optional,
              COS::ConstObjectPtr& value)
{
    value = object.dictionary.Get(key);
    if (!value)
        return Lookup::Absent;
    if (value->type == COS::Object::Reference) {
        value = ReadObject(document, value, strict && !optional);
        if (!value)
            return Lookup::Unreadable;
    }
    return Lookup::Present;
}

// The value of a /Subtype or /Type entry of the classifier, a reference
// followed with its errors thrown. Empty when absent, or when the read gives
// nothing without an error.
COS::ConstObjectPtr ClassifierValue(Document& document, const COS::Object& object, const std::string& key)
{
    return ReadObject(document, object.dictionary.Get(key), true);
}

// Whether a node's /Kids can hold kids: an array, or a reference, which may
// lead to one (or to one kid whose brackets were lost); it is not followed
// here, so that a classification reads nothing more. A node whose reference
// leads to neither fails to read.
bool HoldsKids(const COS::ConstObjectPtr& kids)
{
    return kids && (kids->type == COS::Object::Array || kids->type == COS::Object::Reference);
}

} // namespace

bool CheckDictionaryNameValue(Document& document, const COS::ConstObjectPtr& object, const std::string& key,
                              const std::string& value, bool strict, bool optional)
{
    if (!object)
        PDL_THROW(ERR_WRONG_PARAM);
    COS::ConstObjectPtr entry;
    switch (LookUp(document, *object, key, strict, optional, entry)) {
    case Lookup::Absent:
        if (optional || !strict)
            return optional;
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    case Lookup::Unreadable:
        return optional;
    case Lookup::Present:
        break;
    }
    if (entry->type == COS::Object::Name && entry->text == value)
        return true;
    if (strict)
        PDL_THROW(ERR_PDF_SYNTAX);
    return false;
}

bool CheckDictionaryNameValue(Document& document, const COS::ConstObjectPtr& object, const COS::NameString& key,
                              const COS::NameString& value, bool strict, bool optional)
{
    return CheckDictionaryNameValue(document, object, key, std::vector<COS::NameString>(1, value), strict,
                                    optional);
}

bool CheckDictionaryNameValue(Document& document, const COS::ConstObjectPtr& object, const COS::NameString& key,
                              const std::vector<COS::NameString>& values, bool strict, bool optional)
{
    bool emptyName = false;
    for (const COS::NameString& name : values)
        emptyName = emptyName || name.empty();
    if (!object || key.empty() || values.empty() || emptyName)
        PDL_THROW(ERR_WRONG_PARAM, !object, key.empty(), values.empty());
    COS::ConstObjectPtr entry;
    switch (LookUp(document, *object, COS::NameConvert(key), strict, optional, entry)) {
    case Lookup::Absent:
        if (optional || !strict)
            return optional;
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    case Lookup::Unreadable:
        return optional;
    case Lookup::Present:
        break;
    }
    if (entry->type == COS::Object::Name && COS::Object::IsValidName(entry->text)) {
        const COS::NameString name = COS::NameConvert(entry->text);
        for (const COS::NameString& accepted : values)
            if (accepted == name)
                return true;
    }
    if (strict)
        PDL_THROW(ERR_PDF_SYNTAX);
    return false;
}

bool CheckDictionaryType(Document& document, const COS::ConstObjectPtr& object, const std::string& value,
                         bool strict, bool optional)
{
    return CheckDictionaryNameValue(document, object, std::string("Type"), value, strict, optional);
}

bool CheckDictionaryType(Document& document, const COS::ConstObjectPtr& object, const COS::NameString& value,
                         bool strict, bool optional)
{
    return CheckDictionaryNameValue(document, object, COS::NameConvert("Type"), value, strict, optional);
}

bool CheckDictionaryType(Document& document, const COS::ConstObjectPtr& object,
                         const std::vector<COS::NameString>& values, bool strict, bool optional)
{
    return CheckDictionaryNameValue(document, object, COS::NameConvert("Type"), values, strict, optional);
}

DictionaryType GetDictionaryType(Document& document, COS::ConstObjectPtr object, DictionaryTypeGroup group)
{
    if (group != DictionaryTypeGroup::AnnotationOrField && group != DictionaryTypeGroup::PageTree)
        PDL_THROW(ERR_WRONG_PARAM);
    if (!object)
        PDL_THROW(ERR_WRONG_PARAM);
    const COS::Dictionary& entries = object->dictionary;

    if (group == DictionaryTypeGroup::AnnotationOrField) {
        if (!entries.Get("Subtype"))
            return DictionaryType::FormField;
        const COS::ConstObjectPtr subtype = ClassifierValue(document, *object, "Subtype");
        // A reference that reads as nothing leaves no text to compare.
        return subtype && subtype->text == "Widget" ? DictionaryType::FormField : DictionaryType::Annotation;
    }

    if (entries.Get("Type")) {
        const COS::ConstObjectPtr type = ClassifierValue(document, *object, "Type");
        const std::string text = type ? type->text : std::string();
        if (text == "Page") {
            const COS::ConstObjectPtr kids = entries.Get("Kids");
            const bool treeNode = kids && kids->type == COS::Object::Array && !kids->array.Empty();
            return treeNode ? DictionaryType::PageTreeNode : DictionaryType::Page;
        }
        if (text == "Pages")
            return !entries.Get("Contents") && HoldsKids(entries.Get("Kids")) ? DictionaryType::PageTreeNode
                                                                                      : DictionaryType::Page;
        // Another name (a damaged one, or a writer's slip) over kids of its
        // own: the node other readers take it for, so that a root that says
        // /Pagie opens. The catalog stays unknown: read as a node too, one
        // object would be two. Anything else is left out as before.
        const COS::ConstObjectPtr kids = entries.Get("Kids");
        if (text != "Catalog" && kids && kids->type == COS::Object::Array && !kids->array.Empty() &&
            !entries.Get("Contents"))
            return DictionaryType::PageTreeNode;
        return DictionaryType::Unknown;
    }
    // Without /Type, as other readers do: a node has /Kids that can hold
    // kids, anything else is a page.
    return HoldsKids(entries.Get("Kids")) ? DictionaryType::PageTreeNode : DictionaryType::Page;
}

bool IsKidlessNode(Document& document, const COS::ConstObjectPtr& object)
{
    if (!object)
        PDL_THROW(ERR_WRONG_PARAM);
    const COS::Dictionary& entries = object->dictionary;
    const COS::ConstObjectPtr named = entries.Get("Type");
    if (!named) {
        const COS::ConstObjectPtr kids = entries.Get("Kids");
        return kids && !HoldsKids(kids);
    }
    // Most pages say /Type /Page directly.
    if ((named->type != COS::Object::Reference && named->text != "Pages") || entries.Get("Contents"))
        return false;
    const COS::ConstObjectPtr type = ClassifierValue(document, *object, "Type");
    return type && type->text == "Pages" && !HoldsKids(entries.Get("Kids"));
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
