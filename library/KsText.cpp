/*
 * Searches, splits and rewrites plain text, and evaluates boolean filter expressions on top of
 * that. EvaluateBoolean cuts an expression down by recursion, first at groups, then at "|", then
 * at "&", then at a leading "!", until CompareOperands can decide what is left. CompareOperands
 * cuts its piece in two with SplitAtOperator and compares the cleaned sides as texts. No state is
 * kept between calls.
 */
#include "KsText.h"

#include "Classes.h"
#include "KsMessages.h"
#include "SysUtils.h"

std::string Unquote(const std::string& text) {
    if (text.empty() || text.front() != '"' || text.back() != '"') return text;
    // A lone quote is both front and back, so it passes the test above, and size() - 2 would wrap
    // around for it.
    if (text.size() == 1) return "";
    return text.substr(1, text.size() - 2);
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty from would be found at start again and again without start ever advancing, so the
    // loop would not end.
    if (from.empty()) return text;
    std::string result;
    size_t start = 0;
    // Replacing "aa" by "b" in "aaa" finds a match at 0, moves start to 2 and then copies the
    // remaining "a", giving "ba".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result += to;
        start = at + from.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

void SplitToStrings(const std::string& text, TStringList& list, char delimiter) {
    if (text.empty()) return;
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
        list.Add(text.substr(start, at - start));
        start = at + 1;
    }
    // Runs even when nothing is left after the last delimiter: "a,,b" adds "a", "" and "b", and
    // "a," adds "a" and "".
    list.Add(text.substr(start));
}

int IndexOfString(const char* const* table, const std::string& text, bool caseSensitive) {
    if (!table) return -1;
    for (int i = 0; table[i]; ++i) {
        if (caseSensitive ? text == table[i] : SameText(text, table[i])) return i;
    }
    return -1;
}

int ScanCharSet(const std::string& text, int start, const std::string& set) {
    if (start < 1 || start > static_cast<int>(text.size())) return 0;
    // pos is 1-based and ends one past the run. With the digits as set, "ab12c" from 3 stops at 5
    // and returns 4.
    int pos = start;
    while (pos <= static_cast<int>(text.size()) && set.find(text[pos - 1]) != std::string::npos) ++pos;
    return pos == start ? 0 : pos - 1;
}

// The two-character operators must come before their single characters; with ">" first, "a>=b"
// would split into "a" and "=b". The order is also tied to the case numbers in CompareOperands, so
// change both together.
const char* const RelationalOperators[7] = {"<>", ">=", "<=", ">", "<", "=", nullptr};

int SplitAtOperator(const std::string& expr, const char* const* operators, std::string& left, std::string& right) {
    if (!operators) return -1;
    // Table order outranks position in the text: with RelationalOperators, "a=b<>c" splits at "<>"
    // and leaves "a=b" on the left. An empty operator is skipped, as it would match at position 0
    // of any text.
    for (int i = 0; operators[i]; ++i) {
        const std::string op = operators[i];
        const size_t at = op.empty() ? std::string::npos : expr.find(op);
        if (at == std::string::npos) continue;
        left = expr.substr(0, at);
        right = expr.substr(at + op.size());
        return i;
    }
    return -1;
}

namespace {

// Trimming comes first so that the quotes are the outermost characters when Unquote looks for
// them; blanks inside the quotes survive. NOW is replaced by the current time as number text,
// taken anew for each operand.
std::string Operand(const std::string& text) {
    std::string operand = Unquote(Trim(text));
    if (SameText(operand, "NOW")) operand = FloatToStr(Now());
    return operand;
}

}  // namespace

bool CompareOperands(const std::string& expr) {
    std::string left, right;
    const int op = SplitAtOperator(expr, RelationalOperators, left, right);
    if (op < 0) {
        if (SameText(expr, "true")) return true;
        if (SameText(expr, "false")) return false;
        ThrowCommonError(-1);
    }
    // The order is that of texts, not of numbers: "10" sorts before "9".
    const int order = CompareStr(Operand(left), Operand(right));
    switch (op) {
        case 0:
            return order != 0;
        case 1:
            return order >= 0;
        case 2:
            return order <= 0;
        case 3:
            return order > 0;
        case 4:
            return order < 0;
        default:
            return order == 0;
    }
}

namespace {

// The span between the first two double quotes: the one place that protects operator characters.
class QuotedSpan {
public:
    explicit QuotedSpan(const std::string& expr)
        : FOpen(expr.find('"')), FClose(FOpen == std::string::npos ? FOpen : expr.find('"', FOpen + 1)) {}
    // The bounds are exclusive, and with fewer than two quotes nothing is protected. In a="x|y"
    // the quotes stand at 2 and 6, so the "|" at 4 is held.
    bool Holds(size_t at) const { return FClose != std::string::npos && at > FOpen && at < FClose; }

private:
    // Must stay declared before FClose, whose initialiser reads it; members are initialised in
    // declaration order.
    size_t FOpen;
    size_t FClose;
};

// The ")" that closes the "(" at open, or npos when none does.
size_t ClosingParenthesis(const std::string& expr, size_t open) {
    // Counts the "(" at open itself, so nested pairs cancel out: for "((a))" from 0 the depth goes
    // 2, 1, 0 and the result is 4.
    int depth = 1;
    for (size_t i = open + 1; i < expr.size(); ++i) {
        if (expr[i] == '(') {
            ++depth;
        } else if (expr[i] == ')' && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

bool EvaluateBoolean(const std::string& expr) {
    const QuotedSpan quoted(expr);
    // The first group, unless a quote protects one of its parentheses, is evaluated first.
    const size_t open = expr.find('(');
    const size_t close = open == std::string::npos ? open : ClosingParenthesis(expr, open);
    if (close != std::string::npos && !quoted.Holds(open) && !quoted.Holds(close)) {
        const bool inner = EvaluateBoolean(expr.substr(open + 1, close - open - 1));
        // The group's result is put back as a literal that CompareOperands understands:
        // "(a=b)|c=c" becomes "false|c=c", which is true. Each round removes at least one pair of
        // parentheses, so the recursion ends.
        return EvaluateBoolean(expr.substr(0, open) + (inner ? "true" : "false") + expr.substr(close + 1));
    }

    // Splitting at "|" before "&" makes "&" bind tighter. The right side is evaluated only if the
    // left is false, so an error in it may go unnoticed.
    const size_t orAt = expr.find('|');
    if (orAt != std::string::npos && !quoted.Holds(orAt)) {
        return EvaluateBoolean(expr.substr(0, orAt)) || EvaluateBoolean(expr.substr(orAt + 1));
    }
    const size_t andAt = expr.find('&');
    if (andAt != std::string::npos && !quoted.Holds(andAt)) {
        return EvaluateBoolean(expr.substr(0, andAt)) && EvaluateBoolean(expr.substr(andAt + 1));
    }
    // A "!" counts only as the first character; anywhere else it is part of an operand.
    if (!expr.empty() && expr.front() == '!') return !EvaluateBoolean(expr.substr(1));
    // By now "!" has been handled after both splits, so in "!a=b&c=d" it negates only "a=b".
    return CompareOperands(expr);
}
