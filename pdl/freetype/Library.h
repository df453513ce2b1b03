#pragma once
// One FreeType library instance. Faces opened in it hold a shared pointer to
// it, so the library ends after the last of its faces.
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

struct FT_LibraryRec_;

namespace Talvorennick {
namespace PDL {
namespace FreeType {

class Library : private boost::noncopyable {
public:
    typedef boost::shared_ptr<Library> Ptr;
    typedef boost::shared_ptr<const Library> ConstPtr;

    // A FreeType failure: "PDL::ERR_UNKNOWN" with FreeType's error number.
    Library();
    virtual ~Library();

    FT_LibraryRec_* GetHandle() const { return m_Handle; }

private:
    FT_LibraryRec_* m_Handle = nullptr;
};

} // namespace FreeType
} // namespace PDL
} // namespace Talvorennick
