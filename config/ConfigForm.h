// TConfig_Form: the base of the configuration editors and the setup wizard.
//
// The key map: KeyTable holds one "name=value" line per configuration key, in binding order,
// each carrying the bound control as its object (a TEdit, TMaskEdit, TComboBox or an address
// TPanel, told apart by exact class). Leaving a bound control writes its value into its line
// (ExitControl); PutValueToControl puts a line's value into its control.
//
// The virtual operations are what the main window and the command engine call on whichever
// form is current; the base does nothing and its load and save operations report failure.
#pragma once

#include <functional>
#include <string>

#include "Forms.h"

class KsChkGroupsList;
class KsEditConstraintExt;
class TComboBox;
class TEdit;
class TList;
class TListBox;
class TListItem;
class TListView;
class TMaskEdit;
class TPanel;
class TStringList;

class TConfig_Form : public TForm {
public:
    explicit TConfig_Form(TComponent* AOwner);
    ~TConfig_Form() override;

    TStringList* KeyTable;
    KsEditConstraintExt* Constraints;       // key edits, validated IP panels, netmask panels
    KsEditConstraintExt* MacConstraints;    // MAC address key edits
    KsEditConstraintExt* PanelConstraints;  // IP panels bound without validation
    KsChkGroupsList* CheckGroups;
    TListBox* ConfigListBox = nullptr;  // the derived form's list of configuration lines
    bool CipheredConfig = false;        // the configuration last read from a device came enciphered

    // ---- Operations of the current form, in this order ----
    virtual void SetDeviceConfigMode() {}
    virtual void SetMultipleDeviceConfigMode() {}
    virtual void SetReadConfigMode() {}
    virtual void SetEditConfigMode() {}
    virtual void ReadConfiguration() {}
    // 0 when loaded, any other value a failure.
    virtual int LoadConfigFile(const std::string& fileName);
    // With a device row, its model name is the first line; 0, or -1 on failure.
    virtual int SaveConfigFile(TListItem* device, const std::string& fileName);
    virtual void CopyConfiguration(TListItem* source, TListItem* target);
    virtual int LoadSiteSurveyFile(const std::string& fileName);
    virtual int LoadRogueApListFile(const std::string& fileName);
    virtual int LoadApListFile(const std::string& fileName);
    virtual int LoadClientInfoFile(const std::string& fileName);
    virtual int LoadLogFile(const std::string& fileName);
    // Comma-separated channel numbers that the device offers.
    virtual void SetChannelList(const std::string& channels);

    // ---- Binders: called once per key (given with its "=", as "ip=") by a derived form ----
    // Each gives the control ExitControl as exit handler unless it has one already, then appends
    // the key's line with the control as its object.
    void RegisterEdit(const std::string& key, TEdit* edit, int maxLength);  // 0: no limit
    void RegisterKeyEdit(const std::string& key, TMaskEdit* edit, char separator, int groups);
    void RegisterCombo(const std::string& key, TComboBox* combo);  // becomes a drop-down list
    void RegisterIPPanel(const std::string& key, TPanel* panel, bool validate);
    void RegisterMaskPanel(const std::string& key, TPanel* panel);

    // The exit handler of the bound controls: the control's line := name=value. A control that
    // is not bound changes nothing; a bound control of another class throws "Unknown Control
    // class!".
    void ExitControl(TObject* Sender);
    // The value of the control's line (the first line of that name) into the control.
    void PutValueToControl(TControl* control);
    // The value into the bound control, as the control's kind takes it.
    void PutValueToControl(TControl* control, const std::string& value);

    // The key map's searches: the first line bound to the control, and the first line of the
    // name (ignoring case); -1 when there is none.
    int IndexOfControl(const TObject* control) const;
    int IndexOfKey(const std::string& name) const;

    // The value of the first line of a configuration file (plain, or read through its envelope)
    // whose name is the key (both trimmed, ignoring case): the text after the first "=", trimmed,
    // without one leading and one trailing double quote. "" for a missing file or key, or any failure.
    static std::string GetFileValue(const std::string& fileName, const std::string& key);
    // The same of configuration lines held in memory (what a writer just wrote).
    static std::string GetLinesValue(const TStringList& lines, const std::string& key);

    // Check-box groups.
    void CheckAllGroups();
    void UncheckAllGroups();

    // ---- Configuration files (plain, or enciphered with a digest header) ----
    // A plain file is loaded into ConfigListBox and rewritten enciphered; an enciphered one is
    // loaded through its envelope and left as it is; nothing happens while CipheredConfig is set.
    // 0, or -1 on any failure.
    int EncipherConfigFile(const std::string& fileName);
    // A file the user opened: a plain file (its first line holds the model name) is loaded as it
    // is; an enciphered one is deciphered into the box, and refused with -1 when its digest does
    // not match. The file is never changed. Otherwise CipheredConfig ends false. The file is read
    // within the bounds of ReadOutsideFile, and a text with a zero byte, an overlong line or
    // too many lines is refused (CheckConfigText). On -1 the box and CipheredConfig are as they
    // were, and ConfigFileRefusal says why when the file was refused for its kind, size or damage.
    int ReadConfigLines(TListBox* box, const std::string& fileName);
    // A file a device uploaded: the same, but a plain one is rewritten enciphered beside it and
    // renamed over it (a rewrite that fails leaves the file as it was and the read stands), a file
    // the device sent enciphered sets CipheredConfig (not the envelope a plain upload became as it
    // landed, LandDeviceConfig), a digest mismatch is only noted in ConfigFileLog, and so is a
    // refusal.
    int ReadDeviceConfigLines(TListBox* box, const std::string& fileName);
    // The same into a list of lines, the readers' way to read a file before they reset the form.
    // `takes`, when given, rules on the lines read, plain or deciphered alike: lines it refuses
    // give -1, and a plain file is then left as it was, not rewritten.
    int ReadConfigFileLines(TStringList& lines, const std::string& fileName, bool fromDevice,
                            const std::function<bool(const TStringList& lines)>& takes = {});
    // Why the last read refused its file, naming it; "" after a read or a failure of its format.
    std::string ConfigFileRefusal;
    // Why the last SaveConfigFile could not write its file, naming it and giving the system's
    // reason ("The file "…" was not written: No space left on device."); "" when it wrote it or
    // failed before any write.
    std::string ConfigWriteFailure;

    // ---- Device list files into a report view, one row per data line ----
    // The box receives the file's lines. 0 when the file was read, -1 when it is missing or
    // unreadable. A line whose numeric field is not a number ends the parse: the rows before it
    // stay, the failure is shown once and the result is -1.
    static int ParseSiteSurveyFile(TListBox* box, TListView* view, const std::string& fileName);
    static int ParseApListFile(TListBox* box, TListView* view, const std::string& fileName);
    static int ParseClientInfoFile(TListBox* box, TListView* view, const std::string& fileName);

private:
    void BindControl(const std::string& key, TWinControl* control);
    int ReadConfigFile(TListBox* box, const std::string& fileName, bool fromDevice);
};

// The configuration forms in existence (created with the first form).
extern TList* ConfigForms;
void RegisterConfigForm(TConfig_Form* form);
// 0, or -1 when the form is not in the list.
int UnregisterConfigForm(TConfig_Form* form);
// Deletes the list (called when the main window goes); the global is cleared with it.
void FreeConfigFormList();
