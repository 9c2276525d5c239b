// TForm: a top-level window (or, with a parent, a child window) with its caption, border, icon,
// position, focus, modal display and a queue of posted messages; TScrollBox; and the search
// for windows by title across the processes of the same user.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Application.h"
#include "Controls.h"
#include "Graphics.h"
#include "StdCtrls.h"

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;  // a set of TBorderIcon bits

// A window message posted to a form.
struct TMessage {
    unsigned Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// The next-dialog-control message: WParam 0 moves the focus to the next control in tab order,
// any other value (with LParam 0) to the previous one.
constexpr unsigned WM_NEXTDLGCTL = 0x0028;
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_APP = 0x8000;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // While the form exists with a non-empty caption and no parent, other processes of the same
    // user find it by that caption (FindWindow).
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    // A form with a parent is a child window inside it.
    void SetParent(TWinControl* parent) override;
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle v);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons v);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition v) { FPosition = v; }
    TIcon* Icon() const { return FIcon.get(); }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool v) { FAutoScroll = v; }
    // With AutoSize the form sizes itself to its contents whenever they change: the client area
    // reaches past the right-most and the lowest control (of those not aligned) by as much as
    // the left-most and the highest keep from its left and top edges.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);

    // The client area; Width and Height add the frame of the border style.
    int ClientWidth() const override;
    void SetClientWidth(int v) override;
    int ClientHeight() const override;
    void SetClientHeight(int v) override;
    int FrameWidth() const;   // Width - ClientWidth
    int FrameHeight() const;  // Height - ClientHeight

    // Showing: Visible true shows the form (OnShow, placement by Position, first focus),
    // false hides it (OnHide).
    void SetVisible(bool visible) override;
    // Shows the form modally: a nested message loop runs until ModalResult is set (a button
    // with a ModalResult, Close, code) and OnClose lets it end; the form is then hidden and the
    // result returned. Timers and sockets keep being served inside.
    TModalResult ShowModal();
    bool Modal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult v) { FModalResult = v; }
    // Asks the form to close: OnClose with caHide (a modal form: its loop ends with mrCancel
    // unless OnClose sets caNone); caHide hides, caFree frees the form later, caNone does
    // nothing. Closing the application's main form ends the application.
    void Close();
    // Frees the form once the current event has been handled.
    void Release();
    // The component was created: fires OnCreate once. CreateForm and MakeForm call it; Show
    // and ShowModal call it when it has not run yet.
    void DoCreate();
    // Called by the owner before it frees the form, by Release and by Free: fires OnDestroy once.
    void BeforeDestruction() override;

    // The control that has (or gets, when the form is shown) the focus. Setting it on a shown
    // form moves the focus there.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    // Moves the focus to the next (or previous) control of the tab order after current,
    // wrapping; with checkTabStop only controls with TabStop count.
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;
    // Focus moves inside this form (SetFocus ends here). A control whose exit handler refuses
    // its value (asks for the focus back) keeps the focus once; left again unchanged, the focus
    // moves on whatever its handlers ask: no check holds the focus against the person's keys or
    // clicks. An edit whose check put a value of its own in place of the refused one keeps that
    // value when its handlers, seeing it again, take it; otherwise it takes back the text it had
    // when it was entered, which its handlers see unless they refused that text already.
    void FocusControl(TWinControl* control);
    // A control leaves the form (detached or freed): it loses the focus without events.
    void ControlRemoving(TControl* control);

    // Queues a message for this form; the message loop delivers it to Dispatch later (never
    // inside the call). Messages for a form that was freed meanwhile are dropped.
    void PostMessage(unsigned msg, intptr_t wParam = 0, intptr_t lParam = 0);
    // Handles a message (derived forms override it and call the inherited one for the rest):
    // WM_NEXTDLGCTL moves the focus.
    virtual void Dispatch(TMessage& message);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // A person presses the close box (or the close key) of the window.
    void UserClose();
    // A person presses a key in the form: it goes to the focused control (or the form).
    void UserPressKey(uint16_t key, TShiftState shift = {});

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void ChildrenChanged() override;

private:
    friend class TWinControl;
    void AdjustSize();
    void PlaceOnShow();
    void FocusFirst();
    // The held control left again unchanged: its exit handlers' last word, the focus moving on.
    void LetGo(TWinControl* held);
    void BindMarker();
    void ReleaseMarker();
    struct Marker;
    std::string FCaption;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition FPosition = poDesigned;
    std::unique_ptr<TIcon> FIcon;
    bool FAutoScroll = true;
    bool FAutoSize = false;
    bool FAdjusting = false;
    bool FModal = false;
    TModalResult FModalResult = mrNone;
    bool FCreated = false;
    bool FDestroyFired = false;
    TWinControl* FActiveControl = nullptr;
    // Focus move in progress: exits running, and the SetFocus they asked for.
    bool FInExit = false;
    bool FInFocusChange = false;
    TWinControl* FPendingFocus = nullptr;
    bool FHasPendingFocus = false;
    // The text the focused edit had when it was entered (and whether its check refused that
    // text), and the control whose exit handler kept the focus with the text it held then.
    std::string FEnteredText;
    bool FEnteredRefused = false;
    TWinControl* FHeld = nullptr;
    std::string FHeldText;
    // The text the held control's check refused (what it held when it was left).
    std::string FRefusedText;
    std::shared_ptr<TForm*> FAlive;
    std::unique_ptr<Marker> FMarker;
};

class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* AOwner) : TWinControl(AOwner) {}
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);

private:
    TBorderStyle FBorderStyle = bsSingle;
};

// Whether a top-level window with exactly this title exists in any process of this user
// (forms of this process included).
bool FindWindow(const std::string& title);

// Creates a form and runs its OnCreate (after the constructor has set it up).
template <class T, class... Args>
T* MakeForm(Args&&... args) {
    T* form = new T(std::forward<Args>(args)...);
    form->DoCreate();
    return form;
}

// Creates a form owned by the application into ref, runs its OnCreate; the first form made this
// way becomes the application's main form.
template <class T>
void CreateForm(T*& ref) {
    ref = new T(Application);
    Application->FormCreated(ref);
    ref->DoCreate();
}
