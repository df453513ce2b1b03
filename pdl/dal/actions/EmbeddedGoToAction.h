#pragma once
// The embedded go-to action: open a PDF file that is embedded in this one,
// in the file that embeds this one, or a chain of such steps (the targets,
// /T inside /T), and go to a destination there.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/dal/actions/Action.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Target;
}
namespace DAL {

// Target dictionaries followed at most along one /T chain.
const std::size_t kMaxTargetChain = 256;

class EmbeddedGoToAction : public Action {
public:
    typedef DAL::DestinationWindow DestinationWindow;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Target> TargetPtr;

    // One step of the path to the target document.
    struct Target {
        enum class Relationship : std::uint32_t { Parent = 0, Child = 1 };

        // The parent of the current document.
        Target() = default;
        // A child by its name in the embedded-files tree; an empty name:
        // "PDL::ERR_WRONG_PARAM".
        explicit Target(const std::string& fileName);
        // A child attached to a file attachment annotation, the page by
        // 1-based number (0: "PDL::ERR_WRONG_PARAM" with it) or by named
        // destination (empty: "PDL::ERR_WRONG_PARAM"), the annotation by
        // index or by name (empty: "PDL::ERR_WRONG_PARAM").
        Target(const std::uint32_t pageNo, const std::size_t annotNo);
        Target(const std::uint32_t pageNo, const std::wstring& annotName);
        Target(const std::string& destName, const std::size_t annotNo);
        Target(const std::string& destName, const std::wstring& annotName);
        // From a target dictionary (its /T not followed). An empty handle:
        // "PDL::ERR_WRONG_PARAM"; a child without a usable /N, /P or /A:
        // "PDL::ERR_PDF_SYNTAX" (a negative number with it).
        explicit Target(TargetPtr dictionary);

        // A new direct target dictionary without /T; /P as a page number n
        // is written n - 1.
        TargetPtr MakeADPObject() const;

        Relationship relationship = Relationship::Parent;
        std::string fileName;
        std::uint32_t pageNo = 0;
        std::string destName;
        std::size_t annotNo = 0;
        std::wstring annotName;
    };

    // /F, a file specification or a string (absent: a target in this
    // document's root file; present without a name:
    // "PDL::ERR_PDF_STRUCTURE"), /D as a remote destination (none:
    // "PDL::ERR_PDF_STRUCTURE"), /NewWindow and the chain of targets. A
    // chain that comes back to a target already read stops there with a
    // warning.
    EmbeddedGoToAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // An empty destination, a local one, an explicit one without page
    // number, an empty path without targets, or a path ending in a
    // separator: "PDL::ERR_WRONG_PARAM".
    EmbeddedGoToAction(const boost::shared_ptr<Core> core, const std::wstring& path,
                       const boost::shared_ptr<Destination> destination, const DestinationWindow window,
                       const std::vector<Target>& targets);

    // /F only with a path, in file-specification form; the targets as a
    // chain of /T in list order.
    DictionaryPtr MakeADPObject() const override;
    std::wstring GetFilePath() const { return m_Path; }
    const boost::shared_ptr<Destination>& GetDestination() const { return m_Destination; }
    DestinationWindow GetDestinationWindow() const { return m_Window; }
    std::vector<Target> GetTargets() const { return m_Targets; }

private:
    std::wstring m_Path;
    boost::shared_ptr<Destination> m_Destination;
    DestinationWindow m_Window = DestinationWindow::NotSpecified;
    std::vector<Target> m_Targets;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
