/*
 * Checks the text helpers and the filter expressions built on them, mostly with tables of inputs
 * and expected results. Expressions are taken apart from the outside in: groups and logic
 * operators first, then one relational operator, whose two sides are compared as texts. Bad
 * operands end in an exception with code -1 and a text from the message table. That table is
 * global state, so the test that replaces it has to put it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes.h"
#include "KsMessages.h"
#include "KsText.h"
#include "SysUtils.h"
#include "TestSupport.h"

using vantrel::test::TempDir;

namespace {

std::vector<std::string> Items(const TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
}

}  // namespace

// Both ends must be quotes for anything to be removed, and inner quotes stay. A text that is a
// single quote counts as both ends and becomes empty.
TEST(TextHelpers, UnquoteRemovesExactlyOnePair) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},     {"\"word\"", "word"}, {"\"word", "\"word"}, {"word\"", "word\""},   {"\"", ""},
        {"\"\"", ""}, {"\"a\"b\"", "a\"b"}, {"\" a \"", " a "},   {"\"\"x\"\"", "\"x\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Unquote(c.text), c.expected) << c.text;
}

// The search goes on behind the inserted text. In aaa the first aa becomes a, and the one a left
// over is no match, giving aa; a rescan would shrink it to a. Replacing b by bb would not end with
// a rescan. An empty search text changes nothing.
TEST(TextHelpers, ReplaceAllNeverRescans) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"aaa", "aa", "a", "aa"}, {"[TIME] and [TIME].", "[TIME]", "12:00", "12:00 and 12:00."},
        {"abc", "", "x", "abc"},  {"abc", "b", "", "ac"},
        {"ab", "b", "bb", "abb"}, {"xyz", "q", "r", "xyz"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected) << c.text;
}

// Each separator adds a piece, so three commas give four pieces, empty ones included, and blanks
// are kept. Empty text is the exception and gives no piece at all.
TEST(TextHelpers, SplitToStringsAppendsEveryPiece) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,,b,", {"a", "", "b", ""}},
        {",a", {"", "a"}},
        {"a, b ", {"a", " b "}},
        {",", {"", ""}},
        {"abc", {"abc"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TStringList list;
        // An entry from before the call shows that the pieces are appended and the list is not
        // cleared.
        list.Add("kept");
        SplitToStrings(c.text, list, ',');
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(Items(list), expected) << c.text;
    }
}

TEST(TextHelpers, IndexOfStringAndScanCharSet) {
    static const char* const classes[] = {"TLabel", "TEdit", "TEdit", "TButton", nullptr};
    // The first of two equal entries is found. The last argument turns case sensitivity on, and
    // the null pointer ends the table.
    EXPECT_EQ(IndexOfString(classes, "tedit", false), 1);
    EXPECT_EQ(IndexOfString(classes, "tedit", true), -1);
    EXPECT_EQ(IndexOfString(classes, "TButton", true), 3);
    EXPECT_EQ(IndexOfString(classes, "", false), -1);
    EXPECT_EQ(IndexOfString(RelationalOperators, "=", true), 5);

    // Positions count from 1. The result is the last position of the run of listed characters that
    // begins at start: in n12x from 2 the run is 12, ending at 3. It is 0 when the run is empty or
    // start lies outside the text.
    const std::string digits = "0123456789";
    struct Case {
        const char* text;
        int start;
        int expected;
    } cases[] = {
        {"n12x", 2, 3}, {"n12", 2, 3}, {"n12", 1, 0}, {"n12", 4, 0}, {"n12", 0, 0}, {"", 1, 0}, {"7", 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ScanCharSet(c.text, c.start, digits), c.expected) << c.text << c.start;
    EXPECT_EQ(ScanCharSet("n-2.5}", 2, "0123456789-."), 5);
}

// The operator earliest in the table wins, not the leftmost in the text: a=b>c splits at the >
// sign. The two-character operators tested come before > and =, so a >= b is not cut at its >
// sign.
TEST(FilterExpressions, SplitAtOperatorFollowsTheTableOrder) {
    struct Case {
        const char* expr;
        int op;
        const char* left;
        const char* right;
    } cases[] = {
        {"a >= b", 1, "a ", " b"}, {"a > b", 3, "a ", " b"}, {"a=b>c", 3, "a=b", "c"}, {"x<>y", 0, "x", "y"},
        {"a<b<=c", 2, "a<b", "c"}, {"=", 5, "", ""},         {"none", -1, "L", "R"},
    };
    for (const Case& c : cases) {
        // Without an operator both outputs keep what they held, which these two letters make
        // visible.
        std::string left = "L", right = "R";
        EXPECT_EQ(SplitAtOperator(c.expr, RelationalOperators, left, right), c.op) << c.expr;
        EXPECT_EQ(left, c.left) << c.expr;
        EXPECT_EQ(right, c.right) << c.expr;
    }
}

// An & binds tighter than a |, so a=a|b=b&c=d is true. A side that no longer matters is not
// evaluated: a=a| passes despite its empty right side. The relational split ignores quotes, so the
// quoted a=b is cut at its first = sign and compares unequal.
TEST(FilterExpressions, EvaluateTable) {
    struct Case {
        const char* expr;
        bool value;
    } cases[] = {
        // Relations compare trimmed, unquoted operands as texts.
        {"\"VNX-7350AP\"=VNX-7350AP", true},
        {"\"VNX-7450AP\"=VNX-7350AP", false},
        {" a > b ", false},
        {"b>a", true},
        {"10<9", true},
        {"a>=a", true},
        {"a<=b", true},
        {"a<>a", false},
        {"ab>a", true},
        {"\xe9>z", true},  // unsigned bytes
        {"A=a", false},
        // Literals in any case, untrimmed.
        {"true", true},
        {"FALSE", false},
        {"True", true},
        // Groups, "|" and "&" with short-circuiting.
        {"(a=a)&(b=b)", true},
        {"(a=a)&(b=c)", false},
        {"((a=b)|(c=c))&true", true},
        {"a=b|c=c", true},
        {"a=a|", true},
        {"a=b&", false},
        {"a=a|b=b&c=d", true},
        {"a=b|b=b&c=d", false},
        // A leading "!" negates; elsewhere it is text.
        {"!a=b", true},
        {"!(a=a)", false},
        {"!a=a&b=b", false},
        {"a!=a!", true},
        {"a=b&!x", false},
        {"a=a& !b=!b", true},
        // Only the first quoted span protects operator characters.
        {"\"a|b\"=\"a|b\"", true},
        {"\"a|b\"=x|true", false},
        {"\"(a\"=\"(a\"", true},
        {"\"a&b\"=\"a&b\"", true},
        {"\"a=b\"=\"a=b\"", false},
        // Unbalanced parentheses stay part of the operands.
        {"(a=(a", true},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(EvaluateBoolean(c.expr), c.value) << c.expr;
        } catch (const Exception& e) {
            ADD_FAILURE() << c.expr << ": " << e.Message;
        }
    }
}

TEST(FilterExpressions, BadOperandsThrowCodeMinusOne) {
    // The counterparts of the short-circuit cases: in a=b| and a=a& the left side decides nothing,
    // so the empty right side is evaluated and throws. Literals with blanks around them are not
    // recognised.
    const char* const cases[] = {
        "", "yes", " true", "true ", "(a=a) & (b=b)", "a=b|", "a=a&", "a=b|!", "()",
    };
    for (const char* expr : cases) {
        try {
            EvaluateBoolean(expr);
            ADD_FAILURE() << "no exception for '" << expr << "'";
        } catch (const Exception& e) {
            EXPECT_EQ(e.HelpContext, -1) << expr;
            EXPECT_EQ(e.Message, "(KsCommon) Bad logic operand!") << expr;
        }
    }
}

TEST(FilterExpressions, NowIsTheCurrentDayCount) {
    // "NOW" becomes the current day count as text, so it compares against a day count with the
    // same number of integer digits.
    EXPECT_TRUE(EvaluateBoolean("now>40000"));
    // Neither quotes nor case keep the word from being replaced.
    EXPECT_TRUE(EvaluateBoolean("\"NOW\"<99999"));
    EXPECT_FALSE(EvaluateBoolean("Now=45000"));
}

TEST(FilterExpressions, FailureTextComesFromTheLiveTable) {
    TempDir dir;
    // Code -1 takes the second line of the file, the entry at index 1.
    dir.Write("common.err", "ok\noperand?\n");
    const char* const* saved = CommonMessages;
    LoadMessageTable(&CommonMessages, dir.File("common.err"));
    try {
        CompareOperands("maybe");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "operand?");
        EXPECT_EQ(e.HelpContext, -1);
    }
    // Other tests here expect the built-in text, so the replaced table must not outlive this one.
    CommonMessages = saved;
}
