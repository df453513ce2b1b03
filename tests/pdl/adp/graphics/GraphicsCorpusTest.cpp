// Every graphics resource reachable from the pages of every corpus file
// reads, is marked modified and is written back holding every key qpdf's
// JSON shows, with the same value; the saved file passes qpdf's check and
// its first pages render to the same pixels in two renderers; every image
// reads the properties qpdf reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "CEL/TextConversion.h"
#include "pdl/adp/QpdfCompare.h"
#include "pdl/adp/RenderingSupport.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/colors/Dictionary_CS_DeviceN_Attributes.h"
#include "pdl/adp/colors/Dictionary_CS_DeviceN_MixingHints.h"
#include "pdl/adp/colors/Dictionary_CS_DeviceN_Process.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/adp/graphics/Dictionary_AlternateImage.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Dictionary_GroupAttributes.h"
#include "pdl/adp/graphics/Dictionary_Pattern_Type2.h"
#include "pdl/adp/graphics/Dictionary_SoftMask.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/graphics/Halftone.h"
#include "pdl/adp/graphics/Shading.h"
#include "pdl/adp/graphics/Stream_Pattern_Type1.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/graphics/Stream_XObject_PostScript.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "support/QpdfCheck.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP;
using namespace Talvorennick::PDL::ADP::Testing;
using COS::Testing::CorpusFile;
using COS::Testing::RunCommand;

namespace {

// Describe indexes this array with the numeric value of the colour space's Family, so the order
// must follow that enumeration and a new family needs an entry here. The spelling must equal the
// PDF name without its slash, because qpdf's side is built from that name.
const char* const kFamilies[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray",    "CalRGB",  "Lab",
                                 "ICCBased",   "Indexed",   "Pattern",    "Separation", "DeviceN"};

// Both sides print through this, so six significant digits hide differences in how the numbers
// were parsed: 0.33333333 and 0.33333334 both become "0.333333".
std::string Number(double value)
{
    std::ostringstream text;
    text.precision(6);
    text << value;
    return text.str();
}

// Every number is preceded by a space, so 0 and 1 give "[ 0 1 ]" and an empty container gives "[
// ]". An absent Decode and an empty one therefore look the same.
template <class Numbers>
std::string List(const Numbers& values)
{
    std::string text = "[";
    for (const auto& value : values)
        text += " " + Number(value);
    return text + " ]";
}

// Width, height, bits (when given), colour-space family, decode, mask and
// soft mask of an image as we read them.
std::string Describe(const Stream_XObject_Image& image, bool withBits)
{
    // An image without a colour space, such as an image mask, keeps "none", which is also the
    // start value on qpdf's side.
    std::string family = "none";
    if (!image.ColorSpace.IsEmpty())
        family = kFamilies[static_cast<int>(image.ColorSpace->Family)];
    // A mask is either a stream or an array of colour ranges, held in separate members. The stream
    // is asked first.
    std::string mask = "none";
    if (!image.Mask.IsEmpty())
        mask = "stream";
    else if (!image.MaskArray.empty())
        mask = List(image.MaskArray);
    // The text must match QpdfImages::Describe character for character. An example is "2x3 bits 8
    // DeviceRGB decode [ ] mask none smask no".
    return std::to_string(image.Width) + "x" + std::to_string(image.Height) +
           (withBits ? " bits " + std::to_string(image.BitsPerComponent) : std::string()) + " " + family + " decode " +
           List(image.Decode) + " mask " + mask + " smask " + (image.SMask.IsEmpty() ? "no" : "yes");
}

// Both forms are made during the walk, because only the later comparison learns whether qpdf's
// dictionary has a /BitsPerComponent.
struct ReadImage {
    std::string withBits, withoutBits;
};

ReadImage Describe(const Stream_XObject_Image& image) { return {Describe(image, true), Describe(image, false)}; }

typedef boost::property_tree::ptree Tree;

// The same properties as qpdf reads them from its JSON dump of a file.
class QpdfImages {
public:
    // Nothing when qpdf gave no dump.
    explicit QpdfImages(const std::string& json)
    {
        Tree root;
        std::istringstream in(json);
        try {
            boost::property_tree::read_json(in, root);
        } catch (const boost::property_tree::json_parser_error&) {
            // Text that does not parse, the empty string included, leaves m_Objects empty.
            // Describe then returns an empty string for each image and the caller skips it.
            return;
        }
        // get_child gives back its default when there is no "qpdf": one
        // that lives through the loop.
        const Tree none;
        // The value of "qpdf" is an array, hence the outer loop over its parts. In a key such as
        // "obj:12 0 R" the text after the colon is "12 0 R", and stoull stops at the space and
        // gives 12. Other keys, such as the trailer, are passed over.
        for (const auto& part : root.get_child("qpdf", none))
            for (const auto& entry : part.second)
                if (entry.first.compare(0, 4, "obj:") == 0)
                    m_Objects[std::stoull(entry.first.substr(4))] = entry.second;
    }

    // Empty when the object is no stream.
    std::string Describe(COS::ObjNo number, bool& withBits) const
    {
        const auto found = m_Objects.find(number);
        if (found == m_Objects.end())
            return std::string();
        // The one lookup that goes down two levels, so it asks for '.' as the separator. An object
        // that is no stream has no such path.
        const boost::optional<const Tree&> dict = found->second.get_child_optional(Key("stream.dict", '.'));
        if (!dict)
            return std::string();
        const Tree bits = Get(*dict, "/BitsPerComponent");
        // Tells the caller which form of its own description to compare: an image without
        // /BitsPerComponent is compared without bits, whatever default our class holds.
        withBits = !bits.data().empty();
        std::string family = "none";
        const Tree space = Get(*dict, "/ColorSpace");
        // A name such as "/DeviceRGB" is plain text and loses its slash. An array has no text of
        // its own, so its first element is taken: ["/ICCBased", "12 0 R"] gives "ICCBased".
        if (!space.data().empty())
            family = space.data().substr(1);
        else if (!space.empty())
            family = Resolve(space.begin()->second).data().substr(1);
        // A reference to a stream resolves to nothing here.
        std::string mask = "none";
        // Read without following the reference, since a reference to a stream resolves to an empty
        // tree and would look like no mask. An array, direct or referenced, gives its numbers; any
        // other text left over counts as a stream.
        const Tree masked = dict->get_child(Key("/Mask"), Tree());
        if (!masked.empty() || !Resolve(masked).empty())
            mask = Numbers(Resolve(masked));
        else if (!masked.data().empty())
            mask = "stream";
        // Also left unresolved: the text of the reference, for instance "12 0 R", is what shows
        // that a soft mask is there.
        const Tree softMask = dict->get_child(Key("/SMask"), Tree());
        return Get(*dict, "/Width").data() + "x" + Get(*dict, "/Height").data() +
               (withBits ? " bits " + bits.data() : std::string()) + " " + family + " decode " +
               Numbers(Get(*dict, "/Decode")) + " mask " + mask + " smask " +
               (softMask.data().empty() ? "no" : "yes");
    }

private:
    // property_tree splits a path at dots by default, and a PDF name may contain one. With the
    // null character as separator the whole key is one step.
    static Tree::path_type Key(const std::string& key, char separator = '\0')
    {
        return Tree::path_type(key, separator);
    }

    // A value with a reference followed (bounded).
    Tree Resolve(Tree value) const
    {
        // Eight steps are enough for a chain of references and end one that leads back to itself.
        for (int i = 0; i < 8; ++i) {
            const std::string& text = value.data();
            // The shortest reference, "1 0 R", has five characters. The length is tested first so
            // that size() - 2 cannot wrap around on short text.
            if (text.size() < 5 || text.compare(text.size() - 2, 2, " R") != 0 || !std::isdigit(text[0]))
                break;
            // stoull reads only the object number, so the generation is ignored, as it is in the
            // keys of m_Objects.
            const auto found = m_Objects.find(std::stoull(text));
            if (found == m_Objects.end())
                return Tree();
            // A stream has no "value", so the result is an empty tree and the next round ends the
            // loop. get_child may return a reference to the temporary default, which is valid only
            // within this statement; the assignment copies it in time.
            value = found->second.get_child("value", Tree());
        }
        return value;
    }
    Tree Get(const Tree& dict, const std::string& key) const { return Resolve(dict.get_child(Key(key), Tree())); }
    std::string Numbers(const Tree& array) const
    {
        std::vector<double> values;
        // The elements are resolved one by one, because an array may hold references to its
        // numbers.
        for (const auto& element : array)
            values.push_back(std::stod(Resolve(element.second).data()));
        return List(values);
    }

    // Holds copies of the subtrees, so the parsed root can go away at the end of the constructor.
    std::map<COS::ObjNo, Tree> m_Objects;
};

// Loads and marks modified every indirect graphics resource reachable from
// a resource dictionary, each object once; direct objects are walked in
// place. Failures are collected with the object's number.
class ResourceWalker {
public:
    // Counts indirect objects only; direct ones are visited but neither counted, described nor
    // kept in written.
    std::size_t objects = 0;
    std::vector<std::string> failures;
    // The properties of each image read, by object number.
    std::map<COS::ObjNo, ReadImage> images;
    // Each object as its class writes it back.
    std::map<COS::ObjID, COS::ObjectPtr> written;

    // The centre of the walk: Follow guards and records, then the Visit overload for T calls
    // Follow on the handles inside. Errors are caught at each level, so one bad object does not
    // stop its siblings or its parent.
    template <class T>
    void Follow(Memory::SwapablePtr<T>& handle)
    {
        // Direct objects have no number to remember, so only the depth limits them. The depth is
        // tested before the object is entered in m_Seen, so an object cut off here can still be
        // reached by a shorter way.
        if (handle.IsEmpty() || m_Depth > 64)
            return;
        const bool indirect = handle.IsIndirect();
        // The number is entered before the visit, which ends cycles such as a form whose resources
        // list the form itself.
        if (indirect && !m_Seen.insert(handle.GetObjID()).second)
            return;
        ++m_Depth;
        try {
            if (indirect) {
                // Marking the object is what makes the later save write it through its class.
                handle.MarkModified();
                ++objects;
            }
            Visit(*handle.operator->());
            // Resolved at compile time, because Describe accepts only images and the call would
            // not compile for the other types.
            if constexpr (std::is_same<T, Stream_XObject_Image>::value)
                if (indirect)
                    images[handle.GetObjID().objNo] = Describe(*handle.operator->());
            // Serialised after the visit, so everything below has been loaded and marked by then.
            // An object that throws before this point gets an entry in failures and none in
            // written.
            if (indirect)
                written[handle.GetObjID()] = handle->SaveSerialize();
        } catch (const CEL::Errors& e) {
            failures.push_back(std::to_string(indirect ? handle.GetObjID().objNo : 0) + ": " +
                               CEL::ToStr(e.Print(true), '?'));
        } catch (const std::bad_cast&) {
            failures.push_back(std::to_string(indirect ? handle.GetObjID().objNo : 0) + ": read as two classes");
        }
        // Reached after a caught error too, which keeps the depth right for the siblings that
        // follow.
        --m_Depth;
    }

    // Takes the entries by reference, so the handles inside the map are the ones loaded and
    // marked.
    template <class Map>
    void FollowAll(Map& entries)
    {
        for (auto& entry : entries)
            Follow(entry.second);
    }

    // The array itself is neither counted nor marked, even when it is an indirect object; only its
    // elements go through Follow.
    template <class T>
    void FollowArray(Memory::SwapablePtr<Array<Memory::SwapablePtr<T> > >& handle)
    {
        if (handle.IsEmpty())
            return;
        for (auto& element : *handle.operator->())
            Follow(static_cast<Memory::SwapablePtr<T>&>(element));
    }

    // Patterns and XObjects are spread over several maps, and a map left out here would leave its
    // objects unchecked without any failure. Other resource categories are not followed.
    void Visit(Dictionary_Resource& r)
    {
        FollowAll(r.ExtGState().Entries);
        FollowAll(r.ColorSpace().Entries);
        FollowAll(r.Pattern().EntriesA);
        FollowAll(r.Pattern().EntriesB);
        FollowAll(r.Shading().Entries);
        FollowAll(r.XObject().EntriesA);
        FollowAll(r.XObject().EntriesB);
        FollowAll(r.XObject().EntriesC);
    }
    void Visit(Dictionary_GraphicsStateParameter& g)
    {
        // Goes over pointers, because a braced list of the handles themselves would hold copies.
        for (auto* f : {&g.BG, &g.BG2, &g.UCR, &g.UCR2, &g.TR, &g.TR2})
            Follow(*f);
        // A transfer function entry can be one function or an array of them, and the two forms sit
        // in different members.
        FollowArray(g.TRArray);
        FollowArray(g.TR2Array);
        Follow(g.HT);
        Follow(g.SMask);
    }
    void Visit(Dictionary_SoftMask& s)
    {
        Follow(s.G);
        Follow(s.TR);
    }
    // The halftone's type is not asked: the handles of all the listed types are offered, and
    // Follow returns at once for an empty one.
    void Visit(Halftone& h)
    {
        for (auto* f : {&h.Type1.SpotFunction, &h.Type1.TransferFunction, &h.Type6.TransferFunction,
                        &h.Type10.TransferFunction, &h.Type16.TransferFunction})
            Follow(*f);
        // The check is needed here because Colorants is dereferenced directly and does not pass
        // through Follow.
        if (!h.Type5.Colorants.IsEmpty())
            FollowAll(h.Type5.Colorants->Entries);
        Follow(h.Type5.Default);
    }
    // Works for all families without a switch on Family. Base, Underlying and the alternate spaces
    // may lead back to this overload, for example from Indexed over ICCBased to the profile's
    // alternate space.
    void Visit(ColorSpace& c)
    {
        Follow(c.ICCStream);
        Follow(c.Base);
        Follow(c.Underlying);
        Follow(c.AlternateSpace);
        Follow(c.TintTransform);
        Follow(c.DeviceNParams.AlternateSpace);
        Follow(c.DeviceNParams.TintTransform);
        Follow(c.DeviceNParams.Attributes);
    }
    void Visit(Stream_ICC_Profile& p) { Follow(p.Alternate); }
    void Visit(Dictionary_CS_DeviceN_Attributes& a)
    {
        if (!a.Colorants.IsEmpty())
            FollowAll(a.Colorants->Entries);
        Follow(a.Process);
        Follow(a.MixingHints);
    }
    void Visit(Dictionary_CS_DeviceN_Process& p) { Follow(p.ColorSpace); }
    void Visit(Dictionary_CS_DeviceN_MixingHints& m)
    {
        if (!m.DotGain.IsEmpty())
            FollowAll(m.DotGain->Entries);
    }
    // Reaches the parts of a stitching function, which may be stitching functions themselves; for
    // the other types there is nothing to loop over.
    void Visit(Function& f)
    {
        for (auto& element : f.Functions)
            Follow(static_cast<Memory::SwapablePtr<Function>&>(element));
    }
    void Visit(Shading& s)
    {
        Follow(s.ColorSpace);
        Follow(s.Function);
        FollowArray(s.FunctionArray);
    }
    // A tiling pattern has resources of its own, so the walk returns to the resource dictionary
    // overload from here.
    void Visit(Stream_Pattern_Type1& p) { Follow(p.Resources); }
    void Visit(Dictionary_Pattern_Type2& p)
    {
        Follow(p.Shading);
        Follow(p.ExtGState);
    }
    void Visit(Stream_XObject_Image& i)
    {
        Follow(i.ColorSpace);
        Follow(i.Mask);
        Follow(i.SMask);
        FollowArray(i.Alternates);
    }
    void Visit(Dictionary_AlternateImage& a) { Follow(a.Image); }
    // Nothing to follow inside, but Follow calls Visit for each type it is used with, so the
    // overload must exist.
    void Visit(Stream_XObject_PostScript&) {}
    void Visit(Stream_XObject_Form& f)
    {
        Follow(f.Resources);
        Follow(f.Group);
    }
    void Visit(Dictionary_GroupAttributes& g) { Follow(g.CS); }

private:
    // Lasts as long as the walker, and one walker serves the whole document. A resource shared by
    // ten pages is loaded and counted once.
    std::set<COS::ObjID> m_Seen;
    int m_Depth = 0;
};

// The resource dictionary a page uses, its own or inherited: the value and
// the node holding it (bounded walk up /Parent).
COS::ConstObjectPtr PageResources(Document& document, const COS::ObjectPtr& page, COS::ObjectPtr& holder)
{
    COS::ObjectPtr node = page;
    // The limit also ends a /Parent chain that runs in a circle.
    for (int depth = 0; depth < 32 && node; ++depth) {
        const COS::ObjectPtr object = Resolve(document, node);
        if (!object || object->type != COS::Object::Dictionary)
            return COS::ConstObjectPtr();
        // The nearest node wins, so a page's own entry hides an inherited one. The value may still
        // be a reference, which the caller tells apart. The holder is set only when a value is
        // found.
        if (COS::ConstObjectPtr resources = object->dictionary.Get("Resources")) {
            holder = node;
            return resources;
        }
        const COS::ConstObjectPtr parent = object->dictionary.Get("Parent");
        if (!parent || parent->type != COS::Object::Reference)
            break;
        // The parent's reference is copied, because the entry read is const and node and holder
        // are not.
        node = COS::ObjectPtr(new COS::Object(*parent));
    }
    return COS::ConstObjectPtr();
}

// Entries the classes leave out when they hold their default.
bool OmittedGraphicsDefault(const std::string& key, const COS::Object& dictionary, const COS::Object& value)
{
    // Exact comparison: same length, every element a direct number, no tolerance. A reference
    // inside the array does not count as a default.
    const auto is = [&](const std::vector<double>& numbers) {
        if (value.type != COS::Object::Array || value.array.Size() != numbers.size())
            return false;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (value.array[i]->type != COS::Object::Numeric || value.array[i]->ToDouble() != numbers[i])
                return false;
        return true;
    };
    const auto isFalse = [](const COS::Object& flag) {
        return flag.type == COS::Object::Boolean && !flag.ToBoolean();
    };
    // The identity matrix, in the order a b c d e f.
    if (key == "Matrix")
        return is({1, 0, 0, 1, 0, 0});
    if (key == "ImageMask" || key == "Interpolate")
        return isFalse(value);
    if (key == "Extend")
        return value.type == COS::Object::Array && value.array.Size() == 2 && isFalse(*value.array[0]) &&
               isFalse(*value.array[1]);
    // Functions also have a /Domain, which they do write, so the key is excused only in a
    // dictionary with /ShadingType. Both the one-input and the two-input default are accepted for
    // any shading type.
    if (key == "Domain" && dictionary.dictionary.Get("ShadingType"))
        return is({0, 1}) || is({0, 1, 0, 1});
    return false;
}

// Pages drawn per file by each renderer.
const unsigned kPixelPages = 10;

// What one corpus file's walk found and compared.
struct WalkCounts {
    // objects counts what the walk loaded and compared the images checked. held and heldDirect
    // count values agreeing with qpdf, for indirect objects and for resource dictionaries inside a
    // page node. readerDiffers counts values our reader already read differently.
    std::size_t objects = 0, pages = 0, compared = 0, held = 0, heldDirect = 0, readerDiffers = 0;
    bool rendered = false;
};

// A file with hundreds of graphics resources, and how many its walk must reach.
const char* const kRichFile = "pdfjs-tracemonkey.pdf";
// A lower bound to prove that the walk works, not the exact number in the file.
const std::size_t kRichFileObjects = 400;

// Check lives in this plain fixture so that both the test per file and the single test of the rich
// file can call it. The parameter is added only in the derived class.
class GraphicsCorpus : public AdpTest {
protected:
    // Walks, writes back, compares and draws one file; what fails is
    // reported as a test failure.
    WalkCounts Check(const CorpusFile& file);

    std::string Pixels(const std::string& pdf, const std::string& tag, std::size_t* pages = nullptr)
    {
        return ADP::Testing::Pixels(m_Temp.Path().string(), pdf, tag, kPixelPages, pages);
    }
};

class GraphicsCorpusFile : public GraphicsCorpus, public ::testing::WithParamInterface<CorpusFile> {};

WalkCounts GraphicsCorpus::Check(const CorpusFile& file)
{
    WalkCounts counts;
    // Without the tools there is no JSON and nothing to compare or draw, yet the walk, the save
    // and the reading back still run.
    const bool tools = HaveRenderers();
    // References into counts, so each early return hands back what was counted up to then.
    std::size_t& objects = counts.objects;
    std::size_t& pages = counts.pages;
    std::size_t& compared = counts.compared;
    std::size_t& held = counts.held;
    std::size_t& heldDirect = counts.heldDirect;
    std::size_t& readerDiffers = counts.readerDiffers;
    {
        const std::string original = COS::Testing::ReadFile(file.path);
        std::string saved;
        std::map<COS::ObjNo, ReadImage> images;
        const std::string json = tools ? RunQpdfJson(file, " --json-key=qpdf") : std::string();
        QpdfView view;
        try {
            view = ReadQpdfJson(json);
        } catch (const std::exception&) {
            // An empty view makes each lookup return null, and compare then skips the object
            // without counting it.
            view = QpdfView();
        }
        // Compares what a class wrote with qpdf's value, and with what our
        // reader read where the two differ.
        const auto compare = [&](const COS::Object& written, const COS::ConstObjectPtr& read,
                                 const COS::ConstObjectPtr& expected, const std::string& what, std::size_t& count) {
            if (!expected)
                return;
            std::string why;
            // Only Differs is a failure. ReaderDiffers is counted apart, because the difference
            // was there before the class wrote anything.
            switch (CompareWithQpdf(written, read, *expected, view, why, OmittedGraphicsDefault)) {
            case Comparison::Holds:
                ++count;
                break;
            case Comparison::ReaderDiffers:
                ++readerDiffers;
                break;
            case Comparison::Differs:
                ADD_FAILURE() << what << " " << why << "\nours: " << Text(written) << "\nqpdf: " << Text(expected);
            }
        };
        const auto qpdfObject = [&](const COS::ObjID& id) {
            const auto found = view.objects.find(id);
            return found == view.objects.end() ? COS::ConstObjectPtr() : COS::ConstObjectPtr(found->second.value);
        };
        try {
            std::unique_ptr<Document> document = OpenBytes(original, file.password.bytes);
            ResourceWalker walker;
            // Pages that inherit share one holder. Its resources are compared for the first such
            // page only, so heldDirect counts dictionaries and not pages.
            std::set<COS::ObjID> directSeen;
            for (const PageContent& page : PageContents(*document)) {
                COS::ObjectPtr holder;
                const COS::ConstObjectPtr value = PageResources(*document, page.reference, holder);
                if (!value)
                    continue;
                if (value->type == COS::Object::Reference) {
                    // An indirect dictionary needs nothing more here: Follow marks it and keeps
                    // its written form for the comparison after the loop.
                    Dictionary_Resource::Ptr resources = Dictionary_Resource::Create(*document, value, false);
                    walker.Follow(resources);
                    continue;
                }
                // A direct dictionary is written back into its page or page-tree node.
                Dictionary_Resource::Ptr resources(new Dictionary_Resource(*document, value));
                // A direct dictionary has no object number, so Follow neither marks nor records
                // it, and the steps below do that through the node holding it.
                walker.Follow(resources);
                TestDictPtr node(document->GetObjectPtr(holder));
                node.MarkModified();
                // Taken after the walk over its contents, then put into the marked node so that
                // the save contains the class's own output.
                const COS::ObjectPtr written = resources->SaveSerialize();
                node->m_Object.dictionary.Set("Resources", written);
                const COS::ConstObjectPtr expected = qpdfObject(holder->id);
                if (expected && expected->type == COS::Object::Dictionary && directSeen.insert(holder->id).second)
                    compare(*written, value, expected->dictionary.Get("Resources"),
                            "resources of " + std::to_string(holder->id.objNo), heldDirect);
            }
            // Runs over all pages' objects at once, each appearing a single time. The last
            // argument adds to held, so objects that qpdf does not know stay uncounted.
            for (const auto& entry : walker.written)
                compare(*entry.second, document->GetCOSObject(entry.first, false), qpdfObject(entry.first),
                        "object " + std::to_string(entry.first.objNo), held);
            for (const std::string& failure : walker.failures)
                ADD_FAILURE() << failure;
            objects += walker.objects;
            // Copied out because the walker ends with the try block, while the images are compared
            // after it.
            images = walker.images;
            saved = SaveBytes(*document);
        } catch (const CEL::Errors& e) {
            // A file that cannot be opened, walked or saved leaves nothing for the steps below, so
            // the check ends here.
            ADD_FAILURE() << CEL::ToStr(e.Print(true), '?');
            return counts;
        }
        // Image properties as qpdf reads them from the original.
        const QpdfImages qpdf(images.empty() ? std::string() : json);
        for (const auto& image : images) {
            bool withBits = false;
            const std::string expected = qpdf.Describe(image.first, withBits);
            // Empty when there is no dump or qpdf sees no stream under this number; such an image
            // is not counted in compared.
            if (expected.empty())
                continue;
            EXPECT_EQ(withBits ? image.second.withBits : image.second.withoutBits, expected)
                << "image " << image.first;
            ++compared;
        }
        // Encrypted files are written encrypted: the renderers would need the
        // password, which our reader and qpdf are given instead.
        EXPECT_NO_THROW(OpenBytes(saved, file.password.bytes));
        const std::string originalPath = TempPath("original.pdf"), savedPath = TempPath("saved.pdf");
        // The temporary stream is destroyed at the end of the statement, which closes the file and
        // flushes it before another program reads it.
        std::ofstream(originalPath, std::ios::binary) << original;
        std::ofstream(savedPath, std::ios::binary) << saved;
        // A null pointer says that no password was given, which differs from an empty one.
        EXPECT_TRUE(QvtTest::QpdfReadsSave(savedPath, file.path, file.password.given ? &file.password.bytes : nullptr));
        if (!tools || file.features.find("enc=") != std::string::npos)
            return counts;
        // A damaged source is drawn as qpdf repairs it: a renderer may not
        // read the source at all, while its save is a complete file.
        if (file.features.find("damaged") != std::string::npos) {
            const std::string repairedPath = TempPath("repaired.pdf");
            // Removes a file left from before, so that the size test below cannot take it for the
            // result of this run.
            std::filesystem::remove(repairedPath);
            RunCommand("qpdf '" + originalPath + "' '" + repairedPath + "' >/dev/null 2>&1");
            // The exit status is not consulted, since qpdf also reports warnings through it. A
            // non-empty output decides, and it then replaces the original under the same path;
            // otherwise the damaged source is drawn.
            if (!COS::Testing::ReadFile(repairedPath).empty())
                std::filesystem::rename(repairedPath, originalPath);
        }
        std::size_t drawn = 0;
        const std::string expected = Pixels(originalPath, "a", &drawn);
        // If the original gives no pixels there is nothing to hold the save against, and rendered
        // stays false.
        if (expected.empty())
            return counts;
        counts.rendered = true;
        pages += drawn;
        // Compared inside EXPECT_TRUE so that a mismatch does not print the whole pixel data.
        EXPECT_TRUE(Pixels(savedPath, "b") == expected);
    }
    return counts;
}

// Each file is a test of its own, so that the files can be spread over
// several processes.
TEST_P(GraphicsCorpusFile, EveryReachableResourceIsWrittenBack)
{
    const CorpusFile& file = GetParam();
    // Skipped and not passed, so that the report shows which files were not checked.
    if (COS::Testing::MayFailToOpen(file))
        GTEST_SKIP() << file.name << " is not expected to open";
    const WalkCounts counts = Check(file);
    // Printed for passing files too, since many comparisons are skipped silently and only the
    // counts show how much was covered.
    std::cout << file.name << ": " << counts.objects << " graphics resource objects written back; " << counts.held
              << " of them and " << counts.heldDirect << " direct resource dictionaries hold qpdf's values, "
              << counts.readerDiffers << " are read otherwise by our reader; " << counts.compared
              << " images compared with qpdf; " << counts.pages << " pages rendered\n";
}

// GoogleTest accepts only letters, digits and underscores in a name, so "a-b.pdf" becomes
// "a_b_pdf". Names must stay distinct after this. The cast avoids passing a negative char to
// isalnum.
std::string FileTestName(const ::testing::TestParamInfo<CorpusFile>& info)
{
    std::string name;
    for (const char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, GraphicsCorpusFile, ::testing::ValuesIn(COS::Testing::ListCorpus()), FileTestName);
// Without a corpus the list is empty, which GoogleTest would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GraphicsCorpusFile);

// The walk reaches what a rich file holds: a walk that silently found
// nothing would pass every file above.
TEST_F(GraphicsCorpus, ARichFileIsWalkedAndCompared)
{
    const std::vector<CorpusFile> files = COS::Testing::ListCorpus();
    const auto rich = std::find_if(files.begin(), files.end(),
                                   [](const CorpusFile& file) { return file.name == kRichFile; });
    // A missing file skips the test, so a machine without the corpus still gets a clean run.
    if (rich == files.end())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    const WalkCounts counts = Check(*rich);
    EXPECT_GT(counts.objects, kRichFileObjects);
    // held depends on qpdf's JSON, which Check requests only when the renderers are there. Without
    // them it stays 0, so these two conditions cannot be asked.
    if (HaveRenderers()) {
        EXPECT_GT(counts.held, kRichFileObjects);
        EXPECT_TRUE(counts.rendered);
    }
}

} // namespace
