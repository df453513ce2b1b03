// A file with one dictionary of each multimedia, web-capture, slideshow and
// requirement class: every object is loaded through its class, rewritten
// from it, and saved; qpdf then finds each object as it was in the source,
// every key and value kept.
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pdl/adp/MultimediaTestSupport.h"
#include "pdl/adp/TypedSaveSupport.h"
#include "pdl/adp/catalog/Dictionary_Requirement.h"
#include "pdl/adp/catalog/Dictionary_RequirementHandler.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/multimedia/Dictionary_FloatingWindowParameters.h"
#include "pdl/adp/multimedia/Dictionary_MediaClip.h"
#include "pdl/adp/multimedia/Dictionary_MediaOffset.h"
#include "pdl/adp/multimedia/Dictionary_Media_ClipData_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Media_ClipSection_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Media_Criteria.h"
#include "pdl/adp/multimedia/Dictionary_Media_Duration.h"
#include "pdl/adp/multimedia/Dictionary_Media_Permissions.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayParameters_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayerInfo.h"
#include "pdl/adp/multimedia/Dictionary_Media_Players.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_MinimumBitDepth.h"
#include "pdl/adp/multimedia/Dictionary_MinimumScreenSize.h"
#include "pdl/adp/multimedia/Dictionary_Movie.h"
#include "pdl/adp/multimedia/Dictionary_MovieActivation.h"
#include "pdl/adp/multimedia/Dictionary_Rendition.h"
#include "pdl/adp/multimedia/Dictionary_Rendition_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Slideshow.h"
#include "pdl/adp/multimedia/Dictionary_SoftwareIdentifier.h"
#include "pdl/adp/multimedia/Dictionary_Timespan.h"
#include "pdl/adp/multimedia/Stream_Sound.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/webcapture/Dictionary_SourceInformation.h"
#include "pdl/adp/webcapture/Dictionary_URL_Alias.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_Command.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_CommandSettings.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_ContentSet.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_Information.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP;
using namespace Talvorennick::PDL::ADP::Testing;
using boost::property_tree::ptree;

namespace {

// Runs one whole file through load, save and an outside reader. Each Loader pulls its object
// through its class and marks it changed, the document is saved once, and qpdf turns source and
// result into JSON trees. These are matched by object number and compared as text, after removing
// what depends on how a stream is stored. The order matters: every load must come before the save,
// and the save before qpdf reads the result. Unlike tests of single texts, this also covers the
// file writer.
class MultimediaRoundTrip : public MultimediaTest {};

// Loads the object through class C (Create with resolve on must take it) and
// marks it changed, so that saving writes it from the class.
struct Loader {
    // Used twice: to load the object and later to find it in both JSON trees.
    COS::ObjNo number;
    // Shown in failure messages, to tell apart objects that share a class.
    const char* name;
    // Hides the class behind one signature, so loaders of different classes fit in one vector.
    std::function<bool(Document&, COS::ObjNo)> load;
};

template <class C>
Loader Load(COS::ObjNo number, const char* name)
{
    // The lambda captures nothing; C is fixed when the template is instantiated, and document and
    // number arrive with the call.
    return Loader{number, name, [](Document& document, COS::ObjNo n) {
                      typename C::Ptr handle = C::Create(document, Ref(n), true);
                      if (handle.IsEmpty())
                          return false;
                      // The handle ends with this function, but the mark has to last until the
                      // save. Without it the object would not have to pass through its class, and
                      // the comparison would prove little.
                      handle.MarkModified();
                      return true;
                  }};
}

// qpdf's JSON of a file's objects, stream data inline and decoded.
ptree QpdfObjects(const std::string& file, const std::string& json)
{
    // qpdf writes the JSON to the second path. Its messages are discarded; if it leaves no
    // readable JSON, read_json below throws and the test fails there.
    RunCommand("qpdf --json=2 --json-stream-data=inline --decode-level=generalized " + file + " " + json +
               " 2>/dev/null");
    ptree root;
    boost::property_tree::read_json(json, root);
    ptree objects;
    // The value under "qpdf" is an array of two parts, a header and the objects. Both are walked,
    // and the "obj:" prefix drops the header fields and the trailer.
    for (const auto& part : root.get_child("qpdf"))
        for (const auto& entry : part.second)
            if (entry.first.compare(0, 4, "obj:") == 0)
                objects.push_back(entry);
    return objects;
}

// An object as qpdf shows it, without the entries that describe how a
// stream's data is stored, and without the data when qpdf could not decode
// it (an image the writer compressed its own way).
bool Undecoded(const ptree& object)
{
    // An object that is not a stream has no such path and gives an empty optional. The separator
    // is a slash, so keys such as "/Filter" are looked up directly as children, not through a
    // path.
    const auto dict = object.get_child_optional(ptree::path_type("stream/dict", '/'));
    // qpdf removes /Filter from what it decodes, so one that remains means the data is still
    // encoded.
    return dict && dict->count("/Filter");
}

// The object is taken by value, so the erasing below leaves the caller's tree intact.
ptree Comparable(ptree object, bool withoutData)
{
    if (const auto dict = object.get_child_optional(ptree::path_type("stream/dict", '/'))) {
        // Erasing "data" does not disturb dict: it refers to a sibling node, which stays valid.
        if (withoutData)
            object.get_child("stream").erase("data");
        // Equal data may be compressed differently in the two files, which changes these three
        // entries and nothing the test is about.
        for (const char* key : {"/Length", "/Filter", "/DecodeParms"})
            dict->erase(key);
    }
    return object;
}

std::string Json(const ptree& tree)
{
    std::ostringstream out;
    // Compact output on one line. Children keep their order, so the comparison relies on qpdf
    // listing dictionary keys sorted; the order in which a class writes its members then makes no
    // difference.
    boost::property_tree::write_json(out, tree, false);
    return out.str();
}

TEST_F(MultimediaRoundTrip, EveryObjectIsWrittenBackAsItWasRead)
{
    // Renditions and media clips appear twice because their subtypes read different entries. A
    // further class needs an object in the shared file and a row here.
    const std::vector<Loader> loaders = {
        Load<Dictionary_Rendition>(kRendition, "rendition"),
        Load<Dictionary_Rendition>(kSelector, "selector rendition"),
        Load<Dictionary_Rendition_MH_BE>(kRenditionMHBE, "rendition MH"),
        Load<Dictionary_MediaClip>(kClipData, "media clip data"),
        Load<Dictionary_MediaClip>(kClipSection, "media clip section"),
        Load<Dictionary_Media_ClipData_MH_BE>(kClipDataMHBE, "clip data MH"),
        Load<Dictionary_Media_ClipSection_MH_BE>(kClipSectionMHBE, "clip section MH"),
        Load<Dictionary_Media_Permissions>(kPermissions, "media permissions"),
        Load<Dictionary_MediaOffset>(kOffset, "media offset"),
        Load<Dictionary_Timespan>(kTimespan, "timespan"),
        Load<Dictionary_Media_Duration>(kDuration, "media duration"),
        Load<Dictionary_Media_Criteria>(kCriteria, "media criteria"),
        Load<Dictionary_MinimumBitDepth>(kMinBitDepth, "minimum bit depth"),
        Load<Dictionary_MinimumScreenSize>(kMinScreenSize, "minimum screen size"),
        Load<Dictionary_SoftwareIdentifier>(kSoftwareIdentifier, "software identifier"),
        Load<Dictionary_Media_PlayParameters>(kPlayParameters, "play parameters"),
        Load<Dictionary_Media_PlayParameters_MH_BE>(kPlayParametersMHBE, "play parameters MH"),
        Load<Dictionary_Media_Players>(kPlayers, "media players"),
        Load<Dictionary_Media_PlayerInfo>(kPlayerInfo, "player info"),
        Load<Dictionary_Media_ScreenParameters>(kScreenParameters, "screen parameters"),
        Load<Dictionary_Media_ScreenParameters_MH_BE>(kScreenParametersMHBE, "screen parameters MH"),
        Load<Dictionary_FloatingWindowParameters>(kFloatingWindow, "floating window"),
        Load<Dictionary_Movie>(kMovie, "movie"),
        Load<Dictionary_MovieActivation>(kMovieActivation, "movie activation"),
        Load<Stream_Sound>(kSound, "sound"),
        Load<Dictionary_WebCapture_Information>(kSpiderInfo, "web-capture information"),
        Load<Dictionary_WebCapture_Command>(kCommand, "command"),
        Load<Dictionary_WebCapture_CommandSettings>(kCommandSettings, "command settings"),
        Load<Dictionary_WebCapture_ContentSet>(kContentSet, "content set"),
        Load<Dictionary_SourceInformation>(kSourceInformation, "source information"),
        Load<Dictionary_URL_Alias>(kURLAlias, "URL alias"),
        Load<Dictionary_Slideshow>(kSlideshow, "slideshow"),
        Load<Dictionary_Requirement>(kRequirement, "requirement"),
        Load<Dictionary_RequirementHandler>(kRequirementHandler, "requirement handler"),
        Load<Dictionary_FileSpecification>(kFileSpec, "file specification"),
        Load<Stream_XObject_Form>(kForm, "form XObject"),
        Load<Stream_XObject_Image>(kImage, "image XObject"),
        Load<Dictionary_Page>(3, "page"),
    };
    for (const Loader& loader : loaders)
        ASSERT_TRUE(loader.load(Doc(), loader.number)) << loader.name;

    const std::string source = TempPath("source.pdf");
    const std::string saved = TempPath("saved.pdf");
    // qpdf works on paths, so the source is put on disk as well.
    WriteFile(source, MultimediaFile());
    Doc().SaveTo(NewFileStream(saved), nullptr);
    // A complaint from qpdf does not end the test; the comparison below can still show which
    // object is at fault.
    EXPECT_TRUE(QpdfChecks(saved));

    const ptree before = QpdfObjects(source, TempPath("source.json"));
    const ptree after = QpdfObjects(saved, TempPath("saved.json"));
    for (const Loader& loader : loaders) {
        // The page, object 3, becomes "obj:3 0 R". This needs generation 0 and a save that keeps
        // object numbers.
        const std::string key = "obj:" + std::to_string(loader.number) + " 0 R";
        const auto original = before.get_child_optional(ptree::path_type(key, '/'));
        const auto written = after.get_child_optional(ptree::path_type(key, '/'));
        // Both optionals are dereferenced below, so an object missing from either file must end
        // the test here.
        ASSERT_TRUE(original && written) << loader.name;
        // If one side is still encoded, the data is left out of both, since encoded bytes cannot
        // be compared with decoded ones. The stream's dictionary is compared all the same.
        const bool withoutData = Undecoded(*written) || Undecoded(*original);
        EXPECT_EQ(Json(Comparable(*written, withoutData)), Json(Comparable(*original, withoutData))) << loader.name;
    }
}

} // namespace
