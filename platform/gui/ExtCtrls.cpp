/*
 * Holds the state behind panels, radio groups and images and reports to the base class which kind
 * of property changed. The plain setters return early on an unchanged value, so Changed runs only
 * for a real change. Radio groups and images also listen to an object they own, a string list or a
 * picture, through its OnChange, so edits made directly on that object reach the control too.
 */
#include "ExtCtrls.h"

#include "Forms.h"

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FWidth = 185;
    FHeight = 41;
}

void TPanel::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TPanel::SetBevelInner(TBevelCut v) {
    if (FBevelInner == v) return;
    FBevelInner = v;
    Changed(TProp::Appearance);
}

void TPanel::SetBevelOuter(TBevelCut v) {
    if (FBevelOuter == v) return;
    FBevelOuter = v;
    Changed(TProp::Appearance);
}

void TPanel::SetBevelWidth(int v) {
    if (FBevelWidth == v) return;
    FBevelWidth = v;
    Changed(TProp::Appearance);
}

void TPanel::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    Changed(TProp::Appearance);
}

void TPanel::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(TProp::Appearance);
}

TRadioGroup::TRadioGroup(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TStrings>()) {
    FWidth = 185;
    FHeight = 105;
    FItems->OnChange = [this] { ItemsChanged(); };
}

// The callback captures this, so it is cut before the members and base classes are torn down.
TRadioGroup::~TRadioGroup() { FItems->OnChange = nullptr; }

void TRadioGroup::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TRadioGroup::ItemsChanged() {
    // The index is a position: with item 2 checked, shrinking the list from three items to two
    // makes 2 >= 2, so nothing stays checked. No Click follows.
    if (FItemIndex >= FItems->Count()) FItemIndex = -1;
    Changed(TProp::Items);
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= FItems->Count()) index = -1;
    if (index == FItemIndex) return;
    // Stored before Changed and Click, so whatever they call already reads the new index. Clearing
    // to -1 does not click.
    FItemIndex = index;
    Changed(TProp::ItemIndex);
    if (index >= 0) Click();
}

void TRadioGroup::SetColumns(int n) {
    // Clamped before the comparison, so 0 becomes 1 and 40 becomes 16, and a repeated out-of-range
    // value counts as no change.
    n = std::max(1, std::min(n, 16));
    if (FColumns == n) return;
    FColumns = n;
    Changed(TProp::Appearance);
}

void TRadioGroup::UserClickItem(int index) {
    if (!AcceptsInput() || index < 0 || index >= FItems->Count()) return;
    if (GetParentForm(this) && CanFocus()) {
        Guarded([this] { SetFocus(); });
        // Taking the focus can fail or be undone by what runs meanwhile; the item is then left
        // unchecked.
        if (!Focused()) return;
    }
    Guarded([&] { SetItemIndex(index); });
}

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    FWidth = 105;
    FHeight = 105;
    FPicture->OnChange = [this] { PictureChanged(); };
}

TImage::~TImage() { FPicture->OnChange = nullptr; }

void TImage::PictureChanged() {
    // An empty picture has no size to take, so the image keeps its present bounds.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(FLeft, FTop, FPicture->Width(), FPicture->Height());
    Changed(TProp::Picture);
}

void TImage::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    // Fits the image to the picture it already holds. Switching off leaves the size as it is.
    if (v) PictureChanged();
}

void TImage::SetStretch(bool v) {
    if (FStretch == v) return;
    FStretch = v;
    Changed(TProp::Appearance);
}

void TImage::SetCenter(bool v) {
    if (FCenter == v) return;
    FCenter = v;
    Changed(TProp::Appearance);
}

void TImage::SetTransparent(bool v) {
    if (FTransparent == v) return;
    FTransparent = v;
    Changed(TProp::Appearance);
}
