#include "pdl/dal/document/CopyLayers.h"

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/layers/Dictionary_OC_Configuration.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Properties.h"
#include "pdl/adp/layers/Dictionary_UsageApplication.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/OptionalContent.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_OC_Configuration Configuration;
typedef ADP::Memory::SwapablePtr<Configuration> ConfigurationPtr;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Properties> PropertiesPtr;
typedef Configuration::GroupList GroupList;
typedef ADP::Array<ADP::Memory::SwapablePtr<GroupList>> GroupSets;
typedef ADP::Array<ADP::Memory::SwapablePtr<ADP::Dictionary_UsageApplication>> Applications;

// Whether the object is a dictionary of /Type /OCG, which the renderer takes
// as a group: any other object a list names is copied as any object.
bool IsGroup(const ADP::Document& document, const COS::ObjID& id)
{
    try {
        const COS::ObjectPtr form = document.GetCOSObject(id, false);
        if (!form || form->type != COS::Object::Dictionary)
            return false;
        const COS::ConstObjectPtr type = form->dictionary.Get("Type");
        return type && type->type == COS::Object::Name && type->text == "OCG";
    } catch (const CEL::Errors&) {
        return false;
    }
}

// The low-level form of a value, a reference followed once; null for none.
COS::ConstObjectPtr Resolved(const ADP::Document& document, const COS::ConstObjectPtr& value)
{
    if (value && value->type == COS::Object::Reference)
        return document.GetCOSObject(value->id, false);
    return value;
}

// A list of the source's configuration in the target's numbers: each
// reference to a copied group becomes one to its copy, any other reference
// is left out, and so is an array or dictionary whose references are all
// left out (a sub-list of /Order, a set of /RBGroups, an /AS entry); what
// holds no reference (a label, /Category) stays as it is.
struct Mapped {
    COS::ObjectPtr Value;
    bool Referred = false;
    bool Kept = false;
};
Mapped MapGroups(const COS::Object& value, const ADP::Document::ObjIDMap& copies, unsigned depth)
{
    Mapped out;
    if (depth >= COS::MaxNestingDepth) {
        out.Referred = true;
        return out;
    }
    if (value.type == COS::Object::Reference) {
        out.Referred = true;
        const auto copy = copies.find(value.id);
        if (copy != copies.end()) {
            out.Value = COS::ObjectPtr(new COS::Object(copy->second));
            out.Kept = true;
        }
        return out;
    }
    if (value.type != COS::Object::Array && value.type != COS::Object::Dictionary) {
        out.Value = COS::ObjectPtr(new COS::Object(value));
        return out;
    }
    COS::ObjectPtr mapped(new COS::Object());
    const auto take = [&](const COS::ConstObjectPtr& element) {
        Mapped inner = element ? MapGroups(*element, copies, depth + 1) : Mapped();
        out.Referred = out.Referred || inner.Referred;
        out.Kept = out.Kept || inner.Kept;
        return inner.Value;
    };
    if (value.type == COS::Object::Array) {
        mapped->MakeArray();
        for (std::size_t i = 0; i < value.array.Size(); ++i)
            if (const COS::ObjectPtr element = take(value.array[i]))
                mapped->array.PushBack(element);
    } else {
        mapped->MakeDictionary();
        for (std::size_t i = 0; i < value.dictionary.Size(); ++i)
            if (const COS::ObjectPtr entry = take(value.dictionary[i].value))
                mapped->dictionary.Set(value.dictionary[i].key, entry);
    }
    if (!out.Referred || out.Kept)
        out.Value = mapped;
    return out;
}

// An array of references to the ids; null for none.
COS::ObjectPtr GroupReferences(const std::vector<COS::ObjID>& ids)
{
    if (ids.empty())
        return nullptr;
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (const COS::ObjID& id : ids)
        array->array.PushBack(COS::ObjectPtr(new COS::Object(id)));
    return array;
}

// The typed list of the target made from the array, an empty handle for
// none or an empty array.
template <class List>
ADP::Memory::SwapablePtr<List> ParsedList(ADP::Document& document, const COS::ObjectPtr& array)
{
    if (!array || array->type != COS::Object::Array || array->array.Size() == 0)
        return ADP::Memory::SwapablePtr<List>();
    return ADP::Memory::SwapablePtr<List>(new List(document, array));
}

// Appends the items to a list of the target, the list made where there is
// none; a list of its own is marked changed, a direct one changes with its
// holder, which the caller marked.
template <class List>
void AppendItems(ADP::Memory::SwapablePtr<List>& list, const ADP::Memory::SwapablePtr<List>& items)
{
    if (items.IsEmpty())
        return;
    if (list.IsEmpty()) {
        list = items;
        return;
    }
    list.MarkModified();
    const ADP::Memory::AutoLockPtr pin(list);
    list->insert(list->end(), items->begin(), items->end());
}

// Whether the handle names an object of its own.
bool OwnObject(const ADP::Memory::SwapablePtrBase& handle)
{
    return !handle.IsEmpty() && handle.IsIndirect();
}

// Whether appending to the list changes the object that holds it.
bool ChangesHolder(const ADP::Memory::SwapablePtrBase& list, const ADP::Memory::SwapablePtrBase& items)
{
    return !items.IsEmpty() && !OwnObject(list);
}

// Whether the target's /OCGs is there but no array of group dictionaries (a
// number, a dictionary, an array holding strings, nulls or streams), with
// `left` the number of its entries that name no group (a value that is no
// array is one entry).
bool OddGroupList(const ADP::Document& document, const ADP::Dictionary_OC_Properties& properties, std::size_t& left)
{
    left = 0;
    const COS::ConstObjectPtr entry = properties.SaveSerialize()->dictionary.Get("OCGs");
    if (!entry)
        return false;
    COS::ConstObjectPtr value;
    try {
        value = Resolved(document, entry);
    } catch (const CEL::Errors&) {
        // A reference that cannot be read names no group.
    }
    if (!value || value->type != COS::Object::Array) {
        left = 1;
        return true;
    }
    for (std::size_t i = 0; i < value->array.Size(); ++i) {
        const COS::ConstObjectPtr element = value->array[i];
        if (!element || element->type != COS::Object::Reference || !IsGroup(document, element->id))
            ++left;
    }
    return left != 0;
}

// Loads a list of the target, so that what cannot be read fails before
// anything changes.
template <class List>
void LoadList(const ADP::Memory::SwapablePtr<List>& list)
{
    if (!list.IsEmpty())
        static_cast<void>(list->size());
}

} // namespace

LayerCopy::LayerCopy(Core& source, bool within) : m_Source(source), m_Within(within)
{
    try {
        Rendering::OptionalContent states(source);
        for (const COS::ObjID& id : states.Groups())
            // Between documents only the copied ones are checked, after the
            // transfer.
            if (!within || IsGroup(source.DocumentADP, id))
                m_Groups.push_back({id, states.IsOn(id), states.NamedOn(id), states.NamedOff(id)});
        if (within || m_Groups.empty())
            return;
        PropertiesPtr properties = source.Catalog->OCProperties;
        const ConfigurationPtr configuration = properties->D;
        if (configuration.IsEmpty())
            return;
        COS::ConstObjectPtr form;
        if (OwnObject(configuration))
            form = source.DocumentADP.GetCOSObject(configuration.GetObjID(), false);
        else
            form = configuration->SaveSerialize();
        if (!form || form->type != COS::Object::Dictionary)
            return;
        const auto list = [&](const char* key) {
            const COS::ConstObjectPtr value = Resolved(source.DocumentADP, form->dictionary.Get(key));
            return value && value->type == COS::Object::Array ? COS::ObjectPtr(new COS::Object(*value))
                                                                : COS::ObjectPtr();
        };
        m_Order = list("Order");
        m_RBGroups = list("RBGroups");
        m_Locked = list("Locked");
        m_AS = list("AS");
    } catch (const CEL::Errors& errors) {
        COS::ReportWarning(errors);
        m_Groups.clear();
    }
}

void LayerCopy::Prepare(ADP::Document::TransferLinks& links) const
{
    for (const Group& group : m_Groups)
        (m_Within ? links.Shared : links.Asked).insert(group.ID);
}

void LayerCopy::AddTo(Core& target, const ADP::Document::TransferLinks& links) const
{
    if (m_Within || links.Copies.empty())
        return;
    std::vector<const Group*> copied;
    ADP::Document::ObjIDMap copies;
    for (const Group& group : m_Groups) {
        const auto copy = links.Copies.find(group.ID);
        if (copy != links.Copies.end() && IsGroup(m_Source.DocumentADP, group.ID)) {
            copied.push_back(&group);
            copies.emplace(group.ID, copy->second);
        }
    }
    if (copied.empty() || target.Catalog.IsEmpty())
        return;
    ADP::Document& document = target.DocumentADP;
    try {
        // Everything of the target's configuration is read, and what is added
        // made, before anything changes.
        ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = target.Catalog;
        PropertiesPtr properties = catalog->OCProperties;
        ConfigurationPtr configuration;
        bool listed = true;
        // A target /OCGs that is not an array of group dictionaries is made
        // one, of the groups the renderer takes as the target's (those of
        // the list, or else those /ON and /OFF name) and the copies: a peer
        // that meets another kind of value or entry there takes no group as
        // hidden, nor any that /ON or /OFF names after a group it lacks.
        std::size_t left = 0;
        bool remade = false;
        if (!properties.IsEmpty()) {
            remade = OddGroupList(document, *properties.operator->(), left);
            listed = remade || !properties->OCGs.IsEmpty();
            if (!remade)
                LoadList(properties->OCGs);
            configuration = properties->D;
        }
        // The base state and the groups as the renderer takes them.
        Rendering::OptionalContent states(target);
        const bool baseOn = states.BaseOn();
        std::vector<COS::ObjID> own;
        if (remade)
            for (const COS::ObjID& id : states.Groups())
                if (IsGroup(document, id))
                    own.push_back(id);
        if (!configuration.IsEmpty()) {
            LoadList(configuration->ON);
            LoadList(configuration->OFF);
            LoadList(configuration->Order);
            LoadList(configuration->RBGroups);
            LoadList(configuration->Locked);
            LoadList(configuration->AS);
        }

        // Each group copied with the state it has in the source: named in
        // /ON or /OFF where the source names it there or the target's base
        // state is the other one. A target whose /OCProperties has no /OCGs
        // gets none: every group it has would then be one it does not list.
        std::vector<COS::ObjID> all, on, off;
        for (const Group* group : copied) {
            const COS::ObjID& copy = copies.at(group->ID);
            all.push_back(copy);
            if (group->On && (group->NamedOn || !baseOn))
                on.push_back(copy);
            else if (!group->On && (group->NamedOff || baseOn))
                off.push_back(copy);
        }
        const auto mapped = [&](const COS::ObjectPtr& list) {
            return list ? MapGroups(*list, copies, 0).Value : COS::ObjectPtr();
        };
        std::vector<COS::ObjID> listing = own;
        listing.insert(listing.end(), all.begin(), all.end());
        const auto groups = ParsedList<GroupList>(document, listed ? GroupReferences(listing) : nullptr);
        const auto onItems = ParsedList<GroupList>(document, GroupReferences(on));
        const auto offItems = ParsedList<GroupList>(document, GroupReferences(off));
        // A viewer shows the groups /Order lists. The source's order goes to
        // a target that has one or gets its configuration now; a target with
        // an /Order of its own lists the copies at its end where the source
        // has none. A target with a configuration but no /Order keeps none:
        // an /Order of the copies alone would hide its own groups.
        COS::ObjectPtr orderItems;
        if (configuration.IsEmpty() || !configuration->Order.IsEmpty())
            orderItems = m_Order ? mapped(m_Order) : configuration.IsEmpty() ? nullptr : GroupReferences(all);
        const auto order = ParsedList<Configuration::OrderList>(document, orderItems);
        const auto sets = ParsedList<GroupSets>(document, mapped(m_RBGroups));
        const auto locked = ParsedList<GroupList>(document, mapped(m_Locked));
        const auto applications = ParsedList<Applications>(document, mapped(m_AS));

        // The nearest object of its own that holds each changed part is
        // marked changed, outside in.
        bool configurationChanges = configuration.IsEmpty();
        if (!configuration.IsEmpty())
            configurationChanges = ChangesHolder(configuration->ON, onItems) ||
                                   ChangesHolder(configuration->OFF, offItems) ||
                                   ChangesHolder(configuration->Order, order) ||
                                   ChangesHolder(configuration->RBGroups, sets) ||
                                   ChangesHolder(configuration->Locked, locked) ||
                                   ChangesHolder(configuration->AS, applications);
        const bool propertiesChange = properties.IsEmpty() || remade || ChangesHolder(properties->OCGs, groups) ||
                                      (configurationChanges && !OwnObject(configuration));
        if (propertiesChange && !OwnObject(properties)) {
            catalog.MarkModified();
            if (catalog->OCProperties.IsEmpty())
                catalog->OCProperties = PropertiesPtr(new ADP::Dictionary_OC_Properties());
            properties = catalog->OCProperties;
        } else if (propertiesChange) {
            properties.MarkModified();
        }
        const ADP::Memory::AutoLockPtr pinProperties(properties);
        if (properties->D.IsEmpty())
            properties->D = ConfigurationPtr(new Configuration());
        configuration = properties->D;
        if (configurationChanges && OwnObject(configuration))
            configuration.MarkModified();
        const ADP::Memory::AutoLockPtr pinConfiguration(configuration);
        if (remade) {
            properties->m_OtherEntries.Erase("OCGs");
            properties->OCGs = groups;
            if (left) {
                CEL::Errors leftOut;
                PDL_ADD_BACK(leftOut, ERR_PDF_STRUCTURE, static_cast<unsigned long long>(left));
                COS::ReportWarning(leftOut.Said(L"the target's list of optional-content groups (/OCGs) was no "
                                                L"array of groups: it is made one, without {1} entries that name "
                                                L"no group"));
            }
        } else {
            AppendItems(properties->OCGs, groups);
        }
        AppendItems(configuration->ON, onItems);
        AppendItems(configuration->OFF, offItems);
        AppendItems(configuration->Order, order);
        AppendItems(configuration->RBGroups, sets);
        AppendItems(configuration->Locked, locked);
        AppendItems(configuration->AS, applications);
    } catch (const CEL::Errors& errors) {
        COS::ReportWarning(errors);
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
