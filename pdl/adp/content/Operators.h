#pragma once
// The typed level of the content pipeline: a consumer takes typed operators
// one at a time, a container hands its operators to a consumer; and the
// in-memory operator list, which is both.
#include <list>
#include <memory>

#include <boost/noncopyable.hpp>

#include "pdl/adp/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class Consumer {
public:
    // True: go on; false: stop after this operator. The operator is lent for
    // the call only: keep a Clone.
    virtual bool Consume(const Operator& op) = 0;
    // Hands over an operator the caller made: one that the consumer keeps
    // leaves `op` null. By default it is lent to Consume and stays the
    // caller's.
    virtual bool Take(std::unique_ptr<Operator>& op) { return Consume(*op); }

protected:
    ~Consumer() = default;
};

class Container {
public:
    // Hands the operators in order; stops after the first answer false.
    virtual void Enumerate(Consumer& consumer) = 0;

protected:
    ~Container() = default;
};

// Owns every operator it points to (each made with new). Users walk, insert
// and erase directly; whoever takes an element out takes its operator over.
class Operators : public std::list<Operator*, OperatorAllocator<Operator*>>,
                  public Consumer,
                  public Container,
                  private boost::noncopyable {
public:
    Operators() = default;
    // Appends a Clone of `op`; always true.
    bool Consume(const Operator& op) override;
    // Deletes every operator.
    virtual ~Operators();
    void Enumerate(Consumer& consumer) override;

    // Set when a load into this list failed part-way: the list then holds
    // only the operators before the failure, and saving it is refused, so
    // that a partial page never replaces the whole one.
    bool Incomplete = false;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
