#pragma once
// Follows q, Q and cm through a sequence of operators to know the current
// transformation matrix at each one, and stamps drawing operators with it.
// The content reader runs one over a stream as it reads; an editable content
// runs one up to an operator to refresh that operator's matrix.
#include <vector>

#include "CEL/Matrix.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class Operator;

class CTMTracker {
public:
    // Takes q, Q and cm into account; other operators change nothing. A Q
    // without its q is ignored.
    void Follow(const Operator& op);
    // Sets the matrix of a drawing operator to the current one; other
    // operators are left alone.
    void Stamp(Operator& op) const;

    MatrixC2US Current;
    // Saved by q, most recent last.
    std::vector<MatrixC2US> Saved;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
