// The configuration editor for firmware below 2.50 as created.
#include <gtest/gtest.h>

#include "ComCtrls.h"
#include "V240Fixture.h"

namespace {

TEST_F(V240Test, OpensOnTheGeneralPage) { EXPECT_EQ(Form->PageConfig->ActivePage(), Form->TabShtComm); }

}  // namespace
