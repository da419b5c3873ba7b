// The bare counterpart of loading a question list: libxml2 only. Parses the file and walks it
// the way a question-list reader must (every "record" element at any depth in document order,
// each child's name and text content, each answer's first attribute).
// Prints one line of JSON: the records seen, the milliseconds of parse and walk, and the bytes
// of question, follow-up and answer text, which is what a loaded list has to keep.
//
//   bare_xml_walk FILE
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

struct Totals {
    long records = 0;
    long textBytes = 0;
    long otherBytes = 0;
};

long contentBytes(xmlNodePtr n) {
    xmlChar* c = xmlNodeGetContent(n);
    long size = c ? long(std::strlen(reinterpret_cast<char*>(c))) : 0;
    xmlFree(c);
    return size;
}

bool named(xmlNodePtr n, const char* name) { return n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST name); }

void walkRecord(xmlNodePtr record, Totals& t) {
    ++t.records;
    for (xmlNodePtr child = record->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (named(child, "Answers")) {
            for (xmlNodePtr answer = child->children; answer; answer = answer->next) {
                if (answer->type != XML_ELEMENT_NODE) continue;
                t.textBytes += contentBytes(answer);
                if (answer->properties) {
                    xmlChar* v = xmlNodeListGetString(answer->doc, answer->properties->children, 1);
                    t.otherBytes += v ? long(std::strlen(reinterpret_cast<char*>(v))) : 0;
                    xmlFree(v);
                }
            }
        } else if (named(child, "Question") || named(child, "Followup")) {
            t.textBytes += contentBytes(child);
        } else {
            t.otherBytes += contentBytes(child);
        }
    }
}

void walk(xmlNodePtr n, Totals& t) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (named(n, "record")) walkRecord(n, t);
        walk(n->children, t);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    xmlDocPtr doc = xmlReadFile(argv[1], nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        std::fprintf(stderr, "cannot parse %s\n", argv[1]);
        return 1;
    }
    Totals t;
    walk(xmlDocGetRootElement(doc), t);
    // The tree is kept to the end of the process, as a loaded list keeps what it read.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("{\"records\": %ld, \"ms\": %.3f, \"textBytes\": %ld, \"otherBytes\": %ld}\n", t.records, ms, t.textBytes,
                t.otherBytes);
    return 0;
}
