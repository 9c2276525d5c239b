/*
 * Sends message boxes and file dialogs to a replaceable IDialogService. Without one, the scripted
 * service records requests and answers from queues in order; an empty queue means the default
 * button, a cancelled file dialog or mrCancel for a modal form. ShowMessage goes through
 * MessageBox, and both file dialogs go through ExecuteAs, which completes the chosen name.
 */
#include "Dialogs.h"

#include "Application.h"
#include "Forms.h"
#include "SysUtils.h"

namespace {
TScriptedDialogs& Scripted() {
    static TScriptedDialogs service;
    return service;
}
// Not owned: whoever sets it keeps it alive. Null selects the scripted service.
IDialogService* gService = nullptr;
}  // namespace

// The order matters, because MessageBoxDefaultReply indexes into this list.
std::vector<int> MessageBoxButtons(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        default:
            return {IDOK};
    }
}

int MessageBoxDefaultReply(unsigned flags) {
    const std::vector<int> buttons = MessageBoxButtons(flags);
    // The default button is stored as a zero-based index from bit 8: index 1 with MB_YESNO gives
    // IDNO. An index past the end falls back to the first button.
    const size_t index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int TScriptedDialogs::MessageBox(const TMessageBoxRequest& request) {
    FMessages.push_back(request);
    // Runs before the queue is checked, so the hook can still queue a reply to this message.
    if (OnMessage) OnMessage(request);
    if (FReplies.empty()) return MessageBoxDefaultReply(request.Flags);
    auto reply = std::move(FReplies.front());
    // Removed before it runs, so a reply that opens another message box takes the next entry.
    FReplies.pop_front();
    return reply(request);
}

bool TScriptedDialogs::ExecuteFileDialog(TOpenDialog& dialog, bool save) {
    FFileDialogs.push_back({save, dialog.Title(), dialog.Filter(), dialog.InitialDir(), dialog.FileName()});
    if (FFiles.empty()) return false;
    const QueuedFile file = FFiles.front();
    FFiles.pop_front();
    if (file.Ok) dialog.SetFileName(file.Name);
    return file.Ok;
}

void TScriptedDialogs::ModalShown(TForm& form) {
    FModalForms.push_back(form.Name());
    if (FModals.empty()) {
        form.SetModalResult(mrCancel);
        return;
    }
    auto action = std::move(FModals.front());
    // Removed first, so a modal form shown by the action uses the next entry.
    FModals.pop_front();
    action(form);
}

void TScriptedDialogs::Reset() {
    FReplies.clear();
    FFiles.clear();
    FModals.clear();
    FMessages.clear();
    FFileDialogs.clear();
    FModalForms.clear();
    OnMessage = nullptr;
}

IDialogService& DialogService() { return gService ? *gService : Scripted(); }

void SetDialogService(IDialogService* service) { gService = service; }

TScriptedDialogs& ScriptedDialogs() { return Scripted(); }

int MessageBox(TWinControl* owner, const std::string& text, const std::string& caption, unsigned flags) {
    TMessageBoxRequest request;
    request.Owner = owner;
    request.Text = text;
    request.Caption = caption;
    request.Flags = flags;
    return DialogService().MessageBox(request);
}

void ShowMessage(const std::string& text) {
    std::string title = Application ? Application->Title : std::string();
    // Falls back to the program's file name without its extension.
    if (title.empty()) title = ChangeFileExt(ExtractFileName(ParamStr0()), "");
    MessageBox(nullptr, text, title, MB_OK);
}

bool TOpenDialog::Execute() { return ExecuteAs(false); }

bool TSaveDialog::Execute() { return ExecuteAs(true); }

bool TOpenDialog::ExecuteAs(bool save) {
    const bool ok = DialogService().ExecuteFileDialog(*this, save);
    // With default extension "txt" or ".txt", "report" becomes "report.txt", while "report.csv"
    // stays as it is.
    if (ok && !FDefaultExt.empty() && !FFileName.empty() && ExtractFileExt(FFileName).empty()) {
        FFileName += (FDefaultExt[0] == '.' ? "" : ".") + FDefaultExt;
    }
    return ok;
}
