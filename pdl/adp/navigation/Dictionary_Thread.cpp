/*
 * Connects an article thread's keys to its members. /F goes through the plain member mapping,
 * while /I has its own pair of functions, so that the information dictionary is held as a handle.
 */
#include "pdl/adp/navigation/Dictionary_Thread.h"

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/navigation/Dictionary_Bead.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// The information dictionary as a dictionary handle, a reference not read.
bool ReadInformation(Dictionary_Thread& thread, Document& document, const COS::ConstObjectPtr& value, bool)
{
    // An empty handle reports the value as not taken.
    thread.I = CreateHandle<Dictionary_DocumentInformation>(document, value, false, COS::Object::Dictionary);
    return !thread.I.IsEmpty();
}

// An empty handle gives a null object, so no /I comes from it.
COS::ObjectPtr WriteInformation(const Dictionary_Thread& thread)
{
    return thread.I.IsEmpty() ? COS::ObjectPtr() : Serialize(thread.I);
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_Thread)
{
    return Schema<Self>()
        .Type({"Thread"})
        .Member("F", &Self::F)
        .Custom("I", ReadInformation, WriteInformation);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
