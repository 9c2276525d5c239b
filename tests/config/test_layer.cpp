// The behaviours of mask edits and drop-down-list combo boxes that the configuration forms rely
// on.
#include <gtest/gtest.h>

#include <string>

#include "Mask.h"
#include "StdCtrls.h"

TEST(LayerMaskEdit, KeyMaskShowsUpperCaseGroupsAndKeepsSeparators) {
    TMaskEdit edit(nullptr);
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    edit.SetEditMask(">aa aa aa;1;0");
    EXPECT_EQ(edit.EditText(), "00 00 00");  // unfilled places show the blank character
    EXPECT_EQ(changes, 1);                   // the template shows
    edit.UserType("a1b");
    EXPECT_EQ(edit.EditText(), "A1 B0 00");
    EXPECT_EQ(changes, 4);
    edit.UserType("2c3d");  // typing past the last place changes nothing
    EXPECT_EQ(edit.EditText(), "A1 B2 C3");
    edit.SetText("0f 1e 2d");
    EXPECT_EQ(edit.EditText(), "0F 1E 2D");
    edit.SetText("");
    EXPECT_EQ(edit.EditText(), "00 00 00");
}

TEST(LayerMaskEdit, CharacterMaskAndMaskWithoutInput) {
    TMaskEdit edit(nullptr);
    edit.SetEditMask("c:c;1;0");
    edit.UserType("a ");
    EXPECT_EQ(edit.EditText(), "a: ");
    edit.SetEditMask(" ");
    edit.UserType("xyz");
    EXPECT_EQ(edit.Text(), "");
}

TEST(LayerComboBox, DropDownListTextIsTheSelectedItem) {
    TComboBox combo(nullptr);
    int changes = 0;
    combo.OnChange = [&](TObject*) { ++changes; };
    combo.Items()->Add("ON");
    combo.Items()->Add("OFF");
    combo.SetText("free text");
    combo.SetStyle(csDropDownList);
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), "OFF");
    combo.SetItemIndex(5);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(changes, 0);  // code changes fire nothing
    EXPECT_EQ(combo.Items()->IndexOf("on"), 0);
    combo.UserSelectItem(0);
    EXPECT_EQ(changes, 1);
}
