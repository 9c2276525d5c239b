// How a multi-field format is cut into fields: which text becomes a label and which rule each
// edit of the row gets (an option block ends its field, a type letter without one ends it at
// once, the delimiter of a number list is the character after its letter).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Gui.h"
#include "KsEditConstraint.h"

namespace {

// The controls of a row: "label <caption>", or "<kind><delimiter> <min>..<max> l<length>
// f<flags> e<exit character>" for an edit.
std::vector<std::string> Row(KsEditConstraint& set, TPanel* panel) {
    std::vector<std::string> row;
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TControl* control = panel->Controls(i);
        if (auto* label = dynamic_cast<TLabel*>(control)) {
            row.push_back("label " + label->Caption());
            continue;
        }
        const _EditConstraint_s* r = FindEditConstraint(set.Items, dynamic_cast<TEdit*>(control));
        if (!r) {
            row.push_back("edit without a rule");
            continue;
        }
        char text[128];
        std::snprintf(text, sizeof text, "%c%s %g..%g l%d f%d e%s", r->Kind,
                      r->Delimiter ? std::string(1, r->Delimiter).c_str() : "", r->Min, r->Max, r->MaxLength, r->Flags,
                      r->ExitChar ? std::string(1, r->ExitChar).c_str() : "-");
        row.push_back(text);
    }
    return row;
}

TEST(EditFields, AFormatIsCutIntoLabelsAndRules) {
    const struct {
        const char* format;
        std::vector<std::string> row;
    } cases[] = {
        {"%u{n1x9}-%u", {"u 1..9 l0 f0 e-", "label -", "u 0..4.29497e+09 l0 f0 e-"}},
        {"%ux", {"u 0..4.29497e+09 l0 f0 e-", "label x"}},
        {"%i{l3n}", {"i -2.14748e+09..2.14748e+09 l3 f4 e-"}},
        {"%n.", {"n. 0..4.29497e+09 l0 f0 e-"}},
        {"%n.x", {"n. 0..4.29497e+09 l0 f0 e-", "label x"}},
        {"%n.{l3}x", {"n. 0..4.29497e+09 l3 f0 e-", "label x"}},
        {"%nn{n1}", {"nn 1..4.29497e+09 l0 f0 e-"}},
        {"%s{l2}{x}", {"s 0..0 l2 f0 e-", "label {x}"}},
        {"%s{l1}}", {"s 0..0 l1 f0 e-", "label }"}},
        {"%u{e.l3a}%u", {"u 0..4.29497e+09 l3 f1 e.", "u 0..4.29497e+09 l0 f0 e-"}},
        {"100%% %h{l4f}:%h{l4f}", {"label 100% ", "h 0..0 l4 f2 e-", "label :", "h 0..0 l4 f2 e-"}},
        {"%f{n-2.5x1}%%", {"f -2.5..1 l0 f0 e-", "label %"}},
    };
    for (const auto& c : cases) {
        TForm* form = new TForm(nullptr);
        {
            KsEditConstraint set(form, true);
            auto* panel = new TPanel(form);
            panel->SetParent(form);
            set.CreateEdits(panel, c.format, nullptr);
            EXPECT_EQ(Row(set, panel), c.row) << c.format;
        }
        form->Free();
    }
}

}  // namespace
