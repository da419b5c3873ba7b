#pragma once
// A forward-only walk over an XML document, element by element, for documents read from a
// source piece by piece and too large to hold as a tree (a spreadsheet's sheet). It loads
// nothing from the network or the file system, and takes no document type declaration at all:
// a document with one fails, so only the standard entities and character references are
// resolved.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/xml.h"

namespace zw {

class XmlStream {
public:
    // Fills `buffer` with up to `size` bytes of the document and returns how many it put there:
    // 0 at the end, -1 when the source failed.
    using Source = std::function<int(char* buffer, int size)>;

    enum class Event {
        Start,  // an element's start tag; an empty element (<a/>) is a Start followed by its End
        End,
        Text,    // text, CDATA or white space inside an element
        Done,    // the end of a well-formed document
        Failed,  // not well-formed, or the source failed: error() says why
    };

    explicit XmlStream(Source source);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    Event next();

    // The element of the last Start or End: its name without prefix, and its namespace.
    std::string_view localName() const;
    std::string_view namespaceUri() const;
    // An attribute of the last Start, found by its name without prefix (the first of that name).
    std::optional<std::string> attribute(std::string_view localName) const;
    // The content of the last Text.
    std::string_view text() const;
    // Elements open around the last event (1 inside the root).
    int depth() const;

    const XmlError& error() const { return error_; }

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
    XmlError error_;
    bool pendingEnd_ = false;  // the End of an empty element comes next
    bool failed_ = false;
};

}  // namespace zw
