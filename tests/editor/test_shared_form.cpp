// Both editors' forms over the base form they share: a control that both lay out alike, under a
// parent both lay out alike, is the base's own component, not one that each editor places itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config_VNX_7350.h"
#include "FormLoader.h"
#include "FormResource.h"
#include "VNX_7350V240.h"

namespace {

bool SameValue(const TResValue& a, const TResValue& b);

bool SameProperties(const std::vector<TResProperty>& a, const std::vector<TResProperty>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || !SameValue(a[i].Value, b[i].Value)) return false;
    return true;
}

bool SameValue(const TResValue& a, const TResValue& b) {
    if (a.Kind != b.Kind || a.Int != b.Int || a.Text != b.Text || a.Items != b.Items ||
        a.Collection.size() != b.Collection.size())
        return false;
    for (size_t i = 0; i < a.Collection.size(); ++i)
        if (!SameProperties(a.Collection[i].Properties, b.Collection[i].Properties)) return false;
    return true;
}

// The block's own declaration: its kind, name, class, group of turns and properties, in order.
bool SameOwn(const TResObject& a, const TResObject& b) {
    return a.Inherited == b.Inherited && a.Name == b.Name && a.ClassName == b.ClassName && a.Turns == b.Turns &&
           SameProperties(a.Properties, b.Properties);
}

// The whole block: its own declaration and every child's, in order.
bool SameBlock(const TResObject& a, const TResObject& b) {
    if (!SameOwn(a, b) || a.Children.size() != b.Children.size()) return false;
    for (size_t i = 0; i < a.Children.size(); ++i)
        if (!SameBlock(a.Children[i], b.Children[i])) return false;
    return true;
}

// The block of that name in the resource as written, and the block that holds it.
const TResObject* Find(const TResObject& o, const std::string& name, const TResObject*& parent) {
    for (const TResObject& child : o.Children) {
        if (child.Name == name) {
            parent = &o;
            return &child;
        }
        if (const TResObject* found = Find(child, name, parent)) return found;
    }
    return nullptr;
}

TEST(SharedEditorForm, NoControlBothEditorsLayOutAlikeUnderOneParentIsPlacedByEach) {
    const TFormResource& newerResource = TConfig_VNX_7350Resource;
    const TFormResource& olderResource = TVNX_7350V240Resource;
    ASSERT_NE(newerResource.Base, nullptr);
    ASSERT_EQ(newerResource.Base, olderResource.Base);
    const TResObject base = ParseFormResource(newerResource.Base->Text, newerResource.Base->FileName);
    const TResObject newer = ParseFormResource(newerResource.Text, newerResource.FileName);
    const TResObject older = ParseFormResource(olderResource.Text, olderResource.FileName);
    ASSERT_FALSE(base.Placed.empty());
    for (const TResObject& placed : base.Placed) {
        const TResObject *newerParent = nullptr, *olderParent = nullptr;
        const TResObject* inNewer = Find(newer, placed.Name, newerParent);
        const TResObject* inOlder = Find(older, placed.Name, olderParent);
        ASSERT_TRUE(inNewer && inOlder) << placed.Name;
        if (!SameBlock(*inNewer, *inOlder)) continue;
        // Its parent both editors inherit from the base, or declare alike: then the base can hold
        // the parent and the control with it.
        const bool inBase =
            newerParent->Inherited && olderParent->Inherited &&
            (newerParent->Name == olderParent->Name || (newerParent == &newer && olderParent == &older));
        EXPECT_FALSE(inBase || SameOwn(*newerParent, *olderParent))
            << placed.Name << " is laid out alike by both editors under " << newerParent->Name
            << ": it belongs to the base form";
    }
}

}  // namespace
