// The configuration editor for firmware below 2.50 as created.
#include <gtest/gtest.h>

#include <memory>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "VNX_7350V240.h"

namespace {

TEST(V240Form, OpensOnTheGeneralPage) {
    ScriptedDialogs().Reset();
    std::unique_ptr<TVNX_7350V240> form(MakeForm<TVNX_7350V240>(nullptr));
    EXPECT_EQ(form->PageConfig->ActivePage(), form->TabShtComm);
}

}  // namespace
