#pragma once
// Checks of the name a dictionary or stream carries under a key (/Type for
// most classes, /Subtype or /S for some), and the classification of
// dictionaries that look alike: annotations and form fields, pages and page
// tree nodes. A typed class checks with `strict` on in its parsing
// constructor (a wrong object is an error) and with it off in Create (a wrong
// object gives an empty handle).
//
//   strict optional | key absent          | other value          | unreadable reference
//   false  false    | false               | false                | false
//   false  true     | true                | false                | true
//   true   false    | "PDL::ERR_PDF_      | "PDL::ERR_PDF_SYNTAX"| the read's errors
//                   |  OBJECT_DAMAGED"    |                      |
//   true   true     | true                | "PDL::ERR_PDF_SYNTAX"| true
//
// Names compare byte for byte. A value held by reference is followed one
// level. The object itself is not kind-checked: an object without entries
// has every key absent.
#include <string>
#include <vector>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

enum class DictionaryTypeGroup : int { AnnotationOrField = 0, PageTree = 1 };
enum class DictionaryType : int { Unknown = 0, Annotation = 1, FormField = 2, PageTreeNode = 3, Page = 4 };

// An empty object throws "PDL::ERR_WRONG_PARAM". An empty key is looked up
// like any other; an empty value matches only the empty name.
bool CheckDictionaryNameValue(Document& document, const COS::ConstObjectPtr& object, const std::string& key,
                              const std::string& value, bool strict, bool optional);
bool CheckDictionaryNameValue(Document& document, const COS::ConstObjectPtr& object, const COS::NameString& key,
                              const COS::NameString& value, bool strict, bool optional);
// True when the value is one of the names. An empty object, an empty key, an
// empty list or an empty name in it throws "PDL::ERR_WRONG_PARAM" (data:
// whether the object, the key and the list are empty) before anything else.
bool CheckDictionaryNameValue(Document& document, const COS::ConstObjectPtr& object, const COS::NameString& key,
                              const std::vector<COS::NameString>& values, bool strict, bool optional);

// The same with the key "Type".
bool CheckDictionaryType(Document& document, const COS::ConstObjectPtr& object, const std::string& value,
                         bool strict, bool optional);
bool CheckDictionaryType(Document& document, const COS::ConstObjectPtr& object, const COS::NameString& value,
                         bool strict, bool optional);
bool CheckDictionaryType(Document& document, const COS::ConstObjectPtr& object,
                         const std::vector<COS::NameString>& values, bool strict, bool optional);

// Group AnnotationOrField: no /Subtype or /Subtype Widget is a FormField,
// any other /Subtype an Annotation. Group PageTree: /Type Page is a Page
// unless it holds a direct non-empty /Kids array; /Type Pages is a
// PageTreeNode unless it has /Contents; without /Type, a dictionary with
// /Kids is a PageTreeNode and any other a Page; another /Type is Unknown.
// A would-be node whose /Kids can hold no kids (absent, or a direct value
// that is no array) is a Page, as other readers take it: IsKidlessNode
// tells it. The values' texts are
// compared whatever their kind. Another group, or an empty object:
// "PDL::ERR_WRONG_PARAM"; a /Subtype or /Type reference that cannot be read
// throws the read's errors.
DictionaryType GetDictionaryType(Document& document, COS::ConstObjectPtr object, DictionaryTypeGroup group);
// Whether the dictionary is one that /Type /Pages without /Contents, or no
// /Type beside a /Kids, would make a node, but whose /Kids holds no kids: a
// page, for GetDictionaryType, which the page walk writes as one. Errors as
// GetDictionaryType's.
bool IsKidlessNode(Document& document, const COS::ConstObjectPtr& object);

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
