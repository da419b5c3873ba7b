#include "platform/xml/xml.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <mutex>

namespace zw {

static_assert(kXmlMaxTextBytes == XML_MAX_TEXT_LENGTH);

namespace {

struct TextPosition {
    int line = 0;
    int column = 0;
};

}  // namespace

struct XmlNode::Doc {
    Doc(xmlDocPtr d, std::vector<TextPosition> starts, std::size_t bytes)
        : doc(d), elementStarts(std::move(starts)), textBytes(bytes) {}
    ~Doc() {
#if defined(__GLIBC__)
        if (textBytes >= kTrimAfterBytes) {
            // A big tree is many small blocks that the allocator would otherwise keep: what it can
            // hand back to the system goes back now (a list of 35,000 questions frees 170 MiB).
            // Its blocks are freed into the allocator's ordinary bins, where they merge as they
            // come, not into its fast lists, which the trim would have to merge all at once: the
            // free and the trim take half as long.
            mallopt(M_MXFAST, 0);
            xmlFreeDoc(doc);
            std::vector<TextPosition>().swap(elementStarts);
            malloc_trim(0);
            mallopt(M_MXFAST, kDefaultFastBlock);
            return;
        }
#endif
        xmlFreeDoc(doc);
    }
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
    xmlDocPtr doc;
    // Start-tag positions of the document's elements; an element's _private holds its index + 1.
    std::vector<TextPosition> elementStarts;
    std::size_t textBytes;  // the parsed text's length
    static constexpr std::size_t kTrimAfterBytes = std::size_t(1) << 20;
    static constexpr int kDefaultFastBlock = 64 * int(sizeof(std::size_t)) / 4;  // glibc's M_MXFAST
};

namespace {

// Every attempt to load an outside resource (external entity, external DTD, XInclude) ends here.
xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void quietGenericErrors(void*, const char*, ...) {}

void setUpParser() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternal);
        xmlSetGenericErrorFunc(nullptr, quietGenericErrors);
    });
}

std::string toString(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// Records where each element's start tag begins. libxml2 calls the start-element handler with
// the input just past the attributes; an attribute value holds no '<', so the nearest '<'
// before that point opens the tag. Elements parsed from an entity's replacement text run
// through a parser context of their own and get no position.
struct PositionRecorder {
    xmlParserCtxtPtr document = nullptr;
    std::vector<TextPosition> starts;

    static bool isContinuationByte(xmlChar c) { return (c & 0xC0) == 0x80; }

    TextPosition startOfTag(const xmlParserInput& in) const {
        const xmlChar* base = in.base;
        const xmlChar* lt = in.cur;
        while (lt > base && *lt != '<') --lt;
        if (*lt != '<') return {};
        int newlines = 0, characters = 0;
        for (const xmlChar* p = lt; p < in.cur; ++p) {
            if (*p == '\n') ++newlines;
            if (!isContinuationByte(*p)) ++characters;
        }
        if (newlines == 0) return {in.line, std::max(1, in.col - characters)};
        // The tag spans lines: count the characters from the line's start up to '<'.
        const xmlChar* lineStart = lt;
        while (lineStart > base && lineStart[-1] != '\n') --lineStart;
        if (lineStart == base && in.consumed > 0) return {in.line - newlines, 0};
        int column = 1;
        for (const xmlChar* p = lineStart; p < lt; ++p)
            if (!isContinuationByte(*p)) ++column;
        return {in.line - newlines, column};
    }

    static void startElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                             int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                             const xmlChar** attributes) {
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        xmlNodePtr parent = ctxt->node;
        xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted,
                              attributes);
        auto* self = static_cast<PositionRecorder*>(ctxt->_private);
        xmlNodePtr made = ctxt->node;
        if (!self || ctxt != self->document || !ctxt->input || !made || made == parent) return;
        self->starts.push_back(self->startOfTag(*ctxt->input));
        made->_private = reinterpret_cast<void*>(std::uintptr_t(self->starts.size()));
    }
};

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isBlank(const xmlChar* s) {
    if (!s) return true;
    for (; *s; ++s)
        if (!isXmlSpace(char(*s))) return false;
    return true;
}

std::string qualifiedName(const xmlChar* name, const xmlNs* ns) {
    std::string n = toString(name);
    if (ns && ns->prefix) return toString(ns->prefix) + ":" + n;
    return n;
}

bool nameEquals(const xmlChar* name, const xmlNs* ns, std::string_view want) {
    std::string_view local = reinterpret_cast<const char*>(name);
    if (!ns || !ns->prefix) return local == want;
    std::string_view prefix = reinterpret_cast<const char*>(ns->prefix);
    return want.size() == prefix.size() + 1 + local.size() && want.substr(0, prefix.size()) == prefix &&
           want[prefix.size()] == ':' && want.substr(prefix.size() + 1) == local;
}

// The text that entities may bring into one document, spent as their references are expanded,
// a second guard beside the parser's own expansion limits.
struct EntityBudget {
    static constexpr int kMaxDepth = 40;  // entities within entities; the parser refuses loops
    size_t left = 0;
    bool spend(const xmlEntity* ent, int depth = 0) {
        size_t cost = size_t(std::max(ent->length, 0)) + 1;
        if (cost > left || depth >= kMaxDepth) return false;
        left -= cost;
        return true;
    }
};

// Puts the content of internal entities into the tree in place of their references, so that every
// later walk sees plain text and elements. References to external or undeclared entities are
// dropped: their content is never loaded.
//
// A list of children with a reference in it is rebuilt in one pass: each run of text, with the
// text that its entities bring, is gathered in one buffer and becomes one text node, so that a
// text of any length and any number of references costs time and memory in proportion to it.
class EntityExpander {
public:
    EntityExpander(xmlDocPtr doc, EntityBudget& budget) : doc_(doc), budget_(budget) {}
    // The line of the reference that went over the budget.
    int failedLine() const { return failedLine_; }

    bool expandChildren(xmlNodePtr parent) {
        bool hasReference = false;
        for (xmlNodePtr n = parent->children; n; n = n->next) {
            if (n->type == XML_ELEMENT_NODE) {
                if (!expandElement(n)) return false;
            } else if (n->type == XML_ENTITY_REF_NODE) {
                hasReference = true;
            }
        }
        if (!hasReference) return true;
        // The elements already in place are expanded; the copies that entities bring are not yet.
        std::vector<xmlNodePtr> copies;
        if (!rebuild(parent, copies)) return false;
        for (xmlNodePtr c : copies)
            if (!expandElement(c)) return false;
        return true;
    }

private:
    bool expandElement(xmlNodePtr element) {
        for (xmlAttrPtr a = element->properties; a; a = a->next)
            for (xmlNodePtr n = a->children; n; n = n->next)
                if (n->type == XML_ENTITY_REF_NODE) {
                    if (!expandAttribute(element, a)) return false;
                    break;
                }
        return expandChildren(element);
    }

    // Internal entities only; anything else is left out.
    xmlEntityPtr internalEntity(xmlNodePtr ref) const {
        xmlEntityPtr ent = xmlGetDocEntity(doc_, ref->name);
        return ent && ent->etype == XML_INTERNAL_GENERAL_ENTITY ? ent : nullptr;
    }

    bool spend(xmlEntityPtr ent, xmlNodePtr at, int depth) {
        if (budget_.spend(ent, depth)) return true;
        for (xmlNodePtr n = at; n && !failedLine_; n = n->parent) failedLine_ = int(xmlGetLineNo(n));
        if (failedLine_ < 0) failedLine_ = 0;
        return false;
    }

    // Replaces the children of `parent` by the same nodes with every reference expanded.
    bool rebuild(xmlNodePtr parent, std::vector<xmlNodePtr>& copies) {
        xmlNodePtr old = parent->children;
        parent->children = parent->last = nullptr;
        std::string text;
        bool ok = true;
        for (xmlNodePtr n = old; n;) {
            xmlNodePtr next = n->next;
            n->prev = n->next = n->parent = nullptr;
            if (!ok) {
                xmlFreeNode(n);
            } else if (n->type == XML_TEXT_NODE) {
                if (n->content) text += reinterpret_cast<const char*>(n->content);
                xmlFreeNode(n);
            } else if (n->type == XML_ENTITY_REF_NODE) {
                // The reference stays linked to `parent` while it is looked up, for its line number.
                n->parent = parent;
                xmlEntityPtr ent = internalEntity(n);
                ok = !ent || bring(ent, n, parent, text, copies, 0);
                n->parent = nullptr;
                xmlFreeNode(n);
            } else {
                flush(parent, text);
                xmlAddChild(parent, n);
            }
            n = next;
        }
        flush(parent, text);
        return ok;
    }

    // Appends an entity's content at the end of `parent`: its text to `text`, copies of its other nodes.
    bool bring(xmlEntityPtr ent, xmlNodePtr ref, xmlNodePtr parent, std::string& text, std::vector<xmlNodePtr>& copies,
               int depth) {
        if (!spend(ent, ref, depth)) return false;
        for (xmlNodePtr c = ent->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE) {
                if (c->content) text += reinterpret_cast<const char*>(c->content);
            } else if (c->type == XML_ENTITY_REF_NODE) {
                xmlEntityPtr inner = internalEntity(c);
                if (inner && !bring(inner, ref, parent, text, copies, depth + 1)) return false;
            } else {
                flush(parent, text);
                xmlNodePtr copy = xmlDocCopyNode(c, doc_, 1);
                if (!copy) continue;
                xmlAddChild(parent, copy);
                if (copy->type == XML_ELEMENT_NODE) copies.push_back(copy);
            }
        }
        return true;
    }

    void flush(xmlNodePtr parent, std::string& text) {
        if (text.empty()) return;
        xmlNodePtr node = xmlNewDocTextLen(doc_, reinterpret_cast<const xmlChar*>(text.data()), int(text.size()));
        if (node) xmlAddChild(parent, node);
        std::string().swap(text);
    }

    // An attribute value with references: entity text counts each white-space character as a
    // space, and a value declared other than CDATA is trimmed, its spaces collapsed, as XML
    // normalises attribute values.
    bool expandAttribute(xmlNodePtr element, xmlAttrPtr attr) {
        std::string value;
        for (xmlNodePtr n = attr->children; n; n = n->next) {
            if (n->type == XML_TEXT_NODE) {
                if (n->content) value += reinterpret_cast<const char*>(n->content);
            } else if (n->type == XML_ENTITY_REF_NODE) {
                if (xmlEntityPtr ent = internalEntity(n); ent && !bringToAttribute(ent, element, value, 0)) return false;
            }
        }
        const xmlChar* prefix = attr->ns ? attr->ns->prefix : nullptr;
        xmlAttributePtr decl = doc_->intSubset ? xmlGetDtdQAttrDesc(doc_->intSubset, element->name, attr->name, prefix)
                                               : nullptr;
        if (decl && decl->atype != XML_ATTRIBUTE_CDATA) value = collapsedSpaces(value);
        xmlFreeNodeList(attr->children);
        attr->children = attr->last = nullptr;
        xmlNodePtr node = xmlNewDocTextLen(doc_, reinterpret_cast<const xmlChar*>(value.data()), int(value.size()));
        if (node) {
            node->parent = reinterpret_cast<xmlNodePtr>(attr);
            attr->children = attr->last = node;
        }
        return true;
    }

    bool bringToAttribute(xmlEntityPtr ent, xmlNodePtr at, std::string& value, int depth) {
        if (!spend(ent, at, depth)) return false;
        for (xmlNodePtr c = ent->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE && c->content) {
                for (const xmlChar* p = c->content; *p; ++p) value += isXmlSpace(char(*p)) ? ' ' : char(*p);
            } else if (c->type == XML_ENTITY_REF_NODE) {
                xmlEntityPtr inner = internalEntity(c);
                if (inner && !bringToAttribute(inner, at, value, depth + 1)) return false;
            }
        }
        return true;
    }

    static std::string collapsedSpaces(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c;
        }
        if (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    xmlDocPtr doc_;
    EntityBudget& budget_;
    int failedLine_ = 0;
};

void appendText(const xmlNode* node, std::string& out) {
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (c->content) out += reinterpret_cast<const char*>(c->content);
        } else if (c->type == XML_ELEMENT_NODE) {
            appendText(c, out);
        }
    }
}

// Preorder walk of the elements below `top` (excluding `top`).
template <class F>
void forEachElementBelow(xmlNodePtr top, F&& visit) {
    xmlNodePtr n = top->children;
    while (n) {
        if (n->type == XML_ELEMENT_NODE) {
            visit(n);
            if (n->children) {
                n = n->children;
                continue;
            }
        }
        while (n && !n->next) {
            n = n->parent;
            if (n == top) return;
        }
        if (n) n = n->next;
    }
}

std::vector<xmlNodePtr> elementsNamed(xmlNodePtr top, std::string_view name) {
    std::vector<xmlNodePtr> found;
    forEachElementBelow(top, [&](xmlNodePtr e) {
        if (nameEquals(e->name, e->ns, name)) found.push_back(e);
    });
    return found;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

std::string XmlError::describe() const {
    if (line <= 0) return message;
    std::string where = "line " + std::to_string(line);
    if (column > 0) where += ", column " + std::to_string(column);
    return where + ": " + message;
}

// --- XmlNode ---

// What a detached element keeps of itself.
struct XmlNode::Detached {
    std::string name, text;
    int line = 0, column = 0;
    std::vector<XmlAttribute> attributes;
};

XmlNode XmlNode::detached() const {
    if (!isElement()) return *this;
    XmlNode copy;
    copy.detached_ = std::make_shared<const Detached>(Detached{name(), textContent(), line(), column(), attributes()});
    return copy;
}

XmlNodeKind XmlNode::kind() const {
    if (detached_) return XmlNodeKind::Element;
    if (!node_) return XmlNodeKind::Other;
    switch (node_->type) {
        case XML_ELEMENT_NODE: return XmlNodeKind::Element;
        case XML_TEXT_NODE: return XmlNodeKind::Text;
        case XML_CDATA_SECTION_NODE: return XmlNodeKind::CData;
        case XML_COMMENT_NODE: return XmlNodeKind::Comment;
        case XML_PI_NODE: return XmlNodeKind::ProcessingInstruction;
        default: return XmlNodeKind::Other;
    }
}

std::string XmlNode::name() const {
    if (detached_) return detached_->name;
    if (!node_) return {};
    switch (node_->type) {
        case XML_ELEMENT_NODE: return qualifiedName(node_->name, node_->ns);
        case XML_TEXT_NODE: return "#text";
        case XML_CDATA_SECTION_NODE: return "#cdata-section";
        case XML_COMMENT_NODE: return "#comment";
        default: return toString(node_->name);
    }
}

std::string XmlNode::textContent() const {
    if (detached_) return detached_->text;
    if (!node_) return {};
    if (node_->type != XML_ELEMENT_NODE) return toString(node_->content);
    std::string out;
    appendText(node_, out);
    return out;
}

namespace {
// The nodes children() lists: not blank text, not entity references or declarations.
bool listed(const xmlNode* c) {
    switch (c->type) {
        case XML_TEXT_NODE: return !isBlank(c->content);
        case XML_ELEMENT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE: return true;
        default: return false;
    }
}
xmlNodePtr listedFrom(xmlNodePtr c) {
    while (c && !listed(c)) c = c->next;
    return c;
}
}  // namespace

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    if (!node_) return out;
    for (xmlNodePtr c = listedFrom(node_->children); c; c = listedFrom(c->next)) out.push_back(XmlNode(doc_, c));
    return out;
}

XmlNode XmlNode::firstChild() const {
    xmlNodePtr c = node_ ? listedFrom(node_->children) : nullptr;
    return c ? XmlNode(doc_, c) : XmlNode();
}

XmlNode XmlNode::nextSibling() const {
    // Only a listed node's siblings: the parent's list, from the node after it.
    xmlNodePtr c = node_ ? listedFrom(node_->next) : nullptr;
    return c ? XmlNode(doc_, c) : XmlNode();
}

bool XmlNode::isElementNamed(std::string_view name) const {
    if (detached_) return detached_->name == name;
    return node_ && node_->type == XML_ELEMENT_NODE && nameEquals(node_->name, node_->ns, name);
}

std::vector<XmlNode> XmlNode::elementsByName(std::string_view name) const {
    std::vector<XmlNode> out;
    if (!node_ || node_->type != XML_ELEMENT_NODE) return out;
    for (xmlNodePtr e : elementsNamed(node_, name)) out.push_back(XmlNode(doc_, e));
    return out;
}

int XmlNode::line() const {
    if (detached_) return detached_->line;
    if (!node_ || node_->type != XML_ELEMENT_NODE || !node_->_private) return 0;
    const auto i = reinterpret_cast<std::uintptr_t>(node_->_private) - 1;
    return i < doc_->elementStarts.size() ? doc_->elementStarts[i].line : 0;
}

int XmlNode::column() const {
    if (detached_) return detached_->column;
    if (!node_ || node_->type != XML_ELEMENT_NODE || !node_->_private) return 0;
    const auto i = reinterpret_cast<std::uintptr_t>(node_->_private) - 1;
    return i < doc_->elementStarts.size() ? doc_->elementStarts[i].column : 0;
}

std::size_t XmlNode::attributeCount() const {
    if (detached_) return detached_->attributes.size();
    if (!node_ || node_->type != XML_ELEMENT_NODE) return 0;
    std::size_t n = 0;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) ++n;
    return n;
}

std::optional<XmlAttribute> XmlNode::attribute(std::size_t index) const {
    if (detached_) {
        if (index >= detached_->attributes.size()) return std::nullopt;
        return detached_->attributes[index];
    }
    if (!node_ || node_->type != XML_ELEMENT_NODE) return std::nullopt;
    xmlAttrPtr a = node_->properties;
    for (; a && index > 0; a = a->next) --index;
    if (!a) return std::nullopt;
    xmlChar* value = xmlNodeListGetString(node_->doc, a->children, 1);
    XmlAttribute result{qualifiedName(a->name, a->ns), toString(value)};
    xmlFree(value);
    return result;
}

std::vector<XmlAttribute> XmlNode::attributes() const {
    std::vector<XmlAttribute> out;
    for (std::size_t i = 0, n = attributeCount(); i < n; ++i) out.push_back(*attribute(i));
    return out;
}

// --- XmlDocument ---

namespace {

// What one parse keeps beside libxml2's context: the elements' positions (the base), the first
// error (not warning) the parser reports, from any part of it, and the budget of entity text. A
// document that made the parser complain is not read, even when the parser goes on and calls it
// well-formed (it does so after giving up on a text over its length limit, keeping the part before).
// The context's _private points at the base.
struct ParseState : PositionRecorder {
    bool failed = false;
    XmlError error;
    EntityBudget budget;
    std::vector<XmlError>* warnings = nullptr;

    void fail(std::string message, int line, int column) {
        if (failed) return;
        failed = true;
        error = {std::move(message), line, column};
    }
};

ParseState& stateOf(void* userData) {
    return static_cast<ParseState&>(*static_cast<PositionRecorder*>(static_cast<xmlParserCtxtPtr>(userData)->_private));
}

// Whether a problem the parser reports leaves the document well-formed: the validity errors of
// the document's own DTD, a system identifier that is no URI (a well-formed one may hold any
// characters), and warnings.
bool leavesWellFormed(const xmlError& e) {
    if (e.level == XML_ERR_WARNING) return true;
    if (e.level != XML_ERR_ERROR) return false;
    return e.domain == XML_FROM_VALID || e.domain == XML_FROM_DTD || e.code == XML_ERR_INVALID_URI;
}

void keepFirstError(void* userData, xmlErrorPtr e) {
    if (!userData || !e) return;
    if (leavesWellFormed(*e)) {
        ParseState& state = stateOf(userData);
        if (state.warnings && !state.failed)
            state.warnings->push_back({e->message ? trimmed(e->message) : "warning", e->line, e->int2});
        return;
    }
    if (e->level < XML_ERR_ERROR) return;
    std::string message = e->message ? trimmed(e->message) : "Document is not well-formed";
    if (message.find("huge text node") != std::string::npos)
        message = "A text is longer than " + std::to_string(XML_MAX_TEXT_LENGTH) + " bytes";
    stateOf(userData).fail(std::move(message), e->line, e->int2);
}

bool onlyText(const xmlEntity* ent) {
    if (!ent->children) return false;
    for (const xmlNode* c = ent->children; c; c = c->next)
        if (c->type != XML_TEXT_NODE) return false;
    return true;
}

// A reference in content to an internal entity that holds only text joins the text around it as
// it is read, so that a text with many references stays one node instead of thousands of small
// ones. Every other reference becomes a node for the expander.
void joinEntityText(void* userData, const xmlChar* name) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    xmlEntityPtr ent = ctxt->myDoc ? xmlGetDocEntity(ctxt->myDoc, name) : nullptr;
    if (!ent || ent->etype != XML_INTERNAL_GENERAL_ENTITY || !onlyText(ent)) return xmlSAX2Reference(userData, name);
    ParseState& state = stateOf(userData);
    if (!state.budget.spend(ent)) {
        state.fail("Entity expansion limit exceeded", ctxt->input ? ctxt->input->line : 0,
                   ctxt->input ? ctxt->input->col : 0);
        xmlStopParser(ctxt);
        return;
    }
    for (xmlNodePtr c = ent->children; c; c = c->next)
        if (c->content) xmlSAX2Characters(userData, c->content, xmlStrlen(c->content));
}

}  // namespace

std::optional<XmlDocument> XmlDocument::parseFile(const std::string& path, XmlError* error,
                                                  std::vector<XmlError>* warnings) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        if (error) *error = {"cannot be opened", 0, 0};
        return std::nullopt;
    }
    // The file is mapped and parsed exactly as parse() parses a text (the same errors at the same
    // places); the mapping goes as soon as the parser has its own copy, before the tree grows.
    const std::size_t size = std::size_t(st.st_size);
    void* mapped = size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (size == 0) return parse({}, error, warnings);
    if (mapped == MAP_FAILED) {
        if (error) *error = {"cannot be read", 0, 0};
        return std::nullopt;
    }
    ::madvise(mapped, size, MADV_SEQUENTIAL);
    bool unmapped = false;
    auto doc = parseText(std::string_view(static_cast<const char*>(mapped), size), error, warnings, [&] {
        ::munmap(mapped, size);
        unmapped = true;
    });
    if (!unmapped) ::munmap(mapped, size);
    return doc;
}

namespace {
// What xmlCtxtReadMemory does, telling `copied` once the parser holds its own copy of the text.
xmlDocPtr readCopy(xmlParserCtxtPtr ctxt, std::string_view text, int options, const std::function<void()>& copied) {
    xmlCtxtReset(ctxt);
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateMem(text.data(), int(text.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer) return nullptr;
    copied();
    xmlParserInputPtr stream = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    if (!stream) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    inputPush(ctxt, stream);
    xmlCtxtUseOptions(ctxt, options);
    xmlParseDocument(ctxt);
    xmlDocPtr doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    if (!ctxt->wellFormed && doc) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return doc;
}

// Entity references can be in the tree only where the document declares entities (general or
// parameter ones, whose text may declare more), or names an external subset (whose entities are
// never loaded, and whose references are dropped).
bool mayHoldReferences(xmlDocPtr doc) {
    const xmlDtd* dtd = doc->intSubset;
    return dtd && (dtd->entities || dtd->pentities || dtd->ExternalID || dtd->SystemID || doc->extSubset);
}
}  // namespace

std::optional<XmlDocument> XmlDocument::parse(std::string_view text, XmlError* error, std::vector<XmlError>* warnings) {
    return parseText(text, error, warnings, [] {});
}

std::optional<XmlDocument> XmlDocument::parseText(std::string_view text, XmlError* error, std::vector<XmlError>* warnings,
                                                  const std::function<void()>& copied) {
    setUpParser();
    auto failed = [&](std::string message, int line, int column) -> std::optional<XmlDocument> {
        if (error) *error = {std::move(message), line, column};
        return std::nullopt;
    };
    if (text.empty()) return failed("Document is empty", 1, 1);
    if (text.size() > size_t(INT_MAX)) return failed("Document is too large", 1, 1);

    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) return failed("out of memory", 0, 0);
    ParseState state;
    state.document = ctxt;
    std::vector<XmlError> found;
    state.warnings = &found;
    // Expanded entity text may reach 8 times the document (and at least 4 MiB).
    state.budget.left = std::max<size_t>(size_t(4) << 20, text.size() * 8);
    ctxt->_private = static_cast<PositionRecorder*>(&state);
    ctxt->sax->startElementNs = PositionRecorder::startElement;
    ctxt->sax->serror = keepFirstError;  // the callbacks' userData is the context itself
    ctxt->sax->reference = joinEntityText;
    // No XML_PARSE_NOENT (which would load external entities), no XML_PARSE_DTDLOAD, no
    // XML_PARSE_HUGE: internal entities are expanded here, within the budget. XML_PARSE_DTDATTR
    // gives elements the default attributes that the internal DTD declares.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_DTDATTR;
    xmlDocPtr doc = readCopy(ctxt, text, options, copied);
    if (!doc || !ctxt->wellFormed || state.failed) {
        XmlError e = state.failed ? state.error : XmlError{"Document is not well-formed", 0, 0};
        xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return failed(std::move(e.message), e.line, e.column);
    }
    xmlFreeParserCtxt(ctxt);

    auto holder = std::make_shared<const XmlNode::Doc>(doc, std::move(state.starts), text.size());
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) return failed("Document has no root element", 1, 1);
    // A document without entities has nothing to expand: the walk over every node is skipped.
    if (mayHoldReferences(doc)) {
        EntityExpander expander(doc, state.budget);
        if (!expander.expandChildren(reinterpret_cast<xmlNodePtr>(doc)))
            return failed("Entity expansion limit exceeded", expander.failedLine(), 0);
    }
    if (warnings) warnings->insert(warnings->end(), found.begin(), found.end());
    return XmlDocument(holder);
}

XmlNode XmlDocument::root() const { return XmlNode(doc_, xmlDocGetRootElement(doc_->doc)); }

std::vector<XmlNode> XmlDocument::elementsByName(std::string_view name) const {
    std::vector<XmlNode> out;
    xmlNodePtr root = xmlDocGetRootElement(doc_->doc);
    if (!root) return out;
    if (nameEquals(root->name, root->ns, name)) out.push_back(XmlNode(doc_, root));
    for (xmlNodePtr e : elementsNamed(root, name)) out.push_back(XmlNode(doc_, e));
    return out;
}

}  // namespace zw
