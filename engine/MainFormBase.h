// The part of the main window that the command engine reads and writes: the device list, the
// log list, the editor of the current operation, the time settings, the TFTP server and the
// access password. The main window derives from it and completes it; the engine reaches it
// through the program-wide MainForm.
#pragma once

#include <cstdarg>
#include <string>

#include "Forms.h"

class KsTFTPServer;
class TConfig_Form;
class TListBox;
class TListItem;
class TListView;
class TWinControl;

class TMainFormBase : public TForm {
public:
    // Becomes MainForm when none exists yet.
    explicit TMainFormBase(TComponent* AOwner);
    ~TMainFormBase() override;

    // ---- Components the derived window creates ----
    TListView* DeviceListView = nullptr;   // one row per device (columns: CmdQueue.h)
    TListBox* MO_ActionMessage = nullptr;  // the log list

    // ---- Fields, in their order; times named "ticks" are 10 ms units ----
    TListItem* SourceItem = nullptr;        // source row of a configuration copy
    TListItem* TargetItem = nullptr;        // target row of a paste or a drop
    TConfig_Form* CurrentEditor = nullptr;  // the editor or wizard of the current operation
    float QumpSetTimeout = 500;             // ticks
    float DefRebootTime = 50;               // seconds
    float RebootTime = 5000;                // ticks
    float ConfigUploadTime = 3000;          // ticks
    float ConfigDownloadTime = 3000;        // ticks
    float ConfigFlashUpdateTime = 6000;     // ticks
    float FactoryResetTime = 6000;          // ticks
    float FWDownloadTime = 6000;            // ticks
    float FWFlashUpdateTime = 6000;         // ticks
    float TimingTolerance = 500;            // ticks
    float DiscoveryTimeout = 500;           // ticks
    float SiteSurveyTime = 1000;            // ticks
    float ClientInfoTime = 600;             // ticks
    int DiscoveryRetry = 1;
    int AutoRefresh = 1;
    int RefreshInterval = 1;  // seconds
    bool EngineeringView = false;
    bool ModelFilter = true;
    bool ApplyReset = true;
    bool Verify = true;
    std::string AppDir;                  // the program folder, ending in "/"
    KsTFTPServer* TftpServer = nullptr;  // the PC's TFTP server
    std::string AccessPassword;          // the QUMP access password in use

    // Writes the current configuration form's configuration to devices and returns when the
    // work is done ("upconfig" and "wizard": the selected rows; the main window does it).
    virtual void ApplyConfiguration(const std::string& mode) { (void)mode; }
    // Runs the command queue with a progress window inside parentWindow that shows the title and
    // the prompt; closing the window asks whether to abort. The base runs it without a window.
    virtual void RunQueueInProgressWindow(TWinControl* parentWindow, const std::string& title,
                                          const std::string& prompt);

    // Appends "hh:nn ss'cc " (in the engineering view "hh:nn ss'mmm ") and the line to the log
    // list and selects it.
    void AddActionMessage(const std::string& line);
    // The time prefix of a log line for that time of day.
    static std::string LogPrefix(int hour, int minute, int second, int millisecond, bool engineering);
};

extern TMainFormBase* MainForm;

// Waits n x 10 ms while the application goes on processing its messages.
void Delay(int n);

// The program's trace hook; it writes nothing.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
