#pragma once
// Shared steps of the C functions over destinations and actions: the object
// of one action kind behind a handle, the destination a document may store,
// the window and text arguments, and strings handed out.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/actions/Action.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
class Annotation;
class Core;
class FormField;
} // namespace DAL
} // namespace PDL
namespace QVT {

// The action behind the handle as the class of its kind; a handle of another
// family or an action of another kind throws std::bad_cast.
template <class Kind>
boost::shared_ptr<Kind> ActionOf(QVTAction action)
{
    boost::shared_ptr<Kind> kind = boost::dynamic_pointer_cast<Kind>(Cast<Action>(action).m_Action);
    if (!kind)
        throw std::bad_cast();
    return kind;
}

// The destination behind the handle, for an action or a named destination of
// the document of `core`. A local destination of another document:
// "QVT::ErrorCode::wrongParam", as its page would be no page of this one.
boost::shared_ptr<PDL::DAL::Destination> DestinationFor(QVTDestination destination,
                                                        const boost::shared_ptr<PDL::DAL::Core>& core);

// A window of 0 to 2 (tested unsigned, so negatives fail), else
// "QVT::ErrorCode::wrongParam" with the value, reported for `function`.
PDL::DAL::DestinationWindow ToDestinationWindow(int window, const char* function, unsigned line);

// A list argument of a creating function, a count and an array, the
// parameters `countName` and `arrayName` of `function`:
// "QVT::ErrorCode::wrongParam" for a count below 0 (data: the count when
// `countAsData`), then for a null array when the count is not 0 or an array
// when it is (data: whether the count is 0, whether the array is null),
// reported for `function` and naming the parameter at fault.
void CheckListArgument(int count, const void* array, const char* countName, const char* arrayName, bool countAsData,
                       const char* function, unsigned line);

// The annotations or fields behind `count` handles, in order, as targets of
// an action of the document of `core`. A null element or a target of
// another document: "QVT::ErrorCode::wrongParam" with its index, naming the
// parameter "annots" or "fields" (the action
// would refer to objects this document does not hold); a handle of another
// family: std::bad_cast.
std::vector<boost::shared_ptr<PDL::DAL::Annotation>> AnnotsFor(int count, const QVTAnnot* annots,
                                                                const boost::shared_ptr<PDL::DAL::Core>& core,
                                                                const char* function, unsigned line);
std::vector<boost::shared_ptr<PDL::DAL::FormField>> FieldsFor(int count, const QVTField* fields,
                                                               const boost::shared_ptr<PDL::DAL::Core>& core,
                                                               const char* function, unsigned line);

// Wide text of the caller as the UTF-8 bytes of a PDF name or byte string,
// whatever the locale; a surrogate or a value above 0x10FFFF:
// "CEL::wrongFormat".
std::string ToNarrow(const wchar_t* text);
// A caller's text that may be null (empty).
inline std::wstring ToWide(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

// A new string handle; NewStringOrNull gives null for empty text.
QVTString NewString(std::wstring text);
QVTString NewStringOrNull(std::wstring text);
// The UTF-8 bytes of a PDF name or byte string as a new string handle;
// bytes that are not UTF-8: "CEL::wrongFormat".
QVTString NewStringFromNarrow(const std::string& text);
QVTString NewStringOrNullFromNarrow(const std::string& text);

} // namespace QVT
} // namespace Talvorennick
