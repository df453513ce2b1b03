#pragma once
// Deleting XObjects together with the XObjects that their resources name.
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Stream_XObject_Form;
class Stream_XObject_Image;
class Stream_XObject_PostScript;
} // namespace ADP
namespace DAL {

class Core;

// Deletes the XObjects handed over (images, then PostScript XObjects, then
// forms, each list in order; empty handles skipped) and, through the
// /XObject resources of the forms among them (in name order), the XObjects
// those name, each form after what it names. Each is deleted once, and a
// form is not entered again, so forms that draw themselves end. An XObject
// that the document still reaches from its catalog or information
// dictionary (through a page, an annotation, a form not deleted) is kept,
// and so is what it names. A null core, or a handle of a direct object:
// "PDL::ERR_WRONG_PARAM", before anything is deleted.
void DeleteXObjectsRecursively(const boost::shared_ptr<Core>& core,
                               const std::vector<ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image> >& images,
                               const std::vector<ADP::Memory::SwapablePtr<ADP::Stream_XObject_PostScript> >& postScripts,
                               const std::vector<ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> >& forms);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
