// Parsing and walking question lists: a 10,000-record list with our reader against bare libxml2
// on the same text, doing the same work (every record in order, each child's name and text
// content, each answer's first attribute); the shipped lists; and lists of huge question texts
// made of runs joined by an entity reference, with the process's peak memory (run one case per
// process to read it: --benchmark_filter=HugeText/100/1000/).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/xml/xml.h"

namespace {

// Sums the byte sizes of everything read. The sum gives the caller one value to hand to
// DoNotOptimize, so the reads can't be dropped as unused.
size_t walk(const zw::XmlDocument& doc) {
    size_t total = 0;
    for (const zw::XmlNode& record : doc.elementsByName("record")) {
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
    return total;
}

const std::string& questionList() {
    // Built once, on the first call, and then shared by reference. Both readers call this before
    // their timed loops, so they get identical text and its construction is never timed.
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
        for (int i = 0; i < 10000; ++i) {
            // The escaped ampersand and the multi-byte UTF-8 character make each question more
            // than a plain ASCII run. Bonus cycles through 100 to 500: record 7 gets 100 + 7 % 5 *
            // 100 = 300.
            t += "  <record>\n    <Question>Question number " + std::to_string(i) +
                 " &amp; what is \xe5\x9c\x93?</Question>\n    <Followup>Because.</Followup>\n"
                 "    <Bonus>" +
                 std::to_string(100 + i % 5 * 100) +
                 "</Bonus>\n    <Time>15</Time>\n"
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
        // The document lives for one iteration, so its destruction is timed along with the parse
        // and the walk.
        auto doc = zw::XmlDocument::parse(text);
        benchmark::DoNotOptimize(walk(*doc));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_OurReader)->Unit(benchmark::kMillisecond);

// Every list in assets/questions, each parsed and walked once per iteration.
void BM_ShippedLists(benchmark::State& state) {
    zw::Engine context;  // where the asset folder is kept
    std::vector<std::string> texts;
    size_t bytes = 0;
    // The files are read into memory before the timed loop, which leaves disk access out of the
    // measurement.
    for (const auto& e : std::filesystem::directory_iterator(zw::assetDir() + "/questions")) {
        if (e.path().extension() != ".xml") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        texts.push_back(ss.str());
        bytes += texts.back().size();
    }
    for (auto _ : state)
        for (const std::string& t : texts) {
            auto doc = zw::XmlDocument::parse(t);
            if (!doc) state.SkipWithError("a shipped list did not parse");
            else benchmark::DoNotOptimize(walk(*doc));
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["lists"] = double(texts.size());
}
BENCHMARK(BM_ShippedLists)->Unit(benchmark::kMillisecond);

// A list of `megabytes` MB whose questions are texts of 8 MB each (under the parser's 10 MB limit
// for one text), made of runs of `run` characters joined by the entity reference &e;.
std::string hugeTextList(int megabytes, int run) {
    const size_t total = size_t(megabytes) << 20, perText = size_t(8) << 20;
    std::string t = "<!DOCTYPE quiz [<!ENTITY e \"e\">]><quiz>";
    // The entity is declared in the DOCTYPE above and expands to one character. A run of 1000
    // therefore takes 1003 bytes in the file and yields 1001 characters of text.
    const std::string piece = std::string(size_t(run), 'x') + "&e;";
    while (t.size() < total) {
        t += "<record><Question>";
        // Both limits are tested before a piece is added, so a text can pass 8 MB by less than one
        // piece: with runs of 1000 it stops after 8364 pieces, at 8,389,092 bytes. The second test
        // cuts the last text short, so 25 MB gives three full texts and one of about 1 MB.
        for (size_t start = t.size(); t.size() - start < perText && t.size() < total;) t += piece;
        t += "</Question><Time>10</Time></record>";
    }
    return t + "</quiz>";
}

// Arguments: megabytes, characters between two references.
void BM_HugeText(benchmark::State& state) {
    const std::string text = hugeTextList(int(state.range(0)), int(state.range(1)));
    size_t read = 0;
    for (auto _ : state) {
        auto doc = zw::XmlDocument::parse(text);
        // A failed parse counts as 0, so it shows up as a read_MB of 0 rather than as an error.
        read = doc ? walk(*doc) : 0;
        benchmark::DoNotOptimize(read);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024. It is a high-water mark for
    // the whole process that never falls, so it includes the source text and any case run earlier.
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    // Smaller than the source size because references shrink when expanded: with runs of 10, each
    // 13 bytes of source give 11 of text, about 85 percent.
    state.counters["read_MB"] = double(read) / double(1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
// The product gives 8 cases, each parsed once.
BENCHMARK(BM_HugeText)->ArgsProduct({{25, 50, 100, 200}, {1000, 10}})->Iterations(1)->Unit(benchmark::kMillisecond);

// Null and empty text both count as blank. The loop has to stop at the terminator itself, because
// strchr would also find a NUL in the set.
bool isBlank(const xmlChar* s) {
    for (; s && *s; ++s)
        if (!std::strchr(" \t\r\n", *s)) return false;
    return true;
}

size_t contentSize(xmlNodePtr n) {
    // xmlNodeGetContent returns a newly allocated string that the caller must release with
    // xmlFree.
    xmlChar* c = xmlNodeGetContent(n);
    size_t size = c ? std::strlen(reinterpret_cast<char*>(c)) : 0;
    xmlFree(c);
    return size;
}

// The loop follows siblings and the recursion goes down to children, which visits elements in
// document order. A null n, as from an element without children, ends it at once.
void collectRecords(xmlNodePtr n, size_t& total) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(n->name, BAD_CAST "record")) {
            for (xmlNodePtr child = n->children; child; child = child->next) {
                // Without this skip, the line breaks and indentation between elements would be
                // counted as content.
                if (child->type == XML_TEXT_NODE && isBlank(child->content)) continue;
                if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST "Answers")) {
                    for (xmlNodePtr answer = child->children; answer; answer = answer->next) {
                        if (answer->type == XML_TEXT_NODE && isBlank(answer->content)) continue;
                        total += contentSize(answer);
                        if (answer->type == XML_ELEMENT_NODE && answer->properties) {
                            // properties is the head of the attribute list, so this reads the
                            // first attribute whatever its name. Its value is stored as child
                            // nodes, which this call joins into a new string, with 1 asking for
                            // entities to be substituted.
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
        // Runs for records too, so a record nested inside another is also counted in its own
        // right.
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
        // libxml2 leaves the tree to the caller, so each iteration frees its own, and that cost is
        // part of the time.
        xmlFreeDoc(doc);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_BareLibxml2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
