#pragma once
// Reading a field's default appearance string: the font resource name, the
// font size and the fill colour it sets.
#include <string>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "pdl/adp/content/Operators.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Core;

class DAParser : private boost::noncopyable {
public:
    // Reads the whole text tolerantly. A null core: "PDL::ERR_WRONG_PARAM";
    // the errors of the content reader.
    DAParser(const boost::shared_ptr<Core>& core, const std::string& text);

    // The last Tf gives name and size, the last of g, rg and k the colour;
    // everything else (stroke colours included) is ignored.
    void Parse();

    std::string FontName = "Helv";
    // 0: automatic size.
    double FontSize = 0;
    RawColor Color = RawColor(1, 0.0);

private:
    boost::shared_ptr<Core> m_Core;
    ADP::Content::Operators m_Operators;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
