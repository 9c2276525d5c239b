/*
 * Runs list-view requests against simulated devices and checks what they leave in the view, in the
 * request's variables and in bound controls. Replies become rows only while the message loop is
 * pumped, so a test starts its runs and pumps until PendingCount is 0 before it looks at the list.
 * In the other direction, a selected row or a bound control fills the variables again. Two request
 * classes are compared: one empties the list when a run starts, the other keeps its rows and adds
 * to them. Tests of a single step call BuildColumns, AddResultRow or CollectValues directly,
 * without a run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KsEditConstraint.h"
#include "KsQUMPRequest2Edits.h"
#include "RequestTestSupport.h"
#include "StdCtrls.h"

namespace {

using vantrel::test::DiscoveryTable;
using vantrel::test::PumpUntil;
using vantrel::test::RequestFixture;

using Texts = std::vector<std::string>;

// A row as texts: the caption, then the sub-items.
Texts Row(const TListItem* row) {
    // The caption takes index 0, so sub-item n is found at n + 1: the MAC address of a device row
    // is [2] here but Strings(1) in the view.
    Texts texts{row->Caption()};
    for (int i = 0; i < row->SubItems()->Count(); ++i) texts.push_back(row->SubItems()->Strings(i));
    return texts;
}

Texts Captions(const TListView* view) {
    Texts texts;
    for (int i = 0; i < view->Columns()->Count(); ++i) texts.push_back(view->Columns()->Items(i)->Caption());
    return texts;
}

// Needs at least one cell, as at(0) throws on an empty list. Fewer cells than columns are allowed
// and give a row with fewer sub-items, which several tests rely on.
TListItem* AddRow(TListView* view, const Texts& cells) {
    TListItem* row = view->Items()->Add();
    row->SetCaption(cells.at(0));
    for (size_t i = 1; i < cells.size(); ++i) row->SubItems()->Add(cells[i]);
    return row;
}

// Ten captions, more than the seven values of a discovery reply, so BuildColumns finds enough
// columns and leaves these as they are.
const Texts DeviceColumns = {"Exist",       "Model Name",  "MAC Address", "IP Address", "Netmask",
                             "F/W Version", "Device Name", "Action",      "Status",     "Retry"};

class EditsRequest : public RequestFixture {
protected:
    TListView* DeviceList() {
        auto* view = Add<TListView>();
        for (const std::string& caption : DeviceColumns) view->Columns()->Add()->SetCaption(caption);
        return view;
    }
    // T chooses what happens to listed rows: KsQUMPRequest2Edits starts a run with an empty list,
    // KsQUMPRequest2EditsRepeat keeps what is there. The caller owns the request, while the view
    // stays with the fixture.
    template <class T>
    std::unique_ptr<T> Discovery(TListView* view) {
        auto r = std::make_unique<T>(Form);
        r->Request.Vars.Append(DiscoveryTable);
        r->Request.Vars.Name = "Discovery Table";
        r->Request.Timeout = 20;
        r->AttachListView(view);
        return r;
    }
    void Run(KsQUMPRequest2Controls& r, int command) {
        r.Execute(command);
        // PendingCount falls to 0 only when the started runs are over, so the list is final
        // afterwards. A failed ASSERT leaves only Run, and the calling test goes on to its own
        // checks.
        ASSERT_TRUE(PumpUntil([&] { return r.PendingCount == 0; }, 30000));
    }
};

TEST_F(EditsRequest, RepeatedPassesListEachDeviceOnce) {
    AddDevice("001122330001");
    AddDevice("001122330002");
    TListView* view = DeviceList();
    auto r = Discovery<KsQUMPRequest2EditsRepeat>(view);
    r->ClearRows();
    // The second run starts while the first is still pending, so replies of both passes arrive
    // mixed. With the later Run that makes three passes over two devices, and still two rows.
    r->Execute(1);
    r->Execute(1);
    ASSERT_TRUE(PumpUntil([&] { return r->PendingCount == 0; }, 30000));
    Run(*r, 1);
    ASSERT_EQ(view->Items()->Count(), 2);
    EXPECT_EQ(Row(view->Items()->Item(0)),
              (Texts{"29520", "VNX-7350AP", "001122330001", "10.0.0.1", "255.255.255.0", "V2.50us", "AP 0001"}));
    EXPECT_EQ(Row(view->Items()->Item(1))[2], "001122330002");
    EXPECT_EQ(Captions(view), DeviceColumns);
}

// The duplicate check compares the MAC address cell, sub-item 1, as exact text. An equal cell adds
// no row; one that differs only in case does, and so does a row too short to have the cell, even
// when its caption holds the address.
TEST_F(EditsRequest, ListedMacAddressesAddNoRow) {
    AddDevice("0011223300AB");
    const struct {
        Texts listed;
        int rows;
    } cases[] = {
        {{"", "VNX-7350AP", "0011223300AB", "10.0.0.9", "255.0.0.0", "2.40", "saved"}, 1},  // restored
        {{"", "VNX-7350AP", "0011223300ab", "10.0.0.9", "255.0.0.0", "2.40", "saved"}, 2},  // other case
        {{"0011223300AB"}, 2},                                                              // no such cell
        {{"", "VNX-7350AP"}, 2},
    };
    // A view and a request of their own for each case, so that no row or remembered address
    // carries over from the case before.
    for (const auto& c : cases) {
        TListView* view = DeviceList();
        AddRow(view, c.listed);
        auto r = Discovery<KsQUMPRequest2EditsRepeat>(view);
        Run(*r, 1);
        EXPECT_EQ(view->Items()->Count(), c.rows) << c.listed.back();
        EXPECT_EQ(Row(view->Items()->Item(0)), c.listed);
    }
}

// The list changes between passes as the main window changes it; after each change a pass
// answered by both devices leaves every row as it was, in its place, and adds a row only for a
// MAC address no row has any more.
TEST_F(EditsRequest, RepliesFindTheListedRowsAfterEveryChangeOfTheList) {
    // No simulated device has the address in other, so a row that carries it is matched by no
    // reply.
    const std::string a = "001122330001", b = "001122330002", other = "0011223300FF";
    AddDevice(a);
    AddDevice(b);
    TListView* view = DeviceList();
    TListItems* rows = view->Items();
    auto r = Discovery<KsQUMPRequest2EditsRepeat>(view);
    Run(*r, 1);
    const auto listed = [&] {
        std::vector<Texts> all;
        for (int i = 0; i < rows->Count(); ++i) all.push_back(Row(rows->Item(i)));
        return all;
    };
    // The steps run in order on one list, each starting from what the last one left. Deleting row
    // 0 of {a, b} leaves {b}, and the pass appends a: {b, a}. Rewriting the first cell of {a, b}
    // leaves {other, b}, and the pass appends a: {other, b, a}.
    const struct {
        const char* change;
        std::function<void()> apply;
        Texts macs;  // the MAC address cells after the pass
    } steps[] = {
        {"as discovered", [] {}, {a, b}},
        {"progress shown on a row",
         [&] {
             // Three more cells behind the discovered ones; the MAC address cell keeps its index,
             // so the row must still be found.
             for (const char* text : {"Config", "OK", "0"}) rows->Item(0)->SubItems()->Add(text);
         },
         {a, b}},
        {"a row deleted", [&] { rows->Item(0)->Delete(); }, {b, a}},
        {"the saved list loaded",
         [&] {
             rows->Clear();
             AddRow(view, {"", "VNX-7350AP", a, "10.9.9.9", "255.0.0.0", "2.40", "saved"});
         },
         {a, b}},
        {"a MAC address cell rewritten", [&] { rows->Item(0)->SubItems()->SetString(1, other); }, {other, b, a}},
        {"one of two rows of a MAC address deleted",
         [&] {
             // From {other, b, a} this makes {b, b, a}, and deleting row 1 leaves {b, a}. The
             // remaining row of b must still count as listed although another row with the same
             // address has just gone, so the pass adds nothing.
             rows->Item(0)->SubItems()->SetString(1, b);
             rows->Item(1)->Delete();
         },
         {b, a}},
    };
    for (const auto& step : steps) {
        step.apply();
        const std::vector<Texts> before = listed();
        Run(*r, 1);
        const std::vector<Texts> after = listed();
        Texts macs;
        for (const Texts& row : after) macs.push_back(row.at(2));
        EXPECT_EQ(macs, step.macs) << step.change;
        // Must stop the test when rows are missing: the comparison below takes before.size()
        // elements from after and would run past its end.
        ASSERT_GE(after.size(), before.size()) << step.change;
        // Comparing the leading rows cell by cell shows that nothing was changed, moved or
        // inserted between them; new rows can only follow.
        EXPECT_EQ(std::vector<Texts>(after.begin(), after.begin() + static_cast<long>(before.size())), before)
            << step.change;
    }
}

// A flood of replies fills the list up to its bound and no further; the log says once per
// discovery that replies were dropped.
TEST_F(EditsRequest, AFullListDropsFurtherRepliesAndSaysSoOnce) {
    for (const char* mac : {"001122330001", "001122330002", "001122330003"}) AddDevice(mac);
    TListView* view = DeviceList();
    auto* log = Add<TMemo>();
    auto r = Discovery<KsQUMPRequest2EditsRepeat>(view);
    r->SetLogControl(log);
    // The number in the text has to agree with MaxReplyRows, the bound the loop below fills up to.
    const std::string full = "The list holds 65536 rows, as many as it takes: further replies were dropped.";
    for (int pass = 0; pass < 2; ++pass) {
        r->ClearRows();
        view->Items()->BeginUpdate();
        // Starting at 1 adds MaxReplyRows - 1 rows and leaves room for one. Of the three devices
        // the first takes that place and the other two are dropped. BeginUpdate holds back
        // redrawing while the rows are added.
        for (int i = 1; i < MaxReplyRows; ++i) AddRow(view, {"", "VNX-7350AP", "saved" + std::to_string(i)});
        view->Items()->EndUpdate();
        Run(*r, 1);
        // A second pass of the same discovery drops replies again but must not add a log line.
        // Only ClearRows, at the top of the loop, lets the message appear once more, hence pass +
        // 1 lines.
        Run(*r, 1);
        ASSERT_EQ(view->Items()->Count(), MaxReplyRows);
        EXPECT_EQ(Row(view->Items()->Item(MaxReplyRows - 1))[2], "001122330001");
        ASSERT_EQ(log->Lines()->Count(), pass + 1);
        EXPECT_EQ(log->Lines()->Strings(pass), full);
    }
}

// Counterpart of the repeating class: the row placed beforehand is gone after the first run, and a
// second run replaces the device's row instead of adding to it.
TEST_F(EditsRequest, EveryRunStartsEmptyUnlessRepeating) {
    AddDevice("001122330001");
    TListView* view = DeviceList();
    AddRow(view, {"", "VNX-7350AP", "0011223300FF"});
    auto r = Discovery<KsQUMPRequest2Edits>(view);
    Run(*r, 1);
    ASSERT_EQ(view->Items()->Count(), 1);
    EXPECT_EQ(Row(view->Items()->Item(0))[2], "001122330001");
    Run(*r, 1);
    EXPECT_EQ(view->Items()->Count(), 1);
}

// The repeating class drops duplicates only in a discovery. Two runs of command 5 to the same
// device give two equal rows, and the view, which had no columns, gets one for each of the two
// variables.
TEST_F(EditsRequest, GetsAndPlainListsAddARowPerReply) {
    AddDevice("001122330001");
    const _QUMPVar table[] = {
        {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
        {2, "Mac Address", QUMP_MACADDRESS, QUMP_READONLY, nullptr, nullptr, nullptr},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    auto* view = Add<TListView>();
    auto r = std::make_unique<KsQUMPRequest2EditsRepeat>(Form);
    r->Request.Vars.Append(table);
    r->Request.Device.Mac = "001122330001";
    r->Request.Timeout = 20;
    r->AttachListView(view);
    Run(*r, 5);
    Run(*r, 5);
    ASSERT_EQ(view->Items()->Count(), 2);
    EXPECT_EQ(Row(view->Items()->Item(1)), (Texts{"V2.50us", "001122330001"}));
    EXPECT_EQ(Captions(view), (Texts{"Version", "Mac Address"}));

    // Two variables: the duplicate check is made for single-variable discover lists only.
    r->AddResultRow(1);
    EXPECT_EQ(view->Items()->Count(), 3);
}

TEST_F(EditsRequest, ColumnsFollowTheReadableValues) {
    const _QUMPVar plain[] = {
        {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, "2.50"},
        {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "1"},
        {251, "Device Name", QUMP_DISPLAYSTR, QUMP_READWRITE, nullptr, nullptr, "Lobby"},
        {0, "Discovery", 0, QUMP_WRITEONLY, nullptr, &vantrel::test::DiscoveryVarList, nullptr},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    // Write-only Action gets no column. Discovery gets none of its own either, but its seven
    // sub-values do, although the variable itself is write-only: 2 + 7 = 9 names, with Device Name
    // occurring twice.
    const Texts names = {"Version",    "Device Name", "Product Code", "Model Name", "Mac Address",
                         "IP Address", "Netmask",     "F/W version",  "Device Name"};
    std::vector<int> firstWidths;
    for (int fontSize : {8, 14}) {
        SCOPED_TRACE(fontSize);
        auto* view = Add<TListView>();
        view->Font()->SetSize(fontSize);
        // Three columns are too few for nine values, so BeginExecute must replace them, captions
        // included.
        for (int i = 0; i < 3; ++i) view->Columns()->Add()->SetCaption("old");
        KsQUMPRequest2Edits r(Form);
        r.Request.Vars.Append(plain);
        r.Request.Vars.Var(3)->SubList->Item(1)->Value = "VNX-7350AP";
        r.AttachListView(view);
        r.BeginExecute(5);
        ASSERT_EQ(Captions(view), names);
        for (int i = 0; i < view->Columns()->Count(); ++i) {
            const TListColumn* column = view->Columns()->Items(i);
            EXPECT_FALSE(column->AutoSize());
            // The width is measured in the view's own font, with the two letters LR added to the
            // caption as a margin.
            EXPECT_EQ(column->Width(), view->Canvas()->TextWidth(names[static_cast<size_t>(i)] + "LR"));
        }
        firstWidths.push_back(view->Columns()->Items(0)->Width());
        r.AddResultRow(5);
        // Empty values still take a cell; otherwise the model name would slide under the wrong
        // column.
        EXPECT_EQ(Row(view->Items()->Item(0)), (Texts{"2.50", "Lobby", "", "VNX-7350AP", "", "", "", "", ""}));

        // As many columns as values, or more: untouched.
        view->Columns()->Items(0)->SetCaption("kept");
        r.BuildColumns(5);
        EXPECT_EQ(view->Columns()->Items(0)->Caption(), "kept");
    }
    // Guards the width check above, which would also hold if the canvas measured every text as 0.
    EXPECT_GT(firstWidths[0], 0);
    EXPECT_GT(firstWidths[1], firstWidths[0]);  // a larger font, wider columns
    TListView* devices = DeviceList();
    KsQUMPRequest2Edits r(Form);
    r.Request.Vars.Append(DiscoveryTable);
    r.AttachListView(devices);
    r.BuildColumns(1);
    EXPECT_EQ(Captions(devices), DeviceColumns);
}

TEST_F(EditsRequest, AttachingTakesOverTheViewsSelection) {
    const _QUMPVar plain[] = {
        {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
        {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "7"},
        {0, "Discovery", 0, QUMP_READONLY, nullptr, &vantrel::test::DiscoveryVarList, nullptr},
        {251, "Device Name", QUMP_DISPLAYSTR, QUMP_READWRITE, nullptr, nullptr, nullptr},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    auto* view = Add<TListView>();
    view->SetMultiSelect(true);
    std::vector<std::string> calls;
    auto r = std::make_unique<KsQUMPRequest2Edits>(Form);
    r->Request.Vars.Append(plain);
    // Installed before the request attaches, so the request has to call it from its own handler.
    // It notes the version the request holds at that moment, which shows the order of the two;
    // once the request is gone it notes a dash.
    view->OnSelectItem = [&](TObject* sender, TListItem* item, bool selected) {
        EXPECT_EQ(sender, view);
        calls.push_back(item->Caption() + (selected ? " on, version " : " off, version ") +
                        (r ? r->Request.Vars.Var(0)->Value : "-"));
    };
    r->AttachListView(view);
    // Attaching sets these four properties for a list of whole rows but leaves the caller's
    // MultiSelect alone.
    EXPECT_TRUE(view->ReadOnly());
    EXPECT_TRUE(view->RowSelect());
    EXPECT_FALSE(view->HideSelection());
    EXPECT_EQ(view->ViewStyle(), vsReport);
    EXPECT_TRUE(view->MultiSelect());

    // A row made from the values gives them back; the sub-values' cells are passed over.
    KsQUMPResponseVar* mac = r->Request.Vars.Var(2)->SubList->Item(2);
    r->Request.Vars.Var(0)->Value = "2.40";
    mac->Value = "001122330001";
    r->Request.Vars.Var(3)->Value = "Lobby";
    r->AddResultRow(5);
    TListItem* full = view->Items()->Item(0);
    // Version, seven sub-values and Device Name make 1 + 7 + 1 cells. Reading the row back must
    // therefore step over seven cells to find Device Name in the last one.
    ASSERT_EQ(Row(full).size(), 9u);
    // Emptied so that whatever is found after the selection can only have come from the row.
    r->Request.Vars.Var(0)->Value = "";
    mac->Value = "";
    r->Request.Vars.Var(3)->Value = "";
    TListItem* shortRow = AddRow(view, {"2.30"});
    full->SetSelected(true);
    EXPECT_EQ(r->Request.Vars.Var(0)->Value, "2.40");
    EXPECT_EQ(r->Request.Vars.Var(1)->Value, "7");  // not readable: takes no cell
    EXPECT_EQ(mac->Value, "");
    EXPECT_EQ(r->Request.Vars.Var(3)->Value, "Lobby");
    full->SetSelected(false);
    view->SetSelected(shortRow);
    EXPECT_EQ(r->Request.Vars.Var(0)->Value, "2.30");
    EXPECT_EQ(r->Request.Vars.Var(3)->Value, "Lobby");  // the row has no such cell
    // The view's handler runs before the row is loaded: selecting 2.40 still shows an empty
    // version, and selecting 2.30 still shows 2.40. Deselecting changes no value.
    EXPECT_EQ(calls, (Texts{"2.40 on, version ", "2.40 off, version 2.40", "2.30 on, version 2.40"}));

    r->Request.Vars.Var(3)->Value = "stale";
    // Unlike a selection, CollectValues empties the variables before it reads the selected row.
    // The short row supplies only the version, so Action loses its 7 and Device Name its stale
    // text.
    r->CollectValues();
    EXPECT_EQ(r->Request.Vars.Var(0)->Value, "2.30");
    EXPECT_EQ(r->Request.Vars.Var(1)->Value, "");
    EXPECT_EQ(r->Request.Vars.Var(3)->Value, "");

    // Gone, the request gives the view its own handler back.
    r.reset();
    calls.clear();
    // The row was deselected above, so this is a change and raises the event. The short row stays
    // selected under MultiSelect, hence a single call.
    full->SetSelected(true);
    EXPECT_EQ(calls, Texts{"2.40 on, version -"});
}

TEST_F(EditsRequest, HandlersSurviveOtherViewsAndReplacedHandlers) {
    auto* first = Add<TListView>();
    auto* second = Add<TListView>();
    int firstCalls = 0;
    first->OnSelectItem = [&](TObject*, TListItem*, bool) { ++firstCalls; };
    auto r = std::make_unique<KsQUMPRequest2Edits>(Form);
    r->AttachListView(first);
    r->AttachListView(second);  // the first view gets its handler back
    AddRow(first, {"a"})->SetSelected(true);
    EXPECT_EQ(firstCalls, 1);

    // A handler installed over the request's, chaining to it, stays and keeps working.
    const TLVSelectItemEvent requests = second->OnSelectItem;
    int chained = 0;
    second->OnSelectItem = [&, requests](TObject* s, TListItem* i, bool on) {
        ++chained;
        requests(s, i, on);
    };
    // The destructor must notice that the view's handler is no longer its own and leave it;
    // putting the old one back would keep chained at 0. The copied handler is then called with its
    // request gone.
    r.reset();
    AddRow(second, {"b"})->SetSelected(true);
    EXPECT_EQ(chained, 1);

    // A view freed before its request.
    auto* gone = Add<TListView>();
    auto other = std::make_unique<KsQUMPRequest2Edits>(Form);
    other->AttachListView(gone);
    // The destructor of the request must then leave the freed view alone. Nothing is asserted
    // here: the test passes by reaching its end.
    gone->Free();
    other.reset();
}

TEST_F(EditsRequest, BoundControlsTakeAndGiveWholeValues) {
    static const _OptionItem pairs[] = {{1, "Access Point"}, {2, "Bridge"}, {0, nullptr}};
    static KsOptionList modes(pairs, KsOptionList::Numeric, false);
    const _QUMPVar table[] = {
        {251, "Device Name", QUMP_DISPLAYSTR, QUMP_READWRITE, nullptr, nullptr, "Lobby"},
        {20, "Mode", QUMP_UINT8, QUMP_READWRITE, &modes, nullptr, "Bridge"},
        {21, "Enabled", QUMP_BOOL8, QUMP_READWRITE, nullptr, nullptr, "true"},
        {0, "Discovery", 0, QUMP_READONLY, nullptr, &vantrel::test::DiscoveryVarList, nullptr},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    KsQUMPRequest2Edits r(Form);
    ASSERT_NE(r.EditConstraint, nullptr);
    EXPECT_TRUE(r.EditConstraint->KeepLastValid);
    EXPECT_EQ(r.EditConstraint->Owner, Form);
    r.Request.Vars.Append(table);
    r.Request.Vars.Var(3)->SubList->Item(1)->Value = "VNX-7350AP";
    auto* edit = Add<TEdit>();
    auto* combo = Add<TComboBox>();
    combo->Items()->Add("Access Point");
    combo->Items()->Add("Bridge");
    auto* group = Add<TRadioGroup>();
    group->Items()->Add("Access Point");
    group->Items()->Add("Bridge");
    auto* check = Add<TCheckBox>();
    auto* label = Add<TLabel>();
    auto* text = Add<TStaticText>();
    // A binding names the control, the variable and optionally a sub-value: {label, 3, 1} shows
    // sub-value 1 of variable 3. Variables 0 and 1 are each shown by two controls.
    r.Bindings = {{edit, 0}, {combo, 1}, {group, 1}, {check, 2}, {label, 3, 1}, {text, 0}};

    r.ProcessResult(5);  // without a list view the values go to the controls
    EXPECT_EQ(edit->Text(), "Lobby");
    // ItemIndex is the position in the control's items, 1 for Bridge, and not its number 2 in the
    // option list.
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(label->Caption(), "VNX-7350AP");
    EXPECT_EQ(text->Caption(), "Lobby");

    edit->SetText("Hall");
    combo->SetItemIndex(0);
    check->SetChecked(false);
    r.Bindings.pop_back();  // the group would give its own choice back
    // With the static text's binding popped, index 2 is the group. It still stands on Bridge and
    // would compete with the combo for variable 1.
    r.Bindings.erase(r.Bindings.begin() + 2);
    r.CollectValues();
    EXPECT_EQ(r.Request.Vars.Var(0)->Value, "Hall");
    EXPECT_EQ(r.Request.Vars.Var(1)->Value, "Access Point");
    EXPECT_EQ(r.Request.Vars.Var(2)->Value, "false");
    EXPECT_EQ(r.Request.Vars.Var(3)->SubList->Item(1)->Value, "VNX-7350AP");

    // Variable 0 now holds Hall, which is no truth value for a check box. A memo is not a control
    // that can be bound. Index 4 lies past the four variables, and variable 0 has no sub-values to
    // index. The exception carries the code in HelpContext.
    const struct {
        KsQUMPControlBinding binding;
        int code;
    } failures[] = {
        {{combo, 0}, -1020},  // no option list
        {{check, 0}, -1022},  // not a truth value
        {{Add<TMemo>(), 0}, -1024}, {{edit, 4}, -1016}, {{edit, 0, 0}, -1016},
    };
    for (const auto& f : failures) {
        r.Bindings = {f.binding};
        try {
            r.ValuesToControls();
            ADD_FAILURE() << f.code;
        } catch (const Exception& e) {
            EXPECT_EQ(e.HelpContext, f.code);
        }
    }
}

}  // namespace
