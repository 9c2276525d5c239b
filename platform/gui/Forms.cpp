/*
 * Runs a form's life: creation and destruction events, placing, showing, the modal loop, closing,
 * keyboard focus and dialog keys. It also lets a window be found by title, from other processes
 * too, through a local socket. SetVisible is the hub: it fires the events, tells the renderer and
 * hands over to FocusFirst. FocusControl moves the focus between controls, runs their exit and
 * enter handlers and queues requests made by those in FPendingFocus. Deletion and messages are
 * posted to Application and reach the form through FAlive, a shared cell that the destructor
 * empties, so late work finds null.
 */
#include "Forms.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "SocketNotifier.h"

// ---------------------------------------------------------------------------------------------
// Window search: a top-level form with a caption binds an abstract local socket named after the
// user and the caption; a search connects to it.

namespace {

// Binder and searcher must compute the same name from the same title, so both use this. The hash
// keeps the name short whatever the title: at most 63 characters (15 + 10 + 1 + 16 + 1 + 20), well
// within sun_path. The user id keeps users apart.
sockaddr_un MarkerAddress(const std::string& title, socklen_t& length) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a, 64 bits
    for (unsigned char c : title) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    const std::string name = Format("vantrel-window/%u/%016llx/%zu", static_cast<unsigned>(::getuid()),
                                    static_cast<unsigned long long>(hash), title.size());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    address.sun_path[0] = '\0';  // abstract name space
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // An abstract name is exactly the bytes that length covers, with no terminator, so the unused
    // rest of sun_path must stay out of it.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

}  // namespace

struct TForm::Marker {
    int Fd = -1;
    std::unique_ptr<TSocketNotifier> Notifier;
    // The notifier goes first, so that it never watches a descriptor that is closed and perhaps
    // reused.
    ~Marker() {
        Notifier.reset();
        if (Fd >= 0) ::close(Fd);
    }
};

void TForm::BindMarker() {
    ReleaseMarker();
    if (FCaption.empty() || Parent()) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    socklen_t length = 0;
    const sockaddr_un address = MarkerAddress(FCaption, length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);  // another window of this title holds the name already
        return;
    }
    // FMarker owns fd from here on. The socket is non-blocking, which is what lets the accept loop
    // end once the queue is empty.
    FMarker = std::make_unique<Marker>();
    FMarker->Fd = fd;
    // Searchers only connect; take their connections off the queue and close them.
    FMarker->Notifier = std::make_unique<TSocketNotifier>(fd, [fd] {
        for (;;) {
            const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) break;
            ::close(client);
        }
    });
}

void TForm::ReleaseMarker() { FMarker.reset(); }

bool FindWindow(const std::string& title) {
    if (title.empty()) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    socklen_t length = 0;
    const sockaddr_un address = MarkerAddress(title, length);
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
    // EAGAIN means a full queue, so someone does listen. errno is read before close, which may
    // change it.
    const bool found = rc == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return found;
}

namespace {
// The text of a control that is an edit: what an exit handler checks and what a refused
// control takes back.
TCustomEdit* AsEdit(TWinControl* control) { return dynamic_cast<TCustomEdit*>(control); }
std::string EditText(TWinControl* control) {
    const TCustomEdit* edit = AsEdit(control);
    return edit ? edit->Text() : std::string();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TForm

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner), FIcon(std::make_unique<TIcon>()), FAlive(std::make_shared<TForm*>(this)) {
    // The base version is called to leave out TForm's own show and hide steps. Frame sizes are
    // added so that the client area is 320 by 240.
    TControl::SetVisible(false);
    FWidth = 320 + FrameWidth();
    FHeight = 240 + FrameHeight();
    FIcon->OnChange = [this] { Changed(TProp::Picture); };
}

// FAlive is emptied first, so that posted work finds null instead of this form. Then the pointers
// held by Application are taken back. A form destroyed while visible is reported hidden to the
// renderer, without OnHide.
TForm::~TForm() {
    *FAlive = nullptr;
    ReleaseMarker();
    FActiveControl = nullptr;
    FPendingFocus = nullptr;
    FHasPendingFocus = false;
    FHeld = nullptr;
    if (Application) {
        if (Application->MainForm() == this) Application->SetMainForm(nullptr);
        if (Application->ActiveForm() == this) Application->SetActiveForm(nullptr);
    }
    if (IRenderer* r = Renderer(); r && Visible()) r->FormHidden(this);
}

void TForm::SetCaption(const std::string& caption) {
    if (SetStringProperty(FCaption, caption, TProp::Caption)) BindMarker();
}

void TForm::SetParent(TWinControl* parent) {
    TWinControl::SetParent(parent);
    BindMarker();
}

void TForm::SetBorderStyle(TFormBorderStyle v) {
    if (FBorderStyle == v) return;
    // The client size is taken while the old border still counts, then kept: 320 by 240 inside
    // bsNone becomes 328 by 267 outside with bsSizeable.
    const int cw = ClientWidth();
    const int ch = ClientHeight();
    FBorderStyle = v;
    SetBounds(FLeft, FTop, cw + FrameWidth(), ch + FrameHeight());
    Changed(TProp::Appearance);
}

void TForm::SetBorderIcons(TBorderIcons v) {
    if (FBorderIcons == v) return;
    FBorderIcons = v;
    Changed(TProp::Appearance);
}

void TForm::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    AdjustSize();
}

void TForm::ChildrenChanged() { AdjustSize(); }

// Fits the form around its visible, unaligned children and repeats the left and top margins on the
// far sides: one child at Left 10 with Width 100 gives a client width of 120. With no such child
// the size stays.
void TForm::AdjustSize() {
    if (!FAutoSize || FAdjusting || Destroying()) return;
    int left = -1;
    int top = -1;
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (!c->Visible() || c->Align() != alNone) continue;
        left = left < 0 ? c->Left() : std::min(left, c->Left());
        top = top < 0 ? c->Top() : std::min(top, c->Top());
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    if (left < 0) return;  // nothing to size to
    FAdjusting = true;
    SetBounds(FLeft, FTop, right + std::max(0, left) + FrameWidth(), bottom + std::max(0, top) + FrameHeight());
    FAdjusting = false;
}

int TForm::FrameWidth() const {
    switch (FBorderStyle) {
        case bsNone:
            return 0;
        case bsSizeable:
        case bsSizeToolWin:
            return 8;
        default:
            return 6;
    }
}

int TForm::FrameHeight() const {
    switch (FBorderStyle) {
        case bsNone:
            return 0;
        case bsToolWindow:
        case bsSizeToolWin:
            return FrameWidth() + 16;
        default:
            return FrameWidth() + 19;
    }
}

int TForm::ClientWidth() const { return std::max(0, FWidth - FrameWidth()); }

void TForm::SetClientWidth(int v) { SetWidth(v + FrameWidth()); }

int TForm::ClientHeight() const { return std::max(0, FHeight - FrameHeight()); }

void TForm::SetClientHeight(int v) { SetHeight(v + FrameHeight()); }

void TForm::DoCreate() {
    if (FCreated) return;
    FCreated = true;
    if (OnCreate) Guarded([this] { OnCreate(this); });
}

void TForm::BeforeDestruction() {
    if (FDestroyFired) return;
    FDestroyFired = true;
    if (OnDestroy) Guarded([this] { OnDestroy(this); });
}

// Centres the form for the centring positions and leaves it alone for the others. A parent's
// client area comes before the form to centre on, and the screen serves when there is neither. On
// 1024 by 768, a form of 328 by 267 lands at 348, 250; one larger than the area gets a negative
// offset.
void TForm::PlaceOnShow() {
    int areaLeft = 0;
    int areaTop = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    if (IRenderer* r = Renderer()) r->ScreenSize(areaWidth, areaHeight);
    if (areaWidth <= 0 || areaHeight <= 0) {
        areaWidth = 1024;
        areaHeight = 768;
    }
    const TForm* around = nullptr;
    switch (FPosition) {
        case poScreenCenter:
        case poDesktopCenter:
            break;
        case poMainFormCenter:
            around = Application ? Application->MainForm() : nullptr;
            break;
        case poOwnerFormCenter:
            around = dynamic_cast<const TForm*>(Owner());
            break;
        default:
            return;
    }
    if (Parent()) {
        areaWidth = Parent()->ClientWidth();
        areaHeight = Parent()->ClientHeight();
    } else if (around && around != this) {
        areaLeft = around->Left();
        areaTop = around->Top();
        areaWidth = around->Width();
        areaHeight = around->Height();
    }
    SetBounds(areaLeft + (areaWidth - Width()) / 2, areaTop + (areaHeight - Height()) / 2, Width(), Height());
}

void TForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (visible) {
        // OnCreate comes before OnShow, and both before the form becomes visible, so handlers can
        // prepare controls unseen. FocusFirst comes last, once the form is visible.
        DoCreate();
        PlaceOnShow();
        if (OnShow) Guarded([this] { OnShow(this); });
        ShowPagesWithTabs(this);
        TWinControl::SetVisible(true);
        if (IRenderer* r = Renderer()) r->FormShown(this, FModal);
        if (Application && !Parent()) Application->SetActiveForm(this);
        FocusFirst();
    } else {
        if (OnHide) Guarded([this] { OnHide(this); });
        TWinControl::SetVisible(false);
        if (IRenderer* r = Renderer()) r->FormHidden(this);
        if (Application && Application->ActiveForm() == this) {
            TForm* main = Application->MainForm();
            Application->SetActiveForm(main && main != this && main->Visible() ? main : nullptr);
        }
    }
}

// Starts a showing with no refused control left over. A control that was active before, or set
// while hidden, keeps the focus without an OnEnter. Otherwise FActiveControl is cleared first, so
// that FocusControl has nothing to leave and runs no OnExit.
void TForm::FocusFirst() {
    FHeld = nullptr;
    FEnteredText = EditText(FActiveControl);
    FEnteredRefused = false;
    if (FActiveControl && FActiveControl->CanFocus()) return;
    FActiveControl = nullptr;
    if (TWinControl* first = FindNextControl(nullptr, true, true)) Guarded([&] { FocusControl(first); });
}

// Shows the form and pumps messages until FModalResult is set. FModal is set before SetVisible,
// which passes it to the renderer. The loop keeps its own hold on FAlive: when a message deletes
// the form, it returns mrCancel without touching a member.
TModalResult TForm::ShowModal() {
    if (FModal || Visible()) throw Exception("Cannot make a visible window modal");
    DoCreate();
    TForm* previous = Application ? Application->ActiveForm() : nullptr;
    FModal = true;
    FModalResult = mrNone;
    bool freeAfter = false;
    const std::shared_ptr<TForm*> alive = FAlive;
    try {
        SetVisible(true);
        DialogService().ModalShown(*this);
        for (;;) {
            if (!*alive) return mrCancel;
            if (FModalResult != mrNone) {
                TCloseAction action = caHide;
                if (OnClose) Guarded([&] { OnClose(this, action); });
                if (action == caNone) {
                    FModalResult = mrNone;
                } else {
                    freeAfter = action == caFree;
                    break;
                }
            }
            if (Application && Application->Terminated()) {
                if (FModalResult == mrNone) FModalResult = mrCancel;
                break;
            }
            if (Application)
                Application->WaitMessage(100);
            else
                break;
        }
    } catch (...) {
        if (*alive) {
            FModal = false;
            TWinControl::SetVisible(false);
        }
        throw;
    }
    SetVisible(false);
    FModal = false;
    if (Application && previous && previous != this && previous->Visible()) Application->SetActiveForm(previous);
    const TModalResult result = FModalResult;
    if (freeAfter) Release();
    return result;
}

// A modal form only gets a result here; the loop in ShowModal then asks OnClose, so the handler is
// not asked twice. Closing the main form ends the application unless OnClose answered caNone.
void TForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    const bool isMain = Application && Application->MainForm() == this;
    if (action == caHide || action == caMinimize) Hide();
    if (action == caFree) {
        Hide();
        Release();
    }
    if (isMain) Application->Terminate();
}

void TForm::UserClose() {
    Guarded([this] { Close(); });
}

// Deletes later, from the message loop, so a handler of this form can call it and still return
// into a live object. A second Release finds FAlive empty and does nothing.
void TForm::Release() {
    const std::shared_ptr<TForm*> alive = FAlive;
    if (!Application) return;
    Application->Post([alive] {
        if (TForm* form = *alive) form->Free();
    });
}

// On a hidden form, or with null, the control is only recorded and no handler runs; FocusFirst
// takes it up when the form is shown. A control of another form is ignored.
void TForm::SetActiveControl(TWinControl* control) {
    if (control == FActiveControl) return;
    if (control && GetParentForm(control) != this) return;
    if (Visible() && control)
        FocusControl(control);
    else
        FActiveControl = control;
}

// Forgets the control about to go and whatever lies inside it; otherwise the next focus change
// would call handlers on a deleted control.
void TForm::ControlRemoving(TControl* control) {
    const auto within = [control](TWinControl* c) {
        if (!c) return false;
        if (c == control) return true;
        const auto* win = dynamic_cast<const TWinControl*>(control);
        return win && win->ContainsControl(c);
    };
    if (within(FActiveControl)) FActiveControl = nullptr;
    if (within(FHeld)) FHeld = nullptr;
    if (within(FPendingFocus)) {
        FPendingFocus = nullptr;
        FHasPendingFocus = false;
    }
}

namespace {
// Resets the flag even when a handler throws; a flag left set would only queue every later focus
// request.
struct Flag {
    bool& Value;
    explicit Flag(bool& v) : Value(v) { Value = true; }
    ~Flag() { Value = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;
};
}  // namespace

void TForm::FocusControl(TWinControl* target) {
    if (!target || target == this || GetParentForm(target) != this || !target->CanFocus()) return;
    if (FInExit || FInFocusChange) {
        // A SetFocus made by an OnExit or OnEnter handler takes effect after the handler.
        FPendingFocus = target;
        FHasPendingFocus = true;
        return;
    }
    if (Application && !Parent() && Visible() && Application->ActiveForm() != this) Application->SetActiveForm(this);
    TWinControl* old = FActiveControl;
    if (old == target) return;
    // The control kept the focus once with this text: now it lets go.
    const bool lettingGo = old && old == FHeld && EditText(old) == FHeldText;
    const std::string leaving = EditText(old);
    {
        Flag changing(FInFocusChange);
        // Leave the old control and the containers that do not hold the target, innermost first.
        std::vector<TWinControl*> exits;
        // From an edit in panel A to a button in panel B this lists the edit, then A; a container
        // that holds both is not left.
        for (TWinControl* c = old; c && c != this && c != target && !c->ContainsControl(target); c = c->Parent())
            exits.push_back(c);
        {
            Flag exiting(FInExit);
            for (size_t i = 0; i < exits.size(); ++i) {
                TWinControl* c = exits[i];
                // A handler has asked for focus inside this container, so the container is not
                // left after all.
                if (i > 0 && FHasPendingFocus && FPendingFocus &&
                    (FPendingFocus == c || c->ContainsControl(FPendingFocus)))
                    break;
                if (i == 0 && lettingGo) {
                    LetGo(c);
                    continue;
                }
                if (TNotifyEvent handler = c->OnExit) handler(c);
            }
        }
        if (FHasPendingFocus) {
            FHasPendingFocus = false;
            TWinControl* asked = FPendingFocus;
            FPendingFocus = nullptr;
            if (asked && asked->CanFocus()) target = asked;
        }
        // The exit was refused: focus stays and no OnEnter runs. What is noted here decides the
        // next attempt, when the same unchanged text makes LetGo run in place of the plain OnExit
        // call.
        if (target == old) {
            FHeld = old;
            FHeldText = EditText(old);
            FRefusedText = leaving;
            FEnteredRefused = FEnteredRefused || leaving == FEnteredText;
            return;
        }
        if (!target->CanFocus()) return;
        FHeld = nullptr;
        // Set before the enter handlers, so that they see the new control as active. Its text at
        // this moment is what LetGo can put back.
        FActiveControl = target;
        FEnteredText = EditText(target);
        FEnteredRefused = false;
        NotifyChanged(target, TProp::Focus);
        target->FocusEntered(TWinControl::FocusingByMouse());
        std::vector<TWinControl*> enters;
        for (TWinControl* c = target; c && c != this && c != old && !(old && c->ContainsControl(old)); c = c->Parent())
            enters.push_back(c);
        std::reverse(enters.begin(), enters.end());
        for (TWinControl* c : enters) {
            if (TNotifyEvent handler = c->OnEnter) handler(c);
        }
    }
    // A request from an OnEnter handler, run as a change of its own. It has to wait for the end of
    // the block, since while FInFocusChange is set FocusControl would only queue it again.
    if (FHasPendingFocus) {
        FHasPendingFocus = false;
        TWinControl* asked = FPendingFocus;
        FPendingFocus = nullptr;
        if (asked) FocusControl(asked);
    }
}

// Entered with 10, typed 999 and refused: on the second try the field goes back to 10, and OnExit
// sees that unless it refused 10 before. Had the check put 255 in place, OnExit sees 255 first,
// and only if it refuses does 10 return, without another call. So OnExit runs at most once; for a
// control that is no edit it does not run.
void TForm::LetGo(TWinControl* held) {
    // Its check has said why once; whatever its handlers ask now, the focus moves on.
    const auto runExit = [&] {
        if (TNotifyEvent handler = held->OnExit) handler(held);
        // Only a wish to return to held is dropped; a handler that asks for another control still
        // gets it.
        const bool refused = FHasPendingFocus && FPendingFocus == held;
        if (refused) {
            FHasPendingFocus = false;
            FPendingFocus = nullptr;
        }
        return !refused;
    };
    TCustomEdit* edit = AsEdit(held);
    if (!edit) return;
    // A value the check put in place of the one it refused is the check's own (its last valid
    // value): its handlers see it again and, when they take it, the field keeps it.
    if (!FHeldText.empty() && FHeldText != FRefusedText && runExit()) return;
    // Otherwise the field takes back the text it was entered with, which its handlers then see,
    // unless they refused that text already.
    const bool offered = !FHeldText.empty() && FHeldText != FRefusedText;
    edit->SetText(FEnteredText);
    if (offered || FEnteredRefused) return;
    runExit();
}

TWinControl* TForm::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const {
    std::vector<TWinControl*> order;
    const std::function<void(const TWinControl*)> collect = [&](const TWinControl* parent) {
        for (TWinControl* c : parent->TabList()) {
            order.push_back(c);
            collect(c);
        }
    };
    collect(this);
    const int n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i) {
        if (order[static_cast<size_t>(i)] == current) start = i;
    }
    // Without a current control the start lies one step before the first candidate: with five
    // controls, forward goes from 4 to 0 and backward from 0 to 4.
    if (start < 0) start = goForward ? n - 1 : 0;
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = order[static_cast<size_t>(i)];
        if (c == current) break;
        if (checkTabStop) {
            // A group of radio buttons is one Tab stop, left by Tab from any of its buttons.
            if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
                if (radio->GroupTabStop() != radio) continue;
                if (current && dynamic_cast<TRadioButton*>(current) && current->Parent() == radio->Parent()) continue;
            }
        }
        if ((!checkTabStop || c->TabStop()) && c->CanFocus() && !dynamic_cast<TTabSheet*>(c)) return c;
    }
    return nullptr;
}

void TForm::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop)) next->SetFocus();
}

// The values are held until the message is delivered, and a pointer passed in one must still be
// valid then. A form deleted meanwhile gets nothing.
void TForm::PostMessage(unsigned msg, intptr_t wParam, intptr_t lParam) {
    if (!Application) return;
    const std::shared_ptr<TForm*> alive = FAlive;
    Application->Post([alive, msg, wParam, lParam] {
        if (TForm* form = *alive) {
            TMessage message{msg, wParam, lParam, 0};
            form->Dispatch(message);
        }
    });
}

void TForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_NEXTDLGCTL) {
        // With LParam 0, WParam picks the direction: 0 for the next control, else the previous.
        // With any other LParam, WParam is the control itself as a pointer.
        if (message.LParam == 0)
            SelectNext(FActiveControl, message.WParam == 0, true);
        else if (auto* control = reinterpret_cast<TWinControl*>(message.WParam))
            control->SetFocus();
    }
}

void TForm::UserPressKey(uint16_t key, TShiftState shift) {
    TWinControl* target = FActiveControl ? FActiveControl : this;
    target->UserKeyDown(key, shift);
}

namespace {
// Depth first in control order. A marked button that takes no input is passed over, so a later one
// can answer the key.
TButton* FindButton(const TWinControl* parent, bool wantDefault) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (auto* b = dynamic_cast<TButton*>(c)) {
            if ((wantDefault ? b->Default() : b->Cancel()) && b->AcceptsInput()) return b;
        }
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (TButton* found = FindButton(w, wantDefault)) return found;
        }
    }
    return nullptr;
}

// A form shown inside this one (the progress window of a running operation), or nullptr.
TForm* ShownInnerForm(const TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        if (auto* inner = dynamic_cast<TForm*>(parent->Controls(i)); inner && inner->Visible()) return inner;
    }
    return nullptr;
}
}  // namespace

// Only a page turn sets key to 0. Without a page control Ctrl+Tab falls through to the switch and
// moves the focus as Tab does.
void TForm::KeyDown(uint16_t& key, TShiftState shift) {
    // Ctrl+Tab and Ctrl+Page Down turn to the next page, with Shift or Page Up to the previous one.
    if (shift.Contains(ssCtrl) && (key == VK_TAB || key == VK_NEXT || key == VK_PRIOR)) {
        if (TPageControl* pages = PageControlForKeys(this)) {
            pages->SelectNextPage(key == VK_TAB ? !shift.Contains(ssShift) : key == VK_NEXT);
            key = 0;
            return;
        }
    }
    switch (key) {
        case VK_TAB:
            SelectNext(FActiveControl, !shift.Contains(ssShift), true);
            break;
        case VK_RETURN:
            if (TButton* b = FindButton(this, true)) b->Click();
            break;
        case VK_ESCAPE:
            // While a window is shown inside this one, Escape is that window's close request (a
            // progress window asks before it abandons its steps), not this window's Cancel.
            if (TForm* inner = ShownInnerForm(this))
                inner->Close();
            else if (TButton* b = FindButton(this, false))
                b->Click();
            break;
        default:
            break;
    }
}

// The bounds stay as they are, unlike those of a form, where the frame counts into the size.
void TScrollBox::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    Changed(TProp::Appearance);
}
