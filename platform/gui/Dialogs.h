// Message boxes, file dialogs and modal forms go through one dialog service. The renderer
// installs one that shows real dialogs (each running a nested message loop); the default is a
// scripted service for headless runs: it records every request and answers with what a test
// queued.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Component.h"

class TForm;
class TWinControl;
class TOpenDialog;

// Message box buttons (the low four bits), icons and default button of MessageBox's flags.
constexpr unsigned MB_OK = 0x00000000;
constexpr unsigned MB_OKCANCEL = 0x00000001;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x00000002;
constexpr unsigned MB_YESNOCANCEL = 0x00000003;
constexpr unsigned MB_YESNO = 0x00000004;
constexpr unsigned MB_RETRYCANCEL = 0x00000005;
constexpr unsigned MB_ICONHAND = 0x00000010;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x00000020;
constexpr unsigned MB_ICONEXCLAMATION = 0x00000030;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONASTERISK = 0x00000040;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr unsigned MB_DEFBUTTON1 = 0x00000000;
constexpr unsigned MB_DEFBUTTON2 = 0x00000100;
constexpr unsigned MB_DEFBUTTON3 = 0x00000200;
constexpr unsigned MB_TYPEMASK = 0x0000000F;
constexpr unsigned MB_ICONMASK = 0x000000F0;
constexpr unsigned MB_DEFMASK = 0x00000F00;

// Replies of MessageBox.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The buttons of a message box's flags, in order, and the reply of its default button.
std::vector<int> MessageBoxButtons(unsigned flags);
int MessageBoxDefaultReply(unsigned flags);

struct TMessageBoxRequest {
    TWinControl* Owner = nullptr;  // the window the box belongs to, or none
    std::string Text;
    std::string Caption;
    unsigned Flags = MB_OK;
};

class IDialogService {
public:
    virtual ~IDialogService() = default;
    // Shows a message box and returns the reply (an ID... value).
    virtual int MessageBox(const TMessageBoxRequest& request) = 0;
    // Shows an open or save file dialog; on true the dialog's FileName holds the choice.
    virtual bool ExecuteFileDialog(TOpenDialog& dialog, bool save) = 0;
    // A form has been shown modally and its nested loop is about to run.
    virtual void ModalShown(TForm& form) = 0;
};

// The headless service. Message boxes are recorded and answered with the next queued reply
// (default: the box's default button). File dialogs take the next queued file name (default:
// cancelled). A form shown modally runs the next queued action; with none queued it ends at once
// with mrCancel (so an unscripted modal form never blocks a test). An action that leaves the
// form modal lets its nested message loop run until something ends it.
class TScriptedDialogs : public IDialogService {
public:
    struct TFileRequest {
        bool Save = false;
        std::string Title;
        std::string Filter;
        std::string InitialDir;
        std::string FileName;  // as the dialog had it when shown
    };

    int MessageBox(const TMessageBoxRequest& request) override;
    bool ExecuteFileDialog(TOpenDialog& dialog, bool save) override;
    void ModalShown(TForm& form) override;

    void QueueReply(int reply) {
        FReplies.push_back([reply](const TMessageBoxRequest&) { return reply; });
    }
    // An action run while the box is shown (for instance to look at the program's state); its
    // result is the reply.
    void QueueReply(std::function<int(const TMessageBoxRequest&)> action) { FReplies.push_back(std::move(action)); }
    void QueueFile(const std::string& fileName) { FFiles.push_back({true, fileName}); }
    void QueueFileCancel() { FFiles.push_back({false, ""}); }
    void QueueModal(std::function<void(TForm&)> action) { FModals.push_back(std::move(action)); }

    // Everything shown, in order.
    const std::vector<TMessageBoxRequest>& Messages() const { return FMessages; }
    const std::vector<TFileRequest>& FileDialogs() const { return FFileDialogs; }
    const std::vector<std::string>& ModalForms() const { return FModalForms; }  // form names
    // The text of the last message box ("" when none).
    std::string LastText() const { return FMessages.empty() ? std::string() : FMessages.back().Text; }
    // Forgets the records and every queued reply.
    void Reset();

    // Called for every message box after it is recorded.
    std::function<void(const TMessageBoxRequest&)> OnMessage;

private:
    struct QueuedFile {
        bool Ok;
        std::string Name;
    };
    std::deque<std::function<int(const TMessageBoxRequest&)>> FReplies;
    std::deque<QueuedFile> FFiles;
    std::deque<std::function<void(TForm&)>> FModals;
    std::vector<TMessageBoxRequest> FMessages;
    std::vector<TFileRequest> FFileDialogs;
    std::vector<std::string> FModalForms;
};

// The service in use (the application's scripted one unless a renderer installed another).
IDialogService& DialogService();
void SetDialogService(IDialogService* service);  // nullptr: back to the scripted service
TScriptedDialogs& ScriptedDialogs();

// A message box owned by a window (nullptr: the application).
int MessageBox(TWinControl* owner, const std::string& text, const std::string& caption, unsigned flags);
// The plain message box: the application's title as caption and an OK button.
void ShowMessage(const std::string& text);

// The file dialogs. Filter is "description|pattern|description|pattern...".
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& v) { FFileName = v; }
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& v) { FFilter = v; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int v) { FFilterIndex = v; }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& v) { FInitialDir = v; }
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& v) { FDefaultExt = v; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& v) { FTitle = v; }
    // Shows the dialog through the dialog service; true when a file was chosen (FileName).
    // A chosen name without extension gets DefaultExt.
    virtual bool Execute();

protected:
    bool ExecuteAs(bool save);

private:
    std::string FFileName;
    std::string FFilter;
    int FFilterIndex = 1;
    std::string FInitialDir;
    std::string FDefaultExt;
    std::string FTitle;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
    bool Execute() override;
};
