/*
 * Checks the XML reader from its public side: text goes in through XmlDocument::parse or
 * parseFile, and node handles, or an XmlError, come out. Tests that expect success mostly go
 * through parseOk, then query the tree by element name and compare names, text, attributes and
 * positions. Tests that expect refusal pass an XmlError and check its message or place. Several
 * tests share the kQuestionList document, so their expected counts and order depend on its exact
 * content. The tests share no mutable state, and those that need files work in a temporary
 * directory of their own.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/xml/xml.h"

namespace fs = std::filesystem;
using zw::XmlDocument;
using zw::XmlNode;
using zw::XmlNodeKind;

namespace {

XmlDocument parseOk(const std::string& text) {
    zw::XmlError error;
    auto doc = XmlDocument::parse(text, &error);
    if (!doc) ADD_FAILURE() << "parse failed: " << error.describe();
    return doc ? *doc : *XmlDocument::parse("<empty/>");
}

// Every piece of text a reader could get out of a node: its own text and, below it, every
// child's text and every attribute value.
std::string everythingReadable(const XmlNode& node) {
    // An element's textContent already covers its descendants, so nested text appears once per
    // level. For <r a="1"><b>x</b></r> the result is "x|a=1|b:x|#text:x". The repetition does no
    // harm, because callers only search the string or compare two of them.
    std::string out = node.textContent();
    for (const auto& a : node.attributes()) out += "|" + a.name + "=" + a.value;
    for (const XmlNode& child : node.children()) out += "|" + child.name() + ":" + everythingReadable(child);
    return out;
}

// One record sits directly under the root, one lies two levels deeper, and one gets its only
// answer from an entity. The two character references, hexadecimal 5713 and decimal 22291, name
// the same character. Adding or removing a record, an answer or a comment here changes the counts
// and indexes expected in several tests.
const char* kQuestionList = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE quiz [
  <!ENTITY brand "Z&amp;W">
  <!ENTITY yes "<Answer correct='True'>Yes, &brand;</Answer>">
]>
<quiz>
  <record>
    <Question>  Which is   &lt;round&gt;? &#x5713;&#22291; </Question>
    <Answers>
      <Answer correct="True" extra="x">Ball</Answer>
      <!-- not an answer -->
      <Answer correct=" false ">Box <![CDATA[<b>&amp;</b>]]> too</Answer>
      <?hint look closely?>
      loose text
    </Answers>
  </record>
  <group><deeper><record><Question>&brand; quiz, &brand;</Question></record></deeper></group>
  <record><Answers>&yes;</Answers></record>
</quiz>
)";

}  // namespace

TEST(XmlReader, ReadsRecordsInDocumentOrderAtAnyDepth) {
    XmlDocument doc = parseOk(kQuestionList);
    EXPECT_EQ(doc.root().name(), "quiz");
    std::vector<XmlNode> records = doc.elementsByName("record");
    // Fatal on purpose: the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(records.size(), 3u);
    // The nested record comes second, between its shallower neighbours, so the order is that of
    // the document and not level by level. The entity brand is itself written with &amp;, which
    // has to be resolved as well to give "Z&W".
    EXPECT_EQ(records[1].elementsByName("Question").at(0).textContent(), "Z&W quiz, Z&W");
    EXPECT_TRUE(doc.elementsByName("Record").empty());  // names are case-sensitive
    EXPECT_EQ(doc.elementsByName("quiz").size(), 1u);   // the root counts at document level
}

TEST(XmlReader, TextContentJoinsTextAndCDataWithEntitiesResolvedAndWhiteSpaceKept) {
    XmlDocument doc = parseOk(kQuestionList);
    XmlNode record = doc.elementsByName("record").at(0);
    // Leading and trailing blanks belong to the text, so any trimming is left to whoever reads the
    // question.
    EXPECT_EQ(record.elementsByName("Question").at(0).textContent(), "  Which is   <round>? \u5713\u5713 ");
    XmlNode second = record.elementsByName("Answer").at(1);
    // Inside CDATA the characters &amp; are plain text and stay five characters long, while the
    // text on both sides is joined on without a separator.
    EXPECT_EQ(second.textContent(), "Box <b>&amp;</b> too");
}

TEST(XmlReader, ChildNodesKeepTheirKindsAndBlankTextTakesNoPlace) {
    XmlDocument doc = parseOk(kQuestionList);
    XmlNode answers = doc.elementsByName("Answers").at(0);
    std::vector<XmlNode> kids = answers.children();
    struct Expect {
        XmlNodeKind kind;
        std::string name;
    };
    // The line breaks and indentation between the tags would be further text nodes if blank text
    // counted. Leaving them out makes the positions depend on real content only.
    std::vector<Expect> expected = {{XmlNodeKind::Element, "Answer"},
                                    {XmlNodeKind::Comment, "#comment"},
                                    {XmlNodeKind::Element, "Answer"},
                                    {XmlNodeKind::ProcessingInstruction, "hint"},
                                    {XmlNodeKind::Text, "#text"}};
    ASSERT_EQ(kids.size(), expected.size());
    for (size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(kids[i].kind(), expected[i].kind) << i;
        EXPECT_EQ(kids[i].name(), expected[i].name) << i;
    }
    EXPECT_EQ(kids[1].textContent(), " not an answer ");
    EXPECT_EQ(kids[3].textContent(), "look closely");
    // Only text that is blank throughout is dropped. Text with any content keeps all the white
    // space around it, here up to the closing tag.
    EXPECT_EQ(kids[4].textContent(), "\n      loose text\n    ");

    std::vector<XmlNode> cdataKids = kids[2].children();
    // "Box ", the CDATA section and " too" stay three separate children, although textContent
    // reads them as one string.
    ASSERT_EQ(cdataKids.size(), 3u);
    EXPECT_EQ(cdataKids[1].kind(), XmlNodeKind::CData);
}

TEST(XmlReader, AttributesByPosition) {
    XmlDocument doc = parseOk(kQuestionList);
    std::vector<XmlNode> answers = doc.elementsByName("Answer");
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_EQ(answers[0].attributeCount(), 2u);
    EXPECT_EQ(answers[0].attribute(0)->name, "correct");
    EXPECT_EQ(answers[0].attribute(0)->value, "True");
    EXPECT_EQ(answers[0].attribute(1)->name, "extra");
    // A position past the last attribute gives an empty optional, so callers can probe for an
    // attribute without checking the count first.
    EXPECT_FALSE(answers[0].attribute(2).has_value());
    EXPECT_EQ(answers[1].attribute(0)->value, " false ");
    // An answer that came out of an internal entity is a real element with its attribute.
    EXPECT_EQ(answers[2].attribute(0)->value, "True");
    EXPECT_EQ(answers[2].textContent(), "Yes, Z&W");
    // The entity reference leaves no node of its own: the single child is the Answer element it
    // expanded to.
    EXPECT_EQ(doc.elementsByName("Answers").at(1).children().size(), 1u);
}

TEST(XmlReader, EntityTextMergesWithItsNeighbours) {
    XmlDocument doc = parseOk(R"(<!DOCTYPE r [<!ENTITY e "middle">]><r a="x&e;y">left &e; right</r>)");
    std::vector<XmlNode> kids = doc.root().children();
    // A reference in the middle of a text must not split it. Code that reads only the first child
    // would otherwise get "left " and lose the rest.
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0].textContent(), "left middle right");
    EXPECT_EQ(doc.root().attribute(0)->value, "xmiddley");
}

TEST(XmlReader, NodeHandlesKeepTheDocumentAlive) {
    XmlNode question;
    {
        XmlDocument doc = parseOk("<r><Question>kept</Question></r>");
        // The handle is assigned to a variable outside the block, while the document object is
        // destroyed at the closing brace. Reading the text afterwards works only if the node
        // shares ownership of the tree.
        question = doc.elementsByName("Question").at(0);
    }
    EXPECT_EQ(question.textContent(), "kept");
    // A default-constructed node tests false and answers queries with empty results, so a missing
    // node can be queried without a check first.
    XmlNode none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none.children().empty());
    EXPECT_EQ(none.textContent(), "");
}

TEST(XmlReader, BadTextFailsWithTheParsersDescriptionAndPosition) {
    struct Case {
        std::string text;
        int line;  // 0: any
    };
    const std::vector<Case> cases = {
        {"", 1},
        {"   \n  ", 0},
        {"plain words", 1},
        {"<a><b></a>", 1},
        {"<quiz>\n  <record>\n    <Question>x</Question>\n  </recrod>\n</quiz>", 4},
        {"<a></a><b></b>", 1},
        {"<a>&undefined;</a>", 1},
        {"<a attr=noquotes/>", 1},
        {"<a>\n<b>", 0},
    };
    for (const Case& c : cases) {
        // A new error object for each case keeps a message or position from an earlier failure
        // from satisfying the checks.
        zw::XmlError error;
        EXPECT_FALSE(XmlDocument::parse(c.text, &error).has_value()) << c.text;
        EXPECT_FALSE(error.message.empty()) << c.text;
        if (c.line) {
            EXPECT_EQ(error.line, c.line) << c.text << ": " << error.describe();
        }
        // Even the empty document reports a column of at least 1, so a place can be shown for each
        // of these failures.
        EXPECT_GT(error.column, 0) << c.text << ": " << error.describe();
        EXPECT_NE(error.describe().find("line "), std::string::npos);
    }
    zw::XmlError mismatch;
    XmlDocument::parse("<quiz>\n  <record>\n  </recrod>\n</quiz>", &mismatch);
    // The misspelt closing tag does not contain "record", so finding that word proves that the
    // message names the element that was opened.
    EXPECT_NE(mismatch.message.find("record"), std::string::npos) << mismatch.describe();
}

TEST(XmlReader, EntityExpansionBombsAreRejected) {
    std::string laughs = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    std::string prev = "lol";
    // Each entity refers ten times to the one before it, so lol9 stands for 10^9 copies of "lol",
    // or 3,000,000,000 bytes, from a document of well under 2 KB.
    for (int i = 1; i <= 9; ++i) {
        std::string name = "lol" + std::to_string(i);
        laughs += "<!ENTITY " + name + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&" + prev + ";";
        laughs += "\">";
        prev = name;
    }
    laughs += "]><lolz>&lol9;</lolz>";

    // Flat, without nesting: one 64 KiB entity referenced 4000 times (256 MiB of text).
    std::string wide = "<!DOCTYPE r [<!ENTITY big \"" + std::string(64 * 1024, 'A') + "\">]><r>";
    for (int k = 0; k < 4000; ++k) wide += "&big;";
    wide += "</r>";

    // The same in an attribute value.
    std::string inAttribute = "<!DOCTYPE r [<!ENTITY big \"" + std::string(64 * 1024, 'A') + "\">]><r a=\"";
    for (int k = 0; k < 4000; ++k) inAttribute += "&big;";
    inAttribute += "\"/>";

    // Spread over many elements, each text far below the text limit: only the budget stops it.
    std::string spread = "<!DOCTYPE r [<!ENTITY big \"" + std::string(64 * 1024, 'A') + "\">]><r>";
    for (int k = 0; k < 4000; ++k) spread += "<a>&big;</a>";
    spread += "</r>";

    // These four only have to fail with some message, since different limits may stop them. The
    // exact wording is checked below for the one case that only the expansion budget can catch.
    for (const std::string* text : {&laughs, &wide, &inAttribute, &spread}) {
        zw::XmlError error;
        EXPECT_FALSE(XmlDocument::parse(*text, &error).has_value()) << text->substr(0, 40);
        EXPECT_FALSE(error.message.empty());
    }
    zw::XmlError spent;
    XmlDocument::parse(spread, &spent);
    EXPECT_EQ(spent.message, "Entity expansion limit exceeded");
    // Moderate use of entities is fine.
    std::string modest = "<!DOCTYPE r [<!ENTITY q \"quiz &amp; fun\"><!ENTITY w \"&q; &q;\">]><r>";
    // Each &w; gives 21 characters, twice "quiz & fun" with a blank between, so 2000 of them bring
    // about 42,000 characters. That shows it is the expanded volume that counts and not the number
    // of references.
    for (int k = 0; k < 2000; ++k) modest += "<a>&w;</a>";
    modest += "</r>";
    XmlDocument doc = parseOk(modest);
    EXPECT_EQ(doc.elementsByName("a").at(1999).textContent(), "quiz & fun quiz & fun");
}

// Entities may bring eight times the document's own size, and never less than 4 MiB: a small
// document may expand a hundredfold.
TEST(XmlReader, EntitiesMayBringUpToFourMebibytesIntoASmallDocument) {
    // Builds a document that declares one entity of the given size and refers to it once in each
    // of its <a> elements. The text brought in is therefore entity times references, spread so
    // thinly that no single text gets near the text limit.
    auto document = [](size_t entity, int references) {
        std::string text = "<!DOCTYPE r [<!ENTITY e \"" + std::string(entity, 'A') + "\">]><r>";
        for (int k = 0; k < references; ++k) text += "<a>&e;</a>";
        return text + "</r>";
    };
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    // For the two larger documents eight times their own size is only about half a mebibyte, so
    // the 4 MiB floor decides. 60 references bring 3,932,160 bytes and pass; 64 bring exactly
    // 4,194,304, which is already refused.
    const Case cases[] = {
        {"4 KB bringing 400 KB", document(4000, 100), true},
        {"66 KB bringing 3.75 MiB", document(64 * 1024, 60), true},
        {"66 KB bringing 4 MiB and more", document(64 * 1024, 64), false},
    };
    for (const Case& k : cases) {
        zw::XmlError error;
        EXPECT_EQ(XmlDocument::parse(k.text, &error).has_value(), k.read) << k.name << ": " << error.describe();
        if (!k.read) {
            EXPECT_EQ(error.message, "Entity expansion limit exceeded") << k.name;
        }
    }
}

// Entities within entities, down to an element: 40 levels are read, 41 refused. Each entity is
// referenced once before the next one names it, as the parser's own loop check lets pass.
TEST(XmlReader, EntitiesNestFortyDeep) {
    // chain(3) declares e1 as the element, e2 as "&e1;" and e3 as "&e2;", then writes three <a>
    // elements that refer to e1, e2 and e3 in that order. The last reference has to pass through
    // as many levels as there are entities.
    auto chain = [](int entities) {
        std::string text = "<!DOCTYPE r [<!ENTITY e1 \"<b>end</b>\">";
        for (int k = 2; k <= entities; ++k)
            text += "<!ENTITY e" + std::to_string(k) + " \"&e" + std::to_string(k - 1) + ";\">";
        text += "]><r>";
        for (int k = 1; k <= entities; ++k) text += "<a>&e" + std::to_string(k) + ";</a>";
        return text + "</r>";
    };
    XmlDocument deep = parseOk(chain(40));
    // Index 39 is the reference to e40, the deepest one, so its text shows that the innermost
    // element was reached and nothing was cut off on the way.
    EXPECT_EQ(deep.elementsByName("a").at(39).textContent(), "end");
    zw::XmlError error;
    EXPECT_FALSE(XmlDocument::parse(chain(41), &error).has_value());
    // Nesting too deep gives the same message as too much volume, although this document expands
    // to very little text. Code that looks at the message cannot tell the two apart.
    EXPECT_EQ(error.message, "Entity expansion limit exceeded");
}

TEST(XmlReader, ExternalEntitiesAndDtdsAreNeverRead) {
    std::string pattern = (fs::temp_directory_path() / "zw-xml-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and not a constant.
    fs::path dir = mkdtemp(pattern.data());
    const std::string secret = "S3CRET-7f1d2c";
    const fs::path file = dir / "secret.xml";
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // content is on disk before any document refers to it.
    std::ofstream(file) << "<x a=\"" << secret << "\">" << secret << "</x>";
    const fs::path dtd = dir / "evil.dtd";
    std::ofstream(dtd) << "<!ENTITY leak \"" << secret << "\">";
    const std::string url = "file://" + file.string();
    const std::string dtdUrl = "file://" + dtd.string();

    const std::vector<std::string> documents = {
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + url + "\">]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + file.string() + "\">]><r>before &e; after</r>",
        "<!DOCTYPE r SYSTEM \"" + dtdUrl + "\"><r>&leak;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + dtdUrl + "\"> %p;]><r>&leak;</r>",
        "<!DOCTYPE r PUBLIC \"-//X//Y\" \"" + dtdUrl + "\"><r>&leak;</r>",
        "<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + url + "\"/></r>",
    };
    // The documents try a URL, a plain path, an external subset, a parameter entity, a public
    // identifier and an XInclude. Each may be read or refused; what matters is that the file's
    // content shows up neither in the tree nor in the error message.
    for (const std::string& text : documents) {
        zw::XmlError error;
        auto doc = XmlDocument::parse(text, &error);
        if (doc) {
            EXPECT_EQ(everythingReadable(doc->root()).find(secret), std::string::npos) << text;
        } else {
            EXPECT_EQ(error.message.find(secret), std::string::npos) << text;
        }
    }
    // The reference itself is dropped: the text around it stays.
    auto around = XmlDocument::parse(documents[1]);
    ASSERT_TRUE(around.has_value());
    // The two blanks are the ones written on either side of the reference, which itself leaves
    // nothing behind.
    EXPECT_EQ(around->root().textContent(), "before  after");
    fs::remove_all(dir);
}

TEST(XmlReader, AnyParserErrorFailsTheReadWithTheFirstErrorAndItsPlace) {
    // Over 10 MB of text after a reference: the parser gives up on the text but still calls the
    // document well-formed; the read fails all the same, with the parser's limit named.
    const std::string tail(11 << 20, 'x');
    // 11 << 20 is 11,534,336, which is above the limit of 10,000,000 bytes. The loop puts a
    // character reference, a predefined entity and a declared entity in front of the same tail.
    const std::string dtd = "<!DOCTYPE r [<!ENTITY e \"e\">]>";
    for (const std::string& prefix : {std::string("<r>&#65;"), std::string("<r>&amp;"), dtd + "<r>&e;"}) {
        zw::XmlError error;
        EXPECT_FALSE(XmlDocument::parse(prefix + tail + "</r>", &error).has_value()) << prefix;
        EXPECT_EQ(error.message, "A text is longer than 10000000 bytes") << prefix;
        EXPECT_EQ(error.line, 1);
        // The whole document is one line, so a column beyond ten million shows that the error is
        // placed where the text broke the limit and not where the element began.
        EXPECT_GT(error.column, 10000000);
    }
    struct Case {
        const char* text;
        const char* first;  // the start of the first error's message
        int line, column;
    };
    // The expected columns lie just behind the markup that caused the error. In "  <a><b></a>" the
    // closing tag fills columns 9 to 12, which gives 13; in the second case the name q:record ends
    // at column 15, which gives 16.
    const Case cases[] = {
        // The parser reports a second error when the document ends; the first one is kept.
        {"<quiz>\n  <a><b></a>\n</quiz>", "Opening and ending tag mismatch: b line 2 and a", 2, 13},
        // Well-formed as XML 1.0, but the parser reports the unbound prefix.
        {"<quiz><q:record/></quiz>", "Namespace prefix q on record is not defined", 1, 16},
    };
    for (const Case& k : cases) {
        zw::XmlError error;
        EXPECT_FALSE(XmlDocument::parse(k.text, &error).has_value()) << k.text;
        // rfind with position 0 can only match at the very start, so this is a prefix test that
        // tolerates whatever the parser adds after the expected words.
        EXPECT_EQ(error.message.rfind(k.first, 0), 0u) << error.describe();
        EXPECT_EQ(error.line, k.line) << error.describe();
        EXPECT_EQ(error.column, k.column) << error.describe();
    }
}

// What a document's own DTD gets wrong without touching well-formedness is a warning with its
// place, and the document is read; a well-formedness error after such a warning still fails.
TEST(XmlReader, ValidityErrorsOfTheDocumentsOwnDtdAreWarningsWithTheirPlace) {
    struct Case {
        const char* dtd;  // the internal subset, on the document's second line
        const char* body;
        const char* warning;  // the start of the warning's message
        int line;
    };
    const Case cases[] = {
        {"<!ATTLIST a foo NMTOKEN \"two words\">", "<a/>", "Attribute a of foo: invalid default value", 2},
        {"<!ATTLIST a x ID #IMPLIED y ID #IMPLIED>", "<a/>", "Element a has too may ID attributes defined", 2},
        {"<!ELEMENT a ANY>\n<!ELEMENT a EMPTY>", "<a/>", "Redefinition of element a", 3},
        {"<!ATTLIST b id ID #IMPLIED>", "<a><b id=\"k\"/>\n<b id=\"k\"/></a>", "ID k already defined", 5},
        {"<!ATTLIST a kind (x|y|x) #IMPLIED>", "<a/>", "standalone: attribute enumeration value token x duplicated", 2},
        {"<!ENTITY pic SYSTEM \"d:\\testspec\\images\\sunset.gif\" NDATA gif>", "<a/>",
         "Invalid URI: d:\\testspec\\images\\sunset.gif", 2},
    };
    for (const Case& k : cases) {
        const std::string text = std::string("<!DOCTYPE a [\n") + k.dtd + "\n]>\n" + k.body;
        zw::XmlError error;
        std::vector<zw::XmlError> warnings;
        auto doc = XmlDocument::parse(text, &error, &warnings);
        ASSERT_TRUE(doc.has_value()) << k.dtd << ": " << error.describe();
        EXPECT_EQ(doc->root().name(), "a");
        ASSERT_EQ(warnings.size(), 1u) << k.dtd;
        EXPECT_EQ(warnings[0].message.rfind(k.warning, 0), 0u) << warnings[0].describe();
        EXPECT_EQ(warnings[0].line, k.line) << warnings[0].describe();
        EXPECT_GT(warnings[0].column, 0) << warnings[0].describe();
        // Cut short, the same document fails with the parser's error and hands out no warning.
        warnings.clear();
        // Dropping two characters turns "<a/>" into "<a" and "</a>" into "</", so each document
        // ends inside a tag. The list was emptied just before, so an entry found here could only
        // come from the failed read.
        EXPECT_FALSE(XmlDocument::parse(text.substr(0, text.size() - 2), &error, &warnings).has_value()) << k.dtd;
        EXPECT_TRUE(warnings.empty()) << k.dtd;
    }
}

TEST(XmlReader, DtdDefaultAttributesAreAppliedAndAttributeValuesNormalised) {
    XmlDocument doc = parseOk(
        "<!DOCTYPE quiz [\n"
        "  <!ATTLIST Answer correct (True|False) \"False\">\n"
        "  <!ATTLIST Note kind NMTOKENS #IMPLIED text CDATA #IMPLIED>\n"
        "  <!ENTITY spaced \"  True\n\t\">\n"
        "  <!ENTITY words \" two\n words \">\n"
        "]>\n"
        "<quiz><Answer>no flag</Answer><Answer correct=\"True\">flag</Answer><Answer correct=\"&spaced;\">entity</Answer>"
        "<Note kind=\"&words;\" text=\"&words;|&#10;|a&#9;b\"/></quiz>");
    std::vector<XmlNode> answers = doc.elementsByName("Answer");
    ASSERT_EQ(answers.size(), 3u);
    // The tag carries no attribute, so the one counted here comes from the DTD default. Readers of
    // such a document cannot tell a default from a written value by looking at the node.
    ASSERT_EQ(answers[0].attributeCount(), 1u);
    EXPECT_EQ(answers[0].attribute(0)->name, "correct");
    EXPECT_EQ(answers[0].attribute(0)->value, "False");
    EXPECT_EQ(answers[1].attribute(0)->value, "True");
    // A declared enumeration: entity white space becomes spaces, then the value is trimmed.
    EXPECT_EQ(answers[2].attribute(0)->value, "True");
    XmlNode note = doc.elementsByName("Note").at(0);
    EXPECT_EQ(note.attribute(0)->value, "two words");  // NMTOKENS: collapsed
    // CDATA: entity white space becomes spaces and stays; character references stay as written.
    EXPECT_EQ(note.attribute(1)->value, " two  words |\n|a\tb");
}

TEST(XmlReader, ElementsKnowWhereTheirStartTagBegins) {
    // Columns count characters, not bytes; a start tag over several lines begins on its first.
    const std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE q [<!ENTITY e \"<in/>\">]>\n"
        "<q><a/>題目<b\n"
        "   x=\"a > b\"\n"
        "   y='2'>&e;</b>\n"
        "  <c>" +
        std::string(70000, 'z') +
        "</c><d/>\n"
        "</q>";
    XmlDocument doc = parseOk(text);
    struct Case {
        const char* name;
        int line, column;
    };
    // Before <b come <q> in columns 1 to 3, <a/> in 4 to 7 and two characters in 8 and 9, so it
    // begins at 10; counted in UTF-8 bytes it would be 14. For d, the 5 columns up to the end of
    // <c>, 70,000 letters and 4 for </c> put it at 70,010.
    for (const Case& c : std::vector<Case>{{"q", 3, 1}, {"a", 3, 4}, {"b", 3, 10}, {"c", 6, 3}, {"d", 6, 70010}}) {
        auto found = doc.elementsByName(c.name);
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(found[0].line(), c.line) << c.name;
        EXPECT_EQ(found[0].column(), c.column) << c.name;
    }
    // An element from an entity's text has no place of its own in the document.
    auto in = doc.elementsByName("in");
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0].line(), 0);
    EXPECT_EQ(doc.root().children().front().line(), 3);
}

TEST(XmlReader, AFileReadsAsItsTextDoes) {
    std::string pattern = (fs::temp_directory_path() / "zw-xml-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const std::string texts[] = {
        kQuestionList,
        // No entities declared: nothing is expanded, positions still count characters.
        "<quiz>\n  <record><Question>\xe5\x9c\x93 &amp; &#x5713;</Question></record>\n</quiz>",
        // Entities declared through a parameter entity; an external subset's references.
        "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY g 'from p'>\"> %p;]><r>&g;</r>",
        "<!DOCTYPE r SYSTEM \"none.dtd\"><r>a &missing; b</r>",
        "<quiz>\n  <a><b></a>\n</quiz>",
        "<r>&amp;" + std::string(11 << 20, 'x') + "</r>",  // the parser's limit, at the same place
        "",
    };
    for (const std::string& text : texts) {
        const fs::path file = dir / "list.xml";
        // Binary mode keeps the line ends byte for byte, without which positions could differ
        // between the two reads. The same file is truncated and reused for each text, and it is
        // closed before parseFile opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        zw::XmlError fromText, fromFile;
        auto a = XmlDocument::parse(text, &fromText);
        auto b = XmlDocument::parseFile(file.string(), &fromFile);
        // Some of these texts are meant to fail, so the test asks only that both ways agree: on
        // the full error description when they fail, on content and record positions when they
        // succeed.
        ASSERT_EQ(a.has_value(), b.has_value()) << text;
        if (!a) {
            EXPECT_EQ(fromFile.describe(), fromText.describe()) << text;
            continue;
        }
        EXPECT_EQ(everythingReadable(b->root()), everythingReadable(a->root())) << text;
        const auto ea = a->elementsByName("record"), eb = b->elementsByName("record");
        ASSERT_EQ(ea.size(), eb.size());
        for (size_t i = 0; i < ea.size(); ++i) {
            EXPECT_EQ(eb[i].line(), ea[i].line());
            EXPECT_EQ(eb[i].column(), ea[i].column());
        }
    }
    zw::XmlError missing;
    EXPECT_FALSE(XmlDocument::parseFile((dir / "absent.xml").string(), &missing).has_value());
    // A file that cannot be opened has no position, so the description is the bare message without
    // the "line " part that parse errors carry.
    EXPECT_EQ(missing.describe(), "cannot be opened");
    fs::remove_all(dir);
}

TEST(XmlReader, WalkingSiblingsMeetsTheChildrenInOrder) {
    XmlDocument doc = parseOk(kQuestionList);
    for (const XmlNode& parent : {doc.root(), doc.elementsByName("Answers").at(0), doc.elementsByName("Answer").at(1)}) {
        std::vector<XmlNode> walked;
        // The node past the last sibling tests false, which ends the walk. The comparison below
        // uses node equality, so the walk has to meet the same nodes as children(), not merely
        // nodes with equal names.
        for (XmlNode c = parent.firstChild(); c; c = c.nextSibling()) walked.push_back(c);
        EXPECT_EQ(walked, parent.children()) << parent.name();
    }
    const XmlNode answers = doc.elementsByName("Answers").at(0);
    EXPECT_TRUE(answers.firstChild().isElementNamed("Answer"));
    EXPECT_FALSE(answers.firstChild().isElementNamed("Answers"));
    // The second child is the comment, whose name() is "#comment". The call is still false because
    // it asks for the kind as well as the name.
    EXPECT_FALSE(answers.firstChild().nextSibling().isElementNamed("#comment"));
    EXPECT_FALSE(XmlNode().firstChild());
}

TEST(XmlReader, ADetachedElementKeepsItsOwnReadingsWithoutTheDocument) {
    struct Reading {
        std::string name, text, attributes;
        int line, column;
    };
    // Copies everything into plain strings and numbers, so the readings taken before the document
    // goes away can be compared with those of the detached nodes afterwards.
    auto read = [](const XmlNode& n) {
        std::string attributes;
        for (const auto& a : n.attributes()) attributes += a.name + "=" + a.value + "|";
        return Reading{n.name(), n.textContent(), attributes, n.line(), n.column()};
    };
    std::vector<Reading> before;
    std::vector<XmlNode> detached;
    {
        XmlDocument doc = parseOk(kQuestionList);
        for (const XmlNode& n : doc.elementsByName("record")) {
            before.push_back(read(n));
            detached.push_back(n.detached());
        }
        const XmlNode answer = doc.elementsByName("Answer").at(0);
        before.push_back(read(answer));
        // The Answer goes in last, behind the three records, which is why detached.back() below
        // can be checked for its attributes.
        detached.push_back(answer.detached());
    }
    ASSERT_EQ(detached.size(), before.size());
    for (size_t i = 0; i < detached.size(); ++i) {
        const Reading now = read(detached[i]);
        EXPECT_EQ(now.name, before[i].name) << i;
        EXPECT_EQ(now.text, before[i].text) << i;
        EXPECT_EQ(now.attributes, before[i].attributes) << i;
        EXPECT_EQ(now.line, before[i].line) << i;
        EXPECT_EQ(now.column, before[i].column) << i;
        EXPECT_TRUE(detached[i].isElement());
        EXPECT_TRUE(detached[i].isElementNamed(before[i].name));
        // A detached record still gives the full text of its former descendants but no longer has
        // them as children, so anything that has to walk the tree must do so before detaching.
        EXPECT_TRUE(detached[i].children().empty());
    }
    EXPECT_EQ(detached.back().attribute(0)->value, "True");
    EXPECT_FALSE(detached.back().attribute(2).has_value());
    // Detached nodes of different records must not compare equal merely because neither belongs to
    // a document any more.
    EXPECT_FALSE(detached[0] == detached[1]);
}
