/*
 * Walks the control tree of a form and turns each layout fault into a line of text. The resource
 * is read only for its turns groups; positions, sizes and captions come from the form itself. Each
 * parent is handled in two passes: first its children one by one, descending into windowed ones,
 * for bounds and caption width, then its visible children in pairs for overlap. Problems go to one
 * shared vector, so the faults inside a child come before the child's own.
 */
#include "FormLayout.h"

#include <map>

#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

// The turns group of every component the resource names.
void CollectTurns(const TResObject& object, std::map<std::string, std::string>& turns) {
    if (!object.Turns.empty()) turns[object.Name] = object.Turns;
    for (const TResObject& child : object.Children) CollectTurns(child, turns);
}

std::string NameOf(const TControl* c) { return c->Name().empty() ? "an unnamed control" : c->Name(); }

// A caption as shown: "&" marks the accelerator, "&&" is an ampersand.
std::string Shown(const std::string& caption) {
    std::string s;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Skips the marker and takes the next character as it is, so "Save && E&xit" becomes "Save
        // & Exit". A "&" at the very end has nothing to mark and stays.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        s += caption[i];
    }
    return s;
}

// The caption of a control whose text must fit it, and the room beside the text (a check mark,
// a button's frame); false for other controls.
bool CaptionOf(const TControl* c, std::string& caption, int& room) {
    if (const auto* l = dynamic_cast<const TLabel*>(c)) {
        // A wrapping label can continue on another line, so its width alone says nothing about
        // whether the text fits.
        if (l->WordWrap()) return false;
        caption = l->Caption();
        room = 0;
    } else if (const auto* b = dynamic_cast<const TCheckBox*>(c)) {
        caption = b->Caption();
        room = 20;
    } else if (const auto* r = dynamic_cast<const TRadioButton*>(c)) {
        caption = r->Caption();
        room = 20;
    } else if (const auto* b = dynamic_cast<const TButton*>(c)) {
        caption = b->Caption();
        room = 8;
    } else {
        return false;
    }
    caption = Shown(caption);
    return true;
}

std::string Rect(const TRect& r) {
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

void Check(const std::string& form, const TWinControl* parent, const std::map<std::string, std::string>& turns,
           std::vector<std::string>& problems) {
    const bool pages = dynamic_cast<const TPageControl*>(parent) != nullptr;
    const bool toolBar = dynamic_cast<const TToolBar*>(parent) != nullptr;
    std::vector<const TControl*> shown;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        // Descends before the visibility test, so the contents of hidden containers and of every
        // tab sheet are checked too.
        if (const auto* w = dynamic_cast<const TWinControl*>(c)) Check(form, w, turns, problems);
        // Children of a page control or tool bar skip the bounds, caption and overlap checks,
        // because their parent places them.
        if (!c->Visible() || pages || toolBar) continue;
        shown.push_back(c);
        const TRect r = c->BoundsRect();
        // Right and Bottom are exclusive: a control ending exactly at the client width still fits.
        if (r.Left < 0 || r.Top < 0 || r.Right > parent->ClientWidth() || r.Bottom > parent->ClientHeight())
            problems.push_back(form + ": " + NameOf(c) + " " + Rect(r) + " lies outside the client area of " +
                               NameOf(parent) + " (" + std::to_string(parent->ClientWidth()) + " x " +
                               std::to_string(parent->ClientHeight()) + ")");
        std::string caption;
        int room = 0;
        if (CaptionOf(c, caption, room)) {
            // A check box whose caption measures 60 pixels needs 60 + 20 = 80, so a width of 80
            // passes and 79 is reported.
            const int needed = TextWidth(*c->Font(), caption) + room;
            if (needed > c->Width())
                problems.push_back(form + ": the caption of " + NameOf(c) + " needs " + std::to_string(needed) +
                                   " pixels, the control is " + std::to_string(c->Width()) + " wide");
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 compares each pair once and no control with itself.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const TRect a = shown[i]->BoundsRect();
            const TRect b = shown[j]->BoundsRect();
            // Rectangles that only touch do not overlap: if one ends at 50 and the next starts at
            // 50, the pair is skipped.
            if (a.Left >= b.Right || b.Left >= a.Right || a.Top >= b.Bottom || b.Top >= a.Bottom) continue;
            const auto ti = turns.find(shown[i]->Name());
            const auto tj = turns.find(shown[j]->Name());
            // Both controls must be in the same group. One without a group has no entry in the map
            // and is never excused.
            if (ti != turns.end() && tj != turns.end() && ti->second == tj->second) continue;
            problems.push_back(form + ": " + NameOf(shown[i]) + " " + Rect(a) + " overlaps " + NameOf(shown[j]) + " " +
                               Rect(b) + " on " + NameOf(parent));
        }
    }
}

}  // namespace

std::vector<std::string> CheckFormLayout(const TForm* form, const TResObject& resource) {
    std::map<std::string, std::string> turns;
    CollectTurns(resource, turns);
    std::vector<std::string> problems;
    Check(form->Name(), form, turns, problems);
    return problems;
}
