/*
 * Pulls XML events one at a time out of a libxml2 text reader that is fed by a caller's read
 * function. The constructor wires that function and an error callback into a Reader. Each next()
 * advances the parser to the next reportable node, and the accessors then describe the node it
 * stands on. Failures from the source, the parser or the event loop end in the same failed state.
 */
#include "platform/xml/xml_stream.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <string>

namespace zw {

namespace {

xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// Borrows the parser's string without copying it; null becomes an empty view.
std::string_view view(const xmlChar* s) { return s ? std::string_view(reinterpret_cast<const char*>(s)) : ""; }

// libxml2 ends its messages with a newline, which would break a one-line report. A null or blank
// message gets the general wording instead.
std::string trimmedMessage(const char* m) {
    std::string s = m ? m : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s.empty() ? "Document is not well-formed" : s;
}

}  // namespace

struct XmlStream::Reader {
    Source source;
    xmlTextReaderPtr reader = nullptr;
    XmlError firstError;
    bool hasError = false;
    // Kept apart from parser errors so that next() can report a read failure as such.
    bool sourceFailed = false;
    int depth = 0;
    std::string text;

    static int read(void* self, char* buffer, int size) {
        auto* r = static_cast<Reader*>(self);
        const int n = r->source(buffer, size);
        if (n < 0) r->sourceFailed = true;
        return n;
    }
    // Nothing to close: the source belongs to Reader and goes with it.
    static int close(void*) { return 0; }
    static void onError(void* self, xmlErrorPtr e) {
        auto* r = static_cast<Reader*>(self);
        // Warnings are ignored and the first error is kept, since later ones are often just its
        // consequences.
        if (!e || e->level < XML_ERR_ERROR || r->hasError) return;
        r->hasError = true;
        r->firstError = {trimmedMessage(e->message), e->line, e->int2};
    }
};

XmlStream::XmlStream(Source source) : reader_(std::make_unique<Reader>()) {
    xmlInitParser();
    // This setting is process-wide in libxml2, not tied to this reader.
    xmlSetExternalEntityLoader(refuseExternal);
    reader_->source = std::move(source);
    // No entity substitution, no DTD loading, no network; the parser's size limits stay on.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // The reader keeps the raw Reader pointer as its callback context, so that object must stay at
    // one address and outlive it.
    reader_->reader = xmlReaderForIO(Reader::read, Reader::close, reader_.get(), nullptr, nullptr, options);
    if (reader_->reader) xmlTextReaderSetStructuredErrorHandler(reader_->reader, Reader::onError, reader_.get());
}

XmlStream::~XmlStream() {
    // Must run before reader_ is released, because the parser still points into it.
    if (reader_->reader) xmlFreeTextReader(reader_->reader);
}

XmlStream::Event XmlStream::next() {
    // Failure is final: further calls repeat it and leave error() unchanged.
    if (failed_) return Event::Failed;
    auto fail = [&](XmlError e) {
        failed_ = true;
        error_ = std::move(e);
        return Event::Failed;
    };
    if (!reader_->reader) return fail({"out of memory", 0, 0});
    // The parser is not advanced here, so localName() still gives the empty element's name.
    if (pendingEnd_) {
        pendingEnd_ = false;
        --reader_->depth;
        return Event::End;
    }
    while (true) {
        const int status = xmlTextReaderRead(reader_->reader);
        if (reader_->sourceFailed) return fail({"cannot be read", 0, 0});
        // Some errors, such as an undeclared namespace prefix, do not stop the parser, so a good
        // status alone is not enough.
        if (status < 0 || reader_->hasError)
            return fail(reader_->hasError ? reader_->firstError : XmlError{"Document is not well-formed", 0, 0});
        if (status == 0) return Event::Done;
        switch (xmlTextReaderNodeType(reader_->reader)) {
            case XML_READER_TYPE_ELEMENT:
                ++reader_->depth;
                // libxml2 sends no end node for <b/>, so one is owed. For <a><b/></a> the events
                // are Start, Start, End, End with depths 1, 2, 1, 0.
                pendingEnd_ = xmlTextReaderIsEmptyElement(reader_->reader) == 1;
                return Event::Start;
            case XML_READER_TYPE_END_ELEMENT: --reader_->depth; return Event::End;
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
                // White space outside the root element is not content.
                if (reader_->depth == 0) continue;
                // Copied because the parser's own string lasts only until the next read.
                reader_->text = std::string(view(xmlTextReaderConstValue(reader_->reader)));
                return Event::Text;
            case XML_READER_TYPE_DOCUMENT_TYPE:
                return fail({"a document type declaration, which this kind of document never has",
                             xmlTextReaderGetParserLineNumber(reader_->reader), 0});
            case XML_READER_TYPE_ENTITY_REFERENCE:
                return fail({"Entity '" + std::string(view(xmlTextReaderConstName(reader_->reader))) + "' not defined",
                             xmlTextReaderGetParserLineNumber(reader_->reader), 0});
            default: continue;  // comments, processing instructions
        }
    }
}

std::string_view XmlStream::localName() const { return view(xmlTextReaderConstLocalName(reader_->reader)); }

std::string_view XmlStream::namespaceUri() const { return view(xmlTextReaderConstNamespaceUri(reader_->reader)); }

std::optional<std::string> XmlStream::attribute(std::string_view localName) const {
    xmlTextReaderPtr r = reader_->reader;
    if (!r || xmlTextReaderHasAttributes(r) != 1) return std::nullopt;
    std::optional<std::string> found;
    for (int ok = xmlTextReaderMoveToFirstAttribute(r); ok == 1; ok = xmlTextReaderMoveToNextAttribute(r)) {
        // Namespace declarations are skipped: xmlns:r has the local name "r" and would otherwise
        // answer a search for "r".
        if (xmlTextReaderIsNamespaceDecl(r) != 1 && view(xmlTextReaderConstLocalName(r)) == localName) {
            found = std::string(view(xmlTextReaderConstValue(r)));
            break;
        }
    }
    // Without this step back to the element, localName() would go on to describe the attribute.
    xmlTextReaderMoveToElement(r);
    return found;
}

std::string_view XmlStream::text() const { return reader_->text; }

int XmlStream::depth() const { return reader_->depth; }

}  // namespace zw
