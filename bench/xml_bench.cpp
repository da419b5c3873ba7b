// Parsing and walking a 10,000-record question list: our reader against bare libxml2 on the
// same text, doing the same work (every record in order, each child's name and text content,
// each answer's first attribute).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "platform/xml/xml.h"

namespace {

const std::string& questionList() {
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
        for (int i = 0; i < 10000; ++i) {
            t += "  <record>\n    <Question>Question number " + std::to_string(i) +
                 " &amp; what is \xe5\x9c\x93?</Question>\n    <Followup>Because.</Followup>\n"
                 "    <Bonus>" + std::to_string(100 + i % 5 * 100) + "</Bonus>\n    <Time>15</Time>\n"
                 "    <Answers>\n";
            for (int a = 0; a < 4; ++a)
                t += std::string("      <Answer correct=\"") + (a == 0 ? "True" : "False") + "\">Answer " +
                     std::to_string(a) + "</Answer>\n";
            t += "    </Answers>\n  </record>\n";
        }
        return t + "</quiz>\n";
    }();
    return text;
}

void BM_OurReader(benchmark::State& state) {
    const std::string& text = questionList();
    for (auto _ : state) {
        auto doc = zw::XmlDocument::parse(text);
        size_t total = 0;
        for (const zw::XmlNode& record : doc->elementsByName("record")) {
            for (const zw::XmlNode& child : record.children()) {
                if (child.name() == "Answers") {
                    for (const zw::XmlNode& answer : child.children()) {
                        total += answer.textContent().size();
                        if (auto a = answer.attribute(0)) total += a->value.size();
                    }
                } else {
                    total += child.textContent().size();
                }
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_OurReader)->Unit(benchmark::kMillisecond);

bool isBlank(const xmlChar* s) {
    for (; s && *s; ++s)
        if (!std::strchr(" \t\r\n", *s)) return false;
    return true;
}

size_t contentSize(xmlNodePtr n) {
    xmlChar* c = xmlNodeGetContent(n);
    size_t size = c ? std::strlen(reinterpret_cast<char*>(c)) : 0;
    xmlFree(c);
    return size;
}

void collectRecords(xmlNodePtr n, size_t& total) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(n->name, BAD_CAST "record")) {
            for (xmlNodePtr child = n->children; child; child = child->next) {
                if (child->type == XML_TEXT_NODE && isBlank(child->content)) continue;
                if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST "Answers")) {
                    for (xmlNodePtr answer = child->children; answer; answer = answer->next) {
                        if (answer->type == XML_TEXT_NODE && isBlank(answer->content)) continue;
                        total += contentSize(answer);
                        if (answer->type == XML_ELEMENT_NODE && answer->properties) {
                            xmlChar* v = xmlNodeListGetString(answer->doc, answer->properties->children, 1);
                            total += std::strlen(reinterpret_cast<char*>(v));
                            xmlFree(v);
                        }
                    }
                } else {
                    total += contentSize(child);
                }
            }
        }
        collectRecords(n->children, total);
    }
}

void BM_BareLibxml2(benchmark::State& state) {
    const std::string& text = questionList();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        size_t total = 0;
        collectRecords(xmlDocGetRootElement(doc), total);
        xmlFreeDoc(doc);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_BareLibxml2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
