#pragma once
// What the content-object functions share: reaching the page and the token
// behind a content-object handle, the token as one kind, the page's user
// unit, and the checks of numbers that must reach the content finite.
#include <cmath>
#include <memory>
#include <typeinfo>

#include <boost/shared_ptr.hpp>

#include "CEL/Matrix.h"
#include "pdl/ErrorCodes.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
class Page;
}
} // namespace PDL
} // namespace Talvorennick

namespace Talvorennick {
namespace QVT {

// The handle as a content object; another family throws std::bad_cast.
inline ContentObject& ContentObjectOf(QVTHandle handle)
{
    return Cast<ContentObject>(handle);
}

// A share of the handle's token as `Kind`; another kind throws std::bad_cast.
template <class Kind>
boost::shared_ptr<Kind> TokenAs(const ContentObject& object)
{
    boost::shared_ptr<Kind> token = boost::dynamic_pointer_cast<Kind>(object.m_Token);
    if (!token)
        throw std::bad_cast();
    return token;
}

// Held by a function that only reads an object: the graphics-state searches
// over the object's content answer from an index of the content kept from
// call to call until the content changes, instead of walking back over the
// operators before the object at every call.
class ReadingContent {
public:
    explicit ReadingContent(const ContentObject& object);
    ~ReadingContent();
    ReadingContent(const ReadingContent&) = delete;
    ReadingContent& operator=(const ReadingContent&) = delete;

private:
    struct Scope;
    std::unique_ptr<Scope> m_Scope;
};

// The user unit of the object's page.
double UserUnitOf(const ContentObject& object);

// The page's document lists text as blocks rather than as runs.
bool TextAsBlocks(const PDL::DAL::Page& page);

inline bool AllFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// The matrix a to f given in page units, as the token takes it in user space
// (every entry divided by the unit). A value that is not finite, before or
// after: "QVT::ErrorCode::wrongParam" with the six values.
PDL::MatrixOC2US ToTokenMatrix(double unit, double a, double b, double c, double d, double e, double f);

} // namespace QVT
} // namespace Talvorennick

// Inside a QVT_CALL body: throws one entry with a PDF-layer code, the C
// function's signature text, the line and the data values given.
#define QVT_FAIL_PDL(code, ...)                                                                       \
    throw ::Talvorennick::CEL::Errors(                                                                \
        ::Talvorennick::CEL::ErrorInfo(::Talvorennick::PDL::GetErrorCodeString(code)), qvtFunction,   \
        __LINE__, ##__VA_ARGS__)
