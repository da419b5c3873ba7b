#include "platform/xml/xml.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>

namespace zw {

namespace {

struct TextPosition {
    int line = 0;
    int column = 0;
};

}  // namespace

struct XmlNode::Doc {
    Doc(xmlDocPtr d, std::vector<TextPosition> starts) : doc(d), elementStarts(std::move(starts)) {}
    ~Doc() { xmlFreeDoc(doc); }
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
    xmlDocPtr doc;
    // Start-tag positions of the document's elements; an element's _private holds its index + 1.
    std::vector<TextPosition> elementStarts;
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

bool isBlank(const xmlChar* s) {
    if (!s) return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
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

// Copies internal entities into the tree in place of their references, so that every later
// walk sees plain text and elements. References to external or undeclared entities are dropped:
// their content is never loaded. `budget` caps the copied text, a second guard beside the
// parser's own expansion limits.
class EntityExpander {
public:
    explicit EntityExpander(size_t budget) : budget_(budget) {}
    // The line of the reference that went over the budget.
    int failedLine() const { return failedLine_; }

    bool expandChildren(xmlNodePtr parent) {
        for (xmlNodePtr n = parent->children; n;) {
            if (n->type != XML_ENTITY_REF_NODE) {
                if (n->type == XML_ELEMENT_NODE && !expandElement(n)) return false;
                n = n->next;
                continue;
            }
            xmlNodePtr before = n->prev;
            if (!replace(n)) return false;
            // Walk on from the first node put in its place, so nested references expand too.
            n = before ? before->next : parent->children;
        }
        mergeAdjacentText(parent);
        return true;
    }

private:
    bool expandElement(xmlNodePtr element) {
        for (xmlAttrPtr a = element->properties; a; a = a->next)
            if (!expandChildren(reinterpret_cast<xmlNodePtr>(a))) return false;
        return expandChildren(element);
    }

    bool replace(xmlNodePtr ref) {
        xmlEntityPtr ent = xmlGetDocEntity(ref->doc, ref->name);
        if (ent && ent->etype == XML_INTERNAL_GENERAL_ENTITY && ent->children) {
            size_t cost = size_t(std::max(ent->length, 0)) + 1;
            if (cost > budget_) {
                for (xmlNodePtr n = ref; n && !failedLine_; n = n->parent) failedLine_ = int(xmlGetLineNo(n));
                if (failedLine_ < 0) failedLine_ = 0;
                return false;
            }
            budget_ -= cost;
            xmlNodePtr copy = xmlDocCopyNodeList(ref->doc, ent->children);
            while (copy) {
                xmlNodePtr next = copy->next;
                copy->next = nullptr;
                if (next) next->prev = nullptr;
                xmlAddPrevSibling(ref, copy);  // may merge text into a neighbour and free `copy`
                copy = next;
            }
        }
        xmlUnlinkNode(ref);
        xmlFreeNode(ref);
        return true;
    }

    static void mergeAdjacentText(xmlNodePtr parent) {
        for (xmlNodePtr n = parent->children; n && n->next;) {
            if (n->type == XML_TEXT_NODE && n->next->type == XML_TEXT_NODE && n->name == n->next->name)
                xmlTextMerge(n, n->next);
            else
                n = n->next;
        }
    }

    size_t budget_;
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

XmlNodeKind XmlNode::kind() const {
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
    if (!node_) return {};
    if (node_->type != XML_ELEMENT_NODE) return toString(node_->content);
    std::string out;
    appendText(node_, out);
    return out;
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    if (!node_) return out;
    for (xmlNodePtr c = node_->children; c; c = c->next) {
        switch (c->type) {
            case XML_TEXT_NODE:
                if (isBlank(c->content)) continue;
                break;
            case XML_ELEMENT_NODE:
            case XML_CDATA_SECTION_NODE:
            case XML_COMMENT_NODE:
            case XML_PI_NODE: break;
            default: continue;
        }
        out.push_back(XmlNode(doc_, c));
    }
    return out;
}

std::vector<XmlNode> XmlNode::elementsByName(std::string_view name) const {
    std::vector<XmlNode> out;
    if (!node_ || node_->type != XML_ELEMENT_NODE) return out;
    for (xmlNodePtr e : elementsNamed(node_, name)) out.push_back(XmlNode(doc_, e));
    return out;
}

int XmlNode::line() const {
    if (!node_ || node_->type != XML_ELEMENT_NODE || !node_->_private) return 0;
    const auto i = reinterpret_cast<std::uintptr_t>(node_->_private) - 1;
    return i < doc_->elementStarts.size() ? doc_->elementStarts[i].line : 0;
}

int XmlNode::column() const {
    if (!node_ || node_->type != XML_ELEMENT_NODE || !node_->_private) return 0;
    const auto i = reinterpret_cast<std::uintptr_t>(node_->_private) - 1;
    return i < doc_->elementStarts.size() ? doc_->elementStarts[i].column : 0;
}

std::size_t XmlNode::attributeCount() const {
    if (!node_ || node_->type != XML_ELEMENT_NODE) return 0;
    std::size_t n = 0;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) ++n;
    return n;
}

std::optional<XmlAttribute> XmlNode::attribute(std::size_t index) const {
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

std::optional<XmlDocument> XmlDocument::parse(std::string_view text, XmlError* error) {
    setUpParser();
    auto failed = [&](std::string message, int line, int column) -> std::optional<XmlDocument> {
        if (error) *error = {std::move(message), line, column};
        return std::nullopt;
    };
    if (text.empty()) return failed("Document is empty", 1, 1);
    if (text.size() > size_t(INT_MAX)) return failed("Document is too large", 1, 1);

    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) return failed("out of memory", 0, 0);
    PositionRecorder positions;
    positions.document = ctxt;
    ctxt->_private = &positions;
    ctxt->sax->startElementNs = PositionRecorder::startElement;
    // No XML_PARSE_NOENT (which would load external entities), no XML_PARSE_DTDLOAD, no
    // XML_PARSE_HUGE: internal entities are expanded below, within a budget.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, text.data(), int(text.size()), nullptr, nullptr, options);
    if (!doc || !ctxt->wellFormed) {
        xmlErrorPtr e = xmlCtxtGetLastError(ctxt);
        std::string message = e && e->message ? trimmed(e->message) : "Document is not well-formed";
        int line = e ? e->line : 0;
        int column = e ? e->int2 : 0;
        xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return failed(std::move(message), line, column);
    }
    xmlFreeParserCtxt(ctxt);

    auto holder = std::make_shared<const XmlNode::Doc>(doc, std::move(positions.starts));
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) return failed("Document has no root element", 1, 1);
    // Expanded entity text may reach 8 times the document (and at least 4 MiB).
    EntityExpander expander(std::max<size_t>(size_t(4) << 20, text.size() * 8));
    if (!expander.expandChildren(reinterpret_cast<xmlNodePtr>(doc)))
        return failed("Entity expansion limit exceeded", expander.failedLine(), 0);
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
