#pragma once
// Content objects of a page: the token family.
#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Token {
public:
    typedef boost::shared_ptr<Token> Ptr;
    typedef boost::shared_ptr<const Token> ConstPtr;

    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    virtual ~Token() = default;

protected:
    Token() = default;
};

class PathToken : public Token {
public:
    typedef boost::shared_ptr<PathToken> Ptr;

protected:
    PathToken() = default;
};

class TextObject : public PathToken {
public:
    typedef boost::shared_ptr<TextObject> Ptr;

protected:
    TextObject() = default;
};

class TextToken : public TextObject {
public:
    typedef boost::shared_ptr<TextToken> Ptr;

protected:
    TextToken() = default;
};

class TextBlock : public TextObject {
public:
    typedef boost::shared_ptr<TextBlock> Ptr;

protected:
    TextBlock() = default;
};

// One painted path.
class VectorToken : public PathToken {
public:
    typedef boost::shared_ptr<VectorToken> Ptr;

protected:
    VectorToken() = default;
};

class ImageToken : public Token {
public:
    typedef boost::shared_ptr<ImageToken> Ptr;

protected:
    ImageToken() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
