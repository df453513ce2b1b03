#pragma once
// The text of a document's pages as the fuzz targets that save compare it,
// shared with the tests that replay their seeds: one string a page, the text
// of each of its text tokens on a line.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "CEL/TextConversion.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/document/Document.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// What a page whose text cannot be read gives. It sets no expectation: a
// copy holds null for what could not be read, and a save may write the
// original's bytes where a reader then finds them.
const char* const kUnreadPageText = "(unread)";

inline std::string FuzzErrorCode(const CEL::Errors& errors)
{
    return errors.empty() ? std::string("?") : errors.back().GetCode();
}

// The text of the first `pages` pages.
inline std::vector<std::string> FuzzPageTexts(const Document& document, std::size_t pages)
{
    const Core::Ptr core = document.GetCore();
    std::vector<std::string> texts;
    const std::size_t count = std::min(core->PageList().size(), pages);
    for (std::size_t i = 0; i < count; ++i) {
        std::string text;
        try {
            const ContentEditor editor(core, core->GetContent(core->PageList()[i]));
            for (const ContentEditor::TextTokenPtr& token : editor.GetTextTokens()) {
                std::string utf8;
                CEL::WStrToU8Sys(token->GetText(), utf8);
                text += utf8 + "\n";
            }
        } catch (const CEL::Errors&) {
            text = kUnreadPageText;
        } catch (const std::out_of_range&) {
            // A /Font entry of fewer items than the content uses.
            text = kUnreadPageText;
        }
        texts.push_back(text);
    }
    return texts;
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
