// The XML document: tokenizer and parser on good and bad texts, entities,
// CDATA, includes, limits, the writer byte for byte and the typed getters.
#include "support/GXml.h"

#include "support/EncryptedData.h"

#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps the document together with its outcome, because the nodes a test takes from the tree
// belong to the document and end with it.
struct Parsed {
    CGXml document{0};
    int result = 0;
    char error[512] = "";
};

// Parses a private copy of the text under the source name "t".
void Parse(Parsed& parsed, const std::string& text, const char* expectedRoot = nullptr, int flags = 0)
{
    // The flags go in before the parse, since they decide how the text is read.
    parsed.document.SetFlags(flags);
    parsed.result = parsed.document.ParseText("t", text.c_str(), parsed.error, sizeof parsed.error, expectedRoot);
}

std::string WriteToStore(const CGXml& document, bool compact = false)
{
    CGTextStore store;
    CGXmlWriter writer(&store, compact);
    document.Write(writer);
    // GetText counts the terminator in its length, hence the length - 1 below; an empty store
    // gives length 1 and so an empty string. The joined text is a separate allocation that the
    // caller frees.
    size_t length = 0;
    char* text = store.GetText(&length);
    std::string out(text, length - 1);
    free(text);
    return out;
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    // Taking each byte as unsigned char keeps 0xC3 from turning negative and printing as FFFFFFC3,
    // which would not fit the four-byte buffer.
    for (unsigned char c : bytes) {
        snprintf(b, sizeof b, "%02X", c);
        out += b;
    }
    return out;
}

TEST(XmlParse, ReadsElementsAttributesAndTextIntoTheTree)
{
    Parsed p;
    Parse(p, "<VLUMEX>\n <WINDOW left=\"10\" top=\"20\"/>\n <IF1><IP>10.0.0.1</IP></IF1>\n"
             " <NAME>  Line 2 </NAME>\n <EMPTY>   </EMPTY>\n</VLUMEX>\n",
          "VLUMEX");
    ASSERT_EQ(p.result, kXmlOk) << p.error;
    EXPECT_STREQ(p.error, "");
    CGXmlNode* root = p.document.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "VLUMEX");
    EXPECT_EQ(root->GetParent(), nullptr);

    CGXmlNode* window = p.document.FindPath("WINDOW");
    ASSERT_NE(window, nullptr);
    // Attributes are kept as child nodes that answer IsAttribute, in the same list as elements.
    // That is why the plain FindChild call for "top" finds one too.
    CGXmlNode* left = window->FindChild("left", true);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->IsAttribute());
    EXPECT_EQ(left->GetFirstChild(), nullptr);
    EXPECT_STREQ(left->GetText(), "10");
    EXPECT_EQ(window->FindChild("top")->GetInt(), 20);
    EXPECT_EQ(left->GetParent(), window);

    char path[32];
    // A path starts below the root, so the root's own name is not part of it, and its parts are
    // separated by blanks.
    snprintf(path, sizeof path, "IF%d IP", 1);
    ASSERT_NE(p.document.FindPath(path), nullptr);
    EXPECT_STREQ(p.document.FindPath(path)->GetText(), "10.0.0.1");
    EXPECT_EQ(p.document.FindPath("IF1  IP"), p.document.FindPath(path)); // runs of blanks count as one
    EXPECT_EQ(p.document.FindPath("IF1 GATEWAY"), nullptr);
    EXPECT_EQ(p.document.FindPath("ip"), nullptr); // names are case-sensitive

    // Text keeps its surrounding blanks; blanks alone leave it empty.
    EXPECT_STREQ(p.document.FindPath("NAME")->GetText(), "  Line 2 ");
    EXPECT_STREQ(p.document.FindPath("EMPTY")->GetText(), "");
}

TEST(XmlParse, ElementsAfterANestedElementJoinItsParent)
{
    Parsed p;
    // The text "t" comes after B and D have closed, so it lands in A only if the parser has
    // climbed back to the right element.
    Parse(p, "<R><A><B><C>1</C></B><D x=\"2\"/>t</A><E>3</E><F><G></G></F></R>");
    ASSERT_EQ(p.result, kXmlOk) << p.error;
    CGXmlNode* r = p.document.GetRoot();
    // Lists the child names in order and checks on the way that each child points back to the node
    // it was reached from.
    auto names = [](const CGXmlNode* node) {
        std::string out;
        for (const CGXmlNode* child = node->GetFirstChild(); child; child = child->GetNext()) {
            out += out.empty() ? "" : " ";
            out += child->GetName();
            EXPECT_EQ(child->GetParent(), node) << child->GetName();
        }
        return out;
    };
    EXPECT_EQ(names(r), "A E F");
    EXPECT_EQ(names(p.document.FindPath("A")), "B D");
    EXPECT_EQ(names(p.document.FindPath("A B")), "C");
    // The attribute of D shows up as its only child.
    EXPECT_EQ(names(p.document.FindPath("A D")), "x");
    EXPECT_EQ(names(p.document.FindPath("F")), "G");
    EXPECT_STREQ(p.document.FindPath("A")->GetText(), "t");
    EXPECT_STREQ(p.document.FindPath("A B C")->GetText(), "1");
    EXPECT_STREQ(p.document.FindPath("E")->GetText(), "3");

    // A fault after the way back up names the element it lies in.
    Parsed q;
    // The second A is closed by </C> after its child B has ended, so the message must name A and
    // not B or the first A.
    Parse(q, "<R><A><B/></A>\n<A><B>x</B></C></A></R>");
    EXPECT_EQ(q.result, kXmlMalformed);
    EXPECT_STREQ(q.error, "\\ Error (Line 2): No match for element A");
}

TEST(XmlParse, TextAroundAChildEndsWithTheLastPiece)
{
    Parsed p;
    // A node holds one text. The piece "y" behind the child replaces "x", and the two are not
    // joined.
    Parse(p, "<A>x<B/>y</A>");
    ASSERT_EQ(p.result, kXmlOk) << p.error;
    CGXmlNode* a = p.document.GetRoot();
    EXPECT_STREQ(a->GetText(), "y");
    ASSERT_NE(a->GetFirstChild(), nullptr);
    EXPECT_STREQ(a->GetFirstChild()->GetName(), "B");
    EXPECT_EQ(a->GetFirstChild()->GetNext(), nullptr);
}

// End tags are compared by length and in pieces of up to eight bytes: every
// name length up to three words, a difference at every place, one byte too
// many or too few, after a text and after a child, and with the text parsed
// in place (its end not measured) as well as from a copy.
TEST(XmlParse, EndTagsCloseOnlyTheirOwnElementWhateverTheNameLength)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh";
    // Lengths up to 25 cover three full groups of eight bytes and one byte of a fourth, so both
    // whole groups and each size of remainder are compared.
    for (size_t n = 1; n <= 25; ++n) {
        const std::string name = letters.substr(0, n);
        // One name is a byte too long and one a byte too short. For n = 1 the short one is empty
        // and the end tag becomes "</>".
        std::vector<std::string> wrong{name + "X", name.substr(0, n - 1)};
        for (size_t i = 0; i < n; ++i) {
            std::string changed = name;
            // 'z' does not occur in letters, so the changed name differs from the right one at
            // exactly this place.
            changed[i] = 'z';
            wrong.push_back(changed);
        }
        const std::string expected = "\\ Error (Line 1): No match for element " + name;
        for (bool inPlace : {false, true}) {
            auto parse = [&](const std::string& text, Parsed& p) {
                if (!inPlace) {
                    Parse(p, text);
                    return;
                }
                // The buffer lives only until this lambda returns, and a document parsed in place
                // keeps pointers into it. After an in-place parse the test may therefore look at
                // the result and the message, but not at the tree.
                std::vector<char> buffer(text.begin(), text.end());
                // A vector made from a string's characters has no terminator, and the parser needs
                // one to find the end of the text.
                buffer.push_back('\0');
                p.result = p.document.ParseText("t", buffer.data(), p.error, sizeof p.error, nullptr, false);
            };
            Parsed good;
            // The name is closed once behind a text and once behind a child, the two ways in which
            // the parser can arrive at an end tag.
            parse("<R><" + name + ">t</" + name + "><" + name + "><C/></" + name + "></R>", good);
            ASSERT_EQ(good.result, kXmlOk) << name << ": " << good.error;
            for (const std::string& end : wrong) {
                for (const std::string& content : {std::string("t"), std::string("<C/>")}) {
                    Parsed bad;
                    parse("<R><" + name + ">" + content + "</" + end + "></R>", bad);
                    EXPECT_EQ(bad.result, kXmlMalformed) << name << " closed by " << end;
                    EXPECT_EQ(bad.error, expected) << name << " closed by " << end;
                }
            }
        }
    }

    // Line feeds inside names are counted, in start and end tags alike.
    Parsed p;
    Parse(p, "<R><A\nB>x</A\nB>\n<C></D></R>");
    EXPECT_EQ(p.result, kXmlMalformed);
    EXPECT_STREQ(p.error, "\\ Error (Line 4): No match for element C");
}

TEST(XmlParse, DropsNamespacePrefixesInStartAndEndTags)
{
    Parsed p;
    // The expected root "A" is compared after the prefix is dropped. The declaration xmlns:ns
    // loses its prefix as well and remains as an attribute named "ns".
    Parse(p, "<ns:A xmlns:ns=\"u\"><ns:B>1</ns:B></ns:A>", "A");
    ASSERT_EQ(p.result, kXmlOk) << p.error;
    EXPECT_STREQ(p.document.FindPath("B")->GetText(), "1");
    EXPECT_NE(p.document.GetRoot()->FindChild("ns", true), nullptr);
}

TEST(XmlParse, TopLevelSiblingsChainBehindTheRootButAreNotWritten)
{
    Parsed p;
    Parse(p, "<A/><B/>");
    ASSERT_EQ(p.result, kXmlOk) << p.error;
    // XML permits a single top-level element, but here a second one is accepted and hangs behind
    // the root as its sibling. The writer starts at the root and does not follow that link.
    ASSERT_NE(p.document.GetRoot()->GetNext(), nullptr);
    EXPECT_STREQ(p.document.GetRoot()->GetNext()->GetName(), "B");
    EXPECT_EQ(WriteToStore(p.document), "<A/>");
}

struct BadText {
    const char* text;
    // Null accepts any root name.
    const char* expectedRoot;
    int result;
    const char* error;
};

TEST(XmlParse, ReportsMalformedTextsWithTheirMessages)
{
    // Two forms of message occur. A fault outside the root, or a wrong root name, starts with the
    // source name "t". A fault inside an element gives the line and the element, with nothing
    // before the backslash, where a parse from a file puts the folder.
    const BadText cases[] = {
        {"", nullptr, kXmlMalformed, "t : Malformed file (not XML)"},
        {"just text", nullptr, kXmlMalformed, "t : Malformed file (not XML)"},
        {"</A>", nullptr, kXmlMalformed, "t : Malformed file (not XML)"},
        {"<B/>", "A", kXmlMalformed, "t : Expecting A got B"},
        {"<A/>x", nullptr, kXmlMalformed, "t : Malformed file (el:x)"},
        {"<A/></A>", nullptr, kXmlMalformed, "t : Malformed file (el:A)"},
        {"<A x = \"1\"/>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<A x='1'/>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<A x=\"1/>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<A><B></A>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element B"},
        {"<A>\n<B>\n</C>\n</A>", nullptr, kXmlMalformed, "\\ Error (Line 3): No match for element B"},
        {"<A>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<A>text", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<R>\n<A>", nullptr, kXmlMalformed, "\\ Error (Line 2): Can't load element A"},
        {"<R><A>x</R>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<A><![CDATA[x</A>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<A><![CDATA[x]]]</A>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<A></A >x</A>", nullptr, kXmlMalformed, "t : Malformed file (el:x)"},
        {"<A/ >", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        // A value between apostrophes or without quotation marks fails,
        // also when content follows (read on, it became the text).
        {"<A x='1'>t</A>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<A x=1>t</A>", nullptr, kXmlMalformed, "\\ Error (Line 1): No match for element A"},
        {"<R>\n<A y=\"2\" x='1'>t</A></R>", nullptr, kXmlMalformed, "\\ Error (Line 2): No match for element A"},
    };
    // Each text gets a new document and an empty message, so no result can come from the case
    // before.
    for (const BadText& c : cases) {
        Parsed p;
        Parse(p, c.text, c.expectedRoot);
        EXPECT_EQ(p.result, c.result) << c.text;
        EXPECT_STREQ(p.error, c.error) << c.text;
    }
}

TEST(XmlParse, MessagesNameTheElementAndQuoteOnlyAShortExcerpt)
{
    // A hundred bytes exceed both limits: a name in a message is cut after 64 bytes and stray text
    // after 40, each followed by "...". The excerpt also stops at a line break, so "two\nlines" is
    // quoted as "two".
    const std::string longName(100, 'N');
    const std::string longText(100, 'x');
    struct Case {
        std::string text;
        const char* expectedRoot;
        std::string error;
    };
    const Case cases[] = {
        // A tag without a name is never taken as a name running on into the
        // rest of the text.
        {"<?xml version=\"1.0\"?>\n<MACHINES/>", "MACHINES", "t : Malformed file (not XML)"},
        {"<R>\n<!-- note --></R>", nullptr, "\\ Error (Line 2): No match for element R"},
        {"<R><?pi x?></R>", nullptr, "\\ Error (Line 1): No match for element R"},
        // A file cut short names the element it ends in.
        {"<R>\n<A><", nullptr, "\\ Error (Line 2): Can't load element A"},
        {"<R>\n<A>\n<", nullptr, "\\ Error (Line 3): Can't load element A"},
        {"<R><A", nullptr, "\\ Error (Line 1): Can't load element A"},
        // Names end at the first byte that cannot be in a name.
        {"<R><A\"x=\"1\">tail</A></R>", nullptr, "\\ Error (Line 1): Can't load element A"},
        {"<MACHINE\"junk\"/>", "MACHINES", "t : Expecting MACHINES got MACHINE"},
        {"<R>\n<A>\n</A\tjunk>\n</R>", nullptr, "\\ Error (Line 3): No match for element A"},
        // Long names and texts are cut.
        {"<R><" + longName + ">", nullptr, "\\ Error (Line 1): Can't load element " + longName.substr(0, 64) + "..."},
        {"<A/>" + longText + "\nmore", nullptr, "t : Malformed file (el:" + longText.substr(0, 40) + "...)"},
        {"<A/>two\nlines", nullptr, "t : Malformed file (el:two)"},
    };
    for (const Case& c : cases) {
        Parsed p;
        Parse(p, c.text, c.expectedRoot);
        // The table has no result column, because all its texts must fail and differ in the
        // message alone.
        EXPECT_EQ(p.result, kXmlMalformed) << c.text;
        EXPECT_EQ(p.error, c.error) << c.text;
    }
}

TEST(XmlParse, RefusesDeclarationsCommentsAndDoctypes)
{
    // All five are legal in XML, but the parser refuses them before the root as well as inside it.
    // A file that starts with an XML declaration can't be read.
    for (const char* text : {"<?xml version=\"1.0\"?><A/>", "<!-- note --><A/>", "<A><!-- note --></A>",
                             "<!DOCTYPE A><A/>", "<A><?pi x?></A>"}) {
        Parsed p;
        Parse(p, text);
        EXPECT_EQ(p.result, kXmlMalformed) << text;
        // The wording is left open here; it is enough that a refusal comes with some message.
        EXPECT_STRNE(p.error, "") << text;
    }
}

TEST(XmlParse, NoElementGivesAPlaceholderRootOnlyWithAnExpectedRoot)
{
    Parsed p;
    Parse(p, " \r\n\t ", "MACHINES");
    // The result differs from kXmlOk, yet the document is usable: a caller that only tests for
    // kXmlOk would treat a blank text as a failure.
    EXPECT_EQ(p.result, kXmlNoElement);
    ASSERT_NE(p.document.GetRoot(), nullptr);
    EXPECT_STREQ(p.document.GetRoot()->GetName(), "MACHINES");
    EXPECT_EQ(p.document.GetRoot()->GetFirstChild(), nullptr);

    CGXml document;
    // The old content shows that the parse clears the message buffer even when it has nothing to
    // report.
    char error[64] = "x";
    // A null text counts as one without an element. No root name is given here, so no placeholder
    // is made and the root stays null.
    EXPECT_EQ(document.ParseText("t", (char*)nullptr, error, sizeof error, nullptr, false), kXmlNoElement);
    EXPECT_EQ(document.GetRoot(), nullptr);
    EXPECT_STREQ(error, "");
}

TEST(XmlParse, KeepsTheFirstMessageAndCutsItToTheBuffer)
{
    CGXml document;
    // Twelve bytes hold eleven characters and the terminator, so the message ends within the
    // source name.
    char error[12];
    // An empty text without an expected root is malformed, while a blank text with one gives
    // kXmlNoElement.
    EXPECT_EQ(document.ParseText("a-long-source-name", "", error, sizeof error, nullptr), kXmlMalformed);
    EXPECT_STREQ(error, "a-long-sour");
}

TEST(XmlParse, ParsesInPlaceWritingTerminatorsIntoTheCallersText)
{
    // An array and not a pointer to a literal, because parsing in place writes into the text. It
    // must also outlive the use of the document.
    char text[] = "<A><B>1</B></A>";
    CGXml document;
    char error[64];
    ASSERT_EQ(document.ParseText("t", text, error, sizeof error, "A", false), kXmlOk);
    // "<A><B>" takes six bytes, so the value starts at offset 6. Comparing the addresses, not the
    // characters, proves that no copy was made.
    EXPECT_EQ(document.FindPath("B")->GetText(), text + 6); // points into the caller's buffer
    // The text ends after "1" because the '<' of the end tag has been overwritten with a
    // terminator.
    EXPECT_STREQ(text + 6, "1");
}

TEST(XmlParse, ReparsingReplacesTheTreeAndAFailedParseLeavesNoStaleRoot)
{
    CGXml document;
    char error[128];
    ASSERT_EQ(document.ParseText("t", "<A><B>1</B></A>", error, sizeof error, nullptr), kXmlOk);
    CGTextStore store;
    // Adds nodes made in memory to the parsed tree, so the next parse has to drop both kinds.
    document.SetPathText(&store, "C D", "made in memory");
    ASSERT_EQ(document.ParseText("t", "<X/>", error, sizeof error, nullptr), kXmlOk);
    EXPECT_STREQ(document.GetRoot()->GetName(), "X");
    // The old text is gone: the failed parse must not keep a root into it.
    EXPECT_EQ(document.ParseText("t", "junk", error, sizeof error, nullptr), kXmlMalformed);
    EXPECT_EQ(document.GetRoot(), nullptr);
}

struct Decoded {
    const char* text;
    const char* value;
};

TEST(XmlParse, DecodesEntitiesAndNumericReferencesInTextsAndValues)
{
    // A known name or a valid number is replaced by its character, and 0x20AC becomes the three
    // UTF-8 bytes E2 82 AC. Zero and numbers above 0x1FFFFF vanish completely. Anything else loses
    // just its '&', so "&foo;" stays as "foo;". Names and the 'x' of hexadecimal numbers must be
    // in lower case.
    const Decoded cases[] = {
        {"&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
        {"&#x20AC;", "\xE2\x82\xAC"},
        {"&#8364;", "\xE2\x82\xAC"},
        {"&#65;&#x42;&#xe9;", "AB\xC3\xA9"},
        {"&#x1FFFFF;", "\xF7\xBF\xBF\xBF"},
        {"a&#0;b", "ab"},
        {"a&#x200000;b", "ab"},
        {"a&#99999999999999999999;b", "ab"},
        {"&foo;", "foo;"},
        {"&AMP;", "AMP;"},
        {"a&#12b", "a#12b"},
        {"&#X41;", "#X41;"},
        {"&#;", "#;"},
        {"&", ""},
        {"x &amp y", "x amp y"},
    };
    for (const Decoded& c : cases) {
        Parsed text;
        Parse(text, std::string("<A>") + c.text + "</A>");
        ASSERT_EQ(text.result, kXmlOk) << c.text << " " << text.error;
        // Comparing the hexadecimal forms makes a wrong byte readable in the failure message,
        // where raw UTF-8 might not be.
        EXPECT_EQ(Hex(text.document.GetRoot()->GetText()), Hex(c.value)) << c.text;

        Parsed value;
        // The same table serves for attribute values, which must decode exactly as element text
        // does.
        Parse(value, std::string("<A v=\"") + c.text + "\"/>");
        ASSERT_EQ(value.result, kXmlOk) << c.text << " " << value.error;
        EXPECT_EQ(Hex(value.document.GetRoot()->FindChild("v")->GetText()), Hex(c.value)) << c.text;
    }
    // A decoded '<' or '"' does not end the text or the value.
    Parsed p;
    // Decoding comes after the end of the text or value has been found. If it came first,
    // &lt;B/&gt; would open an element and &quot; would end the value early.
    Parse(p, "<A v=\"&quot;1&quot;\">&lt;B/&gt;</A>");
    ASSERT_EQ(p.result, kXmlOk) << p.error;
    EXPECT_STREQ(p.document.GetRoot()->GetText(), "<B/>");
    EXPECT_STREQ(p.document.GetRoot()->FindChild("v")->GetText(), "\"1\"");
}

TEST(XmlParse, TakesCDataUndecodedAndCountsItsLines)
{
    Parsed p;
    // Just the full "]]>" ends the section: the "]]" before "</b>" stays in the text, as does
    // "&amp;" in its undecoded form.
    Parse(p, "<A><![CDATA[<b>&amp;\n]]</b>]]><B/></A>");
    ASSERT_EQ(p.result, kXmlOk) << p.error;
    EXPECT_STREQ(p.document.GetRoot()->GetText(), "<b>&amp;\n]]</b>");
    EXPECT_NE(p.document.FindPath("B"), nullptr);

    Parsed lines;
    Parse(lines, "<A><![CDATA[\n\n]]>\n</B></A>");
    EXPECT_STREQ(lines.error, "\\ Error (Line 4): No match for element A");
}

TEST(XmlParse, BoundsTheElementNestingDepth)
{
    // Builds that many elements, each inside the one before, so the innermost lies at exactly the
    // given depth.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<E>";
        for (int i = 0; i < depth; ++i)
            text += "</E>";
        return text;
    };
    Parsed ok;
    Parse(ok, nested(kXmlMaxDepth));
    EXPECT_EQ(ok.result, kXmlOk) << ok.error;

    // The depth is the element's own: siblings that reach the limit one
    // after the other all fit.
    std::string siblings;
    for (int i = 0; i < 300; ++i)
        siblings += "<S><T>x</T></S><U><V/></U>";
    // The innermost E lies at kXmlMaxDepth - 2. S and U are one level deeper and T and V reach the
    // limit itself. A depth count that was not lowered at an end tag would pass the limit within
    // the first few of the 300 repeats.
    std::string wide = nested(kXmlMaxDepth - 2);
    // Each "<E>" is three bytes long, which makes this the offset just behind the last start tag.
    wide.insert(3 * (kXmlMaxDepth - 2), siblings); // behind the last "<E>"
    Parsed full;
    Parse(full, wide);
    EXPECT_EQ(full.result, kXmlOk) << full.error;

    Parsed deep;
    Parse(deep, nested(kXmlMaxDepth + 1));
    EXPECT_EQ(deep.result, kXmlMalformed);
    EXPECT_STREQ(deep.error, "\\ Error (Line 1): Element E nested too deeply");

    // A hostile text far deeper than the stack could take.
    Parsed hostile;
    // Replacing zero characters at position 0 inserts "<A>" in front of the million '<'
    // characters.
    Parse(hostile, std::string(1000000, '<').replace(0, 0, "<A>"));
    EXPECT_EQ(hostile.result, kXmlMalformed);
    Parsed hostile2;
    std::string opened;
    for (int i = 0; i < 200000; ++i)
        opened += "<a>";
    // None of these elements is closed, so the message about nesting shows that the parser stopped
    // at the limit and did not run to the end of the text first.
    Parse(hostile2, opened);
    EXPECT_EQ(hostile2.result, kXmlMalformed);
    EXPECT_STREQ(hostile2.error, "\\ Error (Line 1): Element a nested too deeply");
}

TEST(XmlParse, NamesRunUpToPunctuationAndKeepTabsAndLineBreaks)
{
    Parsed p;
    // Hyphen, dot, underscore and bytes above 0x7F can all be part of a name.
    Parse(p, "<A-b.c_d\xC3\xA9>1</A-b.c_d\xC3\xA9>");
    EXPECT_EQ(p.result, kXmlOk) << p.error;
    EXPECT_STREQ(p.document.GetRoot()->GetName(), "A-b.c_d\xC3\xA9");

    // A line break right behind a name belongs to the name.
    Parsed q;
    // The element is thus named "A" with a line break, and the end tag </A> doesn't match it.
    Parse(q, "<A\n x=\"1\"></A>");
    EXPECT_EQ(q.result, kXmlMalformed);
}

// Overrides the hook that the parser calls with the names it reads, attribute names included. The
// answer 0 lets the parse go on, 1 skips the token and 2 fails the parse.
class RefusingDocument : public CGXml {
public:
    explicit RefusingDocument(int answer) : m_answer(answer) {}
    int FilterElement(const char* name, CGXmlSource*, CGXmlNode*, char* error, size_t size) override
    {
        if (strcmp(name, "SECRET") != 0)
            return 0;
        // The message is written for the failing answer alone; the size bounds it to the caller's
        // buffer.
        if (m_answer == 2)
            snprintf(error, size, "refused %s", name);
        return m_answer;
    }
    int m_answer;
};

TEST(XmlParse, FilterCanFailTheParseOrSkipAToken)
{
    char error[64] = "";
    RefusingDocument refusing(2);
    EXPECT_EQ(refusing.ParseText("t", "<A><SECRET/></A>", error, sizeof error, nullptr), kXmlMalformed);
    // The hook's own message reaches the caller unchanged, with no line number or source name
    // added.
    EXPECT_STREQ(error, "refused SECRET");

    // Answer 1 drops just the token asked about. The rest of an attribute stays in the text, so
    // skipping its name does not remove the attribute cleanly.
    RefusingDocument skipping(1);
    EXPECT_EQ(skipping.ParseText("t", "<A SECRET=\"1\" b=\"2\"/>", error, sizeof error, nullptr), kXmlMalformed);
    // Skipping an attribute name leaves its value to the element, which
    // takes it as its text and is complete.
    EXPECT_EQ(skipping.ParseText("t", "<A SECRET=\"1\"></A>", error, sizeof error, nullptr), kXmlMalformed);
}

// ------------------------------------------------------------- includes

struct Included {
    // Members are destroyed in reverse order, so the document goes before the folder its files
    // were read from.
    trovtest::TempDir dir;
    CGXml document{0};
    char error[512] = "";
    int Load(const std::string& name, int flags = 0)
    {
        document.SetFlags(flags);
        // The path string is a temporary that lasts until LoadFile returns, which is long enough
        // for the call. The main file must have the root ROOT.
        return document.LoadFile(dir.File(name).c_str(), error, sizeof error, "ROOT");
    }
};

TEST(XmlInclude, ExpandsIncludedElementsAndRecordsTheFile)
{
    Included t;
    t.dir.Write("main.xml", "<ROOT>\n <A>1</A>\n <INCLUDEXMLFILE>part.xml</INCLUDEXMLFILE>\n <Z/>\n</ROOT>\n");
    // An included file may have several elements at its top level; they take the place of the
    // include element.
    t.dir.Write("part.xml", "<B>2</B>\n<C><D>3</D></C>\n");
    ASSERT_EQ(t.Load("main.xml"), kXmlOk) << t.error;
    std::string names;
    for (CGXmlNode* n = t.document.GetRoot()->GetFirstChild(); n; n = n->GetNext())
        names += std::string(n->GetName()) + ",";
    // The elements of the file come first and the INCLUDEDXMLFILE node with its name follows, so
    // the record marks the end of what the file contributed.
    EXPECT_EQ(names, "A,B,C,INCLUDEDXMLFILE,Z,");
    EXPECT_STREQ(t.document.FindPath("C D")->GetText(), "3");
    EXPECT_STREQ(t.document.FindPath("INCLUDEDXMLFILE")->GetText(), "part.xml");
    // Included elements hang below the including element like its own children and not below a
    // root of their own.
    EXPECT_EQ(t.document.FindPath("C")->GetParent(), t.document.GetRoot());
}

TEST(XmlInclude, NestedIncludesResolveAgainstTheFolderOfTheirFile)
{
    Included t;
    std::filesystem::create_directory(t.dir.File("sub"));
    t.dir.Write("main.xml", "<ROOT><INCLUDEXMLFILE>sub/one.xml</INCLUDEXMLFILE></ROOT>");
    // two.xml exists only in the folder "sub". Looking it up beside main.xml would fail, so
    // success shows that the folder of one.xml was used.
    t.dir.Write("sub/one.xml", "<ONE><INCLUDEXMLFILE>two.xml</INCLUDEXMLFILE></ONE>");
    t.dir.Write("sub/two.xml", "<TWO>2</TWO>");
    ASSERT_EQ(t.Load("main.xml"), kXmlOk) << t.error;
    EXPECT_STREQ(t.document.FindPath("ONE TWO")->GetText(), "2");
}

TEST(XmlInclude, StaysAnOrdinaryElementWithTheNoIncludeFlag)
{
    Included t;
    t.dir.Write("main.xml", "<ROOT><INCLUDEXMLFILE>/etc/passwd</INCLUDEXMLFILE></ROOT>");
    // With the flag, the include element keeps its text and no file is opened for it; no
    // INCLUDEDXMLFILE record appears either.
    ASSERT_EQ(t.Load("main.xml", CGXml::kNoIncludeExpansion), kXmlOk) << t.error;
    EXPECT_STREQ(t.document.FindPath("INCLUDEXMLFILE")->GetText(), "/etc/passwd");
    EXPECT_EQ(t.document.FindPath("INCLUDEDXMLFILE"), nullptr);
}

TEST(XmlInclude, ReportsBadIncludesWithTheirMessages)
{
    struct Case {
        const char* main;
        // Null means that no part.xml is written for the case.
        const char* part;
        const char* error; // %s: the folder of the files
    };
    const Case cases[] = {
        {"<ROOT>\n<INCLUDEXMLFILE>missing.xml</INCLUDEXMLFILE></ROOT>", nullptr,
         "%s\\main.xml Error (line 2): Can't open Filename missing.xml"},
        {"<ROOT>\n<INCLUDEXMLFILE/></ROOT>", nullptr, "%s\\main.xml Error (line 2): Expected Filename"},
        {"<ROOT><INCLUDEXMLFILE><X/></INCLUDEXMLFILE></ROOT>", nullptr,
         "%s\\main.xml Error (line 1): Expected Filename"},
        {"<ROOT><INCLUDEXMLFILE>part.xml<X/></INCLUDEXMLFILE></ROOT>", "<B/>",
         "%s\\main.xml Error (Line 1): Expecting /INCLUDEXMLFILE"},
        {"<ROOT><INCLUDEXMLFILE>part.xml</INCLUDEXMLFILE></ROOT>", "<B>\n<C></B>",
         "%s\\part.xml Error (Line 2): No match for element C"},
        // An included file that is not XML: its content stays out of the
        // message.
        {"<ROOT><INCLUDEXMLFILE>part.xml</INCLUDEXMLFILE></ROOT>", "<B/>secret",
         "%s\\part.xml Error (Line 1): Malformed file (not XML)"},
        {"<ROOT><INCLUDEXMLFILE>part.xml</INCLUDEXMLFILE></ROOT>", "root:x:0:0:root",
         "%s\\part.xml Error (Line 1): Malformed file (not XML)"},
        {"<ROOT><INCLUDEXMLFILE>main.xml</INCLUDEXMLFILE></ROOT>", nullptr,
         "%s\\main.xml Error (line 1): Recursive include of main.xml"},
        {"<ROOT><INCLUDEXMLFILE>part.xml</INCLUDEXMLFILE></ROOT>", "<B><INCLUDEXMLFILE>part.xml</INCLUDEXMLFILE></B>",
         "%s\\part.xml Error (line 1): Recursive include of part.xml"},
    };
    for (const Case& c : cases) {
        Included t;
        t.dir.Write("main.xml", c.main);
        if (c.part)
            t.dir.Write("part.xml", c.part);
        EXPECT_EQ(t.Load("main.xml"), kXmlMalformed) << c.main;
        char expected[512];
        // The folder is new for each case, so it is put into the expected text here. Messages join
        // it to the file name with a backslash on each platform.
        snprintf(expected, sizeof expected, c.error, t.dir.Path().c_str());
        EXPECT_STREQ(t.error, expected) << c.main;
    }
}

TEST(XmlInclude, BoundsTheIncludeNestingDepth)
{
    // f0 includes f1 includes ... each file a different one.
    auto chain = [](Included& t, int files) {
        // The main file is not counted: files is the number of includes nested below it.
        t.dir.Write("main.xml", "<ROOT><INCLUDEXMLFILE>f1.xml</INCLUDEXMLFILE></ROOT>");
        for (int i = 1; i <= files; ++i) {
            // The last file holds plain text, so the chain ends there.
            std::string body = i < files ? "<INCLUDEXMLFILE>f" + std::to_string(i + 1) + ".xml</INCLUDEXMLFILE>"
                                         : std::string("end");
            t.dir.Write("f" + std::to_string(i) + ".xml", "<E" + std::to_string(i) + ">" + body + "</E" +
                                                           std::to_string(i) + ">");
        }
    };
    Included ok;
    chain(ok, kXmlMaxIncludeDepth);
    EXPECT_EQ(ok.Load("main.xml"), kXmlOk) << ok.error;

    Included deep;
    // One file more than permitted, and the refusal comes when the last include is reached, before
    // that file is opened into the tree.
    chain(deep, kXmlMaxIncludeDepth + 1);
    EXPECT_EQ(deep.Load("main.xml"), kXmlMalformed);
    char expected[512];
    // f8 and f9 are written out, so this text fits a kXmlMaxIncludeDepth of 8 and has to change
    // with the constant.
    snprintf(expected, sizeof expected, "%s\\f8.xml Error (line 1): Includes nested too deeply at f9.xml",
             deep.dir.Path().c_str());
    EXPECT_STREQ(deep.error, expected);
}

TEST(XmlInclude, BoundsTheNumberOfIncludedFilesWhateverTheirFanOut)
{
    // Eight small files, each including the next four times: 4^7 includes
    // if nothing stops them.
    Included fan;
    fan.dir.Write("main.xml", "<ROOT><INCLUDEXMLFILE>f1.xml</INCLUDEXMLFILE></ROOT>");
    // Eight levels stay within the nesting limit and no file includes itself, so the limit on the
    // number of files is what must stop this.
    for (int i = 1; i <= 8; ++i) {
        std::string body;
        // The second condition leaves the eighth file without includes.
        for (int k = 0; k < 4 && i < 8; ++k)
            body += "<INCLUDEXMLFILE>f" + std::to_string(i + 1) + ".xml</INCLUDEXMLFILE>";
        fan.dir.Write("f" + std::to_string(i) + ".xml", "<E" + std::to_string(i) + ">" + body + "</E" +
                                                         std::to_string(i) + ">");
    }
    EXPECT_EQ(fan.Load("main.xml"), kXmlMalformed);
    // The test does not fix which file the limit falls on, so it searches for the fixed parts of
    // the message.
    EXPECT_NE(strstr(fan.error, "Too many included files at f"), nullptr) << fan.error;
    EXPECT_NE(strstr(fan.error, "(at most 64)"), nullptr) << fan.error;

    // Up to the bound, the same file may be included again and again.
    auto repeated = [](Included& t, int times) {
        // Repeating a file side by side is not recursion, because each include has ended before
        // the next begins.
        std::string main = "<ROOT>";
        for (int k = 0; k < times; ++k)
            main += "<INCLUDEXMLFILE>part.xml</INCLUDEXMLFILE>";
        t.dir.Write("main.xml", main + "</ROOT>");
        t.dir.Write("part.xml", "<P>1</P>");
    };
    Included atBound;
    repeated(atBound, kXmlMaxIncludeFiles);
    ASSERT_EQ(atBound.Load("main.xml"), kXmlOk) << atBound.error;
    int parts = 0;
    // Counts just the P elements, since each include also leaves an INCLUDEDXMLFILE record among
    // the children.
    for (CGXmlNode* n = atBound.document.GetRoot()->GetFirstChild(); n; n = n->GetNext())
        parts += strcmp(n->GetName(), "P") == 0;
    EXPECT_EQ(parts, kXmlMaxIncludeFiles);
    // The count starts again with every parse.
    ASSERT_EQ(atBound.Load("main.xml"), kXmlOk) << atBound.error;

    Included over;
    repeated(over, kXmlMaxIncludeFiles + 1);
    EXPECT_EQ(over.Load("main.xml"), kXmlMalformed);
    char expected[512];
    snprintf(expected, sizeof expected, "%s\\main.xml Error (line 1): Too many included files at part.xml (at most 64)",
             over.dir.Path().c_str());
    EXPECT_STREQ(over.error, expected);
}

TEST(XmlInclude, BoundsTheBytesReadThroughIncludes)
{
    // Files of NUL bytes (sparse, made in no time) read as empty texts.
    Included t;
    t.dir.Write("half.xml", "");
    // Two of these add up to exactly the limit, so a pair passes and a third is too much. The
    // whole file size counts, although the text ends at the first NUL byte.
    std::filesystem::resize_file(t.dir.File("half.xml"), kXmlMaxIncludeBytes / 2);
    t.dir.Write("big.xml", "");
    // A single file one byte over the limit, to show that the first include is checked as well as
    // the sum.
    std::filesystem::resize_file(t.dir.File("big.xml"), kXmlMaxIncludeBytes + 1);

    t.dir.Write("main.xml", "<ROOT><INCLUDEXMLFILE>half.xml</INCLUDEXMLFILE>"
                            "<INCLUDEXMLFILE>half.xml</INCLUDEXMLFILE></ROOT>");
    EXPECT_EQ(t.Load("main.xml"), kXmlOk) << t.error;

    char expected[512];
    t.dir.Write("main.xml", "<ROOT><INCLUDEXMLFILE>half.xml</INCLUDEXMLFILE>\n<INCLUDEXMLFILE>half.xml</INCLUDEXMLFILE>"
                            "<INCLUDEXMLFILE>half.xml</INCLUDEXMLFILE></ROOT>");
    EXPECT_EQ(t.Load("main.xml"), kXmlMalformed);
    snprintf(expected, sizeof expected,
             "%s\\main.xml Error (line 2): Included files too large at half.xml (at most 64 MB in all)",
             t.dir.Path().c_str());
    EXPECT_STREQ(t.error, expected);

    t.dir.Write("main.xml", "<ROOT><INCLUDEXMLFILE>big.xml</INCLUDEXMLFILE></ROOT>");
    EXPECT_EQ(t.Load("main.xml"), kXmlMalformed);
    snprintf(expected, sizeof expected,
             "%s\\main.xml Error (line 1): Included files too large at big.xml (at most 64 MB in all)",
             t.dir.Path().c_str());
    EXPECT_STREQ(t.error, expected);
}

// -------------------------------------------------------------- loading

TEST(XmlLoad, MissingFileGivesMinusOneAndAPlaceholderRoot)
{
    trovtest::TempDir dir;
    std::string path = dir.File("absent.xml");
    CGXml document;
    char error[512];
    // A file that can't be opened has a result of its own, different from the one for blank or
    // malformed content.
    EXPECT_EQ(document.LoadFile(path.c_str(), error, sizeof error, "VLUMEX"), kXmlCantOpen);
    EXPECT_EQ(std::string(error), path + " : Can't open file");
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_STREQ(document.GetRoot()->GetName(), "VLUMEX");

    // Without an expected name LoadFile still makes a root, with an empty name, so the root can be
    // used after this failure.
    EXPECT_EQ(document.LoadFile(path.c_str(), error, sizeof error, nullptr), kXmlCantOpen);
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_STREQ(document.GetRoot()->GetName(), "");
}

TEST(XmlLoad, BlankFileWithAnExpectedRootGivesAnEmptyRoot)
{
    trovtest::TempDir dir;
    std::string path = dir.Write("machines.xml", "\r\n  \r\n");
    CGXml document;
    char error[512];
    // Starts as true so that the check below proves LoadFile sets it to false for a plain file.
    bool encrypted = true;
    EXPECT_EQ(document.LoadFile(path.c_str(), error, sizeof error, "MACHINES", &encrypted), kXmlNoElement);
    EXPECT_FALSE(encrypted);
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_STREQ(document.GetRoot()->GetName(), "MACHINES");
    // After loading, the document's name is the path it was read from.
    EXPECT_STREQ(document.GetName(), path.c_str());
}

TEST(XmlLoad, SkipsALeadingUtf8ByteOrderMark)
{
    // Editors save UTF-8 with a byte-order mark in front: the text begins
    // after it.  Only one mark, and only at the very start, is skipped.
    const std::string kMark = "\xEF\xBB\xBF";
    // A mark alone counts as a blank file. A second mark, a blank before the mark or an incomplete
    // mark is ordinary text in front of the root and makes the file malformed.
    struct Case {
        std::string text;
        int result;
    } cases[] = {
        {kMark + "<MACHINES><MACHINE><KEY>10.0.0.1</KEY></MACHINE></MACHINES>", kXmlOk},
        {kMark + "\r\n<MACHINES/>\r\n", kXmlOk},
        {kMark, kXmlNoElement},
        {kMark + " \r\n", kXmlNoElement},
        {kMark + kMark + "<MACHINES/>", kXmlMalformed},
        {" " + kMark + "<MACHINES/>", kXmlMalformed},
        {"\xEF\xBB", kXmlMalformed},
        {"\xEF\xBB<MACHINES/>", kXmlMalformed},
    };
    trovtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.text.substr(0, 8)));
        std::string path = dir.Write("machines.xml", c.text);
        CGXml document;
        char error[512];
        EXPECT_EQ(c.result, document.LoadFile(path.c_str(), error, sizeof error, "MACHINES")) << error;
        // A malformed text has no root to look at, whereas both other results must give one named
        // MACHINES.
        if (c.result != kXmlMalformed) {
            ASSERT_NE(document.GetRoot(), nullptr);
            EXPECT_STREQ(document.GetRoot()->GetName(), "MACHINES");
        }
        // The same text given to be parsed in place, unmeasured.
        std::vector<char> text(c.text.begin(), c.text.end());
        // The terminator is the sole end of an unmeasured text. In the two-byte case the test for
        // the mark meets it where the third byte should be.
        text.push_back('\0');
        CGXml inPlace;
        EXPECT_EQ(c.result, inPlace.ParseText("t", text.data(), error, sizeof error, "MACHINES", false)) << error;
    }
    CGXml document;
    char error[512];
    ASSERT_EQ(kXmlOk, document.LoadFile(dir.Write("m.xml", kMark + "<MACHINES><KEY>10.0.0.1</KEY></MACHINES>").c_str(),
                                        error, sizeof error, "MACHINES"))
        << error;
    EXPECT_STREQ(document.FindPath("KEY")->GetText(), "10.0.0.1");

    // An included file saved the same way.
    dir.Write("main.xml", "<ROOT><INCLUDEXMLFILE>part.xml</INCLUDEXMLFILE></ROOT>");
    // The mark is skipped at the start of an included file too, although it then ends up in the
    // middle of the whole document.
    dir.Write("part.xml", kMark + "<B>2</B>");
    CGXml withInclude;
    ASSERT_EQ(kXmlOk, withInclude.LoadFile(dir.File("main.xml").c_str(), error, sizeof error, "ROOT")) << error;
    EXPECT_STREQ(withInclude.FindPath("B")->GetText(), "2");
}

TEST(XmlLoad, ReadsAFileWithWindowsLineBreaksAndCountsLines)
{
    trovtest::TempDir dir;
    std::string path = dir.Write("s.xml", "<VLUMEX>\r\n <A>1</A>\r\n <B>\r\n</VLUMEX>\r\n");
    CGXml document;
    char error[512];
    EXPECT_EQ(document.LoadFile(path.c_str(), error, sizeof error, "VLUMEX"), kXmlMalformed);
    EXPECT_EQ(std::string(error), dir.Path() + "\\s.xml Error (Line 4): No match for element B");
}

TEST(XmlLoad, ReadsAWholeFileInTheEncryptedForm)
{
    std::string plain = "<VLUMEX><A>secret</A></VLUMEX>";
    // A copy, because EncryptBuffer overwrites its input. It also fills the 20-byte header, which
    // has to stand in front of the data in the file.
    std::string data = plain;
    unsigned char header[20];
    ASSERT_EQ(EncryptBuffer((unsigned char*)&data[0], data.size(), header, 1, ""), 0);
    trovtest::TempDir dir;
    // The header's length is given because its bytes may include zeros. LoadFile gets no hint of
    // the encryption and must recognise the form from the file itself.
    std::string path = dir.Write("settings.xml", std::string((const char*)header, 20) + data);
    CGXml document;
    char error[512];
    bool encrypted = false;
    ASSERT_EQ(document.LoadFile(path.c_str(), error, sizeof error, "VLUMEX", &encrypted), kXmlOk) << error;
    EXPECT_TRUE(encrypted);
    EXPECT_STREQ(document.FindPath("A")->GetText(), "secret");
}

// --------------------------------------------------------------- writer

CGXml* BuildMachines(CGTextStore& store)
{
    // The caller owns the returned document. The names and texts of its nodes are kept in the
    // store, which therefore has to outlive it.
    CGXml* document = new CGXml(&store, "MACHINES", nullptr);
    CGXmlNode* machine = document->GetRoot()->AddChild(&store, "MACHINE");
    // Holds four characters that the writer must escape, so the tests below cover escaping and
    // layout together.
    machine->AddChild(&store, "HOSTNAME")->SetText(&store, "Line <2> & \"A\"");
    CGXmlNode* if1 = machine->AddChild(&store, "IF1");
    if1->AddChild(&store, "IP")->SetText(&store, "10.0.0.2");
    // Has neither text nor children, and is written as <IF2/>.
    machine->AddChild(&store, "IF2");
    machine->AddChild(&store, "IF")->SetTextInt(&store, 1);
    return document;
}

TEST(XmlWrite, StoreGetsWindowsLineBreaksAndOneBlankPerLevel)
{
    CGTextStore strings;
    // Declared after the store, so the document is destroyed first.
    std::unique_ptr<CGXml> document(BuildMachines(strings));
    EXPECT_EQ(WriteToStore(*document), "<MACHINES>\r\n <MACHINE>\r\n  <HOSTNAME>Line &lt;2&gt; &amp; &quot;A&quot;"
                                       "</HOSTNAME>\r\n  <IF1>\r\n   <IP>10.0.0.2</IP>\r\n  </IF1>\r\n  <IF2/>\r\n"
                                       "  <IF>1</IF>\r\n </MACHINE>\r\n</MACHINES>");
    // The compact form leaves out line breaks and indentation and changes nothing else.
    EXPECT_EQ(WriteToStore(*document, true), "<MACHINES><MACHINE><HOSTNAME>Line &lt;2&gt; &amp; &quot;A&quot;"
                                             "</HOSTNAME><IF1><IP>10.0.0.2</IP></IF1><IF2/><IF>1</IF></MACHINE>"
                                             "</MACHINES>");
}

TEST(XmlWrite, FileGetsLineFeeds)
{
    trovtest::TempDir dir;
    CGTextStore strings;
    std::unique_ptr<CGXml> document(BuildMachines(strings));
    std::string path = dir.File("machines.xml");
    // Binary mode keeps the C library from turning line feeds into Windows line breaks.
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    CGXmlWriter writer(file);
    document->Write(writer);
    // Closing comes before reading back, since output may still sit in the stream's buffer until
    // then. The writer does not close the file itself.
    fclose(file);
    EXPECT_EQ(trovtest::TempDir::Read(path),
              "<MACHINES>\n <MACHINE>\n  <HOSTNAME>Line &lt;2&gt; &amp; &quot;A&quot;</HOSTNAME>\n  <IF1>\n"
              "   <IP>10.0.0.2</IP>\n  </IF1>\n  <IF2/>\n  <IF>1</IF>\n </MACHINE>\n</MACHINES>");

    // And what was written reads back the same.
    CGXml again;
    char error[256];
    ASSERT_EQ(again.LoadFile(path.c_str(), error, sizeof error, "MACHINES"), kXmlOk) << error;
    EXPECT_STREQ(again.FindPath("MACHINE HOSTNAME")->GetText(), "Line <2> & \"A\"");
    // Writing both trees and comparing the texts checks names, order and values in one step.
    EXPECT_EQ(WriteToStore(again), WriteToStore(*document));
}

TEST(XmlWrite, AttributesRoundTripAndChildrenWinOverText)
{
    Parsed p;
    Parse(p, "<A x=\"1\"/>");
    ASSERT_EQ(p.result, kXmlOk);
    CGXmlNode* x = p.document.GetRoot()->GetFirstChild();
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x->GetName(), "x");
    EXPECT_STREQ(x->GetText(), "1");
    EXPECT_EQ(WriteToStore(p.document), "<A x=\"1\"/>");

    Parsed q;
    Parse(q, "<A v=\"a&amp;b\" e=\"\">text<B>1</B></A>");
    ASSERT_EQ(q.result, kXmlOk) << q.error;
    // An element with child elements is written without its own text, so "text" is lost on writing
    // while the empty attribute is kept.
    EXPECT_EQ(WriteToStore(q.document), "<A v=\"a&amp;b\" e=\"\">\r\n <B>1</B>\r\n</A>");
}

TEST(XmlWrite, HandMadeSequencesLeavesAndAttributes)
{
    CGTextStore store;
    CGXmlWriter writer(&store);
    // The calls follow the order of the text: begin an element, give its attributes, close the
    // start tag, write the content. Attributes can't follow CloseStartTag, as the '>' is then
    // already out.
    writer.BeginElement("SETUPS");
    writer.Attribute("v", "1&2");
    // A null value writes the bare name, while an empty string would write e="" as in the test
    // above.
    writer.Attribute("flag", nullptr);
    writer.CloseStartTag(false);
    writer.BeginElement("SETUP");
    writer.CloseStartTag(false);
    writer.Leaf("NAME", "Base");
    writer.Leaf("EMPTY", "");
    writer.LeafInt("AI", -2);
    // The largest 32-bit value would come out as -1 if it were written as a signed number.
    writer.LeafULong("ID", 4294967295u);
    writer.BeginElement("E");
    // True ends the element at once as <E/>, so it needs no EndElement; false leaves it open for
    // content.
    writer.CloseStartTag(true);
    // Closes SETUP and then SETUPS, the two elements still open, innermost first.
    writer.EndAll();
    EXPECT_EQ(writer.m_state, CGXmlWriter::kAfterEndTag);
    EXPECT_TRUE(writer.m_open.empty());
    EXPECT_EQ(writer.m_depth, 0);
    size_t length = 0;
    char* text = store.GetText(&length);
    EXPECT_STREQ(text, "<SETUPS v=\"1&amp;2\" flag>\r\n <SETUP>\r\n  <NAME>Base</NAME>\r\n  <EMPTY/>\r\n  <AI>-2</AI>\r\n"
                       "  <ID>4294967295</ID>\r\n  <E/>\r\n </SETUP>\r\n</SETUPS>");
    EXPECT_EQ(length, strlen(text) + 1);
    free(text);

    // Text written right behind a start tag keeps its end tag on its line;
    // raw text is written unchanged; the writer is reusable after EndAll.
    CGTextStore out;
    CGXmlWriter second(&out);
    second.BeginElement("T");
    second.CloseStartTag(false);
    // The last argument turns escaping off. The text goes straight to the writer's output, so the
    // writer does not learn of it as an element.
    WriteXmlEscaped(second.m_file, second.m_store, "<raw/>", true);
    second.EndElement();
    // With no element open the call writes nothing, so one EndElement too many does no harm to the
    // text.
    second.EndElement(); // nothing is open any more
    text = out.GetText(nullptr);
    EXPECT_STREQ(text, "<T><raw/></T>");
    free(text);
}

TEST(XmlWrite, LongNamesAreWrittenWhole)
{
    // Longer than a buffer of 256 bytes, so a name passed through one of that size would come out
    // cut.
    std::string name(300, 'N');
    CGTextStore store;
    CGXmlWriter writer(&store, true);
    writer.Leaf(name.c_str(), "v");
    char* text = store.GetText(nullptr);
    EXPECT_EQ(std::string(text), "<" + name + ">v</" + name + ">");
    free(text);
}

// --------------------------------------------------- tree and getters

TEST(XmlTree, BuildsPathsInMemory)
{
    CGTextStore store;
    CGXml document(&store, "TROV", "top");
    EXPECT_STREQ(document.GetRoot()->GetText(), "top");
    // Creates the missing parts of the path on the way and returns the last node.
    CGXmlNode* ip = document.SetPathText(&store, "IF1 IP", "10.1.1.1");
    ASSERT_NE(ip, nullptr);
    // An existing path is reused: the same node comes back with its text replaced.
    EXPECT_EQ(document.SetPathText(&store, "IF1  IP", "10.1.1.2"), ip);
    EXPECT_STREQ(ip->GetText(), "10.1.1.2");
    // True returns an existing child of that name, false adds another one beside it.
    EXPECT_EQ(document.GetRoot()->AddChild(&store, "IF1", true), ip->GetParent());
    EXPECT_NE(document.GetRoot()->AddChild(&store, "IF1", false), ip->GetParent());
    // The flag applies to the last part of the path alone: IF1 is reused and a second IP is added
    // below it.
    CGXmlNode* fresh = document.GetRoot()->FindOrCreatePath(&store, "IF1 IP", false);
    EXPECT_NE(fresh, ip);
    EXPECT_EQ(fresh->GetParent(), ip->GetParent());
    // A path that is too long gives null and is not cut, as a cut path could lead to a different
    // node.
    EXPECT_EQ(document.FindPath(std::string(1100, 'x').c_str()), nullptr);
    EXPECT_EQ(document.GetRoot()->FindOrCreatePath(&store, std::string(1100, 'x').c_str()), nullptr);

    CGXml empty;
    // A document without a root has nothing to attach a path to, and the call returns null without
    // creating one.
    EXPECT_EQ(empty.SetPathText(&store, "A", "1"), nullptr);
    EXPECT_EQ(empty.FindPath("A"), nullptr);
}

TEST(XmlTree, NodesMadeInMemoryBelowAParsedTreeAreFreedWithIt)
{
    CGTextStore store;
    CGXml document;
    char error[64];
    ASSERT_EQ(document.ParseText("t", "<A><B/></A>", error, sizeof error, nullptr), kXmlOk);
    // B comes from the parsed text while C and D are made in memory, so one branch mixes both
    // kinds of node.
    document.SetPathText(&store, "B C D", "1");
    document.GetRoot()->AddAttribute(&store, "x", "2");
    EXPECT_STREQ(document.FindPath("B C D")->GetText(), "1");
    EXPECT_STREQ(document.GetRoot()->FindChild("x", true)->GetText(), "2");
    // (the sanitizers check that nothing leaks here)
}

struct Getter {
    const char* text;
    bool boolean;
    int integer;    // default 7
    uint32_t ulong; // default 9
};

TEST(XmlTree, TypedGettersReadTheText)
{
    // The default stands in for empty text only; "abc" is read as 0. Too large a number is held at
    // the int limits, but the unsigned getter keeps the low 32 bits, so 99999999999 gives
    // 1215752191. As a boolean, a number counts as true when it is above zero, which makes "-3"
    // false.
    const Getter cases[] = {
        {"", false, 7, 9},          {"y", true, 0, 9},         {"YES", true, 0, 9},
        {"t", true, 0, 9},          {"True", true, 0, 9},      {"n", false, 0, 9},
        {"No", false, 0, 9},        {"F", false, 0, 9},        {"false", false, 0, 9},
        {"1", true, 1, 1},          {"0", false, 0, 0},        {"-3", false, -3, 4294967293u},
        {"  42abc", true, 42, 42},  {"abc", false, 0, 9},      {"2v1", true, 2, 2},
        {"99999999999", true, 2147483647, 1215752191u},       {"-99999999999", false, -2147483647 - 1, 3079215105u},
        {"4294967295", true, 2147483647, 4294967295u},
    };
    CGTextStore store;
    CGXml document(&store, "A", nullptr);
    for (const Getter& c : cases) {
        // Replaces the text of the one root, so the getters must read the current text and not
        // remember an earlier result.
        document.GetRoot()->SetText(&store, c.text);
        EXPECT_EQ(document.GetRoot()->GetBool(), c.boolean) << c.text;
        EXPECT_EQ(document.GetRoot()->GetInt(7), c.integer) << c.text;
        EXPECT_EQ(document.GetRoot()->GetULong(9), c.ulong) << c.text;
    }
}

TEST(XmlTree, TextsLongerThanAStoreBlockSurviveBuildWriteAndRead)
{
    // Lengths around the store's block and far beyond it, with bytes the
    // writer escapes, as element text and as attribute value.
    for (size_t length : {(size_t)CGTextStore::kBlockSize - 1, (size_t)CGTextStore::kBlockSize, (size_t)1 << 22}) {
        std::string text(length, 'c');
        // The escaped characters make the written text longer than the original, at the start and
        // in the middle, so it doesn't line up with the blocks it was stored in.
        text[0] = '<';
        text[length / 2] = '&';
        CGTextStore store;
        CGXml built(&store, "MACHINES", nullptr);
        CGXmlNode* machine = built.GetRoot()->AddChild(&store, "MACHINE");
        machine->AddChild(&store, "COMMENT")->SetText(&store, text.c_str());
        machine->AddAttribute(&store, "note", text.c_str());
        ASSERT_STREQ(built.FindPath("MACHINE COMMENT")->GetText(), text.c_str()) << length;

        Parsed back;
        Parse(back, WriteToStore(built), "MACHINES");
        ASSERT_EQ(back.result, kXmlOk) << back.error;
        // Comparing as strings checks the length too, so a text cut at the end of a block would be
        // noticed.
        EXPECT_EQ(back.document.FindPath("MACHINE COMMENT")->GetText(), text) << length;
        EXPECT_EQ(back.document.FindPath("MACHINE note")->GetText(), text) << length;
    }
}

// ------------------------------------------------------------ text store

TEST(XmlTextStore, InternsAppendsAndJoins)
{
    CGTextStore store;
    size_t length = 0;
    char* text = store.GetText(&length);
    EXPECT_STREQ(text, "");
    // An empty store still gives an allocated text holding just the terminator, which is counted
    // and has to be freed.
    EXPECT_EQ(length, 1u);
    free(text);

    EXPECT_EQ(store.Intern(nullptr), nullptr);
    // Strings up to a block, just over it and far over it are all kept
    // whole, in order, and the store goes on with ordinary blocks behind.
    std::string joined;
    for (size_t length : {(size_t)CGTextStore::kBlockSize - 1, (size_t)CGTextStore::kBlockSize,
                          (size_t)CGTextStore::kBlockSize + 1, (size_t)5 * CGTextStore::kBlockSize}) {
        std::string big(length, (char)('a' + joined.size() % 26));
        const char* kept = store.Intern(big.c_str());
        ASSERT_NE(kept, nullptr) << length;
        EXPECT_EQ(std::string(kept), big) << length;
        // A short string behind each long one shows that the store can go on after a string that
        // needed a block of its own.
        const char* small = store.Intern("s");
        EXPECT_STREQ(small, "s");
        joined += big + "s";
    }
    text = store.GetText(&length);
    EXPECT_EQ(std::string(text), joined);
    free(text);
    // The strings interned so far are gone after this, and the store can be filled again from the
    // start.
    store.FreeAll();

    // Appended text continues across blocks and never changes an interned
    // string.
    const char* name = store.Intern("NAME");
    // Needs at least four blocks, so the appended text has to cross several block ends.
    std::string longText(3 * CGTextStore::kBlockSize + 17, 'z');
    store.Append("<");
    store.Append(longText.c_str());
    store.Append(">");
    EXPECT_STREQ(name, "NAME");
    text = store.GetText(&length);
    EXPECT_EQ(std::string(text), "NAME<" + longText + ">");
    // The seven extra bytes are the four of "NAME", the two brackets and the terminator.
    EXPECT_EQ(length, longText.size() + 7);
    free(text);
}

TEST(XmlTextStore, PiecesGoOutInTheOrderGetTextJoinsThemAndAWriterCanStopThem)
{
    CGTextStore store;
    // The lambda captures nothing, so the target string travels through the context pointer.
    // Returning true asks for the next piece.
    auto collect = [](const char* bytes, size_t length, void* context) {
        static_cast<std::string*>(context)->append(bytes, length);
        return true;
    };
    std::string written;
    EXPECT_TRUE(store.WritePieces(collect, &written)); // an empty store: nothing
    EXPECT_EQ(written, "");

    // Interned strings between appended text, text across blocks, a string
    // with a block of its own.
    store.Append("<A>");
    store.Intern("name");
    std::string across(2 * CGTextStore::kBlockSize + 5, 'x');
    store.Append(across.c_str());
    // The temporary string is gone after this statement, so Intern has to copy it for the
    // comparison below to hold.
    store.Intern(std::string(CGTextStore::kBlockSize + 3, 'y').c_str());
    store.Append("</A>\n");
    size_t length = 0;
    char* joined = store.GetText(&length);
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(store.WritePieces(collect, &written));
    // Pieces carry no terminator, while GetText counts one, hence the length - 1.
    EXPECT_EQ(written, std::string(joined, length - 1));
    free(joined);

    // A writer that fails (a full disk) stops the pieces at once.
    int calls = 0;
    // The counter is raised before the comparison: the first call gives 1 and goes on, the second
    // gives 2 and returns false. A third call would show that the refusal was ignored.
    EXPECT_FALSE(store.WritePieces([](const char*, size_t, void* context) { return ++*static_cast<int*>(context) < 2; },
                                   &calls));
    EXPECT_EQ(calls, 2);
}

} // namespace
