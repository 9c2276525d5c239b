/*
 * Turns an edit mask into a row of slots, literals and input positions, and keeps the typed
 * characters in those slots. Parse builds the row, Fill spreads a text over it, and Compose and
 * Display read it back as the stored and the shown text. With a mask set, a change first notes the
 * old display and text, then alters the slots or bypasses them, and ends in Commit, which
 * refreshes FText and notifies.
 */
#include "Mask.h"

#include <algorithm>
#include <cctype>

TMaskEdit::TMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TMaskEdit::Parse() {
    FSlots.clear();
    FSaveLiterals = true;
    FBlank = '_';
    if (FMask.empty()) return;
    // Escapes stay in place while splitting, so an escaped semicolon belongs to the body:
    // 00\;0;0;* gives the body 00\;0, drops literals from Text and shows * for blanks.
    std::vector<std::string> sections(1);
    for (size_t i = 0; i < FMask.size(); ++i) {
        const char c = FMask[i];
        if (c == '\\' && i + 1 < FMask.size()) {
            sections.back() += c;
            sections.back() += FMask[++i];
        } else if (c == ';' && sections.size() < 3) {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    if (sections.size() > 1 && !sections[1].empty()) FSaveLiterals = sections[1][0] != '0';
    if (sections.size() > 2 && !sections[2].empty()) FBlank = sections[2][0];
    const std::string& body = sections[0];
    // The current case is copied into each input slot as it is added, so a case mark affects only
    // the slots after it.
    int letterCase = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\\' && i + 1 < body.size()) {
            FSlots.push_back({false, body[++i], 0, 0});
        } else if (c == '>') {
            if (i + 1 < body.size() && body[i + 1] == '<') {
                letterCase = 0;
                ++i;
            } else {
                letterCase = 1;
            }
        } else if (c == '<') {
            if (i + 1 < body.size() && body[i + 1] == '>') {
                letterCase = 0;
                ++i;
            } else {
                letterCase = -1;
            }
        } else if (c == '!') {
            // leading blanks: no effect on what the edit holds
        } else if (std::string("LlAaCc09#").find(c) != std::string::npos) {
            FSlots.push_back({true, c, letterCase, 0});
        } else {
            FSlots.push_back({false, c, 0, 0});
        }
    }
}

// Changes c to the slot's case even when it is then refused, so callers pass a copy. The unsigned
// cast keeps the character functions defined for bytes above 127.
bool TMaskEdit::Accepts(const Slot& slot, char& c) const {
    const auto u = static_cast<unsigned char>(c);
    if (slot.Case > 0) c = static_cast<char>(std::toupper(u));
    if (slot.Case < 0) c = static_cast<char>(std::tolower(u));
    switch (slot.Kind) {
        case 'L':
        case 'l':
            return std::isalpha(u) != 0;
        case 'A':
        case 'a':
            return std::isalnum(u) != 0;
        case 'C':
        case 'c':
            return u >= 32;
        case '0':
            return std::isdigit(u) != 0;
        case '9':
            return std::isdigit(u) != 0 || c == ' ';
        case '#':
            return std::isdigit(u) != 0 || c == ' ' || c == '+' || c == '-';
        default:
            return false;
    }
}

void TMaskEdit::Fill(const std::string& text) {
    for (auto& s : FSlots) s.Value = 0;
    size_t j = 0;
    for (size_t i = 0; i < FSlots.size() && j < text.size(); ++i) {
        Slot& slot = FSlots[i];
        if (!slot.Input) {
            // A literal missing from the text is skipped without using up a character, so with
            // mask 00:00 both 12:34 and 1234 fill all four positions.
            if (FSaveLiterals && text[j] == slot.Kind) ++j;
            continue;
        }
        // A refused character still uses up its position, which keeps later ones aligned: 1x:34
        // leaves only the second digit unfilled.
        char c = text[j++];
        if (c == ' ') continue;  // an unfilled position
        if (Accepts(slot, c)) slot.Value = c;
    }
}

// Gaps before the last filled position become spaces, which Fill reads back as unfilled. With
// 00:00 holding 1, a gap and 3, the result is "1 :3"; with only 12 filled it stops before the
// colon.
std::string TMaskEdit::Compose() const {
    int last = -1;
    bool anyInput = false;
    for (size_t i = 0; i < FSlots.size(); ++i) {
        if (!FSlots[i].Input) continue;
        anyInput = true;
        if (FSlots[i].Value) last = static_cast<int>(i);
    }
    std::string out;
    if (!anyInput) {
        for (const auto& s : FSlots) out += s.Kind;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
    for (int i = 0; i <= last; ++i) {
        const Slot& s = FSlots[static_cast<size_t>(i)];
        if (!s.Input) {
            if (FSaveLiterals) out += s.Kind;
        } else {
            out += s.Value ? s.Value : ' ';
        }
    }
    return out;
}

// Gives one character per slot, so a caret position in the shown text is also a slot index;
// InsertTyped relies on this.
std::string TMaskEdit::Display() const {
    std::string out;
    for (const auto& s : FSlots) out += s.Input ? (s.Value ? s.Value : FBlank) : s.Kind;
    return out;
}

std::string TMaskEdit::Text() const {
    if (FMask.empty() || FBypassed) return FText;
    return Compose();
}

std::string TMaskEdit::EditText() const {
    if (FMask.empty() || FBypassed) return FText;
    return Display();
}

bool TMaskEdit::HasInput() const {
    return std::any_of(FSlots.begin(), FSlots.end(), [](const Slot& s) { return s.Input; });
}

std::string TMaskEdit::RawText() const {
    if (FMask.empty() || FBypassed || HasInput()) return EditText();
    return Compose();
}

void TMaskEdit::Commit(const std::string& oldDisplay, const std::string& oldText, int caret) {
    // The mask is empty here only when SetEditMask has just removed it; the former Text then lives
    // on as plain text.
    if (!FBypassed) FText = FMask.empty() ? oldText : Display();
    FSelStart = std::clamp(caret, 0, static_cast<int>(FText.size()));
    FSelLength = 0;
    const bool shown = FText != oldDisplay;
    if (shown) Changed(TProp::Caption);
    // Text can change while the display does not: going from 00:00;0 to 00:00;1 with 12:34 shown
    // turns Text from 1234 into 12:34.
    if (shown || Text() != oldText) DoChange();
}

void TMaskEdit::SetText(const std::string& text) {
    if (FMask.empty()) {
        TCustomEdit::SetText(text);
        return;
    }
    const std::string oldDisplay = FText;
    // Text is composed from the slots, so it must be read before Fill overwrites them.
    const std::string old = Text();
    FBypassed = false;
    Fill(text);
    int caret = 0;
    for (size_t i = 0; i < FSlots.size(); ++i) {
        if (FSlots[i].Input && FSlots[i].Value) caret = static_cast<int>(i) + 1;
    }
    Commit(oldDisplay, old, caret);
}

void TMaskEdit::SetEditText(const std::string& text) {
    if (FMask.empty()) {
        TCustomEdit::SetText(text);
        return;
    }
    const std::string oldDisplay = FText;
    const std::string old = Text();
    // The slots keep their old values meanwhile; typing refills them from FText first.
    FBypassed = true;
    FText = text;
    Commit(oldDisplay, old, static_cast<int>(text.size()));
}

void TMaskEdit::SetEditMask(const std::string& mask) {
    if (mask == FMask) return;
    const std::string oldDisplay = FText;
    // Read under the old mask, since Parse discards the slots this text comes from.
    const std::string old = Text();
    FMask = mask;
    FBypassed = false;
    Parse();
    Changed(TProp::Appearance);
    Fill(old);
    Commit(oldDisplay, old, FMask.empty() ? static_cast<int>(old.size()) : 0);
}

bool TMaskEdit::InsertTyped(char key) {
    if (FMask.empty()) return TCustomEdit::InsertTyped(key);
    if (ReadOnly()) return false;
    const std::string oldDisplay = FText;
    const std::string old = Text();
    if (FBypassed) {
        Fill(FText);
        FBypassed = false;
    }
    const int n = static_cast<int>(FSlots.size());
    if (key == '\b') {
        // Clears the nearest input position left of the caret without shifting the rest: in 12:34
        // with the caret at 3, the colon is passed over and 1_:34 remains, caret at 1. The limit n
        // matters after a bypassing text longer than the mask.
        for (int i = std::min(FSelStart, n) - 1; i >= 0; --i) {
            if (!FSlots[static_cast<size_t>(i)].Input) continue;
            FSlots[static_cast<size_t>(i)].Value = 0;
            Commit(oldDisplay, old, i);
            return true;
        }
        return false;
    }
    int pos = FSelStart;
    while (pos < n && !FSlots[static_cast<size_t>(pos)].Input) ++pos;
    if (pos >= n) return false;
    char c = key;
    if (!Accepts(FSlots[static_cast<size_t>(pos)], c)) return false;
    FSlots[static_cast<size_t>(pos)].Value = c;
    // The caret skips literals after a key, so typing the second digit of 00:00 moves it from 1 to
    // 3.
    int next = pos + 1;
    while (next < n && !FSlots[static_cast<size_t>(next)].Input) ++next;
    Commit(oldDisplay, old, next);
    return true;
}

void TMaskEdit::UserPaste(const std::string& text) {
    if (FMask.empty()) {
        TCustomEdit::UserPaste(text);
        return;
    }
    if (!AcceptsInput()) return;
    Guarded([&] {
        // Refused characters are simply dropped, so pasting 12:34 into 00:00 works: the caret has
        // already passed the colon when the pasted one is refused.
        for (char c : text) InsertTyped(c);
    });
}
