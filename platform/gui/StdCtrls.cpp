#include "StdCtrls.h"

#include <algorithm>
#include <cctype>

#include "Forms.h"
#include "Lists.h"

namespace {

// A person's click on a focusable control moves the focus there first; when a handler of that
// move keeps the focus elsewhere (a refused value), the click does not happen.
bool FocusForClick(TWinControl* control) {
    TForm* form = GetParentForm(control);
    if (!form || !control->CanFocus()) return true;
    if (Application) Application->Guard([&] { control->SetFocus(); });
    else control->SetFocus();
    return form->ActiveControl() == control;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    FWidth = 121;
    FHeight = 21;
    SetColor(clWindow);
}

void TCustomEdit::SetText(const std::string& text) { StoreText(text, static_cast<int>(text.size())); }

void TCustomEdit::StoreText(const std::string& text, int caret) {
    FSelStart = std::clamp(caret, 0, static_cast<int>(text.size()));
    FSelLength = 0;
    if (text == FText) return;
    FText = text;
    Changed(TProp::Caption);
    DoChange();
}

void TCustomEdit::DoChange() {
    // A copy: a handler may install another one (edit constraints do).
    if (TNotifyEvent handler = OnChange) handler(this);
}

void TCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
    const int length = static_cast<int>(Text().size());
    switch (key) {
        case VK_DELETE: {
            if (ReadOnly()) return;
            if (FSelLength > 0) {
                InsertTyped('\b');
            } else if (FSelStart < length) {
                ++FSelStart;
                InsertTyped('\b');
            }
            return;
        }
        case VK_LEFT: SetSelStart(FSelStart - 1); return;
        case VK_RIGHT: SetSelStart(FSelStart + 1); return;
        case VK_HOME: SetSelStart(0); return;
        case VK_END: SetSelStart(length); return;
        default: TWinControl::KeyDown(key, shift);
    }
}

void TCustomEdit::SetMaxLength(int n) {
    n = std::max(0, n);
    if (FMaxLength == n) return;
    FMaxLength = n;
    Changed(TProp::Appearance);
}

void TCustomEdit::SetReadOnly(bool v) {
    if (FReadOnly == v) return;
    FReadOnly = v;
    Changed(TProp::Appearance);
}

void TCustomEdit::SetPasswordChar(char c) {
    if (FPasswordChar == c) return;
    FPasswordChar = c;
    Changed(TProp::Appearance);
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    Changed(TProp::Appearance);
}

void TCustomEdit::SetSelStart(int pos) {
    FSelStart = std::clamp(pos, 0, static_cast<int>(FText.size()));
    FSelLength = 0;
}

void TCustomEdit::SetSelLength(int len) { FSelLength = std::clamp(len, 0, static_cast<int>(FText.size()) - FSelStart); }

std::string TCustomEdit::SelText() const { return FText.substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength)); }

void TCustomEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = static_cast<int>(FText.size());
}

void TCustomEdit::UserType(const std::string& text) {
    for (char c : text) UserKeyPress(c);
}

void TCustomEdit::KeyPress(char& key) { InsertTyped(key); }

bool TCustomEdit::InsertTyped(char key) {
    if (FReadOnly) return false;
    std::string text = FText;
    const int start = std::min(FSelStart, static_cast<int>(text.size()));
    const int length = std::min(FSelLength, static_cast<int>(text.size()) - start);
    if (key == '\b') {
        if (length > 0) {
            text.erase(static_cast<size_t>(start), static_cast<size_t>(length));
            StoreText(text, start);
        } else if (start > 0) {
            text.erase(static_cast<size_t>(start - 1), 1);
            StoreText(text, start - 1);
        } else {
            return false;
        }
        return true;
    }
    if (static_cast<unsigned char>(key) < 32) return false;
    text.replace(static_cast<size_t>(start), static_cast<size_t>(length), 1, key);
    if (FMaxLength > 0 && static_cast<int>(text.size()) > FMaxLength) return false;
    StoreText(text, start + 1);
    return true;
}

void TCustomEdit::UserPaste(const std::string& text) {
    if (!AcceptsInput() || FReadOnly) return;
    const int start = std::min(FSelStart, static_cast<int>(FText.size()));
    const int length = std::min(FSelLength, static_cast<int>(FText.size()) - start);
    std::string insert = text;
    if (FMaxLength > 0) {
        const int room = std::max(0, FMaxLength - (static_cast<int>(FText.size()) - length));
        if (static_cast<int>(insert.size()) > room) insert.resize(static_cast<size_t>(room));
    }
    std::string result = FText;
    result.replace(static_cast<size_t>(start), static_cast<size_t>(length), insert);
    Guarded([&] { StoreText(result, start + static_cast<int>(insert.size())); });
}

// ---------------------------------------------------------------------------------------------
// TMaskEdit

TMaskEdit::TMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TMaskEdit::Parse() {
    FSlots.clear();
    FSaveLiterals = true;
    FBlank = '_';
    if (FMask.empty()) return;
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

bool TMaskEdit::Accepts(const Slot& slot, char& c) const {
    const auto u = static_cast<unsigned char>(c);
    if (slot.Case > 0) c = static_cast<char>(std::toupper(u));
    if (slot.Case < 0) c = static_cast<char>(std::tolower(u));
    switch (slot.Kind) {
        case 'L':
        case 'l': return std::isalpha(u) != 0;
        case 'A':
        case 'a': return std::isalnum(u) != 0;
        case 'C':
        case 'c': return u >= 32;
        case '0': return std::isdigit(u) != 0;
        case '9': return std::isdigit(u) != 0 || c == ' ';
        case '#': return std::isdigit(u) != 0 || c == ' ' || c == '+' || c == '-';
        default: return false;
    }
}

void TMaskEdit::Fill(const std::string& text) {
    for (auto& s : FSlots) s.Value = 0;
    size_t j = 0;
    for (size_t i = 0; i < FSlots.size() && j < text.size(); ++i) {
        Slot& slot = FSlots[i];
        if (!slot.Input) {
            if (FSaveLiterals && text[j] == slot.Kind) ++j;
            continue;
        }
        char c = text[j++];
        if (c == ' ') continue;  // an unfilled position
        if (Accepts(slot, c)) slot.Value = c;
    }
}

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

void TMaskEdit::Commit(const std::string& oldText, int caret) {
    const std::string display = FBypassed ? FText : Display();
    FSelStart = std::clamp(caret, 0, static_cast<int>(display.size()));
    FSelLength = 0;
    const bool shown = display != FText;
    FText = display;
    if (shown) Changed(TProp::Caption);
    if (Text() != oldText) DoChange();
}

void TMaskEdit::SetText(const std::string& text) {
    if (FMask.empty()) {
        TCustomEdit::SetText(text);
        return;
    }
    const std::string old = Text();
    FBypassed = false;
    Fill(text);
    int caret = 0;
    for (size_t i = 0; i < FSlots.size(); ++i) {
        if (FSlots[i].Input && FSlots[i].Value) caret = static_cast<int>(i) + 1;
    }
    Commit(old, caret);
}

void TMaskEdit::SetEditText(const std::string& text) {
    if (FMask.empty()) {
        TCustomEdit::SetText(text);
        return;
    }
    const std::string old = Text();
    FBypassed = true;
    const bool shown = text != FText;
    FText = text;
    FSelStart = static_cast<int>(text.size());
    FSelLength = 0;
    if (shown) Changed(TProp::Caption);
    if (Text() != old) DoChange();
}

void TMaskEdit::SetEditMask(const std::string& mask) {
    if (mask == FMask) return;
    const std::string old = Text();
    FMask = mask;
    FBypassed = false;
    Parse();
    Changed(TProp::Appearance);
    if (FMask.empty()) {
        FText = old;
        Changed(TProp::Caption);
        FSelStart = static_cast<int>(FText.size());
        return;
    }
    Fill(old);
    Commit(old, 0);
}

bool TMaskEdit::InsertTyped(char key) {
    if (FMask.empty()) return TCustomEdit::InsertTyped(key);
    if (ReadOnly()) return false;
    const std::string old = Text();
    if (FBypassed) {
        Fill(FText);
        FBypassed = false;
    }
    const int n = static_cast<int>(FSlots.size());
    if (key == '\b') {
        for (int i = std::min(FSelStart, n) - 1; i >= 0; --i) {
            if (!FSlots[static_cast<size_t>(i)].Input) continue;
            FSlots[static_cast<size_t>(i)].Value = 0;
            Commit(old, i);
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
    int next = pos + 1;
    while (next < n && !FSlots[static_cast<size_t>(next)].Input) ++next;
    Commit(old, next);
    return true;
}

void TMaskEdit::UserPaste(const std::string& text) {
    if (FMask.empty()) {
        TCustomEdit::UserPaste(text);
        return;
    }
    if (!AcceptsInput()) return;
    Guarded([&] {
        for (char c : text) InsertTyped(c);
    });
}

// ---------------------------------------------------------------------------------------------
// TMemo

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TStrings>()) {
    FWidth = 185;
    FHeight = 89;
    FLines->OnChange = [this] { LinesChanged(); };
}

void TMemo::LinesChanged() {
    if (FSettingText) return;
    Changed(TProp::Caption);
    DoChange();
}

std::string TMemo::Text() const {
    std::string out;
    for (int i = 0; i < FLines->Count(); ++i) {
        if (i > 0) out += "\r\n";
        out += FLines->Strings(i);
    }
    return out;
}

void TMemo::SetText(const std::string& text) {
    const std::string old = Text();
    FSettingText = true;
    FLines->SetText(text);
    FSettingText = false;
    if (Text() != old) {
        Changed(TProp::Caption);
        DoChange();
    }
}

bool TMemo::InsertTyped(char key) {
    if (ReadOnly()) return false;
    std::string text = Text();
    if (key == '\b') {
        if (text.empty()) return false;
        text.pop_back();
    } else if (key == '\r' || key == '\n') {
        text += "\r\n";
        if (MaxLength() > 0 && static_cast<int>(text.size()) > MaxLength()) return false;
        SetText(text);
        FLines->Add("");  // a new, empty last line
        return true;
    } else if (static_cast<unsigned char>(key) >= 32) {
        text += key;
        if (MaxLength() > 0 && static_cast<int>(text.size()) > MaxLength()) return false;
    } else {
        return false;
    }
    SetText(text);
    return true;
}

void TMemo::SetWordWrap(bool v) {
    if (FWordWrap == v) return;
    FWordWrap = v;
    Changed(TProp::Appearance);
}

// ---------------------------------------------------------------------------------------------
// Labels and buttons

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { AdjustSize(); }

void TLabel::SetCaption(const std::string& caption) {
    if (SetStringProperty(FCaption, caption, TProp::Caption)) AdjustSize();
}

void TLabel::AdjustSize() {
    if (!FAutoSize) return;
    const int h = TextHeight(*Font());
    if (FWordWrap) SetBounds(FLeft, FTop, FWidth, h);
    else SetBounds(FLeft, FTop, TextWidth(*Font(), FCaption), h);
}

void TLabel::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(TProp::Appearance);
}

void TLabel::SetWordWrap(bool v) {
    if (FWordWrap == v) return;
    FWordWrap = v;
    Changed(TProp::Appearance);
    AdjustSize();
}

void TLabel::SetTransparent(bool v) {
    if (FTransparent == v) return;
    FTransparent = v;
    Changed(TProp::Appearance);
}

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 65;
    FHeight = 17;
}

void TStaticText::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TStaticText::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(TProp::Appearance);
}

void TStaticText::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    Changed(TProp::Appearance);
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    FWidth = 75;
    FHeight = 25;
}

void TButton::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TButton::SetDefault(bool v) {
    if (FDefault == v) return;
    FDefault = v;
    Changed(TProp::Appearance);
}

void TButton::Click() {
    if (FModalResult != mrNone) {
        if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    }
    TWinControl::Click();
}

void TButton::UserClick() {
    if (!AcceptsInput()) return;
    if (!FocusForClick(this)) return;
    Guarded([this] { Click(); });
}

void TButton::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_RETURN || key == VK_SPACE) {
        Click();
        return;
    }
    TWinControl::KeyDown(key, shift);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    FWidth = 23;
    FHeight = 22;
    FGlyph->OnChange = [this] { Changed(TProp::Picture); };
}

void TSpeedButton::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TSpeedButton::SetFlat(bool v) {
    if (FFlat == v) return;
    FFlat = v;
    Changed(TProp::Appearance);
}

void TSpeedButton::SetDown(bool v) {
    if (FDown == v) return;
    if (v && FGroupIndex > 0 && Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            if (other && other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
                other->FDown = false;
                other->Changed(TProp::Checked);
            }
        }
    }
    FDown = v;
    Changed(TProp::Checked);
}

void TSpeedButton::UserClick() {
    if (!AcceptsInput()) return;
    Guarded([this] {
        if (FGroupIndex > 0) {
            if (!FDown) SetDown(true);
            else if (FAllowAllUp) SetDown(false);
        }
        Click();
    });
}

// ---------------------------------------------------------------------------------------------
// Check boxes and radio buttons

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    FWidth = 97;
    FHeight = 17;
}

void TCheckBox::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TCheckBox::SetState(TCheckBoxState state) {
    if (FState == state) return;
    FState = state;
    Changed(TProp::Checked);
    Click();
}

void TCheckBox::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(TProp::Appearance);
}

void TCheckBox::UserClick() {
    if (!AcceptsInput()) return;
    if (!FocusForClick(this)) return;
    Guarded([this] {
        switch (FState) {
            case cbUnchecked: SetState(cbChecked); break;
            case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
            case cbGrayed: SetState(cbUnchecked); break;
        }
    });
}

void TCheckBox::KeyPress(char& key) {
    if (key != ' ') return;
    switch (FState) {
        case cbUnchecked: SetState(cbChecked); break;
        case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
        case cbGrayed: SetState(cbUnchecked); break;
    }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    FWidth = 113;
    FHeight = 17;
}

void TRadioButton::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TRadioButton::SetChecked(bool v) {
    if (FChecked == v) return;
    FChecked = v;
    Changed(TProp::Checked);
    if (!v) return;
    if (Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
            if (other && other != this && other->FChecked) {
                other->FChecked = false;
                other->Changed(TProp::Checked);
            }
        }
    }
    Click();
}

void TRadioButton::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(TProp::Appearance);
}

void TRadioButton::UserClick() {
    if (!AcceptsInput()) return;
    if (!FocusForClick(this)) return;
    Guarded([this] { SetChecked(true); });
}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 185;
    FHeight = 105;
}

void TGroupBox::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

// ---------------------------------------------------------------------------------------------
// List boxes

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TStrings>()) {
    SetTabStop(true);
    FWidth = 121;
    FHeight = 97;
    SetColor(clWindow);
    FItems->OnChange = [this] { ItemsChanged(); };
}

TCustomListBox::~TCustomListBox() { FItems->OnChange = nullptr; }

void TCustomListBox::ItemsChanged() {
    const int count = FItems->Count();
    if (FSorted) {
        TStringList sorted = FItems->List();
        sorted.Sort();
        bool same = true;
        for (int i = 0; i < count && same; ++i) same = sorted.Strings(i) == FItems->Strings(i);
        if (!same) {
            FItems->OnChange = nullptr;
            FItems->Assign(sorted);
            FItems->OnChange = [this] { ItemsChanged(); };
        }
    }
    if (count == 0 || count < FLastCount) {
        // Items went away: a selection can no longer be trusted to name the same item.
        if (FItemIndex >= count || count == 0) FItemIndex = -1;
    }
    FSelected.resize(static_cast<size_t>(count), false);
    if (FItemIndex >= count) FItemIndex = -1;
    if (FTopIndex >= count) FTopIndex = std::max(0, count - 1);
    FLastCount = count;
    Changed(TProp::Items);
}

void TCustomListBox::SetItemIndex(int index) {
    if (index < 0 || index >= FItems->Count()) index = -1;
    if (index == FItemIndex) return;
    FItemIndex = index;
    if (!FMultiSelect) std::fill(FSelected.begin(), FSelected.end(), false);
    if (index >= 0) FSelected[static_cast<size_t>(index)] = true;
    Changed(TProp::ItemIndex);
}

void TCustomListBox::SetMultiSelect(bool v) {
    if (FMultiSelect == v) return;
    FMultiSelect = v;
    std::fill(FSelected.begin(), FSelected.end(), false);
    if (FItemIndex >= 0) FSelected[static_cast<size_t>(FItemIndex)] = true;
    Changed(TProp::Appearance);
}

bool TCustomListBox::Selected(int index) const {
    CheckListIndex(index, FItems->Count());
    return FMultiSelect ? static_cast<bool>(FSelected[static_cast<size_t>(index)]) : index == FItemIndex;
}

void TCustomListBox::SetSelected(int index, bool selected) {
    CheckListIndex(index, FItems->Count());
    if (!FMultiSelect) {
        if (selected) SetItemIndex(index);
        else if (index == FItemIndex) SetItemIndex(-1);
        return;
    }
    if (static_cast<bool>(FSelected[static_cast<size_t>(index)]) == selected) return;
    FSelected[static_cast<size_t>(index)] = selected;
    Changed(TProp::ItemIndex, index);
}

int TCustomListBox::SelCount() const {
    if (!FMultiSelect) return FItemIndex >= 0 ? 1 : 0;
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::ClearSelection() {
    std::fill(FSelected.begin(), FSelected.end(), false);
    FItemIndex = -1;
    Changed(TProp::ItemIndex);
}

void TCustomListBox::SetTopIndex(int index) {
    index = std::clamp(index, 0, std::max(0, FItems->Count() - 1));
    if (FTopIndex == index) return;
    FTopIndex = index;
    Changed(TProp::Appearance);
}

void TCustomListBox::SetSorted(bool v) {
    if (FSorted == v) return;
    FSorted = v;
    if (v) ItemsChanged();
}

int TCustomListBox::ItemAtPos(TPoint p, bool existing) const {
    if (p.x < 0 || p.y < 0 || p.x >= Width() || FItemHeight <= 0) return -1;
    const int index = FTopIndex + p.y / FItemHeight;
    if (index < FItems->Count()) return index;
    return existing ? -1 : FItems->Count();
}

void TCustomListBox::SetItemHeight(int h) {
    if (h <= 0 || FItemHeight == h) return;
    FItemHeight = h;
    Changed(TProp::Appearance);
}

void TCustomListBox::UserClickItem(int index, TShiftState shift) {
    if (!AcceptsInput() || index < 0 || index >= FItems->Count()) return;
    if (!FocusForClick(this)) return;
    if (FMultiSelect) {
        if (shift.Contains(ssShift) && FAnchor >= 0) {
            std::fill(FSelected.begin(), FSelected.end(), false);
            for (int i = std::min(FAnchor, index); i <= std::max(FAnchor, index); ++i) FSelected[static_cast<size_t>(i)] = true;
        } else if (shift.Contains(ssCtrl)) {
            FSelected[static_cast<size_t>(index)] = !FSelected[static_cast<size_t>(index)];
            FAnchor = index;
        } else {
            std::fill(FSelected.begin(), FSelected.end(), false);
            FSelected[static_cast<size_t>(index)] = true;
            FAnchor = index;
        }
        FItemIndex = index;
        Changed(TProp::ItemIndex);
    } else {
        FAnchor = index;
        SetItemIndex(index);
    }
    Guarded([this] { Click(); });
}

void TCustomListBox::UserDblClickItem(int index) {
    UserClickItem(index);
    UserDblClick();
}

void TCheckListBox::ItemsChanged() {
    FChecked.resize(static_cast<size_t>(Items()->Count()), false);
    TCustomListBox::ItemsChanged();
}

bool TCheckListBox::Checked(int index) const {
    CheckListIndex(index, Items()->Count());
    return FChecked[static_cast<size_t>(index)];
}

void TCheckListBox::SetChecked(int index, bool checked) {
    CheckListIndex(index, Items()->Count());
    if (static_cast<bool>(FChecked[static_cast<size_t>(index)]) == checked) return;
    FChecked[static_cast<size_t>(index)] = checked;
    Changed(TProp::Checked, index);
}

void TCheckListBox::UserToggleCheck(int index) {
    if (!AcceptsInput() || index < 0 || index >= Items()->Count()) return;
    SetChecked(index, !Checked(index));
    Guarded([this] {
        if (OnClickCheck) OnClickCheck(this);
    });
}

// ---------------------------------------------------------------------------------------------
// TComboBox

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TStrings>()) {
    SetTabStop(true);
    FWidth = 145;
    FHeight = 21;
    SetColor(clWindow);
    FItems->OnChange = [this] { ItemsChanged(); };
}

TComboBox::~TComboBox() { FItems->OnChange = nullptr; }

void TComboBox::ItemsChanged() {
    const int count = FItems->Count();
    if (FSorted) {
        TStringList sorted = FItems->List();
        sorted.Sort();
        bool same = true;
        for (int i = 0; i < count && same; ++i) same = sorted.Strings(i) == FItems->Strings(i);
        if (!same) {
            FItems->OnChange = nullptr;
            FItems->Assign(sorted);
            FItems->OnChange = [this] { ItemsChanged(); };
        }
    }
    if (FItemIndex >= count || count == 0) FItemIndex = -1;
    FLastCount = count;
    Changed(TProp::Items);
}

std::string TComboBox::Text() const {
    if (FStyle == csDropDownList) return FItemIndex >= 0 ? FItems->Strings(FItemIndex) : std::string();
    return FEditText;
}

void TComboBox::SetItemIndex(int index) {
    if (index < 0 || index >= FItems->Count()) index = -1;
    if (index == FItemIndex) return;
    FItemIndex = index;
    if (FStyle != csDropDownList) FEditText = index >= 0 ? FItems->Strings(index) : std::string();
    Changed(TProp::ItemIndex);
}

void TComboBox::SetText(const std::string& text) {
    int exact = -1;
    for (int i = 0; i < FItems->Count() && exact < 0; ++i) {
        if (FItems->Strings(i) == text) exact = i;
    }
    if (FStyle == csDropDownList) {
        SetItemIndex(exact >= 0 ? exact : FItems->IndexOf(text));
        return;
    }
    const bool changed = FEditText != text || FItemIndex != exact;
    FEditText = text;
    FItemIndex = exact;
    if (changed) Changed(TProp::Caption);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    if (FStyle == style) return;
    FStyle = style;
    if (style != csDropDownList) FEditText = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : std::string();
    Changed(TProp::Appearance);
}

void TComboBox::SetSorted(bool v) {
    if (FSorted == v) return;
    FSorted = v;
    if (v) ItemsChanged();
}

void TComboBox::Clear() {
    FItems->Clear();
    FItemIndex = -1;
    FEditText.clear();
    Changed(TProp::Caption);
}

void TComboBox::UserSelectItem(int index) {
    if (!AcceptsInput() || index < 0 || index >= FItems->Count()) return;
    if (!FocusForClick(this)) return;
    FItemIndex = index;
    FEditText = FItems->Strings(index);
    Changed(TProp::ItemIndex);
    Guarded([this] {
        Click();
        if (OnChange) OnChange(this);
    });
}

bool TComboBox::UserSelectText(const std::string& text) {
    for (int i = 0; i < FItems->Count(); ++i) {
        if (FItems->Strings(i) == text) {
            UserSelectItem(i);
            return true;
        }
    }
    return false;
}

void TComboBox::UserType(const std::string& text) {
    for (char c : text) UserKeyPress(c);
}

void TComboBox::KeyPress(char& key) {
    if (FStyle == csDropDownList) return;
    std::string text = FEditText;
    if (key == '\b') {
        if (text.empty()) return;
        text.pop_back();
    } else if (static_cast<unsigned char>(key) >= 32) {
        if (FMaxLength > 0 && static_cast<int>(text.size()) >= FMaxLength) return;
        text += key;
    } else {
        return;
    }
    int exact = -1;
    for (int i = 0; i < FItems->Count() && exact < 0; ++i) {
        if (FItems->Strings(i) == text) exact = i;
    }
    FEditText = text;
    FItemIndex = exact;
    Changed(TProp::Caption);
    if (OnChange) OnChange(this);
}
