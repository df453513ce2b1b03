// Every annotation and every action of the shared corpus, read through the
// typed classes: each is classified as qpdf's view of the file says (an
// annotation is what a page lists under /Annots with a /Subtype other than
// /Widget; an action's type is its /S), loads, and, saved changed in an
// incremental update, reads back through qpdf with the same values and no
// key lost. A key left out holds its default value; a key added is a default
// the writer always writes. Every explicit destination of a link or an
// outline item matches the array qpdf reads.
#include <boost/make_shared.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pdl/adp/TypedSaveSupport.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "support/QpdfCheck.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using boost::property_tree::ptree;

namespace {

using COS::Testing::CorpusFile;

// A JSON node of qpdf's: a leaf's text ("/Name", "u:text", "12 0 R", "3.5",
// "null"), an array (children without keys) or a dictionary.
const ptree* Child(const ptree& node, const std::string& key)
{
    for (const auto& child : node)
        if (child.first == key)
            return &child.second;
    return nullptr;
}
bool IsArray(const ptree& node) { return !node.empty() && node.begin()->first.empty(); }
bool IsDictionary(const ptree& node) { return !node.empty() && !node.begin()->first.empty(); }
bool IsReference(const std::string& text)
{
    unsigned long number = 0;
    unsigned generation = 0;
    char r = 0;
    return std::sscanf(text.c_str(), "%lu %u %c", &number, &generation, &r) == 3 && r == 'R';
}
bool Number(const std::string& text, double& value)
{
    if (text.empty() || IsReference(text))
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == 0;
}

// A compact text of a node, numbers as %g: the form the defaults are given in.
std::string Flat(const ptree& node)
{
    if (IsArray(node)) {
        std::string out = "[";
        for (const auto& child : node)
            out += (out.size() > 1 ? "," : "") + Flat(child.second);
        return out + "]";
    }
    if (IsDictionary(node))
        return "{dictionary}";
    double value;
    if (Number(node.data(), value)) {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", value);
        return text;
    }
    return node.data() == "" ? "[]" : node.data();
}

// Values the writer leaves out (they are what an absent key means), and
// values it adds where the file had none, by key.
const std::map<std::string, std::set<std::string> >& Omitted()
{
    static const std::map<std::string, std::set<std::string> > values = {
        {"/F", {"0"}},           {"/RT", {"/R"}},           {"/Open", {"false"}},
        {"/Name", {"/Note", "/Draft", "/PushPin", "/Speaker"}}, {"/H", {"/I", "true"}},
        {"/Q", {"0"}},           {"/LE", {"[/None,/None]", "/None"}}, {"/LL", {"0"}}, {"/LLE", {"0"}},
        {"/Cap", {"false"}},     {"/CP", {"/Inline"}},      {"/Sy", {"/None"}},       {"/Rotate", {"0"}},
        {"/IsMap", {"false"}},   {"/Volume", {"1"}},        {"/Synchronous", {"false"}},
        {"/Repeat", {"false"}},  {"/Mix", {"false"}},       {"/Operation", {"/Play"}},
        {"/PreserveRB", {"true"}}, {"/W", {"1"}},           {"/S", {"/S"}},           {"/D", {"[3]"}},
        {"/I", {"0"}},           {"/SW", {"/A"}},           {"/A", {"[0.5,0.5]"}},    {"/FB", {"false"}},
        {"/TP", {"0"}},          {"/Matrix", {"[1,0,0,1,0,0]"}}, {"/V", {"0"}},      {"/QuadPoints", {"[]"}},
        {"/Contents", {"u:"}},   {"/NM", {"u:"}},           {"/Subj", {"u:"}},        {"/State", {"u:"}},
        {"/StateModel", {"u:"}}, {"/Flags", {"0"}}};
    return values;
}
const std::map<std::string, std::set<std::string> >& Added()
{
    static const std::map<std::string, std::set<std::string> > values = {
        {"/Type", {"/Annot", "/Action", "/Border", "/FixedPrint", "/FWParams"}}, {"/CA", {"1"}}, {"/R", {"0"}}};
    return values;
}

// The differences between a value as read and as written, under `key`.
void Compare(const std::string& where, const std::string& key, const ptree& read, const ptree& written,
             std::vector<std::string>& differences);

// Destination arrays: missing parameters are null, a null zoom and a zoom of
// 0 mean the same, and so do a null and a 0 FitR coordinate.
bool SameDestination(const ptree& read, const ptree& written)
{
    std::vector<std::string> a, b;
    for (const auto& child : read)
        a.push_back(child.second.data());
    for (const auto& child : written)
        b.push_back(child.second.data());
    if (a.size() < 2 || b.size() < 2 || a[1] != b[1])
        return false;
    const std::size_t size = std::max(a.size(), b.size());
    a.resize(size, "null");
    b.resize(size, "null");
    for (std::size_t i = 0; i < size; ++i) {
        double x, y;
        const bool zeroIsNull = (a[1] == "/XYZ" && i == 4) || a[1] == "/FitR";
        const std::string left = zeroIsNull && a[i] == "0" ? "null" : a[i];
        const std::string right = zeroIsNull && b[i] == "0" ? "null" : b[i];
        if (left == right || (Number(left, x) && Number(right, y) && std::fabs(x - y) < 1e-4))
            continue;
        return false;
    }
    return true;
}

// Two date texts ("u:D:YYYYMMDDHHmmSS" and an offset) naming the same time;
// a missing offset and Z00'00 read as Z.
bool SameDate(const std::string& read, const std::string& written)
{
    const auto normal = [](const std::string& text) {
        const std::size_t digits = 2 + 2 + 14; // "u:", "D:", the date and time
        if (text.compare(0, 4, "u:D:") != 0 || text.size() < digits)
            return text;
        std::string offset = text.substr(digits);
        if (offset.empty() || offset == "Z00'00" || offset == "Z00'00'")
            offset = "Z";
        if (!offset.empty() && offset.back() == '\'')
            offset.pop_back();
        return text.substr(0, digits) + offset;
    };
    return normal(read) == normal(written);
}

void Compare(const std::string& where, const std::string& key, const ptree& read, const ptree& written,
             std::vector<std::string>& differences)
{
    if (IsDictionary(read) && IsDictionary(written)) {
        for (const auto& entry : read) {
            const std::string& name = entry.first;
            if (const ptree* value = Child(written, name)) {
                Compare(where + " " + name, name, entry.second, *value, differences);
                continue;
            }
            const auto omitted = Omitted().find(name);
            const bool sameAsSubtype = name == "/IT" && Child(read, "/Subtype") &&
                                       Child(read, "/Subtype")->data() == entry.second.data();
            if (!sameAsSubtype && (omitted == Omitted().end() || !omitted->second.count(Flat(entry.second))))
                differences.push_back(where + " " + name + " lost (" + Flat(entry.second) + ")");
        }
        for (const auto& entry : written) {
            const auto added = Added().find(entry.first);
            if (!Child(read, entry.first) && (added == Added().end() || !added->second.count(Flat(entry.second))))
                differences.push_back(where + " " + entry.first + " added (" + Flat(entry.second) + ")");
        }
        return;
    }
    if ((key == "/Dest" || key == "/D") && IsArray(read) && IsArray(written)) {
        if (!SameDestination(read, written))
            differences.push_back(where + ": " + Flat(read) + " written " + Flat(written));
        return;
    }
    if (IsArray(read) && IsArray(written) && read.size() == written.size()) {
        auto w = written.begin();
        for (auto r = read.begin(); r != read.end(); ++r, ++w)
            Compare(where + "[]", key, r->second, w->second, differences);
        return;
    }
    // A FreeText intent spelt with a lower-case w is written in the standard
    // spelling.
    if (key == "/IT" && read.data() == "/FreeTextTypewriter" && written.data() == "/FreeTextTypeWriter")
        return;
    // Dates are written in the standard form: an offset of Z00'00 as Z, and a
    // date without an offset as one in universal time.
    if ((key == "/CreationDate" || key == "/M" || key == "/LastModified") && SameDate(read.data(), written.data()))
        return;
    double x, y;
    if (Flat(read) == Flat(written) ||
        (Number(read.data(), x) && Number(written.data(), y) && std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(x))))
        return;
    differences.push_back(where + ": " + Flat(read) + " written " + Flat(written));
}

// qpdf's objects of a file: the value of each (a stream's dictionary), by
// "N G R".
std::map<std::string, ptree> QpdfObjects(const std::string& path, const COS::Testing::CorpusPassword& password,
                                         const std::string& json)
{
    std::vector<std::string> args = {"qpdf", "--json=2", "--json-key=qpdf", "--decode-level=none"};
    if (password.given)
        args.push_back("--password=" + password.bytes);
    args.push_back(path);
    args.push_back(json);
    std::map<std::string, ptree> objects;
    std::filesystem::remove(json);
    if (!COS::Testing::RunProgram(args) || !std::filesystem::exists(json))
        return objects;
    ptree root;
    try {
        boost::property_tree::read_json(json, root);
    } catch (const boost::property_tree::json_parser_error&) {
        return objects;
    }
    const ptree* parts = Child(root, "qpdf");
    if (!parts || parts->size() < 2)
        return objects;
    for (const auto& entry : std::next(parts->begin())->second) {
        if (entry.first.compare(0, 4, "obj:") != 0)
            continue;
        if (const ptree* value = Child(entry.second, "value"))
            objects[entry.first.substr(4)] = *value;
        else if (const ptree* stream = Child(entry.second, "stream"))
            if (const ptree* dict = Child(*stream, "dict"))
                objects[entry.first.substr(4)] = *dict;
    }
    return objects;
}

COS::ConstObjectPtr RefOf(const std::string& text)
{
    unsigned long number = 0;
    unsigned generation = 0;
    std::sscanf(text.c_str(), "%lu %u", &number, &generation);
    return Ref(number, static_cast<std::uint16_t>(generation));
}

// The references an annotation list holds (given directly or by reference).
std::vector<std::string> AnnotationRefs(const std::map<std::string, ptree>& objects, const ptree& page)
{
    std::vector<std::string> refs;
    const ptree* annots = Child(page, "/Annots");
    if (annots && !IsArray(*annots) && objects.count(annots->data()))
        annots = &objects.at(annots->data());
    if (annots && IsArray(*annots))
        for (const auto& element : *annots)
            if (IsReference(element.second.data()))
                refs.push_back(element.second.data());
    return refs;
}

// The actions a dictionary names by reference under /A, /PA, /Next and in
// its /AA, and the outline items' /A of the tree below /First.
void ActionRefs(const std::map<std::string, ptree>& objects, const ptree& dictionary, std::set<std::string>& actions)
{
    for (const char* key : {"/A", "/PA", "/Next", "/OpenAction"}) {
        const ptree* value = Child(dictionary, key);
        if (!value)
            continue;
        if (IsReference(value->data()))
            actions.insert(value->data());
        else if (IsArray(*value) && key == std::string("/Next"))
            for (const auto& element : *value)
                if (IsReference(element.second.data()))
                    actions.insert(element.second.data());
    }
    if (const ptree* triggers = Child(dictionary, "/AA"))
        for (const auto& trigger : *triggers)
            if (IsReference(trigger.second.data()))
                actions.insert(trigger.second.data());
}

// A destination array as qpdf reads it and as the class reads it, member by
// member: the page, the fit type and each parameter (absent or null where
// the class holds none).
void ExpectSameDestination(const ptree& dest, const ADP::Destination& ours)
{
    std::vector<std::string> theirs;
    for (const auto& element : dest)
        theirs.push_back(element.second.data());
    if (IsReference(theirs[0]))
        EXPECT_EQ(RefOf(theirs[0])->id, ours.Page.GetObjID());
    else
        EXPECT_EQ(std::to_string(ours.PageNo - 1), theirs[0]);
    static const char* const kFits[] = {"/XYZ", "/Fit", "/FitH", "/FitV", "/FitR", "/FitB", "/FitBH",
                                        "/FitBV"};
    EXPECT_EQ(theirs[1], kFits[ours.Type]);
    std::vector<double> parameters;
    if (ours.Type == ADP::Destination::XYZ)
        parameters = {ours.Left, ours.Top, ours.Zoom};
    else if (ours.Type == ADP::Destination::FitH || ours.Type == ADP::Destination::FitBH)
        parameters = {ours.Top};
    else if (ours.Type == ADP::Destination::FitV || ours.Type == ADP::Destination::FitBV)
        parameters = {ours.Left};
    else if (ours.Type == ADP::Destination::FitR)
        parameters = {ours.Left, ours.Bottom, ours.Right, ours.Top};
    for (std::size_t i = 0; i + 2 < theirs.size() && i < parameters.size(); ++i) {
        double value = 0;
        if (Number(theirs[i + 2], value))
            EXPECT_NEAR(parameters[i], value, 1e-4);
        else
            EXPECT_TRUE(std::isnan(parameters[i]) || parameters[i] == 0) << theirs[i + 2];
    }
}

class AnnotationCorpus : public AdpTest {};

} // namespace

TEST_F(AnnotationCorpus, AnnotationsAndActionsClassifyAndRoundTripAsQpdfReadsThem)
{
    const std::vector<CorpusFile> files = COS::Testing::ListCorpus();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    std::size_t annotations = 0, actions = 0, destinations = 0;
    for (const CorpusFile& file : files) {
        if (COS::Testing::MayFailToOpen(file))
            continue;
        SCOPED_TRACE(file.name);
        const std::string path = file.path;
        const std::map<std::string, ptree> objects = QpdfObjects(path, file.password, TempPath("read.json"));
        if (objects.empty())
            continue;
        const std::string copy = TempPath("copy.pdf");
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        std::unique_ptr<ADP::Document> doc;
        try {
            doc.reset(new ADP::Document(FileStream(copy, true),
                                        boost::make_shared<COS::StandardSecurityHandler>(file.password.bytes), 0,
                                        nullptr));
        } catch (const CEL::Errors&) {
            continue; // which files open is the reading layer's concern
        }

        // Annotations: every page's list, as qpdf reads it.
        std::vector<ADP::Dictionary_AnnotationPtr> annotationHandles;
        std::set<std::string> annotationRefs, actionRefs;
        for (const auto& object : objects) {
            const ptree* type = Child(object.second, "/Type");
            if (type && type->data() == "/Page")
                for (const std::string& ref : AnnotationRefs(objects, object.second))
                    annotationRefs.insert(ref);
            if (type && type->data() == "/Catalog")
                ActionRefs(objects, object.second, actionRefs);
            if (Child(object.second, "/Title") && Child(object.second, "/Parent"))
                ActionRefs(objects, object.second, actionRefs); // an outline item
        }
        for (const std::string& ref : annotationRefs) {
            SCOPED_TRACE(ref);
            const auto found = objects.find(ref);
            if (found == objects.end() || !IsDictionary(found->second))
                continue;
            const ptree* subtype = Child(found->second, "/Subtype");
            const bool isAnnotation = subtype && subtype->data() != "/Widget";
            ADP::Dictionary_AnnotationPtr handle = ADP::Dictionary_Annotation::Create(*doc, RefOf(ref), true);
            EXPECT_EQ(!handle.IsEmpty(), isAnnotation);
            ActionRefs(objects, found->second, actionRefs);
            if (handle.IsEmpty())
                continue;
            ++annotations;
            ADP::Dictionary_Annotation* annotation = nullptr;
            EXPECT_EQ(LastCode([&] { annotation = handle.operator->(); }), "");
            if (!annotation)
                continue;
            handle.MarkModified();
            annotationHandles.push_back(handle);

            // Actions given directly in the annotation, by their type.
            const std::pair<const char*, const ADP::Dictionary_ActionPtr*> directActions[] = {
                {"/A", annotation->subtype == ADP::Dictionary_Annotation::Subtype::Screen ? &annotation->Screen_A
                                                                                            : &annotation->link.A},
                {"/PA", &annotation->link.PA}};
            for (const auto& direct : directActions) {
                const ptree* value = Child(found->second, direct.first);
                const ptree* kind = value && IsDictionary(*value) ? Child(*value, "/S") : nullptr;
                if (!kind)
                    continue;
                ++actions;
                ASSERT_FALSE(direct.second->IsEmpty()) << direct.first;
                const ADP::Dictionary_Action* action = nullptr;
                EXPECT_EQ(LastCode([&] { action = direct.second->operator->(); }), "");
                if (action) {
                    EXPECT_EQ(Text(action->SaveSerialize()->dictionary.Get("S")), kind->data());
                }
            }

            // A link's explicit destination, member by member.
            const ptree* dest = Child(found->second, "/Dest");
            if (dest && !IsArray(*dest) && objects.count(dest->data()))
                dest = &objects.at(dest->data());
            if (annotation->subtype == ADP::Dictionary_Annotation::Subtype::Link && dest && IsArray(*dest)) {
                ++destinations;
                ASSERT_FALSE(annotation->link.Dest.IsEmpty());
                ExpectSameDestination(*dest, *annotation->link.Dest.operator->());
            }
        }

        // Outline items' explicit destinations: the same arrays on real data.
        for (const auto& object : objects) {
            const ptree* dest = Child(object.second, "/Dest");
            if (!Child(object.second, "/Title") || !Child(object.second, "/Parent") || !dest || !IsArray(*dest))
                continue;
            SCOPED_TRACE(object.first);
            ++destinations;
            const COS::ObjectPtr item = doc->GetCOSObject(RefOf(object.first)->id, false);
            ASSERT_TRUE(item && item->dictionary.Get("Dest"));
            const ADP::DestinationPtr ours = ADP::Destination::Create(*doc, item->dictionary.Get("Dest"), true);
            ASSERT_FALSE(ours.IsEmpty());
            ExpectSameDestination(*dest, *ours.operator->());
        }

        // Actions, by their type.
        std::vector<ADP::Dictionary_ActionPtr> actionHandles;
        std::set<std::string> seen;
        while (!actionRefs.empty()) {
            const std::string ref = *actionRefs.begin();
            actionRefs.erase(actionRefs.begin());
            if (!seen.insert(ref).second)
                continue;
            SCOPED_TRACE(ref);
            const auto found = objects.find(ref);
            if (found == objects.end() || !IsDictionary(found->second))
                continue;
            const ptree* kind = Child(found->second, "/S");
            const ptree* type = Child(found->second, "/Type");
            if (!kind || (type && type->data() != "/Action"))
                continue;
            ADP::Dictionary_ActionPtr handle = ADP::Dictionary_Action::Create(*doc, RefOf(ref), true);
            ASSERT_FALSE(handle.IsEmpty());
            ++actions;
            ADP::Dictionary_Action* action = nullptr;
            EXPECT_EQ(LastCode([&] { action = handle.operator->(); }), "");
            if (!action)
                continue;
            EXPECT_EQ(Text(action->SaveSerialize()->dictionary.Get("S")), kind->data());
            ActionRefs(objects, found->second, actionRefs);
            handle.MarkModified();
            actionHandles.push_back(handle);
        }
        if (annotationHandles.empty() && actionHandles.empty())
            continue;

        // Saved changed, each reads back through qpdf as it was.
        const std::string saved = TempPath("saved.pdf");
        std::filesystem::remove(saved);
        doc->SaveTo(NewFileStream(saved), nullptr);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(saved, file.path, file.password.given ? &file.password.bytes : nullptr));
        annotationHandles.clear();
        actionHandles.clear();
        doc.reset();
        const std::map<std::string, ptree> after = QpdfObjects(saved, file.password, TempPath("saved.json"));
        ASSERT_FALSE(after.empty());
        for (const std::string& ref : annotationRefs)
            seen.insert(ref);
        for (const std::string& ref : seen) {
            const auto read = objects.find(ref);
            const auto written = after.find(ref);
            if (read == objects.end() || !IsDictionary(read->second))
                continue;
            ASSERT_NE(written, after.end()) << ref;
            std::vector<std::string> differences;
            Compare(ref, "", read->second, written->second, differences);
            EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
        }
    }
    std::printf("[ corpus   ] %zu annotations, %zu actions, %zu destinations\n", annotations, actions,
                destinations);
    EXPECT_GT(annotations, 0u);
}
