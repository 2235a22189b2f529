// lampstep-passage's own reading of what clients send and of what SWORD offers: the command
// blocks, the references handed to SWORD, the Xiphos address and the translation list.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Codepage.h"
#include "tools/lampstep-passage/ModuleText.h"
#include "tools/lampstep-passage/PassageCommand.h"
#include "tools/lampstep-passage/PassageReference.h"
#include "tools/lampstep-passage/PassageText.h"
#include "tools/lampstep-passage/TranslationCatalog.h"

namespace lampstep {
namespace {

// A block as a client sends it: the command, its NUL and zeros to `size`.
std::string Block(std::string_view command, std::size_t size = 60) {
    std::string block(command);
    // The max keeps at least one NUL after the command even when size is too small. For example, a
    // 70-character command with the default size of 60 gives 71 bytes.
    block.resize(std::max(size, command.size() + 1), '\0');
    return block;
}

// Each block must yield its kind, the number in parentheses as block (0 when there is none), and
// the quoted argument without its quotes. Leading blanks inside the quotes are kept.
TEST(PassageCommand, ReadsEachCommandOfTheProtocol) {
    struct Case {
        std::string block;
        PassageCommandKind kind;
        std::uint32_t handle;
        std::string argument;
    };
    // 4026531839 still fits in std::uint32_t. The last two cases are built with explicit lengths
    // because they contain NUL bytes. Everything after the first NUL is ignored, and the
    // argument's 0xC9 byte passes through unconverted.
    const std::vector<Case> cases = {
        {Block("[LoadProgVersion(4026531839)]", 40), PassageCommandKind::LoadProgVersion, 4026531839u, ""},
        {Block("[LoadTranslations(17)]", 40), PassageCommandKind::LoadTranslations, 17, ""},
        {Block("[Translation(\"KJV\")]"), PassageCommandKind::Translation, 0, "KJV"},
        {Block("[GoTo(\" John 3:16\")]"), PassageCommandKind::GoTo, 0, " John 3:16"},
        {Block("[GoTo(\"Exodus 3:1-10\")]"), PassageCommandKind::GoTo, 0, "Exodus 3:1-10"},
        {Block("[Activate]"), PassageCommandKind::Activate, 0, ""},
        // Names in any case; whatever follows the NUL is padding, not command.
        {Block("[goto(\"Genesis 1-3\")]"), PassageCommandKind::GoTo, 0, "Genesis 1-3"},
        {std::string("[ACTIVATE]\0[GoTo(\"x\")]junk", 27), PassageCommandKind::Activate, 0, ""},
        {std::string("[Translation(\"N\xC9V\")]\0", 21), PassageCommandKind::Translation, 0, "N\xC9V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block.c_str());
        const Result<PassageCommand> command = ParsePassageCommand(c.block);
        ASSERT_TRUE(command) << command.Error().Message();
        EXPECT_EQ(command->kind, c.kind);
        EXPECT_EQ(command->block, c.handle);
        EXPECT_EQ(command->argument, c.argument);
    }
}

// Every block must be refused. The cases cover nothing before the NUL, missing or extra brackets,
// blanks around the command, unknown commands, and parentheses where none belong. They also cover
// empty or unquoted arguments, a quote or line break inside one, two commands in one block, and an
// argument over kCommandArgumentMax. Handles are refused when empty, zero, above 4294967295,
// signed, not all digits, quoted, or written as 00000000012.
TEST(PassageCommand, RefusesEveryMalformedBlock) {
    const std::vector<std::string> refused = {
        "[Activate]",  // no NUL anywhere in the block
        std::string(60, '\0'),
        Block("Activate"),
        Block("[Activate"),
        Block("[Activate]]"),
        Block("[Activate] "),
        Block(" [Activate]"),
        Block("[Activate()]"),
        Block("[Close]"),
        Block("[GoTo]"),
        Block("[GoTo()]"),
        Block("[GoTo(\"\")]"),
        Block("[GoTo(Genesis 1)]"),
        Block("[GoTo(\"Genesis 1)]"),
        Block("[GoTo(\"Genesis 1\"]"),
        Block("[GoTo(\"Gen\"esis 1\")]"),
        Block("[GoTo(\"Genesis\n1\")]"),
        Block("[GoTo(\"Genesis 1\")][Activate]"),
        Block("[GoTo(\"" + std::string(kCommandArgumentMax + 1, 'a') + "\")]", 300),
        Block("[Translation(KJV)]"),
        Block("[LoadProgVersion()]", 40),
        Block("[LoadProgVersion(0)]", 40),
        Block("[LoadProgVersion(4294967296)]", 40),
        Block("[LoadProgVersion(-1)]", 40),
        Block("[LoadProgVersion(12a)]", 40),
        Block("[LoadProgVersion(\"12\")]", 40),
        Block("[LoadTranslations(00000000012)]", 40),
    };
    for (const std::string& block : refused) {
        SCOPED_TRACE(block.c_str());
        EXPECT_FALSE(ParsePassageCommand(block));
    }
    // The longest argument still taken.
    EXPECT_TRUE(ParsePassageCommand(Block("[GoTo(\"" + std::string(kCommandArgumentMax, 'a') + "\")]", 300)));
}

// Blanks are trimmed at both ends, and Windows-1252 bytes become UTF-8 (0xE9 to C3 A9). Text that
// is empty after trimming gives no reference.
TEST(PassageReference, GoesToSwordWithoutItsBlanksAndInUtf8) {
    EXPECT_EQ(*ReferenceForParsing(" John 3:16"), "John 3:16");
    EXPECT_EQ(*ReferenceForParsing("Genesis 1-3  "), "Genesis 1-3");
    EXPECT_EQ(*ReferenceForParsing("G\xE9n\xE8se 1"), "G\xC3\xA9n\xC3\xA8se 1");
    EXPECT_FALSE(ReferenceForParsing("   "));
    EXPECT_FALSE(ReferenceForParsing(""));
    // The en dash of Windows-1252 is a range's hyphen, between verses and between chapters.
    EXPECT_EQ(*ReferenceForParsing("John 3:16\x96" "18"), "John 3:16-18");
    EXPECT_EQ(*ReferenceForParsing("Genesis 1\x96" "3"), "Genesis 1-3");
}

// Pieces are separated by ';' or ','; for example, "John 3:16,18, 20-21;Rom 5:8" has 4. Words or
// letters between or after references, a trailing separator, a leading comma, a doubled hyphen, a
// bracketed note or a book-less "3 4" all refuse the whole reference.
TEST(PassageReference, CountsThePiecesOfAReferenceReadWhole) {
    struct Case {
        const char* reference;
        std::size_t pieces;  // 0: refused
    };
    const Case cases[] = {
        {"John 3:16", 1},
        {"Genesis 1-3", 1},
        {"Gen.1.1", 1},
        {"1 John 2:3-3:4", 1},
        {"1. Jn 2", 1},
        {"I Corinthians 13:13", 1},
        {"Song of Solomon 2:1-4", 1},
        {"Genesis 50 - Exodus 2", 1},
        {"Matthew 1:1-", 1},
        {"Psalms", 1},
        {"G\xC3\xA9n\xC3\xA8se 1", 1},
        {"Psalm 23; John 3:16", 2},
        {"John 3:16,18, 20-21;Rom 5:8", 4},
        {"John 3:16 and Rom 5:8", 0},
        {"John 3:16 Rom 5:8", 0},
        {"John 3:16a", 0},
        {"John 3:16;", 0},
        {", John 3:16", 0},
        {"John 3:16--18", 0},
        {"John 3:16 (KJV)", 0},
        {"John 3:16!", 0},
        {"3 4", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const Result<std::size_t> pieces = ReferencePieces(c.reference);
        if (c.pieces == 0) {
            EXPECT_FALSE(pieces);
        } else {
            ASSERT_TRUE(pieces) << pieces.Error().Message();
            EXPECT_EQ(*pieces, c.pieces);
        }
    }
}

TEST(PassageReference, XiphosAddressNamesTheModuleAndTheFirstVerse) {
    const VersePlace verse{"Exodus", 3, 1};
    EXPECT_EQ(XiphosAddress("engKJV2006eb", verse), "sword://engKJV2006eb/Exodus 3:1");
    EXPECT_EQ(XiphosAddress("", verse), "sword:///Exodus 3:1");
    // A name that would change the address's meaning leaves the module to Xiphos.
    EXPECT_EQ(XiphosAddress("KJV/../x", verse), "sword:///Exodus 3:1");
    EXPECT_EQ(XiphosAddress("K JV", verse), "sword:///Exodus 3:1");
    EXPECT_EQ(XiphosAddress("KJV", {"I Corinthians", 13, 1}), "sword://KJV/I Corinthians 13:1");
}

// SeparateNotes adds one blank after a closing </note> or a self-closed <note/> when the
// characters on both sides are joined, whether letters, markup or UTF-8 letters. A blank or
// punctuation on either side, a note at either end of the text, or another tag such as <notes> is
// left as it is.
TEST(ModuleText, NotesBetweenTwoWordsLeaveABlankBehind) {
    struct Case {
        std::string raw;
        std::string separated;
    };
    const std::vector<Case> cases = {
        // As the WEB writes Genesis 1:1 and John 3:16.
        {"<w>God</w><note placement=\"foot\">Elohim.</note><w>created</w>",
         "<w>God</w><note placement=\"foot\">Elohim.</note> <w>created</w>"},
        {"only born</q><note>x</note><q marker=\"\"><w>Son</w>", "only born</q><note>x</note> <q marker=\"\"><w>Son</w>"},
        {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82<note>n</note>\xCE\xB8\xCE\xB5",
         "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82<note>n</note> \xCE\xB8\xCE\xB5"},
        // A blank or a mark on either side already parts them.
        {"God <note>n</note>created", "God <note>n</note>created"},
        {"earth<note>n</note>.", "earth<note>n</note>."},
        {"<note>n</note>In", "<note>n</note>In"},
        {"God<note>n</note>", "God<note>n</note>"},
        {"God<note/>created", "God<note/> created"},
        {"God<notes>n</notes>created", "God<notes>n</notes>created"},
        // Unclosed markup is passed on as it is.
        {"God<note>never closed", "God<note>never closed"},
        {"God<note", "God<note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(SeparateNotes(c.raw), c.separated);
    }
    // CollapseBlanks trims the ends and turns each run of blanks, tabs, CR and LF into one blank.
    EXPECT_EQ(CollapseBlanks("\n  For God\tso  loved\r\n the world. "), "For God so loved the world.");
}

// SplitTitles moves each <title> element into titles, joined by one blank. Everything else stays
// in rest, including markup before a title and the blank after it. A lookalike tag or an unclosed
// title leaves the text whole.
TEST(ModuleText, TitlesAVerseOpensWithArePartedFromItsText) {
    struct Case {
        std::string raw;
        std::string titles;
        std::string rest;
    };
    const std::vector<Case> cases = {
        // As the KJV writes Psalm 3:1.
        {"<div sID=\"pv1\"/><title type=\"psalm\">A <w>Psalm</w> of David.</title> <l/>LORD, how",
         "<title type=\"psalm\">A <w>Psalm</w> of David.</title>", "<div sID=\"pv1\"/> <l/>LORD, how"},
        {"<title>One</title><title canonical=\"true\">Two</title>Text", "<title>One</title> <title canonical=\"true\">Two</title>",
         "Text"},
        {"No title here", "", "No title here"},
        {"<titles>x</titles>Text", "", "<titles>x</titles>Text"},
        {"<title>never closed", "", "<title>never closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const TitledEntry entry = SplitTitles(c.raw);
        EXPECT_EQ(entry.titles, c.titles);
        EXPECT_EQ(entry.rest, c.rest);
    }
    // Text made only of blanks collapses to an empty string.
    EXPECT_EQ(CollapseBlanks(" \n "), "");
}

// A module is offered under its abbreviation unless that abbreviation is empty, over 19
// characters, contains a blank, or has a character outside Windows-1252; in those cases it is
// offered under its module name. It is left out when its abbreviation is already taken by an
// earlier module, or when it must fall back to a name that is too long.
TEST(TranslationCatalog, OffersEachModuleUnderANameAClientCanKeep) {
    const TranslationCatalog catalog({
        {"engWEB2015eb", "WEB", "World English Bible"},
        {"engKJV2006eb", "KJV", "King James Version"},
        {"KJV", "KJV", "King James Version (1769)"},          // a second KJV: left out
        {"GerSch", "", "Schlachter"},                           // no abbreviation: its name
        {"LongAbbrev", "ABCDEFGHIJKLMNOPQRST", "20 letters"},  // too long: its name
        {"Blanks", "Two Words", "blank inside"},               // its name
        {"Greek", "\xCE\x9B\xCE\xA7\xCE\xA7", "LXX"},          // not Windows-1252: its name
        {"FrLSG", "LSG\xC3\xA9", "accented"},                   // Windows-1252 after all
        {"ThisModuleNameIsLonger", "", "nothing usable"},      // left out
    });
    std::vector<std::string> names;
    for (const OfferedTranslation& t : catalog.Offered()) names.push_back(t.abbreviation);
    // The order ignores case: LongAbbrev precedes LSGé because 'o' sorts before 's', though by
    // byte 'S' comes before 'o'. LSGé is offered in Windows-1252, with é as 0xE9.
    EXPECT_EQ(names, (std::vector<std::string>{"Blanks", "GerSch", "Greek", "KJV", "LongAbbrev", "LSG\xE9", "WEB"}));
    EXPECT_EQ(catalog.ListText(), "Blanks GerSch Greek KJV LongAbbrev LSG\xE9 WEB");

    // Find matches an abbreviation or a module name in any case, including 0xC9 É against 0xE9 é.
    // An unknown or empty name gives nullptr. The default is the KJV module listed first.
    ASSERT_NE(catalog.Find("kjv"), nullptr);
    EXPECT_EQ(catalog.Find("kjv")->module.name, "engKJV2006eb");
    EXPECT_EQ(catalog.Find("ENGWEB2015EB")->abbreviation, "WEB");
    EXPECT_EQ(catalog.Find("lsg\xC9")->module.name, "FrLSG");
    EXPECT_EQ(catalog.Find("NIV"), nullptr);
    EXPECT_EQ(catalog.Find(""), nullptr);
    EXPECT_EQ(catalog.Default()->module.name, "engKJV2006eb");
}

// ListText joins names with one blank and stops before a name that would take it past 99
// characters.
TEST(TranslationCatalog, ListStaysWithinTheSharedBlock) {
    std::vector<BibleModule> modules;
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(10 + i);
        modules.push_back({"Mod" + n, "ABCDEFGHIJKLMNOPQ" + n, ""});  // 19 characters each
    }
    const TranslationCatalog catalog(modules);
    const std::string list = catalog.ListText();
    // Five whole names and their blanks make 99; a sixth would not fit.
    EXPECT_EQ(list.size(), 99u);
    // Four names with their blanks take 4 × 20 = 80 characters, so the fifth name, Mod14's
    // abbreviation, starts at position 80.
    EXPECT_EQ(list.substr(80), "ABCDEFGHIJKLMNOPQ14");
    // Every module can still be chosen by name.
    EXPECT_NE(catalog.Find("ABCDEFGHIJKLMNOPQ21"), nullptr);

    // An empty catalog lists nothing and has no default. Without a KJV, a sole module is the
    // default.
    EXPECT_EQ(TranslationCatalog({}).ListText(), "");
    EXPECT_EQ(TranslationCatalog({}).Default(), nullptr);
    EXPECT_EQ(TranslationCatalog({{"engWEB2015eb", "WEB", ""}}).Default()->abbreviation, "WEB");
}

TEST(TranslationCatalog, CutListKeepsTheDefaultAndTheUsersChoicesFirst) {
    // Thirty modules that sort before the KJV and the WEB would crowd them out of a plain cut.
    std::vector<BibleModule> modules{{"engWEB2015eb", "WEB", ""}, {"engKJV2006eb", "KJV", ""}};
    for (int i = 10; i < 40; ++i) modules.push_back({"Mod" + std::to_string(i), "AB" + std::to_string(i), ""});
    const TranslationCatalog catalog(modules);
    struct Case {
        std::vector<std::string> kept;
        std::string expected;
    };
    // "AB10 AB11 ... ABnn": the first of the others, in order.
    auto others = [](int last) {
        std::string list;
        for (int i = 10; i <= last; ++i) list += "AB" + std::to_string(i) + " ";
        return list;
    };
    // others(28) is AB10 to AB28: 19 names of 4 characters plus a blank each, 95 characters.
    // Adding "KJV" makes 98, and another name would pass 99. Kept names and the default come last
    // in sorted order, so the run of others shrinks instead: 90 + "KJV WEB" = 97, and 85 + "AB39
    // KJV WEB" = 97.
    const Case cases[] = {
        {{}, others(28) + "KJV"},                  // 98 characters: the default, then what fits
        {{"web"}, others(27) + "KJV WEB"},         // the user's choice, by its name in any case
        {{"AB39", "engWEB2015eb", "NIV", ""}, others(26) + "AB39 KJV WEB"},  // module names; unknown ones passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string list = catalog.ListText(c.kept);
        EXPECT_EQ(list, c.expected);
        EXPECT_LE(list.size(), 99u);
    }
    // Without a KJV the default is the first of the offer, which a cut keeps anyway.
    const TranslationCatalog few({{"a", "ZZ", ""}, {"b", "AA", ""}});
    // AA sorts first in the offer, so it is the default and stays in the list next to the kept ZZ.
    EXPECT_EQ(few.ListText({"ZZ"}), "AA ZZ");
}

// CommonBookName turns SWORD's book names into the forms references use: roman numerals become
// digits, Psalms becomes Psalm, and Revelation of John is shortened. Other names pass unchanged.
TEST(PassageText, BooksGoByTheNamesReferencesUse) {
    const std::pair<std::string, std::string> cases[] = {
        {"Revelation of John", "Revelation"}, {"Psalms", "Psalm"},     {"I Samuel", "1 Samuel"},
        {"II Kings", "2 Kings"},              {"III John", "3 John"},   {"Isaiah", "Isaiah"},
        {"Song of Solomon", "Song of Solomon"}, {"Genesis", "Genesis"},
    };
    for (const auto& [sword, common] : cases) EXPECT_EQ(CommonBookName(sword), common) << sword;
}

// PassageHtml writes the reference as an h2, then the translation's description and abbreviation
// in italics. It starts an h3 whenever the book or chapter changes, and writes each verse as a
// superscript number, a no-break space and its text. Every text is HTML-escaped.
TEST(PassageText, HeadsEachChapterAndEscapesEveryText) {
    Passage passage;
    passage.verses = {{{"Genesis", 2, 25}, "naked & not <ashamed>"},
                      {{"Genesis", 3, 1}, "Now the serpent"},
                      {{"Genesis", 3, 2}, "And the woman"}};
    const std::string html =
        PassageHtml({"Gen <2>", {"KJV", {"engKJV2006eb", "KJV", "King \"James\""}}, passage});
    EXPECT_EQ(html,
              "<h2>Gen &lt;2&gt;</h2>\n<p><i>King &quot;James&quot; (KJV)</i></p>\n"
              "<h3>Genesis 2</h3>\n<p><sup>25</sup>&nbsp;naked &amp; not &lt;ashamed&gt;</p>\n"
              "<h3>Genesis 3</h3>\n<p><sup>1</sup>&nbsp;Now the serpent <sup>2</sup>&nbsp;And the woman</p>\n");
    // A superscription stands apart above its verse; chapters go by the names references use.
    Passage psalm;
    // The third field of the first verse is its superscription. It becomes an h4 after the chapter
    // heading and before the paragraph.
    psalm.verses = {{{"Psalms", 102, 1}, "Hear my prayer", "A Prayer of the afflicted"},
                    {{"Psalms", 102, 2}, "Hide not thy face"},
                    {{"Revelation of John", 4, 11}, "Thou art worthy"}};
    EXPECT_EQ(PassageHtml({"Psalm 102", {"KJV", {"engKJV2006eb", "KJV", "KJV"}}, psalm}),
              "<h2>Psalm 102</h2>\n<p><i>KJV (KJV)</i></p>\n"
              "<h3>Psalm 102</h3>\n<h4><i>A Prayer of the afflicted</i></h4>\n"
              "<p><sup>1</sup>&nbsp;Hear my prayer <sup>2</sup>&nbsp;Hide not thy face</p>\n"
              "<h3>Revelation 4</h3>\n<p><sup>11</sup>&nbsp;Thou art worthy</p>\n");

    // A shortened passage adds a note about the 2500-verse limit to the page.
    passage.shortened = true;
    EXPECT_NE(PassageHtml({"x", {"KJV", {"engKJV2006eb", "", ""}}, passage}).find("Only the first 2500 verses"),
              std::string::npos);
}

}  // namespace
}  // namespace lampstep
