#pragma once
// The rendition action: plays, stops, pauses or resumes a rendition in a
// screen annotation (/R, /AN, /OP), or runs a script (/JS).
#include <cstdint>
#include <string>

#include "pdl/dal/actions/Action.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Rendition;
class Screen;

class RenditionAction : public Action {
public:
    // /OP: play (replacing what plays), stop, pause, resume, and play or
    // resume.
    enum class Operation : std::int32_t { Play = 0, Stop = 1, Pause = 2, Resume = 3, PlayOrResume = 4 };

    // /R through Rendition::Create, /AN wrapped as a Screen of the page its
    // /P names, /OP (outside 0..4: "PDL::ERR_PDF_STRUCTURE" with it) and /JS
    // from its string or stream form. /S other than Rendition:
    // "PDL::ERR_INCONSISTENCY".
    RenditionAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // No screen: "PDL::ERR_WRONG_PARAM"; a script of 32768 characters or
    // more: "PDL::ERR_NOT_IMPLEMENTED" with its length.
    RenditionAction(const boost::shared_ptr<Core> core, const boost::shared_ptr<Rendition> rendition,
                    const boost::shared_ptr<Screen> screen, const Operation operation, const std::wstring& script);

    // /R anew for a media rendition (its window as /SP /BE /W unless not
    // specified, its clip dictionary shared as /C; the rendition's other
    // entries are not carried over), none for a selector; /AN the screen's
    // own dictionary (none without a screen); /OP unless 0; /JS as a text
    // string unless empty. A rendition made from values:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    DictionaryPtr MakeADPObject() const override;

    const boost::shared_ptr<Rendition>& GetRendition() const { return m_Rendition; }
    const boost::shared_ptr<Screen>& GetParentScreenAnnot() const { return m_Screen; }
    Operation GetOperation() const { return m_Operation; }
    std::wstring GetJSCode() const { return m_Script; }

private:
    boost::shared_ptr<Rendition> m_Rendition;
    boost::shared_ptr<Screen> m_Screen;
    Operation m_Operation = Operation::Play;
    std::wstring m_Script;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
