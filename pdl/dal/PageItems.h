#pragma once
// The page's root annotations and form fields as drawing and scaling take
// them: one odd item never fails the whole page. A PrinterMark, TrapNet or 3D
// annotation, and a widget that no field of the form owns, are left out and
// reported through the warning hook.
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Annotation;
class FormField;
class Page;

std::vector<boost::shared_ptr<Annotation> > RootAnnotationsSkippingOdd(const Page& page);
std::vector<boost::shared_ptr<FormField> > FormFieldsSkippingOdd(const Page& page);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
