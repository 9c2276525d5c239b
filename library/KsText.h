// Text helpers shared by the library, and the evaluator of boolean filter expressions.
// Positions count characters from 1; 0 means "not found".
#pragma once

#include <string>

class TStringList;

// One pair of enclosing double quotes removed; a text that is a single double quote gives "".
// Otherwise the text unchanged (nothing unescaped, nothing trimmed).
std::string Unquote(const std::string& text);

// Every occurrence of from replaced by to, scanning left to right; replacements are not
// rescanned and occurrences do not overlap. An empty from leaves the text unchanged.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

// Appends the pieces between delimiters to list (not cleared first). Empty pieces count; the
// piece after the last delimiter is always appended; an empty text appends nothing.
void SplitToStrings(const std::string& text, TStringList& list, char delimiter);

// 0-based index of the first entry of table (ended by a null pointer) equal to text, exactly or
// ignoring ASCII case; -1 when none is.
int IndexOfString(const char* const* table, const std::string& text, bool caseSensitive);

// The position of the last character of the run of characters from set that begins at start;
// 0 when start lies outside the text or the character there is not in set.
int ScanCharSet(const std::string& text, int start, const std::string& set);

// The relational operators in the order they are searched ("<>" ">=" "<=" ">" "<" "="), ended by
// a null pointer. The index of an operator selects the comparison of CompareOperands.
extern const char* const RelationalOperators[7];

// Splits expr at the first occurrence of the first operator of the table (ended by a null
// pointer) that occurs in it; left and right receive the untrimmed texts around it. Returns the
// operator's index, or -1 (left and right untouched) when none occurs.
int SplitAtOperator(const std::string& expr, const char* const* operators, std::string& left, std::string& right);

// One relation ("a=b", "\"x\"<>y", "now>=45000") compared as texts, or the literal true/false in
// any case. Throws the library exception of code -1 for anything else.
bool CompareOperands(const std::string& expr);

// A filter expression: parenthesised groups, "|", "&", a leading "!" and relations. A "!" that is
// not the first character of its expression is ordinary text. Throws as CompareOperands does.
bool EvaluateBoolean(const std::string& expr);
