/*
 * Turns the text of a form resource into a tree of objects and lays an inheriting form's tree over
 * its base's. The parser reads by recursive descent with one token of lookahead: Next scans a
 * token into FToken, and the parse methods test it and call Next once they have used it. Faults
 * leave as EFormResourceError, so a caller gets a whole tree or nothing. InheritFormResource takes
 * two finished trees, checks the base, merges block by block and looks up the placed components in
 * the result. Merging copies, so neither input tree changes.
 */
#include "FormResource.h"

#include <cctype>

namespace {

struct Token {
    enum TType { tEnd, tName, tInt, tString, tSymbol };
    TType Type = tEnd;
    std::string Text;  // name, decoded string, or the symbol
    int64_t Int = 0;
    int Line = 0;
};

bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

class Parser {
public:
    // Reads the first token at once, since the parse methods expect FToken to hold the token they
    // are to look at. The parser keeps references to both strings, so they must outlive it.
    Parser(const std::string& text, const std::string& fileName) : FText(text), FFile(fileName) { Next(); }

    TResObject Root() {
        if (!IsName("object") && !IsName("inherited")) Fail("the resource must start with \"object\" or \"inherited\"");
        TResObject root = Object();
        if (FToken.Type != Token::tEnd) Fail("unexpected " + Describe(FToken) + " after the form's end");
        return root;
    }

private:
    // Without a line, the fault is placed at the current token. Next sets that token's line before
    // it scans the rest, so faults found inside a token name the right line too.
    [[noreturn]] void Fail(const std::string& what, int line = 0) const {
        throw EFormResourceError(FFile + ":" + std::to_string(line ? line : FToken.Line) + ": " + what);
    }

    static std::string Describe(const Token& t) {
        switch (t.Type) {
            case Token::tEnd:
                return "end of resource";
            case Token::tString:
                return "string '" + t.Text + "'";
            case Token::tInt:
                return "number " + std::to_string(t.Int);
            default:
                return "\"" + t.Text + "\"";
        }
    }

    bool IsName(const char* name) const { return FToken.Type == Token::tName && FToken.Text == name; }
    bool IsSymbol(char c) const { return FToken.Type == Token::tSymbol && FToken.Text[0] == c; }

    void Expect(char c) {
        if (!IsSymbol(c)) Fail(std::string("\"") + c + "\" expected, found " + Describe(FToken));
        Next();
    }

    std::string ExpectName(const char* what) {
        if (FToken.Type != Token::tName) Fail(std::string(what) + " expected, found " + Describe(FToken));
        std::string name = FToken.Text;
        Next();
        return name;
    }

    // object Name: Class ... end (or inherited Name: Class ... end)
    TResObject Object() {
        // Only the way out through "end" takes FDepth back down; a fault throws and ends the whole
        // parse, so the count need not be restored then.
        ++FDepth;
        TResObject object;
        object.Line = FToken.Line;
        object.Inherited = IsName("inherited");
        Next();  // "object" or "inherited"
        object.Name = ExpectName("a component name");
        if (object.Name.find('.') != std::string::npos) Fail("a component name has no dots: " + object.Name);
        Expect(':');
        object.ClassName = ExpectName("a class name");
        // The first token of each entry decides what it is, so end, object, inherited, turns and
        // placed cannot serve as property names here. The comparison is case-sensitive: "End"
        // would be read as a property name.
        for (;;) {
            if (FToken.Type == Token::tEnd)
                Fail("missing \"end\" of object " + object.Name + " (opened at line " + std::to_string(object.Line) +
                     ")");
            if (IsName("end")) {
                Next();
                --FDepth;
                return object;
            }
            if (IsName("object") || IsName("inherited")) {
                object.Children.push_back(Object());
            } else if (IsName("turns")) {
                Next();
                object.Turns = ExpectName("the name of a group of controls that take turns");
            } else if (IsName("placed")) {
                // FDepth is 1 while the root's own entries are read and 2 or more inside a child.
                if (FDepth > 1) Fail("only the form's root declares placed components");
                TResObject placed;
                placed.Line = FToken.Line;
                Next();
                placed.Name = ExpectName("a component name");
                Expect(':');
                placed.ClassName = ExpectName("a class name");
                object.Placed.push_back(placed);
            } else {
                object.Properties.push_back(Property());
            }
        }
    }

    TResProperty Property() {
        TResProperty p;
        p.Line = FToken.Line;
        p.Name = ExpectName("a property name");
        Expect('=');
        p.Value = Value();
        return p;
    }

    TResValue Value() {
        TResValue v;
        if (FToken.Type == Token::tInt) {
            v.Kind = TResValue::vInt;
            v.Int = FToken.Int;
            Next();
        } else if (FToken.Type == Token::tString) {
            v.Kind = TResValue::vString;
            v.Text = StringExpr();
        } else if (FToken.Type == Token::tName) {
            v.Kind = TResValue::vIdent;
            v.Text = FToken.Text;
            Next();
        } else if (IsSymbol('[')) {
            v.Kind = TResValue::vSet;
            Next();
            // [] gives an empty set, and a comma before the bracket is accepted: [a, b,] reads as
            // a and b. At the end of the text ExpectName fails, so the loop cannot run on.
            while (!IsSymbol(']')) {
                v.Items.push_back(ExpectName("a set member"));
                if (IsSymbol(','))
                    Next();
                else if (!IsSymbol(']'))
                    Fail("\",\" or \"]\" expected in a set, found " + Describe(FToken));
            }
            Next();
        } else if (IsSymbol('(')) {
            v.Kind = TResValue::vList;
            Next();
            // Strings follow one another without commas, and each StringExpr makes one entry: ('a'
            // 'b' + 'c') gives a and bc.
            while (!IsSymbol(')')) {
                if (FToken.Type == Token::tString)
                    v.Items.push_back(StringExpr());
                else
                    Fail("a string or \")\" expected in a list, found " + Describe(FToken));
            }
            Next();
        } else if (IsSymbol('<')) {
            v.Kind = TResValue::vCollection;
            Next();
            while (!IsSymbol('>')) {
                if (!IsName("item")) Fail("\"item\" or \">\" expected in a collection, found " + Describe(FToken));
                TResItem item;
                item.Line = FToken.Line;
                Next();
                while (!IsName("end")) {
                    if (FToken.Type == Token::tEnd)
                        Fail("missing \"end\" of the item opened at line " + std::to_string(item.Line));
                    item.Properties.push_back(Property());
                }
                Next();
                v.Collection.push_back(std::move(item));
            }
            Next();
        } else {
            Fail("a value expected, found " + Describe(FToken));
        }
        return v;
    }

    // 'a' + 'b' (a string token already holds adjacent pieces such as 'a'#13'b').
    std::string StringExpr() {
        std::string s = FToken.Text;
        Next();
        while (IsSymbol('+')) {
            Next();
            if (FToken.Type != Token::tString) Fail("a string expected after \"+\", found " + Describe(FToken));
            s += FToken.Text;
            Next();
        }
        return s;
    }

    void SkipBlanks() {
        for (;;) {
            while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos]))) {
                if (FText[FPos] == '\n') ++FLine;
                ++FPos;
            }
            // The comment's newline is left for the blank loop above, which counts it in FLine;
            // hence another round, which also takes further comment lines.
            if (FPos + 1 < FText.size() && FText[FPos] == '/' && FText[FPos + 1] == '/') {
                while (FPos < FText.size() && FText[FPos] != '\n') ++FPos;
                continue;
            }
            return;
        }
    }

    int64_t Digits(int base) {
        const size_t start = FPos;
        int64_t n = 0;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            // Tested before the digit is added, so the product stays far inside int64_t: n is at
            // most 2^40 here, and times 16 plus 15 that is 2^44 + 15.
            if (n > (int64_t{1} << 40)) Fail("number too large");
            n = n * base + d;
            ++FPos;
        }
        if (FPos == start) Fail("digits expected");
        return n;
    }

    // Scans one token from FPos. The order of the tests matters for + and -: directly before a
    // digit or $ they are a number's sign, otherwise + is the symbol that joins strings and - is a
    // fault.
    void Next() {
        SkipBlanks();
        FToken = Token{};
        FToken.Line = FLine;
        if (FPos >= FText.size()) return;
        const char c = FText[FPos];
        if (NameStart(c)) {
            const size_t start = FPos;
            while (FPos < FText.size() && NameChar(FText[FPos])) ++FPos;
            FToken.Type = Token::tName;
            FToken.Text = FText.substr(start, FPos - start);
            if (FToken.Text.back() == '.' || FToken.Text.find("..") != std::string::npos)
                Fail("malformed name " + FToken.Text);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
                   ((c == '-' || c == '+') && FPos + 1 < FText.size() &&
                    (std::isdigit(static_cast<unsigned char>(FText[FPos + 1])) || FText[FPos + 1] == '$'))) {
            bool negative = false;
            if (c == '-' || c == '+') {
                negative = c == '-';
                ++FPos;
            }
            int base = 10;
            if (FText[FPos] == '$') {
                base = 16;
                ++FPos;
            }
            FToken.Type = Token::tInt;
            FToken.Int = negative ? -Digits(base) : Digits(base);
            // A number must end where its digits end: 12px and 1.5 are refused rather than split
            // into two tokens.
            if (FPos < FText.size() && NameChar(FText[FPos])) Fail("malformed number");
        } else if (c == '\'' || c == '#') {
            FToken.Type = Token::tString;
            // Quoted pieces and # codes that touch form one token: 'a'#13'b' is three characters.
            // A blank between them ends it, which is what separates the strings of a list.
            while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
                if (FText[FPos] == '#') {
                    ++FPos;
                    // #65 and #$41 both give the letter A. A code becomes one byte, hence the
                    // limit of 255.
                    const int64_t code = FPos < FText.size() && FText[FPos] == '$' ? (++FPos, Digits(16)) : Digits(10);
                    if (code > 255) Fail("character code " + std::to_string(code) + " is above 255");
                    FToken.Text += static_cast<char>(code);
                    continue;
                }
                ++FPos;
                for (;;) {
                    if (FPos >= FText.size() || FText[FPos] == '\n') Fail("unterminated string");
                    // A quote ends the piece unless a second one follows at once: 'it''s' gives
                    // it's, while '' alone gives an empty string.
                    if (FText[FPos] == '\'') {
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                            FToken.Text += '\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    FToken.Text += FText[FPos++];
                }
            }
        } else if (std::string("=:[](),<>+").find(c) != std::string::npos) {
            FToken.Type = Token::tSymbol;
            FToken.Text = std::string(1, c);
            ++FPos;
        } else {
            Fail(std::string("unexpected character '") + c + "'");
        }
    }

    const std::string& FText;
    const std::string& FFile;
    int FDepth = 0;  // the objects open; the root is 1
    size_t FPos = 0;
    int FLine = 1;
    Token FToken;
};

}  // namespace

std::string TResValue::Describe() const {
    switch (Kind) {
        case vInt:
            return std::to_string(Int);
        case vString:
            return "'" + Text + "'";
        case vIdent:
            return Text;
        case vSet: {
            std::string s = "[";
            for (size_t i = 0; i < Items.size(); ++i) s += (i ? ", " : "") + Items[i];
            return s + "]";
        }
        case vList:
            return "a string list";
        case vCollection:
            return "a collection";
    }
    return "";
}

TResObject ParseFormResource(const std::string& text, const std::string& fileName) {
    return Parser(text, fileName).Root();
}

namespace {

// The component of that name in the tree under o, or null.
const TResObject* FindComponent(const TResObject& o, const std::string& name) {
    // Depth first, in the order of the children, so of two equal names the first in the tree wins.
    // o itself is not compared. The pointer leads into o's tree and holds only while that tree is
    // unchanged.
    for (const TResObject& child : o.Children) {
        if (child.Name == name) return &child;
        if (const TResObject* found = FindComponent(child, name)) return found;
    }
    return nullptr;
}

// The whole tree of a resource that inherits nothing: inherited blocks are faults there.
void CheckNothingInherited(const TResObject& o, const std::string& fileName) {
    if (o.Inherited)
        throw EFormResourceError(fileName + ":" + std::to_string(o.Line) + ": " + o.ClassName + " " + o.Name +
                                 ": inherited from no base form");
    for (const TResObject& child : o.Children) CheckNothingInherited(child, fileName);
}

// The base's object with the derived's block over it (both of one name and class).
TResObject Merge(const TResObject& base, const TResObject& derived, const std::string& fileName) {
    auto fail = [&](const TResObject& o, const std::string& what) -> void {
        throw EFormResourceError(fileName + ":" + std::to_string(o.Line) + ": " + o.ClassName + " " + o.Name + ": " +
                                 what);
    };
    TResObject merged = base;
    // For the root these may differ from the base's, as nothing compares them; nested blocks were
    // matched by name and class before the call.
    merged.Name = derived.Name;
    merged.ClassName = derived.ClassName;
    merged.Line = derived.Line;
    // The result holds no inherited blocks, so it can serve as the base of a further form and pass
    // CheckNothingInherited.
    merged.Inherited = false;
    if (!derived.Turns.empty()) merged.Turns = derived.Turns;
    // The base's properties first, then the derived's: a property given again overrides.
    merged.Properties.insert(merged.Properties.end(), derived.Properties.begin(), derived.Properties.end());

    // The children: each derived child at its place; a base child the derived block does not
    // name comes just before the first named child that follows it in the base, or at the end.
    std::vector<bool> named(base.Children.size(), false), placed(base.Children.size(), false);
    auto baseIndex = [&](const TResObject& child) -> size_t {
        for (size_t i = 0; i < base.Children.size(); ++i)
            if (base.Children[i].Name == child.Name) return i;
        fail(child, "the base form has no component " + child.Name + " in " + base.Name);
        return 0;
    };
    // All names are marked before anything is placed, because the second pass must know that a
    // base child named further down is not to be put in early. Added objects are left to that
    // pass.
    for (const TResObject& child : derived.Children) {
        if (!child.Inherited) continue;
        const size_t i = baseIndex(child);
        if (base.Children[i].ClassName != child.ClassName)
            fail(child, "the base form's " + child.Name + " is a " + base.Children[i].ClassName);
        if (named[i]) fail(child, "inherited twice");
        named[i] = true;
    }
    // Take base children A B C D and a derived block with inherited C, a new X, then inherited A.
    // C first brings in B, since A is named and waits; then come C, X and A, and D is left for the
    // end: B C X A D.
    merged.Children.clear();
    for (const TResObject& child : derived.Children) {
        if (!child.Inherited) {
            // An added object has no counterpart in the base, so an inherited block anywhere
            // inside it has nothing to stand for.
            CheckNothingInherited(child, fileName);
            merged.Children.push_back(child);
            continue;
        }
        const size_t i = baseIndex(child);
        for (size_t k = 0; k < i; ++k) {
            if (named[k] || placed[k]) continue;
            merged.Children.push_back(base.Children[k]);
            placed[k] = true;
        }
        merged.Children.push_back(Merge(base.Children[i], child, fileName));
        placed[i] = true;
    }
    // What follows the last named child in the base; if the block names none, every base child
    // comes here, after the added objects.
    for (size_t k = 0; k < base.Children.size(); ++k)
        if (!placed[k]) merged.Children.push_back(base.Children[k]);
    return merged;
}

}  // namespace

TResObject InheritFormResource(const TResObject& base, const TResObject& derived, const std::string& fileName) {
    if (!derived.Inherited)
        throw EFormResourceError(fileName + ":" + std::to_string(derived.Line) +
                                 ": a form that inherits another starts with \"inherited\"");
    // Merge copies base children as they stand, so an inherited block left in the base would slip
    // into the result. The base's own file name is not known here, hence the wording.
    CheckNothingInherited(base, "the base of " + fileName);
    TResObject merged = Merge(base, derived, fileName);
    // The components the base declares placed: the inheriting form's own tree creates each.
    merged.Placed.clear();
    // Searched in the merged tree, so the component may sit under any parent. The first fault has
    // no line, since a missing component has none.
    for (const TResObject& placed : base.Placed) {
        const TResObject* found = FindComponent(merged, placed.Name);
        if (!found)
            throw EFormResourceError(fileName + ": the base form's placed component " + placed.Name + " (" +
                                     placed.ClassName + ") is not created");
        if (found->ClassName != placed.ClassName)
            throw EFormResourceError(fileName + ":" + std::to_string(found->Line) + ": " + found->ClassName + " " +
                                     found->Name + ": the base form places a " + placed.ClassName);
    }
    return merged;
}
