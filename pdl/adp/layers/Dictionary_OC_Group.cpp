/*
 * Maps an optional-content group between its dictionary form and the typed object through a single
 * schema. /Name and /Intent have their own read and write functions, because an unreadable name
 * and the several spellings of an intent need more than a plain row, while /Usage is an ordinary
 * member. ReadIntent and WriteIntent work on a bare list of names and not on a group, so code for
 * other dictionaries with an /Intent can call them too.
 */
#include "pdl/adp/layers/Dictionary_OC_Group.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/layers/Dictionary_OC_Usage.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

const char* const Dictionary_OC_Group::INTENT_VIEW = "View";
const char* const Dictionary_OC_Group::INTENT_DESIGN = "Design";

bool Dictionary_OC_Group::ReadIntent(Document& document, const COS::ConstObjectPtr& value,
                                     std::vector<std::string>& intent)
{
    const COS::ConstObjectPtr object = ReadObject(document, value, false);
    if (!object)
        return false;
    // Names are gathered in a local list and swapped in at the end, so the caller's list stays
    // untouched on every false return.
    std::vector<std::string> names;
    if (object->type == COS::Object::Name) {
        names.push_back(object->text);
    } else if (object->type == COS::Object::Array) {
        // [/View 5 /Design] gives just View. An empty array, or one that starts with something
        // else than a name, gives an empty list and still returns true, so it replaces what intent
        // held.
        for (std::size_t i = 0; i < object->array.Size() && object->array[i]->type == COS::Object::Name; ++i)
            names.push_back(object->array[i]->text);
    } else {
        return false;
    }
    intent.swap(names);
    return true;
}

COS::ObjectPtr Dictionary_OC_Group::WriteIntent(const std::vector<std::string>& intent)
{
    // An intent read from [/View] therefore yields no entry, and one read from [/Design] comes
    // back as the plain name /Design rather than as an array.
    if (intent.empty() || (intent.size() == 1 && intent.front() == INTENT_VIEW))
        return COS::ObjectPtr();
    return intent.size() == 1 ? MakeName(intent.front()) : MakeArrayOfName(intent);
}

PDL_ADP_SCHEMA(Dictionary_OC_Group)
{
    return Schema<Self>()
        .Type({"OCG"}, NameRule::Listed, NameRule::Listed)
        .Custom(
            "Name",
            [](Self& group, Document& document, const COS::ConstObjectPtr& value, bool) {
                TextString name;
                name.Fill(document, value, true);
                group.Name = name;
                return true;
            },
            // A name that could not be read stays as read.
            [](const Self& group) {
                // An empty value returns null only while m_OtherEntries holds a /Name; without
                // one, the empty name is serialized.
                return group.Name.m_Value.empty() && group.m_OtherEntries.Get("Name") ? COS::ObjectPtr()
                                                                                      : group.Name.SaveSerialize();
            })
        .Custom(
            "Intent",
            [](Self& group, Document& document, const COS::ConstObjectPtr& value, bool) {
                return ReadIntent(document, value, group.Intent);
            },
            [](const Self& group) { return WriteIntent(group.Intent); })
        .Member("Usage", &Self::Usage);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
