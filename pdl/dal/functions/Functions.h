#pragma once
// The function evaluator of a document. The document core owns one and
// hands it to colour management; the evaluator itself has no state.
#include <boost/noncopyable.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Functions : private boost::noncopyable {
public:
    Functions() = default;
    virtual ~Functions() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
