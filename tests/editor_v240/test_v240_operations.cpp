// Reading a device and copying one device's configuration for another: what each hands the
// command queue (held back here; the program's tests run it against simulated devices), the
// controls that wait while it runs, and when the editor is in copy mode.
#include "V240ApplyFixture.h"

using namespace v240test;

namespace {

class OperationsTest : public V240ApplyFixture {
protected:
    // The page control, Refresh and Apply as the batch found them.
    void RecordControls() {
        AtRun = [this] {
            ControlsAtRun =
                Form->PageConfig->Enabled() || Form->BtnReadConfig->Enabled() || Form->BtnWriteConfig->Enabled();
        };
    }
    bool ControlsAtRun = true;
};

TEST_F(OperationsTest, AReadUploadsWaitsAndLoadsTheFirstSelectedDevice) {
    TListItem* second = AddRow("0200000000CD", "192.168.1.3");
    second->SetSelected(true);
    SetDeviceStatus(second, "OK");
    RecordControls();
    Form->CopyMode = true;
    Form->ReadConfiguration();
    // 3000 + 500.7 ticks, cut toward zero.
    ASSERT_EQ(Batches.size(), 1u);
    EXPECT_EQ(Batches[0], (std::vector<Step>{
                              {CmdReadConfig, "device", 3500, {"pw", Temp("0200000000AB.RD")}},
                              {CmdDelay, "", 100, {}},
                              {CmdLoadConfig, "device", 0, {Temp("0200000000AB.RD")}},
                          }));
    EXPECT_EQ(GetDeviceStatus(DeviceRow), ".....");
    EXPECT_EQ(GetDeviceStatus(second), "OK");
    EXPECT_FALSE(ControlsAtRun);
    EXPECT_TRUE(Form->PageConfig->Enabled());
    EXPECT_TRUE(Form->BtnReadConfig->Enabled());
    EXPECT_TRUE(Form->BtnWriteConfig->Enabled());
    // What follows a read is no copy.
    EXPECT_FALSE(Form->CopyMode);

    // The file is named by the row's MAC text exactly as it stands.
    Batches.clear();
    SetDeviceField(DeviceRow, "Mac Address", "02:00:00:00:00:ab");
    Form->ReadConfiguration();
    ASSERT_EQ(Batches.size(), 1u);
    EXPECT_EQ(Batches[0][0].Args[1], Temp("02:00:00:00:00:ab.RD"));
}

TEST_F(OperationsTest, ACopyReadsTheSourceForTheTargetAndIsACopyOnlyWhenItLoaded) {
    TListItem* target = AddRow("0200000000CD", "192.168.1.3");
    RecordControls();
    for (const bool loaded : {true, false}) {
        Batches.clear();
        // The load of the source's file on behalf of the target: it loads or it does not.
        AtRun = [this, loaded] {
            ControlsAtRun = Form->PageConfig->Enabled() || Form->BtnWriteConfig->Enabled();
            Form->LoadedContent = loaded;
        };
        Form->CopyConfiguration(DeviceRow, target);
        ASSERT_EQ(Batches.size(), 1u);
        // The target's own configuration first: what the source lacks, the target keeps showing.
        EXPECT_EQ(Batches[0], (std::vector<Step>{
                                  {CmdReadConfig, "target", 3500, {"pw", Temp("0200000000CD.RD")}},
                                  {CmdReadConfig, "device", 3500, {"pw", Temp("0200000000AB.RD")}},
                                  {CmdLoadConfig, "target", 0, {Temp("0200000000AB.RD")}},
                              }));
        EXPECT_EQ(GetDeviceStatus(DeviceRow), ".....");
        EXPECT_EQ(GetDeviceStatus(target), ".....");
        EXPECT_FALSE(ControlsAtRun);
        EXPECT_TRUE(Form->PageConfig->Enabled());
        EXPECT_EQ(Form->CopyMode, loaded) << loaded;
    }
}

TEST_F(OperationsTest, ACopyWithoutSourceOrTargetQueuesNothing) {
    TListItem* target = AddRow("0200000000CD", "192.168.1.3");
    Form->CopyConfiguration(nullptr, target);
    Form->CopyConfiguration(DeviceRow, nullptr);
    EXPECT_EQ(Shown(), (Texts{"source is NULL,Please choose again", "target is NULL,Please choose again"}));
    EXPECT_TRUE(Batches.empty());
    EXPECT_TRUE(Form->PageConfig->Enabled());
    EXPECT_TRUE(Form->BtnWriteConfig->Enabled());

    // Without a selected row a read does nothing.
    DeviceRow->SetSelected(false);
    Form->ReadConfiguration();
    EXPECT_TRUE(Batches.empty());
}

}  // namespace
