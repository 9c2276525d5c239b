// The editor's pages as a person uses them: the editor as created, with a fresh state, and the
// message boxes recorded.
#pragma once

#include "Dialogs.h"
#include "EditorFixture.h"
#include "ExtCtrls.h"

namespace vantrel::test {

class PageTest : public EditorTest {
protected:
    // The channel lists and rate states that the pages read, back at their start values.
    void ResetPageState() {
        TConfigState& s = Form->State;
        s.ChannelOption11a.clear();
        s.ChannelOption11g.clear();
        s.StaticTurboOption11a.clear();
        s.DynamicTurboOption11a.clear();
        s.ChannelList11g.clear();
        s.DataRateTokensRead = {};
        s.ConfigLoaded = false;
    }
};

}  // namespace vantrel::test
