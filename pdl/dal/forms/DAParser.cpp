/*
 * Loads a default appearance string as content operators, then searches them from the end for the
 * font and fill colour in force. The constructor only loads; the public fields keep their defaults
 * until Parse has run, and afterwards wherever the string sets nothing.
 */
#include "pdl/dal/forms/DAParser.h"

#include <boost/make_shared.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/Core.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

DAParser::DAParser(const boost::shared_ptr<Core>& core, const std::string& text) : m_Core(core)
{
    if (!m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
    ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(text), m_Core->DocumentADP.GetFormat().Version,
                       false, m_Operators);
}

void DAParser::Parse()
{
    using namespace ADP::Content;
    bool font = false, color = false;
    // Walking backwards, the first hit is the last setting, and the walk ends once both are found.
    // For "0 g /F1 12 Tf 1 0 0 rg" it takes {1, 0, 0}, then F1 at 12, and never reaches the g.
    for (auto it = m_Operators.rbegin(); it != m_Operators.rend() && !(font && color); ++it) {
        const Operator* op = *it;
        if (!op)
            continue;
        if (!font && op->Type == OperatorType::Tf) {
            const auto& tf = static_cast<const Operator_Tf&>(*op);
            FontName = tf.FontName;
            FontSize = tf.FontSize;
            font = true;
        } else if (!color && op->Type == OperatorType::g) {
            // The number of components tells the colour space: one for gray, three for RGB, four
            // for CMYK.
            Color = {static_cast<const Operator_g&>(*op).Gray};
            color = true;
        } else if (!color && op->Type == OperatorType::rg) {
            const auto& rg = static_cast<const Operator_rg&>(*op);
            Color = {rg.Red, rg.Green, rg.Blue};
            color = true;
        } else if (!color && op->Type == OperatorType::k) {
            const auto& k = static_cast<const Operator_k&>(*op);
            Color = {k.Cyan, k.Magenta, k.Yellow, k.Black};
            color = true;
        }
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
