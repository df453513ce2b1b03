#pragma once
// What every stream filter shares: the guarded source pointer through which
// parameters given as references are read, the scope guard over the
// process-wide scratch buffer, and the bound on decoded sizes.
//
// A filter reads all its parameters first (reading an object may decode an
// object stream, which takes the scratch buffer), then takes the buffer,
// builds its output there and copies it into the caller's string with one
// assignment. While a filter holds the buffer it reads no object and calls no
// other filter: the buffer's lock is not recursive.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/noncopyable.hpp>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource;
class Object;

namespace Filter {

// Largest output a decoding filter produces for one stream: decoding a small
// crafted stream must not be able to exhaust memory.
const std::uint64_t kMaxDecodedSize = std::uint64_t(1) << 31;

// A bound on the output of one decoding call: kMaxDecodedSize, past which the
// output is more than the library decodes ("PDL::ERR_NOT_ENOUGH_MEMORY"), or
// the bound of an image stream's chain, past which the data is more than its
// image can hold ("PDL::ERR_PDF_STREAM_CORRUPTED").
struct OutputBound {
    OutputBound(std::uint64_t size = kMaxDecodedSize, bool image = false) : size(size), image(image) {}
    // Throws the error of an output beyond the bound.
    [[noreturn]] void Fail() const;

    std::uint64_t size;
    bool image;
};

// Where a decoding call reads the objects that parameters refer to; null for
// inline images and FDF streams, which have no objects to refer to.
class SourcePtr {
public:
    explicit SourcePtr(const ObjectSource* source) : m_Source(source) {}
    // The source; a null one throws "PDL::ERR_PDF_SYNTAX".
    const ObjectSource* operator->() const;

private:
    const ObjectSource* m_Source;
};

// A parameter value as a filter uses it: a reference is replaced by the
// object the source reads for it (one level); any other value, and an empty
// pointer, is returned as it is.
ConstObjectPtr ResolveParameter(const ConstObjectPtr& value, const ObjectSource* source);

// The integer value of `key` in the dictionary `parms` (any other kind of
// object has no entries), read through a reference when it is one;
// `defaultValue` when the key is absent. A value that is not a number throws
// "PDL::ERR_WRONG_FORMAT".
std::int64_t GetIntParameter(const Object& parms, const std::string& key, std::int64_t defaultValue,
                             const ObjectSource* source);

// Holds the scratch buffer from construction to destruction, so that every
// way out of a filter releases it exactly once.
class ScratchBuffer : private boost::noncopyable {
public:
    // Takes the buffer grown to at least `leastSize` bytes (0: its present
    // size), waiting while another thread holds it.
    explicit ScratchBuffer(size_t leastSize);
    ~ScratchBuffer();

    std::uint8_t* Data() const { return m_Data; }
    size_t Size() const;
    // Doubles the buffer, contents kept; Data() changes. On failure
    // ("PDL::ERR_NOT_ENOUGH_MEMORY") the buffer stays as it was.
    std::uint8_t* Extend();
    // The holder wrote none of the bytes past the first `bytes` (see
    // NoteBufferWritten).
    void NoteWritten(size_t bytes);
    // Puts the buffer's first `size` bytes into `out`. An output larger than
    // the bytes the buffer keeps resident between holders is copied piece by
    // piece, each piece's pages given back once copied, and then those of
    // the bytes up to `touched` from the start that the holder may have
    // written past it: the output and its copy here are never both resident,
    // and the buffer keeps none of it. A string the system cannot give:
    // "PDL::ERR_NOT_ENOUGH_MEMORY".
    void MoveOut(size_t size, size_t touched, std::string& out);
    // Gives the pages of the buffer's first `bytes` back to the system: an
    // output that outgrew the buffer keeps none of them resident.
    void GiveBack(size_t bytes);

private:
    std::uint8_t* m_Data;
};

// A function called, when one is set, as a filter starts to count or to
// decode again an output too large for the scratch buffer: that work runs
// without the buffer, and tests look there at what the filter holds. Set
// while no filter runs.
typedef void (*LargeOutputHook)();
void SetLargeOutputHook(LargeOutputHook hook);
void CallLargeOutputHook();

// Puts `size` bytes at `bytes` (a filter's output) into `data` in place of
// what it held. An output larger than the room `data` has gets a string of
// its own size: assigning into the smaller one would double that room, and a
// font program, half again as large as its encoded bytes, would be held in a
// third more memory than it needs for as long as it is kept.
void TakeOutput(std::string& data, const std::uint8_t* bytes, size_t size);

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
