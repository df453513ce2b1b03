#pragma once
// Renditions: a media rendition (/S /MR: a clip and the window to show it
// in) or a selector rendition (/S /SR: a choice among renditions). A
// rendition either wraps a rendition dictionary of a document or is made from
// values, to be written into a new rendition action.
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/multimedia/Dictionary_Rendition.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_MediaClip;
}

namespace DAL {

class Core;
class MediaClip;

class Rendition {
public:
    typedef boost::shared_ptr<Rendition> Ptr;
    typedef ADP::Dictionary_Rendition::Subtype Type;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Rendition> DictionaryPtr;

    // The rendition of the class /S names. An empty handle:
    // "PDL::ERR_WRONG_PARAM"; another /S: "PDL::ERR_INCONSISTENCY" with it.
    static Ptr Create(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core);

    // From values: no core, no dictionary.
    Rendition(Type type, std::u16string name);
    // Wrapping, with the name given or none: an empty dictionary, then a
    // null core: "PDL::ERR_WRONG_PARAM".
    Rendition(Type type, const std::u16string& name, const DictionaryPtr& dictionary,
              const boost::shared_ptr<Core>& core);
    Rendition(Type type, const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core);
    Rendition(const Rendition&) = delete;
    Rendition& operator=(const Rendition&) = delete;
    virtual ~Rendition();

    // /S and /N of the dictionary (/N empty when absent); a rendition made
    // from values: "PDL::ERR_OBJECT_NOT_FOUND".
    Type GetRenditionType() const;
    std::u16string GetName() const;

protected:
    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }
    const DictionaryPtr& GetDictionary() const { return m_Dictionary; }

private:
    boost::shared_ptr<Core> m_Core;
    DictionaryPtr m_Dictionary;
    std::u16string m_Name;
};

class MediaRendition : public Rendition {
public:
    typedef boost::shared_ptr<MediaRendition> Ptr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_MediaClip> ClipPtr;

    // /SP /BE /W: a floating, full-screen or hidden window, or the screen
    // annotation's rectangle; NotSpecified writes no screen parameters.
    enum class WindowType : std::int32_t { Floating = 0, FullScreen = 1, Hidden = 2, Annotation = 3, NotSpecified = 4 };

    // The clip /C (shared); the window type /SP /BE /W, Floating when it is
    // absent or outside 0..3.
    MediaRendition(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core);
    // A new clip dictionary from a data clip: /CT (its MIME type, which must
    // be ASCII, else the conversion's error followed by
    // "PDL::ERR_WRONG_PARAM"), /P /TF and its file specification as /D. A
    // section gives an empty clip dictionary; no clip: "PDL::ERR_WRONG_PARAM".
    MediaRendition(std::u16string name, WindowType window, const boost::shared_ptr<MediaClip>& clip);

    // A new clip object over /C at each call. No /C:
    // "PDL::ERR_MM_GENERAL_FAILURE"; a rendition made from values:
    // "PDL::ERR_WRONG_PARAM".
    boost::shared_ptr<MediaClip> GetMediaClip() const;
    WindowType GetBestEffortWindowType() const { return m_Window; }
    const ClipPtr& GetClipDictionary() const { return m_Clip; }

private:
    WindowType m_Window = WindowType::Floating;
    ClipPtr m_Clip;
};

class SelectorRendition : public Rendition {
public:
    SelectorRendition(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core);
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
