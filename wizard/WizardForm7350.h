// The setup wizard: five pages (welcome, new access password, 802.11g network name and channel,
// 802.11g security, finish) for the device selected in the main window's list. Before it shows,
// the main window has it read the device's configuration (only the auto channel scan state and
// the "USEASCII" marker are used) and ask for the device's channel list; Finish hands over to the
// main window's configuration write, which has the wizard write its short configuration text for
// every selected device.
#pragma once

#include <string>

#include "ConfigForm.h"
#include "WizardForm7350.form.h"

class TListItem;

class TWizardForm7350 : public TConfig_Form, public TWizardForm7350Components {
public:
    explicit TWizardForm7350(TComponent* AOwner);
    ~TWizardForm7350() override;

    // ---- The run's state ----
    // The configuration last loaded for the wizard held a "USEASCII" line: the SSID, the pass
    // phrase and the password are written as character codes.
    bool WriteCharCodes = false;
    // The configuration last loaded for the wizard said the device's auto channel scan is off
    // ("disable"): the channel written goes with that state, so that every device of the run
    // keeps to the channel chosen.
    bool ChannelScanOff = false;
    // The pass phrase last accepted; it, not its key line, is written.
    std::string WizardPassPhrase;

    // ---- The device exchange ----
    // Starts a run afresh (no character codes, auto channel scan off with no state read, no pass
    // phrase, no lines) and has the selected device upload its configuration into
    // Config/Temp/<MAC>.RD, which the load step hands to LoadWizardConfigFile; runs the queue (no
    // progress window). The row reads "OK" when the configuration was read and loaded.
    void ReadDeviceConfig();
    // Asks the selected device for its channel list; the reply comes later (SetChannelList).
    void RequestChannelList();
    // The device's configuration: its "80211g_channel_scan" state and whether it carries
    // "USEASCII". 0 when the file was read, -1 when it is missing or unreadable (nothing is
    // looked at then).
    int LoadWizardConfigFile(const std::string& fileName);
    // The channels the device offers, separated by blanks or commas; "6" is selected when there.
    void SetChannelList(const std::string& channels) override;
    // Writes the wizard's configuration text for the device (its model name first; none without
    // a row): only the settings its pages set, so that the device keeps every other one (the
    // fields of the security choices not taken, its channel while it scans for one or when none
    // is selected): 0, or -1 when it could not be written.
    virtual int SaveWizardConfigFile(TListItem* device, const std::string& fileName);
    // "0x" before every blank-separated group of a key ("01 02" gives "0x01 0x02").
    static std::string WepKeyToDevice(const std::string& key);

    // ---- Handlers ----
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void btNextClick(TObject* Sender);
    void btPrevClick(TObject* Sender);
    void btExitClick(TObject* Sender);
    void TabSheet2Exit(TObject* Sender);
    void EdPasswordExit(TObject* Sender);
    void EdSSIDExit(TObject* Sender);
    void EdPassPhraseExit(TObject* Sender);
    void EdupdateintervalExit(TObject* Sender);
    void CBoxWepStatusChange(TObject* Sender);
    void ComBoxKeyTypeChange(TObject* Sender);
    void CBoxKeySizeChange(TObject* Sender);
    void CBoxAutoChannelScanChange(TObject* Sender);
    void RB_nosecurityClick(TObject* Sender);
    void RB_wepClick(TObject* Sender);
    void RB_wpapskClick(TObject* Sender);

private:
    // The checks of the pages' fields; each shows its message and gives the focus back on a
    // refusal. Next and Finish run them as the fields' exit handlers do.
    bool PasswordsMatch();
    bool PasswordCharactersAllowed();
    bool SsidAllowed();
    bool PassPhraseAllowed();
    bool IntervalAllowed();
    // The checks of one page before it is left by Next (1-based page number).
    bool PageAllowed(int page);
    // Finish: every page's checks, the first key, the key table, then the main window's write.
    void Finish();
    // Shows the page; while the wizard shows, its first field takes the focus.
    void ShowPage(int index);
};

extern TWizardForm7350* WizardForm7350;
