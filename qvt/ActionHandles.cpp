#include "qvt/ActionHandles.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "CEL/TextConversion.h"
#include "qvt/Frame.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace QVT {

namespace {

// A failed check of the parameter `name` of the C function `function`.
template <class... Data>
[[noreturn]] void FailWrongParam(const char* function, unsigned line, const char* name, const Data&... data)
{
    FailArgument(function, line, ParameterPosition(function, name), {data...});
}

// The object each handle of `Family` shares (its member `held`), checked
// to belong to the document of `core`.
template <class Family, class Target>
std::vector<boost::shared_ptr<Target>> TargetsFor(int count, const QVTHandle* handles, const char* name,
                                                  boost::shared_ptr<Target> Family::*held,
                                                  const boost::shared_ptr<PDL::DAL::Core>& core,
                                                  const char* function, unsigned line)
{
    std::vector<boost::shared_ptr<Target>> targets;
    targets.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (!handles[i])
            FailWrongParam(function, line, name, i);
        targets.push_back(Cast<Family>(handles[i]).*held);
        if (targets.back()->GetCore() != core)
            FailWrongParam(function, line, name, i);
    }
    return targets;
}

} // namespace

boost::shared_ptr<PDL::DAL::Destination> DestinationFor(QVTDestination destination,
                                                        const boost::shared_ptr<PDL::DAL::Core>& core)
{
    boost::shared_ptr<PDL::DAL::Destination> held = Cast<Destination>(destination).m_Destination;
    if (!held->IsRemote() && held->GetCore() != core)
        QVT_THROW(ErrorCode::wrongParam);
    return held;
}

void CheckListArgument(int count, const void* array, const char* countName, const char* arrayName, bool countAsData,
                       const char* function, unsigned line)
{
    if (count < 0) {
        if (countAsData)
            FailWrongParam(function, line, countName, count);
        FailWrongParam(function, line, countName);
    }
    // A missing array is the array's fault, an array beside no count the count's.
    if ((count == 0) != (array == nullptr))
        FailWrongParam(function, line, array ? countName : arrayName, count == 0, array == nullptr);
}

std::vector<boost::shared_ptr<PDL::DAL::Annotation>> AnnotsFor(int count, const QVTAnnot* annots,
                                                                const boost::shared_ptr<PDL::DAL::Core>& core,
                                                                const char* function, unsigned line)
{
    return TargetsFor(count, annots, "annots", &Annot::m_Annotation, core, function, line);
}

std::vector<boost::shared_ptr<PDL::DAL::FormField>> FieldsFor(int count, const QVTField* fields,
                                                               const boost::shared_ptr<PDL::DAL::Core>& core,
                                                               const char* function, unsigned line)
{
    return TargetsFor(count, fields, "fields", &Field::m_Field, core, function, line);
}

PDL::DAL::DestinationWindow ToDestinationWindow(int window, const char* function, unsigned line)
{
    if (static_cast<unsigned>(window) > static_cast<unsigned>(PDL::DAL::DestinationWindow::NotSpecified))
        FailWrongParam(function, line, "window", window);
    return static_cast<PDL::DAL::DestinationWindow>(window);
}

std::string ToNarrow(const wchar_t* text)
{
    return CEL::ToU8Bytes(std::wstring(text));
}

QVTString NewString(std::wstring text)
{
    return Release(std::make_unique<String>(std::move(text)));
}

QVTString NewStringOrNull(std::wstring text)
{
    return text.empty() ? nullptr : NewString(std::move(text));
}

QVTString NewStringFromNarrow(const std::string& text)
{
    return NewString(CEL::U8BytesToWStr(text));
}

QVTString NewStringOrNullFromNarrow(const std::string& text)
{
    return text.empty() ? nullptr : NewStringFromNarrow(text);
}

} // namespace QVT
} // namespace Talvorennick
