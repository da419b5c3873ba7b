#pragma once
// The XML document reader game code uses.
//
// Parsing never reads anything from the network or the file system: external entities and
// external DTDs are never loaded, and the parser's entity-expansion limits stay on. Standard
// entities, character references and the internal entities that the document's own DTD
// declares are resolved.
//
// Node handles are cheap to copy: each one holds a pointer into the parsed tree and shares
// ownership of the document, which lives as long as any handle to it.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlNode;

namespace zw {

// The longest text (one element's run of text, or an attribute value) that a document may hold.
inline constexpr std::size_t kXmlMaxTextBytes = 10'000'000;

enum class XmlNodeKind { Element, Text, CData, Comment, ProcessingInstruction, Other };

struct XmlAttribute {
    std::string name;
    std::string value;
};

struct XmlError {
    std::string message;  // the parser's own description
    int line = 0;         // 0: the problem has no place in the text
    int column = 0;
    // "line L, column C: message" (the column is left out when unknown, both when there is no line)
    std::string describe() const;
};

class XmlNode {
public:
    XmlNode() = default;
    explicit operator bool() const { return node_ != nullptr || detached_ != nullptr; }

    XmlNodeKind kind() const;
    // Element and processing-instruction names as written (with any prefix); "#text",
    // "#cdata-section" and "#comment" for the other kinds.
    std::string name() const;
    bool isElement() const { return *this && kind() == XmlNodeKind::Element; }

    // For an element: a copy that keeps its name, place, attributes and text content but nothing
    // below it (no children, no elements by name) and not the document, which can go once no
    // other handle holds it. Other nodes are returned as they are.
    XmlNode detached() const;

    // For an element: all text and CDATA below it, joined in document order, white space kept.
    // For text, CDATA, comments and processing instructions: their own content.
    std::string textContent() const;

    // Child nodes in document order. Text made only of white space takes no place.
    std::vector<XmlNode> children() const;
    // The same one at a time, without a list: the first child, and the child after this one
    // (empty at the end).
    XmlNode firstChild() const;
    XmlNode nextSibling() const;
    // Whether this is an element named exactly `name` (as name() gives it), without making the name.
    bool isElementNamed(std::string_view name) const;
    // Elements below this one (not this one) named exactly `name`, in document order.
    std::vector<XmlNode> elementsByName(std::string_view name) const;

    // Where an element's start tag begins in the parsed text ('<' at line 1, column 1 is the
    // very first character; columns count characters). 0 for other nodes, and for elements that
    // came from an entity's replacement text.
    int line() const;
    int column() const;

    std::size_t attributeCount() const;
    // The attribute at `index` in the order written, or nothing.
    std::optional<XmlAttribute> attribute(std::size_t index) const;
    std::vector<XmlAttribute> attributes() const;

    friend bool operator==(const XmlNode& a, const XmlNode& b) { return a.node_ == b.node_ && a.detached_ == b.detached_; }

private:
    friend class XmlDocument;
    struct Doc;
    struct Detached;
    XmlNode(std::shared_ptr<const Doc> doc, _xmlNode* node) : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const Doc> doc_;
    _xmlNode* node_ = nullptr;
    std::shared_ptr<const Detached> detached_;  // set instead of the others in a detached element
};

class XmlDocument {
public:
    // Parses `text`. On failure the result is empty and `error` (if given) says why.
    //
    // Only a text that is not well-formed (and an undeclared namespace prefix) fails. What the
    // document's own DTD gets wrong without touching well-formedness (an attribute default not of
    // its type, two ID attributes for one element, an element declared twice, a repeated ID
    // value, a repeated enumeration token, a system identifier that is no URI), and the parser's
    // warnings, are added to `warnings` (if given) in the order met, and the document is read.
    static std::optional<XmlDocument> parse(std::string_view text, XmlError* error = nullptr,
                                            std::vector<XmlError>* warnings = nullptr);
    // Parses the file at `path` as parse() parses its text, without reading it into memory
    // first. A file that cannot be opened, or is not a regular file, is an error without a place.
    static std::optional<XmlDocument> parseFile(const std::string& path, XmlError* error = nullptr,
                                                std::vector<XmlError>* warnings = nullptr);

    XmlNode root() const;
    // Every element named exactly `name`, the root included, in document order.
    std::vector<XmlNode> elementsByName(std::string_view name) const;

private:
    explicit XmlDocument(std::shared_ptr<const XmlNode::Doc> doc) : doc_(std::move(doc)) {}
    // parse(), calling `copied` once the parser holds its own copy of `text`.
    static std::optional<XmlDocument> parseText(std::string_view text, XmlError* error, std::vector<XmlError>* warnings,
                                                const std::function<void()>& copied);
    std::shared_ptr<const XmlNode::Doc> doc_;
};

}  // namespace zw
